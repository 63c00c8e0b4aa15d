// The build cursor: placement validation with its limits, clamping and neighbour rule, the
// confirmation and its refusals, the castle-view selection with its frame, the strongest
// building, and grid values that name no piece.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/core/input_window.h"
#include "game/sim/game_events.h"
#include "game/sim/kind_tables.h"
#include "game/sim/session_hooks.h"
#include "game/sim/target_choice.h"
#include "game/sim/tests/shot_test_support.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/build_cursor.h"
#include "game/ui/command_handlers.h"
#include "game/ui/screen_switch.h"
#include "game/ui/target_select.h"
#include "game/ui/tests/ui_test_support.h"
#include "tools/testkit/screen_type.h"

namespace {

using namespace ui;

// Gold and the weapon limit are set high after the world reset, so neither causes a refusal until
// a test lowers it. Each test then begins on the castle view with a reset cursor.
class BuildCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShotWorld();
    g_Players[0].weaponLimit = 8;
    g_Players[0].gold = 10000;
    Cursor_Reset();
    SetScreenTypeForTest(kScreenCastleView);
  }
  // A reference into the global player table, so what a test writes through it is what the cursor
  // code reads.
  PlayerRecord& me() { return g_Players[0]; }
  uitest::Fixture fixture;
};

TEST_F(BuildCursorTest, BeginPlacementClampsTheCandidateToTheGrid) {
  // The clamped values below hold only for a footprint of 3, so a changed kind table stops the
  // test here instead of showing up as a clamping error.
  ASSERT_EQ(kinds::Footprint(kinds::kCatapult), 3);
  // This is the far corner of the grid of 32 x 24 cells. A piece 3 cells wide must start no later
  // than 32 - 3 = 29 and 24 - 3 = 21, so the cursor cell itself is moved and the frame follows it.
  ui::g_Ui.cellX = 31;
  ui::g_Ui.cellZ = 23;
  Cursor_BeginPlacement(34);
  EXPECT_EQ(ui::ML_MenueTyp, kScreenPlacement);
  EXPECT_EQ(ui::g_Ui.cellX, 29);
  EXPECT_EQ(ui::g_Ui.cellZ, 21);
  EXPECT_EQ(g_BuildCursor.candidateWidth, 3);
  EXPECT_EQ(g_BuildCursor.frameX, 29);
  EXPECT_EQ(g_BuildCursor.frameWidth, 3);
  EXPECT_EQ(g_BuildCursor.rotation, 0);
  EXPECT_EQ(ui::g_Ui.cursorMode, kCursorAllowed);
}

TEST_F(BuildCursorTest, PieceLimitCountsExistingAndOrderedPieces) {
  struct Case {
    int existing, ordered;
    uint8_t result;
  };
  // Existing and ordered pieces count together: 190 + 6 = 196 leaves room for one more, while 190
  // + 7 = 197 is full. The last case reaches the limit without any orders.
  const Case cases[] = {
      {190, 6, kCursorAllowed}, {190, 7, kCursorRefused}, {197, 0, kCursorRefused}};
  PlacePiece(0, kinds::kStonemason, 10, 10);
  for (const Case& c : cases) {
    // The counts are written directly, which spares building some 190 pieces; the one placed above
    // does not affect the sums.
    me().pieceCount = static_cast<uint8_t>(c.existing);
    me().orderedPieces = static_cast<uint8_t>(c.ordered);
    ui::g_Ui.cellX = 5;
    ui::g_Ui.cellZ = 5;
    Cursor_BeginPlacement(20);
    EXPECT_EQ(ui::g_Ui.cursorMode, c.result) << c.existing << "+" << c.ordered;
    // Leaving the placement screen makes the next case begin from the castle view, as a player's
    // order would.
    Screen_SetType(kScreenCastleView);
  }
}

TEST_F(BuildCursorTest, AWallNeedsAnOwnNeighbourAndFreeCells) {
  PlacePiece(0, kinds::kSmallWallCross, 10, 10);
  struct Case {
    int x, z;
    uint8_t result;
  };
  // Cells that share an edge with the wall at (10, 10) are allowed. A gap of one cell, a diagonal
  // neighbour and the occupied cell itself are refused.
  const Case cases[] = {{11, 10, kCursorAllowed},
                        {10, 11, kCursorAllowed},
                        {12, 10, kCursorRefused},
                        {11, 11, kCursorRefused},
                        {10, 10, kCursorRefused}};
  for (const Case& c : cases) {
    ui::g_Ui.cellX = static_cast<uint8_t>(c.x);
    ui::g_Ui.cellZ = static_cast<uint8_t>(c.z);
    Cursor_BeginPlacement(0);
    EXPECT_EQ(ui::g_Ui.cursorMode, c.result) << c.x << "," << c.z;
  }
  // A reserved cell refuses as well.
  me().pieceGrid[Castle_GridIndex(11, 10)] = kReservedCell;
  // The first case allowed this very cell, so the reserved mark is the only thing that can refuse
  // it now. It stands for a piece that is ordered but not built.
  ui::g_Ui.cellX = 11;
  ui::g_Ui.cellZ = 10;
  // Validation runs again for the candidate already chosen; no new BeginPlacement is needed after
  // the grid or the cell changes.
  ui::Cursor_ValidatePlacement();
  EXPECT_EQ(ui::g_Ui.cursorMode, kCursorRefused);
}

TEST_F(BuildCursorTest, AWallWeaponNeedsAFinishedWallWithoutWeapon) {
  const uint8_t wall = PlacePiece(0, kinds::kSmallWallCross, 4, 4);
  ui::g_Ui.cellX = 4;
  ui::g_Ui.cellZ = 4;
  Cursor_BeginPlacement(43);
  EXPECT_EQ(ui::g_Ui.cursorMode, kCursorAllowed);
  me().pieces[wall].state = 0x4000;  // under construction
  ui::Cursor_ValidatePlacement();
  EXPECT_EQ(ui::g_Ui.cursorMode, kCursorRefused);
  // 0xC000 contains the construction bit 0x4000 as well, so a test of that bit alone would wrongly
  // refuse a wall under repair.
  me().pieces[wall].state = 0xC000;  // under repair
  ui::Cursor_ValidatePlacement();
  EXPECT_EQ(ui::g_Ui.cursorMode, kCursorAllowed);
  // A grid value from 200 up names no piece.
  me().pieceGrid[Castle_GridIndex(4, 4)] = 200;
  ui::Cursor_ValidatePlacement();
  EXPECT_EQ(ui::g_Ui.cursorMode, kCursorRefused);
  // The wall's index goes back into the grid so that the entry in ruinWeaponGrid is the sole
  // reason for the last refusal.
  me().pieceGrid[Castle_GridIndex(4, 4)] = wall;
  me().ruinWeaponGrid[Castle_GridIndex(4, 4)] = 3;
  ui::Cursor_ValidatePlacement();
  EXPECT_EQ(ui::g_Ui.cursorMode, kCursorRefused);
}

TEST_F(BuildCursorTest, GoldAndOneOfAKindRules) {
  ui::g_Ui.cellX = 2;
  ui::g_Ui.cellZ = 2;
  // One gold short of the price is enough to refuse; validation reads the gold afresh, so the same
  // candidate is allowed once the player can pay.
  me().gold = kinds::Price(20) - 1;
  Cursor_BeginPlacement(20);
  EXPECT_EQ(ui::g_Ui.cursorMode, kCursorRefused);
  me().gold = 10000;
  ui::Cursor_ValidatePlacement();
  EXPECT_EQ(ui::g_Ui.cursorMode, kCursorAllowed);
  Screen_SetType(kScreenCastleView);
  // The candidate cell is free and the gold suffices, so the second windmill is refused only
  // because one already stands.
  PlacePiece(0, kinds::kWindmill, 20, 10);
  Cursor_BeginPlacement(25);
  EXPECT_EQ(ui::g_Ui.cursorMode, kCursorRefused);
}

TEST_F(BuildCursorTest, ConfirmingAnAllowedPlacementOrdersAndReturns) {
  ui::g_Ui.cellX = 6;
  ui::g_Ui.cellZ = 6;
  Cursor_BeginPlacement(20);
  // Rotation counts in quarter turns and wraps at four, so five turns from 0 end at 1.
  Cursor_RotatePlacement(5);
  EXPECT_EQ(g_BuildCursor.rotation, 1);
  ASSERT_EQ(ui::g_Ui.cursorMode, kCursorAllowed);
  // Samples from before the confirmation are dropped, so the first one recorded afterwards must be
  // the click.
  fixture.sound.samples.clear();
  Cursor_ConfirmPlacement();
  // An accepted order does not place the piece yet: it reserves the cell and raises orderedPieces,
  // and both make later validations refuse what would collide with it or pass the limit.
  EXPECT_EQ(me().pieceGrid[Castle_GridIndex(6, 6)], kReservedCell);
  EXPECT_EQ(me().orderedPieces, 1);
  EXPECT_EQ(ui::ML_MenueTyp, kScreenCastleView);
  EXPECT_EQ(ui::g_Ui.cursorMode, kCursorEmpty);
  ASSERT_FALSE(fixture.sound.samples.empty());
  EXPECT_EQ(fixture.sound.samples.front(), kSampleClick);
}

TEST_F(BuildCursorTest, AnOrderTheSimulationRefusesIsToldAndKeepsThePlacementScreen) {
  ui::g_Ui.cellX = 6;
  ui::g_Ui.cellZ = 6;
  Cursor_BeginPlacement(20);
  // The limit is reached after validation passed.
  me().pieceCount = 197;
  // The mode still says allowed while the piece count has reached 197, so the confirmation takes
  // the ordering path and meets the refusal there.
  ui::g_Ui.cursorMode = kCursorAllowed;
  fixture.sound.samples.clear();
  Cursor_ConfirmPlacement();
  EXPECT_EQ(ui::ML_MenueTyp, kScreenPlacement);
  // A failed order must leave no trace in the grid. The player stays on the placement screen with
  // a refused cursor and hears the refusal sample alone, without a click before it.
  EXPECT_EQ(ui::g_Ui.cursorMode, kCursorRefused);
  EXPECT_EQ(me().pieceGrid[Castle_GridIndex(6, 6)], kNone);
  ASSERT_EQ(fixture.sound.samples.size(), 1u);
  EXPECT_EQ(fixture.sound.samples[0], kSampleRefusal);
}

TEST_F(BuildCursorTest, ConfirmingARefusedPlacementCancels) {
  ui::g_Ui.cellX = 6;
  ui::g_Ui.cellZ = 6;
  Cursor_BeginPlacement(20);
  // The spot is valid, as the ordering test shows for the same cell and kind; the confirmation
  // goes by the stored mode and so cancels.
  ui::g_Ui.cursorMode = kCursorRefused;
  fixture.sound.samples.clear();
  Cursor_ConfirmPlacement();
  EXPECT_EQ(ui::ML_MenueTyp, kScreenCastleView);
  EXPECT_EQ(ui::g_Ui.cursorMode, kCursorEmpty);
  EXPECT_EQ(me().orderedPieces, 0);
  ASSERT_FALSE(fixture.sound.samples.empty());
  EXPECT_EQ(fixture.sound.samples.back(), kSampleRefusal);
}

TEST_F(BuildCursorTest, RefreshFramesThePieceAndTheWeaponOnIt) {
  const uint8_t tower = PlacePiece(0, kinds::kStonemason, 8, 8);  // 2 x 2
  // This is the far cell of the 2 x 2 piece. The frame must start at the piece's own cell (8, 8),
  // not at the cursor.
  ui::g_Ui.cellX = 9;
  ui::g_Ui.cellZ = 9;
  ui::Cursor_Refresh();
  EXPECT_EQ(ui::g_Ui.cursorMode, kCursorSelected);
  EXPECT_EQ(ui::g_Ui.selectedPiece, tower);
  EXPECT_EQ(ui::g_Ui.selectedWeapon, kNone);
  EXPECT_EQ(g_BuildCursor.frameX, 8);
  EXPECT_EQ(g_BuildCursor.frameZ, 8);
  EXPECT_EQ(g_BuildCursor.frameWidth, 2);

  const uint8_t weapon = PlaceWeapon(0, kinds::kCatapult, 14, 14);  // on its 3 x 3 platform
  // A cell inside the platform selects both the weapon and the piece beneath it, and the frame
  // covers the platform's 3 cells from (14, 14).
  ui::g_Ui.cellX = 16;
  ui::g_Ui.cellZ = 15;
  ui::Cursor_Refresh();
  EXPECT_EQ(ui::g_Ui.selectedWeapon, weapon);
  EXPECT_LT(ui::g_Ui.selectedPiece, kPieceSlots);
  EXPECT_EQ(g_BuildCursor.frameX, 14);
  EXPECT_EQ(g_BuildCursor.frameZ, 14);
  EXPECT_EQ(g_BuildCursor.frameWidth, 3);

  ui::g_Ui.cellX = 0;
  ui::g_Ui.cellZ = 0;
  ui::Cursor_Refresh();
  EXPECT_EQ(ui::g_Ui.cursorMode, kCursorEmpty);
  // Over an empty cell the frame shrinks to that single cell, so the size of the last selection
  // does not linger.
  EXPECT_EQ(g_BuildCursor.frameWidth, 1);

  // Values from 200 up in the grid and the list head are no piece.
  me().pieceGrid[Castle_GridIndex(0, 0)] = 230;
  ui::Cursor_Refresh();
  EXPECT_EQ(ui::g_Ui.cursorMode, kCursorEmpty);
  EXPECT_EQ(ui::g_Ui.selectedPiece, kNone);
  Cursor_SelectPiece(255);
  Cursor_SelectPiece(200);
  EXPECT_EQ(ui::g_Ui.selectedPiece, kNone);

  // Elsewhere than on the castle view nothing changes.
  SetScreenTypeForTest(kScreenAiming);
  ui::g_Ui.cellX = 9;
  ui::Cursor_Refresh();
  EXPECT_EQ(ui::g_Ui.selectedPiece, kNone);
}

TEST_F(BuildCursorTest, StrongestBuildingOfAKind) {
  const uint8_t a = PlacePiece(0, kinds::kStonemason, 2, 2, 10);
  const uint8_t b = PlacePiece(0, kinds::kStonemason, 6, 2, 30);
  const uint8_t c = PlacePiece(0, kinds::kStonemason, 10, 2, 30);
  // The tavern is both the newest piece and the one with the most hit points, so it would win if
  // the search did not compare the kind.
  PlacePiece(0, kinds::kTavern, 14, 2, 99);
  (void)a;
  (void)c;
  Cursor_SelectStrongest(20);
  // The list runs newest first: c, b, a; the first of equal ones wins.
  EXPECT_EQ(ui::g_Ui.selectedPiece, c);
  me().pieces[b].hitPoints = 40;
  Cursor_SelectStrongest(20);
  EXPECT_EQ(ui::g_Ui.selectedPiece, b);
  // Selecting also moves the cursor to the piece, here to column 6, so that a later refresh finds
  // the same piece.
  EXPECT_EQ(ui::g_Ui.cellX, 6);
  // A kind outside the five does nothing.
  Cursor_SelectStrongest(21);
  EXPECT_EQ(ui::g_Ui.selectedPiece, b);
  // No finished building of the kind: the newest piece and the castle view.
  SetScreenTypeForTest(kScreenAiming);
  // With no building of kind 29, the fallback selects the head of the piece list, here the tavern,
  // and leaves the aiming screen.
  Cursor_SelectStrongest(29);
  EXPECT_EQ(ui::g_Ui.selectedPiece, me().pieceHead);
  EXPECT_EQ(ui::ML_MenueTyp, kScreenCastleView);
}

}  // namespace

namespace {

// Four players on separate teams, each with a keep, so every enemy is a valid target at first. The
// cycle index must point at the current target in byDirection: index 0 holds player 2.
class TargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShotWorld();
    for (int p = 0; p < 4; ++p) {
      g_Players[p].categories[16][0] = 1;  // a finished keep each
      g_Players[p].team = static_cast<uint8_t>(p);
    }
    PlayerRecord& me = g_Players[0];
    me.byDirection[0] = 2;
    me.byDirection[1] = 1;
    me.byDirection[2] = 3;
    me.targetCycle = 0;
    me.targetPlayer = 2;
  }
  uitest::Fixture fixture;
};

TEST_F(TargetTest, NextAndPreviousSkipPlayersThatAreNoTarget) {
  PlayerRecord& me = g_Players[0];
  g_Players[1].team = 0;  // an ally
  // From index 0 the search tries index 1, player 1, who is now an ally, and then index 2, player
  // 3.
  ui::Target_Next();
  EXPECT_EQ(me.targetPlayer, 3);
  EXPECT_EQ(me.targetCycle, 2);
  // Index 2 plus one wraps to 0, which is player 2 again.
  ui::Target_Next();
  EXPECT_EQ(me.targetPlayer, 2);
  // Going back from index 0 gives -1, which wraps to 2 and so to player 3.
  ui::Target_Previous();
  EXPECT_EQ(me.targetPlayer, 3);
  Level_Current().platform[3] = 255;  // takes no part
  // Validation tries the current index first and so would keep a valid target. Player 3 at index 2
  // is out, so the search goes on to index 0.
  ui::Target_Validate();
  EXPECT_EQ(me.targetPlayer, 2);
  EXPECT_EQ(me.targetCycle, 0);
  g_Players[2].categories[16][0] = 0;  // lost its keep: nobody is left
  // When none of the three entries is valid, no command is given and the old target stays, even
  // though it is invalid itself.
  ui::Target_Next();
  EXPECT_EQ(me.targetPlayer, 2);
}

TEST_F(TargetTest, ANetworkMatchSendsTheChoiceAsAnOrder) {
  // Reads the event's raw bytes: the kind at 4, the target at 8 and the index at 9. Events of
  // other kinds are passed over so that they cannot disturb the count.
  struct Recording : SessionHooks {
    int calls = 0, target = -1, index = -1;
    void NetEvent_Send(const uint8_t* e, int) override {
      if (e[4] != kEventSetTarget) return;
      ++calls;
      target = e[8];
      index = e[9];
    }
  } session;
  Session_InstallHooks(&session);
  g_Sim.sessionRole = 1;
  ui::Target_Next();
  // The recorder is local to this test, so it is taken out before it goes out of scope.
  Session_InstallHooks(nullptr);
  EXPECT_EQ(session.calls, 1);
  EXPECT_EQ(session.target, 1);
  EXPECT_EQ(session.index, 1);
  EXPECT_EQ(g_Players[0].targetPlayer, 2);  // unchanged until the stamped tick
  // Applying the order checks that the target stands at the given index: byDirection[1] is player
  // 1, so this pair is taken.
  Target_Apply(0, 1, 1);
  EXPECT_EQ(g_Players[0].targetPlayer, 1);
  Target_Apply(0, 3, 1);  // not at that index: ignored
  EXPECT_EQ(g_Players[0].targetPlayer, 1);
}

TEST_F(BuildCursorTest, NextWeaponWalkSkipsTheCarrierAndWraps) {
  // Listed newest first: B, A, carrier once placed as carrier, A, B.
  PlaceUnit(0, kinds::kCarrier, 0, 0, 0);
  const uint8_t a = PlaceWeapon(0, kinds::kCatapult, 4, 4);
  const uint8_t b = PlaceWeapon(0, kinds::kCatapult, 10, 4);
  std::vector<int> walk;
  ui::g_Ui.selectedWeapon = a;
  for (int i = 0; i < 3; ++i) {
    Cursor_SelectNextWeapon();
    walk.push_back(ui::g_Ui.selectedWeapon);
  }
  // From A the walk reaches the carrier's place in the list, skips it and comes round to B.
  EXPECT_EQ(walk, (std::vector<int>{b, a, b}));
  EXPECT_EQ(ui::ML_MenueTyp, kScreenAiming);
  EXPECT_EQ(ui::g_Ui.weaponSelectionCount, 3);
  // B is the head of the list, so going back wraps to the tail, where the carrier stands, and
  // skips it to reach A.
  Cursor_SelectPreviousWeapon();
  EXPECT_EQ(ui::g_Ui.selectedWeapon, a);
}

TEST_F(BuildCursorTest, NextWeaponWalkKeepsAWeaponWhosePieceStartsElsewhere) {
  // A listed before B, C newest: C, A, B. A stands inside a larger piece whose own cell holds
  // no weapon; choosing that piece must not lose the walk's place.
  const uint8_t b = PlaceWeapon(0, kinds::kCatapult, 14, 4);
  const uint8_t hall = PlacePiece(0, kinds::kWindmill, 4, 4);
  const uint8_t a = PlaceWeapon(0, kinds::kCatapult, 5, 5);
  const uint8_t c = PlaceWeapon(0, kinds::kCatapult, 14, 12);
  ui::g_Ui.selectedWeapon = c;
  Cursor_SelectNextWeapon();
  EXPECT_EQ(ui::g_Ui.selectedWeapon, a);
  // The hall's own cell (4, 4) holds no weapon. If selecting the hall looked the weapon up there,
  // selectedWeapon would be lost and the next step could not continue from A to B.
  EXPECT_EQ(ui::g_Ui.selectedPiece, hall);
  Cursor_SelectNextWeapon();
  EXPECT_EQ(ui::g_Ui.selectedWeapon, b);
  // Two steps back retrace the walk from B over A to C, so both directions keep their place across
  // the hall.
  Cursor_SelectPreviousWeapon();
  Cursor_SelectPreviousWeapon();
  EXPECT_EQ(ui::g_Ui.selectedWeapon, c);
}

TEST_F(BuildCursorTest, StrongestOfTwoTavernsIsTheOneWithMoreHitPoints) {
  const uint8_t weak = PlacePiece(0, kinds::kTavern, 2, 2, 20);
  const uint8_t strong = PlacePiece(0, kinds::kTavern, 8, 2, 24);
  (void)weak;
  // Kind 19 is the tavern, another of the five kinds the search accepts.
  Cursor_SelectStrongest(19);
  EXPECT_EQ(ui::g_Ui.selectedPiece, strong);
}

TEST_F(BuildCursorTest, RepairOfTheSelectionPaysThreeQuartersOfTheMissingShare) {
  // Kind 25 costs 400; at 18 of 24 hit points (75 %) the full repair is
  // (100 - 75) * 400 * 75 / 10000 = 75 gold.
  const uint8_t mill = PlacePiece(0, kinds::kWindmill, 2, 2, 18);
  ui::g_Ui.selectedPiece = mill;
  ui::g_Ui.selectedWeapon = kNone;
  me().gold = 1000;
  me().reserved = 0;
  Control_RepairSelected();
  EXPECT_EQ(me().gold, 925);
  // With only 50 gold available it buys 24 * 50 * 100 / 30000 = 4 hit points and spends all.
  const uint8_t other = PlacePiece(0, kinds::kWindmill, 8, 2, 18);
  ui::g_Ui.selectedPiece = other;
  // The reserved amount is negative, so the gold available is 100 - 50 = 50. The check is on the
  // sum, which must reach exactly 0 and not fall below it.
  me().gold = 100;
  me().reserved = -50;
  Control_RepairSelected();
  EXPECT_EQ(me().gold + me().reserved, 0);
}

TEST_F(BuildCursorTest, TaxStepsStopAtEightyAndAtZero) {
  // One step is 5, so 75 goes to 80 and the second press changes nothing. These limits match those
  // at which the tax buttons are disabled.
  for (const auto& c : {std::pair{75, std::vector<int>{80, 80}}}) {
    me().taxRate = static_cast<uint8_t>(c.first);
    std::vector<int> got;
    for (int i = 0; i < 2; ++i) {
      Control_TaxUp();
      got.push_back(me().taxRate);
    }
    EXPECT_EQ(got, c.second);
  }
  me().taxRate = 5;
  Control_TaxDown();
  EXPECT_EQ(me().taxRate, 0);
  // A second press at 0 must not take the rate below zero.
  Control_TaxDown();
  EXPECT_EQ(me().taxRate, 0);
}

}  // namespace
