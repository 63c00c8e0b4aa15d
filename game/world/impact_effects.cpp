/*
 * Turns the end of a shot into visible effects. A kind, a hit result and a world position, given
 * directly or copied from an impact action, are sorted into a hit class. For ground, water, lava
 * and object hits the class and the kind select a short list of bursts and streaks; shield and
 * secondary hits have their own paths, and a shot that left the world shows nothing. Each effect
 * takes a slot from a pool, fills it, stamps it with the simulation tick and activates it last, so
 * activation sees a complete record.
 */
#include "game/world/impact_effects.h"

#include <cmath>
#include <cstring>

#include "game/core/presentation_units.h"
#include "game/sim/action_pool.h"
#include "game/sim/impact_action.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/projectile_kinds.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/world/billboard_pools.h"
#include "game/world/effect_instances.h"
#include "game/world/fx_random.h"

namespace world {

namespace {

// Fx_Burst turns a tint outside the colour table into full white, so -1 cannot collide with a
// table index.
constexpr int W = -1;  // white, untinted

struct BurstRow {
  int8_t animation;  // -1: a streak
  int8_t textureBase;
  float scale;
  int8_t tint;
};
constexpr BurstRow kStreak = {-1, 0, 0.0f, 0};

// n has to match the rows written in the braces. Rows left out are zero-filled, and animation 0
// counts as a burst, so too high an n would spawn extra ones.
struct SpawnList {
  int n;
  BurstRow s[5];
};

// Rows read animation, texture base, scale, tint. A catapult hit starts animation 4 at scale 2
// with tint 13, then animation 9 at scale 3 with tint 4. A kind with no case gets an empty list
// and shows nothing.
SpawnList Ground(int kind) {
  switch (kind) {
    case kinds::kShotCatapult: return {2, {{4, 24, 2.0f, 13}, {9, 20, 3.0f, 4}}};
    case kinds::kShotFireCatapult:
      return {4, {{2, 24, 4.0f, 14}, {4, 24, 2.0f, 12}, {5, 33, 1.0f, W}, {5, 33, 0.75f, W}}};
    case kinds::kShotLangerFritz: return {2, {{4, 24, 4.0f, 13}, {9, 20, 3.0f, 4}}};
    case kinds::kShotHeisseGina:
      return {4, {{2, 24, 4.0f, 14}, {4, 24, 2.5f, 15}, {5, 33, 2.0f, W}, {5, 33, 2.5f, W}}};
    case kinds::kShotTrebuchet:
      return {4, {{0, 24, 4.0f, 13}, {4, 24, 3.0f, 13}, {9, 20, 4.0f, 4}, {1, 20, 3.0f, 4}}};
    case kinds::kShotBallista:
    case kinds::kShotRocketMk2:
    case kinds::kShotRocket: return {1, {{0, 24, 3.0f, 13}}};
    case kinds::kShotFireBallista: return {2, {{4, 24, 2.5f, 12}, {5, 33, 2.0f, W}}};
    case kinds::kShotAtlanticBallista: return {1, {{0, 24, 5.0f, 13}}};
    case kinds::kShotCannon:
    case kinds::kShotDoubleCannon:
    case kinds::kShotHoellenorgel:
      return {3, {{0, 24, 3.0f, 13}, {1, 20, 3.0f, 4}, {1, 20, 3.0f, 4}}};
    case kinds::kShotDickeLuise:
      return {5,
              {{5, 33, 3.0f, W}, {0, 24, 4.0f, 13}, {1, 20, 3.0f, 4}, {3, 24, 4.0f, 4}, kStreak}};
    case kinds::kLavaCraterBurst:
    case kinds::kPowderFactoryBurst:
    case kinds::kZeppelinBomb:
      return {5,
              {{5, 33, 6.0f, W}, {0, 24, 5.0f, 13}, {1, 20, 5.0f, 4}, {3, 24, 5.0f, 4}, kStreak}};
    case kinds::kIceSpellHit: return {2, {{4, 24, 2.0f, 4}, {0, 24, 3.0f, 4}}};
    case kinds::kClusterBomblet:
      return {4, {{0, 24, 4.0f, 13}, {1, 20, 4.0f, 4}, {3, 24, 4.0f, 4}, kStreak}};
    default: return {0, {}};
  }
}

// Lava reuses the water rows and changes only the tint, 19 instead of 4, except for the cannon and
// the bomblet, which also drop to a single burst there.
SpawnList Water(int kind, bool lava) {
  const int8_t c = lava ? 19 : 4;
  switch (kind) {
    case kinds::kShotCatapult:
    case kinds::kShotLangerFritz:
    case kinds::kShotTrebuchet:
    case kinds::kShotDoubleCannon:
    case kinds::kShotDickeLuise:
    case kinds::kShotHoellenorgel:
    case kinds::kLavaCraterBurst:
    case kinds::kIceSpellHit:
    case kinds::kPowderFactoryBurst:
    case kinds::kZeppelinBomb: return {3, {{6, 44, 3.0f, c}, {8, 44, 3.0f, c}, {7, 45, 3.0f, c}}};
    case kinds::kShotFireCatapult:
    case kinds::kShotFireBallista:
    case kinds::kShotRocketMk2:
    case kinds::kShotRocket: return {2, {{8, 44, 3.0f, c}, {2, 24, 4.0f, c}}};
    case kinds::kShotHeisseGina:
      return {4, {{6, 44, 3.0f, c}, {8, 44, 3.0f, c}, {7, 45, 3.0f, c}, {2, 24, 4.0f, c}}};
    case kinds::kShotBallista:
    case kinds::kShotAtlanticBallista: return {1, {{8, 44, 3.0f, c}}};
    case kinds::kShotCannon:
      if (lava) return {1, {{7, 44, 3.0f, c}}};
      return {3, {{6, 43, 3.0f, c}, {8, 43, 3.0f, c}, {7, 44, 3.0f, c}}};
    case kinds::kClusterBomblet:
      if (lava) return {1, {{7, 44, 4.0f, c}}};
      return {3, {{6, 43, 4.0f, c}, {8, 43, 4.0f, c}, {7, 44, 4.0f, c}}};
    default: return {0, {}};
  }
}

SpawnList Object(int kind) {
  switch (kind) {
    case kinds::kShotCatapult:
    case kinds::kShotLangerFritz:
    case kinds::kShotTrebuchet:
    case kinds::kShotCannon:
    case kinds::kShotDoubleCannon:
    case kinds::kShotHoellenorgel:
      return {3, {{10, 46, 1.0f, 9}, {10, 46, 1.5f, 9}, {0, 24, 2.0f, 9}}};
    case kinds::kShotFireCatapult:
    case kinds::kShotHeisseGina:
    case kinds::kShotFireBallista: return {1, {kStreak}};
    case kinds::kShotBallista: return {2, {{10, 46, 1.25f, 9}, {0, 24, 1.0f, 9}}};
    case kinds::kShotAtlanticBallista:
      return {3, {{10, 46, 1.25f, 9}, {10, 46, 1.75f, 9}, {0, 24, 1.25f, 9}}};
    case kinds::kShotDickeLuise:
      return {4, {{5, 33, 1.5f, W}, {10, 46, 1.5f, 9}, {10, 46, 1.0f, 9}, {0, 24, 2.0f, 9}}};
    case kinds::kLavaCraterBurst:
      return {3, {{10, 46, 2.0f, 9}, {10, 46, 1.5f, 9}, {0, 24, 3.0f, 9}}};
    case kinds::kZeppelinBomb:
      return {5,
              {{10, 46, 2.0f, 9}, {10, 46, 1.5f, 9}, {0, 24, 3.0f, 9}, {5, 33, 6.0f, W}, kStreak}};
    case kinds::kClusterBomblet:
      return {3, {{10, 46, 1.0f, 9}, {10, 46, 1.0f, 9}, {0, 24, 2.0f, 9}}};
    default: return {0, {}};
  }
}

void Spawn(const SpawnList& list, const float p[3]) {
  for (int i = 0; i < list.n; ++i) {
    const BurstRow& s = list.s[i];
    if (s.animation < 0) Fx_Streak(p);
    else Fx_Burst(s.animation, s.textureBase, s.scale, s.tint, p);
  }
}

// Finds the struck castle by distance alone: the first player whose box centre, taken at base
// height, lies less than 6100 world units from the impact (6100 squared is 37210000). Where two
// such spheres overlap the lower player index wins, and with no castle in reach nothing is shown.
void ShieldFlash(int kind, int32_t x, int32_t y, int32_t z) {
  int player = -1;
  int64_t rx = 0, ry = 0, rz = 0;
  for (int q = 0; q < 4 && player < 0; ++q) {
    const PlayerRecord& pr = g_Players[q];
    const int64_t cx = (pr.boxXMin + pr.boxXMax) >> 1, cz = (pr.boxZMin + pr.boxZMax) >> 1;
    // Held in 64 bits because the squares outgrow 32: a difference of 50000 already squares to 2.5
    // billion.
    const int64_t dx = x - cx, dy = y - pr.baseHeight, dz = z - cz;
    if (dx * dx + dy * dy + dz * dz < 37210000) {
      player = q;
      rx = cx;
      ry = pr.baseHeight;
      rz = cz;
    }
  }
  if (player < 0) return;
  const float dx = static_cast<float>(x - rx) * kRenderPerWorld;
  const float dy = static_cast<float>(y - ry) * kRenderPerWorld;
  const float dz = static_cast<float>(z - rz) * kRenderPerWorld;
  const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
  const float h = std::sqrt(dx * dx + dz * dz);
  // The slot is taken before the mesh is cloned, so a full pool returns without leaving a cloned
  // object behind.
  const int32_t m = FxMover_Alloc();
  if (m < 0) return;
  const float p[3] = {static_cast<float>(x) * kRenderPerWorld,
                      static_cast<float>(y) * kRenderPerWorld,
                      static_cast<float>(z) * kRenderPerWorld};
  FxMover& r = g_FxMovers[m];
  r.object =
      FxMover_CloneMesh(Projectile_KindRow(kind).shield == 1 ? 8 : 7, p[0], p[1], p[2], 0x20200u);
  r.flags = kMoverRotated;
  r.startTick = static_cast<int32_t>(g_Sim.tick);
  r.lifetime = 24;
  // Over the 24 ticks the steps add up to 36 in scale and -240 in colour, taking 4 to 40 and 245
  // to 5.
  r.scaleX = r.scaleY = r.scaleZ = 4.0f;
  r.scaleXPerTick = r.scaleYPerTick = r.scaleZPerTick = 1.5f;
  r.colour = 245;
  r.colourPerTick = -10;
  r.x = p[0];
  r.y = p[1];
  r.z = p[2];
  // At the reference point itself, or straight above or below it, the direction is not
  // defined: the flash lies flat (and faces along z) instead of dividing by zero.
  r.angleX = length > 0.0f ? kPi / 2 - std::acos(0.99999f * h / length) : 0.0f;
  // acos covers only half a turn, so the sign of dx chooses the other half: an offset along +x
  // gives 3/2 pi, one along -x gives 5/2 pi, the same direction as pi/2. The factor 0.99999 keeps
  // rounding from lifting the ratio above 1, where acos returns NaN.
  const float a = h > 0.0f ? std::acos(0.99999f * dz / h) : 0.0f;
  r.angleY = dx >= 0.0f ? a + kPi : 3.0f * kPi - a;
  FxMover_Activate(m);
}

}  // namespace

// The order of the tests matters. Two results are compared as whole values before any bit is
// looked at, and the ground bit is tested before the sign, so a negative result carrying that bit
// is still ground. Whatever passes every test counts as an object.
ImpactClass Impact_Classify(int32_t hit, int mapNumber) {
  if (hit == kHitShield) return ImpactClass::kShield;
  if (hit == kHitVisualOnly) return ImpactClass::kSecondary;
  if (hit & kHitGround) return ImpactClass::kGround;
  if (hit < 0) return mapNumber >= 21 && mapNumber <= 26 ? ImpactClass::kLava : ImpactClass::kWater;
  if (hit & kHitLeftWorld) return ImpactClass::kLeftWorld;
  return ImpactClass::kObject;
}

void Fx_Burst(int animation, int textureBase, float scale, int tint, const float point[3]) {
  const ParticleAnimation* anim = ParticleAnimation_At(animation);
  if (!anim) return;  // not loaded: nothing, and no draw
  const int32_t i = ParticleFx_Alloc();
  if (i < 0) return;
  ParticleFxInstance& f = g_FxInstances[i];
  f.animation = anim;
  f.textureBase = textureBase;
  f.startTick = static_cast<int32_t>(g_Sim.tick);
  f.x = point[0];
  f.y = point[1];
  f.z = point[2];
  f.scale = scale;
  // Maps 32768 steps to one full turn, so a draw of 8192 gives pi/2. The draw comes after both
  // early returns, so a skipped burst leaves the generator's sequence untouched.
  f.angle = static_cast<float>(FxRng_Next()) * 2.0f * kPi / 32768.0f;
  const EffectColour c =
      tint >= 0 && tint < kEffectColours ? g_EffectColorTable[tint] : EffectColour{255, 255, 255};
  f.red = c.r;
  f.green = c.g;
  f.blue = c.b;
  ParticleFx_Activate(i);
}

void Fx_Streak(const float point[3]) {
  const int32_t m = FxMover_Alloc();
  if (m < 0) return;
  FxMover& r = g_FxMovers[m];
  r.object = FxMover_CloneMesh(1, point[0], point[1], point[2], 0);
  r.startTick = static_cast<int32_t>(g_Sim.tick);
  r.lifetime = 10;
  r.scaleX = r.scaleY = r.scaleZ = 3.5f;
  r.scaleXPerTick = r.scaleYPerTick = r.scaleZPerTick = 0.7f;
  r.colour = 255;
  r.colourPerTick = -50;
  r.flags = 0;
  r.x = point[0];
  r.y = point[1];
  r.z = point[2];
  r.angleX = r.angleY = 0.0f;
  FxMover_Activate(m);
}

int ShotFx_SpawnImpactAt(int kind, int32_t hit, int32_t x, int32_t y, int32_t z) {
  const float p[3] = {static_cast<float>(x) * kRenderPerWorld,
                      static_cast<float>(y) * kRenderPerWorld,
                      static_cast<float>(z) * kRenderPerWorld};
  switch (Impact_Classify(hit, Level_Current().map)) {
    // The shield's range test works in world units, so it gets the integer position instead of p.
    case ImpactClass::kShield: ShieldFlash(kind, x, y, z); break;
    case ImpactClass::kSecondary: Fx_Burst(0, 24, 2.0f, 9, p); break;
    case ImpactClass::kGround: Spawn(Ground(kind), p); break;
    case ImpactClass::kWater: Spawn(Water(kind, false), p); break;
    case ImpactClass::kLava: Spawn(Water(kind, true), p); break;
    case ImpactClass::kLeftWorld: break;
    case ImpactClass::kObject: Spawn(Object(kind), p); break;
  }
  return 0;
}

// An index outside the pool returns 0, the same as a spawned impact. The record's action type is
// not checked, so the caller must pass an impact action.
int ShotFx_SpawnImpactFor(int impactAction) {
  if (impactAction < 0 || impactAction >= kActionPoolSize) return 0;
  ImpactParams p;
  std::memcpy(&p, g_Actions.records[impactAction].p.raw, sizeof p);
  return ShotFx_SpawnImpactAt(p.kind, p.result, p.x, p.y, p.z);
}

}  // namespace world
