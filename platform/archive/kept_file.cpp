/*
 * Takes a player's file from disk together with a verdict on whether it may be written again, and
 * sets a copy aside when its contents prove damaged. KeptFile_Read fills one KeptFile, whose state
 * the other two functions go by. A caller that finds the bytes damaged passes the same object to
 * KeptFile_KeepDamaged, and KeptFile_MaySave then allows the save only once a copy exists.
 */
#include "platform/archive/kept_file.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/archive/file_replace.h"
#include "platform/archive/path_resolver.h"

namespace {

constexpr int kMostCopies = 99;

// Writes the bytes to a new file of that name; false when the name is taken or the write fails.
bool WriteNew(const std::string& path, const std::string& bytes, mode_t mode) {
  // O_EXCL makes the check for a taken name and the creation one step, so an older copy is not
  // opened for writing.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const bool whole = done == bytes.size();
  // A close can report a write error late, so a failed close counts like a short write and the
  // partial file is removed.
  if (::close(fd) != 0 || !whole) {
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

}  // namespace

KeptFile KeptFile_Read(std::string_view name, size_t limit) {
  KeptFile file;
  file.name = std::string(name);
  file.path = zw::ResolveExistingPath(name);
  if (file.path.empty()) return file;
  struct stat st;
  if (::stat(file.path.c_str(), &st) != 0) {
    // A link to nothing is a missing file; the save writes its target.
    if (errno == ENOENT) return file;
    file.state = KeptFileState::kUnreadable;
    file.error = errno;
    return file;
  }
  if (!S_ISREG(st.st_mode)) {
    file.state = KeptFileState::kUnreadable;
    file.error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return file;
  }
  errno = 0;
  std::FILE* f = File_OpenForRead(file.path);
  if (f == nullptr) {
    file.state = KeptFileState::kUnreadable;
    file.error = errno != 0 ? errno : EIO;
    return file;
  }
  char chunk[4096];
  // Runs until the size exceeds the limit, so a file of exactly limit bytes is not marked: with a
  // limit of 10000, three full chunks give 12288 bytes, which are cut to 10000 below.
  while (file.bytes.size() <= limit) {
    const size_t got = std::fread(chunk, 1, sizeof chunk, f);
    if (got == 0) break;
    file.bytes.append(chunk, got);
  }
  const bool failed = std::ferror(f) != 0;
  // Saved here because fclose may change errno.
  const int readError = errno;
  std::fclose(f);
  if (failed) {
    file.state = KeptFileState::kUnreadable;
    file.error = readError != 0 ? readError : EIO;
    file.bytes.clear();
    return file;
  }
  if (file.bytes.size() > limit) {
    file.overLimit = true;
    file.bytes.resize(limit);
  }
  file.state = KeptFileState::kRead;
  // No write bit at all counts for root too: such a file was made read-only on purpose.
  if ((st.st_mode & 0222) == 0) {
    file.state = KeptFileState::kReadOnly;
    file.error = EACCES;
  } else if (::access(file.path.c_str(), W_OK) != 0) {
    file.state = KeptFileState::kReadOnly;
    file.error = errno != 0 ? errno : EACCES;
  }
  return file;
}

bool KeptFile_KeepDamaged(KeptFile* file) {
  // kDamaged is accepted too, so that a copy which failed before can be tried again.
  if (file->state != KeptFileState::kRead && file->state != KeptFileState::kDamaged) return false;
  file->state = KeptFileState::kDamaged;
  if (!file->copy.empty()) return true;
  // The copy holds every byte of the old file, also past what was read.
  std::string whole = file->bytes;
  if (file->overLimit) {
    whole.clear();
    if (std::FILE* f = File_OpenForRead(file->path)) {
      char chunk[4096];
      size_t got;
      while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) whole.append(chunk, got);
      std::fclose(f);
    }
  }
  struct stat st;
  // The copy asks for the old read and write bits without execute, plus owner read and write: 0755
  // becomes 0644.
  const mode_t mode = ::stat(file->path.c_str(), &st) == 0 ? (st.st_mode & 0666) | 0600 : 0600;
  for (int n = 1; n <= kMostCopies; ++n) {
    std::string copy = file->path + ".beschaedigt";
    if (n > 1) {
      copy += '.';
      copy += std::to_string(n);
    }
    if (WriteNew(copy, whole, mode)) {
      file->copy = copy;
      return true;
    }
    // Only a taken name is worth another number; any other error ends the search with the copy
    // empty, which keeps the save forbidden.
    if (errno != EEXIST) break;
  }
  return false;
}

bool KeptFile_MaySave(const KeptFile& file) {
  switch (file.state) {
    case KeptFileState::kMissing:
    case KeptFileState::kRead: return true;
    case KeptFileState::kDamaged: return !file.copy.empty();
    case KeptFileState::kUnreadable:
    case KeptFileState::kReadOnly: return false;
  }
  return false;
}
