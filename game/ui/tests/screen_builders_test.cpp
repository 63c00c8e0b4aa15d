// The in-game builders and their callbacks: the weapon bar by weapon limit and list, the side
// column, the castle-plan area by width, screen 6 without right-button hooks, the option steps,
// the castle-plan click with its double click, and the side buttons' popups.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/display_modes.h"
#include "game/core/ui_services.h"
#include "game/sim/kind_tables.h"
#include "game/sim/profile_file.h"
#include "game/sim/tests/shot_test_support.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/build_cursor.h"
#include "game/ui/button_callbacks.h"
#include "game/ui/hud_widget_slots.h"
#include "game/ui/ray_pick.h"
#include "game/ui/screen_builders_pending.h"
#include "game/ui/screen_switch.h"
#include "game/ui/tests/ui_test_support.h"
#include "platform/window/clock.h"

namespace {

using namespace ui;

UiWidget* FindId(int id) {
  for (UiWidget* w = g_UiMouse.head; w; w = w->next) {
    if (w->id == id) return w;
  }
  return nullptr;
}

UiWidget* FindClick(UiWidgetCallback click) {
  for (UiWidget* w = g_UiMouse.head; w; w = w->next) {
    if (w->click == click) return w;
  }
  return nullptr;
}

class ScreenBuildersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShotWorld();
    g_Players[0].weaponLimit = 8;
    g_Players[0].gold = 10000;
    Cursor_Reset();
    g_Clicks = ClickState{};
    g_SelectedObject = SelectedObject{};
    ML_MenueTyp = kScreenCastleView;
  }
  PlayerRecord& me() { return g_Players[0]; }
  uitest::Fixture fixture;
};

TEST_F(ScreenBuildersTest, TheWeaponBarGivesButtonsToWeaponsButNotToTheCarrier) {
  me().weaponLimit = 4;
  PlaceUnit(0, kinds::kCarrier, 0, 0, 0);
  Widget_ClearAll();
  Hud_BuildWeaponBar();
  HudWidgetSlots& s = Hud_Slots();
  EXPECT_EQ(s.weaponColumn.y, 600 - 3 * 22 - 154);
  EXPECT_EQ(s.weaponColumn.height, 4 * 22);
  for (int i = 0; i < 8; ++i) {
    ASSERT_NE(s.weaponBar[i], nullptr);
    EXPECT_EQ(s.weaponBar[i]->id, 1150 + i);
    EXPECT_EQ(s.weaponBar[i]->state, kWidgetDisabled);
    EXPECT_EQ(s.weaponHidden[i], 1);
  }
  const uint8_t a = PlaceWeapon(0, 34, 4, 4);
  const uint8_t b = PlaceWeapon(0, 34, 10, 4);
  Widget_ClearAll();
  Hud_BuildWeaponBar();
  HudWidgetSlots& t = Hud_Slots();
  EXPECT_EQ(t.weaponBar[0]->id, b);  // list order: the newest first
  EXPECT_EQ(t.weaponBar[1]->id, a);
  EXPECT_EQ(t.weaponBar[1]->state, kWidgetNormal);
  EXPECT_EQ(t.weaponBar[2]->id, 1152);
  EXPECT_EQ(t.weaponHidden[2], 1);
  // A click selects the weapon and opens its aiming view.
  t.weaponBar[1]->click(t.weaponBar[1]);
  EXPECT_EQ(g_Ui.selectedWeapon, a);
  EXPECT_EQ(ML_MenueTyp, kScreenAiming);
  EXPECT_EQ(g_Ui.weaponSelectionCount, 1);
}

TEST_F(ScreenBuildersTest, SideColumnAndCastlePlanAreaByWidth) {
  struct Case {
    int width, height, column;
    int planX, planY, planW;
  };
  const Case cases[] = {{640, 480, 0, 320 - 305, 480 - 104, 96},
                        {800, 600, 1, 400 - 367, 600 - 94, 96},
                        {1024, 768, 2, 512 - 489, 768 - 163, 160}};
  for (const Case& c : cases) {
    g_Display.width = c.width;
    g_Display.height = c.height;
    g_Display.modeIndex = c.column;
    Widget_ClearAll();
    Hud_BuildTargetControls();
    UiWidget* plan = FindClick(&Hud_OnCastlePlanClick);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->x, c.planX) << c.width;
    EXPECT_EQ(plan->y, c.planY) << c.width;
    EXPECT_EQ(plan->width, c.planW) << c.width;
    Hud_BuildSideButtons();
    HudWidgetSlots& s = Hud_Slots();
    const int pitch = c.width >= 1024 ? 33 : 21;
    const int inset = c.width >= 1024 ? 26 : 15;
    const int base = c.width >= 1024 ? 222 : 136;
    EXPECT_EQ(s.side[0]->id, 1100);
    EXPECT_EQ(s.side[9]->y, c.height - pitch - base);
    EXPECT_EQ(s.side[0]->x, c.width - inset);
    EXPECT_EQ(s.sideFlag[0], 0);
    EXPECT_EQ(s.sideFlag[1], 1);
  }
}

TEST_F(ScreenBuildersTest, TheSpecialUnitScreenHasNoRightButtonHook) {
  PlaceUnit(0, kinds::kZeppelin, 0, 0, 0);
  g_Ui.selectedWeapon = me().weaponHead;
  ui::Screen_SetType(kScreenSpecialWeapon);
  EXPECT_EQ(g_UiMouse.rightDragHook, nullptr);
  EXPECT_EQ(g_UiMouse.rightReleaseHook, nullptr);
  EXPECT_NE(FindId(1030), nullptr);
  EXPECT_NE(FindId(1033), nullptr);
  ui::Screen_SetType(kScreenAiming);
  EXPECT_NE(g_UiMouse.rightReleaseHook, nullptr);
}

TEST_F(ScreenBuildersTest, OptionStepsWalkTheVolumesAndTheCommentaryLevel) {
  std::vector<int> up, down;
  for (int v = 0; v != 127; v = Options_StepVolume(v, true)) up.push_back(v);
  for (int v = 127; v != 0; v = Options_StepVolume(v, false)) down.push_back(v);
  EXPECT_EQ(up, (std::vector<int>{0, 16, 32, 48, 64, 80, 96, 112}));
  EXPECT_EQ(down, (std::vector<int>{127, 111, 95, 79, 63, 47, 31, 15}));
  EXPECT_EQ(Options_StepCommentary(4, true), 4);
  EXPECT_EQ(Options_StepCommentary(0, false), 0);
  Widget_ClearAll();
  Hud_BuildOptionsControls();
  UiWidget* musicUp = FindId(771);
  ASSERT_NE(musicUp, nullptr);
  g_Profile.musicVolume = 100;
  musicUp->lastActionTime = win_TimeGetTime() - 1000;
  musicUp->press(musicUp);
  EXPECT_EQ(g_Profile.musicVolume, 116);
}

TEST_F(ScreenBuildersTest, CastlePlanClickSelectsAndADoubleClickOpensTheWeapon) {
  const uint8_t wall = PlacePiece(0, 0, 4, 4);
  const uint8_t slot = PlaceWeapon(0, 43, 4, 4);
  Widget_ClearAll();
  Hud_BuildTargetControls();
  UiWidget* plan = FindClick(&Hud_OnCastlePlanClick);
  ASSERT_NE(plan, nullptr);
  g_UiMouse.x = plan->x + 4 * 3 + 1;
  g_UiMouse.y = plan->y + 4 * 3 + 1;
  ML_MenueTyp = kScreenCastleView;
  g_Sim.tick = 1000;
  EXPECT_EQ(Hud_OnCastlePlanClick(plan), 0);
  EXPECT_EQ(g_Ui.selectedPiece, wall);
  EXPECT_EQ(g_Ui.selectedWeapon, slot);
  EXPECT_EQ(g_Ui.selectionSignal, 1);
  EXPECT_EQ(g_SelectedObject.code, static_cast<int32_t>(PieceObjectId(0, wall)));
  // 15 ticks later it only selects again; 14 ticks after that it opens the aiming view.
  g_Sim.tick = 1015;
  EXPECT_EQ(Hud_OnCastlePlanClick(plan), 0);
  EXPECT_EQ(ML_MenueTyp, kScreenCastleView);
  g_Sim.tick = 1029;
  EXPECT_EQ(Hud_OnCastlePlanClick(plan), 1);
  EXPECT_EQ(ML_MenueTyp, kScreenAiming);
}

TEST_F(ScreenBuildersTest, AnEmptyCellOnTheAimingScreenReturnsToTheCastleView) {
  ML_MenueTyp = kScreenAiming;
  UiWidget area;
  area.x = 100;
  area.y = 100;
  g_UiMouse.x = 100 + 20 * 3;
  g_UiMouse.y = 100 + 2 * 3;
  EXPECT_EQ(Hud_OnCastlePlanClick(&area), 1);
  EXPECT_EQ(ML_MenueTyp, kScreenCastleView);
  EXPECT_EQ(g_Ui.castleViewSignal, 1);
  EXPECT_EQ(g_SelectedObject.index, 255);
  // A grid value from 200 up is no piece either.
  me().pieceGrid[Castle_GridIndex(20, 2)] = 210;
  EXPECT_EQ(Hud_OnCastlePlanClick(&area), 0);
  EXPECT_EQ(g_Ui.selectedPiece, kNone);
}

TEST_F(ScreenBuildersTest, SideButtonsOpenTheirPopupsAndTheBuildMenuHonoursTheLimit) {
  me().pieceCount = 197;
  me().orderedPieces = 0;
  Hud_OnOpenBuildMenu(nullptr);
  EXPECT_EQ(ML_MenueTyp, kScreenCastleView1);
  EXPECT_EQ(g_Ui.openPopup, 12);
  ui::Screen_SetType(kScreenCastleView);
  g_Ui.openPopup = 255;
  me().pieceCount = 198;
  Hud_OnOpenBuildMenu(nullptr);
  EXPECT_EQ(ML_MenueTyp, kScreenCastleView);
  EXPECT_EQ(g_Ui.openPopup, 255);
  Hud_OnOpenWeaponMenu(nullptr);
  EXPECT_EQ(g_Ui.openPopup, 11);
  Hud_OnCastleView(nullptr);
  EXPECT_EQ(ML_MenueTyp, kScreenCastleView);
}

TEST_F(ScreenBuildersTest, ASelectedPieceAnswersWithItsSample) {
  EXPECT_EQ(Hud_SelectionSample(19, 0), 98);
  EXPECT_EQ(Hud_SelectionSample(25, 0), 65);
  EXPECT_EQ(Hud_SelectionSample(0, 0), 68);
  EXPECT_EQ(Hud_SelectionSample(19, 0x4000), 63);
  EXPECT_EQ(Hud_SelectionSample(19, 0xC000), 63);
  EXPECT_EQ(Hud_SelectionSample(19, 0x8000), 98);
}

}  // namespace
