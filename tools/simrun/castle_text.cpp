/*
 * Draws one player's castle as text by reading its record in g_Players and changing nothing. Each
 * cell is looked up in two grids: the piece grid gives the letter, then the ruin and weapon grid
 * may replace it. The legend is a fixed string, so a change to the letters has to be made there
 * too.
 */
#include "tools/simrun/castle_text.h"

#include <cstdio>

#include "game/sim/kind_tables.h"
#include "game/sim/player_records.h"

namespace simrun {

namespace {

// The order matters: the <= tests take whole runs of kinds, and what passes every test counts as a
// building, so kind 16 gives 'a' and kind 28 gives 'm'.
char PieceChar(int kind, bool building) {
  if (building) return '+';
  if (kind <= kinds::kSmallWallPost) return 'w';
  if (kind <= kinds::kLargeWallPost) return 'W';
  if (kind == kinds::kSmallTower) return 't';
  if (kind == kinds::kLargeTower || kind == kinds::kThirdTower) return 'T';
  if (kind == kinds::kCastleGate) return 'G';
  if (kind == kinds::kKeep) return 'K';
  if (kind >= kinds::kCarrierShape) return '_';
  return static_cast<char>('a' + (kind - 16));  // buildings 16-28: a-m
}

}  // namespace

std::string CastleLegend() {
  return "legend: . empty  + in construction  : reserved  w/W small/large wall  t/T tower  G gate  "
         "K keep  a-m buildings 16-28  _ platform  0-9,A-J weapons (slot)  r ruin\n";
}

std::string CastleText(int p) {
  const PlayerRecord& r = g_Players[p & 3];
  char head[160];
  std::snprintf(
      head, sizeof head,
      "player %d: gold %d reserved %d pieces %d weapons %d ruins %d origin %d,%d rotation %d\n", p,
      r.gold, r.reserved, r.pieceCount, r.weaponCount, r.ruinCount, r.originX, r.originZ,
      r.rotation);
  std::string out = head;
  for (int z = 0; z < kGridH; ++z) {
    for (int x = 0; x < kGridW; ++x) {
      const int idx = Castle_GridIndex(x, z);
      const uint8_t w = r.ruinWeaponGrid[idx];
      const uint8_t v = r.pieceGrid[idx];
      char c = '.';
      if (v < kPieceSlots) {
        const CastlePiece& piece = r.pieces[v];
        c = PieceChar(PlacementKind(piece.placement), (piece.state & 0x4000) != 0);
      } else if (v == kReservedCell) {
        c = ':';
      }
      if (w < kWeaponSlots) {
        // Slot 9 prints as '9', slot 10 as 'A' and slot 19 as 'J'.
        c = static_cast<char>(w < 10 ? '0' + w : 'A' + (w - 10));
      } else if (w >= kFirstRuinCell && w < kFirstRuinCell + kRuinSlots) {
        c = 'r';
      } else if (w == kReservedCell && c == '.') {
        // A reservation in this grid shows only on a cell still empty, so it never hides a piece.
        c = ':';
      }
      out += c;
    }
    out += '\n';
  }
  return out;
}

}  // namespace simrun
