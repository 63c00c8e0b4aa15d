#include "platform/archive/file_replace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/archive/path_resolver.h"

namespace {

thread_local std::string g_LastFailure;

bool Fail(const std::string& path, int error) {
  g_LastFailure = path + ": " + std::strerror(error);
  return false;
}

}  // namespace

bool File_ReplaceWholeAt(const std::string& path, const void* data, size_t size) {
  g_LastFailure.clear();
  if (path.empty()) return Fail("(no name)", ENOENT);
  const std::string temp = path + ".tmp";
  errno = 0;
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) return Fail(temp, errno != 0 ? errno : EIO);
  int error = 0;
  if (size != 0 && std::fwrite(data, 1, size, f) != size) error = errno != 0 ? errno : EIO;
  if (std::fflush(f) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  if (std::fclose(f) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  std::error_code ec;
  if (error != 0) {
    std::filesystem::remove(temp, ec);
    return Fail(temp, error);
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    const int renameError = ec.value();
    std::filesystem::remove(temp, ec);
    return Fail(path, renameError);
  }
  return true;
}

bool File_ReplaceWhole(std::string_view name, const void* data, size_t size) {
  return File_ReplaceWholeAt(zw::ResolveWritePath(name), data, size);
}

const std::string& File_LastReplaceFailure() { return g_LastFailure; }
