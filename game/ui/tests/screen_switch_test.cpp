// The screen switch: substitution, the remembered game view, leave and build steps, empty types,
// and switches asked for inside a build step.
#include <gtest/gtest.h>

#include <numbers>

#include "game/core/ui_services.h"
#include "game/sim/int_math.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/ui/screen_switch.h"
#include "game/ui/tests/ui_test_support.h"
#include "game/widgets/widget_list.h"
#include "tools/testkit/screen_type.h"

namespace ui {
namespace {

class ScreenSwitchTest : public ::testing::Test {
 protected:
  size_t Moves() const {
    size_t n = 0;
    for (const auto& c : fixture.neighbours.calls) n += c == "Camera_BeginMove";
    return n;
  }
  uitest::Fixture fixture;
};

TEST_F(ScreenSwitchTest, CastleViewInAnArcadeNetworkOrScenarioMatchIsTheAimingScreen) {
  struct Case {
    int gameType, chapter, stored;
  };
  const Case cases[] = {{0, 7, 4}, {0, 8, 4}, {0, 1, 2}, {1, 7, 2}, {3, 8, 2}};
  for (const Case& c : cases) {
    SetScreenTypeForTest(6);
    g_Sim.gameType = static_cast<uint8_t>(c.gameType);
    g_Sim.chapter = static_cast<int8_t>(c.chapter);
    Screen_SetType(2);
    EXPECT_EQ(ui::ML_MenueTyp, c.stored) << c.gameType << " " << c.chapter;
    EXPECT_EQ(ui::g_Ui.lastGameView, 6);  // set from the old type
  }
}

TEST_F(ScreenSwitchTest, ARebuildOfTheSameViewKeepsTheCameraStill) {
  SetScreenTypeForTest(7);
  ui::g_Ui.lastGameView = 4;
  Screen_SetType(2);
  EXPECT_EQ(Moves(), 1u);
  Screen_SetType(2);  // 2 to 2: the last game view is now 2
  EXPECT_EQ(Moves(), 1u);
  Screen_SetType(6);
  EXPECT_EQ(Moves(), 2u);
  Screen_SetType(6);
  EXPECT_EQ(Moves(), 2u);
  Screen_SetType(4);  // the aiming screen always moves
  Screen_SetType(4);
  EXPECT_EQ(Moves(), 4u);
}

TEST_F(ScreenSwitchTest, LeavingTheBriefingResetsTheOrbitCameraTowardsTheCastle) {
  PlayerRecord& r = g_Players[1];
  g_Sim.localPlayer = 1;
  r.boxXMin = 1000;
  r.boxXMax = 3000;  // cx 2000
  r.boxZMin = -500;
  r.boxZMax = -1500;  // cz -1000
  SetScreenTypeForTest(18);
  Screen_SetType(2);
  ASSERT_FALSE(fixture.neighbours.calls.empty());
  EXPECT_EQ(fixture.neighbours.calls[0], "Camera_BeginMove");
  EXPECT_EQ(fixture.neighbours.calls[1], "Camera_SetCastleOrbit");
  EXPECT_FLOAT_EQ(fixture.neighbours.orbit[0], 0.5f);
  EXPECT_FLOAT_EQ(fixture.neighbours.orbit[1], 150.0f);
  EXPECT_FLOAT_EQ(fixture.neighbours.orbit[2], 0.8f);
  EXPECT_FLOAT_EQ(fixture.neighbours.orbit[3], 600.0f);
  const float a = static_cast<float>(Math_IntAtan2(2000, 1000));
  EXPECT_FLOAT_EQ(fixture.neighbours.orbit[4], a / 4096.0f * 2.0f * std::numbers::pi_v<float> +
                                                   std::numbers::pi_v<float> / 2.0f);
}

TEST_F(ScreenSwitchTest, EmptyTypesEndWithAnEmptyListAndTheWeaponViewOff) {
  for (int type : {0, 5, 9, 23, 200}) {
#ifdef NDEBUG
    if (type == 0) continue;  // without the debug screen, type 0 opens the castle view
#endif
    Widget_Add(Widget_Create());
    ui::g_Ui.shotView = 1;
    g_AimingView.weaponViewTime = 3.0f;
    Screen_SetType(static_cast<uint8_t>(type));
    EXPECT_EQ(Widget_Count(), 0) << type;
    EXPECT_EQ(ui::ML_MenueTyp, type) << type;  // the debug screen stays in debug builds
    EXPECT_EQ(ui::g_Ui.shotView, 0);
    EXPECT_EQ(g_AimingView.weaponViewTime, -1.0f);
  }
}

TEST_F(ScreenSwitchTest, TheLanBrowserStartsTheClientAndItsLeaveStepFreesIt) {
  SetScreenTypeForTest(9);
  Screen_SetType(12);
  Screen_SetType(12);  // switching to the current type runs its leave and build steps
  const std::vector<std::string> want = {"Net_StartClient", "LanBrowser_Build", "LanBrowser_Free",
                                         "Net_StartClient", "LanBrowser_Build"};
  EXPECT_EQ(fixture.neighbours.calls, want);
}

TEST_F(ScreenSwitchTest, TheLastGameViewIsTheCastleViewBeforeAnyWasLeft) {
  EXPECT_EQ(ui::g_Ui.lastGameView, 0);
  EXPECT_EQ(Screen_LastGameView(), 2);
  SetScreenTypeForTest(4);
  Screen_SetType(7);
  EXPECT_EQ(Screen_LastGameView(), 4);
}

TEST_F(ScreenSwitchTest, ASwitchAskedForInsideABuildStepFollowsTheBuild) {
  // The spectator screen's build reads the local player; a switch inside a build waits.
  class Switching : public uitest::RecordingNeighbours {
   public:
    void Lobby_Build() override {
      calls.push_back("Lobby_Build");
      ui::Screen_SetType(15);
      calls.push_back(std::string("after ") + std::to_string(ui::ML_MenueTyp));
    }
    void MessageScreen_Build() override { calls.push_back("MessageScreen_Build"); }
  } switching;
  UiNeighbours_Install(&switching);
  Screen_SetType(13);
  EXPECT_EQ(switching.calls,
            std::vector<std::string>({"Lobby_Build", "after 13", "MessageScreen_Build"}));
  EXPECT_EQ(ui::ML_MenueTyp, 15);
  UiNeighbours_Install(&fixture.neighbours);
}

}  // namespace
}  // namespace ui
