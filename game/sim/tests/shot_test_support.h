// Set-up of the shot, damage and spell tests: a plain running match with the shot rules'
// handlers, an empty collision grid, and helpers that place finished pieces, weapons and units.
#pragma once

#include <cstring>
#include <vector>

#include "game/sim/burning_spots.h"
#include "game/sim/castle_destruction.h"
#include "game/sim/collision_grid.h"
#include "game/sim/kind_tables.h"
#include "game/sim/projectile_flight.h"
#include "game/sim/spells.h"
#include "game/sim/tests/sim_test_support.h"

inline void ResetShotWorld(const LevelRecord& record = PlainLevelRecord()) {
  ResetWorld(record);
  Collision_Reset();
  Spell_ResetState();
  for (WindEntry& w : g_WindTable) w = {0, 0};
  g_TerrainFlags = nullptr;
  g_ShotContext = ShotContext{-1, 0, 4, -1, 4, nullptr};
}

// A finished piece of the kind at cell (x, z) of player p, entered into the grid as the
// construction does.
inline uint8_t PlacePiece(int p, int kind, int x, int z, int hitPoints = -1) {
  PlayerRecord& r = g_Players[p];
  const uint8_t piece = Piece_Alloc(p);
  if (piece == kNone) return kNone;
  CastlePiece& c = r.pieces[piece];
  c.placement = MakePlacement(kind, x, z);
  c.state = 0;
  c.hitPoints = static_cast<uint8_t>(hitPoints < 0 ? kinds::MaxHitPoints(kind) : hitPoints);
  if (kind < 30 && kind != 16 && kind != 17) ++r.orderedPieces;
  if (kind == 17) ++r.producing;
  ++r.categories[kinds::CountCategory(kind)][0];
  const int f = kinds::Footprint(kind);
  Castle_FillFootprint(r.pieceGrid, kind, x, z, piece);
  if (kind == kinds::kKeep) r.keepPiece = piece;
  int32_t wx, wz;
  Castle_CellToWorld(p, x, z, f, &wx, &wz);
  Collision_Insert(wx, r.baseHeight, wz, kind, r.rotation & 3, PieceObjectId(p, piece));
  Piece_Link(p, piece);
  return piece;
}

// A weapon of the kind on cell (x, z) with its platform piece under it (kind 31 for footprint 2,
// 17 for 3, none for 1).
inline uint8_t PlaceWeapon(int p, int kind, int x, int z) {
  PlayerRecord& r = g_Players[p];
  const int f = kinds::Footprint(kind);
  uint8_t platform = r.pieceGrid[Castle_GridIndex(x, z)];
  if (platform >= kPieceSlots && f > 1) platform = PlacePiece(p, f == 3 ? 17 : 31, x, z);
  const uint8_t slot = Weapon_AllocSlot(p);
  WeaponSlot& s = r.weapons[slot];
  s.placement = MakePlacement(kind, x, z);
  s.carrierId = platform < kPieceSlots ? PieceObjectId(p, platform) : 0xFFFFFFFFu;
  s.w.power = 20;
  Castle_FillFootprint(r.ruinWeaponGrid, kind, x, z, slot);
  ++r.producing;
  Weapon_LinkSlot(p, slot);
  return slot;
}

// A unit (52 zeppelin, 53 carrier) at a world point.
inline uint8_t PlaceUnit(int p, int kind, int32_t x, int32_t y, int32_t z) {
  PlayerRecord& r = g_Players[p];
  const uint8_t slot = Weapon_AllocSlot(p);
  WeaponSlot& s = r.weapons[slot];
  s.placement = MakePlacement(kind, 0, 0);
  s.u.x = s.u.prevX = static_cast<int16_t>(x);
  s.u.y = s.u.prevY = static_cast<int16_t>(y);
  s.u.z = s.u.prevZ = static_cast<int16_t>(z);
  s.carrierId = UnitObjectId(p, slot);
  Collision_Insert(x, y, z, kind == kinds::kZeppelin ? 33 : 30, r.rotation, s.carrierId);
  if (kind != kinds::kCarrier) ++r.producing;
  Weapon_LinkSlot(p, slot);
  return slot;
}

inline int32_t PieceX(int p, int piece) { return Castle_BuildingCoord(p, piece, 'x'); }
inline int32_t PieceZ(int p, int piece) { return Castle_BuildingCoord(p, piece, 'z'); }

// A record moving in one tick from a to b.
inline ProjectileRecord Segment(int kind, int32_t ax, int32_t ay, int32_t az, int32_t bx,
                                int32_t by, int32_t bz) {
  ProjectileRecord r{};
  r.kind = static_cast<int16_t>(kind);
  r.prevX = static_cast<int16_t>(ax);
  r.prevY = static_cast<int16_t>(ay);
  r.prevZ = static_cast<int16_t>(az);
  r.x = static_cast<int16_t>(bx);
  r.y = static_cast<int16_t>(by);
  r.z = static_cast<int16_t>(bz);
  r.hitX = r.prevX;
  r.hitY = r.prevY;
  r.hitZ = r.prevZ;
  return r;
}

// The active actions of a type, in list order.
inline std::vector<int16_t> ActionsOfType(int type) {
  std::vector<int16_t> out;
  for (int16_t i = g_Actions.activeHead; i >= 0; i = g_Actions.records[i].next) {
    if (g_Actions.records[i].type == type) out.push_back(i);
  }
  return out;
}
