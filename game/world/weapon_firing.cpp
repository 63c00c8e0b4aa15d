/*
 * Moves the parts of a weapon model through one shot, driven by the tick count since firing.
 * WeaponAnim_SetPose checks the slot, reads its kind and timing, and hands over to one routine per
 * weapon family. Those routines find part nodes by their place in the child list, so they depend
 * on the creation order in weapon_models.cpp. Arm and sled positions follow from the tick alone,
 * but winches and turnstiles add a step per call and smoke is spawned per call, so a tick must be
 * posed exactly once.
 */
#include "game/world/weapon_firing.h"

#include <cmath>

#include "game/core/sound_services.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/world/castle_effects.h"
#include "game/world/castle_nodes.h"
#include "game/world/fx_random.h"
#include "game/world/shared_assets.h"

namespace world {

namespace {

// The table has 4096 steps to a turn and 4096 stands for 1.0. The mask wraps larger angles, so k =
// 5120 reads entry 1024.
float Sine(int k) { return static_cast<float>(g_SineTable[k & 0xFFF]) / 4096.0f; }

// Starts slowly and speeds up: t = 1 reads entry 1365 (120 degrees) and gives 0.13, t = 2 reads
// entry 1706 (150 degrees) and gives 0.5. The callers jump to 1 at t = 3.
float OpeningPose(int t) { return 1.0f - Sine(1024 + 341 * t); }

uint32_t EffectColour(int index, uint32_t alpha) {
  return (CastleEffects_Get().EffectColour(index) & 0x00FFFFFFu) | (alpha << 24);
}

// The first skip siblings keep their hidden state. Counting starts at the head of the list, which
// is the child created last.
void SetHiddenAll(ObjectHandle first, bool hidden, int skip = 0) {
  int i = 0;
  for (ObjectHandle o = first; o; o = o->nextSibling, ++i) {
    if (i >= skip) Node_SetHidden(o, hidden);
  }
}

// The flash's scale in its local matrix (the other entries 0) and its grey colour.
void ShowFlash(ObjectHandle f, float sx, float sy, float length, int step) {
  // Flash nodes exist only on models assembled with shadows, so a null flash is a normal case.
  if (!f) return;
  Node_SetHidden(f, false);
  for (auto& row : f->localMatrix)
    for (float& v : row) v = 0.0f;
  f->localMatrix[0][0] = sx;
  f->localMatrix[1][1] = sy;
  f->localMatrix[2][2] = length;
  // Fades by thirds: step 0 gives 255, step 1 gives 170, step 2 gives 85. Callers pass steps 0 to
  // 2 only.
  const uint32_t g = static_cast<uint32_t>(255 - 85 * step) & 0xFF;
  Node_SetOwnColour(f, (g << 16) | (g << 8) | g);
}

// a and b are the forward and upward speed added per puff index, c the growth in width and height.
// In both presets b is 0.352 times a, so small and large puffs climb at the same slope.
struct PuffSize {
  float half, a, b, c;
};
constexpr PuffSize kSmallPuff = {0.6f, 0.05f, 0.0176f, 0.05f};
constexpr PuffSize kLargePuff = {1.6f, 0.17f, 0.05984f, 0.17f};

// Four puffs start at the same point and draw out into a line along the heading: puff 0 stays put,
// puff 3 leaves three times as fast as puff 1. With no free billboard the remaining puffs are
// dropped.
void MuzzlePuffs(ObjectHandle flash, float yAngle, const PuffSize& s, int windFlags) {
  CastleEffects& fx = CastleEffects_Get();
  float at[3];
  Node_CameraSpacePoint(flash, g_SceneRoots.mainWorld, at);
  for (int k = 0; k < 4; ++k) {
    if (!fx.HasFree()) return;
    CastleBillboard b;
    for (int i = 0; i < 3; ++i) b.position[i] = at[i];
    b.deathTick = g_Sim.tick + 30;
    b.texture = 1;
    b.halfWidth = b.halfHeight = s.half;
    b.colour = EffectColour(4, 220);
    b.velocity[0] = std::sin(yAngle) * static_cast<float>(k) * s.a;
    // Up is negative y.
    b.velocity[1] = -static_cast<float>(k) * s.b;
    b.velocity[2] = std::cos(yAngle) * static_cast<float>(k) * s.a;
    for (int i = 0; i < 3; ++i) b.acceleration[i] = -0.03f * b.velocity[i];
    b.sizeChange[0] = b.sizeChange[1] = s.c;
    // Matched to the life of 30 ticks: 30 steps of -7 take 210 from the starting alpha of 220,
    // which leaves 10 instead of passing below zero.
    b.alphaChange = -7;
    b.windFlags = windFlags;
    fx.Spawn(b);
  }
}

// In each preset alpha is life plus 2, and the smoke loses 1 per step, so it ends almost
// transparent without passing below zero. Change the two together.
struct TrailSize {
  int life;
  float half;
  uint32_t alpha;
  float spread, rise, growth;
};
constexpr TrailSize kCannonTrail = {60, 0.05f, 62, 9.3e-08f, -0.025f, 0.0032f};
constexpr TrailSize kMortarTrail = {70, 0.1f, 72, 1.23e-07f, -0.03f, 0.0062f};
constexpr TrailSize kRocketTrail = {60, 0.25f, 62, 1.93e-07f, -0.025f, 0.0062f};

void TrailSmoke(ObjectHandle from, int t, int gate, const TrailSize& s) {
  // The remainder makes an irregular but repeatable pattern of puffs. With gate 31997, t = 3
  // leaves 2 and is skipped, t = 4 leaves 1 and smokes. The test on t also keeps zero out of the
  // division.
  if (t <= 0 || ((gate % t) & 2) != 0) return;
  FxRng_Next();  // the generator moves on whether or not a billboard is free
  CastleEffects& fx = CastleEffects_Get();
  if (!fx.HasFree()) return;
  CastleBillboard b;
  Node_CameraSpacePoint(from, g_SceneRoots.mainWorld, b.position);
  b.deathTick = g_Sim.tick + static_cast<uint32_t>(s.life);
  b.texture = 0;
  b.halfWidth = b.halfHeight = s.half;
  b.colour = EffectColour(4, s.alpha);
  b.velocity[0] = static_cast<float>(FxRng_Next()) * s.spread;
  b.velocity[1] = s.rise;
  b.velocity[2] = static_cast<float>(FxRng_Next()) * s.spread;
  b.sizeChange[0] = b.sizeChange[1] = s.growth;
  b.alphaChange = -1;
  b.windFlags = 2;
  fx.Spawn(b);
}

// Handles the weapons with a swinging arm. The arm angle is set afresh from the pose value, while
// the winch angle accumulates; both are then copied to the shadow nodes.
void PoseThrower(int player, int slot, int kind, int t, int reload, int delay) {
  PlayerSceneNodes& nodes = g_PlayerSceneNodes[player];
  ObjectHandle m = nodes.weaponModel[slot];
  ObjectHandle arm = Node_Child(m, 0);
  ObjectHandle winch = Node_Child(m, 1);
  const float u = WeaponAnim_ThrowPose(t, reload, delay);
  CastleEffects& fx = CastleEffects_Get();
  FirePotGlow glow = nodes.weaponFirePot[slot];
  // Which nodes are the loaded ammunition.
  ObjectHandle ammo = arm ? arm->firstChild[0] : nullptr;
  // The trebuchet's counterweight is created last under the arm and so heads the list; skipping
  // one node keeps it visible while the stones vanish.
  const int skip = kind == kinds::kTrebuchet ? 1 : 0;
  const bool allChildren = kind == kinds::kLangerFritz || kind == kinds::kTrebuchet;
  auto hideAmmo = [&](bool hidden) {
    if (allChildren) {
      SetHiddenAll(ammo, hidden, skip);
    } else {
      Node_SetHidden(ammo, hidden);
    }
  };
  if (t <= 2) {
    if (winch) winch->rotations[0].angle += 0.5f;
    if (kinds::HasFirePot(kind) && glow) fx.FirePotSetKind(glow, 4);
  } else if (t <= 18) {
    // The load disappears at t = 3, the tick at which the pose value reaches 1 and the arm is
    // fully swung.
    if (t <= 10) hideAmmo(true);
  } else if (t <= reload - 48) {
  } else if (t <= reload + 1) {
    // Cranking back lasts 49 ticks, from reload - 47 to reload + 1, and turns the winch by 7.35
    // radians in all.
    Sound_PlayTension(player, slot);
    if (winch) winch->rotations[0].angle += 0.15f;
  } else {
    hideAmmo(false);
    if (kinds::HasFirePot(kind) && glow) fx.FirePotSetKind(glow, 3);
  }
  // Full swing is 72 degrees for kHeisseGina and 99 degrees for the others, reached at u = 1.
  const float a = kind == kinds::kHeisseGina ? -1.2566371f : -1.7278761f;
  if (arm) arm->rotations[0].angle = u * a;
  ObjectHandle counterweight = kind == kinds::kTrebuchet ? ammo : nullptr;
  // Turning against the arm by the same angle keeps the counterweight upright. A counterweight was
  // found through the arm, so arm is not null here.
  if (counterweight) counterweight->rotations[0].angle = -arm->rotations[0].angle;
  // Part shadows are missing on a model assembled without them, hence the null tests.
  ObjectHandle shadow = nodes.weaponShadow[slot];
  ObjectHandle armShadow = Node_Child(shadow, 0);
  ObjectHandle winchShadow = Node_Child(shadow, 1);
  if (armShadow && arm) armShadow->rotations[0].angle = arm->rotations[0].angle;
  if (winchShadow && winch) winchShadow->rotations[0].angle = winch->rotations[0].angle;
  if (kind == kinds::kTrebuchet && armShadow && armShadow->firstChild[0] && counterweight) {
    armShadow->firstChild[0]->rotations[0].angle = counterweight->rotations[0].angle;
  }
}

// The Atlantic type slides its whole sled and carries several bolts on it; the others slide a hook
// on a fixed sled, with one bolt under the hook.
void PoseBallista(int player, int slot, int kind, int t, int reload, int delay) {
  PlayerSceneNodes& nodes = g_PlayerSceneNodes[player];
  ObjectHandle m = nodes.weaponModel[slot];
  ObjectHandle sled =
      kind == kinds::kAtlanticBallista ? Node_Child(Node_Child(m, 0), 0) : Node_Child(m, 0);
  ObjectHandle hook = kind == kinds::kAtlanticBallista ? nullptr : Node_Child(sled, 0);
  const float u = WeaponAnim_BallistaPose(t, reload, delay);
  auto hideAmmo = [&](bool hidden) {
    if (kind == kinds::kAtlanticBallista) {
      SetHiddenAll(sled ? sled->firstChild[0] : nullptr, hidden);
    } else {
      Node_SetHidden(hook ? hook->firstChild[0] : nullptr, hidden);
    }
  };
  if (t >= 3 && t <= reload - 48) {
    hideAmmo(true);
  } else if (t >= 3 && t <= reload + 1) {
    // The turnstile is created just before the sliding part under the same parent, so it is that
    // part's next sibling.
    ObjectHandle turner = kind == kinds::kAtlanticBallista ? (sled ? sled->nextSibling : nullptr)
                                                           : (hook ? hook->nextSibling : nullptr);
    if (turner) turner->rotations[2].angle += 0.5f;
  } else if (t > reload + 1) {
    hideAmmo(false);
  }
  if (kind == kinds::kAtlanticBallista) {
    // At u = 0 both formulas give the z offset from assembly, -0.5 here and -0.8 for the hook. At
    // u = 1 they give 1.0 and -0.418.
    if (sled) sled->translation[2] = u * 1.5f - 0.5f;
  } else if (hook) {
    hook->translation[2] = u * 0.382f - 0.8f;
  }
  nodes.weaponTension[slot] = u;
}

// The flash shows for ticks 1 and 2, longer but darker on the second, then gives way to smoke from
// the same node for later ticks.
void PoseCannonFlash(ObjectHandle model, ObjectHandle flash, int kind, int t, int gate) {
  if (!flash) return;
  const bool mortar = kind == kinds::kDickeLuise;
  if (t == 1) MuzzlePuffs(flash, model->rotations[1].angle, mortar ? kLargePuff : kSmallPuff, 0);
  if (t <= 2) {
    if (mortar) {
      ShowFlash(flash, 1.0f, 1.0f, static_cast<float>(t) / 3.0f, t);
    } else {
      ShowFlash(flash, 0.3f, 0.3f, static_cast<float>(t) * 0.2f, t);
    }
  } else {
    Node_SetHidden(flash, true);
    TrailSmoke(flash, t, gate, mortar ? kMortarTrail : kCannonTrail);
  }
}

// Barrels fire in turn, nine ticks apart, while the whole ring rotates. Those that have already
// fired go on smoking, and from t = 45 all five do.
void PoseOrganGun(int player, int slot, int t) {
  PlayerSceneNodes& nodes = g_PlayerSceneNodes[player];
  ObjectHandle m = nodes.weaponModel[slot];
  ObjectHandle barrels[5];
  for (int i = 0; i < 5; ++i) {
    barrels[i] = Node_Child(m, i);
    // Hiding every flash first means only the barrel now firing can show one.
    if (barrels[i]) Node_SetHidden(barrels[i]->firstChild[0], true);
  }
  int n = 5;
  if (t < 45) {
    // For example t = 20 is step 2 of barrel 2, the deepest point of its recoil.
    n = t / 9;
    const int step = t % 9;
    ObjectHandle b = barrels[n];
    ObjectHandle f = b ? b->firstChild[0] : nullptr;
    // Two ticks back, then 0.07 forward per tick, so the barrel rests at z = 2.8 again before the
    // next one starts.
    static const float kRecoil[9] = {0, -0.21f, -0.42f, -0.35f, -0.28f, -0.21f, -0.14f, -0.07f, 0};
    if (step == 0 && f) MuzzlePuffs(f, m->rotations[1].angle, kLargePuff, 2);
    if (b) b->translation[2] = 2.8f + kRecoil[step];
    if (step < 3 && f) ShowFlash(f, 0.3f, 0.3f, static_cast<float>(step) * 0.2f, step);
  }
  for (int i = 0; i < n; ++i) {
    if (barrels[i] && barrels[i]->firstChild[0]) {
      TrailSmoke(barrels[i]->firstChild[0], t, 31997, kMortarTrail);
    }
  }
  if (t <= 44) {
    ObjectHandle shadow = nodes.weaponShadow[slot];
    for (int i = 0; i < 5; ++i) {
      // Barrels sit 72 degrees apart and turn 8 degrees a tick, which is 72 degrees in nine ticks.
      // At t = 9 barrel 1 therefore stands at angle 0, just as its turn to fire begins.
      const float a =
          static_cast<float>(i) * 1.2566371f - static_cast<float>(t) * 0.022222223f * 6.2831855f;
      if (barrels[i]) barrels[i]->rotations[2].angle = a;
      if (ObjectHandle s = Node_Child(shadow, i)) s->rotations[2].angle = a;
    }
  }
}

}  // namespace

// Gives 0 for cocked and 1 for fully swung. After the opening come two rebounds, dipping to about
// 0.85 at t = 7 and 0.92 at t = 15, then a hold at 1 until cranking starts.
float WeaponAnim_ThrowPose(int t, int reload, int delay) {
  if (t <= 2) return OpeningPose(t);
  if (t <= 10) return 1.0f - Sine(256 * (t - 3)) * 0.15116623f;
  if (t <= 18) return 1.0f - Sine(256 * (t - 11)) * 0.07862408f;
  if (t <= reload - 48) return 1.0f;
  // Falls by 0.02 a tick, shifted by the fire delay. With delay 1 it runs from 0.96 at t = reload
  // - 47 to 0 at t = reload + 1.
  if (t <= reload + 1) return 1.0f - static_cast<float>(t - reload - delay + 50) * 0.02f;
  return 0.0f;
}

// Same timing as the throwing pose but without the rebounds.
float WeaponAnim_BallistaPose(int t, int reload, int delay) {
  if (t <= 2) return OpeningPose(t);
  if (t <= reload - 48) return 1.0f;
  if (t <= reload + 1) return 1.0f - static_cast<float>(t - reload - delay + 50) * 0.02f;
  return 0.0f;
}

void WeaponAnim_SetPose(int player, int slot, int t) {
  if (player < 0 || player >= kPlayers || slot < 0 || slot >= kWeaponSlots || t < 1) return;
  ObjectHandle m = g_PlayerSceneNodes[player].weaponModel[slot];
  if (!m) return;
  const int kind = PlacementKind(g_Players[player].weapons[slot].placement);
  // The table counts reload in steps of 16 ticks.
  const int reload = kinds::Reload(kind) * 16;
  const int delay = kinds::FireDelay(kind);
  if (!kinds::IsWeaponOrUnit(kind)) return;
  // One case per kind and no default, so a new kind cannot be left without its pose.
  switch (static_cast<kinds::WeaponKind>(kind)) {
    case kinds::kCatapult:
    case kinds::kFireCatapult:
    case kinds::kLangerFritz:
    case kinds::kHeisseGina:
    case kinds::kTrebuchet: PoseThrower(player, slot, kind, t, reload, delay); break;
    case kinds::kNoModel39:
    case kinds::kNoModel40:
    case kinds::kNoModel41:
    case kinds::kNoModel42: break;
    case kinds::kBallista:
    case kinds::kFireBallista:
    case kinds::kAtlanticBallista: PoseBallista(player, slot, kind, t, reload, delay); break;
    case kinds::kCannon: PoseCannonFlash(m, Node_Child(Node_Child(m, 0), 0), kind, t, 31997); break;
    case kinds::kDoubleCannon: {
      ObjectHandle barrels = Node_Child(m, 0);
      PoseCannonFlash(m, Node_Child(barrels, 0), kind, t, 31997);
      // A different gate keeps the two barrels from smoking in step: at t = 3 only this one puffs,
      // at t = 6 only the other.
      PoseCannonFlash(m, Node_Child(barrels, 1), kind, t, 32001);
      break;
    }
    case kinds::kDickeLuise:
      PoseCannonFlash(m, Node_Child(Node_Child(m, 0), 0), kind, t, 31997);
      break;
    case kinds::kRocketLauncherMk2:
    case kinds::kRocketLauncher: {
      ObjectHandle tube = Node_Child(m, 0);
      // The rocket is created after the smoke point, so it is child 0 and the point is child 1.
      ObjectHandle rocket = Node_Child(tube, 0);
      if (t == 1) {
        Node_SetHidden(rocket, true);
      } else if (t >= reload) {
        Node_SetHidden(rocket, false);
      } else {
        TrailSmoke(Node_Child(tube, 1), t, 32001, kRocketTrail);
      }
      break;
    }
    case kinds::kHoellenorgel: PoseOrganGun(player, slot, t); break;
    case kinds::kZeppelin:
    case kinds::kCarrier: break;
  }
}

}  // namespace world
