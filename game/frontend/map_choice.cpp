#include "game/frontend/map_choice.h"

#include <cstdio>

#include "game/core/game_state.h"
#include "game/frontend/setup_panel.h"
#include "game/sim/random.h"
#include "platform/archive/archive.h"

namespace fe {

namespace {

constexpr int kMapRows = 28;

bool LevelPresent(int map) {
  char name[32];
  std::snprintf(name, sizeof name, "Level/Level%.2d.pln", map);
  ArcMember* f = arc_CreateFile(g_Game.archive, name);
  if (!f) return false;
  arc_ReleaseFile(f);
  return true;
}

}  // namespace

int Setup_OfferedMapRows() {
  if (!g_Game.archive) return kMapRows;
  int rows = 0;
  // Rows travel between peers by number, so only a leading run keeps them the same rows.
  while (rows < kMapRows && LevelPresent(SetupPanel_MapOfRow(rows + 1))) ++rows;
  return rows;
}

int Setup_MapListCount() { return 1 + Setup_OfferedMapRows(); }

int Setup_MatchMapOfRow(int row) {
  const int offered = Setup_OfferedMapRows();
  if (offered == 0) return -1;
  if (row >= 1 && row <= offered) return SetupPanel_MapOfRow(row);
  // The random map is a rule of the match like its gravity: the machine that builds the match
  // draws it before the match's seed is set, and the level record carries it to every peer.
  return SetupPanel_MapOfRow(1 + Rng_Next() % offered);
}

}  // namespace fe
