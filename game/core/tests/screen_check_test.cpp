// The per-frame screen check and the display mode tables.
#include <gtest/gtest.h>

#include <cstring>

#include "game/core/display_modes.h"
#include "game/core/game_loop.h"
#include "game/core/settings_file.h"
#include "game/core/tests/spine_support.h"
#include "game/core/ui_services.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "tools/testkit/screen_type.h"

namespace {

// The interface's selection as each test sets it; the screen type stays the default switch's.
class ScriptedUiRead : public UiRead {
 public:
  uint8_t placementKind = 0;
  // 255 stands for no weapon selected; other values index the player's weapons, as slot 3 does in
  // the Zeppelin test.
  uint8_t selectedWeapon = 255;
  uint8_t Ui_PlacementKind() override { return placementKind; }
  uint8_t Ui_SelectedWeapon() override { return selectedWeapon; }
};

class ScreenCheck : public ::testing::Test {
 protected:
  // Zeroes the records the tests work on, after keeping copies for TearDown. Level part 0 and
  // local player 0 point the check at exactly these two records, so each test starts with no
  // pieces and a piece limit of 0 and sets only what its rule needs.
  void SetUp() override {
    spine::ResetProgramState();
    UiRead_Install(&ui_);
    saved_ = g_Players[0];
    savedLevel_ = g_LevelRecords[0];
    std::memset(&g_Players[0], 0, sizeof(PlayerRecord));
    std::memset(&g_LevelRecords[0], 0, sizeof(LevelRecord));
    g_Sim.levelPart = 0;
    g_Sim.localPlayer = 0;
  }
  void TearDown() override {
    // The fake interface is a member of the fixture, so it is uninstalled before it is destroyed.
    UiRead_Install(nullptr);
    g_Players[0] = saved_;
    g_LevelRecords[0] = savedLevel_;
  }
  ScriptedUiRead ui_;
  PlayerRecord saved_;
  LevelRecord savedLevel_;
};

TEST_F(ScreenCheck, UnusedAndUnknownTypesBecomeTheCastleView) {
  struct Case {
    int type, want;
  } const cases[] = {{14, 2}, {5, 2},   {23, 2},  {255, 2}, {0, 0},   {1, 1}, {2, 2},
                     {9, 9},  {13, 13}, {15, 15}, {18, 18}, {22, 22}, {7, 7}};
  for (const Case& c : cases) {
    // Set anew for every row, since the check overwrites the type: 14, 5, 23 and 255 end as 2, the
    // other rows keep their value.
    SetScreenTypeForTest(static_cast<uint8_t>(c.type));
    Screen_CheckCurrent();
    EXPECT_EQ(Screen_CurrentType(), c.want) << "type " << c.type;
  }
}

TEST_F(ScreenCheck, PlacementStopsAtThe197Bound) {
  // The highest value a byte holds keeps the level's own limit out of the way.
  g_LevelRecords[0].pieceLimit = 255;
  ui_.placementKind = 40;  // a weapon: only the fixed bound applies
  SetScreenTypeForTest(kScreenPlacement);
  g_Players[0].pieceCount = 150;
  // Built and ordered pieces count together: 150 + 46 = 196 still allows placement, and one more
  // order makes 197, which closes it.
  g_Players[0].orderedPieces = 46;
  Screen_CheckCurrent();
  EXPECT_EQ(Screen_CurrentType(), kScreenPlacement);
  g_Players[0].orderedPieces = 47;
  Screen_CheckCurrent();
  EXPECT_EQ(Screen_CurrentType(), kScreenCastleView);
}

TEST_F(ScreenCheck, PlacementOfACastlePieceNeedsAStonemasonAndRoom) {
  g_LevelRecords[0].pieceLimit = 10;
  SetScreenTypeForTest(kScreenPlacement);
  ui_.placementKind = 20;  // the stonemason itself needs none
  Screen_CheckCurrent();
  EXPECT_EQ(Screen_CurrentType(), kScreenPlacement);
  ui_.placementKind = 0;  // a wall without a stonemason
  Screen_CheckCurrent();
  EXPECT_EQ(Screen_CurrentType(), kScreenCastleView);
  // The check before this one has left the placement screen, so it is entered again. Kind 20
  // passed above with no pieces, which leaves the limit as the only reason to refuse it now: 6
  // built + 4 ordered = 10 reaches the limit of 10.
  SetScreenTypeForTest(kScreenPlacement);
  ui_.placementKind = 20;
  g_Players[0].pieceCount = 6;
  g_Players[0].orderedPieces = 4;  // at the level's piece limit
  Screen_CheckCurrent();
  EXPECT_EQ(Screen_CurrentType(), kScreenCastleView);
}

TEST_F(ScreenCheck, AimingWithoutAWeaponFallsBackToTheCastleView) {
  SetScreenTypeForTest(kScreenAiming);
  ui_.selectedWeapon = 255;
  Screen_CheckCurrent();
  EXPECT_EQ(Screen_CurrentType(), kScreenCastleView);
}

TEST_F(ScreenCheck, TheZeppelinHasItsOwnView) {
  ui_.selectedWeapon = 3;
  g_Players[0].weapons[3].placement = MakePlacement(kinds::kZeppelin, 0, 0);
  SetScreenTypeForTest(kScreenAiming);
  Screen_CheckCurrent();
  EXPECT_EQ(Screen_CurrentType(), kScreenSpecialWeapon);
  g_Players[0].weapons[3].placement = MakePlacement(kinds::kNoModel40, 0, 0);
  // The type is not set again here: the check itself has to lead from the special view back to
  // aiming once slot 3 holds something other than the Zeppelin.
  Screen_CheckCurrent();
  EXPECT_EQ(Screen_CurrentType(), kScreenAiming);
}

TEST(DisplayModes, SelectionByWidth) {
  // Widths below 1024 go with art set 0 and adjust 2, the listed ones from 1024 up with 2 and 0.
  // The last row is a width without a mode of its own: 1152 is kept as the width, while height,
  // index, art and adjust are those of 640 x 480.
  struct Case {
    int width, height, index, art, adjust;
  } const cases[] = {{640, 480, 0, 0, 2},   {800, 600, 1, 0, 2},   {1024, 768, 2, 2, 0},
                     {1280, 1024, 3, 2, 0}, {1600, 1200, 4, 2, 0}, {2048, 1536, 5, 2, 0},
                     {1152, 480, 0, 0, 2}};
  for (const Case& c : cases) {
    Display_SelectMode(c.width);
    EXPECT_EQ(g_Display.width, c.width);
    EXPECT_EQ(g_Display.height, c.height);
    EXPECT_EQ(g_Display.modeIndex, c.index);
    EXPECT_EQ(g_Display.artSet, c.art);
    EXPECT_EQ(g_Display.layoutAdjust, c.adjust);
    // The mouse's window bounds have to move together with the display mode.
    EXPECT_EQ(g_UiMouse.windowWidth, c.width);
    EXPECT_EQ(g_UiMouse.windowHeight, c.height);
  }
}

TEST(DisplayModes, FallbackPrefers16BitsThenTheSmallest32BitMode) {
  const GameSettings saved = g_Settings;
  // The six columns follow the mode indices of the test above, so column 1 is 800 and column 2 is
  // 1024. In the first row 800 at 16 bits wins over 1024 at 32; in the second nothing has 16 bits,
  // and 1024 is the smaller of the two 32-bit modes.
  struct Case {
    int at16[6];
    int at32[6];
    int wantWidth, wantDepth;
  } const cases[] = {
      {{0, 1, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0}, 800, 16},
      {{0, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 0, 0}, 1024, 32},
      {{1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 640, 16},
      {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 1024, 16},  // nothing offered: unchanged
  };
  for (const Case& c : cases) {
    // The fallback writes its choice into the settings, so each row starts again from 1024 at 16
    // bits; the last row expects just these values back.
    g_Settings.gameWidth = 1024;
    g_Settings.screenDepth = 16;
    std::memcpy(g_ModeAvailability.at16, c.at16, sizeof(c.at16));
    std::memcpy(g_ModeAvailability.at32, c.at32, sizeof(c.at32));
    Display_FallbackMode();
    EXPECT_EQ(g_Settings.gameWidth, c.wantWidth);
    EXPECT_EQ(g_Settings.screenDepth, c.wantDepth);
  }
  // With no adapter (nothing bound answers 0), a configured 1024 at 16 bits gets 640 x 480.
  g_Settings.gameWidth = 1024;
  g_Settings.screenDepth = 16;
  // No fallback is called here: building the tables has to move the configured width by itself.
  Display_BuildAvailability();
  EXPECT_EQ(g_Settings.gameWidth, 640);
  EXPECT_EQ(g_Display.height, 480);
  g_Settings = saved;
}

}  // namespace
