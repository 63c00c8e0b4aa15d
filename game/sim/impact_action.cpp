/*
 * Schedules one-tick impact actions and carries them out when they start. Impact_Create packs the
 * parameters into a pooled action, and Impact_Start unpacks them and chooses by subtype. Subtype 0
 * may run a delayed explosion through Shot_ProcessRecordHit, then light fires, mark the ground and
 * spawn the effect.
 */
#include "game/sim/impact_action.h"

#include <cstring>

#include "game/sim/action_pool.h"
#include "game/sim/burning_spots.h"
#include "game/sim/hit_damage.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/projectile_kinds.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/sim/world_hooks.h"

// ImpactParams is copied whole into the action's raw bytes, so a new field must stay within this
// limit.
static_assert(sizeof(ImpactParams) <= 44);

int16_t Impact_Create(int32_t start, uint8_t owner, uint8_t subtype, int kind, int32_t result,
                      int32_t x, int32_t y, int32_t z) {
  const int16_t i = Action_New(kActImpact, owner, 255, start, start + 1);
  if (i < 0) return -1;
  TimedAction& a = g_Actions.records[i];
  a.subtype = subtype;
  ImpactParams p{};
  p.kind = static_cast<int16_t>(kind);
  p.result = result;
  p.x = static_cast<int16_t>(x);
  p.y = static_cast<int16_t>(y);
  p.z = static_cast<int16_t>(z);
  std::memcpy(a.p.raw, &p, sizeof p);
  // Inserted last, once the parameters are in place.
  Action_Insert(i);
  return i;
}

void Impact_Start(int action) {
  TimedAction& a = g_Actions.records[action];
  ImpactParams p;
  std::memcpy(&p, a.p.raw, sizeof p);
  switch (a.subtype) {
    case 0: break;
    case 1: ShotFx_NoOp(action); return;
    case 2: Fire_ExtinguishSpots(1); return;
    case 3: Fire_ExtinguishSpots(0); return;
    case 6:
      // A player index from a peer's event: only the four platform entries can be ended.
      if (p.kind >= 0 && p.kind < kPlayers) Level_Current().platform[p.kind] = 255;
      return;
    default: return;
  }
  const int k = p.kind;
  // Only these kinds explode here; for other kinds the action brings just fire, ground marks and
  // effects.
  if (k >= kinds::kLavaCraterBurst && k <= kinds::kPowderFactoryBurst) {
    // The ice spell's impacts are its caster's doing; a bursting building has no shooter.
    const ShotContext saved = g_ShotContext;
    // Cause 4 is no player, so a bursting building credits nobody.
    const uint8_t cause = k == kinds::kIceSpellHit ? static_cast<uint8_t>((p.result >> 16) & 3) : 4;
    g_ShotContext.owner = cause;
    g_ShotContext.shooter = cause;
    // The action's own serial marks the pieces this explosion damages.
    g_ShotContext.serial = a.serial;
    g_ShotSim.hitX = p.x;
    g_ShotSim.hitY = p.y;
    g_ShotSim.hitZ = p.z;
    g_ShotSim.result = p.result;
    g_ShotSim.kind = static_cast<int16_t>(k);
    Shot_ProcessRecordHit();
    // Puts back the shot that was being handled, since the explosion borrowed its context.
    g_ShotContext.owner = saved.owner;
    g_ShotContext.shooter = saved.shooter;
    g_ShotContext.record = saved.record;
  }
  if (p.result == -1) {
    ShotFx_SpawnImpact(action);
    return;
  }
  // Negative results skip fire and ground damage but still spawn the effect.
  if (p.result >= 0) {
    if (k == kinds::kShotFireCatapult || k == kinds::kShotDickeLuise ||
        k == kinds::kShotFireBallista) {
      Fire_Ignite(p.x, p.z, 0);
    } else if (k == kinds::kShotHeisseGina) {
      Fire_Ignite(p.x, p.z, 1);
    }
    const ProjectileKindRow& row = Projectile_KindRow(k);
    const int s = row.scorchRadius;
    if (s != 0) {
      Decal_StampScorch(p.x, p.z, s, s >> 1);
      LandSprites_Damage(p.x, p.z, s, row.sprites == 0 ? 1 : 2);
    }
  }
  ShotFx_SpawnImpact(action);
}

// The kind passed in only sets the footprint used to find the world point; the action itself
// carries kImpactVisualKind. castleHit is set even if the action pool is full.
void Impact_SpawnAtPiece(int player, int kind, int piece) {
  player &= 3;
  if (piece < 0 || piece >= kPieceSlots) return;
  PlayerRecord& r = g_Players[player];
  r.castleHit = 12;
  const uint16_t w = r.pieces[piece].placement;
  int32_t x, z;
  Castle_CellToWorld(player, PlacementX(w), PlacementZ(w), kinds::Footprint(kind), &x, &z);
  Impact_Create(static_cast<int32_t>(g_Sim.tick) + 1, 0x24, 0, kImpactVisualKind, kHitVisualOnly, x,
                r.baseHeight, z);
}
