/*
 * Holds the castles' records and their fixed pools of pieces, ruins and weapons, and answers
 * questions about what stands where and what it is worth. A free slot waits in a list chained
 * through prev. An Alloc function pops it, the caller writes its placement word, and the Link or
 * Place function puts it at the head of the active list and moves the counts. Kind, cell and
 * footprint are read back from that word, while the grids lead from a cell to a slot.
 * Castle_ResetPools has to run first, since it builds the free lists.
 */
#include "game/sim/player_records.h"

#include <cstring>

#include "game/sim/kind_tables.h"
#include "game/sim/sim_state.h"
#include "game/sim/world_hooks.h"

PlayerRecord g_Players[kPlayers];
char g_PlayerNames[kPlayers][24];
BurnSpotPool g_BurnSpots[2];

// Cells that fall outside the grid are skipped, so a footprint hanging over the edge marks just
// its inner part.
void Castle_FillFootprint(uint8_t* grid, int kind, int x, int z, uint8_t value) {
  const int f = kinds::Footprint(kind);
  for (int i = 0; i < f; ++i) {
    for (int j = 0; j < f; ++j) {
      const int idx = Castle_GridIndex(x + i, z + j);
      if (idx >= 0) grid[idx] = value;
    }
  }
}

// p indexes the records directly here, without the & 3 used elsewhere, so it must already be a
// valid player.
void Castle_ReserveFootprint(uint8_t* grid, int p, int kind, int x, int z) {
  const int f = kinds::Footprint(kind);
  for (int i = 0; i < f; ++i) {
    for (int j = 0; j < f; ++j) {
      const int idx = Castle_GridIndex(x + i, z + j);
      if (idx < 0) continue;
      const uint8_t v = g_Players[p].ruinWeaponGrid[idx];
      if (v >= kFirstRuinCell && v < kFirstRuinCell + kRuinSlots) {
        // Freeing sets the ruin's whole footprint to kNone, so its remaining cells no longer match
        // and it is freed once. It has to come before the mark below, which it would wipe if grid
        // is ruinWeaponGrid itself.
        Castle_FreeRuin(p, static_cast<uint8_t>(v - kFirstRuinCell));
      }
      grid[idx] = kReservedCell;
    }
  }
}

// The kind is checked before it is used to look up a footprint. With a footprint of 3 the highest
// x that fits is kGridW - 3.
bool Castle_FootprintInGrid(int kind, int x, int z) {
  if (kind < 0 || kind >= kinds::kKindCount) return false;
  const int f = kinds::Footprint(kind);
  return x >= 0 && z >= 0 && x + f <= kGridW && z + f <= kGridH;
}

CastleFrame<int32_t> Castle_Frame(int p) {
  const PlayerRecord& r = g_Players[p & 3];
  return {r.originX * 1024, -r.originZ * 1024, r.rotation & 3};
}

// Gives the centre of the footprint, not its corner. A cell is 256 units wide, so half a footprint
// is footprint * 128: x = 2 with footprint 3 gives 512 + 384 = 896, the middle of 512 to 1280.
void Castle_CellToWorld(int p, int x, int z, int footprint, int32_t* wx, int32_t* wz) {
  const int32_t h = footprint * 128;
  Castle_Frame(p).ToWorld(x * 256 + h, z * 256 + h, wx, wz);
}

void Castle_WorldToLocal(int p, int32_t x, int32_t z, int32_t* a, int32_t* b) {
  Castle_Frame(p).ToLocal(x, z, a, b);
}

// Returns false outside the grid and then leaves cx and cz unwritten. Local offsets are cut down
// to whole cells of 256 units, so an offset of 700 lies in cell 2.
bool Castle_WorldToCell(int p, int32_t x, int32_t z, int* cx, int* cz) {
  int32_t a, b;  // offsets along the castle's x and z axes
  Castle_WorldToLocal(p, x, z, &a, &b);
  if (a < 0 || b < 0) return false;
  a >>= 8;
  b >>= 8;
  if (a >= kGridW || b >= kGridH) return false;
  *cx = a;
  *cz = b;
  return true;
}

namespace {

// Clears the records of a pool and links them both ways in index order, ends marked with kNone.
// A free record keeps nothing of an earlier match: the state hash covers it, and a match must
// hash alike however many were played before it.
template <typename Record, int N>
void ChainInOrder(Record (&records)[N]) {
  std::memset(static_cast<void*>(records), 0, sizeof records);
  for (int i = 0; i < N; ++i) {
    records[i].prev = static_cast<uint8_t>(i == 0 ? kNone : i - 1);
    records[i].next = static_cast<uint8_t>(i == N - 1 ? kNone : i + 1);
  }
}

}  // namespace

// The free lists run through prev, so they start at the last slot and hand out indices downwards
// until slot 0, whose prev is kNone. The grids are not touched here.
void Castle_ResetPools() {
  for (BurnSpotPool& pool : g_BurnSpots) {
    ChainInOrder(pool.spots);
    pool.freeHead = 49;
    pool.activeHead = kNone;
    pool.count = 0;
  }
  for (PlayerRecord& r : g_Players) {
    ChainInOrder(r.pieces);
    ChainInOrder(r.ruins);
    ChainInOrder(r.weapons);
    r.pieceHead = r.ruinHead = r.weaponHead = kNone;
    r.pieceFree = kPieceSlots - 1;
    r.ruinFree = kRuinSlots - 1;
    r.weaponFree = kWeaponSlots - 1;
    r.pieceCount = r.orderedPieces = 0;
    r.ruinCount = 0;
    r.weaponCount = r.producing = 0;
  }
}

// Returns kNone when the pool is empty. Just the fields below are reset; others keep their earlier
// values until the caller sets them. The piece is in no list until Piece_Link.
uint8_t Piece_Alloc(int p) {
  PlayerRecord& r = g_Players[p & 3];
  const uint8_t i = r.pieceFree;
  if (i >= kPieceSlots) return kNone;
  CastlePiece& c = r.pieces[i];
  r.pieceFree = c.prev;
  c.placement = 0;
  c.state = 0;
  c.countdown = 0;
  c.hitWord = -1;
  return i;
}

// The placement word must be set before this call, because the kind read from it decides which
// counts move.
void Piece_Link(int p, uint8_t i) {
  PlayerRecord& r = g_Players[p & 3];
  if (i >= kPieceSlots) return;
  CastlePiece& c = r.pieces[i];
  c.prev = kNone;
  c.next = r.pieceHead;
  if (r.pieceHead < kPieceSlots) r.pieces[r.pieceHead].prev = i;
  r.pieceHead = i;
  const int kind = PlacementKind(c.placement);
  // An ordinary piece moves from ordered to standing: 3 ordered and 10 standing become 2 and 11. A
  // superweapon is stored as a piece but counted among the weapons. Lava craters and kinds from
  // kCarrierShape up are linked without being counted.
  if (kind < kinds::kCarrierShape && kind != kinds::kLavaCrater && kind != kinds::kSuperweapon) {
    --r.orderedPieces;
    ++r.pieceCount;
  } else if (kind == kinds::kSuperweapon) {
    --r.producing;
    ++r.weaponCount;
  }
}

namespace {

// The ruin's own links stay as they were, so it must be unlinked before its prev is reused for the
// free list. A prev outside the pool means that it was the head.
void UnlinkRuin(PlayerRecord& r, uint8_t i) {
  Ruin& ru = r.ruins[i];
  if (ru.prev < kRuinSlots) {
    r.ruins[ru.prev].next = ru.next;
  } else {
    r.ruinHead = ru.next;
  }
  if (ru.next < kRuinSlots) r.ruins[ru.next].prev = ru.prev;
}

}  // namespace

// With no free slot, the oldest placed ruin gives up its own, losing its cells and model. kNone
// comes back when no ruin is placed either, as allocated ruins not yet placed cannot be recycled.
uint8_t Ruin_Alloc(int p) {
  PlayerRecord& r = g_Players[p & 3];
  if (r.ruinFree >= kRuinSlots) {
    // Recycle the oldest ruin: the tail of the active list.
    uint8_t tail = r.ruinHead;
    // Ruin_Place adds at the head, so the oldest is reached by following next to the end. The
    // guard bounds the walk even if the links form a ring.
    for (int guard = 0; tail < kRuinSlots && r.ruins[tail].next < kRuinSlots && guard < kRuinSlots;
         ++guard) {
      tail = r.ruins[tail].next;
    }
    if (tail >= kRuinSlots) return kNone;
    Castle_FreeRuin(p, tail);
  }
  const uint8_t i = r.ruinFree;
  if (i >= kRuinSlots) return kNone;
  r.ruinFree = r.ruins[i].prev;
  r.ruins[i].placement = 0;
  return i;
}

// Needs the placement word set. The cells store kFirstRuinCell + i, from which
// Castle_ReserveFootprint gets the slot back by subtraction.
void Ruin_Place(int p, uint8_t i) {
  PlayerRecord& r = g_Players[p & 3];
  if (i >= kRuinSlots) return;
  Ruin& ru = r.ruins[i];
  Castle_FillFootprint(r.ruinWeaponGrid, PlacementKind(ru.placement), PlacementX(ru.placement),
                       PlacementZ(ru.placement), static_cast<uint8_t>(kFirstRuinCell + i));
  Model_CreateRuin(p, i);
  ru.prev = kNone;
  ru.next = r.ruinHead;
  if (r.ruinHead < kRuinSlots) r.ruins[r.ruinHead].prev = i;
  r.ruinHead = i;
  ++r.ruinCount;
}

// Meant for a ruin that Ruin_Place has linked: its links are followed and ruinCount drops without
// a check that it is active.
void Castle_FreeRuin(int p, uint8_t i) {
  PlayerRecord& r = g_Players[p & 3];
  if (i >= kRuinSlots) return;
  Ruin& ru = r.ruins[i];
  Castle_FillFootprint(r.ruinWeaponGrid, PlacementKind(ru.placement), PlacementX(ru.placement),
                       PlacementZ(ru.placement), kNone);
  Model_RemoveRuin(p, i);
  UnlinkRuin(r, i);
  // Drops the upper six bits of the word, which has to wait until the footprint above has been
  // read from it.
  ru.placement &= 0x03FF;
  ru.prev = r.ruinFree;
  r.ruinFree = i;
  --r.ruinCount;
}

// Leaves prev and next alone, so clearing a slot does not disturb the list it is in. The target
// fields get 255 and 0x7FFF instead of zero.
void Weapon_ClearSlot(WeaponSlot& s) {
  s.placement = 0;
  s.state = 0;
  s.unitWord = 0;
  s.w.power = 0;
  s.w.power2 = 0;
  s.w.orientation = 0;
  s.w.orientation2 = 0;
  s.w.targetOrientation = 0;
  s.w.demolish = 0;
  s.w.course = 0;
  s.w.fireState[0] = 0;
  s.w.fireState[1] = 0;
  s.w.targetInfo[0] = 255;
  s.w.targetInfo[1] = 255;
  s.w.targetX = 0x7FFF;
  s.w.targetZ = 0x7FFF;
  s.u.demolish = 0;
  s.u.hitCounter = 0;
}

uint8_t Weapon_AllocSlot(int p) {
  PlayerRecord& r = g_Players[p & 3];
  const uint8_t i = r.weaponFree;
  if (i >= kWeaponSlots) return kNone;
  r.weaponFree = r.weapons[i].prev;
  Weapon_ClearSlot(r.weapons[i]);
  return i;
}

// Carriers share the weapon list but not its counts. The slot comes from Weapon_AllocSlot with a
// zero placement, so the caller must write the real one first.
void Weapon_LinkSlot(int p, uint8_t i) {
  PlayerRecord& r = g_Players[p & 3];
  if (i >= kWeaponSlots) return;
  WeaponSlot& s = r.weapons[i];
  s.prev = kNone;
  s.next = r.weaponHead;
  if (r.weaponHead < kWeaponSlots) r.weapons[r.weaponHead].prev = i;
  r.weaponHead = i;
  if (PlacementKind(s.placement) != kinds::kCarrier) {
    --r.producing;
    ++r.weaponCount;
  }
}

// Gives 0 for a cell outside the grid, without a piece, or with a kind from kLavaCrater up. A
// tower gives 6 when towersAsWalls is 0; other pieces give 1.
int Castle_QueryCell(int p, int x, int z, int towersAsWalls) {
  const int idx = Castle_GridIndex(x, z);
  if (idx < 0) return 0;
  const PlayerRecord& r = g_Players[p & 3];
  const uint8_t v = r.pieceGrid[idx];
  if (v >= kPieceSlots) return 0;
  const int k = PlacementKind(r.pieces[v].placement);
  if (towersAsWalls == 0 && kinds::IsTower(k)) return 6;
  if (k < kinds::kLavaCrater) return 1;
  return 0;
}

// Flags take two bits a cell, with four neighbouring x cells in a byte. For x = 6, z = 3 the byte
// is kGridH + 3 and the shift is 4, so bits 4 and 5 are read.
int Castle_FlagAt(int p, int x, int z) {
  if (Castle_GridIndex(x, z) < 0) return 0;
  return (g_Players[p & 3].flagGrid[(x / 4) * kGridH + z] >> (2 * (x % 4))) & 3;
}

// The bits are added to those already there: setting 1 and later 2 leaves 3, and passing 0 clears
// nothing.
void Castle_SetFlag(int p, int x, int z, int bits) {
  if (Castle_GridIndex(x, z) < 0) return;
  g_Players[p & 3].flagGrid[(x / 4) * kGridH + z] |=
      static_cast<uint8_t>((bits & 3) << (2 * (x % 4)));
}

int32_t Castle_BuildingCoord(int p, int piece, char axis) {
  if (piece < 0 || piece >= kPieceSlots) return 0;
  const PlayerRecord& r = g_Players[p & 3];
  const uint16_t w = r.pieces[piece].placement;
  int32_t x, z;
  Castle_CellToWorld(p, PlacementX(w), PlacementZ(w), kinds::Footprint(PlacementKind(w)), &x, &z);
  switch (axis) {
    case 'x':
    case 'X': return x;
    case 'z':
    case 'Z': return z;
    case 'y':
    case 'Y': return r.baseHeight;
    default: return 0;
  }
}

// Unlike Castle_BuildingCoord, x and z are cut to 16 signed bits, and y depends on what the weapon
// stands on.
int32_t Castle_WeaponCoord(int p, int slot, char axis) {
  if (slot < 0 || slot >= kWeaponSlots) return 0;
  const PlayerRecord& r = g_Players[p & 3];
  const uint16_t w = r.weapons[slot].placement;
  const int kind = PlacementKind(w);
  int32_t x, z;
  Castle_CellToWorld(p, PlacementX(w), PlacementZ(w), kinds::Footprint(kind), &x, &z);
  switch (axis) {
    case 'x':
    case 'X': return static_cast<int16_t>(x);
    case 'z':
    case 'Z': return static_cast<int16_t>(z);
    case 'y':
    case 'Y': {
      int32_t y = r.baseHeight + kinds::MountHeight(kind);
      const int idx = Castle_GridIndex(PlacementX(w), PlacementZ(w));
      // For a piece up to kThirdTower under the weapon's first cell, the piece's top height is
      // subtracted from the base plus mount height. Over other cells that sum stands as it is.
      if (idx >= 0 && r.pieceGrid[idx] < kPieceSlots) {
        const int pk = PlacementKind(r.pieces[r.pieceGrid[idx]].placement);
        if (pk <= kinds::kThirdTower) y -= kinds::TopHeight(pk);
      }
      return y;
    }
    default: return 0;
  }
}

// Some categories are counted together: 0 with 1, and a kind of category 2 brings in 3 and 4 as
// well. A kind of category 3 or 4 counts its own category alone. Construction is added just when
// withConstruction is exactly 1.
int Castle_CountObjects(int p, int kind, int withConstruction) {
  if (kind < 0 || kind >= kinds::kPieceKindCount) return 0;
  const PlayerRecord& r = g_Players[p & 3];
  const int c = kinds::CountCategory(kind);
  int first = c, last = c;
  if (c <= 1) {
    first = 0;
    last = 1;
  } else if (c == 2) {
    first = 2;
    last = 4;
  }
  int n = 0;
  for (int i = first; i <= last; ++i) {
    n += r.categories[i][0];
    if (withConstruction == 1) n += r.categories[i][1];
  }
  return n;
}

int Castle_CountWeaponsOfKind(int p, int kind) {
  const PlayerRecord& r = g_Players[p & 3];
  int n = 0;
  for (uint8_t i = r.weaponHead, guard = 0; i < kWeaponSlots && guard < kWeaponSlots;
       i = r.weapons[i].next, ++guard) {
    if (PlacementKind(r.weapons[i].placement) == kind) ++n;
  }
  return n;
}

namespace {

bool InsideBox(const PlayerRecord& r, int32_t x, int32_t z) {
  return x >= r.boxXMin && x <= r.boxXMax && z >= r.boxZMin && z <= r.boxZMax;
}

// Walks the first of the two burn spot pools. The 50 matches the pool's size, and kNone, lying
// beyond it, ends the walk.
template <typename Fn>
void ForEachSpot(Fn fn) {
  const BurnSpotPool& pool = g_BurnSpots[0];
  for (uint8_t i = pool.activeHead, guard = 0; i < 50 && guard < 50;
       i = pool.spots[i].next, ++guard) {
    fn(pool.spots[i]);
  }
}

}  // namespace

int Castle_CountBurnSpotsAt(int p, int cx, int cz) {
  int n = 0;
  ForEachSpot([&](const BurnSpot& s) {
    int x, z;
    if (InsideBox(g_Players[p & 3], s.x, s.z) && Castle_WorldToCell(p, s.x, s.z, &x, &z) &&
        x == cx && z == cz) {
      ++n;
    }
  });
  return n;
}

// A piece's price is added once for each spot burning on it, so two spots count it twice. The sum
// is kept in 16 bits and returned signed: 40000 comes back as -25536.
int16_t Castle_BurningValue(int p) {
  const PlayerRecord& r = g_Players[p & 3];
  uint16_t sum = 0;
  ForEachSpot([&](const BurnSpot& s) {
    int x, z;
    if (!InsideBox(r, s.x, s.z) || !Castle_WorldToCell(p, s.x, s.z, &x, &z)) return;
    const uint8_t v = r.pieceGrid[Castle_GridIndex(x, z)];
    if (v < kPieceSlots)
      sum = static_cast<uint16_t>(sum + kinds::Price(PlacementKind(r.pieces[v].placement)));
  });
  return static_cast<int16_t>(sum);
}

int32_t Castle_Worth(int p) {
  const PlayerRecord& r = g_Players[p & 3];
  int32_t worth = 0;
  for (uint8_t i = r.weaponHead, guard = 0; i < kWeaponSlots && guard < kWeaponSlots;
       i = r.weapons[i].next, ++guard) {
    worth += kinds::Price(PlacementKind(r.weapons[i].placement));
  }
  for (uint8_t i = r.pieceHead, guard = 0; i < kPieceSlots && guard < kPieceSlots;
       i = r.pieces[i].next, ++guard) {
    const int k = PlacementKind(r.pieces[i].placement);
    if (kinds::IsAuxiliary(k)) continue;
    const int32_t maxHp = kinds::MaxHitPoints(k);
    if (maxHp == 0) continue;
    // Pieces count by their remaining hit points, weapons above at full price. The integer
    // divisions round down: price 75 with 100 of 200 hit points gives 3750, then 37.
    worth += kinds::Price(k) * r.pieces[i].hitPoints * 100 / maxHp / 100;
  }
  return worth;
}

// Walks the list instead of reading ruinWeaponGrid, as a grid cell holds one value while
// overlapping ruins are counted separately here.
int Castle_CountRuinsAt(int p, int cx, int cz) {
  const PlayerRecord& r = g_Players[p & 3];
  int n = 0;
  for (uint8_t i = r.ruinHead, guard = 0; i < kRuinSlots && guard < kRuinSlots;
       i = r.ruins[i].next, ++guard) {
    const uint16_t w = r.ruins[i].placement;
    const int f = kinds::Footprint(PlacementKind(w));
    if (cx >= PlacementX(w) && cx < PlacementX(w) + f && cz >= PlacementZ(w) &&
        cz < PlacementZ(w) + f)
      ++n;
  }
  return n;
}

// New pieces are linked at the head, so the one found is the most recently linked of its kind,
// whether completed or not.
uint8_t Castle_FirstPieceOfKind(int p, int kind) {
  const PlayerRecord& r = g_Players[p & 3];
  for (uint8_t i = r.pieceHead, guard = 0; i < kPieceSlots && guard < kPieceSlots;
       i = r.pieces[i].next, ++guard) {
    if (PlacementKind(r.pieces[i].placement) == kind) return i;
  }
  return kNone;
}

bool Castle_OwnsCompleted(int p, int kind) {
  const PlayerRecord& r = g_Players[p & 3];
  for (uint8_t i = r.pieceHead, guard = 0; i < kPieceSlots && guard < kPieceSlots;
       i = r.pieces[i].next, ++guard) {
    // A piece with state bit 0x4000 set does not count as completed.
    if (PlacementKind(r.pieces[i].placement) == kind && (r.pieces[i].state & 0x4000) == 0)
      return true;
  }
  return false;
}

// The destination needs 24 bytes: up to 23 are copied and a terminator follows. A null source
// gives an empty name. Bytes after the terminator keep their old contents.
void Text_CopyName24(char* destination, const char* source) {
  size_t n = 0;
  if (source != nullptr) {
    while (n < 23 && source[n] != '\0') ++n;
    std::memcpy(destination, source, n);
  }
  destination[n] = '\0';
}

namespace {

// The kind each row's level is read at.
constexpr uint8_t kRowKind[5] = {kinds::kKeep, kinds::kSmallWallCross, kinds::kStonemason,
                                 kinds::kTreasury, kinds::kThrowerPlatform};

// Levels are packed two bits a kind, 16 kinds to a word: kind 20 is in word 1 at bits 8 and 9.
int MaintLevel(const PlayerRecord& r, int k) {
  return (r.maintLevels[k / 16] >> (2 * (k % 16))) & 3;
}

}  // namespace

// Returns -1 for a kind that belongs to no row; Upgrades_StoreRows leaves such a kind at level 0.
int Upgrades_RowOfKind(int k) {
  if (k < 0) return -1;
  if (k <= kinds::kCastleGate) return 1;
  switch (k) {
    case kinds::kFarmhouse:
    case kinds::kStonemason: return 2;
    case kinds::kTavern:
    case kinds::kPowderFactory:
    case kinds::kSmithy:
    case kinds::kTreasury:
    case kinds::kWindmill:
    case kinds::kInventor:
    case kinds::kWizardTower: return 3;
    case kinds::kKeep: return 0;
    case kinds::kThrowerPlatform:
    case kinds::kHeavyPlatform: return 4;
    default: return -1;
  }
}

// One kind stands for its whole row, which works because Upgrades_StoreRows writes the same level
// to all kinds of a row.
void Upgrades_ReadRows(int player, uint8_t rows[5]) {
  for (int row = 0; row < 5; ++row) {
    rows[row] = static_cast<uint8_t>(MaintLevel(g_Players[player & 3], kRowKind[row]));
  }
}

void Upgrades_StoreRows(int player, const uint8_t rows[5]) {
  PlayerRecord& r = g_Players[player & 3];
  // The levels are merged in with OR below, so old bits must go first. Three words have room for
  // 48 kinds.
  r.maintLevels[0] = r.maintLevels[1] = r.maintLevels[2] = 0;
  for (int k = 0; k < kinds::kPieceKindCount; ++k) {
    const int row = Upgrades_RowOfKind(k);
    if (row < 0) continue;
    // Just the low two bits of a row are stored, so levels run from 0 to 3 and a 4 would become 0.
    r.maintLevels[k / 16] |= static_cast<uint32_t>(rows[row] & 3) << (2 * (k % 16));
  }
}

// The team is stored as a byte without a range check, so -1 becomes 255.
void Players_SetTeam(int player, int team) {
  g_Players[player & 3].team = static_cast<uint8_t>(team);
}
