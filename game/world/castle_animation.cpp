/*
 * Brings the castles' scene nodes into line with the simulation's player records. CastleAnim_Tick
 * does the stepwise work: it picks construction and damage meshes, swaps shadows, switches lights
 * and spawns smoke, markers and spell clouds. CastleAnim_Frame does the smooth work, turning
 * wheels, weapons and the compass and interpolating units between ticks. Model_PlaceFirePots then
 * gives the fire-pot glows their place, while their colour comes from the tick. Both halves reach
 * the nodes through g_PlayerSceneNodes, whose slots run parallel to the piece and weapon slots of
 * g_Players.
 */
#include "game/world/castle_animation.h"

#include <algorithm>
#include <cmath>

#include "game/core/game_clock.h"
#include "game/core/presentation_units.h"
#include "game/core/ui_services.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/projectile_kinds.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/world/castle_effects.h"
#include "game/world/castle_nodes.h"
#include "game/world/fx_random.h"
#include "game/world/level_assets.h"
#include "game/world/piece_models.h"
#include "game/world/shared_assets.h"
#include "renderer/include/prismara.h"

namespace world {

// Indexed by piece kind: first damage mesh and number of variants, ordered from lightly to heavily
// damaged. A count of 0 means the kind keeps its own mesh, whose id equals the kind, at any
// health.
const DamageVariants kDamageVariantTable[] = {
    {158, 3}, {161, 3}, {164, 3}, {167, 3}, {170, 3}, {173, 3}, {176, 3}, {179, 3}, {182, 3},
    {185, 3}, {188, 3}, {191, 3}, {194, 3}, {197, 3}, {200, 3}, {203, 3}, {0, 0},   {0, 0},
    {206, 3}, {209, 3}, {212, 3}, {215, 3}, {218, 3}, {0, 0},   {221, 3}, {224, 3}, {227, 3},
    {230, 3}, {233, 3}, {236, 4}, {0, 0},   {0, 0},   {0, 0},   {0, 0}};

namespace {

float WindAngle() {
  int32_t x = 0, z = 0;
  Wind_Current(&x, &z);
  return std::atan2(static_cast<float>(z), static_cast<float>(x));
}

// Mesh 25 is the undamaged mill; 224..226 are the three variants in entry 25 of
// kDamageVariantTable, so the two must change together.
bool IsWindmillMesh(int mesh) { return mesh == 25 || (mesh >= 224 && mesh <= 226); }

// Spawns a billboard when the pool has one; the spread draws are made only then.
void Puff(CastleBillboard b, const float centre[3], float spread, int footprint) {
  CastleEffects& fx = CastleEffects_Get();
  if (!fx.HasFree()) return;
  // Only x and z are set here, so the caller must have filled in the height. A draw 16384 away
  // from the middle, at spread 0.000225, shifts the puff by about 3.7 units per unit of footprint.
  const float f = static_cast<float>(footprint) * spread;
  b.position[0] = centre[0] + static_cast<float>(FxRng_Next() - 0x4000) * f;
  b.position[2] = centre[2] + static_cast<float>(FxRng_Next() - 0x4000) * f;
  fx.Spawn(b);
}

uint32_t EffectColour(int index, uint32_t alpha) {
  return (CastleEffects_Get().EffectColour(index) & 0x00FFFFFFu) | (alpha << 24);
}

void SwapShadow(int player, ObjectHandle& shadow, int mesh) {
  // shadow refers to the caller's node slot, so the slot holds the new clone, or null if cloning
  // failed, once this returns. The old node must be freed last because its translation and angles
  // are copied first. A mill also needs a new wheel shadow, since the old one goes with the old
  // tree.
  ObjectHandle old = shadow;
  shadow = Shadow_MakeClone(g_MeshTables.shadow[mesh], g_SceneRoots.shadowWorld[player], player,
                            old->translation);
  if (shadow) {
    for (int i = 0; i < 3; ++i) shadow->rotations[i].angle = old->rotations[i].angle;
    if (IsWindmillMesh(mesh)) {
      ObjectHandle w =
          Shadow_MakeClone(g_MeshTables.shadow[kWindWheel], shadow, player, kWheelOffset);
      if (w) w->rotations[0].angle = w->rotations[1].angle = w->rotations[2].angle = 0.0f;
    }
  }
  Node_FreeWithTree(old);
}

void UpdatePieces(int player, bool night, float windAngle) {
  const PlayerRecord& r = g_Players[player];
  PlayerSceneNodes& nodes = g_PlayerSceneNodes[player];
  const float y0 = r.baseHeight * kRenderPerWorld;
  const uint32_t tick = g_Sim.tick;
  // The guard ends the walk after kPieceSlots steps even if the next links form a ring; a link of
  // kPieceSlots or more ends the list.
  int guard = 0;
  for (uint8_t i = r.pieceHead; i < kPieceSlots && guard < kPieceSlots;
       i = r.pieces[i].next, ++guard) {
    const CastlePiece& c = r.pieces[i];
    const int k = PlacementKind(c.placement);
    if (k >= kinds::kPieceKindCount) continue;
    ObjectHandle n = nodes.pieceModel[i];
    const int phase = c.state >> 14;
    bool intact = false;
    if (phase == 1) {
      if (n) {
        const int buildTicks = kinds::BuildTime(k) * 16;
        // p is the share of building still to do, in 256ths. With a BuildTime of 10 there are 160
        // ticks; 80 left gives p = 128, which sinks the model half its height below the base, y
        // growing downward. It rises to y0 as p reaches 0.
        const int p = buildTicks > 0 ? ((c.state & 0xFFF) << 8) / buildTicks : 0;
        n->translation[1] = static_cast<float>(p) * kModelHeights[k] * (1.0f / 256.0f) + y0;
        CastleBillboard dust;
        // Lifetime and fading belong together: alpha 240 losing 8 a tick reaches 0 after exactly
        // these 30 ticks.
        dust.deathTick = tick + 30;
        dust.position[1] = y0 - 0.3f;
        dust.texture = 16;
        dust.halfWidth = dust.halfHeight = 0.5f;
        dust.colour = EffectColour(1, 240);
        dust.sizeChange[0] = dust.sizeChange[1] = 0.3f;
        dust.alphaChange = -8;
        Puff(dust, n->translation, 0.000225f, kinds::Footprint(k));
        Node_SetMesh(n, Model_ConstructionMesh(k, c.hitPoints, p).mesh);
      }
    } else if (n) {
      const PieceMesh m = Model_DamageMesh(k, c.hitPoints);
      intact = m.intact;
      if (!intact && m.health < 128 && kDamageVariantTable[k].count > 0) {
        // Smoke thickens as health falls: health 127 puffs every 15 ticks, 40 every 5. The floor
        // of 2 also keeps the modulo below from dividing by zero.
        const uint32_t period = static_cast<uint32_t>(std::max(2, m.health >> 3));
        if (tick % period == 0) {
          CastleBillboard smoke;
          smoke.deathTick = tick + 30;
          smoke.position[1] = y0 - 0.3f;
          smoke.texture = 16;
          smoke.halfWidth = smoke.halfHeight = 0.5f;
          smoke.colour = EffectColour(5, 240);
          smoke.velocity[1] = -0.4f;
          smoke.sizeChange[0] = smoke.sizeChange[1] = 0.2f;
          smoke.alphaChange = -8;
          Puff(smoke, n->translation, 0.000125f, kinds::Footprint(k));
        }
      }
      if (m.mesh != Node_MeshId(n)) {
        Node_SetMesh(n, m.mesh);
        // The shadow is cloned anew only when the mesh really changes, because SwapShadow frees
        // and rebuilds a whole tree.
        if (nodes.pieceShadow[i]) SwapShadow(player, nodes.pieceShadow[i], m.mesh);
      }
      if (k == kinds::kCastleGate || k == kinds::kTreasury || k == kinds::kKeep) {
        if (ObjectHandle flag = n->firstChild[0]) {
          if (m.health < 128) {
            Node_SetHidden(flag, true);
          } else {
            Node_SetHidden(flag, false);
            const int next = Node_MeshId(flag) + 1;
            // One mesh per tick, cycling through 246..256; a flag showing anything else restarts
            // at 246.
            Node_SetMesh(flag, next >= 257 || next < 246 ? 246 : next);
            // The flag is a child of the piece, so the piece's own turn is taken off to leave a
            // direction in world terms.
            flag->rotations[1].angle = windAngle + kPi - n->rotations[1].angle;
          }
        }
      } else if (k == kinds::kLavaCrater && tick % 3 == 0) {
        CastleBillboard spark;
        spark.deathTick = tick + 45;
        spark.position[1] = y0 + 0.3f;
        spark.texture = 16;
        spark.halfWidth = spark.halfHeight = 1.0f;
        spark.colour = EffectColour(16, 181);
        spark.velocity[1] = -0.3f;
        spark.sizeChange[0] = spark.sizeChange[1] = 0.1f;
        spark.alphaChange = -4;
        Puff(spark, n->translation, 0.00012f, kinds::Footprint(k));
      }
    }
    // intact stays false during construction, after damage and without a model, so a light shows
    // only over an undamaged, finished piece at night.
    if (ObjectHandle light = nodes.pieceLight[i]) Node_SetHidden(light, !(night && intact));
  }
}

float MarkerHeight(int kind) {
  switch (kind) {
    case kinds::kCatapult:
    case kinds::kFireCatapult:
    case kinds::kLangerFritz:
    case kinds::kHeisseGina:
    case kinds::kTrebuchet:
    case kinds::kAtlanticBallista:
    case kinds::kDickeLuise:
    case kinds::kHoellenorgel: return 5.0f;
    default: return 3.0f;
  }
}

void UpdateWeapons(int player) {
  const PlayerRecord& r = g_Players[player];
  PlayerSceneNodes& nodes = g_PlayerSceneNodes[player];
  const uint32_t tick = g_Sim.tick;
  const int chapter = g_Sim.chapter;
  // Every castle's weapons draw for a marker, so that each peer's effects draw alike; only the
  // enemies' weapons show theirs.
  const bool markers =
      (chapter == 7 || chapter == 8 || (chapter == 5 && g_Sim.level > 8)) && g_Sim.gameType == 0;
  const bool shown = player != g_Sim.localPlayer;
  CastleEffects& fx = CastleEffects_Get();
  int guard = 0;
  for (uint8_t i = r.weaponHead; i < kWeaponSlots && guard < kWeaponSlots;
       i = r.weapons[i].next, ++guard) {
    ObjectHandle m = nodes.weaponModel[i];
    if (!m) continue;
    const int k = PlacementKind(r.weapons[i].placement);
    if (kinds::HasFirePot(k) && nodes.weaponFirePot[i]) {
      FirePotGlow glow = nodes.weaponFirePot[i];
      // The glow goes dark while its pot is in the air and while a rain spell falls; its place
      // is set per frame.
      const bool dark = fx.FirePotKind(glow) == 4 || Level_Current().rainSpells != 0;
      const uint32_t colour = dark ? 0xFF000000u : 0xFFFFFFFFu;
      // The place is null here and is given by Model_PlaceFirePots, which in turn passes zero for
      // tick and colour.
      fx.FirePotUpdate(glow, nullptr, tick + 2, colour);
    }
    // The order of the tests matters: && stops at the first false operand, so the draw must come
    // before shown to be made for the local player's weapons too.
    if (markers && (FxRng_Next() & 3) == 0 && shown && fx.HasFree()) {
      CastleBillboard puff;
      puff.deathTick = tick + 60;
      puff.position[0] = m->translation[0];
      puff.position[1] = m->translation[1] - MarkerHeight(k);
      puff.position[2] = m->translation[2];
      puff.texture = 16;
      puff.halfWidth = puff.halfHeight = 1.0f;
      puff.colour = 0x78F0F0F0u;
      puff.velocity[1] = -0.6f;
      puff.sizeChange[0] = puff.sizeChange[1] = 0.1f;
      puff.alphaChange = -2;
      fx.Spawn(puff);
    }
  }
}

void EmitTimerClouds(int player) {
  const PlayerRecord& r = g_Players[player];
  CastleEffects& fx = CastleEffects_Get();
  const float y0 = r.baseHeight * kRenderPerWorld;
  const float ox = 20.0f * r.originX, oz = -20.0f * r.originZ;
  // The order decides which timer takes which random draws, and which clouds go missing when the
  // pool runs out.
  const int order[4] = {0, 2, 1, 3};
  for (int t : order) {
    if (r.spellTimers[t] == 0 || !fx.HasFree()) continue;
    int a, b;
    if (t == 3) {
      // These ranges, 40..119 and 40..79, keep the cloud near the castle's middle at (80, 60),
      // which the size formula below relies on.
      a = FxRng_Next() % 80 + 40;
      b = FxRng_Next() % 40 + 40;
    } else {
      a = FxRng_Next() % 160;
      b = FxRng_Next() % 120;
    }
    float x, z;
    CastleFrame<float>{ox, oz, r.rotation}.ToWorld(a, b, &x, &z);
    CastleBillboard c;
    c.position[0] = x;
    c.position[2] = z;
    switch (t) {
      case 0:
        c.position[1] = y0 - 3.0f, c.deathTick = g_Sim.tick + 30, c.texture = 16;
        c.halfWidth = 18.0f, c.halfHeight = 6.0f, c.colour = EffectColour(1, 240);
        c.sizeChange[0] = 1.5f, c.sizeChange[1] = 0.5f, c.alphaChange = -8;
        break;
      case 1:
      case 2:
        c.position[1] = y0 - 10.0f, c.deathTick = g_Sim.tick + 120, c.texture = 3;
        c.halfWidth = 9.0f, c.halfHeight = 6.0f, c.colour = EffectColour(t == 2 ? 17 : 18, 121);
        c.sizeChange[0] = 0.3f, c.sizeChange[1] = 0.2f, c.alphaChange = -1;
        break;
      default: {
        const float da = static_cast<float>(a - 80), db = static_cast<float>(b - 60);
        // Clouds grow toward the middle: d is 24 there and about 10.6 at the farthest draw. A
        // distance over 80, possible with the wider ranges of the other timers, would make it
        // negative.
        const float d = (80.0f - std::sqrt(db * db + da * da)) * 0.3f;
        c.position[1] = y0 - 100.0f - d / 2.0f, c.deathTick = g_Sim.tick + 120, c.texture = 4;
        c.halfWidth = 1.5f * d, c.halfHeight = d, c.colour = EffectColour(4, 242);
        c.alphaChange = -2;
        break;
      }
    }
    fx.Spawn(c);
  }
}

float Lerp(int16_t previous, int16_t current, float f) {
  // The subtraction is done in int, so a full-range step cannot overflow. From 100 to 200 with f =
  // 0.25 gives 125 world units before scaling.
  return (static_cast<float>(previous) + static_cast<float>(current - previous) * f) *
         kRenderPerWorld;
}

void AnimatePlayer(int player, float windAngle, float dt) {
  const PlayerRecord& r = g_Players[player];
  PlayerSceneNodes& nodes = g_PlayerSceneNodes[player];
  const uint8_t mill = r.windmillState;
  // windmillState is the mill's piece slot; a value of kPieceSlots or more skips this block, as
  // does a mill still being built.
  if (mill < kPieceSlots && (r.pieces[mill].state >> 14) != 1 && nodes.pieceModel[mill]) {
    ObjectHandle model = nodes.pieceModel[mill];
    ObjectHandle top = model->firstChild[0];
    ObjectHandle wheel = top ? top->firstChild[0] : nullptr;
    ObjectHandle shadow = nodes.pieceShadow[mill];
    ObjectHandle wheelShadow = shadow ? shadow->firstChild[0] : nullptr;
    const bool broken = r.pieces[mill].hitPoints < kinds::MaxHitPoints(25) / 2;
    Node_SetHidden(top, broken);
    Node_SetHidden(wheel, broken);
    Node_SetHidden(wheelShadow, broken);
    if (!broken) {
      const float v = windAngle + kPi / 2.0f + kPi;
      // The top hangs under the model, so the model's turn is subtracted; the shadow hangs under
      // the shadow world and takes v directly.
      if (top) top->rotations[1].angle = v - model->rotations[1].angle;
      const float strength = static_cast<float>(Level_Current().windStrength);
      if (wheel) wheel->rotations[2].angle -= (strength * 0.8f + 0.5f) * dt;
      if (shadow) shadow->rotations[1].angle = v;
      // Copied, not advanced separately, so the two never drift apart and a wheel shadow newly
      // made by SwapShadow at angle 0 falls into step.
      if (wheelShadow && wheel) wheelShadow->rotations[2].angle = wheel->rotations[2].angle;
    }
  }
  int guard = 0;
  for (uint8_t i = r.pieceHead; i < kPieceSlots && guard < kPieceSlots;
       i = r.pieces[i].next, ++guard) {
    if (PlacementKind(r.pieces[i].placement) != kinds::kWizardTower || !nodes.pieceModel[i])
      continue;
    if (ObjectHandle diamond = nodes.pieceModel[i]->firstChild[0])
      diamond->rotations[1].angle += 0.5f * dt;
  }
  guard = 0;
  for (uint8_t i = r.weaponHead; i < kWeaponSlots && guard < kWeaponSlots;
       i = r.weapons[i].next, ++guard) {
    ObjectHandle m = nodes.weaponModel[i];
    if (!m) continue;
    const WeaponSlot& s = r.weapons[i];
    const int k = PlacementKind(s.placement);
    if (kinds::IsUnit(k)) {
      const float f = g_Clock.fraction;
      m->translation[0] = Lerp(s.u.prevX, s.u.x, f);
      m->translation[1] = Lerp(s.u.prevY, s.u.y, f);
      m->translation[2] = Lerp(s.u.prevZ, s.u.z, f);
      if (k == kinds::kZeppelin) {
        // The low 12 bits are a heading with 4096 steps to a turn; 0x400 gives angle 0 and 0x800 a
        // quarter turn backward. The mask also drops flag bits such as 0x2000, which runs the
        // propellers.
        m->rotations[1].angle =
            static_cast<float>((s.unitWord - 0x400) & 0xFFF) * (-kTwoPi / 4096.0f);
        if (s.unitWord & 0x2000) {
          for (ObjectHandle prop : {Node_Child(m, 0), Node_Child(m, 1)}) {
            if (prop) prop->rotations[2].angle += 16.0f * dt;
          }
        }
      }
      continue;
    }
    // Orientation counts 720 steps to a turn, and times 91 / 16 converts them to 4096ths: 180
    // becomes 1023, about a quarter turn. The castle's rotation adds whole quarter turns of 1024.
    const float h =
        static_cast<float>((r.rotation & 3) * 1024 - (((s.w.orientation & 0x3FF) * 91) >> 4)) *
        kTwoPi / 4096.0f;
    if (kinds::IsThrower(k) || kinds::IsHeavyWeapon(k)) {
      m->rotations[1].angle = h;
      if (nodes.weaponShadow[i]) nodes.weaponShadow[i]->rotations[1].angle = h;
    } else if (kinds::AimsByElevation(k)) {
      m->rotations[1].angle = h;
      if (ObjectHandle sled = m->firstChild[0]) {
        // The upper six bits hold the elevation: 40 gives (40 + 5) * 11 = 495 of 4096 steps, about
        // 43.5 degrees.
        sled->rotations[0].angle =
            static_cast<float>(((s.w.orientation >> 10) & 0x3F) + 5) * 11.0f * kTwoPi / 4096.0f;
      }
    } else if (k == kinds::kCannon || k == kinds::kDoubleCannon || IsRocketWeapon(k)) {
      m->rotations[1].angle = h;
    }
  }
}

void TurnCompass() {
  ObjectHandle needle = g_SceneRoots.compassObject;
  if (!needle) return;
  const int screen = Screen_CurrentType();
  const PlayerRecord& me = g_Players[g_Sim.localPlayer & 3];
  const uint8_t sel = Ui_SelectedWeapon();
  float angle = g_CameraOrbit.yaw + kPi;
  if (screen == kScreenAiming && sel < kWeaponSlots) {
    // While aiming, the needle follows the ordered direction, targetOrientation, not the weapon's
    // present one. The castle's rotation is subtracted here, the opposite sign to AnimatePlayer's.
    angle = static_cast<float>((((me.weapons[sel].w.targetOrientation & 0x3FF) * 91) >> 4) -
                               (me.rotation & 3) * 1024) *
                kTwoPi / 4096.0f +
            kPi;
  } else if (screen == kScreenSpecialWeapon && sel < kWeaponSlots) {
    angle = static_cast<float>(me.weapons[sel].unitWord & 0xFFF) * kTwoPi / 4096.0f + kPi / 2.0f;
  } else if (screen == kScreenTargetChoice) {
    const PlayerRecord& t = g_Players[me.targetPlayer & 3];
    // Compares the centres of the two castles' boxes, own minus target.
    const float dz =
        static_cast<float>((me.boxZMin + me.boxZMax) / 2 - (t.boxZMin + t.boxZMax) / 2);
    const float dx =
        static_cast<float>((me.boxXMin + me.boxXMax) / 2 - (t.boxXMin + t.boxXMax) / 2);
    needle->rotations[2].angle = std::atan2(dz, dx) - kPi / 2.0f;
    return;
  }
  needle->rotations[2].angle = angle;
  Node_SetHidden(needle, false);
}

}  // namespace

PieceMesh Model_ConstructionMesh(int kind, int hitPoints, int remaining256) {
  const DamageVariants d = (kind >= 0 && kind < kinds::kPieceKindCount) ? kDamageVariantTable[kind]
                                                                        : DamageVariants{0, 0};
  const int maxhp = kinds::MaxHitPoints(kind);
  if (d.count == 0 || maxhp == 0) return {kind, true, 256};
  const int c = d.count;
  const int s = 256 / (c + 1);
  // Health is measured against what the building progress so far should have given, so a
  // half-built piece with half its points counts as whole. With a maximum of 100, 25 points and
  // remaining256 = 128, h is 192; three variants make s = 64, v = 2 and the lightest damage mesh.
  const int h = ((hitPoints - (((256 - remaining256) * maxhp) >> 8) + maxhp) * 256) / maxhp;
  // Health outside the table's range shows the nearest variant, never another kind's mesh.
  const int v = std::clamp((h - s / 2) / s, 0, c);
  if (v == c) return {kind, true, h};
  return {d.first + c - 1 - v, false, h};
}

PieceMesh Model_DamageMesh(int kind, int hitPoints) {
  const DamageVariants d = (kind >= 0 && kind < kinds::kPieceKindCount) ? kDamageVariantTable[kind]
                                                                        : DamageVariants{0, 0};
  const int maxhp = kinds::MaxHitPoints(kind);
  if (maxhp == 0) return {kind, true, 256};
  const int h = (hitPoints << 8) / maxhp;
  if (d.count == 0) return {kind, true, h};
  const int s = 256 / (d.count + 1);
  // With three variants a step is 64: half health gives h = 128, v = 2 and the first variant; a
  // tenth gives v = 0 and the last. From 192 up the piece is intact. Negative health is held at
  // the worst variant.
  const int v = std::max(0, h / s);
  if (v < d.count) return {d.first + d.count - 1 - v, false, h};
  return {kind, true, h};
}

bool Model_IsNight() {
  const int mode = Level_Current().timeOfDay;
  // Mode 2 rules night out before the clock is looked at, and mode 3 forces it. Otherwise it is
  // night strictly between 4800 and 7488 of the 8192-step day.
  if (mode == 2) return false;
  const uint32_t d = g_Sim.dayCounter & 0x1FFF;
  return (d > 0x12C0 && d < 0x1D40) || mode == 3;
}

void CastleAnim_Tick() {
  const bool night = Model_IsNight();
  const float wa = WindAngle();
  for (int p = 0; p < kPlayers; ++p) {
    UpdatePieces(p, night, wa);
    UpdateWeapons(p);
  }
  // A separate loop, so pieces and weapons of all castles get their billboards before any spell
  // cloud can use up the pool.
  for (int p = 0; p < kPlayers; ++p) EmitTimerClouds(p);
}

void CastleAnim_Frame() {
  // Angles advance by rate times these seconds, so turning speeds do not depend on the frame rate.
  const float dt = g_Clock.frameSeconds;
  AnimClock_Advance(dt);
  const float wa = WindAngle();
  for (int p = 0; p < kPlayers; ++p) AnimatePlayer(p, wa, dt);
  TurnCompass();
}

void Model_PlaceFirePots() {
  CastleEffects& fx = CastleEffects_Get();
  for (int p = 0; p < kPlayers; ++p) {
    const PlayerRecord& r = g_Players[p];
    PlayerSceneNodes& nodes = g_PlayerSceneNodes[p];
    for (int i = 0; i < kWeaponSlots; ++i) {
      if (!nodes.weaponFirePot[i] || !nodes.weaponModel[i]) continue;
      const int k = PlacementKind(r.weapons[i].placement);
      if (!kinds::HasFirePot(k)) continue;
      ObjectHandle arm = nodes.weaponModel[i]->firstChild[0];
      ObjectHandle pot = arm ? arm->firstChild[0] : nullptr;
      if (!pot) continue;
      float at[3];
      // The point is relative to the main world's camera, so it changes when the view moves even
      // if the weapon stands still.
      Node_CameraSpacePoint(pot, g_SceneRoots.mainWorld, at);
      at[1] -= 0.35f;
      fx.FirePotUpdate(nodes.weaponFirePot[i], at, 0, 0);
    }
  }
}

}  // namespace world
