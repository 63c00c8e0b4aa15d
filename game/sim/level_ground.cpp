/*
 * Reads one map's ground for the rules: a height map and a map of terrain flags, each from its own
 * archive file. Level_ReadGround first clears the arrays, the flags' valid mark and the failure
 * name, then fetches both files through ReadExact, so nothing of the previous level stays behind.
 * The two files fail separately: bad heights leave flat ground, bad flags leave no flag map. The
 * accessors hand out pointers to these static arrays, so a pointer taken earlier sees the contents
 * change at the next read.
 */
#include "game/sim/level_ground.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/archive/game_file.h"

namespace {

int16_t g_Ground[kHeightMapCells];
uint8_t g_GroundFlags[kGroundFlagCells];
bool g_GroundFlagsValid = false;
char g_UnreadFile[32] = "";

// The whole file when its length is exactly the expected one.
bool ReadExact(ArcContainer* archive, const char* name, size_t expected,
               std::vector<uint8_t>* out) {
  // Cleared first and again on a failed read, so the caller's reused buffer never passes on bytes
  // of an earlier file.
  out->clear();
  if (archive == nullptr) return false;
  CGameFile file(archive);
  if (!file.Open(name, kGameFileRead)) return false;
  const int32_t length = file.GetLength();
  bool ok = length >= 0 && static_cast<size_t>(length) == expected;
  if (ok) {
    out->resize(expected);
    ok = file.Read(out->data(), length) == length;
  }
  file.Close();
  if (!ok) out->clear();
  return ok;
}

}  // namespace

int Ground_ParseHeights(const uint8_t* bytes, size_t size, int16_t* out) {
  if (bytes == nullptr || out == nullptr || size != kGroundPlnBytes) return 0;
  const uint8_t* p = bytes + 4;  // the header is not used
  for (int i = 0; i < kHeightMapCells; ++i, p += 2) {
    const auto h = static_cast<int16_t>(p[0] | p[1] << 8);
    // Sign flip: the bytes 10 00 (hex) give 16, stored as -16. The texture cells behind the
    // heights are not read.
    out[i] = static_cast<int16_t>(-h);
  }
  return 1;
}

int Level_ReadGround(ArcContainer* archive, int mapNumber) {
  std::memset(g_Ground, 0, sizeof g_Ground);
  std::memset(g_GroundFlags, 0, sizeof g_GroundFlags);
  g_GroundFlagsValid = false;
  g_UnreadFile[0] = '\0';
  char name[32];
  if (mapNumber < 0 || mapNumber > 27) {
    std::snprintf(g_UnreadFile, sizeof g_UnreadFile, "Level/Level%d.pln", mapNumber);
    return 0;
  }
  std::vector<uint8_t> bytes;
  std::snprintf(name, sizeof name, "Level/Level%.2d.pln", mapNumber);
  const bool heights = ReadExact(archive, name, kGroundPlnBytes, &bytes) &&
                       Ground_ParseHeights(bytes.data(), bytes.size(), g_Ground) == 1;
  if (!heights) {
    std::fprintf(stderr, "level ground: %s missing or damaged; flat ground\n", name);
    std::memset(g_Ground, 0, sizeof g_Ground);
    std::memcpy(g_UnreadFile, name, sizeof name);
  }
  std::snprintf(name, sizeof name, "Level/Level%.2d.hmm", mapNumber);
  if (ReadExact(archive, name, kGroundFlagCells, &bytes)) {
    std::memcpy(g_GroundFlags, bytes.data(), kGroundFlagCells);
    g_GroundFlagsValid = true;
  } else {
    std::fprintf(stderr, "level ground: %s missing or damaged; no water\n", name);
    // Only the first failure is kept, so a bad height file is named even when the flag file is bad
    // too.
    if (g_UnreadFile[0] == '\0') std::memcpy(g_UnreadFile, name, sizeof name);
  }
  return heights && g_GroundFlagsValid ? 1 : 0;
}

const char* Ground_UnreadFile() { return g_UnreadFile; }

int16_t* Ground_Heights() { return g_Ground; }

const uint8_t* Ground_Flags() { return g_GroundFlagsValid ? g_GroundFlags : nullptr; }
