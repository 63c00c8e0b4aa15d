/*
 * Keeps two fixed pools of billboard sprites, one for effects and one for fire, and moves, ages
 * and retires them once per tick. A record is taken from the free list, filled in by the caller,
 * then activated; when its deathTick comes the step returns it to the free list. Free records are
 * chained through previous alone, active ones through previous and the sprite node's next.
 * Billboards_StepTick hands each active head to its particle object. Billboard_InitPools has to
 * run first, because until then both free lists are empty.
 */
#include "game/world/billboard_pools.h"

#include <cstring>

#include "game/core/presentation_units.h"
#include "game/sim/int_math.h"
#include "game/sim/level_record.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/world/level_terrain.h"
#include "game/world/shared_assets.h"

namespace world {

namespace {

Billboard g_effectRecords[kEffectBillboards];
Billboard g_fireRecords[kFireBillboards];

// Puts all records on the free list, active or not, chained from the last down to the first, so
// the last record is handed out first. The size must be at least 1.
void ResetPool(BillboardPool& pool) {
  static const float kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < pool.size; ++i) {
    Billboard& b = pool.records[i];
    std::memset(&b, 0, sizeof b);
    b.sprite.head.kind = PRS_NODE_SPRITE;
    b.sprite.color = 0xFFFFFFFFu;
    std::memcpy(b.sprite.uv, kCorners, sizeof kCorners);
    b.sprite.head.next = i + 1 < pool.size ? &pool.records[i + 1].sprite.head : nullptr;
    b.previous = i > 0 ? &pool.records[i - 1] : nullptr;
  }
  pool.freeHead = &pool.records[pool.size - 1];
  pool.activeHead = nullptr;
}

// Null when the pool is used up. The record keeps the values of its last use, so the caller has to
// fill in what the step reads.
Billboard* Pop(BillboardPool& pool) {
  Billboard* b = pool.freeHead;
  if (b) pool.freeHead = b->previous;
  return b;
}

// Insertion at the head means a puff made during the step is not visited until the next tick. The
// record must not be active already.
void Link(BillboardPool& pool, Billboard* b) {
  b->previous = nullptr;
  b->sprite.head.next = pool.activeHead ? &pool.activeHead->sprite.head : nullptr;
  if (pool.activeHead) pool.activeHead->previous = b;
  pool.activeHead = b;
}

void Unlink(BillboardPool& pool, Billboard* b) {
  Billboard* next = Billboard_Next(b);
  if (b->previous) b->previous->sprite.head.next = b->sprite.head.next;
  else pool.activeHead = next;
  if (next) next->previous = b->previous;
  // From here previous is the free link and no longer the active one, so the neighbours must be
  // joined before this line.
  b->previous = pool.freeHead;
  pool.freeHead = b;
}

void SetParticleList(ObjectHandle o, const BillboardPool& pool) {
  if (o) o->nodes = pool.activeHead ? &pool.activeHead->sprite.head : nullptr;
}

void SetUpParticleObject(ObjectHandle o, int32_t* textures) {
  if (!o) return;
  o->type = PRS_OBJECT_6QM_E;
  o->groupRadius = 1000000.0f;
  o->ownRadius = 1000000.0f;
  o->flags = (o->flags & ~PRS_OBJ_ROTATION_ORDER_MASK) | 4u;
  o->flags |= PRS_OBJ_Z_WRITE_OFF | PRS_OBJ_FOG | PRS_OBJ_SORTED;
  o->textureList = textures;
  o->chain.maxDistanceSquared = 100000000.0f;
  o->nodes = nullptr;
}

// Each channel wraps modulo 256 with no carry into the next, so a large byte acts as a
// subtraction: alpha 40 with a change of 252 becomes 36.
void AddColourChange(Billboard& b) {
  uint32_t out = 0;
  for (int k = 0; k < 4; ++k) {
    const uint8_t byte = static_cast<uint8_t>(b.sprite.color >> (8 * k));
    out |= static_cast<uint32_t>(static_cast<uint8_t>(byte + b.colourChange[k])) << (8 * k);
  }
  b.sprite.color = out;
}

// Runs before the trail itself moves and spaces four puffs along this tick's path, at 0, 1/4, 1/2
// and 3/4 of the velocity, so the next tick's puffs continue the line.
void TrailPuffs(const Billboard& b, int32_t t) {
  const bool coloured = b.kind == kBillboardColouredTrail;
  for (int i = 0; i < 4; ++i) {
    Billboard* p = Billboard_Alloc();
    if (!p) continue;
    for (int k = 0; k < 3; ++k) {
      p->sprite.centre[k] = b.sprite.centre[k] + static_cast<float>(i) * b.velocity[k] * 0.25f;
      p->velocity[k] = 0.0f;
      p->acceleration[k] = 0.0f;
    }
    p->deathTick = t + 10;
    p->sprite.textureIndex = 15;
    p->kind = kBillboardPlain;
    p->windFlags = 0;
    const float size = coloured ? 0.4f : 0.9f;
    const float change = coloured ? -0.02f : -0.05f;
    p->sprite.halfWidth = p->sprite.halfHeight = size;
    p->sizeChange[0] = p->sizeChange[1] = change;
    p->sprite.color = coloured ? EffectColour_Argb(b.trailColour, 40) : 0xA03C4146u;
    p->colourChange[0] = p->colourChange[1] = p->colourChange[2] = 0;
    // A step of -4 or -16: the start alphas, 40 and 160, would both reach 0 at the tenth step,
    // which is the puff's death tick.
    p->colourChange[3] = coloured ? 252 : 240;
    Billboard_Activate(p);
  }
}

void TrailStep(Billboard& b, int32_t t) {
  // The extra tick is taken back only on ground contact, so a trail in the air does not age.
  ++b.deathTick;
  const int32_t x = Fx_WorldCoord(b.sprite.centre[0]);
  const int32_t z = Fx_WorldCoord(b.sprite.centre[2]);
  const int32_t ground = Fx_GroundHeight(x, z);
  // A larger y is lower: a centre beyond the ground height is put back on it and its fall turned
  // into a bounce.
  if (Fx_WorldCoord(b.sprite.centre[1]) > ground) {
    --b.deathTick;
    if (b.deathTick > t + 1) {
      b.sprite.centre[1] = static_cast<float>(ground) * kRenderPerWorld;
      if (b.kind == kBillboardTrail) {
        b.velocity[1] *= -0.5f;
      } else {
        b.velocity[1] *= -0.2f;
        b.velocity[2] *= 0.25f;
      }
    }
  }
  if (b.deathTick > t + 1) TrailPuffs(b, t);
}

}  // namespace

BillboardPool g_EffectPool = {g_effectRecords, kEffectBillboards, nullptr, nullptr};
BillboardPool g_FirePool = {g_fireRecords, kFireBillboards, nullptr, nullptr};

uint32_t EffectColour_Argb(int index, uint8_t alpha) {
  const EffectColour c = index >= 0 && index < kEffectColours ? g_EffectColorTable[index]
                                                              : EffectColour{255, 255, 255};
  return static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(c.r) << 16 |
         static_cast<uint32_t>(c.g) << 8 | c.b;
}

void Billboard_InitPools() {
  ResetPool(g_EffectPool);
  ResetPool(g_FirePool);
  SetUpParticleObject(g_SceneRoots.effectParticles, g_EffectTextureList);
  SetUpParticleObject(g_SceneRoots.fireParticles, g_FireTextureList);
}

Billboard* Billboard_Alloc() {
  Billboard* b = Pop(g_EffectPool);
  if (b) b->windFlags = 0;
  return b;
}

void Billboard_Activate(Billboard* b) { Link(g_EffectPool, b); }
void Billboard_Retire(Billboard* b) { Unlink(g_EffectPool, b); }
Billboard* FireBillboard_Alloc() { return Pop(g_FirePool); }
void FireBillboard_Activate(Billboard* b) { Link(g_FirePool, b); }
void FireBillboard_Retire(Billboard* b) { Unlink(g_FirePool, b); }

void FireBillboard_RetireKinds(int32_t limit) {
  for (Billboard* b = g_FirePool.activeHead; b;) {
    Billboard* next = Billboard_Next(b);
    if (b->kind >= kBillboardSmallFire && b->kind <= limit) FireBillboard_Retire(b);
    b = next;
  }
  SetParticleList(g_SceneRoots.fireParticles, g_FirePool);
}

int Billboard_CountActive(const BillboardPool& pool) {
  int n = 0;
  // The bound ends the walk at size + 1 even if the chain had a loop.
  for (const Billboard* b = pool.activeHead; b && n <= pool.size; b = Billboard_Next(b)) ++n;
  return n;
}

void Billboards_StepTick() {
  const int32_t t = static_cast<int32_t>(g_Sim.tick);
  const uint32_t g = g_Sim.tick >> 5;
  float windX = 0.0f, windZ = 0.0f;
  if (!g_WindOff) {
    windX = static_cast<float>(g_WindTable[g % 256].x + g_BaseWindX) * 0.005f;
    windZ = static_cast<float>(g_WindTable[g % 255].z + g_BaseWindZ) * 0.005f;
  }
  for (Billboard* b = g_EffectPool.activeHead; b;) {
    // Read before the record can be retired, which relinks it.
    Billboard* next = Billboard_Next(b);
    if (b->deathTick <= t) {
      Billboard_Retire(b);
      b = next;
      continue;
    }
    for (int k = 0; k < 3; ++k) b->velocity[k] += b->acceleration[k];
    if (b->kind == kBillboardFrames) {
      ++b->sprite.textureIndex;
    } else if (b->kind == kBillboardTrail || b->kind == kBillboardColouredTrail) {
      TrailStep(*b, t);
    }
    for (int k = 0; k < 3; ++k) b->sprite.centre[k] += b->velocity[k];
    // Full wind wins when both flags are set.
    if (b->windFlags & kWindFull) {
      b->sprite.centre[0] += windX;
      b->sprite.centre[2] += windZ;
    } else if (b->windFlags & kWindLight) {
      b->sprite.centre[0] += windX * 0.05f;
      b->sprite.centre[2] += windZ * 0.05f;
    }
    b->sprite.halfWidth += b->sizeChange[0];
    b->sprite.halfHeight += b->sizeChange[1];
    AddColourChange(*b);
    b = next;
  }
  SetParticleList(g_SceneRoots.effectParticles, g_EffectPool);
  for (Billboard* b = g_FirePool.activeHead; b;) {
    Billboard* next = Billboard_Next(b);
    if (b->deathTick <= t) FireBillboard_Retire(b);
    else b->sprite.textureIndex = (b->sprite.textureIndex + 1) & 7;
    b = next;
  }
  SetParticleList(g_SceneRoots.fireParticles, g_FirePool);
}

int32_t Fx_GroundHeight(int32_t x, int32_t z) {
  if (!g_LevelTerrain.heightsValid) return 0;
  const auto clamp = [](int32_t v) { return v < -32768 ? -32768 : v > 32767 ? 32767 : v; };
  return Terrain_HeightAt(clamp(x), clamp(z), g_LevelTerrain.heights);
}

int16_t Fx_WorldCoord(float renderUnits) {
  const float w = renderUnits * 51.2f;
  // NaN does not equal itself and becomes 0. The limits come before the cast, since converting a
  // float outside the integer's range is undefined. 10.0 gives 512, and fractions are cut towards
  // zero.
  if (!(w == w)) return 0;
  if (w <= -32768.0f) return -32768;
  if (w >= 32767.0f) return 32767;
  return static_cast<int16_t>(static_cast<int32_t>(w));
}

}  // namespace world
