/*
 * Draws the 2D layer of a frame. Hud_Draw reads the screen type, draws the shared underlay, runs
 * that screen's branch, and finishes with the talking head and the chat input line. The renderer's
 * colour, font and text mode are shared state, so a helper sets what it needs and may leave it
 * changed for the next one. Order decides what lies on top: what is drawn later covers what came
 * before.
 */
#include "game/ui/hud_draw.h"

#include <cstdio>

#include "game/core/display_modes.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/profile_file.h"
#include "game/sim/sim_state.h"
#include "game/sim/sound_hooks.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/world_rules.h"
#include "game/ui/aiming_panel.h"
#include "game/ui/briefing_screens.h"
#include "game/ui/castle_plan.h"
#include "game/ui/chat_panels.h"
#include "game/ui/compass.h"
#include "game/ui/hotkeys.h"
#include "game/ui/info_panels.h"
#include "game/ui/maintenance_panel.h"
#include "game/ui/options_panel.h"
#include "game/ui/popup_rows.h"
#include "game/ui/screen_switch.h"
#include "game/ui/shop_panel.h"
#include "game/ui/side_column.h"
#include "game/ui/status_panel.h"
#include "game/ui/ui_state.h"
#include "game/ui/weapon_bar.h"
#include "game/widgets/hud_layout.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/widget_list.h"
#include "renderer/include/prismara.h"

namespace ui {

HudState g_Hud;

namespace {

constexpr uint32_t kLimitRed = 0xFFF03232u;

void DrawSprite(const widgets::SpriteRect& r, int32_t x, int32_t y) {
  prs_DrawBitmapRect(r.left, r.top, x, y, r.Width(), r.Height());
}

// The shared ending of several screens. Labels follow the widgets so that their text lands on top
// of the buttons, and the event log comes last.
void Tail() {
  widgets::Widget_DrawAll();
  Hud_DrawSideButtonLabels();
  Hud_DrawWeaponBarLabels();
  Hud_DrawEventLog();
}

// A page whose building was lost while it is open goes back to the game view.
void LeavePage() {
  Input_ResetState();
  // This runs in the middle of a frame. The caller goes on with the branch it is in, and the new
  // type takes effect for Hud_Draw on its next call.
  Screen_SetType(Screen_LastGameView());
}

void DebugLine(int32_t x, int32_t y, const char* format, int32_t value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  prs_DrawText(x, y, text);
}

}  // namespace

void Hud_DrawDebugOverlay() {
  // The mask keeps the index in 0-3 whatever localPlayer holds.
  const int w = g_Sim.localPlayer & 3;
  const PlayerRecord& r = g_Players[w];
  prs_SetConstantColor(0xFFFF0000u);
  prs_DrawText(0, 0, "DEBUG_MODE");
  if (Level_Current().skill[w] != 0) {
    prs_SetConstantColor(0x80FFFFFFu);
    DebugLine(10, 150, "Off: %d", r.budgets[kBudgetWeapons]);
    DebugLine(10, 170, "Def: %d", r.budgets[kBudgetWalls]);
    DebugLine(10, 190, "F&E: %d", r.budgets[kBudgetResearch]);
    DebugLine(10, 210, "Bau: %d", r.budgets[kBudgetPieces]);
  }
  prs_SetConstantColor(0xFFFFBE50u);
  char text[64];
  std::snprintf(text, sizeof text, "Talvar_Sub: %d / %d", g_Sim.levelPart, 2);
  prs_DrawText(10, 30, text);
  DebugLine(10, 80, "Musik: %d", g_Profile.musicVolume);
  DebugLine(10, 100, "Effekte: %d", g_Profile.effectVolume);
  DebugLine(10, 120, "Sprache: %d", g_Profile.speechVolume);
  DebugLine(10, 400, "Schaden: %d Gold", r.damageDone);
  for (int p = 0; p < kPlayers; ++p) {
    // One line per player, 20 pixels apart from y 300, so player 2 is at y 340.
    DebugLine(10, 300 + 20 * p, "Girokonto: %d Gold", g_Players[p].reserved);
  }
  Hud_ResetViewport();
}

bool Hud_LocalHasBuilding(int kind) {
  return widgets::Hud_HasFinishedBuilding(g_Sim.localPlayer, kind);
}

// Reads the display size on each call, so a changed resolution is picked up the next time it runs.
void Hud_ResetViewport() {
  prs_SetScreenDimensions(0, 0, g_Display.width, g_Display.height, kHudNear, kHudFar);
}

// The text position is the dial's corner plus half its side. The first two layouts belong to the
// 50 pixel dial (12 + 25 = 37) and the other four to the 80 pixel one (20 + 40 = 60), so Hud_Pick
// and Ui_LargeArt must change over at the same width. Changing a side or a corner means changing
// the text tables too.
void Hud_DrawCountdown(int32_t value, uint32_t colour) {
  static constexpr widgets::LayoutTable kX = {12, 16, 20, 25, 32, 40};
  static constexpr widgets::LayoutTable kY = {12, 16, 20, 25, 32, 40};
  static constexpr widgets::LayoutTable kTextX = {37, 41, 60, 65, 72, 80};
  static constexpr widgets::LayoutTable kTextY = {25, 29, 40, 45, 52, 60};
  Render_Reset2D();
  prs_SetConstantColor(0xFFFFFFFFu);
  prs_SetRenderSource(Level_CountdownDial());
  const int32_t side = widgets::Ui_LargeArt() ? 80 : 50;
  prs_DrawBitmapRect(0, 0, widgets::Hud_Pick(kX), widgets::Hud_Pick(kY), side, side);
  prs_SetConstantColor(colour);
  widgets::Hud_SetFont(3);
  prs_SetTextMode(3);
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  prs_DrawText(widgets::Hud_Pick(kTextX), widgets::Hud_Pick(kTextY), text);
}

void Hud_DrawStatusBar() {
  static constexpr widgets::LayoutTable kIcon0X = {-186, -186, -248, -248, -248, -248};
  static constexpr widgets::LayoutTable kIcon0Y = {10, 10, 5, 5, 5, 5};
  static constexpr widgets::LayoutTable kIcon1X = {-23, -23, -34, -34, -34, -34};
  static constexpr widgets::LayoutTable kIcon1Y = {8, 8, 7, 7, 7, 7};
  static constexpr widgets::LayoutTable kIcon2X = {114, 114, 139, 139, 139, 139};
  static constexpr widgets::LayoutTable kIcon2Y = {12, 12, 13, 13, 13, 13};
  static constexpr widgets::LayoutTable kTextY = {8, 8, 14, 14, 14, 14};
  static constexpr widgets::LayoutTable kGoldX = {-160, -160, -200, -200, -200, -200};
  static constexpr widgets::LayoutTable kWeaponsX = {142, 142, 182, 182, 182, 182};
  Render_Reset2D();
  // The x offsets count from the middle of the screen: with a half width of 512 and an offset of
  // -248 the first icon starts at x 264.
  const int32_t base = widgets::Hud_HalfWidth();
  const widgets::SpriteRect& r0 = widgets::Sprite_ForScreen(0);
  const widgets::SpriteRect& r1 = widgets::Sprite_ForScreen(1);
  const widgets::SpriteRect& r2 = widgets::Sprite_ForScreen(2);
  // The source is set once, from record 2, for all three icons, so records 0 and 1 have to lie on
  // the same texture.
  prs_SetRenderSource(widgets::Sprite_Texture(r2));
  DrawSprite(r0, base + widgets::Hud_Pick(kIcon0X), widgets::Hud_Pick(kIcon0Y));
  DrawSprite(r1, base + widgets::Hud_Pick(kIcon1X), widgets::Hud_Pick(kIcon1Y));
  DrawSprite(r2, base + widgets::Hud_Pick(kIcon2X), widgets::Hud_Pick(kIcon2Y));

  const int w = g_Sim.localPlayer & 3;
  const PlayerRecord& r = g_Players[w];
  prs_SetTextMode(1);
  prs_SetConstantColor(0xFFFFFFFFu);
  char text[48];
  const int32_t y = widgets::Hud_Pick(kTextY);
  std::snprintf(text, sizeof text, "%d (%d%%)", widgets::Hud_ShownGold(w), r.taxRate);
  prs_DrawText(base + widgets::Hud_Pick(kGoldX), y, text);
  std::snprintf(text, sizeof text, "%d (%d)", r.population, r.populationCap);
  // Red marks a limit that is reached, not only one that is passed: 49 of 50 is white, 50 of 50 is
  // red.
  prs_SetConstantColor(r.population < r.populationCap ? 0xFFFFFFFFu : kLimitRed);
  prs_DrawText(base - 6, y, text);
  // Weapons still in production count against the limit: 3 finished and 2 in production with a
  // limit of 5 show as "5 (5)" in red.
  const int weapons = r.weaponCount + r.producing;
  std::snprintf(text, sizeof text, "%d (%d)", weapons, r.weaponLimit);
  prs_SetConstantColor(weapons < r.weaponLimit ? 0xFFFFFFFFu : kLimitRed);
  prs_DrawText(base + widgets::Hud_Pick(kWeaponsX), y, text);
  prs_SetConstantColor(0xFFFFFFFFu);

  if (g_Sim.chapter == 5 && g_Sim.level > 8) {
    const int32_t remaining = Hud_PeriodRemaining();
    // The sample plays only on a frame where the value drops. Going from 11 to 10 plays it once,
    // and further frames at 10 are silent because lastCountdown is then 10 as well. When a new
    // turn raises the value nothing plays, and the stored value rises with it, ready for the next
    // run down.
    if (remaining < g_Hud.lastCountdown && remaining <= 10) Sound_PlaySample(kSampleCountdown);
    g_Hud.lastCountdown = remaining;
    Hud_DrawCountdown(remaining, widgets::Hud_PlayerColour(w));
  }
  // This dial has the same place on the screen as the period dial, so it covers that one when both
  // are live.
  const int best = Hud_SuperweaponShown();
  if (best >= 0)
    Hud_DrawCountdown(g_Sim.superweaponCountdown[best], widgets::Hud_PlayerColour(best));
}

// Takes the elapsed seconds, at 16 ticks each, from the end of the current turn. With turnCounter
// 2, a length of 60 and tick 2720 it gives 3 * 60 - 170 = 10. The result falls below 0 if the
// ticks run past that end before the counter moves on.
int32_t Hud_PeriodRemaining() {
  const int32_t length = g_Sim.hotseatTurnLength;
  return (g_World.turnCounter + 1) * length -
         static_cast<int32_t>(static_cast<int32_t>(g_Sim.tick) >> 4);
}

// Values of 0 or less and of 255 or more do not count as live. The strict comparison lets the
// lower player number win a tie. Countdowns of 0, 40, 255 and 12 give player 3.
int Hud_SuperweaponShown() {
  int best = -1;
  for (int p = 0; p < kPlayers; ++p) {
    const int32_t v = g_Sim.superweaponCountdown[p];
    if (v > 0 && v < 255 && (best < 0 || v < g_Sim.superweaponCountdown[best])) best = p;
  }
  return best;
}

namespace {

// What lies under every screen's own drawing: the status bar, the chat ticker, the debug overlay.
void DrawUnderlay(int screen) {
  if (screen != kScreenDebug && screen != kScreenMainMenu && screen != kScreenSpectator)
    Hud_DrawStatusBar();
  if (screen == kScreenCastleView || screen == kScreenAiming || screen == kScreenSpecialWeapon ||
      screen == kScreenSpectator)
    Hud_DrawChatTicker();
  // A countdown dial leaves font 3 and text mode 3 behind, so the base font, mode and colour are
  // set again before the debug text and the screen's own drawing.
  widgets::Hud_SetFont(0);
  prs_SetTextMode(1);
  prs_SetConstantColor(0x80FFFFFFu);
  if (screen == kScreenDebug) Hud_DrawDebugOverlay();
  Hud_ResetViewport();
}

// The game menu; the shop pages close when their building is gone.
void DrawGameMenu() {
  Hud_UpdateSideButtons();
  Hud_DrawStatusPanel();
  Hud_DrawCompass();
  Hud_UpdatePopupRows();
  // Popup 15 depends on a finished building of kind 27 and popup 16 on kind 26. The test runs on
  // every frame of the menu, so losing the building while the page is open is noticed at the next
  // draw.
  const int popup = g_Ui.openPopup;
  if ((popup == 15 && !Hud_LocalHasBuilding(27)) || (popup == 16 && !Hud_LocalHasBuilding(26))) {
    LeavePage();
  }
  widgets::Widget_DrawAll();
  Hud_DrawSideButtonLabels();
  Hud_DrawShopListLabels();
  Hud_DrawShopPanel();
  Hud_DrawEventLog();
}

void DrawWeaponScreen(int screen) {
  Hud_UpdateSideButtons();
  Hud_DrawCompass();
  Hud_UpdateWeaponBar();
  // The panel below needs the full-screen viewport, whatever the calls above have set.
  Hud_ResetViewport();
  if (screen == kScreenAiming) {
    Hud_DrawAimingPanel();
  } else {
    Hud_DrawSpecialWeaponPanel();
  }
  Tail();
}

void DrawGameInfo() {
  Hud_UpdateSideButtons();
  Hud_DrawStatusPanel();
  Hud_DrawCompass();
  Hud_UpdateWeaponBar();
  widgets::Widget_DrawAll();
  Hud_DrawSideButtonLabels();
  Hud_DrawWeaponBarLabels();
  Hud_DrawEventLog();
  // Drawn last, so the panel covers the widgets, labels and event log where they overlap.
  Hud_DrawGameInfoPanel();
}

}  // namespace

int Hud_Draw() {
  // Kept in a local because LeavePage can change the screen type during the switch, while the
  // underlay and the branch must agree on one screen for the whole frame.
  const int screen = ML_MenueTyp;
  DrawUnderlay(screen);
  switch (screen) {
    case kScreenDebug:
    case kScreenUnused:
    case kScreenMainMenu: widgets::Widget_DrawAll(); break;
    case kScreenGameMenu: DrawGameMenu(); break;
    case kScreenCastleView:
      Hud_UpdateSideButtons();
      Hud_DrawStatusPanel();
      Hud_DrawCompass();
      Hud_UpdateWeaponBar();
      Tail();
      break;
    case kScreenPlacement:
      widgets::Widget_DrawAll();
      Hud_DrawPlacementCompass();
      break;
    case kScreenAiming:
    case kScreenSpecialWeapon: DrawWeaponScreen(screen); break;
    case kScreenMaintenance:
      Hud_UpdateWeaponBar();
      // Without a finished building of kind 20 the panel is skipped, but the widgets, labels and
      // log are still drawn in this frame.
      if (!Hud_LocalHasBuilding(20)) {
        LeavePage();
      } else {
        Hud_DrawMaintenancePanel();
      }
      Tail();
      break;
    case kScreenTargetChoice:
      Hud_UpdateSideButtons();
      Hud_DrawTargetPanel();
      Hud_DrawCompass();
      Hud_UpdateWeaponBar();
      Tail();
      break;
    case kScreenTutorial: Tutorial_Draw(); break;
    case kScreenGameInfo: DrawGameInfo(); break;
    case kScreenBriefing:
      // The panel paints its own background, so the widgets have to follow it or they would be
      // hidden beneath.
      Hud_DrawBriefingPanel();
      widgets::Widget_DrawAll();
      Hud_DrawCompass();
      break;
    case kScreenGameOptions:
      Hud_UpdateWeaponBar();
      Hud_DrawOptionsPanel();
      Tail();
      break;
    // Types without a case, such as the spectator and help screens, get only the underlay, the
    // talking head and the chat line from here.
    default: break;
  }
  Speech_UpdateHeadClip();
  // Comes after every screen's drawing, so an open input line stays visible on top.
  if (g_ChatLine.open) Hud_DrawChatInputPanel();
  return 0;
}

}  // namespace ui
