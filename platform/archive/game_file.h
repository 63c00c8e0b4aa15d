// CGameFile: reads a named file from the archive container or, when no container is set,
// from the disk, through one interface. Created on the stack by its user.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/archive/archive.h"

// Open flags of the disk file, as the readers and writers pass them.
enum GameFileMode : uint32_t {
  kGameFileRead = 0x0000,
  kGameFileWrite = 0x0001,
  kGameFileReadWrite = 0x0002,
  kGameFileCreate = 0x1000,
};

// The disk side of CGameFile: a plain file opened by a game-relative name.
class CDiskFile {
 public:
  CDiskFile() = default;
  ~CDiskFile();
  CDiskFile(const CDiskFile&) = delete;
  CDiskFile& operator=(const CDiskFile&) = delete;

  // Opens with the GameFileMode flags; names resolve case-insensitively with either separator.
  bool Open(const char* name, uint32_t flags);
  int32_t Read(void* buffer, int32_t count);
  int32_t Write(const void* buffer, int32_t count);
  int32_t Seek(int32_t offset, int origin);  // the new position, -1 on failure
  int32_t GetLength();
  bool IsOpen() const { return file_ != nullptr; }
  void Close();

 private:
  std::FILE* file_ = nullptr;
};

class CGameFile {
 public:
  explicit CGameFile(ArcContainer* container);
  CGameFile();
  virtual ~CGameFile();
  CGameFile(const CGameFile&) = delete;
  CGameFile& operator=(const CGameFile&) = delete;

  // Fails (0) when a file is open already; otherwise sets the container and opens.
  int OpenFrom(ArcContainer* container, const char* name, uint32_t flags);
  // Opens the member (with a container) or the disk file; returns non-zero when open.
  int Open(const char* name, uint32_t flags);
  // Returns the count actually read and advances the position by it.
  int32_t Read(void* buffer, int32_t count);
  // Writes to the disk file; does nothing for an archive member.
  int32_t Write(const void* buffer, int32_t count);
  int32_t Seek(int32_t offset, int origin);
  int32_t GetLength();
  int32_t GetPosition() const { return position_; }
  bool IsEof();
  void Close();
  // Whether the name can be opened; leaves this object closed and at position 0.
  bool Exists(const char* name);
  // Reads one text line (CR, LF, CR LF or any run of them ends it; empty lines are skipped).
  // The result is always terminated: at most size - 1 bytes are read. Null at the end.
  char* ReadLine(char* buffer, int32_t size);

  bool IsOpen() const { return open_ != 0; }

 private:
  CDiskFile disk_;
  int32_t position_ = 0;
  int32_t open_ = 0;
  ArcContainer* container_ = nullptr;
  CprFile* member_ = nullptr;
};
