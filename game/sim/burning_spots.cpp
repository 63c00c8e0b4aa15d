/*
 * Keeps fires burning in a fixed pool of spots, whose free slots chain through prev and whose
 * active ones form a doubly linked list from activeHead. Fire_Ignite lays a spot and starts its
 * flames; Fire_UpdateSpots counts the active spots down, one step per call, and at intervals has
 * Fire_DamageArea hurt the castle pieces around them. That call may ignite a piece in turn, so
 * fire spreads by adding spots while the list is being walked.
 */
#include "game/sim/burning_spots.h"

#include "game/sim/castle_destruction.h"
#include "game/sim/collision_grid.h"
#include "game/sim/hit_damage.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_records.h"
#include "game/sim/random.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/world_hooks.h"

namespace {

BurnSpotPool& Pool() { return g_BurnSpots[0]; }

}  // namespace

// Takes the slot off the free list only; until Fire_AddSpot links it, it is on neither list.
uint8_t Fire_AllocSpot() {
  BurnSpotPool& pool = Pool();
  const uint8_t s = pool.freeHead;
  if (s >= kBurnSpots) return kNone;
  pool.freeHead = pool.spots[s].prev;
  return s;
}

void Fire_AddSpot(uint8_t spot) {
  BurnSpotPool& pool = Pool();
  if (spot >= kBurnSpots) return;
  BurnSpot& s = pool.spots[spot];
  s.prev = kNone;
  s.next = pool.activeHead;
  if (pool.activeHead < kBurnSpots) pool.spots[pool.activeHead].prev = spot;
  pool.activeHead = spot;
  ++pool.count;
}

void Fire_FreeSpot(uint8_t spot) {
  BurnSpotPool& pool = Pool();
  if (spot >= kBurnSpots) return;
  BurnSpot& s = pool.spots[spot];
  if (s.prev < kBurnSpots) {
    pool.spots[s.prev].next = s.next;
  } else {
    pool.activeHead = s.next;
  }
  if (s.next < kBurnSpots) pool.spots[s.next].prev = s.prev;
  s.prev = pool.freeHead;
  pool.freeHead = spot;
  --pool.count;
}

uint8_t Fire_LaySpot(int32_t x, int32_t z, int big) {
  const uint8_t spot = Fire_AllocSpot();
  if (spot == kNone) return kNone;  // a full pool burns without damage
  BurnSpot& s = Pool().spots[spot];
  s.size = static_cast<uint16_t>(big ? 1 : 0);
  s.ticksLeft = static_cast<uint16_t>(big ? kBurnTicksBig : kBurnTicksSmall);
  s.x = static_cast<int16_t>(x);
  s.z = static_cast<int16_t>(z);
  Fire_AddSpot(spot);
  return spot;
}

int32_t g_FireFlameDraws[kFireFlames][2];

int Fire_Ignite(int32_t x, int32_t z, int big) {
  // All 40 numbers are drawn whether or not a spot is free, so the generator advances equally in
  // both cases.
  for (auto& flame : g_FireFlameDraws) {
    flame[0] = Rng_Next();
    flame[1] = Rng_Next();
  }
  Fire_LaySpot(x, z, big);
  return Fire_Start(x, z, big);
}

void Fire_UpdateSpots() {
  BurnSpotPool& pool = Pool();
  uint8_t i = pool.activeHead;
  for (int guard = 0; i < kBurnSpots && guard < kBurnSpots; ++guard) {
    BurnSpot& s = pool.spots[i];
    // Spots ignited during the walk go in at the head, so this pass does not reach them.
    const uint8_t next = s.next;
    --s.ticksLeft;
    if (s.ticksLeft == 0) {
      Fire_FreeSpot(i);
    } else if (s.ticksLeft % 64 == 0) {
      // A small spot starts at 600 and hurts 9 times, at 576, 512 and so on down to 64; only at
      // multiples of 128, such as 512, can it also spread.
      Fire_DamageArea(s.x, s.z, s.ticksLeft % 128 == 0 ? 1 : 0, s.size);
    }
    // On the last tick the spot is already freed here, but freeing changes only links, so its
    // position and size can still be read.
    Fire_EmitSmoke(&s);
    i = next;
  }
}

void Fire_ExtinguishSpots(int maxSize) {
  BurnSpotPool& pool = Pool();
  uint8_t i = pool.activeHead;
  for (int guard = 0; i < kBurnSpots && guard < kBurnSpots; ++guard) {
    const uint8_t next = pool.spots[i].next;
    if (pool.spots[i].size <= maxSize) Fire_FreeSpot(i);
    i = next;
  }
  Fire_End(maxSize);
}

int Fire_BurnDamage(int kind) {
  switch (kind) {
    case kinds::kFarmhouse:
    case kinds::kTavern:
    case kinds::kPowderFactory:
    case kinds::kThrowerPlatform: return 3;
    case kinds::kNoModel23:
    case kinds::kWindmill:
    case kinds::kInventor:
    case kinds::kStatue: return 2;
    case kinds::kStonemason:
    case kinds::kSmithy:
    case kinds::kTreasury:
    case kinds::kHeavyPlatform: return 1;
    default: return 0;
  }
}

void Fire_DamageArea(int32_t x, int32_t z, int spread, int size) {
  const uint16_t stamp = Collision_NextAreaStamp();
  AreaCells area;
  if (!Collision_AreaCells(x, z, 520, 520, &area)) return;
  // A fire has no player behind it: what it destroys is credited to nobody.
  const ShotContext saved = g_ShotContext;
  g_ShotContext.owner = 4;
  g_ShotContext.shooter = 4;
  int16_t entries[kCollisionNodes];
  for (int cx = area.cx0; cx <= area.cx1; ++cx) {
    for (int cz = area.cz0; cz <= area.cz1; ++cz) {
      const int count = Collision_CopyCellList(cx, cz, entries);
      for (int e = 0; e < count; ++e) {
        CollisionNode& n = g_Collision.nodes[entries[e]];
        // An entry removed earlier in this walk has id 0xFFFFFFFF, whose class 15 is no piece, so
        // it is skipped.
        if (!Collision_ObjectIsPiece(n.objectId) || n.kind >= kinds::kFirstWeapon ||
            n.visitStamp >= stamp)
          continue;
        const int32_t dx = x - n.x, dz = z - n.z;
        const int64_t q = int64_t{dx} * dx + int64_t{dz} * dz;
        // This is 520 squared; between 460 (211600) and 520 a piece can catch fire but takes no
        // damage.
        if (q >= 270400) continue;
        n.visitStamp = stamp;
        const int owner = (n.objectId >> 16) & 3;
        const int slot = n.objectId & 0xFFFF;
        if (slot >= kPieceSlots) continue;
        const int kind = n.kind;
        const int32_t px = n.x, pz = n.z;
        int b = Fire_BurnDamage(kind);
        // The unlock takes 3 to 2 and 2 to 1 but leaves 1 alone, so it never makes a kind
        // fireproof.
        if (b > 1 && (g_Players[owner].unlock & (1u << 6)) != 0) --b;
        if (b == 0) continue;
        if (spread == 1) {
          // Seeding from the offset and the tick makes the one-in-four draw independent of earlier
          // draws. A piece exactly at the fire's point is not lit again.
          Rng_Seed(static_cast<uint32_t>(((dz * 128) | dx) ^ static_cast<int32_t>(g_Sim.tick)));
          if ((Rng_Next() & 3) == 0 && (dx != 0 || dz != 0)) {
            Fire_Ignite(px, pz, size);
            if (area.player == g_Sim.localPlayer) EventLog_Post(kLogPieceBurning, 0, kind, 0);
          }
        }
        if (q < 211600) Piece_TakeDamage(owner, slot, b, g_Sim.localPlayer);
      }
    }
  }
  g_ShotContext = saved;
}
