#include "game/ui/screen_switch.h"

#include <numbers>

#include "game/core/frontend_services.h"
#include "game/core/input_window.h"
#include "game/core/ui_services.h"
#include "game/sim/int_math.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/ui/hotkeys.h"
#include "game/ui/hud_art_scope.h"
#include "game/ui/interface_neighbours.h"
#include "game/ui/screen_builders.h"
#include "game/ui/widget_list.h"

namespace ui {

AimingViewTimers g_AimingView;

namespace {

int g_BuildDepth = 0;
int g_PendingType = -1;
// A chain of switches asked for by build steps ends after this many.
constexpr int kMaxChainedSwitches = 8;

bool IsGameView(uint8_t type) {
  return type == kScreenCastleView || type == kScreenAiming || type == kScreenSpecialWeapon;
}

void Tutorial() {
  if (g_Sim.chapter == 6) Hud_BuildTutorialButton();
}

void SelectWeaponIfNone() {
  if (g_Ui.selectedWeapon == kNone) ::Cursor_SelectNextWeapon();
}

void ResetCastleOrbit() {
  const PlayerRecord& r = g_Players[g_Sim.localPlayer & 3];
  const int32_t cx = (static_cast<int32_t>(r.boxXMin) + r.boxXMax) >> 1;
  const int32_t cz = (static_cast<int32_t>(r.boxZMin) + r.boxZMax) >> 1;
  const int32_t a = Math_IntAtan2(cx, -cz);
  const float yaw = static_cast<float>(a) / 4096.0f * 2.0f * std::numbers::pi_v<float> +
                    std::numbers::pi_v<float> / 2.0f;
  Camera_SetCastleOrbit(0.5f, 150.0f, 0.8f, 600.0f, yaw);
}

void Leave(uint8_t old) {
  switch (old) {
    case kScreenPlacement:
      Input_ShowCursor();
      Placement_End();
      break;
    case 12: LanBrowser_Free(); break;
    case 14: HostGame_Exit(); break;
    case kScreenBriefing:
      Camera_BeginMove();
      ResetCastleOrbit();
      break;
    default: break;
  }
}

void Build(uint8_t type) {
  switch (type) {
    case 1:
      Hud_BuildCommonControls();
      Hud_BuildPopupRows();
      Hud_BuildBackButton();
      Hud_BuildSideButtons();
      Tutorial();
      break;
    case kScreenCastleView:
      if (g_Ui.lastGameView != kScreenCastleView) Camera_BeginMove();
      Hud_BuildCommonControls();
      Hud_BuildWeaponBar();
      Hud_BuildSideButtons();
      Tutorial();
      break;
    case kScreenPlacement:
      Camera_BeginMove();
      Input_HideCursor();
      Hud_BuildPlacementArea();
      Placement_Begin();
      break;
    case kScreenAiming:
      Camera_BeginMove();
      Hud_BuildWeaponBar();
      SelectWeaponIfNone();
      Hud_BuildAimingControls();
      Hud_BuildSideButtons();
      Tutorial();
      break;
    case kScreenSpecialWeapon:
      if (g_Ui.lastGameView != kScreenSpecialWeapon) Camera_BeginMove();
      Hud_BuildWeaponBar();
      SelectWeaponIfNone();
      Hud_BuildSpecialWeaponControls();
      Hud_BuildSideButtons();
      Tutorial();
      break;
    case 7:
      Hud_BuildMaintenanceControls();
      Hud_BuildWeaponBar();
      Hud_BuildBackButton();
      Hud_BuildSideButtons();
      Tutorial();
      break;
    case 8: HotseatSetup_Build(); break;
    case 10:
      Camera_BeginMove();
      Hud_BuildWeaponBar();
      Hud_BuildTargetControls();
      Hud_BuildBackButton();
      Hud_BuildSideButtons();
      Tutorial();
      break;
    case kScreenTutorial: Tutorial_Build(); break;
    case 12:
      Net_StartClient();
      Net_ResetLobbySlots();
      LanBrowser_Build();
      break;
    case kScreenLobby: Lobby_Build(); break;
    case 14: HostGame_Build(); break;
    case kScreenMessage: MessageScreen_Build(); break;
    case kScreenSpectator:
      g_Ui.viewedPlayer = g_Sim.localPlayer;
      Spectator_Build();
      break;
    case 17:
      Hud_BuildCommonControls();
      Hud_BuildWeaponBar();
      Hud_BuildBackButton();
      Hud_BuildSideButtons();
      Tutorial();
      break;
    case kScreenBriefing: Briefing_Build(); break;
    case 19: NewPlayer_Build(); break;
    case 20: ScenarioSetup_Build(); break;
    case 21:
      Hud_BuildOptionsControls();
      Hud_BuildWeaponBar();
      Hud_BuildBackButton();
      Hud_BuildSideButtons();
      break;
    case 22:
      // Only a key pressed while the help screen shows ends its pause: a peer's pause comes at
      // any time, after keys of the match.
      g_Hotkeys.resumeRequest = 0;
      HelpScreen_Build();
      break;
    default: break;  // 0, 5, 9 and above 22 build nothing
  }
}

void Switch(uint8_t type) {
#ifdef NDEBUG
  // The debug screen and its keys exist only in debug builds.
  if (type == 0) type = kScreenCastleView;
#endif
  g_Ui.shotView = 0;
  g_AimingView.aimIndicatorTime = -1.0f;
  g_AimingView.weaponViewTime = -1.0f;
  Widget_ClearAll();
  if (type == kScreenCastleView && g_Sim.gameType == 0 &&
      (g_Sim.chapter == 7 || g_Sim.chapter == 8)) {
    type = kScreenAiming;
  }
  const uint8_t old = ML_MenueTyp;
  Leave(old);
  if (IsGameView(old)) g_Ui.lastGameView = old;
  ML_MenueTyp = type;
  ++g_BuildDepth;
  Build(type);
  --g_BuildDepth;
}

}  // namespace

void Screen_SetType(uint8_t type) {
  if (g_BuildDepth > 0) {
    // A build step asked for another screen: it follows once this build has ended.
    g_PendingType = type;
    return;
  }
  // A screen of the match is built with the level's sheets in the interface slots.
  HudArtScope art(Screen_IsMatchScreen(type));
  Switch(type);
  for (int n = 0; g_PendingType >= 0 && n < kMaxChainedSwitches; ++n) {
    const uint8_t next = static_cast<uint8_t>(g_PendingType);
    g_PendingType = -1;
    Switch(next);
  }
  g_PendingType = -1;
}

uint8_t Screen_LastGameView() {
  return IsGameView(g_Ui.lastGameView) ? g_Ui.lastGameView
                                       : static_cast<uint8_t>(kScreenCastleView);
}

bool Screen_InBuildStep() { return g_BuildDepth > 0; }

}  // namespace ui
