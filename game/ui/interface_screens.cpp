/*
 * Defines what happens when a screen of the interface is entered or left, and hands these steps to
 * the common screen table as rows. A build step puts together the groups of controls its screen
 * needs, and a leave step undoes or follows up what its build step began. The draw column is empty
 * in all rows.
 */
#include "game/ui/ui_install.h"

#include <numbers>

#include "game/core/input_window.h"
#include "game/core/ui_services.h"
#include "game/sim/int_math.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/ui/hotkeys.h"
#include "game/ui/screen_builders.h"
#include "game/ui/ui_state.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/screen_table.h"

namespace ui {

namespace {

void Tutorial() {
  if (g_Sim.chapter == 6) Hud_BuildTutorialButton();
}

void SelectWeaponIfNone() {
  // A weapon chosen earlier is kept; the search runs only when none is selected.
  if (g_Ui.selectedWeapon == kNone) ::Cursor_SelectNextWeapon();
}

// Points the orbit camera by the angle of the middle of the local player's castle box. The code
// treats the integer angle as 4096 steps to a full turn and adds a quarter turn: 1024 steps become
// pi / 2 + pi / 2 = pi.
void ResetCastleOrbit() {
  const PlayerRecord& r = g_Players[g_Sim.localPlayer & 3];
  const int32_t cx = (static_cast<int32_t>(r.boxXMin) + r.boxXMax) >> 1;
  const int32_t cz = (static_cast<int32_t>(r.boxZMin) + r.boxZMax) >> 1;
  const int32_t a = Math_IntAtan2(cx, -cz);
  const float yaw = static_cast<float>(a) / 4096.0f * 2.0f * std::numbers::pi_v<float> +
                    std::numbers::pi_v<float> / 2.0f;
  Camera_SetCastleOrbit(0.5f, 150.0f, 0.8f, 600.0f, yaw);
}

// Leave steps.
void LeavePlacement() {
  Input_ShowCursor();
  Placement_End();
}
void LeaveBriefing() {
  Camera_BeginMove();
  ResetCastleOrbit();
}

// Build steps.
void BuildGameMenu() {
  Hud_BuildCommonControls();
  Hud_BuildPopupRows();
  Hud_BuildBackButton();
  Hud_BuildSideButtons();
  Tutorial();
}
void BuildCastleView() {
  // Coming back from a page to the castle view it was opened from starts no new camera move.
  if (g_Ui.lastGameView != kScreenCastleView) Camera_BeginMove();
  Hud_BuildCommonControls();
  Hud_BuildWeaponBar();
  Hud_BuildSideButtons();
  Tutorial();
}
void BuildPlacement() {
  Camera_BeginMove();
  Input_HideCursor();
  Hud_BuildPlacementArea();
  // Placement begins only once its area has been built, and LeavePlacement ends it.
  Placement_Begin();
}
void BuildAiming() {
  Camera_BeginMove();
  Hud_BuildWeaponBar();
  // Placed between the two builds, so a weapon has been looked for before the aiming controls are
  // made.
  SelectWeaponIfNone();
  Hud_BuildAimingControls();
  Hud_BuildSideButtons();
  Tutorial();
}
void BuildSpecialWeapon() {
  // As in the castle view, the camera move is skipped when this was already the last game view.
  if (g_Ui.lastGameView != kScreenSpecialWeapon) Camera_BeginMove();
  Hud_BuildWeaponBar();
  SelectWeaponIfNone();
  Hud_BuildSpecialWeaponControls();
  Hud_BuildSideButtons();
  Tutorial();
}
void BuildMaintenance() {
  Hud_BuildMaintenanceControls();
  Hud_BuildWeaponBar();
  Hud_BuildBackButton();
  Hud_BuildSideButtons();
  Tutorial();
}
void BuildTargetChoice() {
  Camera_BeginMove();
  Hud_BuildWeaponBar();
  Hud_BuildTargetControls();
  Hud_BuildBackButton();
  Hud_BuildSideButtons();
  Tutorial();
}
void BuildTutorial() { Tutorial_Build(); }
void BuildSpectator() {
  // Set before the build, so watching starts with the local player whoever was viewed last.
  g_Ui.viewedPlayer = g_Sim.localPlayer;
  Spectator_Build();
}
void BuildGameInfo() {
  Hud_BuildCommonControls();
  Hud_BuildWeaponBar();
  Hud_BuildBackButton();
  Hud_BuildSideButtons();
  Tutorial();
}
void BuildBriefing() { Briefing_Build(); }
// Leaves out the tutorial button, so it does not appear here even in chapter 6.
void BuildGameOptions() {
  Hud_BuildOptionsControls();
  Hud_BuildWeaponBar();
  Hud_BuildBackButton();
  Hud_BuildSideButtons();
}
void BuildHelp() {
  // Only a key pressed while the help screen shows ends its pause: a peer's pause comes at
  // any time, after keys of the match.
  g_Hotkeys.resumeRequest = 0;
  HelpScreen_Build();
}

using widgets::ScreenRow;

// The interface's screens: those of the match, the main menu's popup and the debug screen.

// clang-format off
constexpr ScreenRow kRows[] = {
  // type                  leave             build               draw     over lobby, match
  {kScreenDebug,           nullptr,          nullptr,            nullptr, false, false},
  {kScreenGameMenu,        nullptr,          BuildGameMenu,      nullptr, false, true},
  {kScreenCastleView,      nullptr,          BuildCastleView,    nullptr, false, true},
  {kScreenPlacement,       LeavePlacement,   BuildPlacement,     nullptr, false, true},
  {kScreenAiming,          nullptr,          BuildAiming,        nullptr, false, true},
  {kScreenUnused,          nullptr,          nullptr,            nullptr, false, false},
  {kScreenSpecialWeapon,   nullptr,          BuildSpecialWeapon, nullptr, false, true},
  {kScreenMaintenance,     nullptr,          BuildMaintenance,   nullptr, false, true},
  {kScreenMainMenu,        nullptr,          nullptr,            nullptr, false, false},
  {kScreenTargetChoice,    nullptr,          BuildTargetChoice,  nullptr, false, true},
  {kScreenTutorial,        nullptr,          BuildTutorial,      nullptr, false, true},
  {kScreenSpectator,       nullptr,          BuildSpectator,     nullptr, false, true},
  {kScreenGameInfo,        nullptr,          BuildGameInfo,      nullptr, false, true},
  {kScreenBriefing,        LeaveBriefing,    BuildBriefing,      nullptr, false, true},
  {kScreenGameOptions,     nullptr,          BuildGameOptions,   nullptr, false, true},
  {kScreenHelp,            nullptr,          BuildHelp,          nullptr, false, true},
};
// clang-format on
static_assert(widgets::Screens_Problem(kRows, widgets::ScreenOwner::kInterface) == nullptr,
              "the interface fills exactly the rows of its own screens");

}  // namespace
}  // namespace ui

// The rows are checked at compile time against the screens the interface owns, so a missing or
// foreign row stops the build before this call could ever run.
void Ui_InstallScreens() { widgets::Screens_Fill(widgets::ScreenOwner::kInterface, ui::kRows); }
