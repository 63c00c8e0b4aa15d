/*
 * Draws one whole frame of the battlefield. GameFrame_Render snapshots its inputs, places the
 * camera for the current screen type, and then runs the passes from back to front: sky, terrain,
 * the nearest castle's ground and shadows, objects, effects, weather, interface, overlays and
 * fade. The passes share renderer state such as the active world, fog, lights, depth and blend
 * modes, and several rely on what an earlier one left, so their order matters. The view that was
 * drawn is kept for Frame_LastView.
 */
#include "game/world/game_frame.h"

#include <algorithm>
#include <cmath>

#include "game/core/display_modes.h"
#include "game/core/game_clock.h"
#include "game/core/game_state.h"
#include "game/core/presentation_units.h"
#include "game/core/ui_services.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/projectile_kinds.h"
#include "game/sim/sim_state.h"
#include "game/sim/spells.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/world_hooks.h"
#include "game/widgets/interface_art.h"
#include "game/world/camera.h"
#include "game/world/castle_animation.h"
#include "game/world/castle_nodes.h"
#include "game/world/day_cycle.h"
#include "game/world/frame_effects.h"
#include "game/world/frame_timer.h"
#include "game/world/game_camera.h"
#include "game/world/landscape.h"
#include "game/world/level_assets.h"
#include "game/world/level_terrain.h"
#include "game/world/mesh_drawing.h"
#include "game/world/shared_assets.h"
#include "game/world/shield_domes.h"
#include "game/world/sky_weather.h"
#include "renderer/include/prismara.h"
#include "renderer/include/prs_scene_types.h"

namespace world {

FrameState g_FrameState;

namespace {

constexpr float kNear = 1.0f;
constexpr float kFarBackground = 10000.0f;
constexpr float kFar = 3500.0f;
// A marker value that selects the back buffer as destination, not a texture that may be
// dereferenced.
const TextureHandle kBackBuffer = reinterpret_cast<TextureHandle>(-1);

enum LightSlot { kSun1 = 0, kSun2 = 1, kCloud1 = 2, kCloud2 = 3, kUi1 = 4, kUi2 = 5 };

// One weather's fog at full strength 255: its range in renderer units and its colour.
struct FogRow {
  float start, end;
  int r, g, b;
};
constexpr FogRow kFogRows[4] = {{-300.0f, 1600.0f, 159, 166, 182},
                                {-500.0f, 2000.0f, 166, 166, 166},
                                {-1200.0f, 450.0f, 159, 166, 182},
                                {-1400.0f, 1400.0f, 216, 198, 132}};

// Rotation offsets of the camera origin by castle rotation (x, z).
constexpr float kOriginOffset[4][2] = {
    {80.0f, -60.0f}, {-60.0f, -80.0f}, {-80.0f, 60.0f}, {60.0f, 80.0f}};

LightHandle Light(int slot) { return g_LevelHandles.lights[slot]; }

void SetLightOn(int slot, bool on) {
  LightHandle l = Light(slot);
  if (!l) return;
  if (on) {
    l->flags &= ~PRS_LIGHT_FLAG_OFF;
  } else {
    l->flags |= PRS_LIGHT_FLAG_OFF;
  }
}

void SetLightColour(int slot, uint32_t argb) {
  if (Light(slot)) prs_SetLightColor(Light(slot), argb);
}

void SetHidden(ObjectHandle o, bool hidden) {
  if (!o) return;
  if (hidden) {
    o->flags |= 0x10u;
  } else {
    o->flags &= ~0x10u;
  }
}

// Replaces what the world draws first, so one world and its camera can serve several passes with
// different roots.
void SetRootChild(WorldHandle world, ObjectHandle child) {
  if (world) world->firstChild[0] = child;
}

// The root stays attached afterwards until the next pass replaces it; a null root gives an empty
// pass.
void DrawScenePass(ObjectHandle root) {
  prs_Begin3D();
  SetRootChild(g_SceneRoots.mainWorld, root);
  prs_DrawScene(nullptr);
  prs_Finish3D();
}

// The light matrix is the world's 3x3 rotation part.
void SetLightMatrixFrom(WorldHandle world) {
  if (!world) return;
  float m[9];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m[r * 3 + c] = world->worldMatrix[r][c];
  prs_3dTrans_SetLightMatrix(m);
}

uint32_t FlashAmbient(int player) {
  const int flash = g_Players[player].castleHit;
  uint32_t a = g_Daylight.ambient;
  // While the hit counter runs, the brightening cycles through 0, 20, 40 and 60: a count of 1 adds
  // nothing, 4 adds 60, and 5 starts again at 0.
  if (flash != 0) a = Colour_Brighten(a, ((flash - 1) & 3) * 20);
  return a;
}

const LevelRecord& CurrentLevel() { return g_LevelRecords[g_Sim.levelPart & 1]; }

void Orbit(const float origin[3], int screenType, const FrameUiState& ui) {
  CameraOrbit& o = g_CameraOrbit;
  // An orbit that has not changed sets neither a new target nor new highlight colours.
  if (o.pitch == o.previousPitch && o.yaw == o.previousYaw && o.distance == o.previousDistance)
    return;
  // The camera sits on a sphere around the origin: c is its horizontal distance, and the pitch
  // lifts it towards negative y. At a pitch of pi/2 it stands straight above.
  const float c = std::cos(o.pitch) * o.distance;
  Camera_SetTarget(origin[0] + std::sin(o.yaw) * c, origin[1] - std::sin(o.pitch) * o.distance,
                   origin[2] - std::cos(o.yaw) * c, o.pitch, o.yaw, 0.0f);
  // Yaw 0 reads as 180 degrees and a yaw of three quarter turns as 180 - 270 = -90, which adding
  // 360 brings to 270.
  const int16_t deg = static_cast<int16_t>(180 - static_cast<int32_t>(o.yaw * 57.29578f));
  g_GameCamera.headingDegrees = (deg + 360) % 360;
  int32_t* h = g_FrameState.highlight;
  const int s = ui.cursorState;
  h[0] = h[1] = h[2] = 255;
  if (s == 2) {
    h[0] = 0, h[1] = 255, h[2] = 0;
  } else if (s == 3) {
    h[0] = 255, h[1] = 0, h[2] = 0;
  } else if (s == 1 && screenType == kScreenPlacement) {
    h[0] = 0, h[1] = 0, h[2] = 255;
  }
}

// While the weapon view runs, the camera looks at the weapon's target from 170 units back.
void WeaponView(int p, int slot, const FrameUiState& ui) {
  if (ui.weaponViewMode != 1 || !(ui.weaponViewTime > 0.0f)) return;
  if (CurrentLevel().calmSpells != 0) return;
  // The gold spell cast on this castle blinds its weapon view while it runs.
  if (g_Spells.goldSpellCount[p & 3] != 0) return;
  // The timer runs down before the target is checked, so time passes even while the weapon has no
  // target. The spell checks above stop it instead.
  FrameUi_SetWeaponViewTime(ui.weaponViewTime - g_Clock.frameSeconds);
  FrameUi_SetAimIndicatorTime(5.0f);
  const WeaponSlot& w = g_Players[p].weapons[slot];
  // 0x7FFF in both coordinates marks a weapon without a target.
  if (w.w.targetX == 0x7FFF && w.w.targetZ == 0x7FFF) return;
  const float wx = Castle_WeaponCoord(p, slot, 'x') / kWorldPerRender;
  const float wz = Castle_WeaponCoord(p, slot, 'z') / kWorldPerRender;
  const float tx = w.w.targetX / kWorldPerRender;
  const float tz = w.w.targetZ / kWorldPerRender;
  // Without a valid height map the target is taken to lie at height 0.
  const int32_t h = g_LevelTerrain.heightsValid
                        ? Terrain_HeightAt(w.w.targetX, w.w.targetZ, g_LevelTerrain.heights)
                        : 0;
  const float ty = h / kWorldPerRender;
  const float dx = tx - wx, dz = tz - wz;
  const float length = std::sqrt(dx * dx + dz * dz);
  if (!(length > 0.0f)) return;  // target on the weapon: no direction to look from
  // The factor keeps the quotient inside the domain of acos. That function covers half a turn, so
  // the sign of dx picks the other half.
  float theta = std::acos(0.99999f * dz / length);
  if (dx < 0.0f) theta = kTwoPi - theta;
  // The 170 units are split by the pitch of 0.35 into about 160 back and 58 up.
  const float back = -170.0f * std::cos(0.35f);
  Camera_SetTarget(tx + back * std::sin(theta), ty - 170.0f * std::sin(0.35f),
                   tz + back * std::cos(theta), 0.35f, -theta, 0.0f);
}

// The aiming camera behind the selected weapon of the local player.
void WeaponCamera(const FrameUiState& ui) {
  const int p = g_Sim.localPlayer & 3;
  const int slot = Ui_SelectedWeapon();
  if (slot >= kWeaponSlots) return;
  const PlayerRecord& pr = g_Players[p];
  const WeaponSlot& w = pr.weapons[slot];
  const int kind = PlacementKind(w.placement);
  if (!kinds::IsWeapon(kind)) return;  // walking units and unknown kinds keep the camera
  const int r = pr.rotation & 3;
  const int fp = kinds::Footprint(kind);
  // The centre of the footprint in castle axes: cell 4 with footprint 2 gives 20 + 5 = 25.
  const float qx = PlacementX(w.placement) * 5.0f + fp * 2.5f;
  const float qz = PlacementZ(w.placement) * 5.0f + fp * 2.5f;
  float wx, wz;
  Castle_RenderFrame(p).ToWorld(qx, qz, &wx, &wz);
  // The camera stands on what the weapon's model stands on: a weapon of any footprint set on a
  // tower is drawn on the tower's top, and an aiming camera left at the castle's base would
  // look out from inside the tower.
  float wy = pr.baseHeight * kRenderPerWorld;
  const int cx = PlacementX(w.placement), cz = PlacementZ(w.placement);
  // The grid is indexed by column, so cx and cz must be checked separately; a bad cz would
  // otherwise land in a neighbouring column.
  if (cx < kGridW && cz < kGridH) {
    const uint8_t piece = pr.pieceGrid[cx * kGridH + cz];
    // A grid value that is no piece slot leaves the camera at the castle's base. Subtracting the
    // height raises it, since up is negative y.
    if (piece < kPieceSlots)
      wy -= kinds::TopHeight(PlacementKind(pr.pieces[piece].placement)) / kWorldPerRender;
  }
  const int h = w.w.targetOrientation;
  // The low ten bits count 720 steps a turn, which 91/16 converts to 4096 units: 180 gives 1023,
  // about a quarter. A quarter turn of the castle takes off another 1024.
  const float a = static_cast<float>(((h & 0x3FF) * 91) / 16 - r * 1024) * kTwoPi / 4096.0f;
  if (kinds::AimsByElevation(kind)) {
    // The upper six bits hold the elevation: a raw 20 gives (20 + 5) * 11 = 275 units, about 24
    // degrees. The camera's position follows the current elevation while its pitch below follows
    // the target elevation.
    const float e =
        -static_cast<float>(((w.w.orientation >> 10) & 63) + 5) * 11.0f * kTwoPi / 4096.0f;
    const float rr = 3.0f * std::cos(e) - 0.6f * std::sin(e);
    const float pitch =
        -static_cast<float>(((w.w.targetOrientation >> 10) & 63) + 5) * 11.0f * kTwoPi / 4096.0f;
    Camera_SetTarget(wx + std::sin(a) * rr, wy - 1.53f - 0.6f * std::cos(e) - 3.0f * std::sin(e),
                     wz - std::cos(a) * rr, pitch, a, 0.0f);
  } else if (kind < kinds::kNoModel39 || kind > kinds::kNoModel42) {
    const float* row = g_AimCameraOffsets[kinds::WeaponIndex(kind)];
    // Copied so that one kind can replace its offsets without changing the shared table.
    float d[3] = {row[0], row[1], row[2]};
    if (kind == kinds::kRocketLauncherMk2) d[0] = 0.68f, d[1] = -2.02f, d[2] = 3.57f;
    // The offsets are sideways, vertical and lengthwise. With a = 0 the first moves along x and
    // the third along negative z; the heading turns that pair.
    Camera_SetTarget(wx + std::cos(a) * d[0] + std::sin(a) * d[2], wy + d[1],
                     wz + std::sin(a) * d[0] - std::cos(a) * d[2], 0.0f, a, 0.0f);
  }
  // Comes last, so that a running weapon view replaces the aiming target set above.
  WeaponView(p, slot, ui);
}

// Behind the selected special weapon once its countdown has run out: close behind it on the
// ground, far back and above it while it flies.
void SpecialWeaponCamera() {
  const int p = g_Sim.localPlayer & 3;
  const int slot = Ui_SelectedWeapon();
  if (slot >= kWeaponSlots) return;
  const WeaponSlot& w = g_Players[p].weapons[slot];
  ObjectHandle node = g_PlayerSceneNodes[p].weaponModel[slot];
  // Until the countdown reaches zero, or without a model, the camera keeps its earlier target.
  if (!node || w.u.timer != 0) return;
  // The low twelve bits are a heading of 4096 steps a turn, taken back by a quarter; the mask
  // wraps the result, so 0 becomes 3072. Bit 0x1000 marks flight.
  const float a = static_cast<float>((w.unitWord - 1024) & 0xFFF) * kTwoPi / 4096.0f;
  const bool flying = (w.unitWord & 0x1000) != 0;
  const float back = flying ? 121.0f : 21.0f;
  const float up = flying ? 45.0f : 11.0f;
  const float* n = node->translation;
  Camera_SetTarget(n[0] + std::sin(a) * back, n[1] - up, n[2] - std::cos(a) * back,
                   flying ? 0.63f : 0.4f, a, 0.0f);
}

// The cell point of a castle object as the weapon camera computes it (renderer units).
void CellPoint(int player, uint16_t placement, float out[3]) {
  // Uses the castle's base as height, not the top of what stands in the cell; the tower camera
  // adds its own lift.
  const PlayerRecord& pr = g_Players[player & 3];
  const int kind = PlacementKind(placement);
  const int fp = kinds::Footprint(kind);
  const float qx = PlacementX(placement) * 5.0f + fp * 2.5f;
  const float qz = PlacementZ(placement) * 5.0f + fp * 2.5f;
  float x, z;
  Castle_RenderFrame(player).ToWorld(qx, qz, &x, &z);
  out[0] = x;
  out[1] = pr.baseHeight * kRenderPerWorld;
  out[2] = z;
}

// The tower view toward the local player's target castle from a selected kind-27 tower.
void TowerCamera() {
  const int p = g_Sim.localPlayer & 3;
  const int piece = Ui_SelectedPiece();
  if (piece >= kPieceSlots) return;
  const PlayerRecord& pr = g_Players[p];
  const uint16_t placement = pr.pieces[piece].placement;
  if (PlacementKind(placement) != kinds::kWizardTower) return;
  const int cx = PlacementX(placement), cz = PlacementZ(placement);
  // The grid must still name this piece at its cell, otherwise the slot does not stand there and
  // the camera is left alone.
  if (cx >= kGridW || cz >= kGridH || pr.pieceGrid[cx * kGridH + cz] != piece) return;
  float pt[3], target[3];
  CellPoint(p, placement, pt);
  Frame_CastleCentre(pr.targetPlayer & 3, target);
  const float dx = target[0] - pt[0], dz = target[2] - pt[2];
  const float length = std::sqrt(dx * dx + dz * dz);
  if (!(length > 0.0f)) return;  // the target under the tower: no direction to face
  float yaw = std::acos(0.99999f * dz / length);
  if (dx > 0.0f) yaw = kTwoPi - yaw;
  // The eye moves 2 units towards the target castle and 16.5 up from the base. For a target along
  // +x the yaw is about 3/2 pi, whose sine of -1 turns the subtraction into a step forward.
  Camera_SetTarget(pt[0] - 2.0f * std::sin(yaw), pt[1] - 16.5f, pt[2] + 2.0f * std::cos(yaw), 0.0f,
                   yaw, 0.0f);
}

void DrawCentredPhrase(int phrase, int x, int y) {
  const char* text = Phrase_Get(phrase);
  if (text) prs_DrawText(x, y, text);
}

void UseFont(int entry, int mode) {
  // A font that is not loaded leaves the current one in place; mode and colour are set regardless.
  if (g_LevelHandles.fonts[entry]) prs_SetFont(g_LevelHandles.fonts[entry]);
  prs_SetTextMode(mode);
  prs_SetConstantColor(0xFFFFFFFF);
}

// The view this frame drew its scene with, on the 640 x 480 screen of the scene passes.
void KeepView(WorldHandle main, const ProjectionData& projection, int screenType, float seconds) {
  // Without a main world the view of the last good frame stays available.
  if (!main) return;
  FrameView& v = g_FrameState.lastView;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) v.rows[r][c] = main->worldMatrix[r][c];
    v.position[r] = main->worldPosition[r];
  }
  // The projection was read while the scene's 640 x 480 screen was set, so this size belongs to it
  // whatever the display measures.
  v.screenWidth = 640;
  v.screenHeight = 480;
  v.zoomX = projection.zoomX;
  v.zoomY = projection.zoomY;
  v.originX = projection.originX;
  v.originY = projection.originY;
  v.distance = g_CameraOrbit.distance;
  v.pitch = g_CameraOrbit.pitch;
  v.yaw = g_CameraOrbit.yaw;
  v.seconds = seconds;
  v.tick = g_Sim.tick;
  v.screen = screenType;
  g_FrameState.viewDrawn = true;
}

}  // namespace

bool Frame_LastView(FrameView* out) {
  // Until a frame has been drawn the caller's view is left untouched.
  if (!g_FrameState.viewDrawn || !out) return false;
  *out = g_FrameState.lastView;
  return true;
}

// The common starting state for flat drawing. It turns depth writes off, so a caller that needs
// them must switch them on after this call.
void Frame_Reset2D() {
  prs_SetConstantColor(0xFFFFFFFF);
  prs_SetZBufferMode(1);
  prs_SetZWrite(0);
  prs_SetBlendMode(1);
  prs_SetRenderDest(kBackBuffer);
  if (g_LevelHandles.fonts[0]) prs_SetFont(g_LevelHandles.fonts[0]);
  prs_SetTextMode(1);
}

int Frame_WarmTextures() {
  prs_SetConstantColor(0);
  prs_SetZBufferMode(1);
  prs_SetZWrite(0);
  prs_SetBlendMode(1);
  prs_SetRenderDest(kBackBuffer);
  int drawn = 0;
  // Draws one pixel of each texture found under ids 0 to 1999, so the renderer has used them
  // before play needs them; ids without a texture are skipped and not counted.
  for (TextureId id = 0; id < 2000; ++id) {
    TextureHandle t = prs_GetTexture(id);
    if (!t) continue;
    prs_SetRenderSource(t);
    prs_DrawBitmapRect(0, 0, 0, 0, 1, 1);
    ++drawn;
  }
  return drawn;
}

void Frame_NightTint(uint32_t d, int32_t out[3]) {
  // Bits 5 to 12 divide a day of 8192 steps into 256 phases: day below 128, dusk to 159, night to
  // 223, then dawn.
  const uint32_t phase = (d >> 5) & 0xFF;
  if (phase < 128) {
    out[0] = out[1] = out[2] = 255;
    return;
  }
  if (phase >= 160 && phase < 224) {
    out[0] = 20, out[1] = 28, out[2] = 30;
    return;
  }
  // t falls from 1024 to 0 through dusk and climbs back through dawn, so the tint meets day and
  // night without a jump. Halfway through dusk, at 0x1200, t is 512 and the tint is 137, 141, 142.
  const int32_t t = phase < 160 ? 0x1400 - static_cast<int32_t>(d & 0x1FFF)
                                : static_cast<int32_t>(d & 0x1FFF) - 0x1C00;
  out[0] = (((t * 235) >> 10) + 20) & 0xFF;
  out[1] = (((t * 227) >> 10) + 28) & 0xFF;
  out[2] = (((t * 225) >> 10) + 30) & 0xFF;
}

FrameFog Frame_ComputeFog(const uint8_t levels[4], uint32_t dayCounter) {
  // Without weather the fog starts at 20000, far beyond the scene's far plane of 3500, so it does
  // not show.
  FrameFog f{20000.0f, 30000.0f, 0xFFFFFFFF, 0};
  int32_t sum = 0;
  for (int i = 0; i < 4; ++i) sum += levels[i];
  int32_t weather[3] = {255, 255, 255};
  if (sum > 0) {
    f.start = 0.0f;
    f.end = 30000.0f;
    int64_t acc[3] = {0, 0, 0};
    for (int i = 0; i < 4; ++i) {
      const int v = levels[i];
      if (v == 0) continue;
      const FogRow& row = kFogRows[i];
      // The nearest start wins whatever the weather's strength, while a weak weather stretches its
      // end away: the second row at level 51 ends at -500 + 2500 * 5 = 12000.
      f.start = std::min(f.start, row.start);
      f.end = std::min(f.end, row.start + (row.end - row.start) * 255.0f / static_cast<float>(v));
      // Weighted by level and divided by the sum of levels below, so the stronger weather
      // dominates the mixed colour.
      acc[0] += static_cast<int64_t>(row.r) * v;
      acc[1] += static_cast<int64_t>(row.g) * v;
      acc[2] += static_cast<int64_t>(row.b) * v;
      f.strongest = std::max(f.strongest, v);
    }
    for (int c = 0; c < 3; ++c) weather[c] = static_cast<int32_t>(acc[c] / sum);
  }
  int32_t tint[3];
  Frame_NightTint(dayCounter, tint);
  // The shift stands in for a division by 255, so white under a full tint comes out as 254.
  f.colour = 0xFF000000u | (static_cast<uint32_t>((weather[0] * tint[0]) >> 8) << 16) |
             (static_cast<uint32_t>((weather[1] * tint[1]) >> 8) << 8) |
             static_cast<uint32_t>((weather[2] * tint[2]) >> 8);
  return f;
}

void Frame_CastleCentre(int player, float out[3]) {
  const PlayerRecord& p = g_Players[player & 3];
  // The box is halved as an integer in world units before the scaling, so the middle may be half a
  // world unit off.
  out[0] = static_cast<float>((p.boxXMin + p.boxXMax) >> 1) / kWorldPerRender;
  out[1] = static_cast<float>(p.baseHeight) / kWorldPerRender;
  out[2] = static_cast<float>((p.boxZMin + p.boxZMax) >> 1) / kWorldPerRender;
}

void Frame_CastleOrigin(int player, float out[3]) {
  const PlayerRecord& p = g_Players[player & 3];
  const int r = p.rotation & 3;
  out[0] = p.originX * 20.0f + kOriginOffset[r][0];
  out[1] = static_cast<float>(p.baseHeight) / kWorldPerRender;
  out[2] = p.originZ * -20.0f + kOriginOffset[r][1];
}

NearestCastle Frame_FindNearestCastle(const float camera[3]) {
  NearestCastle n{};
  float d[4];
  for (int p = 0; p < 4; ++p) {
    float c[3];
    Frame_CastleCentre(p, c);
    const float dx = camera[0] - c[0], dy = camera[1] - c[1], dz = camera[2] - c[2];
    d[p] = std::sqrt(dx * dx + dy * dy + dz * dz);
    n.order[p] = p;
  }
  // Two passes from the back bring the nearest and the next nearest to the front; equal
  // distances keep the lower player in front.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 3; i > pass; --i)
      if (d[i] < d[i - 1]) std::swap(d[i], d[i - 1]), std::swap(n.order[i], n.order[i - 1]);
  n.d0 = d[0];
  n.d1 = d[1];
  // The fade band runs from 310 to 510 and shrinks when two castles are close, so that its end is
  // half the sum of both distances. Where both are equally far the ground is fully faded, and the
  // switch from one nearest castle to the other does not show.
  const float s = n.d0 + n.d1;
  float lo = 310.0f, hi = 510.0f;
  if (s < 1020.0f) lo = 310.0f * s / 1020.0f, hi = 510.0f * s / 1020.0f;
  if (hi - lo > 0.0f) {
    // t is 0 at the near end of the band and -1 at the far end. With the full band a distance of
    // 410 gives -0.5, hence ground alpha 127 and shadow level 50; the clamps cover distances
    // outside it.
    const float t = (lo - n.d0) / (hi - lo);
    n.groundAlpha = std::clamp(static_cast<int32_t>(255.0f * t + 255.0f), 0, 255);
    n.shadowLevel = std::clamp(static_cast<int32_t>(100.0f * t + 100.0f), 0, 100);
  } else {
    // Both castles under the camera: the nearest is fully shown.
    n.groundAlpha = 255;
    n.shadowLevel = 100;
  }
  return n;
}

void Frame_PlaceCamera(const CameraFrameInputs& in, const FrameUiState& ui) {
  // Stored before the target is chosen, so the shared inputs already belong to this frame when
  // Camera_Update runs.
  g_CameraInputs = in;
  const int screenType = in.screenType;
  const int local = g_Sim.localPlayer & 3;
  float o[3];
  switch (screenType) {
    case kScreenCastleView:
    case kScreenBriefing:
      Frame_CastleOrigin(local, o);
      Orbit(o, screenType, ui);
      // Turns by half a radian a second, a full circle in about 12.6 seconds. The step comes after
      // Orbit, so it shows in the next frame.
      if (screenType == kScreenBriefing) g_CameraOrbit.yaw += g_Clock.frameSeconds * 0.5f;
      break;
    case kScreenSpectator:
      Frame_CastleOrigin(Ui_ViewedPlayer() & 3, o);
      Orbit(o, screenType, ui);
      break;
    case kScreenPlacement: {
      Frame_CastleOrigin(local, o);
      // Looks straight down from 200 units up, turned against the castle's rotation; for pi/2 the
      // horizontal distance c is practically zero.
      const float a = kTwoPi - static_cast<float>(g_Players[local].rotation & 3) * kPi / 2.0f;
      const float c = std::cos(kPi / 2.0f) * 200.0f;
      Camera_SetTarget(o[0] + std::sin(a) * c, o[1] - 200.0f, o[2] - std::cos(a) * c, kPi / 2.0f, a,
                       0.0f);
      break;
    }
    case kScreenAiming:
      // Free look leaves the target to whoever moves the camera then.
      if (!ui.aimFreeLook) WeaponCamera(ui);
      break;
    case kScreenSpecialWeapon: SpecialWeaponCamera(); break;
    case kScreenTargetChoice: TowerCamera(); break;
    default: break;
  }
  // Runs for every screen type, including those that chose no new target, because the main world
  // still needs its camera.
  Camera_Update(g_SceneRoots.mainWorld);
}

namespace {

// What one frame reads before it draws anything.
struct FrameInputs {
  int fade;
  FrameUiState ui;
  int screenType;
  int width;
  int height;
  float seconds;
  bool wideSprites;
};

FrameInputs ReadFrameInputs(int fade) {
  FrameInputs in{};
  in.fade = fade;
  // A snapshot: WeaponView writes its timers through setters during the frame, and the passes go
  // on seeing the values read here.
  FrameUi_ReadState(&in.ui);
  in.screenType = Screen_CurrentType();
  in.width = g_Display.width;
  in.height = g_Display.height;
  in.seconds = g_Clock.frameSeconds;
  // The level loads the interface sheets of the art set the interface draws; their pieces are
  // cut by that set's sprite table.
  in.wideSprites = widgets::Ui_LargeArt();
  return in;
}

// One pixel of the backdrop sheet, on the 640 x 480 screen of the scene passes.
void DrawBackgroundTouch(WorldHandle main) {
  // The main world stays active from here on; the scene passes draw into whichever world is
  // active.
  prs_SetActiveWorld(main);
  prs_SetScreenDimensions(0, 0, 640, 480, kNear, kFarBackground);
  Frame_Reset2D();
  if (g_LevelHandles.hudArt[1]) {
    prs_SetRenderSource(g_LevelHandles.hudArt[1]);
    prs_DrawBitmapRect(0, 0, 0, 0, 1, 1);
  }
}

// The weather's fog of the hour; the meshes read it back while they draw.
FrameFog SetUpFog() {
  const FrameFog fog = Frame_ComputeFog(Weather_FogLevels(), g_Sim.dayCounter);
  g_FrameState.fogStart = fog.start;
  g_FrameState.fogEnd = fog.end;
  g_FrameState.fogColour = fog.colour;
  g_FrameState.strongestWeather = fog.strongest;
  prs_SetFogColor(fog.colour);
  prs_SetFogLinear(fog.start, fog.end);
  prs_EnableFog(1);
  return fog;
}

void PlaceFrameCamera(const FrameInputs& in) {
  CameraFrameInputs camera;
  camera.frameSeconds = in.seconds;
  camera.weaponViewTime = in.ui.weaponViewTime;
  camera.screenType = in.screenType;
  camera.tick = g_Sim.tick;
  // A null map tells the camera that there are no valid heights.
  camera.heightMap = g_LevelTerrain.heightsValid ? g_LevelTerrain.heights : nullptr;
  Frame_PlaceCamera(camera, in.ui);
  // 651.8986 is 4096 divided by a full turn. The heading runs against the yaw, so a yaw of a
  // quarter turn gives about 3072 after the mask.
  g_FrameState.cameraHeading = static_cast<int32_t>(-g_CameraOrbit.yaw * 651.8986f) & 0xFFF;
  g_GameCamera.heading = g_FrameState.cameraHeading;
}

// The depth buffer clears to far.
ProjectionData ClearBackBuffer() {
  prs_SetRenderDest(kBackBuffer);
  // 0x3F800000 is the bit pattern of the float 1.0.
  prs_ClearBuffer(3, 0xFFFFFF00, 0x3F800000u);
  prs_SetZoomFactor(640.0f, 640.0f);
  ProjectionData projection{};
  // Read after the zoom is set, so the view kept at the end of the frame carries the zoom that was
  // drawn with.
  prs_GetProjectionData(&projection);
  return projection;
}

// Sky pass A: the sky nodes take their transforms.
void DrawSkyPassA(const SceneRoots& s, float seconds) {
  // The nodes are hidden because this pass is run for their matrices; pass B shows them again.
  SetHidden(s.starField, true);
  SetHidden(s.stageObject, true);
  static const float kCloudSpeed[3] = {0.006f, 0.004f, 0.002f};
  for (int i = 0; i < 3; ++i) {
    SetHidden(s.cloudLayer[i], true);
    if (s.cloudLayer[i]) s.cloudLayer[i]->rotations[1].angle += seconds * kCloudSpeed[i];
  }
  DrawScenePass(s.skyRoot);
}

// Sun light directions: two points of the star field's frame taken into camera space. The
// sky pass leaves that frame's rotation to the camera in the star field's world matrix and its
// origin in camera space in its world position, so the light comes from where the sun is drawn.
void AimSunLights(const SceneRoots& s, WorldHandle main) {
  if (!s.starField || !main) return;
  const float points[2][3] = {{-1500.0f, 0.0f, 0.0f}, {-1500.0f, 0.0f, 300.0f}};
  for (int k = 0; k < 2; ++k) {
    float cam[3];
    for (int r = 0; r < 3; ++r)
      cam[r] = s.starField->worldMatrix[r][0] * points[k][0] +
               s.starField->worldMatrix[r][1] * points[k][1] +
               s.starField->worldMatrix[r][2] * points[k][2] + s.starField->worldPosition[r];
    // Negated, so the direction runs from the sun's point towards the camera, which is the origin
    // of camera space.
    if (Light(k)) prs_SetLightDirection(Light(k), -cam[0], -cam[1], -cam[2]);
  }
}

// The star field turns with the level's time of day.
void TurnStarField(const SceneRoots& s) {
  if (!s.starField) return;
  const uint32_t day = g_Sim.dayCounter;
  float angle = 0.0f;
  switch (CurrentLevel().timeOfDay) {
    // One turn takes a whole day of 8192 steps here; the default case below turns eight times as
    // fast, and the three cases between hold the sky still.
    case 0: angle = static_cast<float>(day & 0x1FFF) * kTwoPi / 8192.0f; break;
    case 1: angle = 5.8904862f; break;
    case 2: angle = kPi / 2.0f; break;
    case 3: angle = 4.712389f; break;
    default: angle = static_cast<float>((day & 0x1FFF) * 8) * kTwoPi / 8192.0f; break;
  }
  s.starField->rotations[2].angle = angle;
}

// Sky pass B: stars, stage and clouds, then the sun sprite without fog.
void DrawSkyPassB(const SceneRoots& s) {
  SetHidden(s.starField, false);
  ObjectHandle lit[4] = {s.stageObject, s.cloudLayer[0], s.cloudLayer[1], s.cloudLayer[2]};
  for (ObjectHandle o : lit) {
    if (!o) continue;
    o->flags = (o->flags & ~0x1C0u) | 0x40u | 0x200u;
    SetHidden(o, false);
  }
  // The backdrop takes the horizon's colour of the hour.
  if (s.stageObject && s.stageObject->colorTable)
    s.stageObject->colorTable[0] = g_TerrainColorMap[0] | 0xFF000000u;
  DrawScenePass(s.skyRoot);
  // Fog stays off on return; GameFrame_Render switches it on again before the terrain.
  prs_EnableFog(0);
  SkyWeather_DrawSunSprite();
}

void DrawSky(const SceneRoots& s, WorldHandle main, float seconds) {
  DrawSkyPassA(s, seconds);
  // The pass just placed the camera and the pots: the glows go onto the pots as seen now.
  Model_PlaceFirePots();
  AimSunLights(s, main);
  Sky_DrawGradient(main);
  // The lights were aimed with the matrices of pass A, so the angle set here reaches them through
  // the next frame's pass A.
  TurnStarField(s);
  DrawSkyPassB(s);
}

NearestCastle FindNearestToCamera(WorldHandle main) {
  const float camera[3] = {main ? main->translation[0] : 0.0f, main ? main->translation[1] : 0.0f,
                           main ? main->translation[2] : 0.0f};
  return Frame_FindNearestCastle(camera);
}

// The nearest castle's ground planes, faded in by its distance, and its decals.
void DrawNearestGround(const SceneRoots& s, WorldHandle main, const NearestCastle& nearest) {
  const int np = nearest.order[0];
  const uint32_t groundAlpha = static_cast<uint32_t>(nearest.groundAlpha) << 24;
  prs_Begin3D();
  prs_SetZWrite(0);
  prs_SetZBufferMode(1);
  prs_SetConstantColor(0xFFFFFFFF);
  prs_SetBlendMode(1);
  SetLightMatrixFrom(main);
  // The sun's alpha is cleared and the ambient light carries the ground's alpha instead, so the
  // fade by distance decides how solid the planes look. RestoreDaylight puts full alpha back.
  SetLightColour(kSun1, g_Daylight.sunLight & 0x00FFFFFFu);
  prs_SetLightColorAmbient((FlashAmbient(np) & 0x00FFFFFFu) | groundAlpha);
  SetLightOn(kSun1, true);
  for (int l : {kSun2, kCloud1, kCloud2, kUi1, kUi2}) SetLightOn(l, false);
  if (s.groundNode[np]) Render_DrawGroundPlanes(s.groundNode[np]->firstChild[0]);
  prs_Finish3D();
  FrameEffects_DrawDecals(np, nearest.groundAlpha);
}

// Shadow blob under the nearest castle.
void DrawShadowBlob(const SceneRoots& s, int np) {
  // The blob is lit by its own lamp alone. On return the second sun light is left on for the
  // castle shadow that follows, until RestoreDaylight switches it off.
  SetLightOn(kSun1, false);
  SetLightOn(kUi2, true);
  if (s.shadowBlob) {
    float c[3];
    Frame_CastleCentre(np, c);
    s.shadowBlob->shadowPlane = g_LevelHandles.shadowPlanes[np];
    for (int i = 0; i < 3; ++i) s.shadowBlob->translation[i] = c[i];
    s.shadowBlob->rotations[1].angle = static_cast<float>(g_Players[np].rotation & 3) * kPi / 2.0f;
    DrawScenePass(s.shadowBlob);
  }
  SetLightOn(kUi2, false);
  SetLightOn(kSun2, true);
}

// The nearest castle's cast shadows: its shadow world follows the main world's camera.
void DrawCastleShadow(const SceneRoots& s, WorldHandle main, const NearestCastle& nearest,
                      const FrameFog& fog) {
  const int np = nearest.order[0];
  // Three factors scale the shadow: time of day, distance and weather. A base of 200 at level 100
  // gives 78, and fog of strength 128 halves that to 39.
  g_FrameState.shadowAlpha = static_cast<uint8_t>(
      (((g_DayCycle.shadowBaseAlpha * nearest.shadowLevel) >> 8) * (256 - fog.strongest)) >> 8);
  // Shadows fade towards black rather than the weather's colour; RestoreDaylight sets the real fog
  // colour again.
  prs_SetFogColor(0);

  if (WorldHandle shadow = s.shadowWorld[np]; shadow && main) {
    // The same position, pivot and angles as the main camera, or the shadows would not line up
    // with the castle.
    for (int i = 0; i < 3; ++i) {
      shadow->translation[i] = main->translation[i];
      shadow->pivot[i] = main->pivot[i];
      shadow->rotations[i].angle = main->rotations[i].angle;
    }
    WorldHandle previous = prs_SetActiveWorld(shadow);
    prs_Begin3D();
    prs_DrawScene(nullptr);
    prs_Finish3D();
    // The following passes expect the main world to be the active one.
    prs_SetActiveWorld(previous);
  }
}

// Daylight and fog back after the shadows.
void RestoreDaylight(const FrameFog& fog) {
  SetLightColour(kSun1, g_Daylight.sunLight | 0xFF000000u);
  prs_SetLightColorAmbient(g_Daylight.ambient | 0xFF000000u);
  prs_SetFogColor(fog.colour);
  SetLightOn(kSun2, false);
  SetLightOn(kSun1, true);
}

// Placement ghost footprint.
void DrawGhostFootprint(WorldHandle main, const FrameUiState& ui) {
  if (!ui.ghostExists) return;
  prs_Begin3D();
  prs_3dTrans_FromObject(main);
  prs_SetZBufferMode(1);
  prs_SetZWrite(1);
  prs_SetBlendMode(3);
  prs_SetConstantColor(ui.cursorState == 2 ? 0xFF106010u : 0xFF701010u);
  const int k = ui.cursorKind;
  // These weapon kinds get no footprint quad while the cursor state is 2, the state that paints it
  // green.
  const bool flat = ui.cursorState == 2 && (kinds::AimsByElevation(k) || k == kinds::kCannon ||
                                            k == kinds::kDoubleCannon || IsRocketWeapon(k));
  if (!flat) {
    // Half the footprint at 5 units a cell: a footprint of 2 reaches 5 units to either side.
    const float h = static_cast<float>(kinds::Footprint(k)) * 2.5f;
    const float x = ui.ghostPosition[0], y = ui.ghostPosition[1], z = ui.ghostPosition[2];
    const PolyVertex quad[4] = {
        {x - h, y, z - h}, {x - h, y, z + h}, {x + h, y, z + h}, {x + h, y, z - h}};
    prs_3dPoly(quad, 4);
  }
  prs_Finish3D();
}

// Base plate of the nearest castle: both windings.
void DrawBasePlate(WorldHandle main, int np) {
  const PlayerRecord& p = g_Players[np];
  // The plate reaches 20 units beyond the castle's box on every side.
  const float x0 = p.boxXMin / kWorldPerRender - 20.0f, x1 = p.boxXMax / kWorldPerRender + 20.0f;
  const float z0 = p.boxZMin / kWorldPerRender - 20.0f, z1 = p.boxZMax / kWorldPerRender + 20.0f;
  const float y = p.baseHeight / kWorldPerRender;
  prs_Begin3D();
  prs_3dTrans_FromObject(main);
  prs_SetZBufferMode(1);
  prs_SetZWrite(1);
  prs_SetConstantColor(0);
  const PolyVertex front[4] = {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}};
  // The same corners in reverse order, so the plate faces both up and down.
  const PolyVertex back[4] = {{x0, y, z1}, {x1, y, z1}, {x1, y, z0}, {x0, y, z0}};
  prs_3dPoly(front, 4);
  prs_3dPoly(back, 4);
  prs_Finish3D();
}

// Object pass: the castles (a hit castle flashes), their strings, the shots and the ghost's
// turning arrow.
void DrawObjects(const SceneRoots& s, WorldHandle main, const FrameInputs& in) {
  const FrameUiState& ui = in.ui;
  prs_Begin3D();
  prs_SetZWrite(1);
  prs_SetZBufferMode(0);
  prs_SetConstantColor(0xFFFFFFFF);
  prs_SetBlendMode(1);
  prs_SetRenderDest(kBackBuffer);
  SetLightMatrixFrom(main);
  // The mesh drawing reads selection, cursor and current player from this shared record, so it
  // must be filled before the calls below.
  g_MeshDrawView.selectedObject = ui.selectedObject;
  g_MeshDrawView.cursorState = ui.cursorState;
  for (int p = 0; p < 4; ++p) {
    if (g_Players[p].castleHit != 0) prs_SetLightColorAmbient(FlashAmbient(p) | 0xFF000000u);
    if (s.castleNode[p] && s.castleNode[p]->firstChild[0]) {
      g_MeshDrawView.currentPlayer = p;
      Render_DrawObjectMeshes(s.castleNode[p]->firstChild[0]);
    }
    Render_DrawWeaponStrings(p);
    // Put back after each castle, so a flash does not brighten the next castle or the shots.
    prs_SetLightColorAmbient(g_Daylight.ambient | 0xFF000000u);
  }
  if (s.projectileNode && s.projectileNode->firstChild[0]) {
    Render_DrawObjectMeshes(s.projectileNode->firstChild[0]);
  }
  if (ui.ghostExists && ui.ghostMode == 1) {
    // The arrow is placed in display pixels, so the screen size is switched for it and then set
    // back for the passes that follow.
    prs_SetScreenDimensions(0, 0, in.width, in.height, kNear, kFar);
    prs_SetZBufferMode(1);
    prs_SetZWrite(0);
    prs_SetBlendMode(1);
    prs_SetConstantColor(0xFFFF0000u);
    FrameUi_DrawTurningArrow(ui.cursorRotation, ui.ghostScreenX, ui.ghostScreenY, in.wideSprites);
    prs_SetScreenDimensions(0, 0, 640, 480, kNear, kFar);
  }
  prs_Finish3D();
  // Called after the block is closed, because the spell rings open one of their own.
  FrameEffects_AfterObjects();
}

void DrawEffects(const SceneRoots& s, int screenType) {
  // The visibility must be set before the pass draws the particle objects.
  FrameEffects_ShowParticles(screenType);
  DrawScenePass(s.effectsRoot);
  prs_EnableFog(0);
  prs_SetZWrite(1);
  prs_SetBlendMode(1);
}

// Separate-pass meshes.
void DrawSeparatePassMeshes(const SceneRoots& s, WorldHandle main) {
  prs_Begin3D();
  // Depth writes are off, so these meshes do not cover what is drawn after them.
  prs_SetZWrite(0);
  prs_SetZBufferMode(0);
  prs_SetConstantColor(0xFFFFFFFF);
  prs_SetBlendMode(1);
  prs_SetRenderDest(kBackBuffer);
  SetLightMatrixFrom(main);
  for (ObjectHandle castle : s.castleNode) {
    if (castle && castle->firstChild[0]) Render_DrawFlaggedMeshes(castle->firstChild[0]);
  }
  prs_SetLightColorAmbient(g_Daylight.ambient | 0xFF000000u);
  prs_Finish3D();
}

// The interface over the battlefield.
void DrawInterface(const FrameInputs& in) {
  SetLightOn(kUi1, false);
  prs_SetRenderDest(kBackBuffer);
  prs_SetZWrite(1);
  prs_SetZBufferMode(1);
  prs_SetConstantZVal(2.0f);
  // The interface works in display pixels, unlike the 640 x 480 scene passes.
  prs_SetScreenDimensions(0, 0, in.width, in.height, kNear, kFar);
  prs_EnableFog(0);
  prs_Begin3D();
  FrameUi_DrawHud();
  // A dim grey light for the popup and the shop labels; the daylight comes back right after them.
  prs_SetLightColorAmbient(0xFF3C3C3Cu);
  // An open main menu takes precedence over the shop labels.
  if (in.ui.mainMenuOpen == 1) {
    FrameUi_DrawPopup();
  } else if (in.screenType == kScreenGameMenu) {
    FrameUi_DrawShopListLabels();
  }
  prs_SetLightColorAmbient(g_Daylight.ambient | 0xFF000000u);
  SetLightOn(kSun1, true);
  FrameUi_FrameHook();
  prs_Finish3D();

  prs_SetConstantColor(0xFFFFFFFF);
  prs_SetZBufferMode(1);
  prs_SetZWrite(0);
  prs_SetRenderDest(kBackBuffer);
  // The particle billboards can go now, as the effects pass has drawn them.
  FrameEffects_Finish();
}

// The veils and messages over the picture: waiting for the first tick, the spectator's
// panel, the pause, the match's opening message and the help screen.
void DrawOverlays(const FrameInputs& in) {
  const int width = in.width, height = in.height, screenType = in.screenType;
  // Waiting for the first tick.
  if (g_Sim.tick == 0) {
    // Half-transparent black, so the scene stays visible behind the message.
    prs_SetConstantColor(0x80000000u);
    prs_FillSolidRect(0, 0, width, height);
    // A local game has nobody to wait for and gets the veil without text.
    if (g_Sim.sessionRole != kRoleLocal) {
      UseFont(0, 3);
      DrawCentredPhrase(g_Sim.sessionRole == kRoleHost ? 472 : 473, width / 2, height / 2);
    }
  }
  if (screenType == kScreenSpectator) FrameUi_DrawSpectator();
  const bool paused = g_Game.pauseFlag != 0;
  if (paused && screenType != kScreenBriefing && screenType != kScreenDebug &&
      screenType != kScreenTutorial) {
    prs_SetConstantColor(0x80000000u);
    prs_FillSolidRect(0, 0, width, height);
    UseFont(0, 3);
    DrawCentredPhrase(649, width / 2, height / 2);
  }
  // The message time advances by frame seconds while the match runs unpaused, so a pause holds it
  // back rather than using it up.
  if (g_FrameState.startMessageTime <= 10.0f && g_Sim.tick != 0 && !paused) {
    g_FrameState.startMessageTime += in.seconds;
    // The two lines stand this far above and below the middle.
    const int k = width == 640 ? 12 : 16;
    Frame_Reset2D();
    UseFont(1, 3);
    DrawCentredPhrase(678, width / 2, height / 2 - k);
    DrawCentredPhrase(679, width / 2, height / 2 + k);
  }
  if (screenType == kScreenHelp) FrameUi_DrawHelpScreen();
}

// The fade's veil and the frame timer, on the whole screen.
void DrawFadeAndTimer(const FrameInputs& in) {
  prs_SetScreenDimensions(0, 0, in.width, in.height, kNear, kFar);
  Frame_Reset2D();
  // Frame_Reset2D has just switched depth writes off, so this must follow it.
  prs_SetZWrite(1);
  prs_SetConstantZVal(2.0f);
  if (in.fade != 255) {
    // A fade of 255 shows the picture plainly; 55 lays a white veil of alpha 200 over it.
    prs_SetConstantColor((static_cast<uint32_t>(255 - (in.fade & 0xFF)) << 24) | 0xFFFFFFu);
    prs_FillSolidRect(0, 0, in.width, in.height);
  }
  if (FrameTimer_Enabled()) {
    Frame_Reset2D();
    FrameTimer_Draw();
  }
}

}  // namespace

int GameFrame_Render(int fade) {
  SceneRoots& s = g_SceneRoots;
  WorldHandle main = s.mainWorld;
  const FrameInputs in = ReadFrameInputs(fade);
  FrameTimer_Begin();

  DayCycle_Update();
  // Runs before the drawing, so the effect objects already hold this tick's billboards and poses
  // when their pass comes.
  FrameEffects_Prepare();

  DrawBackgroundTouch(main);
  const FrameFog fog = SetUpFog();
  DrawScenePass(nullptr);  // the empty pass
  PlaceFrameCamera(in);
  const ProjectionData projection = ClearBackBuffer();

  DrawSky(s, main, in.seconds);
  prs_EnableFog(1);
  // The sky used a far plane of 10000; from the terrain on the scene ends at 3500, which spends
  // the depth range on the nearer objects.
  prs_SetScreenDimensions(0, 0, 640, 480, kNear, kFar);
  Terrain_Draw(main);

  // The nearest castle gets its ground, shadow and base plate.
  const NearestCastle nearest = FindNearestToCamera(main);
  const int np = nearest.order[0];
  DrawNearestGround(s, main, nearest);
  DrawShadowBlob(s, np);
  DrawCastleShadow(s, main, nearest, fog);
  RestoreDaylight(fog);
  DrawGhostFootprint(main, in.ui);
  DrawBasePlate(main, np);

  DrawObjects(s, main, in);
  DrawEffects(s, in.screenType);
  DrawSeparatePassMeshes(s, main);
  Shield_DrawDomes(main);
  SkyWeather_DrawGlowAndWeather(np, nearest.d0);

  DrawInterface(in);
  DrawOverlays(in);
  DrawFadeAndTimer(in);

  KeepView(main, projection, in.screenType, in.seconds);
  prs_Wait();
  prs_SwapBuffer(8);
  // Measured after the swap, so the frame's time includes showing it.
  FrameTimer_End();
  // The game loop paces the frames; no sleep here.
  g_DayCycle.lastDrawnDay = static_cast<int32_t>(g_Sim.dayCounter);
  return 0;
}

}  // namespace world
