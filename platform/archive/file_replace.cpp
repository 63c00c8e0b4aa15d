#include "platform/archive/file_replace.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/archive/path_resolver.h"

bool File_ReplaceWholeAt(const std::string& path, const void* data, size_t size) {
  if (path.empty()) return false;
  const std::string temp = path + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) {
    std::filesystem::rename(temp, path, ec);
    ok = !ec;
  }
  if (!ok) std::filesystem::remove(temp, ec);
  return ok;
}

bool File_ReplaceWhole(std::string_view name, const void* data, size_t size) {
  return File_ReplaceWholeAt(zw::ResolveWritePath(name), data, size);
}
