// A scripted mouse session on the whole program, headless with the real renderer library on the
// sample data: a skirmish starts, the research key opens the research menu of the selected
// inventor, the player picks an entry with the mouse, and the research order reaches the
// simulation.
// The mouse goes through the window layer's message queue as the desktop's would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/frontend_services.h"
#include "game/core/game_main.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/core/ui_services.h"
#include "game/core/world_services.h"
#include "game/sim/action_pool.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/ui/build_cursor.h"
#include "game/ui/popup_commands.h"
#include "game/ui/screen_builders.h"
#include "game/ui/tests/session_fixture.h"
#include "game/ui/ui_install.h"
#include "game/ui/ui_state.h"
#include "platform/window/clock.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"

namespace ui {
namespace {

using uitest::Click;
using uitest::ClickRow;
using uitest::g_Now;
using uitest::StartingFrontend;

constexpr int kResearchKeySlot = 9;
void Key(uint32_t message, int key) {
  win_PostMessage(Input_MainWindow()->Handle(), message, static_cast<uintptr_t>(key), 0);
}

// The player, one step per frame once the previous step's effect is seen.
class ScriptedPlayer : public uitest::ScriptedWorld {
 public:
  int frames = 0;
  int item = -1;  // the research chosen
  int piece = -1;
  void Render_Frame(int fade) override {
    WorldServices::Render_Frame(fade);
    g_Now += 62;
    if (++frames > 4000) g_Game.quitFlag = 1;  // a stuck script fails instead of hanging
    if (!g_Sim.matchRunning) return;
    const int local = g_Sim.localPlayer & 3;
    switch (step) {
      case 0: {
        if (ui::ML_MenueTyp != kScreenCastleView || g_Sim.tick < 3) return;
        piece = Castle_FirstPieceOfKind(local, kinds::kInventor);
        if (piece == kNone) {
          Finish("no inventor");
          return;
        }
        // The research menu's key (the side buttons have no pictures in the sample art yet),
        // with the inventor selected as its side button would select it.
        Cursor_SelectPiece(piece);
        Key(WM_KEYDOWN, g_KeyBindings[kResearchKeySlot]);
        step = 1;
        return;
      }
      case 1:
        if (Popup_OpenMenu() != 16) return;
        Key(WM_KEYUP, g_KeyBindings[kResearchKeySlot]);
        step = 2;
        return;
      case 2: {
        if (Popup_OpenMenu() != 16) return;
        trail.push_back("research popup");
        for (int r = 0; r < ui::g_Ui.rowCount; ++r) {
          if (!ui::g_Ui.enabled[ui::g_Ui.rowList[r]]) continue;
          item = Popup_Entry(Popup_EntryIdAt(16, ui::g_Ui.rowList[r])).parameter;
          ClickRow(r);
          step = 3;
          return;
        }
        Finish("no research to choose");
        return;
      }
      case 3:
        if (Popup_OpenMenu() != -1) return;
        trail.push_back("closed on " + std::to_string(ui::ML_MenueTyp));
        Finish("done");
        return;
      default: return;
    }
  }
  void Finish(const std::string& why) {
    // The order was given this frame; look at it before the next tick runs it.
    for (int a = g_Actions.activeHead; a != kNoAction; a = g_Actions.records[a].next) {
      const TimedAction& t = g_Actions.records[a];
      if (t.type == kActResearch) {
        ordered.push_back({t.p.research.player, t.p.research.item});
      }
    }
    ScriptedWorld::Finish(why);
  }
  struct Order {
    int player, item;
  };
  std::vector<Order> ordered;
};

TEST(ScriptedSession, TheResearchKeyOpensThePopupAndAResearchChoiceReachesTheSimulation) {
  ScriptedPlayer player;
  StartingFrontend frontend;
  int result = 0;
  if (!uitest::RunSession(player, frontend, &result)) return;

  EXPECT_EQ(result, 1);
  const std::vector<std::string> trail = {"research popup", "closed on 2", "done"};
  EXPECT_EQ(player.trail, trail) << "step " << player.step << " frames " << player.frames
                                 << " screen " << int(ui::ML_MenueTyp) << " tick " << g_Sim.tick
                                 << " popup " << Popup_OpenMenu() << " result " << result;
  ASSERT_GE(player.item, 90);
  ASSERT_EQ(player.ordered.size(), 1u);
  EXPECT_EQ(player.ordered[0].player, g_Sim.localPlayer & 3);
  EXPECT_EQ(player.ordered[0].item, player.item);
  EXPECT_EQ(ui::g_Ui.selectedPiece, kNone);  // a research order clears the selection
}

}  // namespace
}  // namespace ui
