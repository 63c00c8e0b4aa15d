/*
 * Writes straight into the game's global tables, so a test can lay out a display, castles and
 * widgets by hand. Order matters for the castles: ResetCastles empties the pools and grids that
 * AddPiece and AddWeapon then allocate from and mark. What these functions write stays in the
 * globals after a test ends.
 */
#include "game/ui/tests/hud_test_support.h"

#include <cmath>
#include <cstring>

#include "game/core/display_modes.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_records.h"
#include "game/widgets/widget_list.h"

namespace hudtest {

void SetScreen(int width) {
  static const int widths[] = {640, 800, 1024, 1280, 1600, 2048};
  static const int heights[] = {480, 600, 768, 1024, 1200, 1536};
  g_Display.width = width;
  // A width not in the table keeps this height and leaves modeIndex unchanged.
  g_Display.height = 480;
  for (int i = 0; i < 6; ++i) {
    if (widths[i] == width) {
      g_Display.height = heights[i];
      g_Display.modeIndex = i;
    }
  }
}

void ResetCastles() {
  Castle_ResetPools();
  for (int p = 0; p < kPlayers; ++p) {
    PlayerRecord& r = g_Players[p];
    std::memset(r.pieceGrid, kNone, sizeof r.pieceGrid);
    std::memset(r.ruinWeaponGrid, kNone, sizeof r.ruinWeaponGrid);
    r.taxRate = 30;
    r.targetPlayer = static_cast<uint8_t>(p);
  }
}

int AddPiece(int player, int kind, int x, int z, int hitPoints) {
  const uint8_t i = Piece_Alloc(player);
  Piece_Link(player, i);
  CastlePiece& c = g_Players[player].pieces[i];
  c.placement = MakePlacement(kind, x, z);
  // Only the low eight bits are kept: 300 would become 44.
  c.hitPoints = static_cast<uint8_t>(hitPoints);
  c.state = 0;
  c.countdown = 0;
  Castle_FillFootprint(g_Players[player].pieceGrid, kind, x, z, i);
  return i;
}

int AddWeapon(int player, int kind, int x, int z) {
  const uint8_t i = Weapon_AllocSlot(player);
  Weapon_LinkSlot(player, i);
  WeaponSlot& s = g_Players[player].weapons[i];
  Weapon_ClearSlot(s);
  s.placement = MakePlacement(kind, x, z);
  s.state = 0;
  s.w.power = 100;
  s.w.targetX = 0x7FFF;
  s.w.targetZ = 0x7FFF;
  // Weapons mark a separate grid, so the piece under one keeps its own cells.
  Castle_FillFootprint(g_Players[player].ruinWeaponGrid, kind, x, z, i);
  return i;
}

UiWidget* AddWidget(int id) {
  UiWidget* w = widgets::Widget_Create();
  w->id = id;
  widgets::Widget_Add(w);
  return w;
}

void FillSine() {
  for (int i = 0; i < kSineEntries; ++i) {
    // Entry 1024 is a quarter turn and holds 4096, the peak.
    g_SineTable[i] =
        static_cast<int16_t>(std::lround(4096.0 * std::sin(i * 6.283185307179586 / 4096)));
  }
}

}  // namespace hudtest
