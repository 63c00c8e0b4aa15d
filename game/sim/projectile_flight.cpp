// Projectile motion, the aiming simulation and the flight action.
#include <cstring>

#include "game/sim/action_pool.h"
#include "game/sim/collision_grid.h"
#include "game/sim/impact_action.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/projectile_flight.h"
#include "game/sim/projectile_kinds.h"
#include "game/sim/random.h"
#include "game/sim/shot_result.h"
#include "game/sim/sim_state.h"
#include "game/sim/sound_hooks.h"
#include "game/sim/victory_statistics.h"
#include "game/sim/world_hooks.h"

namespace {

// Keeps the low 16 bits, so 40000 becomes -25536. Positions and velocities wrap in this way
// instead of saturating.
int16_t Wrap16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

}  // namespace

// Advances a shot by one tick: drag against the wind, gravity, rocket thrust, then the move with
// the new velocity. Flight and aiming simulation both use it, so a change here alters both alike.
int Shot_Step(ProjectileRecord* r, int32_t tick) {
  // A wind entry lasts 32 ticks, so tick 100 reads entry 3, and the table repeats after 8192
  // ticks.
  const int w = (tick >> 5) & 255;
  // While the wind is off (calm) shots fly in still air, as the aiming and the reload assume.
  const int64_t windX = g_WindOff ? 0 : int64_t{g_WindTable[w].x} + g_BaseWindX;
  const int64_t windZ = g_WindOff ? 0 : int64_t{g_WindTable[w].z} + g_BaseWindZ;
  const int64_t dx = windX - r->vx;
  const int64_t dz = windZ - r->vz;
  const uint64_t sum = static_cast<uint64_t>(dx * dx) +
                       static_cast<uint64_t>(int64_t{r->vy} * r->vy) +
                       static_cast<uint64_t>(dz * dz);
  // The speed relative to the air. An oversized sum is capped, since cutting it to 32 bits could
  // turn a very fast shot into a slow one.
  const uint32_t s = Math_ISqrt(sum > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(sum));
  if (s != 0 && r->dragDenominator != 0) {
    // k is a fraction of 65536 that grows with speed, so drag rises with its square. With 54 / 155
    // and speed 1000, k is 348, and a dx of -1000 changes vx by -5.
    const int64_t k = int64_t{r->dragNumerator} * s / r->dragDenominator;
    r->vx = Wrap16(r->vx + static_cast<int32_t>((k * dx + 32768) >> 16));
    // The wind has no vertical part, so the difference here is simply -vy.
    r->vy = Wrap16(r->vy + static_cast<int32_t>((32768 - r->vy * k) >> 16));
    r->vz = Wrap16(r->vz + static_cast<int32_t>((k * dz + 32768) >> 16));
  }
  r->vy = Wrap16(r->vy + Level_Current().gravity);
  if (IsRocketProjectile(r->kind)) {
    // thrustTicks is the rocket's phase: above 0 it burns, 0 is burn-out, -1 asks the caller to
    // split it, and -2 means the split is done.
    if (r->thrustTicks >= 1) {
      const int32_t c = (Math_Cos(r->elevation) * 45) >> 12;
      r->vx = Wrap16(r->vx + ((Math_Sin(r->heading) * c) >> 12));
      r->vy = Wrap16(r->vy + ((-45 * Math_Sin(r->elevation)) >> 12));
      r->vz = Wrap16(r->vz + ((Math_Cos(r->heading) * c) >> 12));
      // The rocket turns to its new velocity, so wind and gravity bend the thrust of the next
      // tick. The heading must come first, because the elevation uses it to find the horizontal
      // speed.
      r->heading = static_cast<int16_t>((Math_IntAtan2(r->vx, r->vz) + 1024) & 4095);
      r->elevation = static_cast<int16_t>(Math_IntAtan2(
          (Math_Cos(r->heading) * r->vz + Math_Sin(r->heading) * r->vx) >> 12, r->vy));
      // A smaller denominator means more drag. At power 50 it starts at 155 and is back at 55
      // after 50 burning ticks.
      r->dragDenominator = Wrap16(r->dragDenominator - 2);
      --r->thrustTicks;
    } else if (r->thrustTicks == 0) {
      // Halved at burn-out; the split doubles the velocity again for the bomblet.
      r->vx = static_cast<int16_t>(r->vx >> 1);
      r->vy = static_cast<int16_t>(r->vy >> 1);
      r->vz = static_cast<int16_t>(r->vz >> 1);
      r->thrustTicks = -1;
    }
  }
  r->prevX = r->x;
  r->prevY = r->y;
  r->prevZ = r->z;
  r->x = Wrap16(r->x + r->vx);
  r->y = Wrap16(r->y + r->vy);
  r->z = Wrap16(r->z + r->vz);
  return 0;
}

// Sets velocity, drag and result only; kind and position are the caller's to fill in.
void Shot_Launch(ProjectileRecord* r, int weaponKind, int power, int32_t heading,
                 int32_t elevation) {
  int32_t speed;
  if (IsRocketWeapon(weaponKind)) {
    r->dragNumerator = 54;
    // For a rocket, power sets the burning time and the drag, while the starting speed is always
    // 1000. For other weapons, power multiplies the speed.
    r->dragDenominator = Wrap16(55 + 2 * power);
    speed = 1000;
    r->thrustTicks = static_cast<int16_t>(power);
    r->heading = static_cast<int16_t>(heading & 4095);
    r->elevation = static_cast<int16_t>(elevation & 4095);
  } else {
    const LaunchRow& l = Projectile_LaunchRow(weaponKind);
    r->dragNumerator = l.dragA;
    r->dragDenominator = l.dragB;
    speed = l.speed * power;
  }
  // Sines are scaled by 4096: a cosine of 2896 at speed 1000 leaves 707 for the horizontal part.
  // Upward motion is negative vy.
  const int32_t h = (Math_Cos(elevation) * speed) >> 12;
  r->vx = Wrap16((Math_Sin(heading) * h) >> 12);
  r->vy = Wrap16((-(Math_Sin(elevation) * speed)) >> 12);
  r->vz = Wrap16((Math_Cos(heading) * h) >> 12);
  r->result = 0;
}

// Flies a whole shot at once in the shared g_ShotSim record. Callers find the outcome, hit point
// and tick count there, not in the return value, and the next call overwrites them.
int Shot_Simulate(int weaponKind, int power, int32_t x, int32_t y, int32_t z, int32_t heading,
                  int32_t elevation) {
  ProjectileRecord& r = g_ShotSim;
  r = ProjectileRecord{};
  r.kind = static_cast<int16_t>(kinds::WeaponIndex(weaponKind));
  r.x = r.prevX = r.hitX = Wrap16(x);
  r.y = r.prevY = r.hitY = Wrap16(y);
  r.z = r.prevZ = r.hitZ = Wrap16(z);
  g_ShotSimulationActive = 1;
  Shot_Launch(&r, weaponKind, power, heading & 4095, elevation & 4095);
  int32_t i = 0;
  int32_t result = 0;
  // A level whose gravity never brings the shot down must not hang the caller: after the bound
  // the shot counts as having left the world.
  while (result == 0) {
    if (i >= kShotSimMaxTicks) {
      result = kHitLeftWorld;
      break;
    }
    // Ticks count from the next one, so the simulation meets the same wind as a shot whose first
    // step falls there.
    Shot_Step(&r, static_cast<int32_t>(g_Sim.tick) + 1 + i);
    result = Collision_TraceShot(&r, 1);
    // Stands in for the split in Flight_Update, but follows a single bomblet without the sideways
    // offsets or random scatter, so for rockets the result is an estimate.
    if (IsRocketProjectile(r.kind) && r.thrustTicks == -1) {
      r.vx = Wrap16(r.vx * 2);
      r.vy = Wrap16(r.vy * 2);
      r.vz = Wrap16(r.vz * 2);
      r.kind = kinds::kClusterBomblet;
      r.dragNumerator = 53;
      r.dragDenominator = 60;
      r.thrustTicks = -2;
    }
    ++i;
  }
  g_ShotSim.ticks = i;
  // The hit point is taken as the middle of the last step: from 100 to 140 gives 120.
  r.hitX = static_cast<int16_t>((r.prevX + r.x) / 2);
  r.hitY = static_cast<int16_t>((r.prevY + r.y) / 2);
  r.hitZ = static_cast<int16_t>((r.prevZ + r.z) / 2);
  r.result = result;
  g_ShotSimulationActive = 0;
  return 0;
}

namespace {

// Gives cosine and sine of the negated angle, with 4096 units to a circle. For a = 1024 the sine
// index is 3072 and the cosine index wraps to 0.
void WindSines(int32_t a, int32_t* c, int32_t* s) {
  *c = g_SineTable[(((-a) & 4095) + 1024) & 4095];
  *s = g_SineTable[(-a) & 4095];
}

}  // namespace

void Wind_Current(int32_t* x, int32_t* z) {
  if (g_WindOff) {
    *x = 0;
    *z = 0;
    return;
  }
  // Picks the same entry as Shot_Step does for this tick.
  const WindEntry& w = g_WindTable[(g_Sim.tick / 32) & 255];
  *x = w.x + g_BaseWindX;
  *z = w.z + g_BaseWindZ;
}

int32_t Wind_CrossTerm(int32_t a, int32_t windX, int32_t windZ) {
  if (g_WindOff) return 0;
  int32_t c, s;
  WindSines(a, &c, &s);
  const int32_t wx = static_cast<int16_t>(windX), wz = static_cast<int16_t>(windZ);
  const int32_t t = ((-(c * wx)) >> 12) - ((s * wz) >> 12);
  // Squaring drops the sign, so wind from either side gives the same result: 64 and -64 both give
  // 8.
  return (t * t) >> 9;
}

int32_t Wind_AlongTerm(int32_t a, int32_t windX, int32_t windZ) {
  if (g_WindOff) return 0;
  int32_t c, s;
  WindSines(a, &c, &s);
  const int32_t wx = static_cast<int16_t>(windX), wz = static_cast<int16_t>(windZ);
  const int32_t t = ((c * wz) >> 12) + ((-(s * wx)) >> 12);
  // The two directions weigh differently: t = 64 gives -2, while t = -64 gives 8.
  return t > 0 ? -((t * t) >> 11) : (t * t) >> 9;
}

// Returns a copy, so changes are lost unless Flight_StoreRecord writes them back.
ProjectileRecord Flight_Record(const TimedAction& a) {
  ProjectileRecord r;
  std::memcpy(&r, a.p.raw, sizeof r);
  return r;
}

void Flight_StoreRecord(TimedAction& a, const ProjectileRecord& r) {
  std::memcpy(a.p.raw, &r, sizeof r);
}

// The action is first given one tick of life, which Flight_Update extends as the shot flies on.
// The record is stored before insertion; -1 means no action was to be had.
int16_t Flight_Create(int32_t start, uint8_t owner, uint8_t slot, const ProjectileRecord& r) {
  const int16_t i = Action_New(kActProjectileFlight, owner, slot, start, start + 1);
  if (i < 0) return -1;
  TimedAction& a = g_Actions.records[i];
  a.subtype = 0;
  Flight_StoreRecord(a, r);
  Action_Insert(i);
  return i;
}

void Weapon_StartReload(int action) {
  const TimedAction& a = g_Actions.records[action];
  const int p = a.owner & 3;
  if (a.slot >= kWeaponSlots) return;
  PlayerRecord& pr = g_Players[p];
  WeaponSlot& s = pr.weapons[a.slot];
  const int kind = PlacementKind(s.placement);
  int32_t reload = kinds::Reload(kind) * 16;
  // In the arcade variant a human's reload grows with the number of weapons: a base of 10 gives 91
  // ticks with 3 weapons, 160 with 6 and 320 with 13.
  if (Rules_IsArcadeVariant() && pr.computerSkill == 0)
    reload = (kinds::Reload(kind) * (pr.weaponCount + 1) * 16) / 7;
  // Keeps the rotation, puts the ticks in bits 0-11 and sets bit 15 as busy. The ticks must stay
  // below 4096 or they would spill into the rotation.
  s.state = static_cast<uint16_t>((s.state & 0x3000) + reload + 0x8000);
  // Units share these bytes through the union, so writing the weapon fields would overwrite their
  // positions and targets.
  if (kind < kinds::kZeppelin) {
    s.w.power2 = s.w.power;
    s.w.orientation2 = s.w.orientation;
    s.w.targetInfo[1] = s.w.targetInfo[0];
    // The wind at the shot, for the computer opponent's next correction.
    int32_t wx, wz;
    Wind_Current(&wx, &wz);
    s.w.fireState[0] = Wrap16(wx);
    s.w.fireState[1] = Wrap16(wz);
  }
}

void Flight_Start(int action) {
  TimedAction& a = g_Actions.records[action];
  const int p = a.owner & 7;
  const int32_t tick = static_cast<int32_t>(g_Sim.tick);
  if (p == g_Sim.localPlayer) g_Sim.lastShotTick = g_Sim.tick;
  ProjectileRecord r = Flight_Record(a);
  WeaponSlot* slot =
      (p < kPlayers && a.slot < kWeaponSlots) ? &g_Players[p].weapons[a.slot] : nullptr;
  // A launch has no flight of its own: it ends in this tick, before any effect node or reload.
  if (r.kind == kinds::kZeppelinLaunch) {
    a.endTick = tick;
    if (slot != nullptr) {
      slot->u.targetX = 32767;
      slot->unitWord = static_cast<uint16_t>((slot->unitWord & ~0x4000) | 0x1000);
    }
    return;
  }
  // Owner bit 0x40 marks a flight already started. The first start of a bomb sends the unit
  // towards its owner's keep.
  if (r.kind == kinds::kZeppelinBomb && (a.owner & 0x40) == 0 && slot != nullptr) {
    slot->unitWord = static_cast<uint16_t>(slot->unitWord & ~0x3000);
    const uint8_t keep = g_Players[p].keepPiece;
    slot->u.targetX = static_cast<int16_t>(Castle_BuildingCoord(p, keep, 'x'));
    slot->u.targetZ = static_cast<int16_t>(Castle_BuildingCoord(p, keep, 'z'));
    slot->u.timer = 80;
  }
  r.hitX = r.x;
  r.hitY = r.y;
  r.hitZ = r.z;
  // Stored before the effect and sound calls, which get only the action's index.
  Flight_StoreRecord(a, r);
  ShotFx_CreateNode(action);
  if (r.kind != kinds::kZeppelinBomb && p < kPlayers) Weapon_StartReload(action);
  a.owner |= 0x40;
  Sound_PlayWeaponFire(action);
}

namespace {

void SpawnBomblet(const TimedAction& a, const ProjectileRecord& r, int ox, int oy, int oz) {
  ProjectileRecord b{};
  b.kind = kinds::kClusterBomblet;
  b.dragNumerator = 53;
  b.dragDenominator = 60;
  b.x = b.prevX = r.x;
  b.y = b.prevY = r.y;
  b.z = b.prevZ = r.z;
  // Doubling undoes the halving at burn-out, and 0 to 7 is added at random: vx 100 with offset -7
  // gives 186 to 193. The three draws are separate statements, which fixes their order.
  b.vx = static_cast<int16_t>((Rng_Next() & 7) + (r.vx + ox) * 2);
  b.vy = static_cast<int16_t>((Rng_Next() & 7) + (r.vy + oy) * 2);
  b.vz = static_cast<int16_t>((Rng_Next() & 7) + (r.vz + oz) * 2);
  b.simTicks = r.simTicks;
  Flight_Create(static_cast<int32_t>(g_Sim.tick) + 1, a.owner, a.slot, b);
}

}  // namespace

void Flight_Update(int action) {
  TimedAction& a = g_Actions.records[action];
  const int32_t tick = static_cast<int32_t>(g_Sim.tick);
  const int p = a.owner & 7;
  // The shot's identity goes into the shared context before the trace runs.
  g_ShotContext.action = static_cast<int16_t>(action);
  g_ShotContext.serial = a.serial;
  g_ShotContext.owner = a.owner;
  g_ShotContext.carrierId = (p < kPlayers && a.slot < kWeaponSlots)
                                ? static_cast<int32_t>(g_Players[p].weapons[a.slot].carrierId)
                                : -1;
  ProjectileRecord r = Flight_Record(a);
  if (tick - a.startTick > kShotSimMaxTicks) {
    // A level whose gravity never brings a shot down must not keep it in the pool for ever: it
    // ends as having left the world, as the aiming simulation counts it.
    r.result = kHitLeftWorld;
    a.endTick = tick;
    Flight_StoreRecord(a, r);
    return;
  }
  Shot_Step(&r, tick);
  // Integer division weakens the shock for higher path values: 0 gives 13, 1 gives 6 and 2 gives
  // 4.
  Shock_Add(r.x, r.z, 13 / (Projectile_KindRow(r.kind).path + 1));
  g_ShotContext.shooter = static_cast<uint8_t>(p);
  const int32_t hit = Collision_TraceShot(&r, 0);
  g_ShotContext.record = nullptr;
  if (hit == kHitShield) {
    a.endTick = tick;
    Flight_StoreRecord(a, r);
    Impact_Create(tick + 1, 0x24, 0, r.kind, kHitShield, r.hitX, r.hitY, r.hitZ);
    return;
  }
  if (hit == 0 && IsRocketProjectile(r.kind) && r.thrustTicks == -1) {
    // A burnt-out rocket splits: the rocket launcher's into one bomblet, the Mk2's into four.
    Rng_Seed(static_cast<uint32_t>(static_cast<int32_t>(r.y)));
    SpawnBomblet(a, r, -7, -2, 3);
    if (r.kind == kinds::kShotRocketMk2) {
      SpawnBomblet(a, r, 3, -2, 3);
      SpawnBomblet(a, r, 3, -2, -7);
      SpawnBomblet(a, r, -7, -2, -7);
    }
    // Prevents a second split. Returning here also skips the extension of endTick below, so the
    // spent rocket is not kept flying.
    r.thrustTicks = -2;
    Flight_StoreRecord(a, r);
    return;
  }
  // A shot still in the air lives one tick longer with each update; a hit takes this back below.
  a.endTick = tick + 1;
  if (hit == 0) {
    Flight_StoreRecord(a, r);
    ShotFx_UpdateNode(action);
    Sound_TrackShot(action);
    return;
  }
  r.result = hit;
  a.endTick = tick;
  Flight_StoreRecord(a, r);
  // A shot that left the world gets no impact. The result is tested as bits, not as a single
  // value.
  if ((hit & kHitLeftWorld) == 0)
    Impact_Create(tick + 1, 0x14, 0, r.kind, hit, r.hitX, r.hitY, r.hitZ);
  Sound_TrackShot(action);
}

void Flight_Finish(int action) {
  const TimedAction& a = g_Actions.records[action];
  const ProjectileRecord r = Flight_Record(a);
  // Flight_Start made no effect node for a launch, so there is nothing to judge or free.
  if (r.kind == kinds::kZeppelinLaunch) return;
  if ((r.result & kHitLeftWorld) == 0) {
    Shock_Add(r.hitX, r.hitZ, Projectile_KindRow(r.kind).endShock);
    ShotFx_NoOp(action);
  }
  // Bombs are not judged as weapon shots, just as they start no reload. Judging comes before the
  // effect node is freed.
  if (r.kind != kinds::kZeppelinBomb) Shot_JudgeResult(action);
  ShotFx_FreeNode(action);
  Sound_PlayImpact(action);
}
