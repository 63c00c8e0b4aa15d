/*
 * Builds, draws and handles clicks for two screens that each consist of a single click area
 * covering the display. The build functions set the right button hooks and add the area; its click
 * callback then either leaves for the castle view or moves g_Ui.viewedPlayer on. The draw
 * functions read that state afresh, so a changed viewed player appears on the next draw.
 */
#include "game/ui/overlay_screens.h"

#include "game/core/display_modes.h"
#include "game/sim/level_record.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/button_callbacks.h"
#include "game/ui/castle_plan.h"
#include "game/ui/compass.h"
#include "game/ui/screen_switch.h"
#include "game/ui/ui_state.h"
#include "game/widgets/hud_layout.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/screen_neighbours.h"
#include "renderer/include/prismara.h"

namespace ui {

namespace {

constexpr int kTextRow[6] = {300, 375, 480, 640, 750, 960};
constexpr int kHelpWidth = 640;
constexpr int kHelpHeight = 480;
constexpr int kArmsSize = 64;

// The area takes the display size at the moment it is built.
UiWidget* FullScreenArea(UiWidgetCallback click) {
  UiWidget* w = widgets::Widget_Create();
  w->kind = kWidgetHotArea;
  w->x = 0;
  w->y = 0;
  w->width = g_Display.width;
  w->height = g_Display.height;
  w->click = click;
  widgets::Widget_Add(w);
  return w;
}

// Clears both hooks, so that those set for another screen do not stay in force over the help
// picture.
void NoRightHooks() { widgets::Widget_SetRightHooks(nullptr, nullptr); }

int Column() {
  const int i = g_Display.modeIndex;
  return i < 0 ? 0 : (i > 5 ? 5 : i);
}

}  // namespace

int Spectator_TextRow(int column) { return kTextRow[column < 0 ? 0 : (column > 5 ? 5 : column)]; }

// Tries up to kPlayers steps and skips players whose platform is 255. Adding kPlayers before the
// mask keeps the sum from going negative when player 0 steps by -1.
int Spectator_StepPlayer(int from, int direction) {
  int p = from & 3;
  for (int i = 0; i < kPlayers; ++i) {
    p = (p + direction + kPlayers) & 3;
    if (Level_Current().platform[p] != 255) return p;
  }
  return from & 3;
}

void HelpScreen_Build() {
  NoRightHooks();
  FullScreenArea(&HelpScreen_OnClick);
}

// Returns 1 after switching screens, whereas Spectator_OnClick returns 0 because its screen stays.
int HelpScreen_OnClick(UiWidget*) {
  Screen_SetType(kScreenCastleView);
  return 1;
}

void HelpScreen_Draw() {
  const bool large = widgets::Ui_LargeArt();
  const int centre = g_Display.width / 2;
  const int height = g_Display.height;
  Render_Reset2D();
  Hud_DrawCastlePlan();
  prs_SetConstantColor(0xFFFFFFFFu);
  const widgets::SpriteRect& frame = widgets::Sprite_ForScreen(6);
  prs_SetRenderSource(widgets::Sprite_Texture(frame));
  prs_DrawBitmapRect(frame.left, frame.top, centre - (large ? 76 : 47),
                     height - (large ? 224 : 140) + 13, frame.Width(), frame.Height());
  // Without a coat of arms the frame stays empty; the help picture below is optional in the same
  // way.
  if (TextureHandle arms = Level_CoatOfArms(g_Sim.localPlayer & 3)) {
    prs_SetRenderSource(arms);
    prs_DrawBitmapRect(0, 0, centre - 32, height - (large ? 117 : 80), kArmsSize, kArmsSize);
  }
  Hud_DrawEventLog();
  if (TextureHandle help = Level_HelpPicture()) {
    // The message bar leaves its text colour behind (a fading alpha, or the history's grey):
    // drawn in it, the picture would come out tinted and see-through.
    prs_SetConstantColor(0xFFFFFFFFu);
    prs_SetRenderSource(help);
    prs_DrawBitmapRect(0, 0, centre - kHelpWidth / 2, height / 2 - kHelpHeight / 2, kHelpWidth,
                       kHelpHeight);
  }
}

void Spectator_Build() {
  g_Clicks.aimFreeLook = 0;
  widgets::Widget_SetRightHooks(&Camera_OnRightDrag, &Camera_OnRightRelease);
  FullScreenArea(&Spectator_OnClick);
}

int Spectator_OnClick(UiWidget*) {
  g_Ui.viewedPlayer = static_cast<uint8_t>(Spectator_StepPlayer(g_Ui.viewedPlayer, 1));
  return 0;
}

void Spectator_Draw() {
  const int f = widgets::Ui_LargeArt() ? 20 : 16;
  // The row is the middle between two lines of text: at 480 with an f of 16 they are drawn at 464
  // and 496.
  const int y0 = Spectator_TextRow(Column());
  const int w = g_Display.width;
  const int h = g_Display.height;
  Render_Reset2D();
  prs_SetConstantColor(0xFFFFFFFFu);
  if (FontHandle font = UiFont_Outlined()) prs_SetFont(font);
  prs_SetTextMode(3);
  prs_DrawText(w / 2, y0 - f, Phrase_Get(474));
  prs_DrawText(w / 2, y0 + f, Phrase_Get(475));
  prs_SetTextMode(1);
  prs_DrawText(f, f, Phrase_Get(569));
  prs_DrawText(f, 2 * f, Phrase_Get(570));
  const int v = g_Ui.viewedPlayer & 3;
  // The name and its companion line appear just for a player that takes part in the level.
  if (Level_Current().platform[v] != 255) {
    prs_SetTextMode(2);
    prs_DrawText(w - f, h - 2 * f, Phrase_Get(109 + (g_Players[v].researchScript & 3)));
    prs_SetConstantColor(widgets::Hud_PlayerColour(v));
    prs_DrawText(w - f, h - 3 * f, g_PlayerNames[v]);
    // White is restored so that the player's colour does not carry over into the compass.
    prs_SetConstantColor(0xFFFFFFFFu);
  }
  prs_SetTextMode(1);
  Hud_DrawCompass();
}

}  // namespace ui
