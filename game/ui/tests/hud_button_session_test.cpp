// Scripted mouse sessions on the whole program, headless with the real renderer library on the
// sample data: the game views' buttons have pictures, so the player reaches them with the mouse.
// From the castle view of a running skirmish the pointer slides the side column open and a click
// on its build button opens the build menu; a click on its aiming button opens the aiming view,
// where a click on the heading button turns the aim and a click on the fire button fires.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/display_modes.h"
#include "game/core/frontend_services.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/core/ui_services.h"
#include "game/core/world_services.h"
#include "game/sim/action_pool.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/aiming_panel.h"
#include "game/ui/popup_commands.h"
#include "game/ui/side_column.h"
#include "game/ui/tests/session_fixture.h"
#include "game/ui/ui_state.h"
#include "game/widgets/widget_list.h"
#include "platform/window/window.h"

namespace ui {
namespace {

using uitest::At;
using uitest::Click;
using uitest::g_Now;
using uitest::StartingFrontend;

constexpr int kBuildButton = kFirstSideButton + 7;
constexpr int kAimButton = kFirstSideButton + 8;
constexpr int kFireButton = 1010;
constexpr int kHeadingUpButton = 1011;

// A click in the middle of a widget's picture; false when the screen has no such widget.
bool ClickWidget(int id) {
  const UiWidget* w = Hud_FindWidget(id);
  if (!w || w->width <= 0 || w->height <= 0) return false;
  Click(w->x + w->width / 2, w->y + w->height / 2);
  return true;
}

// The player, one step per frame once the previous step's effect is seen.
class ClickingPlayer : public uitest::ScriptedWorld {
 public:
  bool aim = false;  // the aiming button instead of the build button
  int frames = 0;
  int slot = -1;
  int heading = -1;
  uint32_t firedTick = 0;
  void Render_Frame(int fade) override {
    WorldServices::Render_Frame(fade);
    g_Now += 62;
    if (++frames > 6000) g_Game.quitFlag = 1;  // a stuck script fails instead of hanging
    if (!g_Sim.matchRunning) return;
    PlayerRecord& r = g_Players[g_Sim.localPlayer & 3];
    const int button = aim ? kAimButton : kBuildButton;
    switch (step) {
      case 0: {
        if (ui::ML_MenueTyp != kScreenCastleView || g_Sim.tick < 3) return;
        const UiWidget* b = Hud_FindWidget(button);
        if (!b || b->state == kWidgetDisabled) return;
        if (b->width <= 0) {
          Finish("no picture");
          return;
        }
        r.gold = 100000;  // enough for any shot
        // The pointer onto the closed column, at the button's row.
        win_PostMessage(Input_MainWindow()->Handle(), WM_MOUSEMOVE, 0,
                        At(g_Display.width - 4, b->y + b->height / 2));
        step = 1;
        return;
      }
      case 1:
        if (g_SideColumn.slide.state != 2) return;
        trail.push_back("column open");
        ClickWidget(button);
        step = aim ? 3 : 2;
        return;
      case 2:
        if (Popup_OpenMenu() != 12) return;
        Finish("build popup");
        return;
      case 3:
        if (ui::ML_MenueTyp != kScreenAiming || ui::g_Ui.selectedWeapon >= kWeaponSlots) return;
        trail.push_back("aiming");
        slot = ui::g_Ui.selectedWeapon;
        heading = r.weapons[slot].w.targetOrientation & 0x3FF;
        if (!ClickWidget(kHeadingUpButton)) Finish("no heading button");
        step = 4;
        return;
      case 4:
        if ((r.weapons[slot].w.targetOrientation & 0x3FF) == heading) return;
        trail.push_back(
            "heading " +
            std::to_string(((r.weapons[slot].w.targetOrientation & 0x3FF) - heading + 720) % 720));
        step = 5;
        return;
      case 5: {
        // Once the weapon has turned to its aim and is loaded, the fire button is usable.
        const WeaponSlot& s = r.weapons[slot];
        const UiWidget* fire = Hud_FindWidget(kFireButton);
        if (s.w.orientation != s.w.targetOrientation || (s.state & 0xFFF) != 0 || !fire ||
            fire->state == kWidgetDisabled)
          return;
        ClickWidget(kFireButton);
        firedTick = g_Sim.tick;
        step = 6;
        return;
      }
      case 6:
        for (int a = g_Actions.activeHead; a != kNoAction; a = g_Actions.records[a].next) {
          const TimedAction& t = g_Actions.records[a];
          if (t.type == kActFire && t.slot == slot) {
            Finish("fired");
            return;
          }
        }
        if (g_Sim.tick > firedTick + 200) Finish("not fired");
        return;
      default: return;
    }
  }
};

TEST(HudButtonSession, AClickOnTheSideColumnsBuildButtonOpensTheBuildMenu) {
  ClickingPlayer player;
  StartingFrontend frontend;
  int result = 0;
  if (!uitest::RunSession(player, frontend, &result)) return;

  EXPECT_EQ(result, 1);
  const std::vector<std::string> trail = {"column open", "build popup"};
  EXPECT_EQ(player.trail, trail) << "step " << player.step << " frames " << player.frames
                                 << " screen " << int(ui::ML_MenueTyp) << " mouse " << g_UiMouse.x
                                 << "," << g_UiMouse.y << " display " << g_Display.width;
}

TEST(HudButtonSession, TheAimingButtonsTurnTheAimAndFireWithTheMouse) {
  ClickingPlayer player;
  player.aim = true;
  StartingFrontend frontend;
  int result = 0;
  if (!uitest::RunSession(player, frontend, &result)) return;

  EXPECT_EQ(result, 1);
  // One click on the heading button is one step of the aim.
  const std::vector<std::string> trail = {"column open", "aiming", "heading 1", "fired"};
  EXPECT_EQ(player.trail, trail) << "step " << player.step << " frames " << player.frames
                                 << " screen " << int(ui::ML_MenueTyp) << " mouse " << g_UiMouse.x
                                 << "," << g_UiMouse.y << " display " << g_Display.width;
}

}  // namespace
}  // namespace ui
