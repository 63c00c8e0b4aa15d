/*
 * Creates the visuals of fire and spells by filling records of the billboard and mover pools,
 * while the spell rings keep their own small state and are drawn directly. Positions from the
 * simulation come in world units and are scaled to renderer units, where up is negative y. Pieces
 * are located through Castle_PieceAnchor, which turns a castle cell into a world point. A record
 * is filled completely before it is activated, and a full pool just drops the effect.
 */
#include "game/world/fire_and_spells.h"

#include <cmath>

#include "game/core/game_clock.h"
#include "game/core/presentation_units.h"
#include "game/core/sound_services.h"
#include "game/sim/burning_spots.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/world/billboard_pools.h"
#include "game/world/effect_instances.h"
#include "game/world/fx_random.h"
#include "game/world/shared_assets.h"
#include "renderer/include/prismara.h"

namespace world {

SpellRing g_SpellRings[4] = {
    {-1.0f, 0, 0, 0}, {-1.0f, 0, 0, 0}, {-1.0f, 0, 0, 0}, {-1.0f, 0, 0, 0}};

// Heights above the castle's base in renderer units, indexed by piece kind; lightning ends there.
const float kPieceTopHeight[] = {14.0f, 14.0f, 14.0f, 14.0f, 14.0f, 14.0f, 19.5f, 19.5f, 19.5f,
                                 19.5f, 19.5f, 19.5f, 18.0f, 24.3f, 18.0f, 17.0f, 0.0f,  0.0f,
                                 2.0f,  2.0f,  3.0f,  5.0f,  3.0f,  0.0f,  1.0f,  17.0f, 6.0f,
                                 17.0f, 2.0f,  5.0f,  70.0f, 0.0f,  0.0f,  70.0f};

namespace {

struct CastleGeometry {
  float originX, originZ, centreX, centreZ, base;
};

// Gathers a castle's reference points in renderer units. The origin is counted in steps of 20 with
// z mirrored, while the box and the base height are world units that need scaling.
CastleGeometry Geometry(int player) {
  const PlayerRecord& p = g_Players[player & 3];
  return {p.originX * 20.0f, p.originZ * -20.0f,
          static_cast<float>((p.boxXMin + p.boxXMax) >> 1) * kRenderPerWorld,
          static_cast<float>((p.boxZMin + p.boxZMax) >> 1) * kRenderPerWorld,
          static_cast<float>(p.baseHeight) * kRenderPerWorld};
}

// The turn about the vertical axis towards (dx, dz); straight above or below the start the
// horizontal direction is undefined and the bolt keeps the turn of a step along z.
float YawOf(float dx, float dz, float h) {
  // The factor 0.99999 keeps the quotient inside the domain of acos when rounding would push it
  // past 1. A step along +x gives about 3/2 pi, one along -x about 5/2 pi, which is the same as
  // pi/2.
  const float a = h > 0.0f ? std::acos(0.99999f * dz / h) : 0.0f;
  return dx >= 0.0f ? a + kPi : 3.0f * kPi - a;
}

}  // namespace

int Fire_StartFlames(int32_t x, int32_t z, int big) {
  const int32_t t = static_cast<int32_t>(g_Sim.tick);
  for (int i = 0; i < kFireFlames; ++i) {
    // The mask and shift give offsets from -255 to 256 world units on each axis.
    const int32_t px = x + (g_FireFlameDraws[i][0] & 511) - 255;
    const int32_t pz = z + (g_FireFlameDraws[i][1] & 511) - 255;
    const int32_t g = Fx_GroundHeight(px, pz);
    const float fx = static_cast<float>(px - x), fz = static_cast<float>(pz - z);
    // The factor maps the farthest corner, about 362 units away, to 100, so d reads as a
    // percentage of the fire's reach.
    const float d = std::sqrt(fz * fz + fx * fx) * 0.2762431f;
    const int32_t di = static_cast<int32_t>(d);
    Billboard* b = FireBillboard_Alloc();
    if (!b) continue;
    // Flames at the rim die up to 100 ticks before those in the middle, so the fire shrinks
    // inwards.
    b->deathTick = t - di + (big ? 1200 : 600);
    b->sprite.centre[0] = static_cast<float>(px) * kRenderPerWorld;
    // The centre drops by the same amount as the half height shrinks, 3 at the middle and about 2
    // at the rim, so the lower edge stays on the ground.
    b->sprite.centre[1] = static_cast<float>(g) * kRenderPerWorld - 3.0f + d * 0.01f;
    b->sprite.centre[2] = static_cast<float>(pz) * kRenderPerWorld;
    b->sprite.textureIndex = FxRng_Next() & 7;
    b->sprite.halfWidth = 1.5f;
    b->sprite.halfHeight = 3.0f - d * 0.01f;
    b->sprite.color = 0xFFFFFFFFu;
    b->kind = big ? kBillboardBigFire : kBillboardSmallFire;
    FireBillboard_Activate(b);
  }
  return 0;
}

void Fire_EmitSmokeOf(const BurnSpot& spot) {
  if (spot.ticksLeft == 0) return;  // a spot that has just burnt out
  const int32_t r = FxRng_Next();
  // An odd draw emits nothing, so about half of the ticks make smoke.
  if (r & 1) return;
  // Thins the smoke over the last 150 ticks. Draws are even here, so with 30 ticks left 16 of the
  // 75 possible remainders pass, about a fifth.
  if (spot.ticksLeft < 150 && (r % 150) > spot.ticksLeft) return;
  const int32_t px = spot.x + (FxRng_Next() & 511) - 255;
  const int32_t pz = spot.z + (FxRng_Next() & 511) - 255;
  const int32_t g = Fx_GroundHeight(px, pz);
  Billboard* b = Billboard_Alloc();
  if (!b) return;
  b->sprite.centre[0] = static_cast<float>(px) * kRenderPerWorld;
  b->sprite.centre[1] = static_cast<float>(g) * kRenderPerWorld - 1.0f;
  b->sprite.centre[2] = static_cast<float>(pz) * kRenderPerWorld;
  b->sprite.textureIndex = 1;
  b->sprite.color = EffectColour_Argb(5, 120);
  b->deathTick = static_cast<int32_t>(g_Sim.tick) + 120;
  b->sprite.halfWidth = b->sprite.halfHeight = 3.0f;
  b->velocity[0] = 0.0f;
  // Negative y is up: the puff rises while it widens.
  b->velocity[1] = -1.2f;
  b->velocity[2] = 0.0f;
  for (float& a : b->acceleration) a = 0.0f;
  b->sizeChange[0] = b->sizeChange[1] = 0.3f;
  b->colourChange[0] = b->colourChange[1] = b->colourChange[2] = 0;
  b->colourChange[3] = 255;  // alpha -1 a tick
  b->kind = kBillboardPlain;
  b->windFlags = kWindFull;
  Billboard_Activate(b);
}

int Fire_EndFlames(int limit) {
  // Limit 0 passes 16 and limit 1 passes 17, the kind numbers the fire pool is asked to retire by.
  FireBillboard_RetireKinds(limit + 16);
  return 0;
}

void Fx_SpawnIcicleAt(int player, int32_t x, int32_t z) {
  const int32_t m = FxMover_Alloc();
  if (m < 0) return;
  const CastleGeometry c = Geometry(player);
  FxMover& r = g_FxMovers[m];
  r.x = static_cast<float>(x) * kRenderPerWorld;
  // Starts 8 units below the castle's base and rises 0.1 a tick, so its 80 ticks bring it just up
  // to the base.
  r.y = c.base + 8.0f;
  r.z = static_cast<float>(z) * kRenderPerWorld;
  r.velocity[0] = 0.0f;
  r.velocity[1] = -0.1f;
  r.velocity[2] = 0.0f;
  r.flags = kMoverMoving;
  // Picks mesh 2, 3 or 4. The clone may be null, in which case the mover runs without a picture.
  r.object = FxMover_CloneMesh(2 + FxRng_Next() % 3, r.x, r.y, r.z, PRS_OBJ_FOG);
  r.startTick = static_cast<int32_t>(g_Sim.tick);
  r.lifetime = 80;
  r.scaleX = r.scaleY = r.scaleZ = 2.0f;
  r.scaleXPerTick = r.scaleYPerTick = r.scaleZPerTick = 0.0f;
  r.colour = 255;
  r.colourPerTick = 0;
  r.angleX = r.angleY = 0.0f;
  FxMover_Activate(m);
}

void Castle_PieceAnchor(int player, int piece, int footprintKind, float* x, float* z) {
  const PlayerRecord& p = g_Players[player & 3];
  // A piece index outside the slots reads as placement 0 instead of reaching past the array.
  const uint16_t w = piece >= 0 && piece < kPieceSlots ? p.pieces[piece].placement : 0;
  // The piece's centre: its cell's corner plus half its footprint along both castle axes.
  const float h = static_cast<float>(kinds::Footprint(footprintKind) * 128) * kRenderPerWorld;
  // Cells are 5 renderer units wide. The sum is still in the castle's own axes; ToWorld applies
  // its rotation and position.
  const float a = 5.0f * static_cast<float>(PlacementX(w)) + h;
  const float b = 5.0f * static_cast<float>(PlacementZ(w)) + h;
  Castle_RenderFrame(player).ToWorld(a, b, x, z);
}

void Fx_SpawnLightningAt(int player, int piece) {
  const CastleGeometry c = Geometry(player);
  const uint16_t w =
      piece >= 0 && piece < kPieceSlots ? g_Players[player & 3].pieces[piece].placement : 0;
  const int kind = PlacementKind(w);
  float ax = 0.0f, az = 0.0f;
  Castle_PieceAnchor(player, piece, kind, &ax, &az);
  // The bolt starts 100 units above the centre of the castle and ends at the top of the struck
  // piece.
  const float s[3] = {c.centreX, c.base - 100.0f, c.centreZ};
  // A kind outside the table is struck at the height of the base.
  const float top = kind < kinds::kPieceKindCount ? kPieceTopHeight[kind] : 0.0f;
  const float p[3] = {ax, c.base - top, az};
  // The thunder sounds halfway up the bolt, between the castle's origin and its centre.
  Sound_PlayLightning(static_cast<int>((c.originX + c.centreX) * 0.5f * 51.2f),
                      static_cast<int>((s[1] + p[1]) * 0.5f * 51.2f),
                      static_cast<int>((c.originZ + c.centreZ) * 0.5f * 51.2f));
  const float dx = p[0] - s[0], dy = p[1] - s[1], dz = p[2] - s[2];
  const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
  const float h = std::sqrt(dx * dx + dz * dz);
  // Allocated after the thunder, so the sound plays even when no mover is free.
  const int32_t m = FxMover_Alloc();
  if (m < 0) return;
  FxMover& r = g_FxMovers[m];
  r.object = FxMover_CloneMesh(6, s[0], s[1], s[2], PRS_OBJ_FOG);
  r.x = s[0];
  r.y = s[1];
  r.z = s[2];
  r.flags = kMoverRotated;
  r.startTick = static_cast<int32_t>(g_Sim.tick);
  r.lifetime = 12;
  // The mesh is scaled evenly by length: a bolt of 150 units gets 1.5 on all three axes.
  r.scaleX = r.scaleY = r.scaleZ = length * 0.01f;
  r.scaleXPerTick = r.scaleYPerTick = r.scaleZPerTick = 0.0f;
  r.colour = 255;
  // Fades quickly: 255, 192, 129, 66 and 3 over the first five ticks.
  r.colourPerTick = -63;
  // The angle between the bolt and the ground, plus a quarter turn: about pi/2 for a level bolt
  // and pi for a vertical one. A bolt without length takes pi/2 and avoids the division.
  r.angleX = length > 0.0f ? std::acos(0.99999f * h / length) + kPi / 2 : kPi / 2;
  r.angleY = YawOf(dx, dz, h);
  FxMover_Activate(m);
}

void SpellRings_Reset() {
  for (SpellRing& r : g_SpellRings) r = {-1.0f, 0.0f, 0.0f, 0.0f};
}

void SpellRing_StartAt(int player, int piece) {
  // There is one ring per player, so a new cast replaces a ring that is still running.
  SpellRing& r = g_SpellRings[player & 3];
  r.timer = 6.0f;
  // The footprint of kind 27 is used whatever kind the piece itself has.
  Castle_PieceAnchor(player, piece, 27, &r.x, &r.z);
  r.y = Geometry(player).base;
  Sound_PlaySpellCast(r.x, r.y, r.z);
}

void SpellRing_DrawAll() {
  // A frame without a lit ring opens no block of its own.
  bool lit = false;
  for (const SpellRing& ring : g_SpellRings) lit = lit || ring.timer > 0.0f;
  if (!lit) return;
  prs_Begin3D();
  prs_3dTrans_FromObject(g_SceneRoots.mainWorld);
  prs_SetZWrite(0);
  prs_SetZBufferMode(1);
  prs_SetConstantColor(0xFFFFFFFFu);
  prs_SetRenderSource(g_EffectTextures[6]);
  // The 33rd entry repeats the first angle, so j + 1 closes the circle without a wrap.
  float cs[33][2];
  for (int i = 0; i <= 32; ++i) {
    const float a = static_cast<float>(i) * 2.0f * kPi / 32.0f;
    cs[i][0] = std::cos(a);
    cs[i][1] = std::sin(a);
  }
  for (SpellRing& ring : g_SpellRings) {
    // The ring ages by frame time and just while it is drawn, so the timer counts seconds, not
    // ticks.
    ring.timer -= g_Clock.frameSeconds;
    if (ring.timer <= 0.0f) {
      ring.timer = -1.0f;
      continue;
    }
    // Shrinks from 92 units at 6 seconds through 47 at 3 seconds to 2 at the end.
    const float radius = ring.timer / 6.0f * 90.0f + 2.0f;
    // Fades over the last two seconds: 1.5 seconds left gives 96, and just under 2 gives 127,
    // which joins the steady 128.
    const uint32_t alpha =
        ring.timer < 2.0f ? static_cast<uint32_t>(ring.timer * 64.0f) & 0xFFu : 128u;
    const uint32_t colour = alpha << 24 | 0x80C8C8u;
    for (int pass = 0; pass < 2; ++pass) {
      const float lift = pass == 0 ? -4.0f : -40.0f;
      for (int step = 0; step < 14; ++step) {
        // The first pass walks from the outer circle inwards with low walls, the second from the
        // inside outwards with walls ten times as high. Their quads are wound in opposite
        // directions.
        const int k = pass == 0 ? 15 - step : 2 + step;
        const float r = radius * static_cast<float>(k) / 15.0f;
        // The cube makes the walls steep near the middle and flat at the rim, where k = 15 gives
        // 0. For k = 2 the cube is about 5.2, so with lift -40 and 3 seconds left the wall is
        // about 104 units high.
        const float f = 2.0f - 2.0f * static_cast<float>(k) / 15.0f;
        const float top = ring.y + (1.0f - ring.timer / 6.0f) * f * f * f * lift;
        for (int j = 0; j < 32; ++j) {
          const float ax = ring.x + r * cs[j + 1][0], az = ring.z + r * cs[j + 1][1];
          const float bx = ring.x + r * cs[j][0], bz = ring.z + r * cs[j][1];
          PolyVertexCOLUV v[4];
          const float first[2] = {pass == 0 ? ax : bx, pass == 0 ? az : bz};
          const float second[2] = {pass == 0 ? bx : ax, pass == 0 ? bz : az};
          const float corners[4][5] = {{first[0], top, first[1], 0.0f, 0.0f},
                                       {second[0], top, second[1], 1.0f, 0.0f},
                                       {second[0], ring.y, second[1], 1.0f, 1.0f},
                                       {first[0], ring.y, first[1], 0.0f, 1.0f}};
          for (int i = 0; i < 4; ++i) {
            v[i] = PolyVertexCOLUV{};
            v[i].x = corners[i][0];
            v[i].y = corners[i][1];
            v[i].z = corners[i][2];
            v[i].color = colour;
            v[i].u = corners[i][3];
            v[i].v = corners[i][4];
          }
          prs_3dPoly_COLUV(v, 4);
        }
      }
    }
  }
  prs_Finish3D();
}

}  // namespace world
