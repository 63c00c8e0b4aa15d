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
#include "game/ui/screen_builders.h"
#include "game/ui/screen_switch.h"
#include "game/ui/side_column.h"
#include "game/ui/tests/ui_test_support.h"
#include "platform/window/clock.h"
#include "tools/testkit/screen_type.h"

namespace {

using namespace ui;

// Runs the in-game builders, which put their controls on the shared widget list, and checks the
// place, state and effect of single widgets. These are found by id, by click callback or through
// Hud_Slots, and their callbacks are called directly instead of through mouse input. A test clears
// the list before it builds anew, so that a search cannot find a widget of an earlier run. Results
// are read from g_Ui, the player record and the current screen type. The volume, commentary,
// sample and camera-angle rules are plain functions and are checked by value.
UiWidget* FindId(int id) {
  for (UiWidget* w = g_WidgetList.head; w; w = w->next) {
    if (w->id == id) return w;
  }
  return nullptr;
}

// Compares the callback's address, for widgets whose id a test does not rely on. The result is
// null when no widget has it, so callers assert on it before use.
UiWidget* FindClick(UiWidgetCallback click) {
  for (UiWidget* w = g_WidgetList.head; w; w = w->next) {
    if (w->click == click) return w;
  }
  return nullptr;
}

// Each test starts in the castle view with a fresh world, player 0 having room for eight weapons
// and 10000 gold.
class ScreenBuildersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShotWorld();
    g_Players[0].weaponLimit = 8;
    g_Players[0].gold = 10000;
    // The cursor, the click state and the selected object are globals, so what an earlier test
    // left in them must not carry over.
    Cursor_Reset();
    g_Clicks = ClickState{};
    g_SelectedObject = SelectedObject{};
    SetScreenTypeForTest(kScreenCastleView);
  }
  PlayerRecord& me() { return g_Players[0]; }
  uitest::Fixture fixture;
};

TEST_F(ScreenBuildersTest, TheWeaponBarGivesButtonsToWeaponsButNotToTheCarrier) {
  me().weaponLimit = 4;
  // The carrier stands on the weapon list like a weapon but gets no button, so the bar below is
  // still all placeholders.
  PlaceUnit(0, kinds::kCarrier, 0, 0, 0);
  widgets::Widget_ClearAll();
  Hud_BuildWeaponBar();
  HudWidgetSlots& s = Hud_Slots();
  // Rows are 22 pixels high and the column grows upwards with the limit: for 4 weapons it starts
  // at 600 - 66 - 154 = 380 and is 88 high.
  EXPECT_EQ(s.weaponColumn.y, 600 - 3 * 22 - 154);
  EXPECT_EQ(s.weaponColumn.height, 4 * 22);
  // All eight buttons exist even with a limit of 4. One without a weapon is disabled, marked
  // hidden and has the id 1150 + i.
  for (int i = 0; i < 8; ++i) {
    ASSERT_NE(s.weaponBar[i], nullptr);
    EXPECT_EQ(s.weaponBar[i]->id, 1150 + i);
    EXPECT_EQ(s.weaponBar[i]->state, kWidgetDisabled);
    EXPECT_EQ(s.weaponHidden[i], 1);
  }
  const uint8_t a = PlaceWeapon(0, kinds::kCatapult, 4, 4);
  const uint8_t b = PlaceWeapon(0, kinds::kCatapult, 10, 4);
  widgets::Widget_ClearAll();
  Hud_BuildWeaponBar();
  HudWidgetSlots& t = Hud_Slots();
  // A filled button takes the weapon's slot number as its id, which is how a click knows what to
  // select.
  EXPECT_EQ(t.weaponBar[0]->id, b);  // list order: the newest first
  EXPECT_EQ(t.weaponBar[1]->id, a);
  EXPECT_EQ(t.weaponBar[1]->state, kWidgetNormal);
  EXPECT_EQ(t.weaponBar[2]->id, 1152);
  EXPECT_EQ(t.weaponHidden[2], 1);
  // A click selects the weapon and opens its aiming view.
  t.weaponBar[1]->click(t.weaponBar[1]);
  EXPECT_EQ(ui::g_Ui.selectedWeapon, a);
  EXPECT_EQ(ui::ML_MenueTyp, kScreenAiming);
  EXPECT_EQ(ui::g_Ui.weaponSelectionCount, 1);
}

TEST_F(ScreenBuildersTest, SideColumnAndCastlePlanAreaByWidth) {
  struct Case {
    int width, height, column;
    int planX, planY, planW;
  };
  // The plan's x is measured from the middle of the screen and its y from the bottom. At 800 by
  // 600 that gives 33 and 506.
  const Case cases[] = {{640, 480, 0, 320 - 305, 480 - 104, 96},
                        {800, 600, 1, 400 - 367, 600 - 94, 96},
                        {1024, 768, 2, 512 - 489, 768 - 163, 160}};
  for (const Case& c : cases) {
    g_Display.width = c.width;
    g_Display.height = c.height;
    // The mode index goes with the width and has to be set by hand here, since no real display
    // mode is switched.
    g_Display.modeIndex = c.column;
    widgets::Widget_ClearAll();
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
    // Button 9 is the lowest and button 0 the highest. At 800 by 600 the lowest is at 600 - 21 -
    // 136 = 443, and ten rows of 21 put the column's top at 254.
    EXPECT_EQ(s.side[9]->y, c.height - pitch - base);
    EXPECT_EQ(s.side[0]->x, c.width - inset);
    EXPECT_EQ(s.sideFlag[0], 0);
    EXPECT_EQ(s.sideFlag[1], 1);
    // The slide's pointer test uses the closed column at the right edge.
    EXPECT_EQ(g_SideColumn.columnX, c.width - inset) << c.width;
    EXPECT_EQ(g_SideColumn.columnWidth, inset) << c.width;
    EXPECT_EQ(g_SideColumn.columnY, c.height - 10 * pitch - base) << c.width;
    EXPECT_EQ(g_SideColumn.columnHeight, 10 * pitch) << c.width;
    EXPECT_EQ(g_SideColumn.slide.state, 0) << c.width;
  }
}

TEST_F(ScreenBuildersTest, TheSpecialUnitScreenHasNoRightButtonHook) {
  PlaceUnit(0, kinds::kZeppelin, 0, 0, 0);
  // A newly placed unit goes to the head of the list, so weaponHead is the zeppelin. It is
  // selected before the screen is built.
  ui::g_Ui.selectedWeapon = me().weaponHead;
  ui::Screen_SetType(kScreenSpecialWeapon);
  EXPECT_EQ(g_WidgetList.rightDragHook, nullptr);
  EXPECT_EQ(g_WidgetList.rightReleaseHook, nullptr);
  EXPECT_NE(FindId(1030), nullptr);
  EXPECT_NE(FindId(1033), nullptr);
  ui::Screen_SetType(kScreenAiming);
  // The aiming screen does set a release hook, which shows that the nulls above belong to the
  // special unit's screen.
  EXPECT_NE(g_WidgetList.rightReleaseHook, nullptr);
}

TEST_F(ScreenBuildersTest, OptionStepsWalkTheVolumesAndTheCommentaryLevel) {
  std::vector<int> up, down;
  // The end value stops the loop and is not recorded. Upwards the last step is 112 + 16 = 128, cut
  // to 127; downwards it is 15 - 16 = -1, cut to 0. That is why the two lists differ by one.
  for (int v = 0; v != 127; v = Options_StepVolume(v, true)) up.push_back(v);
  for (int v = 127; v != 0; v = Options_StepVolume(v, false)) down.push_back(v);
  EXPECT_EQ(up, (std::vector<int>{0, 16, 32, 48, 64, 80, 96, 112}));
  EXPECT_EQ(down, (std::vector<int>{127, 111, 95, 79, 63, 47, 31, 15}));
  // The commentary level runs from 0 to 4, and a step at either end changes nothing.
  EXPECT_EQ(Options_StepCommentary(4, true), 4);
  EXPECT_EQ(Options_StepCommentary(0, false), 0);
  widgets::Widget_ClearAll();
  Hud_BuildOptionsControls();
  UiWidget* musicUp = FindId(771);
  ASSERT_NE(musicUp, nullptr);
  g_Profile.musicVolume = 100;
  // A held button repeats only after a delay, so its last action is put one second back to let
  // this press count.
  musicUp->lastActionTime = win_TimeGetTime() - 1000;
  musicUp->press(musicUp);
  // A step adds 16 to the present value and does not round to a multiple of 16.
  EXPECT_EQ(g_Profile.musicVolume, 116);
}

TEST_F(ScreenBuildersTest, CastlePlanClickSelectsAndADoubleClickOpensTheWeapon) {
  const uint8_t wall = PlacePiece(0, kinds::kSmallWallCross, 4, 4);
  const uint8_t slot = PlaceWeapon(0, kinds::kBallista, 4, 4);
  widgets::Widget_ClearAll();
  Hud_BuildTargetControls();
  UiWidget* plan = FindClick(&Hud_OnCastlePlanClick);
  ASSERT_NE(plan, nullptr);
  // A cell is 3 pixels wide at this size. Cell 4 covers offsets 12 to 14, and the extra 1 aims at
  // its middle.
  g_UiMouse.x = plan->x + 4 * 3 + 1;
  g_UiMouse.y = plan->y + 4 * 3 + 1;
  SetScreenTypeForTest(kScreenCastleView);
  g_Sim.tick = 1000;
  EXPECT_EQ(Hud_OnCastlePlanClick(plan), 0);
  // Wall and weapon share the cell, so one click selects both, while the selected object names the
  // wall.
  EXPECT_EQ(ui::g_Ui.selectedPiece, wall);
  EXPECT_EQ(ui::g_Ui.selectedWeapon, slot);
  EXPECT_EQ(ui::g_Ui.selectionSignal, 1);
  EXPECT_EQ(g_SelectedObject.code, static_cast<int32_t>(PieceObjectId(0, wall)));
  // 15 ticks later it only selects again; 14 ticks after that it opens the aiming view.
  g_Sim.tick = 1015;
  EXPECT_EQ(Hud_OnCastlePlanClick(plan), 0);
  EXPECT_EQ(ui::ML_MenueTyp, kScreenCastleView);
  // Each click starts the interval anew: this one is 14 ticks after the second click but 29 after
  // the first.
  g_Sim.tick = 1029;
  // The callback returns 1 when it switched the screen and 0 when it only changed the selection.
  EXPECT_EQ(Hud_OnCastlePlanClick(plan), 1);
  EXPECT_EQ(ui::ML_MenueTyp, kScreenAiming);
}

TEST_F(ScreenBuildersTest, AnEmptyCellOnTheAimingScreenReturnsToTheCastleView) {
  SetScreenTypeForTest(kScreenAiming);
  UiWidget area;
  area.x = 100;
  area.y = 100;
  // The pointer is on cell 20, 2, where the fresh castle has no piece.
  g_UiMouse.x = 100 + 20 * 3;
  g_UiMouse.y = 100 + 2 * 3;
  EXPECT_EQ(Hud_OnCastlePlanClick(&area), 1);
  EXPECT_EQ(ui::ML_MenueTyp, kScreenCastleView);
  EXPECT_EQ(ui::g_Ui.castleViewSignal, 1);
  EXPECT_EQ(g_SelectedObject.index, 255);
  // A grid value from 200 up is no piece either.
  me().pieceGrid[Castle_GridIndex(20, 2)] = 210;
  // The first click already left the aiming screen, so this one has no screen to switch and
  // returns 0.
  EXPECT_EQ(Hud_OnCastlePlanClick(&area), 0);
  EXPECT_EQ(ui::g_Ui.selectedPiece, kNone);
}

TEST_F(ScreenBuildersTest, SideButtonsOpenTheirPopupsAndTheBuildMenuHonoursTheLimit) {
  me().pieceCount = 197;
  // With no orders pending, the piece count alone decides: 197 still opens the build menu and 198
  // does not.
  me().orderedPieces = 0;
  Hud_OnOpenBuildMenu(nullptr);
  EXPECT_EQ(ui::ML_MenueTyp, kScreenGameMenu);
  EXPECT_EQ(ui::g_Ui.openPopup, 12);
  ui::Screen_SetType(kScreenCastleView);
  // 255 means no popup. Set beforehand, it shows that the refused click opened nothing.
  ui::g_Ui.openPopup = 255;
  me().pieceCount = 198;
  Hud_OnOpenBuildMenu(nullptr);
  EXPECT_EQ(ui::ML_MenueTyp, kScreenCastleView);
  EXPECT_EQ(ui::g_Ui.openPopup, 255);
  // The limit on pieces does not hold for the weapon menu, which opens with 198 pieces standing.
  Hud_OnOpenWeaponMenu(nullptr);
  EXPECT_EQ(ui::g_Ui.openPopup, 11);
  Hud_OnCastleView(nullptr);
  EXPECT_EQ(ui::ML_MenueTyp, kScreenCastleView);
}

TEST_F(ScreenBuildersTest, ASelectedPieceAnswersWithItsSample) {
  EXPECT_EQ(Hud_SelectionSample(kinds::kTavern, 0), kSampleTavern);
  EXPECT_EQ(Hud_SelectionSample(kinds::kWindmill, 0), kSampleWindmill);
  EXPECT_EQ(Hud_SelectionSample(kinds::kSmallWallCross, 0), kSampleClick);
  // Bit 0x4000 decides. With it set, alone or together with 0x8000, the working sample replaces
  // the kind's own; 0x8000 alone does not.
  EXPECT_EQ(Hud_SelectionSample(kinds::kTavern, 0x4000), kSamplePieceAtWork);
  EXPECT_EQ(Hud_SelectionSample(kinds::kTavern, 0xC000), kSamplePieceAtWork);
  EXPECT_EQ(Hud_SelectionSample(kinds::kTavern, 0x8000), kSampleTavern);
}

}  // namespace

namespace {

TEST_F(ScreenBuildersTest, CommonControlsHaveContextButtonsOnlyOnTheCastleView) {
  struct Case {
    int screen;
    bool context;
    bool closeHook;  // the game menu's right button closes it; the others turn the camera
  };
  for (const Case& c : {Case{kScreenGameMenu, false, true}, Case{kScreenCastleView, true, false},
                        Case{17, false, false}}) {
    widgets::Widget_ClearAll();
    SetScreenTypeForTest(static_cast<uint8_t>(c.screen));
    // Set to 1 first, so that the 0 checked below can only come from the builder.
    g_Clicks.aimFreeLook = 1;
    Hud_BuildCommonControls();
    EXPECT_EQ(g_Clicks.aimFreeLook, 0);
    EXPECT_EQ(g_WidgetList.rightReleaseHook,
              c.closeHook ? &Hud_OnRightReleaseClose : &Camera_OnRightRelease)
        << c.screen;
    EXPECT_EQ(g_WidgetList.rightDragHook, c.closeHook ? nullptr : &Camera_OnRightDrag) << c.screen;
    // In the order pushed (the list's head is the last one): the view area first, so that every
    // other widget is hit before it.
    std::vector<UiWidget*> list;
    // Inserting at the front turns the list round, so that index 0 is the widget pushed first.
    for (UiWidget* w = g_WidgetList.head; w; w = w->next) list.insert(list.begin(), w);
    // Five controls are common to all three screens; the castle view adds four context widgets,
    // ids 1003 to 1006.
    ASSERT_EQ(list.size(), c.context ? 9u : 5u) << c.screen;
    EXPECT_EQ(list[0]->click, &Hud_OnViewClick);
    EXPECT_EQ(list[0]->width, g_Display.width);
    EXPECT_EQ(list[0]->height, g_Display.height);
    EXPECT_EQ(list[1]->press, &Hud_OnInfoBarToggle);
    EXPECT_EQ(list[2]->id, 1001);
    EXPECT_EQ(list[3]->id, 1002);
    EXPECT_EQ(list[4]->click, &Hud_OnCastlePlanClick);
    if (!c.context) {
      EXPECT_EQ(FindId(1003), nullptr);
      continue;
    }
    EXPECT_EQ(list[5]->id, 1003);
    EXPECT_EQ(list[5]->state, kWidgetDisabled);
    EXPECT_EQ(list[6]->id, 1004);
    EXPECT_EQ(list[6]->state, kWidgetDisabled);
    for (int i : {7, 8}) {
      EXPECT_EQ(list[i]->id, 1005 + i - 7);
      EXPECT_EQ(list[i]->kind, kWidgetHotArea);
      EXPECT_EQ(list[i]->state, kWidgetDisabled);
      // The last two context widgets are hot areas that begin disabled and without a click
      // callback.
      EXPECT_EQ(list[i]->click, nullptr);
      EXPECT_EQ(list[i]->x, g_Display.width / 2 + 53);
    }
    EXPECT_EQ(list[7]->y, g_Display.height - 64);
    EXPECT_EQ(list[8]->y, g_Display.height - 43);
    // Context slots count from id 1003, so id 1005 is slot 2.
    EXPECT_EQ(Hud_Slots().context[2], list[7]);
  }
}

TEST_F(ScreenBuildersTest, MaintenanceStepsOrderTheLevelsAndTheReserve) {
  // All five rows start at level 1, which leaves room for two steps up and one down.
  const uint8_t rows[5] = {1, 1, 1, 1, 1};
  Upgrades_StoreRows(0, rows);
  me().maintSetting = 98;
  SetScreenTypeForTest(7);
  widgets::Widget_ClearAll();
  Hud_BuildMaintenanceControls();
  // Row 2 (kinds 18 and 20): up twice, and a third step stays at 3; row 0 (the keep) down twice.
  for (int i = 0; i < 3; ++i) FindId(1045)->click(FindId(1045));
  for (int i = 0; i < 2; ++i) FindId(1040)->click(FindId(1040));
  // Each kind has two bits, sixteen kinds to a word. Kind 20 is in word 1 at shift 8, kind 29 in
  // word 1 at shift 26.
  auto level = [&](int k) { return (me().maintLevels[k / 16] >> (2 * (k % 16))) & 3; };
  EXPECT_EQ(level(20), 3u);
  EXPECT_EQ(level(18), 3u);
  // Row 0 went from 1 to 0, and its second step down had no further effect. Kind 0 belongs to
  // another row and keeps its 1.
  EXPECT_EQ(level(29), 0u);
  EXPECT_EQ(level(0), 1u);
  UiWidget* up = FindId(1051);
  UiWidget* down = FindId(1050);
  up->press(up);
  up->press(up);
  // The reserve stays within 0 to 99: two presses from 98 end at 99, and two from 1 end at 0.
  EXPECT_EQ(me().maintSetting, 99);
  me().maintSetting = 1;
  down->press(down);
  down->press(down);
  EXPECT_EQ(me().maintSetting, 0);
}

TEST_F(ScreenBuildersTest, RestoreAimBringsBackTheLastShot) {
  const uint8_t slot = PlaceWeapon(0, kinds::kBallista, 4, 4);
  WeaponSlot& s = me().weapons[slot];
  ui::g_Ui.selectedWeapon = slot;
  // Never fired: the stored orientation has no elevation, so only heading and power come back.
  s.w.targetOrientation = (20 << 10) | 300;
  s.w.power = 90;
  s.w.orientation2 = 100;
  s.w.power2 = 60;
  Aim_OnRestoreAim(nullptr);
  // The stored value 100 is below 1024 and so has elevation 0. The present elevation 20 stays and
  // only the heading becomes 100.
  EXPECT_EQ(s.w.targetOrientation, (20 << 10) | 100);
  EXPECT_EQ(s.w.power, 60);
  // After a shot the whole orientation comes back.
  s.w.orientation2 = (7 << 10) | 650;
  Aim_OnRestoreAim(nullptr);
  EXPECT_EQ(s.w.targetOrientation, (7 << 10) | 650);
  // A busy weapon takes no aim.
  s.w.targetOrientation = 5;
  s.state = 0xC000;
  Aim_OnRestoreAim(nullptr);
  EXPECT_EQ(s.w.targetOrientation, 5);
  // The same rule without a weapon: elevation 3 stays and heading 9 becomes 400, which gives 3072
  // + 400 = 3472.
  EXPECT_EQ(Aim_RestoredOrientation((3 << 10) | 9, 400), (3 << 10) | 400);
}

// The weapon camera as the world keeps it.
class FreeLookCamera : public UiWorldNeighbours {
 public:
  float position[3] = {1.0f, -2.0f, 3.0f};
  // The first angle is the pitch and the second the yaw.
  float angles[3] = {0.1f, 1.0f, 0.0f};
  // Counts the calls, so a test can tell a drag that did nothing from one that set the same view
  // again.
  int set = 0;
  float target[5] = {};
  int Camera_GameView(float* p, float* a) override {
    for (int i = 0; i < 3; ++i) p[i] = position[i], a[i] = angles[i];
    return 1;
  }
  // The target is only recorded. Camera_GameView goes on answering with the starting view, so
  // turns do not add up from one drag to the next.
  void Camera_SetGameTarget(float x, float y, float z, float pitch, float yaw) override {
    ++set;
    const float t[5] = {x, y, z, pitch, yaw};
    for (int i = 0; i < 5; ++i) target[i] = t[i];
  }
};

TEST_F(ScreenBuildersTest, TheRightButtonTurnsTheWeaponCameraWithinItsLimits) {
  constexpr float kPi = 3.1415927f;
  struct Case {
    float pitch, yaw;
    int dx, dy, footprint;
    float wantPitch, wantYaw;
  };
  // A pixel turns the view by 0.003. In the first case 300 pixels would bring the pitch to 1.0,
  // which is cut to a quarter pi, and 100 pixels take the yaw from 1.0 to 0.7.
  const Case cases[] = {
      {0.1f, 1.0f, 100, 300, 1, 0.25f * kPi, 0.7f},       // down: a quarter pi for one-cell weapons
      {0.1f, 1.0f, 0, -200, 1, 6.2831855f - 0.5f, 1.0f},  // up past 0 wraps and is let through
      {0.05f, 1.0f, 0, 100, 3, 0.03f * kPi, 1.0f},        // heavy weapons look down 0.03 pi
      {5.6f, 1.0f, 0, -300, 1, 5.4977875f, 1.0f},         // never above seven eighths of a turn
      {0.0f, 0.1f, 100, 0, 1, 0.0f, 0.1f - 0.3f + 6.2831855f},  // the yaw wraps once
  };
  for (const Case& c : cases) {
    const AimLook look = Aim_FreeLook(c.pitch, c.yaw, c.dx, c.dy, c.footprint);
    EXPECT_NEAR(look.pitch, c.wantPitch, 1e-4f) << c.pitch << " " << c.dy;
    EXPECT_NEAR(look.yaw, c.wantYaw, 1e-4f) << c.yaw << " " << c.dx;
  }

  FreeLookCamera camera;
  // Takes the place of the fixture's neighbours, so that the drag reads and sets this camera.
  UiWorldNeighbours_Install(&camera);
  g_UiMouse.dx = 10;
  g_UiMouse.dy = 0;
  // A drag needs a selected weapon and no running weapon view. If either condition fails, neither
  // the camera nor the free-look flag changes.
  Aim_OnRightDrag();  // no weapon selected: nothing
  EXPECT_EQ(camera.set, 0);
  EXPECT_EQ(g_Clicks.aimFreeLook, 0);
  ui::g_Ui.selectedWeapon = PlaceWeapon(0, kinds::kCatapult, 4, 4);
  ui::g_Ui.shotView = 1;  // the weapon view runs: nothing
  Aim_OnRightDrag();
  EXPECT_EQ(camera.set, 0);
  ui::g_Ui.shotView = 0;
  Aim_OnRightDrag();
  EXPECT_EQ(g_Clicks.aimFreeLook, 1);
  ASSERT_EQ(camera.set, 1);
  EXPECT_EQ(camera.target[0], 1.0f);
  EXPECT_EQ(camera.target[2], 3.0f);
  // Ten pixels to the right lower the yaw by 10 * 0.003 = 0.03.
  EXPECT_NEAR(camera.target[4], 1.0f - 0.03f, 1e-5f);
  Aim_OnRightRelease();
  EXPECT_EQ(g_Clicks.aimFreeLook, 0);
  // The camera is local to this test, so the fixture's neighbours go back in before it is
  // destroyed and the installed pointer would dangle.
  UiWorldNeighbours_Install(&fixture.neighbours);
}

}  // namespace
