// What the start finds of a player's own file (the profile, the settings): its bytes, or why it
// cannot be taken, so that a file the game could not read, may not write or found damaged is
// never replaced by the defaults.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class KeptFileState {
  kMissing,     // no such file: the defaults are used and the file may be made
  kRead,        // read whole, and may be written
  kUnreadable,  // it exists but could not be read: kept, never saved
  kReadOnly,    // read, but may not be written: kept, never saved
  kDamaged,     // read, but its format's checks failed: copied beside itself before any save
};

struct KeptFile {
  std::string name;  // as the game names it
  std::string path;  // the file found; empty when missing
  KeptFileState state = KeptFileState::kMissing;
  int error = 0;           // the system's reason of an unreadable or read-only file
  std::string bytes;       // what was read (at most the limit)
  bool overLimit = false;  // the file holds more than the limit
  std::string copy;        // where a damaged file was copied; empty when no copy could be made
};

// Reads the file found under the name (case-insensitively) up to limit bytes.
KeptFile KeptFile_Read(std::string_view name, size_t limit);

// Marks a read file damaged and copies its bytes beside it as "<file>.beschaedigt" (then
// ".beschaedigt.2", ...; an older copy is never overwritten). False when no copy could be made.
bool KeptFile_KeepDamaged(KeptFile* file);

// Whether the file may be written: it was read, is missing, or was damaged and copied.
bool KeptFile_MaySave(const KeptFile& file);
