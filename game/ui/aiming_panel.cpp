/*
 * Draws the aiming, target choice and special unit panels of the HUD and, while drawing, switches
 * the aiming buttons to suit the selected weapon. Sprites and bars are placed by offsets from the
 * screen's middle and lower edge, one set per screen size. The enemy plan chooses its own quarter
 * turn and returns it, so that the target marker painted over it can be turned the same way.
 * Render source and constant colour stay set from one call to the next, so the order of the
 * drawing calls matters.
 */
#include "game/ui/aiming_panel.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "game/core/display_modes.h"
#include "game/core/game_clock.h"
#include "game/sim/castle_frame.h"
#include "game/sim/computer_opponent.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/victory_statistics.h"
#include "game/ui/castle_plan.h"
#include "game/ui/hud_draw.h"
#include "game/ui/screen_switch.h"
#include "game/ui/ui_state.h"
#include "game/widgets/hud_layout.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/widget_list.h"
#include "renderer/include/prismara.h"

namespace ui {

namespace {

// The target marker's radius and flag of each weapon.
struct EffectRow {
  kinds::WeaponKind kind;
  WeaponEffect effect;
};
// Hud_WeaponEffect reads this by position and does not compare the kind, so the rows have to stand
// in WeaponIndex order. The radius is in world units, 256 to a plan cell: 1024 covers four cells,
// 640 two and a half. A zero flag gives a dot, whatever the radius.
constexpr EffectRow kEffects[] = {
    {kinds::kCatapult, {1024, 10}},
    {kinds::kFireCatapult, {800, 4}},
    {kinds::kLangerFritz, {1024, 10}},
    {kinds::kHeisseGina, {800, 4}},
    {kinds::kTrebuchet, {1024, 10}},
    {kinds::kNoModel39, {0, 0}},
    {kinds::kNoModel40, {0, 0}},
    {kinds::kNoModel41, {0, 0}},
    {kinds::kNoModel42, {0, 0}},
    {kinds::kBallista, {0, 0}},
    {kinds::kFireBallista, {400, 4}},
    {kinds::kAtlanticBallista, {320, 12}},
    {kinds::kCannon, {640, 20}},
    {kinds::kDoubleCannon, {640, 20}},
    {kinds::kRocketLauncherMk2, {1152, 1}},
    {kinds::kDickeLuise, {1536, 48}},
    {kinds::kHoellenorgel, {640, 20}},
    {kinds::kRocketLauncher, {1152, 1}},
};
// Checks the table against the number of turret kinds at compile time, since the lookup itself has
// no bounds check.
static_assert(kinds::OneRowPerKind(kEffects, kinds::kTurretKindCount));

// Hud_Pick takes one of the six entries for the current screen. The X values count from the
// screen's middle and the Dy values from its lower edge, so negative means left or up. Frames and
// the bars inside them are placed separately and have to move together: the right frame at 53
// holds its bar at 60.
constexpr widgets::LayoutTable kPlateX = {-47, -47, -76, -76, -76, -76};
constexpr widgets::LayoutTable kRightFrameX = {53, 53, 86, 86, 86, 86};
constexpr widgets::LayoutTable kLeftFrameX = {-173, -173, -279, -279, -279, -279};
constexpr widgets::LayoutTable kFrameDy = {-94, -94, -151, -151, -151, -151};
constexpr widgets::LayoutTable kRightBarX = {60, 60, 96, 96, 96, 96};
constexpr widgets::LayoutTable kLeftBarX = {-166, -166, -269, -269, -269, -269};
constexpr widgets::LayoutTable kBarDy = {-88, -88, -141, -141, -141, -141};
constexpr widgets::LayoutTable kBarWidth = {106, 106, 172, 172, 172, 172};
// Unlike the offsets above, these are absolute screen positions for the player's lines in
// Hud_DrawEnemyCastlePlan.
constexpr widgets::LayoutTable kNameX = {620, 776, 970, 1150, 1300, 1532};
constexpr widgets::LayoutTable kNameY = {300, 419, 490, 740, 920, 1250};
constexpr widgets::LayoutTable kNameLine = {14, 14, 16, 18, 24, 26};

// Copies from the render source set last, so the caller has to select the sprite's texture first.
void DrawSprite(const widgets::SpriteRect& r, int32_t x, int32_t y) {
  prs_DrawBitmapRect(r.left, r.top, x, y, r.Width(), r.Height());
}
// Selects the texture itself but leaves the constant colour alone, so callers set that beforehand.
void DrawRecord(int record, int32_t x, int32_t y) {
  const widgets::SpriteRect& r = widgets::Sprite_ForScreen(record);
  prs_SetRenderSource(widgets::Sprite_Texture(r));
  DrawSprite(r, x, y);
}
// Stretches in width only. A length of zero or less draws nothing, which lets the reload bar start
// empty.
void StretchRecord(const widgets::SpriteRect& r, int32_t x, int32_t y, int32_t width) {
  if (width <= 0) return;
  prs_StretchBitmapRect(r.left, r.top, x, y, r.Width(), r.Height(), width, r.Height());
}
void Fill(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  prs_SetConstantColor(colour);
  prs_FillSolidRect(x, y, w, h);
}
int32_t TextOffset() { return widgets::Ui_LargeArt() ? -3 : 1; }

void CentredText(int32_t x, int32_t y, const char* text, uint32_t colour) {
  widgets::Hud_SetFont(2);
  prs_SetTextMode(3);
  prs_SetConstantColor(colour);
  prs_DrawText(x, y, text);
}

// The bar background with the glass over it; `fill` draws what lies between.
struct Bar {
  // Screen pixels. The height is not stored, because it follows from sprite 22, the bar's own
  // picture.
  int32_t x, y, width;
};
Bar BarAt(const widgets::LayoutTable& xs) {
  return {widgets::Hud_HalfWidth() + widgets::Hud_Pick(xs),
          widgets::Hud_Height() + widgets::Hud_Pick(kBarDy), widgets::Hud_Pick(kBarWidth)};
}
// BarPart draws the same sprite over this one in the fill colour, from the same corner, so
// background and fill line up.
void BarBackground(const Bar& b) {
  const widgets::SpriteRect& r = widgets::Sprite_ForScreen(22);
  prs_SetRenderSource(widgets::Sprite_Texture(r));
  prs_SetConstantColor(0xFFB4B4B4u);
  StretchRecord(r, b.x, b.y, b.width);
}
void BarPart(const Bar& b, int32_t length, uint32_t colour) {
  const widgets::SpriteRect& r = widgets::Sprite_ForScreen(22);
  prs_SetRenderSource(widgets::Sprite_Texture(r));
  prs_SetConstantColor(colour);
  StretchRecord(r, b.x, b.y, length);
}
// Covers two pixels from the fill's end; `at` counts from the bar's left edge.
void BarMark(const Bar& b, int32_t at) {
  Fill(b.x + at, b.y, 2, widgets::Sprite_ForScreen(22).Height(), 0xFF000000u);
}
// Goes on last, since fill, mark and text have to lie beneath the glass. It leaves the constant
// colour white.
void BarGlass(const Bar& b) {
  const widgets::SpriteRect& r = widgets::Sprite_ForScreen(23);
  prs_SetRenderSource(widgets::Sprite_Texture(r));
  prs_SetConstantColor(0xFFFFFFFFu);
  StretchRecord(r, b.x, b.y + 2, b.width);
}

// The condition bar of a host health on the 0-255 scale (the weapon's is its upper half).
void ConditionBar(const Bar& b, int32_t index, const char* name, int32_t percent) {
  BarBackground(b);
  // The + 1 lets index 255 fill the whole width: 106 * 256 >> 8 = 106. Index 127 fills 106 * 128
  // >> 8 = 53 pixels.
  BarPart(b, b.width * (index + 1) >> 8, widgets::Hud_WeaponRamp(index));
  // A full bar has no boundary between fill and background, so it gets no mark.
  if (index < 255) BarMark(b, b.width * index >> 8);
  char text[96];
  std::snprintf(text, sizeof text, "%s (%d%%)", name, percent);
  CentredText(b.x + b.width / 2, b.y + TextOffset(), text, 0xFF000000u);
  BarGlass(b);
}

// The bar is full and carries the cost. The text turns red when the gold shown for the local
// player is below the cost; gold equal to the cost is still enough.
void ReadyBar(const Bar& b, int32_t cost) {
  BarBackground(b);
  BarPart(b, b.width, 0xFFF1BF2Du);
  char text[96];
  std::snprintf(text, sizeof text, "%d %s", cost, Phrase_Get(126));
  const bool poor = widgets::Hud_ShownGold(g_Sim.localPlayer & 3) < cost;
  CentredText(b.x + b.width / 2, b.y + TextOffset(), text, poor ? 0xFF980000u : 0xFF000000u);
  BarGlass(b);
}

void Crosshair(int32_t cx, int32_t cy, int32_t armX, int32_t armY) {
  // Outline first, then the white lines over it.
  Fill(cx - 1, cy - armY - 1, 3, 2 * armY + 3, 0x80000000u);
  Fill(cx - armX - 1, cy - 1, 2 * armX + 3, 3, 0x80000000u);
  Fill(cx, cy - armY, 1, 2 * armY + 1, 0xB4FFFFFFu);
  Fill(cx - armX, cy, 2 * armX + 1, 1, 0xB4FFFFFFu);
}

// Draws while the timer is positive and then takes off the frame time, so it runs down only on
// frames that draw the aiming panel. Zero or less means no crosshair; a spent timer is parked at
// -1.
void TickCrosshair() {
  float& t = g_AimingView.aimIndicatorTime;
  if (t <= 0.0f) return;
  Crosshair(widgets::Hud_Width() / 2, widgets::Hud_Height() / 2, widgets::Hud_Width() / 16,
            widgets::Hud_Height() / 8);
  t -= g_Clock.frameSeconds;
  if (t <= 0.0f) t = -1.0f;
}

// Top-left screen cell of an object of footprint f at cell (x, z) of a plan turned by q.
void MapCell(int q, int x, int z, int f, int* sx, int* sz) {
  // Each turn makes another corner of the object its top left, hence the footprint in the mirrored
  // coordinates: with q = 1, z = 0 and f = 2 the object starts at column kGridH - 2 and takes up
  // the last two.
  switch (q & 3) {
    case 0: *sx = x, *sz = z; break;
    case 1: *sx = kGridH - z - f, *sz = x; break;
    case 2: *sx = kGridW - x - f, *sz = kGridH - z - f; break;
    default: *sx = z, *sz = kGridW - x - f; break;
  }
}
// A screen vector of the unturned plan, turned by q quarter turns as MapCell turns cells.
void TurnByPlan(int q, int32_t* u, int32_t* v) {
  // Both old values are needed for both results, so they are copied first. A vector has no grid
  // size or footprint to subtract: (0, -1), straight up, becomes (1, 0) with q = 1, a clockwise
  // quarter turn.
  const int32_t a = *u, b = *v;
  switch (q & 3) {
    case 0: break;
    case 1: *u = -b, *v = a; break;
    case 2: *u = -a, *v = -b; break;
    default: *u = b, *v = -a; break;
  }
}

bool ValidPlayer(int p) { return p >= 0 && p < kPlayers; }

int32_t BoxCentreX(const PlayerRecord& r) { return (r.boxXMin + r.boxXMax) >> 1; }
int32_t BoxCentreZ(const PlayerRecord& r) { return (r.boxZMin + r.boxZMax) >> 1; }

// Eight triangles of 45 degrees (0.785398163 radians) around the centre. The alpha falls from 0xA0
// in the middle to zero at the rim, so the straight outer edges fade out.
void DrawDisc(float cx, float cy, float radius) {
  PolyVertexCOL v[3];
  for (int i = 0; i < 8; ++i) {
    const float a0 = static_cast<float>(i) * 0.785398163f;
    const float a1 = static_cast<float>(i + 1) * 0.785398163f;
    v[0] = {cx, cy, 300.0f, 0xA0FFFFFFu};
    v[1] = {cx + radius * std::cos(a0), cy - radius * std::sin(a0), 300.0f, 0x00FFFFFFu};
    v[2] = {cx + radius * std::cos(a1), cy - radius * std::sin(a1), 300.0f, 0x00FFFFFFu};
    prs_2dPoly_COL(v, 3);
  }
}

}  // namespace

// A kind that is no weapon never reaches the table; its zero flag makes the marker a dot.
WeaponEffect Hud_WeaponEffect(int kind) {
  if (!kinds::IsWeapon(kind)) return {0, 0};
  return kEffects[kinds::WeaponIndex(kind)].effect;
}

// Headings count in half degrees, so 180 is a quarter turn and the shift leaves whole degrees. The
// sign flips because the shown heading runs the opposite way. With rotation 0 an aimed 0 gives d =
// -180 and shows 180; an aimed 719 gives d = -539 and shows 181.
int32_t Hud_DrumHeading(int32_t aimedHeading, int32_t rotation) {
  const int32_t d = -((aimedHeading + (2 - rotation) * 180) >> 1);
  int32_t h;
  // Brings d into the range of a compass: -539 takes + 720, -180 takes + 360, and 0 or 90 stays as
  // it is.
  if (d + 360 < 0) {
    h = d + 720;
  } else if (d + 360 > 359) {
    h = d;
  } else {
    h = d + 360;
  }
  return h == 360 ? 0 : h;
}

// One turn of the last drum is 20 half degrees. The castle rotation is not needed, because a
// quarter turn is 180 half degrees, nine whole turns of the drum. Aimed 7 gives 13, six and a half
// rows down the strip; aimed 0 gives 20, the row after the 9.
int32_t Hud_RollingDrumHalfDigits(int32_t aimedHeading) {
  // The % operator keeps the sign of its left side, so the added 20 and second % make the
  // remainder of a negative heading positive.
  const int32_t m = ((aimedHeading % 20) + 20) % 20;
  return 20 - m;
}

// In the arcade variant a local player with computerSkill 0 has a span that grows with the weapon
// count: 6 weapons give 7 / 7, the normal span, and 13 double it. The division comes last so that
// the fraction is not lost early.
int32_t Hud_ReloadSpan(int kind) {
  const int w = g_Sim.localPlayer & 3;
  const int32_t reload = kinds::Reload(kind);
  if (g_Players[w].computerSkill == 0 && Rules_IsArcadeVariant()) {
    return reload * (g_Players[w].weaponCount + 1) * 16 / 7;
  }
  return reload * 16;
}

// Without building 21 the cost is half as much again, rounded down: 25 becomes 37. The arcade
// chapters come last, so their zero overrides the surcharge.
int32_t Hud_ShownShotCost(int kind) {
  int32_t cost = kinds::ShotCost(kind);
  if (!Hud_LocalHasBuilding(21)) cost = cost * 15 / 10;
  if (widgets::Hud_ArcadeChapter78()) cost = 0;
  return cost;
}

// An octant is 512 angle units and the mask wraps at 4096. 0x500 is 0x400, the direction of octant
// 0, plus half an octant, which centres each octant on its direction: angles 0x301 to 0x500 give
// 0.
int Hud_TargetOctant(int32_t dx, int32_t dz) { return ((0x500 - Math_IntAtan2(dx, dz)) >> 9) & 7; }

// A frame placed at the origin makes ToWorld a pure rotation. The inputs are copied because the
// same pointers receive the results.
void Hud_TurnByRotation(int rotation, int32_t* dx, int32_t* dz) {
  const int32_t a = *dx, b = *dz;
  CastleFrame<int32_t>{0, 0, rotation}.ToWorld(a, b, dx, dz);
}

UiWidget* Hud_FindWidget(int32_t id) { return widgets::Widget_Find(id); }
// Overwrites whatever state the widget had; an id that the current screen lacks is ignored.
void Hud_DisableWidget(int32_t id) {
  if (UiWidget* w = Hud_FindWidget(id)) w->state = kWidgetDisabled;
}
// Lifts only the disabled state. The panels call this on every draw, and forcing other states to
// normal would wipe out a hover or a press.
void Hud_EnableWidget(int32_t id) {
  UiWidget* w = Hud_FindWidget(id);
  if (w && w->state == kWidgetDisabled) w->state = kWidgetNormal;
}
void Hud_SetWidgetEnabled(int32_t id, bool enabled) {
  if (enabled) {
    Hud_EnableWidget(id);
  } else {
    Hud_DisableWidget(id);
  }
}

namespace {

// The enemy plan shows what the local view sees of the faced player's castle: pieces its own
// walls cover are left out. Of a player the view does not face it knows no cover.
bool PieceShown(int player, int piece) {
  if (piece < 0 || piece >= kPieceSlots) return false;
  if (g_FacedView.facedPlayer != player) return true;
  return g_FacedView.covered[piece] != 0;
}

}  // namespace

// An invalid player draws nothing and gives 0. Otherwise the result is the quarter turn used, made
// from the castle's own rotation and the direction in which it lies from the local castle.
int Hud_DrawEnemyCastlePlan(int t) {
  if (!ValidPlayer(t)) return 0;
  const int w = g_Sim.localPlayer & 3;
  const PlayerRecord& tr = g_Players[t];
  const PlayerRecord& lr = g_Players[w];
  const int32_t a = Math_IntAtan2(BoxCentreX(tr) - BoxCentreX(lr), BoxCentreZ(tr) - BoxCentreZ(lr));
  // A quarter is 1024 angle units. 0x600 is one quarter plus half of one, so the direction is
  // rounded to the nearest side. Rotation 0 at angle 0 gives 0x600 >> 10 = 1 and q = 3.
  const int q = (tr.rotation - (((a + 0x600) >> 10) & 3)) & 3;
  const int32_t c = widgets::Hud_PlanCell();
  int32_t sx, sy;
  Hud_PlanSquare(1, &sx, &sy);
  const bool upright = (q & 1) == 0;
  const int cols = upright ? kGridW : kGridH;
  const int rows = upright ? kGridH : kGridW;
  // An odd turn swaps columns and rows, so the margin of four cells moves from the top to the
  // left.
  const int32_t gx = sx + (upright ? 0 : 4 * c);
  const int32_t gy = sy + (upright ? 4 * c : 0);
  Render_Reset2D();
  prs_SetConstantColor(0xFF404040u);
  // Runs up to and including cols for the closing line; the extra pixel of length fills the corner
  // where the last lines meet.
  for (int i = 0; i <= cols; ++i) prs_FillSolidRect(gx + i * c, gy, 1, rows * c + 1);
  for (int j = 0; j <= rows; ++j) prs_FillSolidRect(gx, gy + j * c, cols * c + 1, 1);

  int steps = 0;
  // The pieces are linked by slot index, and an index of kPieceSlots or more ends the list. The
  // step count ends the walk even if the links form a ring.
  for (uint8_t i = tr.pieceHead; i < kPieceSlots && steps < kPieceSlots; i = tr.pieces[i].next) {
    ++steps;
    if (!PieceShown(t, i)) continue;
    const CastlePiece& piece = tr.pieces[i];
    const int kind = PlacementKind(piece.placement);
    const int f = kinds::Footprint(kind);
    int cx, cz;
    MapCell(q, PlacementX(piece.placement), PlacementZ(piece.placement), f, &cx, &cz);
    const int32_t h = widgets::Hud_Health255(piece.hitPoints, kinds::MaxHitPoints(kind));
    // Starting one pixel in and staying one short keeps the grid lines visible: footprint 2 with
    // cells of 8 pixels fills 15 by 15.
    Fill(gx + 1 + cx * c, gy + 1 + cz * c, f * c - 1, f * c - 1,
         kind == kinds::kLavaCrater ? 0xFFF00000u : widgets::Hud_PieceRamp(h));
  }
  const int rampStart = Rules_IsArcadeVariant() ? 1 : 0;
  steps = 0;
  // Weapons come after the pieces they stand on, which would otherwise be painted over them.
  for (uint8_t i = tr.weaponHead; i < kWeaponSlots && steps < kWeaponSlots;
       i = tr.weapons[i].next) {
    ++steps;
    const WeaponSlot& s = tr.weapons[i];
    const int kind = PlacementKind(s.placement);
    if (kinds::IsUnit(kind)) continue;
    const int host = Hud_PieceAt(t, PlacementX(s.placement), PlacementZ(s.placement));
    // A weapon is left out along with its host, so that it does not float over an empty cell or
    // give away a hidden piece.
    if (host < 0 || !PieceShown(t, host)) continue;
    const int32_t h = Hud_WeaponHostHealth(t, i);
    const int f = kinds::Footprint(kind);
    int cx, cz;
    MapCell(q, PlacementX(s.placement), PlacementZ(s.placement), f, &cx, &cz);
    Fill(gx + 1 + cx * c, gy + 1 + cz * c, f * c - 1, f * c - 1,
         widgets::Hud_Ramp(rampStart, 2 * h + 1));
  }

  if (Level_Current().platform[t] != 255 && t != w) {
    widgets::Hud_SetFont(2);
    prs_SetTextMode(2);
    const int32_t x = widgets::Hud_Pick(kNameX);
    int32_t y = widgets::Hud_Pick(kNameY);
    const int32_t line = widgets::Hud_Pick(kNameLine);
    // Draws a dark copy one pixel down and to the right, then the text, and moves y on by a line,
    // so the calls below stack in their order.
    auto shadowed = [&](const char* text, uint32_t colour) {
      prs_SetConstantColor(0xC4000000u);
      prs_DrawText(x + 1, y + 1, text);
      prs_SetConstantColor(colour);
      prs_DrawText(x, y, text);
      y += line;
    };
    const bool ally = tr.team == lr.team;
    shadowed(Phrase_Get(ally ? 487 : 483), ally ? 0xFFC8FFC8u : 0xFFFFC8C8u);
    char name[32];
    // Takes at most 23 characters of the name, which fit the buffer with room to spare.
    std::snprintf(name, sizeof name, "%.23s", g_PlayerNames[t]);
    shadowed(name, widgets::Hud_PlayerColour2(t));
    shadowed(Phrase_Get(109 + tr.researchScript), 0xFFFFFFD4u);
  }
  return q;
}

namespace {

// Only both coordinates at 0x7FFF mean no target; one alone at that value is still a target.
bool HasTarget(const WeaponSlot& s) { return s.w.targetX != 0x7FFF || s.w.targetZ != 0x7FFF; }

// The six number drums over the plate: heading in the first three, elevation or power in the
// last three.
struct AimDrums {
  int32_t x0;
  int32_t h;
  const widgets::SpriteRect& strip;
  int32_t drawn;

  // Shows a window of `drawn` pixels on the digit strip from any sourceY, so a drum can rest
  // between two digits. It uses the render source chosen in Hud_DrawAimingPanel, and a DrawRecord
  // in between would replace it.
  void Roll(int i, int32_t sourceY) const {
    static constexpr widgets::LayoutTable kDrumX[6] = {
        {-37, -37, -60, -60, -60, -60}, {-25, -25, -41, -41, -41, -41},
        {-12, -12, -22, -22, -22, -22}, {2, 2, 2, 2, 2, 2},
        {14, 14, 21, 21, 21, 21},       {26, 26, 40, 40, 40, 40}};
    static constexpr widgets::LayoutTable kDrumDy = {-100, -100, -168, -168, -168, -168};
    prs_DrawBitmapRect(strip.left, sourceY, x0 + widgets::Hud_Pick(kDrumX[i]),
                       h + widgets::Hud_Pick(kDrumDy), strip.Width(), drawn);
  }
  void Digit(int i, int d) const { Roll(i, strip.top + d * strip.Height()); }
};

// The drums of the selected weapon, grey where the weapon has reached what they show.
void DrawWeaponDrums(const AimDrums& drums, const WeaponSlot& s, int rotation, int kind) {
  // An orientation packs the heading into its low 10 bits, in half degrees, and the elevation into
  // the bits above.
  const int aimedHeading = s.w.targetOrientation & 0x3FF;
  const int currentHeading = s.w.orientation & 0x3FF;
  const int aimedElevation = s.w.targetOrientation >> 10;
  const int currentElevation = s.w.orientation >> 10;
  // With a current elevation of 0 the heading alone decides. EnableAimControls makes the same test
  // for button 1005, so a change belongs in both.
  const bool headingReached = aimedHeading == currentHeading &&
                              (aimedElevation == currentElevation || currentElevation == 0);
  prs_SetConstantColor(headingReached ? 0xFFC0C0C0u : 0xFFFFFFFFu);
  // Whole degrees supply only the hundreds and tens. With rotation 2 an aimed 7 shows 357: the
  // digits 3 and 5, then the last drum at 6.5.
  const int32_t shown = Hud_DrumHeading(aimedHeading, rotation);
  drums.Digit(0, shown / 100 % 10);
  drums.Digit(1, shown / 10 % 10);
  drums.Roll(
      2, drums.strip.top + ((drums.strip.Height() * Hud_RollingDrumHalfDigits(aimedHeading)) >> 1));

  int32_t v;
  bool secondReached;
  if (kinds::AimsByElevation(kind)) {
    // The stored 0-63 is shown as 5-68.
    v = aimedElevation + 5;
    secondReached = aimedElevation == currentElevation || currentElevation == 0;
  } else {
    v = s.w.power;
    secondReached = true;  // one power byte: the aimed power is the power
  }
  prs_SetConstantColor(secondReached ? 0xFFC0C0C0u : 0xFFFFFFFFu);
  drums.Digit(3, v / 100 % 10);
  drums.Digit(4, v / 10 % 10);
  drums.Digit(5, v % 10);
}

// The right frame: the condition of the piece the weapon stands on.
void DrawHostBar(int w, const PlayerRecord& r, const WeaponSlot& s, int kind, int32_t x0,
                 int32_t h) {
  DrawRecord(105, x0 + widgets::Hud_Pick(kRightFrameX), h + widgets::Hud_Pick(kFrameDy));
  const int host = Hud_PieceAt(w, PlacementX(s.placement), PlacementZ(s.placement));
  if (host >= 0) {
    const CastlePiece& piece = r.pieces[host];
    const int32_t max = kinds::MaxHitPoints(PlacementKind(piece.placement));
    // Spreads the upper half of the host's health over the whole bar: 191 gives 127, and 127 or
    // less ends at the minimum of 1. The percentage does the same with hit points, so 750 of 1000
    // reads 50%.
    int32_t index = 2 * widgets::Hud_Health255(piece.hitPoints, max) - 255;
    if (index < 1) index = 1;
    int32_t percent = max > 0 ? piece.hitPoints * 200 / max - 100 : 1;
    if (percent < 1) percent = 1;
    ConditionBar(BarAt(kRightBarX), index, Phrase_Get(8 + kind), percent);
  } else {
    BarBackground(BarAt(kRightBarX));
    BarGlass(BarAt(kRightBarX));
  }
}

// The left frame: ready with the shot's cost, or the reload running.
void DrawReloadBar(const WeaponSlot& s, int kind, int32_t x0, int32_t h) {
  prs_SetConstantColor(0xFFFFFFFFu);
  DrawRecord(104, x0 + widgets::Hud_Pick(kLeftFrameX), h + widgets::Hud_Pick(kFrameDy));
  const Bar reload = BarAt(kLeftBarX);
  // The low 12 bits count the reload down to zero; the bits above them are masked off.
  const int32_t counter = s.state & 0xFFF;
  if (counter == 0) {
    ReadyBar(reload, Hud_ShownShotCost(kind));
  } else {
    BarBackground(reload);
    const int32_t span = Hud_ReloadSpan(kind);
    // The fill grows as the counter falls: width 106, span 160 and counter 40 give 106 - 26 = 80
    // pixels. A span of zero, or a counter above the span, ends as an empty bar.
    int32_t length = span > 0 ? reload.width - reload.width * counter / span : 0;
    if (length < 0) length = 0;
    BarPart(reload, length, 0xFFE0AA6Fu);
    if (length < reload.width) BarMark(reload, length);
    CentredText(reload.x + reload.width / 2, reload.y + TextOffset(), Phrase_Get(142), 0xFF000000u);
    BarGlass(reload);
  }
}

// The controls follow the weapon's state.
void EnableAimControls(const PlayerRecord& r, const WeaponSlot& s, int kind) {
  const int aimedHeading = s.w.targetOrientation & 0x3FF;
  const int currentHeading = s.w.orientation & 0x3FF;
  const int aimedElevation = s.w.targetOrientation >> 10;
  const int currentElevation = s.w.orientation >> 10;
  if (kinds::AimsByElevation(kind)) {
    // Each button goes dead at its end of the range: 0 and 63 for the elevation, 1 and 255 for the
    // power.
    Hud_SetWidgetEnabled(1014, aimedElevation != 0);
    Hud_SetWidgetEnabled(1013, aimedElevation != 63);
  } else {
    Hud_SetWidgetEnabled(1014, s.w.power != 1);
    Hud_SetWidgetEnabled(1013, s.w.power != 255);
  }
  const LevelRecord& lv = Level_Current();
  const int piece = g_Ui.selectedPiece;
  if (piece >= kPieceSlots) {
    Hud_DisableWidget(1004);
  } else {
    const CastlePiece& p = r.pieces[piece];
    const bool repairing = (p.state & 0x8000) != 0;
    const bool demolish = (p.state & 0x4000) == 0 && p.countdown != 0;
    const bool chapterLock =
        (g_Sim.chapter == 6 && g_Sim.level != 2) || widgets::Hud_ArcadeChapter78();
    Hud_SetWidgetEnabled(1003, !(repairing || demolish || s.w.demolish != 0 ||
                                 widgets::Hud_NightLocked() || chapterLock));
    const int32_t max = kinds::MaxHitPoints(PlacementKind(p.placement));
    // With phases[2] = 10 the limit is 600, and repair closes once tick / 16 passes it, from tick
    // 9616 on.
    const bool repairLate =
        static_cast<int32_t>(lv.phases[2]) * 60 < static_cast<int32_t>(g_Sim.tick / 16);
    Hud_SetWidgetEnabled(
        1004, !(p.hitPoints >= max || (p.state & 0x8000) != 0 || widgets::Hud_NightLocked() ||
                !Hud_LocalHasBuilding(20) || repairLate || Rules_IsArcadeVariant()));
  }
  const bool aimed = aimedHeading == currentHeading &&
                     (aimedElevation == currentElevation || currentElevation == 0);
  // Available only until the current orientation has caught up with the aimed one.
  Hud_SetWidgetEnabled(1005, !aimed);
  // Targets are allowed on every level: the level record has no byte that forbids them, so the
  // button, the marker and the target panel ask only for a target.
  Hud_SetWidgetEnabled(1006, HasTarget(s));
}

// The target marker on the enemy plan: the hit area inside the castle's box, an arrow on the
// plan's edge toward a target outside it.
void DrawTargetMarker(int w, const PlayerRecord& r, const WeaponSlot& s, int kind) {
  const int t = r.targetPlayer;
  if (!ValidPlayer(t) || t == w) return;
  // Drawn ahead of the target test, so the enemy castle shows even while no target is set.
  const int q = Hud_DrawEnemyCastlePlan(t);
  if (!HasTarget(s)) return;
  const PlayerRecord& tr = g_Players[t];
  const int32_t c = widgets::Hud_PlanCell();
  int32_t sx, sy;
  Hud_PlanSquare(1, &sx, &sy);
  // The middle of the plan square, 16 cells in from its corner. The offsets below start from the
  // centre of the castle's box because that is what lies here.
  const int32_t cx = sx + 16 * c + 1;
  const int32_t cy = sy + 16 * c + 1;
  // 256 world units are one cell: a target 512 units away, with cells of 8 pixels, lies 16 pixels
  // from the middle.
  int32_t dx = (s.w.targetX - BoxCentreX(tr)) * c >> 8;
  int32_t dz = (s.w.targetZ - BoxCentreZ(tr)) * c >> 8;
  // Compared in world coordinates, since the box is not turned along with the offsets below.
  const bool inside = s.w.targetX >= tr.boxXMin && s.w.targetX <= tr.boxXMax &&
                      s.w.targetZ >= tr.boxZMin && s.w.targetZ <= tr.boxZMax;
  Hud_TurnByRotation(tr.rotation, &dx, &dz);
  prs_SetConstantColor(0xA0FFFFFFu);
  if (!inside) {
    // A quarter turn is two octants, so adding 2 * q replaces TurnByPlan here. Octant 2 points
    // right: sin 1 and cos 0 put the arrow 15 cells right of the middle, and its sprite is record
    // 180.
    const int o = (Hud_TargetOctant(dx, dz) + 2 * q) & 7;
    const float angle = static_cast<float>(o) * 0.785398163f;
    const int32_t ax = cx + static_cast<int32_t>(15.0f * c * std::sin(angle));
    const int32_t ay = cy - static_cast<int32_t>(15.0f * c * std::cos(angle));
    const widgets::SpriteRect& arrow = widgets::Sprite_ForScreen(178 + o);
    prs_SetRenderSource(widgets::Sprite_Texture(arrow));
    prs_SetConstantColor(0xA0FFFFFFu);
    DrawSprite(arrow, ax - arrow.Width() / 2, ay - arrow.Height() / 2);
    return;
  }
  TurnByPlan(q, &dx, &dz);
  const WeaponEffect e = Hud_WeaponEffect(kind);
  if (e.flag == 0) {
    Fill(cx + dx - 1, cy + dz - 1, 3, 3, 0xA0FFFFFFu);
  } else {
    DrawDisc(static_cast<float>(cx + dx), static_cast<float>(cy + dz),
             static_cast<float>(e.radius * c >> 8));
  }
}

}  // namespace

void Hud_DrawAimingPanel() {
  static constexpr widgets::LayoutTable kDrumHeight = {14, 14, 23, 23, 23, 23};
  Hud_DrawCastlePlan();
  Render_Reset2D();
  // The drums select no texture of their own, so this has to follow the castle plan and come
  // before the first drum.
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kHudMiddleFrame]);
  const int32_t x0 = widgets::Hud_HalfWidth();
  const int32_t h = widgets::Hud_Height();
  const int32_t b = h - widgets::Hud_BarHeight();
  const AimDrums drums{x0, h, widgets::Sprite_ForScreen(20), widgets::Hud_Pick(kDrumHeight)};

  const int w = g_Sim.localPlayer & 3;
  const PlayerRecord& r = g_Players[w];
  const int slot = g_Ui.selectedWeapon;
  // With no weapon selected the drums read zero, and bars, buttons and target marker are left
  // alone.
  if (slot >= kWeaponSlots) {
    for (int i = 0; i < 6; ++i) drums.Digit(i, 0);
    DrawRecord(7, x0 + widgets::Hud_Pick(kPlateX), b + 13);
    return;
  }
  const WeaponSlot& s = r.weapons[slot];
  const int kind = PlacementKind(s.placement);
  DrawWeaponDrums(drums, s, r.rotation, kind);
  // The drums may leave the colour grey, which would carry over to the plate drawn on top of them.
  prs_SetConstantColor(0xFFFFFFFFu);
  DrawRecord(7, x0 + widgets::Hud_Pick(kPlateX), b + 13);

  DrawHostBar(w, r, s, kind, x0, h);
  DrawReloadBar(s, kind, x0, h);
  TickCrosshair();
  EnableAimControls(r, s, kind);
  DrawTargetMarker(w, r, s, kind);
}

void Hud_DrawTargetPanel() {
  static constexpr widgets::LayoutTable kMarkDy = {-51, -51, -91, -91, -91, -91};
  Hud_DrawCastlePlan();
  Render_Reset2D();
  const int32_t x0 = widgets::Hud_HalfWidth();
  const int32_t h = widgets::Hud_Height();
  const int32_t b = h - widgets::Hud_BarHeight();
  const widgets::SpriteRect& plate = widgets::Sprite_ForScreen(168);
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kHudMagicFrame]);
  DrawSprite(plate, x0 + widgets::Hud_Pick(kPlateX), b + 13);
  const int w = g_Sim.localPlayer & 3;
  const int t = g_Players[w].targetPlayer;
  const widgets::SpriteRect& mark = widgets::Sprite_ForScreen(12);
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kHudCompass]);
  // Takes the target player's colour, or the local player's own while the target is not a valid
  // player.
  prs_SetConstantColor(widgets::Hud_PlayerColour2(ValidPlayer(t) ? t : w));
  DrawSprite(mark, x0 - mark.Width() / 2, h + widgets::Hud_Pick(kMarkDy));
  if (!ValidPlayer(t) || t == w) return;  // every level allows targets (see the aiming panel)
  Hud_DrawEnemyCastlePlan(t);
  prs_SetConstantColor(0xFFFFFFFFu);
  DrawRecord(104, x0 + widgets::Hud_Pick(kLeftFrameX), h + widgets::Hud_Pick(kFrameDy));
  const Bar bar = BarAt(kLeftBarX);
  BarBackground(bar);
  // The pending item is added to the first phrase of a run, so items and phrases have to keep the
  // same order.
  CentredText(bar.x + bar.width / 2, bar.y + TextOffset(), Phrase_Get(403 + g_Ui.pendingSpellItem),
              0xFF000000u);
}

void Hud_DrawSpecialWeaponPanel() {
  static constexpr widgets::LayoutTable kCrossY = {300, 375, 480, 640, 750, 960};
  static constexpr widgets::LayoutTable kStateDy = {-100, -100, -170, -170, -170, -170};
  const int w = g_Sim.localPlayer & 3;
  const int slot = g_Ui.selectedWeapon;
  if (slot >= kWeaponSlots) return;
  const WeaponSlot& s = g_Players[w].weapons[slot];
  const int kind = PlacementKind(s.placement);
  Hud_DrawCastlePlan();
  Render_Reset2D();
  const int32_t x0 = widgets::Hud_HalfWidth();
  const int32_t h = widgets::Hud_Height();
  const int32_t b = h - widgets::Hud_BarHeight();
  const int flags = s.u.course >> 8;  // the order word's flag byte
  if (flags & 0x10)
    Crosshair(widgets::Hud_Width() / 2, widgets::Hud_Pick(kCrossY), widgets::Hud_Width() / 32,
              widgets::Hud_Height() / 16);
  prs_SetConstantColor(0xFFFFFFFFu);
  DrawRecord(103, x0 + widgets::Hud_Pick(kPlateX), b + 13);
  DrawRecord(105, x0 + widgets::Hud_Pick(kRightFrameX), h + widgets::Hud_Pick(kFrameDy));
  // Each hit takes 128 from the full 255: one leaves 127, shown as 49%, and two give -1, which is
  // raised to 1 and shown as 1%.
  int32_t v = 255 - 128 * s.u.hitCounter;
  if (v < 1) v = 1;
  int32_t percent = v * 100 / 255;
  if (percent < 1) percent = 1;
  ConditionBar(BarAt(kRightBarX), v, Phrase_Get(8 + kind), percent);
  // The top four bits hold the unit's state. All clear brings up the left frame with the cost;
  // otherwise bit 0x1000 chooses between two texts and that frame stays away.
  const int state = s.unitWord & 0xF000;
  widgets::Hud_SetFont(2);
  prs_SetTextMode(3);
  prs_SetConstantColor(0xFFFFFFFFu);
  if (state == 0) {
    prs_DrawText(x0, h + widgets::Hud_Pick(kStateDy), Phrase_Get(258));
    DrawRecord(104, x0 + widgets::Hud_Pick(kLeftFrameX), h + widgets::Hud_Pick(kFrameDy));
    int32_t cost = kinds::ShotCost(kinds::kZeppelin);
    if (!Hud_LocalHasBuilding(21)) cost = cost * 15 / 10;
    ReadyBar(BarAt(kLeftBarX), cost);
  } else {
    prs_DrawText(x0, h + widgets::Hud_Pick(kStateDy), Phrase_Get((state & 0x1000) ? 259 : 260));
  }
  // Ends a crosshair still running from the aiming panel, so that it does not come back when that
  // panel is next drawn.
  g_AimingView.aimIndicatorTime = -1.0f;
  Hud_EnableWidget(1003);
  Hud_SetWidgetEnabled(1005, (flags & 0xF0) == 0);
  // Bit 0x20 decides which of 1033 and 1034 is enabled. The blocks that follow can only be trusted
  // in this order: a clear bit 0x10 takes 1033 away again, and the last test overrules them all.
  if (flags & 0x20) {
    Hud_DisableWidget(1033);
    Hud_EnableWidget(1034);
  } else {
    Hud_DisableWidget(1034);
    Hud_EnableWidget(1033);
  }
  if (flags & 0x10) {
    Hud_EnableWidget(1030);
  } else {
    Hud_DisableWidget(1030);
    Hud_DisableWidget(1033);
  }
  // Either of the two top bits, or 0x2000 without 0x1000, locks the whole set.
  if ((s.unitWord & 0xC000) != 0 || (s.unitWord & 0x3000) == 0x2000) {
    for (int id : {1003, 1005, 1030, 1031, 1032, 1033, 1034}) Hud_DisableWidget(id);
  } else {
    Hud_EnableWidget(1031);
    Hud_EnableWidget(1032);
  }
}

}  // namespace ui
