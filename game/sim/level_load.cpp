/*
 * Connects the archive and the ground reader to the rules: it feeds the sine table from its file
 * and installs a level's ground before the castles are placed.
 */
#include "game/sim/level_load.h"

#include <vector>

#include "game/sim/collision_grid.h"
#include "game/sim/int_math.h"
#include "game/sim/level_ground.h"
#include "game/sim/level_record.h"
#include "platform/archive/game_file.h"

int SineTable_LoadFile(ArcContainer* archive) {
  CGameFile file(archive);
  if (!file.Open("Data/sinelist.dat", kGameFileRead)) return 0;
  int result = 0;
  const int32_t length = file.GetLength();
  if (length > 0 && length <= 65536) {
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (file.Read(bytes.data(), length) == length)
      result = SineTable_LoadBytes(bytes.data(), length);
  }
  file.Close();
  return result;
}

int Level_LoadRules(int mapNumber) {
  // Replaces the level start's flat calibration map.
  g_HeightMap = Ground_Heights();
  // Both pointers must be set before the castles are placed, since Match_PlaceCastles samples
  // g_HeightMap.
  g_TerrainFlags = Ground_Flags();
  return Match_PlaceCastles(mapNumber);
}
