/*
 * Reads game files through one interface, whether the bytes come from a member of an archive
 * container or from a plain file on disk. CGameFile picks the side when it opens: with a container
 * set it asks the archive layer, otherwise it uses the stdio wrapper CDiskFile. Later calls follow
 * member_, and position_ mirrors the read position so that line reading and the end test work
 * alike on both sides.
 */
#include "platform/archive/game_file.h"

#include <cstring>
#include <string>

#include "platform/archive/path_resolver.h"

CDiskFile::~CDiskFile() { Close(); }

bool CDiskFile::Open(const char* name, uint32_t flags) {
  Close();
  if (name == nullptr) return false;
  const bool create = (flags & kGameFileCreate) != 0;
  const bool write = (flags & (kGameFileWrite | kGameFileReadWrite)) != 0;
  // Creating may name a file that does not exist yet, so it resolves a write path; every other
  // mode needs an existing one.
  std::string path = create ? zw::ResolveWritePath(name) : zw::ResolveExistingPath(name);
  if (path.empty()) return false;
  const char* mode = "rb";
  // Create takes precedence over plain writing and empties an old file, while "r+b" keeps its
  // bytes.
  if (create) {
    mode = (flags & kGameFileReadWrite) ? "w+b" : "wb";
  } else if (write) {
    mode = "r+b";
  }
  file_ = std::fopen(path.c_str(), mode);
  return file_ != nullptr;
}

int32_t CDiskFile::Read(void* buffer, int32_t count) {
  if (file_ == nullptr || buffer == nullptr || count <= 0) return 0;
  return static_cast<int32_t>(std::fread(buffer, 1, static_cast<size_t>(count), file_));
}

int32_t CDiskFile::Write(const void* buffer, int32_t count) {
  if (file_ == nullptr || buffer == nullptr || count <= 0) return 0;
  return static_cast<int32_t>(std::fwrite(buffer, 1, static_cast<size_t>(count), file_));
}

int32_t CDiskFile::Seek(int32_t offset, int origin) {
  if (file_ == nullptr) return -1;
  // An origin other than 1 or 2 counts from the start here, whereas the archive side answers -1.
  int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
  if (std::fseek(file_, offset, whence) != 0) return -1;
  return static_cast<int32_t>(std::ftell(file_));
}

int32_t CDiskFile::GetLength() {
  if (file_ == nullptr) return 0;
  // Measured by moving to the end, so the old position is put back for the next read.
  long here = std::ftell(file_);
  std::fseek(file_, 0, SEEK_END);
  long end = std::ftell(file_);
  std::fseek(file_, here, SEEK_SET);
  return static_cast<int32_t>(end);
}

void CDiskFile::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

CGameFile::CGameFile(ArcContainer* container) : container_(container) {}

CGameFile::CGameFile() = default;

CGameFile::~CGameFile() {
  if (member_ != nullptr) cpr_CloseFile(member_);
}

int CGameFile::OpenFrom(ArcContainer* container, const char* name, uint32_t flags) {
  // An open file must be closed first. While open_ is 0 both sides are closed, so changing the
  // container strands no handle.
  if (open_ != 0) return 0;
  container_ = container;
  return Open(name, flags);
}

int CGameFile::Open(const char* name, uint32_t flags) {
  if (container_ != nullptr) {
    if (member_ != nullptr) cpr_CloseFile(member_);
    member_ = cpr_OpenFile(name, container_);
    open_ = member_ != nullptr ? 1 : 0;
  } else {
    open_ = disk_.Open(name, flags) ? 1 : 0;
  }
  position_ = 0;
  return open_;
}

int32_t CGameFile::Read(void* buffer, int32_t count) {
  int32_t n =
      member_ != nullptr ? cpr_ReadFromFile(member_, buffer, count) : disk_.Read(buffer, count);
  if (n > 0) position_ += n;
  return n;
}

int32_t CGameFile::Write(const void* buffer, int32_t count) {
  // Members are read-only; the test is on the container, so it holds even when no member opened.
  if (container_ != nullptr) return 0;
  int32_t n = disk_.Write(buffer, count);
  if (n > 0) position_ += n;
  return n;
}

int32_t CGameFile::Seek(int32_t offset, int origin) {
  int32_t p =
      member_ != nullptr ? cpr_SeekFile(member_, offset, origin) : disk_.Seek(offset, origin);
  if (p >= 0) position_ = p;
  return p;
}

int32_t CGameFile::GetLength() {
  return member_ != nullptr ? cpr_GetFileLength(member_) : disk_.GetLength();
}

// True once the last byte is consumed, without a further read, and also when nothing is open,
// since 0 >= 0.
bool CGameFile::IsEof() { return position_ >= GetLength(); }

void CGameFile::Close() {
  if (member_ != nullptr) {
    cpr_CloseFile(member_);
  } else {
    disk_.Close();
  }
  member_ = nullptr;
  open_ = 0;
}

bool CGameFile::Exists(const char* name) {
  bool found;
  if (container_ != nullptr) {
    // Probing really opens the member, so a damaged one counts as absent.
    CprFile* probe = cpr_OpenFile(name, container_);
    found = probe != nullptr;
    if (probe != nullptr) cpr_CloseFile(probe);
  } else {
    found = name != nullptr && !zw::ResolveExistingPath(name).empty();
  }
  position_ = 0;
  return found;
}

// Reads a full block, cuts it at the first break, then seeks back to just after the run of breaks.
// With "ab\r\n\r\ncd" and size 16, got is 8, next stops at 2 and then 6: the caller gets "ab", and
// the next call starts at "cd", so blank lines vanish. A line longer than size - 1 comes back in
// pieces.
char* CGameFile::ReadLine(char* buffer, int32_t size) {
  if (buffer == nullptr || size < 2) return nullptr;
  const int32_t start = position_;
  // One byte stays free for the terminator, so the result is always a string.
  int32_t got = Read(buffer, size - 1);
  if (got < 1) return nullptr;
  auto is_break = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
  int32_t next = 0;
  while (next < got && !is_break(buffer[next])) ++next;
  while (next < got && is_break(buffer[next])) buffer[next++] = '\0';
  buffer[got] = '\0';
  Seek(start + next, 0);
  return buffer;
}
