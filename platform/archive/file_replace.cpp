#include "platform/archive/file_replace.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/archive/path_resolver.h"

namespace {

thread_local std::string g_LastFailure;
thread_local ReplaceFailure g_LastKind = ReplaceFailure::kNone;
thread_local int g_LastError = 0;

std::vector<std::pair<std::string, int>> g_OpenFaults;

bool Fail(ReplaceFailure kind, const std::string& path, int error) {
  g_LastKind = kind;
  g_LastError = error;
  g_LastFailure = path + ": " + std::strerror(error);
  return false;
}

// The error a test asked the opens of this path to fail with; 0 for none.
int OpenFault(const std::string& path) {
  for (const auto& [name, error] : g_OpenFaults) {
    if (path == name) return error;
    if (path.size() > name.size() && path.ends_with(name) &&
        path[path.size() - name.size() - 1] == '/') {
      return error;
    }
  }
  return 0;
}

std::FILE* OpenForWrite(const std::string& path) {
  if (const int error = OpenFault(path)) {
    errno = error;
    return nullptr;
  }
  return std::fopen(path.c_str(), "wb");
}

// The file a link ends at (the path itself when it is no link); a relative target is taken
// from the link's folder. A loop stops after a few steps and fails at the open.
std::string FinalTarget(const std::string& path) {
  std::string current = path;
  for (int step = 0; step < 40; ++step) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
    if (n <= 0) return current;
    std::string next(target, static_cast<size_t>(n));
    if (next[0] != '/') {
      const size_t slash = current.rfind('/');
      if (slash != std::string::npos) next = current.substr(0, slash + 1) + next;
    }
    current = std::move(next);
  }
  return current;
}

}  // namespace

std::FILE* File_OpenForRead(const std::string& path) {
  if (const int error = OpenFault(path)) {
    errno = error;
    return nullptr;
  }
  return std::fopen(path.c_str(), "rb");
}

void File_SetOpenFaultForTest(std::string_view name, int error) {
  g_OpenFaults.emplace_back(std::string(name), error);
}

void File_ClearOpenFaultsForTest() { g_OpenFaults.clear(); }

bool File_ReplaceWholeAt(const std::string& path, const void* data, size_t size) {
  g_LastFailure.clear();
  g_LastKind = ReplaceFailure::kNone;
  g_LastError = 0;
  if (path.empty()) return Fail(ReplaceFailure::kWriteFailed, "(no name)", ENOENT);
  const std::string target = FinalTarget(path);

  // An old file is replaced only when it could be read and may be written: what it holds is
  // a player's, and a file that cannot be read was never taken in.
  struct stat old;
  const bool hasOld = ::stat(target.c_str(), &old) == 0;
  if (hasOld) {
    if (!S_ISREG(old.st_mode)) {
      return Fail(ReplaceFailure::kNotAFile, target, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
    }
    errno = 0;
    std::FILE* in = File_OpenForRead(target);
    if (in == nullptr) return Fail(ReplaceFailure::kUnreadable, target, errno != 0 ? errno : EIO);
    std::fclose(in);
    if ((old.st_mode & 0222) == 0) return Fail(ReplaceFailure::kReadOnly, target, EACCES);
    if (::access(target.c_str(), W_OK) != 0) {
      return Fail(ReplaceFailure::kReadOnly, target, errno != 0 ? errno : EACCES);
    }
  }

  const std::string temp = target + ".tmp";
  errno = 0;
  std::FILE* f = OpenForWrite(temp);
  if (f == nullptr) return Fail(ReplaceFailure::kWriteFailed, temp, errno != 0 ? errno : EIO);
  int error = 0;
  struct stat made;
  if (hasOld && ::fstat(::fileno(f), &made) == 0 && S_ISREG(made.st_mode)) {
    // The new file takes the old one's place with its mode, set before any byte is in it;
    // its owner only where allowed.
    if (::fchmod(::fileno(f), old.st_mode & 07777) != 0) error = errno != 0 ? errno : EIO;
    if (::fchown(::fileno(f), old.st_uid, old.st_gid) != 0) errno = 0;
  }
  if (error == 0 && size != 0 && std::fwrite(data, 1, size, f) != size) {
    error = errno != 0 ? errno : EIO;
  }
  if (std::fflush(f) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  if (std::fclose(f) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  std::error_code ec;
  if (error != 0) {
    std::filesystem::remove(temp, ec);
    return Fail(ReplaceFailure::kWriteFailed, temp, error);
  }
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    const int renameError = ec.value();
    std::filesystem::remove(temp, ec);
    return Fail(ReplaceFailure::kWriteFailed, target, renameError);
  }
  return true;
}

bool File_ReplaceWhole(std::string_view name, const void* data, size_t size) {
  return File_ReplaceWholeAt(zw::ResolveWritePath(name), data, size);
}

ReplaceFailure File_LastReplaceKind() { return g_LastKind; }
int File_LastReplaceError() { return g_LastError; }
const std::string& File_LastReplaceFailure() { return g_LastFailure; }
