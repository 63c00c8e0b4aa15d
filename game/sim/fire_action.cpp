// The fire action: a weapon's shot becomes flying projectiles with their random spread; a spell
// cast becomes the spell action 64 ticks later.
#include <cstring>

#include "game/sim/action_pool.h"
#include "game/sim/impact_action.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/projectile_flight.h"
#include "game/sim/projectile_kinds.h"
#include "game/sim/random.h"
#include "game/sim/sim_state.h"
#include "game/sim/spells.h"
#include "game/sim/world_hooks.h"

namespace {

// A unit with bit 0x1000 set drops a bomb from where it is; one without it starts the launch
// flight, whose record carries only the kind. Bit 0x4000 is set and the cease-fire ended for the
// bomb alone.
void StartZeppelin(const TimedAction& a, int p) {
  WeaponSlot& s = g_Players[p].weapons[a.slot];
  const int32_t start = static_cast<int32_t>(g_Sim.tick) + kinds::FireDelay(kinds::kZeppelin) + 1;
  ProjectileRecord r{};
  if (s.unitWord & 0x1000) {
    r.kind = kinds::kZeppelinBomb;
    r.x = r.prevX = s.u.x;
    r.y = r.prevY = static_cast<int16_t>(s.u.y + 200);
    r.z = r.prevZ = s.u.z;
    r.dragDenominator = 100;
    r.dragNumerator = 80;
    r.vy = 40;
    Flight_Create(start, a.owner, a.slot, r);
    s.unitWord |= 0x4000;
    Level_Current().ceaseFire = 0;
  } else {
    r.kind = kinds::kZeppelinLaunch;
    Flight_Create(start, a.owner, a.slot, r);
  }
}

void StartWeaponShot(const TimedAction& a) {
  const int p = a.owner & 7;
  if (p >= kPlayers || a.slot >= kWeaponSlots) return;
  const int k = PlacementKind(g_Players[p].weapons[a.slot].placement);
  if (k == kinds::kZeppelin) {
    StartZeppelin(a, p);
    return;
  }
  if (!kinds::IsWeapon(k)) return;
  const FireParams& f = a.p.fire;
  int spread = Projectile_LaunchRow(k).spread;
  if (g_Players[p].unlock & (1u << 2)) spread >>= 1;
  const int count = Projectile_LaunchRow(k).count;
  // Seeding with the tick gives every peer the same spread, whatever was drawn before; the order
  // of the four draws per projectile matters for the same reason.
  Rng_Seed(g_Sim.tick);
  // Weapon_AimAngles gives 242 for elevation step 17 and 418 for step 33; the larger factor widens
  // the downward error of these two aims.
  const int m = f.elevation == 242 ? 5 : (f.elevation == 418 ? 15 : 4);
  const int32_t base = static_cast<int32_t>(g_Sim.tick) + kinds::FireDelay(k) + 1;
  for (int i = 0; i < count; ++i) {
    const int32_t r1 = Rng_Next() % (spread + 1);
    const int32_t r2 = Rng_Next() % (spread + 1);
    // Two draws of 0 to spread, less the spread, centre the error on the aim: a spread of 8 gives
    // -8 to 8, with small errors the likeliest.
    const int32_t heading = (r1 + r2 + f.heading - spread) & 4095;
    const int32_t r3 = Rng_Next() % (spread + 1);
    const int32_t r4 = Rng_Next() % (spread + 1);
    // The elevation errs mostly downwards: with spread 8 and m = 4, r3 = 3 and r4 = 5 give (-20 +
    // 5) / 4 = -3, and the extremes are -8 and 2.
    const int32_t elevation = (((r3 - spread) * m + r4) / 4 + f.elevation) & 4095;
    ProjectileRecord r{};
    r.kind = f.kind;
    r.x = r.prevX = f.x;
    r.y = r.prevY = f.y;
    r.z = r.prevZ = f.z;
    r.simTicks = static_cast<uint8_t>(f.simTicks);
    Shot_Launch(&r, k, f.power, heading, elevation);
    // The projectiles of this weapon follow each other nine ticks apart, the first created leaving
    // last: three would get delays of 18, 9 and 0.
    const int32_t delay = k == kinds::kHoellenorgel ? 9 * (count - 1 - i) : 0;
    Flight_Create(base + delay, a.owner, a.slot, r);
  }
}

void StartSpellCast(const TimedAction& a) {
  const int caster = a.owner & 3;
  const int kind = a.slot;
  const SpellCastParams& c = a.p.spell;
  const int32_t start = static_cast<int32_t>(g_Sim.tick) + 64;
  const int16_t i = Action_New(kActSpell, static_cast<uint8_t>(caster | 0x18), a.slot, start,
                               start + 16 * Spell_Duration(kind));
  if (i < 0) return;
  SpellParams s{};
  s.caster = static_cast<int16_t>(caster);
  s.target = c.target;
  s.kind = static_cast<int16_t>(kind);
  s.count = c.count;
  s.random = static_cast<int16_t>(c.random);
  std::memcpy(s.bytes, c.bytes, sizeof s.bytes);
  std::memcpy(g_Actions.records[i].p.raw, &s, sizeof s);
  Action_Insert(i);
  // The ring rises over the caster's strongest wizard tower.
  const PlayerRecord& r = g_Players[caster];
  uint8_t best = kNone;
  int bestHp = -1;
  // The walk ends at an index outside the slots, and the guard also ends it on a list that loops.
  // A tie keeps the tower met first; without a tower the spell still goes ahead, only without the
  // ring.
  for (uint8_t q = r.pieceHead, guard = 0; q < kPieceSlots && guard < kPieceSlots;
       q = r.pieces[q].next, ++guard) {
    if (PlacementKind(r.pieces[q].placement) == kinds::kWizardTower &&
        r.pieces[q].hitPoints > bestHp) {
      best = q;
      bestHp = r.pieces[q].hitPoints;
    }
  }
  if (best != kNone) SpellRing_Start(caster, best, kind);
}

}  // namespace

void FireAction_Start(int action) {
  const TimedAction& a = g_Actions.records[action];
  if (a.subtype == 0) {
    StartWeaponShot(a);
  } else if (a.subtype == 1) {
    StartSpellCast(a);
  }
}

void FireAction_Update(int action) {
  const TimedAction& a = g_Actions.records[action];
  if (a.subtype != 0) return;
  WeaponAnim_Pose(a.owner & 7, a.slot, static_cast<int32_t>(g_Sim.tick) - a.startTick);
}
