/*
 * Draws the compass in layers around one centre, with angles in radians that grow anticlockwise on
 * screen. Hud_DrawCompass reads the needle angle once and subtracts it from the bearings of marks,
 * wind arrows and letters, so they turn together. The flat parts below come first, then the 3D
 * needle in a viewport of its own, then the plate, number and letters on top. While speech runs,
 * the arrows, needle, plate and number are left out. Hud_DrawPlacementCompass shares the helpers
 * but turns by the castle's rotation instead.
 */
#include "game/ui/compass.h"

#include <cmath>
#include <cstdio>

#include "game/core/display_modes.h"
#include "game/core/presentation_units.h"
#include "game/sim/castle_destruction.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/hud_draw.h"
#include "game/ui/ui_state.h"
#include "game/widgets/hud_layout.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "renderer/include/prismara.h"

namespace ui {

namespace {

constexpr widgets::LayoutTable kCentreX = {568, 710, 909, 1136, 1420, 1818};
constexpr widgets::LayoutTable kCentreY = {72, 90, 111, 148, 180, 222};

float CentreX() { return static_cast<float>(Hud_CompassCentreX()); }
float CentreY() { return static_cast<float>(Hud_CompassCentreY()); }

// Converts polar to screen coordinates. The sine is subtracted because screen y grows downwards: r
// = 48 at a quarter turn lands 48 pixels above the centre.
void PointAt(float r, float t, PolyVertex* v) {
  v->x = CentreX() + r * std::cos(t);
  v->y = CentreY() - r * std::sin(t);
  v->z = 300.0f;
}

// Two triangles share the edge from r1 to r2 along angle t, and each has its outer corner at r3,
// turned by e to one side. The second lists its corners in reverse so that both halves wind the
// same way. The point lies at r1: outward if r1 is the largest radius, inward if it is the
// smallest.
void Arrow(float t, float r1, float r2, float r3, float e) {
  PolyVertex v[3];
  PointAt(r1, t, &v[0]);
  PointAt(r2, t, &v[1]);
  PointAt(r3, t + e, &v[2]);
  prs_2dPoly(v, 3);
  PointAt(r3, t - e, &v[0]);
  PointAt(r2, t, &v[1]);
  PointAt(r1, t, &v[2]);
  prs_2dPoly(v, 3);
}

// Centres the sprite on the point at that angle and radius. It draws with the current render
// source and colour, so the caller sets both first.
void MarkAt(const widgets::SpriteRect& r, float t, float radius) {
  const int32_t x =
      Hud_CompassCentreX() + static_cast<int32_t>(radius * std::cos(t)) - r.Width() / 2;
  const int32_t y =
      Hud_CompassCentreY() - static_cast<int32_t>(radius * std::sin(t)) - r.Height() / 2;
  prs_DrawBitmapRect(r.left, r.top, x, y, r.Width(), r.Height());
}

bool HasKeep(int p) { return Castle_CountObjects(p, kinds::kKeep, 0) != 0; }

// The castle's position is the middle of its bounding box, rounded down: 10 and 15 give 12.
void Centre(int p, int32_t* x, int32_t* z) {
  const PlayerRecord& r = g_Players[p];
  *x = (r.boxXMin + r.boxXMax) >> 1;
  *z = (r.boxZMin + r.boxZMax) >> 1;
}

}  // namespace

int32_t Hud_CompassCentreX() { return widgets::Hud_Pick(kCentreX); }
int32_t Hud_CompassCentreY() { return widgets::Hud_Pick(kCentreY); }
int32_t Hud_CompassMarkRadius() { return widgets::Ui_LargeArt() ? 90 : 60; }
int32_t Hud_CompassLetterRadius() { return widgets::Ui_LargeArt() ? 96 : 60; }

void Hud_DrawCompass() {
  const bool large = widgets::Ui_LargeArt();
  const int32_t cx = Hud_CompassCentreX();
  const int32_t cy = Hud_CompassCentreY();
  const float n = Compass_NeedleAngle();
  Render_Reset2D();
  const widgets::SpriteRect& ring = widgets::Sprite_ForScreen(11);
  prs_SetRenderSource(widgets::Sprite_Texture(ring));
  prs_SetConstantColor(0xFFFFFFFFu);
  prs_DrawBitmapRect(ring.left, ring.top, cx - ring.Width() / 2, cy - ring.Height() / 2,
                     ring.Width(), ring.Height());

  // The marks are cut from the compass texture, while the ring used its own sprite's, so the
  // source has to change before MarkAt runs.
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kHudCompass]);
  const int local = g_Sim.localPlayer & 3;
  const bool spectator = ML_MenueTyp == kScreenSpectator;
  // A spectator sees the bearings from the viewed player's castle, everyone else from their own.
  const int reference = spectator ? (g_Ui.viewedPlayer & 3) : local;
  int32_t rx, rz;
  Centre(reference, &rx, &rz);
  for (int p = 0; p < kPlayers; ++p) {
    if (p == reference || !HasKeep(p)) continue;
    int32_t px, pz;
    Centre(p, &px, &pz);
    // The differences run from the other castle to the reference one. Another player at a larger x
    // and equal z gives atan2(0, negative) = pi, which is the left side when n is 0.
    const float a = std::atan2(static_cast<float>(rz - pz), static_cast<float>(rx - px)) - n;
    prs_SetConstantColor(widgets::Hud_PlayerColour2(p));
    const bool ally = g_Players[p].team == g_Players[local].team;
    MarkAt(widgets::Sprite_ForScreen(ally ? 172 : 12), a,
           static_cast<float>(Hud_CompassMarkRadius()));
  }

  // A remaining time of exactly 0 still counts as speaking; only a negative one means silence.
  const bool speaking = Speech_RemainingTime() >= 0.0f;
  const LevelRecord& lv = Level_Current();
  // The radii grow from r1 to r3, so the wind arrows point towards the centre.
  const float r1 = large ? 48.0f : 29.0f;
  const float r2 = large ? 63.0f : 39.0f;
  const float r3 = large ? 70.0f : 44.0f;
  if (!speaking && lv.windStrength != 0) {
    if (ML_MenueTyp == kScreenAiming && g_Ui.selectedWeapon < kWeaponSlots) {
      const WeaponSlot& s = g_Players[local].weapons[g_Ui.selectedWeapon];
      const float wx = static_cast<float>(s.w.fireState[0]);
      const float wz = static_cast<float>(s.w.fireState[1]);
      prs_SetConstantColor(0xC83DB5F2u);
      // Taking the angle of the vector with x negated from pi gives the angle of the vector
      // itself: wx = 1, wz = 0 yields pi - pi = 0.
      Arrow(kPi - std::atan2(wz, -wx) - n, r1, r2, r3, 0.15f);
    }
    // The gust entry changes every 32 ticks, so tick 64 reads entry 2, and the 256 entries repeat
    // after 8192 ticks.
    const WindEntry& gust = g_WindTable[(g_Sim.tick >> 5) & 255];
    const float levelX = static_cast<float>(g_BaseWindX);
    const float levelZ = static_cast<float>(g_BaseWindZ);
    prs_SetConstantColor(0xC8E73D3Du);
    Arrow(kPi -
              std::atan2(static_cast<float>(gust.z) + levelZ, levelX - static_cast<float>(gust.x)) -
              n,
          r1, r2, r3, 0.15f);
  }

  // The needle is the world presentation's 3D object, drawn in a 640 x 480 view.
  prs_SetScreenDimensions(0, 0, 640, 480, kHudNear, kHudFar);
  const float width = static_cast<float>(widgets::Hud_Width());
  // The factor drops at a width of 1024: 800 gives 1040, 1024 gives 819.2.
  if (!speaking) Compass_DrawNeedle(width < 1024.0f ? width * 1.3f : width * 0.8f);
  Hud_ResetViewport();

  // The needle needed other screen dimensions, so the viewport and the 2D state are restored
  // before flat drawing goes on.
  Render_Reset2D();
  if (!speaking) {
    const widgets::SpriteRect& plate = widgets::Sprite_ForScreen(69);
    prs_SetRenderSource(widgets::Sprite_Texture(plate));
    prs_SetConstantColor(0xFFFFFFFFu);
    prs_DrawBitmapRect(plate.left, plate.top, cx - plate.Width() / 2, cy - plate.Height() / 2,
                       plate.Width(), plate.Height());
    char text[8];
    std::snprintf(text, sizeof text, "%d", lv.windStrength);
    widgets::Hud_SetFont(0);
    prs_SetTextMode(3);
    prs_DrawText(large ? cx : cx + 1, cy - 11, text);
  }
  prs_SetConstantColor(0xFFFFFFFFu);
  widgets::Hud_SetFont(0);
  prs_SetTextMode(3);
  const float letterRadius = static_cast<float>(Hud_CompassLetterRadius());
  const int phrases[4] = {270, 269, 272, 271};
  for (int i = 0; i < 4; ++i) {
    // Each letter stands a quarter turn on from the last: with n = 0 the four phrases land right,
    // top, left and bottom.
    const float t = -n + static_cast<float>(i) * kPi / 2;
    prs_DrawText(cx + static_cast<int32_t>(letterRadius * std::cos(t)),
                 cy - static_cast<int32_t>(letterRadius * std::sin(t)) - 11,
                 Phrase_Get(phrases[i]));
  }
}

void Hud_DrawPlacementCompass() {
  const bool large = widgets::Ui_LargeArt();
  Render_Reset2D();
  prs_SetConstantColor(0xFFFFFFFFu);
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kHudCompass]);
  const int local = g_Sim.localPlayer & 3;
  int32_t rx, rz;
  Centre(local, &rx, &rz);
  for (int p = 0; p < kPlayers; ++p) {
    if (p == local || !HasKeep(p)) continue;
    int32_t px, pz;
    Centre(p, &px, &pz);
    // Adding pi turns the reversed difference towards the other castle: a larger x at equal z
    // comes out on the right with rotation 0, and at the top with rotation 1.
    const float a = std::atan2(static_cast<float>(rz - pz), static_cast<float>(rx - px)) + kPi +
                    static_cast<float>(g_Players[local].rotation) * kPi / 2;
    const uint32_t colour = widgets::Hud_PlayerColour2(p);
    // Swaps the top byte for 0x80, so the arrow is half transparent; the full colour is set again
    // for the mark drawn over it.
    prs_SetConstantColor((colour & 0xFFFFFFu) | 0x80000000u);
    Arrow(a, large ? 70.0f : 48.0f, large ? 30.0f : 26.0f, large ? 20.0f : 19.0f,
          large ? 0.55f : 0.4f);
    prs_SetConstantColor(colour);
    const bool ally = g_Players[p].team == g_Players[local].team;
    MarkAt(widgets::Sprite_ForScreen(ally ? 172 : 12), a,
           static_cast<float>(Hud_CompassMarkRadius()));
  }
}

}  // namespace ui
