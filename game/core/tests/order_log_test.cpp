// The game's order log in a tutorial lesson: the values of the view the lesson reads inside its
// ticks are written before a tick whenever the stamped view differs from what the last tick
// left, so that simrun can stamp them at the same ticks; other matches log none of them.
#include "game/core/order_log.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/sim/local_view.h"
#include "game/sim/screen_types.h"
#include "game/sim/sim_state.h"
#include "tools/testkit/scratch_folder.h"

namespace {

// The lines after "ready".
std::vector<std::string> LinesAfterReady(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  bool ready = false;
  for (std::string line; std::getline(in, line);) {
    if (ready) lines.push_back(line);
    ready = ready || line.rfind("ready ", 0) == 0;
  }
  return lines;
}

TEST(GameOrderLog, ATutorialLessonLogsTheInterfaceValuesItReadsWhenTheyChange) {
  struct Case {
    int chapter;
    std::vector<std::string> lines;
  } const cases[] = {
      {6,
       {"1 0 interface 2 255 0 268 0 0 0 0 0 255", "3 0 interface 11 7 0 268 1 0 0 0 0 255",
        "5 0 interface 11 7 0 42 0 0 0 0 0 255", "end 5"}},
      {8, {"end 5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chapter);
    testkit::ScratchFolder dir;
    g_Sim = SimState{};
    g_Sim.chapter = static_cast<int8_t>(c.chapter);
    g_Sim.level = 1;
    LocalView view;
    view.screen = kScreenCastleView;
    view.headingDegrees = 268;
    View_Stamp(view);
    ASSERT_TRUE(OrderLog_Open(dir.File("orders.txt").c_str()));
    OrderLog_MatchStart();
    g_Sim.tick = 1;
    OrderLog_MatchReady();
    OrderLog_TickDue();  // the first tick: every value
    g_Sim.tick = 2;
    OrderLog_TickDone();
    OrderLog_TickDue();  // nothing changed
    g_Sim.tick = 3;
    OrderLog_TickDone();
    // The lesson's page open, a weapon chosen, its continue pressed.
    view.screen = kScreenTutorial;
    view.selectedWeapon = 7;
    view.continueSignal = 1;
    View_Stamp(view);
    OrderLog_TickDue();
    // The lesson's tick took the signal: the values the tick left are no change.
    View_TakeSignal(kViewContinueSignal);
    g_Sim.tick = 4;
    OrderLog_TickDone();
    OrderLog_TickDue();
    g_Sim.tick = 5;
    OrderLog_TickDone();
    view.continueSignal = 0;
    view.headingDegrees = 42;  // the view turned
    View_Stamp(view);
    OrderLog_TickDue();
    OrderLog_Close();
    EXPECT_EQ(LinesAfterReady(testkit::ReadAll(dir.File("orders.txt"))), c.lines);
  }
  g_Sim = SimState{};
  View_Stamp(LocalView{});
}

}  // namespace
