/*
 * Draws the bottom strip of the game screens by painting back to front, so later calls cover
 * earlier ones and their order matters. Positions come from the middle of the screen and the top
 * of the bar, plus an offset that Hud_Pick takes from a layout table. The small query functions
 * turn grid cells, hit points, clock and ticks into plain numbers, and the two drawing functions
 * turn those into colours and rectangles. Player records, selection and event log are only read
 * here; what does change is the renderer's current source, colour and text mode, which carry over
 * from one call to the next.
 */
#include "game/ui/castle_plan.h"

#include "game/core/game_state.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/build_cursor.h"
#include "game/ui/event_log.h"
#include "game/ui/hud_draw.h"
#include "game/ui/ui_state.h"
#include "game/widgets/hud_layout.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/rich_text.h"
#include "game/widgets/screen_neighbours.h"
#include "renderer/include/prismara.h"

namespace ui {

namespace {

// X offsets count from the middle of the screen and kFrameY from the top of the bar. kSquareDx and
// kSquareDy are insets from the frame's corner to the square inside it, so a moved frame takes its
// square along.
constexpr widgets::LayoutTable kFrameLeftX = {-318, -380, -509, -509, -509, -509};
constexpr widgets::LayoutTable kFrameRightX = {197, 251, 306, 306, 306, 306};
constexpr widgets::LayoutTable kFrameY = {12, 22, 22, 22, 22, 22};
constexpr widgets::LayoutTable kSquareDx = {13, 13, 20, 20, 20, 20};
constexpr widgets::LayoutTable kSquareDy = {12, 12, 19, 19, 19, 19};
constexpr widgets::LayoutTable kSquareSide = {96, 96, 161, 161, 161, 161};

// Copies from whatever render source is current, so the caller must set the sprite's texture
// first.
void DrawSprite(const widgets::SpriteRect& r, int32_t x, int32_t y) {
  prs_DrawBitmapRect(r.left, r.top, x, y, r.Width(), r.Height());
}

// Leaves its colour set as the constant colour; code that draws in another colour afterwards has
// to set it again.
void Fill(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  prs_SetConstantColor(colour);
  prs_FillSolidRect(x, y, w, h);
}

}  // namespace

// Adds the frame's offset and the inset. With the first table entries the left square starts 318 -
// 13 = 305 pixels left of the middle and 12 + 12 = 24 below the bar's top. Any side other than 0
// counts as right.
void Hud_PlanSquare(int side, int32_t* x, int32_t* y) {
  const int32_t x0 = widgets::Hud_HalfWidth();
  const int32_t b = widgets::Hud_Height() - widgets::Hud_BarHeight();
  *x =
      x0 + widgets::Hud_Pick(side == 0 ? kFrameLeftX : kFrameRightX) + widgets::Hud_Pick(kSquareDx);
  *y = b + widgets::Hud_Pick(kFrameY) + widgets::Hud_Pick(kSquareDy);
}

// A grid entry is a piece slot only below kPieceSlots; higher values are markers and must not
// index the pieces array.
int Hud_PieceAt(int player, int x, int z) {
  const int idx = Castle_GridIndex(x, z);
  if (player < 0 || player >= kPlayers || idx < 0) return -1;
  const uint8_t v = g_Players[player].pieceGrid[idx];
  return v < kPieceSlots ? v : -1;
}

// Finds the host through the grid at the weapon's own cell, since the slot is not asked for a link
// to its piece. Bad player or slot numbers also give -1.
int32_t Hud_WeaponHostHealth(int player, int slot) {
  if (player < 0 || player >= kPlayers || slot < 0 || slot >= kWeaponSlots) return -1;
  const WeaponSlot& s = g_Players[player].weapons[slot];
  const int piece = Hud_PieceAt(player, PlacementX(s.placement), PlacementZ(s.placement));
  if (piece < 0) return -1;
  const CastlePiece& c = g_Players[player].pieces[piece];
  return widgets::Hud_Health255(c.hitPoints, kinds::MaxHitPoints(PlacementKind(c.placement)));
}

// The clock runs through 4096 steps per unit, and the mask keeps the angle within one cycle. The
// added 1024 starts it a quarter cycle in; the shifted sine then swings around 191.
uint32_t Hud_CursorPulseGrey(float clock) {
  const int32_t a = static_cast<int32_t>(clock * 4096.0f) + 1024;
  return static_cast<uint8_t>((Math_Sin(a & 4095) >> 6) + 191);
}

// Loses one level every two ticks: age 0 gives 255, age 100 gives 205, age 512 gives -1. The
// unsigned subtraction keeps the age right when the tick counter wraps.
int32_t Hud_MessageAlpha(uint32_t tick, int32_t messageTick) {
  return 255 - (static_cast<int32_t>(tick - static_cast<uint32_t>(messageTick)) >> 1);
}

void Hud_DrawCastlePlan() {
  static constexpr widgets::LayoutTable kCentreX4 = {-191, -191, -308, -308, -308, -308};
  static constexpr widgets::LayoutTable kCentreX5 = {45, 46, 74, 74, 74, 74};
  static constexpr widgets::LayoutTable kCentreY = {25, 25, 31, 31, 31, 31};
  const int32_t w = widgets::Hud_Width();
  const int32_t x0 = w / 2;
  const int32_t barHeight = widgets::Hud_BarHeight();
  const int32_t y0 = widgets::Hud_Height() - barHeight;
  const int32_t c = widgets::Hud_PlanCell();
  Render_Reset2D();
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kHudStoneFrame]);
  // The bar picture is wider than the view and is cropped evenly on both sides: a 1280 pixel view
  // of the 2048 picture starts at column 384.
  const int32_t pictureWidth = widgets::Ui_LargeArt() ? 2048 : 800;
  prs_DrawBitmapRect((pictureWidth - w) >> 1, 0, 0, y0, w, barHeight);

  const widgets::SpriteRect& frame = widgets::Sprite_ForScreen(3);
  prs_SetRenderSource(widgets::Sprite_Texture(frame));
  DrawSprite(frame, x0 + widgets::Hud_Pick(kFrameLeftX), y0 + widgets::Hud_Pick(kFrameY));
  DrawSprite(frame, x0 + widgets::Hud_Pick(kFrameRightX), y0 + widgets::Hud_Pick(kFrameY));
  const widgets::SpriteRect& centreA = widgets::Sprite_ForScreen(4);
  const widgets::SpriteRect& centreB = widgets::Sprite_ForScreen(5);
  // centreB is drawn from this source too, so both sprites must lie on the same texture.
  prs_SetRenderSource(widgets::Sprite_Texture(centreA));
  DrawSprite(centreA, x0 + widgets::Hud_Pick(kCentreX4), y0 + widgets::Hud_Pick(kCentreY));
  DrawSprite(centreB, x0 + widgets::Hud_Pick(kCentreX5), y0 + widgets::Hud_Pick(kCentreY));

  const int32_t side = widgets::Hud_Pick(kSquareSide);
  int32_t lx, ly, rx, ry;
  Hud_PlanSquare(0, &lx, &ly);
  Hud_PlanSquare(1, &rx, &ry);
  Fill(lx, ly, side, side, 0xFF000000u);
  Fill(rx, ry, side, side, 0xFF000000u);

  // The grid begins four cells below the top of the left square. One line more than there are
  // cells closes the far edge, and the extra pixel of length fills the corner.
  const int32_t gx = lx;
  const int32_t gy = ly + 4 * c;
  prs_SetConstantColor(0xFF404040u);
  for (int i = 0; i <= kGridW; ++i) prs_FillSolidRect(gx + i * c, gy, 1, kGridH * c + 1);
  for (int j = 0; j <= kGridH; ++j) prs_FillSolidRect(gx, gy + j * c, kGridW * c + 1, 1);

  // The mask keeps the index within 0-3.
  const int p = g_Sim.localPlayer & 3;
  const PlayerRecord& r = g_Players[p];
  // The lists are walked at most once around their pools, whatever their links say.
  int steps = 0;
  // Any link of kPieceSlots or more ends the list, which also covers an empty one.
  for (uint8_t i = r.pieceHead; i < kPieceSlots && steps < kPieceSlots; i = r.pieces[i].next) {
    ++steps;
    const CastlePiece& piece = r.pieces[i];
    const int kind = PlacementKind(piece.placement);
    const int32_t h = widgets::Hud_Health255(piece.hitPoints, kinds::MaxHitPoints(kind));
    const uint32_t colour = kind == kinds::kLavaCrater ? 0xFFF00000u : widgets::Hud_PieceRamp(h);
    // One pixel short of the full cells, so the grid lines stay visible. With 8 pixel cells, a
    // footprint of 2 at column 3 fills gx + 25 to gx + 39, and the next line is at gx + 40.
    const int32_t size = kinds::Footprint(kind) * c - 1;
    Fill(gx + 1 + PlacementX(piece.placement) * c, gy + 1 + PlacementZ(piece.placement) * c, size,
         size, colour);
  }
  steps = 0;
  // Drawn after the pieces so that weapons show on top of them. Units are skipped.
  for (uint8_t i = r.weaponHead; i < kWeaponSlots && steps < kWeaponSlots; i = r.weapons[i].next) {
    ++steps;
    const WeaponSlot& s = r.weapons[i];
    const int kind = PlacementKind(s.placement);
    if (kinds::IsUnit(kind)) continue;
    // The colour tells the health of the piece underneath, not the weapon's own; without a piece
    // it falls to the low end.
    int32_t h = Hud_WeaponHostHealth(p, i);
    if (h < 0) h = 1;
    // Spreads the upper half of the health over the whole ramp: 255 stays 255, 200 gives 145, and
    // 128 or less gives 1.
    int32_t index = 2 * h - 255;
    if (index < 1) index = 1;
    const int32_t size = kinds::Footprint(kind) * c - 1;
    Fill(gx + 1 + PlacementX(s.placement) * c, gy + 1 + PlacementZ(s.placement) * c, size, size,
         widgets::Hud_WeaponRamp(index));
  }

  const int screen = ML_MenueTyp;
  if (screen == kScreenGameMenu || screen == kScreenCastleView || screen == kScreenAiming) {
    const int cx = g_Ui.cellX;
    const int cz = g_Ui.cellZ;
    const int idx = Castle_GridIndex(cx, cz);
    if (idx >= 0 && r.pieceGrid[idx] < kReservedCell) {
      const uint32_t g = Hud_CursorPulseGrey(AnimClock_Seconds());
      // The multiplication repeats the grey in red, green and blue: 191 becomes 0xFFBFBFBF.
      const uint32_t colour = 0xFF000000u + g * 0x10101u;
      // The build cursor's frame size: what the cursor selected, so a weapon standing on a
      // piece is framed by its own footprint, not the piece's.
      const int fw = g_BuildCursor.frameWidth;
      const int fh = g_BuildCursor.frameHeight;
      const int32_t ox = gx + 1;
      const int32_t oy = gy + 1;
      // Four bars, two pixels thick, lie on the surrounding grid lines and one pixel beyond,
      // leaving the coloured cells uncovered. The 3 added to the length makes them meet at the
      // corners.
      Fill(ox + cx * c - 2, oy + cz * c - 2, fw * c + 3, 2, colour);
      Fill(ox + cx * c - 2, oy + (cz + fh) * c - 1, fw * c + 3, 2, colour);
      Fill(ox + cx * c - 2, oy + cz * c - 2, 2, fh * c + 3, colour);
      Fill(ox + (cx + fw) * c - 1, oy + cz * c - 2, 2, fh * c + 3, colour);
    }
  }
  if (g_Sim.chapter == 6 && screen != kScreenTutorial) {
    widgets::Panel_DrawBackground(4, 5, widgets::Ui_LargeArt() ? 211 : 155, 104);
  }
}

void Hud_DrawEventLog() {
  static constexpr widgets::LayoutTable kLy = {-24, -24, -40, -40, -40, -40};
  static constexpr widgets::LayoutTable kLeft = {-186, -186, -297, -297, -297, -297};
  static constexpr widgets::LayoutTable kMiddle = {-165, -165, -266, -266, -266, -266};
  static constexpr widgets::LayoutTable kRight = {164, 164, 266, 266, 266, 266};
  const int32_t w = widgets::Hud_Width();
  const int32_t h = widgets::Hud_Height();
  const int32_t x0 = w / 2;
  const int32_t ly = widgets::Hud_Pick(kLy);
  const int32_t barY = h + ly;
  const int32_t left = x0 + widgets::Hud_Pick(kLeft);
  const int32_t middle = x0 + widgets::Hud_Pick(kMiddle);
  const int32_t right = x0 + widgets::Hud_Pick(kRight);
  const bool large = widgets::Ui_LargeArt();
  const int32_t indent = large ? 22 : 20;
  const int history = large ? 10 : 7;
  const widgets::SpriteRect& capL = widgets::Sprite_ForScreen(25);
  const widgets::SpriteRect& mid = widgets::Sprite_ForScreen(26);
  const widgets::SpriteRect& capR = widgets::Sprite_ForScreen(27);

  Render_Reset2D();
  // The middle part and the right cap use this source as well, so all three sprites must share a
  // texture.
  prs_SetRenderSource(widgets::Sprite_Texture(capL));
  DrawSprite(capL, left, barY);
  prs_StretchBitmapRect(mid.left, mid.top, middle, barY, mid.Width(), mid.Height(), right - middle,
                        mid.Height());
  DrawSprite(capR, right, barY);

  prs_SetConstantColor(0xFFFFFFFFu);
  widgets::Hud_SetFont(2);
  const EventLog& log = g_EventLog;
  // Checks the index before it is used on the log's arrays, here and in the history below.
  const bool any = log.live > 0 && log.newest >= 0 && log.newest < kMessageEntries;
  if (any) {
    const int32_t alpha = Hud_MessageAlpha(g_Sim.tick, log.times[log.newest]);
    // A negative alpha must not reach the shift: -1 would become 0xFF and show the faded message
    // at full strength.
    if (alpha >= 0) {
      prs_SetTextMode(1);
      prs_SetConstantColor(static_cast<uint32_t>(alpha) << 24 | 0xFFFFFFu);
      prs_DrawText(left + indent, barY + 6, EventLog_Text(log.newest));
    }
  }
  if (!(g_Game.pauseFlag != 0 || g_Hud.historySwitch != 0)) return;

  const int32_t quarter = h / 4;
  // The right edge mirrors the left about the middle. This also covers the newest line drawn
  // above, which the history loop draws again as its first entry.
  Fill(left + 14, h - ly - w / 4, (2 * x0 - left - 14) - (left + 14), w / 4, 0xFF000000u);
  prs_SetConstantColor(0xFFFFFFFFu);
  prs_SetRenderSource(widgets::Sprite_Texture(capL));
  const int32_t halfL = capL.Height() / 2;
  const int32_t halfM = mid.Height() / 2;
  const int32_t halfR = capR.Height() / 2;
  const int32_t top = barY - quarter;
  // Upper halves, a quarter screen higher.
  prs_DrawBitmapRect(capL.left, capL.top, left, top, capL.Width(), halfL + 1);
  prs_StretchBitmapRect(mid.left, mid.top, middle, top, mid.Width(), halfM - 1, right - middle,
                        halfM - 1);
  prs_DrawBitmapRect(capR.left, capR.top, right, top, capR.Width(), halfR);
  // The sides: the caps' middle rows stretched down to the bar.
  prs_StretchBitmapRect(capL.left + 2, capL.top + halfL + 1, left + 2, top + halfL + 1,
                        capL.Width() - 2, 1, capL.Width() - 2, quarter);
  prs_StretchBitmapRect(capR.left, capR.top + halfR, right, top + halfR, capR.Width() - 2, 1,
                        capR.Width() - 2, quarter);
  // Lower halves in place.
  prs_DrawBitmapRect(capL.left, capL.top + halfL, left, barY + halfL, capL.Width(),
                     capL.Height() - halfL);
  prs_StretchBitmapRect(mid.left, mid.top + halfM + 1, middle, barY + halfM + 1, mid.Width(),
                        mid.Height() - halfM - 1, right - middle, mid.Height() - halfM - 1);
  prs_DrawBitmapRect(capR.left, capR.top + halfR, right, barY + halfR, capR.Width(),
                     capR.Height() - halfR);

  if (!any) return;
  prs_SetConstantColor(0xC8FFFFFFu);
  prs_SetTextMode(1);
  int index = log.newest;
  const int lines = log.live < history ? log.live : history;
  for (int k = 0; k < lines; ++k) {
    prs_DrawText(left + indent, barY + 6 - 20 * k, EventLog_Text(index));
    if (index == log.oldest) break;
    index = index == 0 ? kMessageEntries - 1 : index - 1;
  }
}

}  // namespace ui
