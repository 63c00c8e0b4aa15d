// The screen switch: substitution, the remembered game view, leave and build steps, empty types,
// switches asked for inside a build step, and the rows of the other subsystem's screens.
#include <gtest/gtest.h>

#include <numbers>

#include "game/core/ui_services.h"
#include "game/sim/int_math.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/ui/screen_switch.h"
#include "game/ui/tests/ui_test_support.h"
#include "game/widgets/screen_table.h"
#include "game/widgets/widget_list.h"
#include "tools/testkit/screen_type.h"

namespace ui {
namespace {

std::vector<std::string> g_Steps;

template <int kType>
void RecordBuild() {
  g_Steps.push_back("build " + std::to_string(kType));
  if (kType == kScreenLobby) {
    ui::Screen_SetType(kScreenMessage);
    g_Steps.push_back("after " + std::to_string(ui::ML_MenueTyp));
  }
}
template <int kType>
void RecordLeave() {
  g_Steps.push_back("leave " + std::to_string(kType));
}
template <int kType>
constexpr widgets::ScreenRow Recording() {
  return {kType, RecordLeave<kType>, RecordBuild<kType>, nullptr, false, false};
}

// Stands in for the front end's rows while it lives: each menu screen's steps record themselves.
class MenuScreensForTest {
 public:
  MenuScreensForTest() {
    static constexpr widgets::ScreenRow kRows[] = {
        Recording<kScreenHotseatSetup>(),  Recording<kScreenLanBrowser>(),
        Recording<kScreenLobby>(),         Recording<kScreenHostGame>(),
        Recording<kScreenMessage>(),       Recording<kScreenNewPlayer>(),
        Recording<kScreenScenarioSetup>(),
    };
    g_Steps.clear();
    widgets::Screens_Fill(widgets::ScreenOwner::kFrontend, kRows);
  }
  ~MenuScreensForTest() { widgets::Screens_Clear(widgets::ScreenOwner::kFrontend); }
};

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
    widgets::Widget_Add(widgets::Widget_Create());
    ui::g_Ui.shotView = 1;
    g_AimingView.weaponViewTime = 3.0f;
    Screen_SetType(static_cast<uint8_t>(type));
    EXPECT_EQ(widgets::Widget_Count(), 0) << type;
    EXPECT_EQ(ui::ML_MenueTyp, type) << type;  // the debug screen stays in debug builds
    EXPECT_EQ(ui::g_Ui.shotView, 0);
    EXPECT_EQ(g_AimingView.weaponViewTime, -1.0f);
  }
}

TEST_F(ScreenSwitchTest, AnotherSubsystemsScreenRunsTheStepsOfItsRow) {
  MenuScreensForTest menus;
  SetScreenTypeForTest(9);
  Screen_SetType(kScreenLanBrowser);
  Screen_SetType(kScreenLanBrowser);  // switching to the current type runs leave, then build
  Screen_SetType(kScreenCastleView);
  const std::vector<std::string> want = {"build 12", "leave 12", "build 12", "leave 12"};
  EXPECT_EQ(g_Steps, want);
  EXPECT_EQ(ui::ML_MenueTyp, kScreenCastleView);
}

TEST_F(ScreenSwitchTest, AScreenWhoseOwnerFilledNoRowsBuildsNothing) {
  widgets::Screens_Clear(widgets::ScreenOwner::kFrontend);
  widgets::Widget_Add(widgets::Widget_Create());
  Screen_SetType(kScreenLobby);
  EXPECT_EQ(ui::ML_MenueTyp, kScreenLobby);
  EXPECT_EQ(widgets::Widget_Count(), 0);
  EXPECT_TRUE(fixture.neighbours.calls.empty());
}

TEST_F(ScreenSwitchTest, TheLastGameViewIsTheCastleViewBeforeAnyWasLeft) {
  EXPECT_EQ(ui::g_Ui.lastGameView, 0);
  EXPECT_EQ(Screen_LastGameView(), 2);
  SetScreenTypeForTest(4);
  Screen_SetType(7);
  EXPECT_EQ(Screen_LastGameView(), 4);
}

TEST_F(ScreenSwitchTest, ASwitchAskedForInsideABuildStepFollowsTheBuild) {
  // The lobby's stand-in build asks for the message screen; a switch inside a build waits.
  MenuScreensForTest menus;
  Screen_SetType(kScreenLobby);
  // The lobby's build ends before it is left for the message screen.
  EXPECT_EQ(g_Steps, std::vector<std::string>({"build 13", "after 13", "leave 13", "build 15"}));
  EXPECT_EQ(ui::ML_MenueTyp, kScreenMessage);
}

}  // namespace
}  // namespace ui
