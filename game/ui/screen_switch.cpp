#include "game/ui/screen_switch.h"

#include "game/sim/sim_state.h"
#include "game/ui/hud_art_scope.h"
#include "game/ui/ui_state.h"
#include "game/widgets/screen_table.h"
#include "game/widgets/widget_list.h"

namespace ui {

AimingViewTimers g_AimingView;

namespace {

int g_BuildDepth = 0;
int g_PendingType = -1;
// A chain of switches asked for by build steps ends after this many.
constexpr int kMaxChainedSwitches = 8;

void Switch(uint8_t type) {
#ifdef NDEBUG
  // The debug screen and its keys exist only in debug builds.
  if (type == kScreenDebug) type = kScreenCastleView;
#endif
  g_Ui.shotView = 0;
  g_AimingView.aimIndicatorTime = -1.0f;
  g_AimingView.weaponViewTime = -1.0f;
  widgets::Widget_ClearAll();
  if (type == kScreenCastleView && g_Sim.gameType == 0 &&
      (g_Sim.chapter == 7 || g_Sim.chapter == 8)) {
    type = kScreenAiming;
  }
  const uint8_t old = ML_MenueTyp;
  if (const widgets::ScreenRow* row = widgets::Screen_Row(old);
      row != nullptr && row->leave != nullptr) {
    row->leave();
  }
  if (Screen_IsGameView(old)) g_Ui.lastGameView = old;
  ML_MenueTyp = type;
  ++g_BuildDepth;
  if (const widgets::ScreenRow* row = widgets::Screen_Row(type);
      row != nullptr && row->build != nullptr) {
    row->build();
  }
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
  HudArtScope art(widgets::Screen_IsMatchScreen(type));
  Switch(type);
  for (int n = 0; g_PendingType >= 0 && n < kMaxChainedSwitches; ++n) {
    const uint8_t next = static_cast<uint8_t>(g_PendingType);
    g_PendingType = -1;
    Switch(next);
  }
  g_PendingType = -1;
}

uint8_t Screen_LastGameView() {
  return Screen_IsGameView(g_Ui.lastGameView) ? g_Ui.lastGameView
                                              : static_cast<uint8_t>(kScreenCastleView);
}

bool Screen_InBuildStep() { return g_BuildDepth > 0; }

}  // namespace ui
