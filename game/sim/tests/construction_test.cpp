// Orders and their construction actions: timelines, counters, limits and refusals.
#include <gtest/gtest.h>

#include <vector>

#include "game/sim/castle_destruction.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_commands.h"
#include "game/sim/session_hooks.h"
#include "game/sim/tests/event_capture.h"
#include "game/sim/tests/sim_test_support.h"
#include "game/sim/victory_statistics.h"

namespace {

// Issues player commands to the simulation, steps the clock and compares the global player records
// and action pool with hand-computed values. A command answers 0 when accepted and 1 when refused.
// An accepted order normally only reserves and queues, so tests run at least one tick before they
// look up a slot through the castle grids. Piece_Destroy, Weapon_Destroy and Weapon_Fire are
// called directly and act without a tick. Since the tests share global state, SetUp resets the
// world each time, and the network fixture further down adds a recording session on top of that
// reset.
class ConstructionTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetWorld(); }
  // Returns the live record by reference, so tests use it both to read results and to force a
  // starting state.
  PlayerRecord& P(int p = 0) { return g_Players[p]; }
  // Gives the raw grid byte: a piece slot, kReservedCell for a cell that is ordered but not
  // started, or kNone. Compare it with kPieceSlots before using it as an index.
  uint8_t PieceAt(int x, int z, int p = 0) { return P(p).pieceGrid[Castle_GridIndex(x, z)]; }
};

// Counts from the order at tick T. Work starts at T + 1 and gives one hit point per 4 ticks, so
// the 40 points need 160 ticks and the wall is finished at T + 161.
TEST_F(ConstructionTest, SmallWallTimeline) {
  const int32_t gold = P().gold;
  ASSERT_EQ(Cmd_Build(0, kinds::kSmallWallCross, 4, 4, 0), 0);
  // The price is first held as a negative reservation. When the build starts it moves into gold,
  // so reserved returns to 0 in the same tick that gold drops by 100.
  EXPECT_EQ(P().reserved, -100);
  EXPECT_EQ(P().orderedPieces, 1);
  EXPECT_EQ(PieceAt(4, 4), kReservedCell);
  RunTicks(1);  // T + 1: the build starts
  const uint8_t piece = PieceAt(4, 4);
  // Only now does the cell hold a real slot. The assertion stops the test before a marker value
  // could index the piece array.
  ASSERT_LT(piece, kPieceSlots);
  EXPECT_EQ(P().pieces[piece].hitPoints, 0);
  EXPECT_EQ(P().gold, gold - 100);
  EXPECT_EQ(P().reserved, 0);
  EXPECT_EQ(P().pieceCount, 1);
  EXPECT_EQ(P().orderedPieces, 0);
  // In each category, index 1 counts pieces under construction and index 0 finished ones. The
  // finish below moves this wall from the first to the second.
  EXPECT_EQ(P().categories[0][1], 1);
  RunTicks(4);
  EXPECT_EQ(P().pieces[piece].hitPoints, 1);
  RunTicks(155);  // T + 160
  // 159 ticks after the start, 159 / 4 rounds down to 39, so the last point is still missing and
  // bit 0x4000 still marks the work.
  EXPECT_EQ(P().pieces[piece].hitPoints, 39);
  EXPECT_NE(P().pieces[piece].state & 0x4000, 0);
  RunTicks(1);  // T + 161: finished
  EXPECT_EQ(P().pieces[piece].hitPoints, 40);
  EXPECT_EQ(P().pieces[piece].state & 0xC000, 0);
  EXPECT_EQ(P().categories[0][0], 1);
  EXPECT_EQ(P().categories[0][1], 0);
}

// A gate skips the gradual build: on its start tick it already has all 96 hit points and no
// construction bit.
TEST_F(ConstructionTest, GateIsCompleteAtOnce) {
  ASSERT_EQ(Cmd_Build(0, kinds::kCastleGate, 10, 10, 0), 0);
  RunTicks(1);
  const uint8_t piece = PieceAt(10, 10);
  ASSERT_LT(piece, kPieceSlots);
  EXPECT_EQ(P().pieces[piece].hitPoints, 96);
  EXPECT_EQ(P().pieces[piece].state & 0x4000, 0);
  // The gate covers several cells, and each covered cell holds the same slot number. This one is
  // diagonal to the ordered cell.
  EXPECT_EQ(PieceAt(11, 11), piece);
}

// The check adds pieces standing and pieces ordered, and stops two short of the limit. With a
// limit of 30, 28 is refused and 27 + 0 passes, after which 27 + 1 = 28 is refused again.
TEST_F(ConstructionTest, PieceLimit) {
  Level_Current().pieceLimit = 30;
  P().pieceCount = 28;
  EXPECT_EQ(Cmd_Build(0, kinds::kSmallWallCross, 1, 1, 0), 1);
  // This order also proves that the refused one left no ordered piece behind, because 27 + 1 would
  // be refused.
  P().pieceCount = 27;
  EXPECT_EQ(Cmd_Build(0, kinds::kSmallWallCross, 1, 1, 0), 0);
  EXPECT_EQ(Cmd_Build(0, kinds::kSmallWallCross, 2, 1, 0), 1);  // 27 + 1 ordered
}

// One weapon order queues two actions for the same tick. The platform's build must stand first in
// the list, because the weapon is linked to that platform when it is produced.
TEST_F(ConstructionTest, CatapultOrdersItsPlatformFirst) {
  ASSERT_EQ(Cmd_Build(0, kinds::kCatapult, 10, 5, 0), 0);
  EXPECT_EQ(P().producing, 1);
  EXPECT_EQ(P().orderedPieces, 0);  // the platform is not counted
  const TimedAction& first = g_Actions.records[g_Actions.activeHead];
  const TimedAction& second = g_Actions.records[first.next];
  EXPECT_EQ(first.type, kActBuild);
  EXPECT_EQ(first.p.build.kind, 31);
  // Orders start on the tick after they are given, so 101 means that the reset world stands at
  // tick 100.
  EXPECT_EQ(first.startTick, 101);
  EXPECT_EQ(second.type, kActProduce);
  EXPECT_EQ(second.p.build.kind, 34);
  EXPECT_EQ(second.startTick, 101);
  RunTicks(1);
  EXPECT_EQ(P().weaponCount, 1);
  EXPECT_EQ(P().producing, 0);
  // Weapons are found through a grid of their own. The piece grid holds the platform in the same
  // cell.
  const uint8_t slot = P().ruinWeaponGrid[Castle_GridIndex(10, 5)];
  ASSERT_LT(slot, kWeaponSlots);
  const WeaponSlot& s = P().weapons[slot];
  EXPECT_EQ(s.w.power, 38);
  // The carrier is stored as an object id built from player and piece slot, not as the bare slot
  // number.
  EXPECT_EQ(s.carrierId, PieceObjectId(0, PieceAt(10, 5)));
  EXPECT_EQ(PlacementKind(P().pieces[PieceAt(10, 5)].placement), 31);
}

// The rows go just past each bound: kinds below 0 and from 54 up, cells at x 32 or z 24, and large
// footprints that would cross the edge, such as kind 34 at x 30. The kind 53 rows hold the values
// a gold transfer refuses: recipient 0 is the sender, 4 is no player, and the amounts are 0 or
// above 16383.
TEST_F(ConstructionTest, BadOrdersAreRefusedBeforeAnyWrite) {
  const struct {
    int kind, x, z;
  } cases[] = {{-1, 0, 0},   {54, 0, 0},  {63, 0, 0},    {0, 32, 0},  {0, 0, 24},
               {0, -1, 0},   {29, 29, 0}, {29, 0, 21},   {34, 30, 0}, {53, 0, 100},
               {53, 4, 100}, {53, 1, 0},  {53, 1, 20000}};
  for (const auto& c : cases) {
    EXPECT_EQ(Cmd_Build(0, c.kind, c.x, c.z, 0), 1) << c.kind << " " << c.x << " " << c.z;
  }
  // One check after the loop is enough, since an action or count left by any of the rows would
  // still be there.
  EXPECT_EQ(g_Actions.activeHead, kNoAction);
  EXPECT_EQ(P().orderedPieces, 0);
  EXPECT_EQ(Cmd_Build(4, kinds::kSmallWallCross, 0, 0, 0), 1);
}

TEST_F(ConstructionTest, FullActionPoolRefusesTheOrder) {
  // Drains the pool by taking records until none is left, without queuing any of them.
  while (Action_Alloc() != kNoAction) {
  }
  EXPECT_EQ(Cmd_Build(0, kinds::kSmallWallCross, 1, 1, 0), 1);
  // A refused order must not keep its reservation. No action exists that could later give the
  // count or the gold back.
  EXPECT_EQ(P().orderedPieces, 0);
  EXPECT_EQ(P().reserved, 0);
}

// A full piece pool is not noticed when the order is given, so the command still answers 0. The
// build finds no slot when it starts, and then has to free the reserved cell and the ordered count
// itself.
TEST_F(ConstructionTest, FullPiecePoolEndsTheBuildWithoutEffect) {
  for (int i = 0; i < kPieceSlots; ++i) Piece_Alloc(0);
  ASSERT_EQ(Cmd_Build(0, kinds::kSmallWallCross, 1, 1, 0), 0);
  RunTicks(2);
  EXPECT_EQ(PieceAt(1, 1), kNone);
  EXPECT_EQ(P().orderedPieces, 0);
  EXPECT_EQ(g_Actions.activeHead, kNoAction);
}

TEST_F(ConstructionTest, UpgradeTurnsSmallWallsIntoLargeWalls) {
  ASSERT_EQ(Cmd_Build(0, kinds::kSmallWallCross, 2, 2, 0), 0);
  ASSERT_EQ(Cmd_Build(0, kinds::kSmallTower, 3, 2, 0), 0);
  // Long enough for both pieces to finish. The wall alone needs 161 ticks.
  RunTicks(400);
  const uint8_t wall = PieceAt(2, 2);
  const uint8_t tower = PieceAt(3, 2);
  ASSERT_EQ(P().pieces[wall].hitPoints, 40);
  Cmd_Upgrade(0, 0, 6);
  RunTicks(1);
  // The upgraded wall's kind depends on its neighbours: 10 beside this tower, but 11 when it
  // stands alone, as in later tests.
  EXPECT_EQ(PlacementKind(P().pieces[wall].placement), 10);  // the large end joined to the tower
  // An upgrade adds the difference between the two maxima to the present hit points: 40 + 20 = 60
  // for the wall, 72 + 24 = 96 for the tower.
  EXPECT_EQ(P().pieces[wall].hitPoints, 60);
  EXPECT_EQ(PlacementKind(P().pieces[tower].placement), 13);
  EXPECT_EQ(P().pieces[tower].hitPoints, 72 + 24);
}

// Research item 91 while a wall and a tower are still being built: the upgrade reaches them
// during construction, their counts move with them, and their finish neither makes them large a
// second time nor closes a count they are no longer in.
TEST_F(ConstructionTest, UpgradeDuringConstructionKeepsTheCountsInStep) {
  ASSERT_EQ(Cmd_Build(0, kinds::kSmallWallCross, 2, 2, 0), 0);
  ASSERT_EQ(Cmd_Build(0, kinds::kSmallTower, 3, 2, 0), 0);
  // The wall needs 161 ticks, so at 40 it is well short of its finish. The assertion on its state
  // below guards this precondition.
  RunTicks(40);
  const uint8_t wall = PieceAt(2, 2);
  const uint8_t tower = PieceAt(3, 2);
  ASSERT_NE(P().pieces[wall].state & 0x4000, 0);
  // With this bit set, a small wall that finishes turns large by itself. Setting it together with
  // the explicit upgrade arms both paths, which is how a double upgrade could happen.
  P().unlock |= 2;  // what research item 91 sets before it upgrades
  Cmd_Upgrade(0, 0, 6);
  RunTicks(1);
  // An unfinished wall takes the plain large kind 6. The shape joined to the tower, kind 10,
  // appears only once it is finished.
  EXPECT_EQ(PlacementKind(P().pieces[wall].placement), 6);
  EXPECT_EQ(PlacementKind(P().pieces[tower].placement), 13);
  EXPECT_EQ(P().pieces[wall].state & 0xC000, 0x4000);  // still under construction
  EXPECT_EQ(P().pieces[tower].state & 0xC000, 0x4000);
  // The open counts move with the kinds: small wall 0 to large wall 1, small tower 2 to large
  // tower 3. The finish must close the new category, not the one the work started in.
  EXPECT_EQ(P().categories[0][1], 0);
  EXPECT_EQ(P().categories[1][1], 1);
  EXPECT_EQ(P().categories[2][1], 0);
  EXPECT_EQ(P().categories[3][1], 1);
  RunTicks(400);
  EXPECT_EQ(P().pieces[wall].state & 0xC000, 0);
  EXPECT_EQ(PlacementKind(P().pieces[wall].placement), 10);
  EXPECT_EQ(PlacementKind(P().pieces[tower].placement), 13);
  // A second upgrade on finishing would add its hit points again and push the piece above the
  // large maximum.
  EXPECT_LE(P().pieces[wall].hitPoints, kinds::MaxHitPoints(kinds::kLargeWallCross));
  EXPECT_LE(P().pieces[tower].hitPoints, kinds::MaxHitPoints(kinds::kLargeTower));
  // Covers every category, so that a count left open in an unrelated one is found too.
  for (int category = 0; category < 18; ++category)
    EXPECT_EQ(P().categories[category][1], 0) << category;
  EXPECT_EQ(P().categories[1][0], 1);
  EXPECT_EQ(P().categories[3][0], 1);
  // With the last argument 1, a query for the small kind also finds the large piece that replaced
  // it.
  EXPECT_EQ(Castle_CountObjects(0, kinds::kSmallWallCross, 1), 1);
  EXPECT_EQ(Castle_CountObjects(0, kinds::kSmallTower, 1), 1);
}

// No upgrade is ordered here. The finishing step itself reads the unlock bit and swaps the kind.
TEST_F(ConstructionTest, SmallWallCompletedAfterResearch91BecomesLarge) {
  ASSERT_EQ(Cmd_Build(0, kinds::kSmallWallCross, 2, 2, 0), 0);
  RunTicks(80);  // halfway: 20 hit points
  P().unlock |= 2;
  // 80 + 81 = 161 ticks, exactly the finishing tick of a small wall.
  RunTicks(81);
  const uint8_t wall = PieceAt(2, 2);
  EXPECT_EQ(PlacementKind(P().pieces[wall].placement), 11);
  EXPECT_EQ(P().pieces[wall].hitPoints, 60);
  // Counted once as built: the construction left the small-wall category.
  EXPECT_EQ(P().categories[0][1], 0);
  EXPECT_EQ(P().categories[1][0], 1);
}

TEST_F(ConstructionTest, RepairAddsExactlyItsHitPoints) {
  ASSERT_EQ(Cmd_Build(0, kinds::kLargeTower, 6, 6, 0), 0);
  // The large tower takes 24 * 16 = 384 ticks, 4 for each of its 96 points, plus the tick before
  // the start. Repair is slower, at 16 ticks a point.
  RunTicks(24 * 16 + 1);
  const uint8_t tower = PieceAt(6, 6);
  // Damage is written straight into the record, so no hit or destruction logic runs.
  P().pieces[tower].hitPoints = 90;
  ASSERT_EQ(Cmd_Repair(0, tower, 3), 0);
  // Refused before a single tick has passed, so the waiting repair already blocks the piece.
  EXPECT_EQ(Cmd_Repair(0, tower, 3), 1);  // work in progress
  RunTicks(48);
  EXPECT_EQ(P().pieces[tower].hitPoints, 93);
  // All three points are there after 48 ticks, but the work bits clear one tick later, because the
  // repair itself began one tick after the order.
  RunTicks(1);
  EXPECT_EQ(P().pieces[tower].state & 0xC000, 0);
  // 93 + 10 would give 103, so this repair has to stop at 96.
  ASSERT_EQ(Cmd_Repair(0, tower, 10), 0);
  RunTicks(10 * 16 + 2);
  EXPECT_EQ(P().pieces[tower].hitPoints, 96);  // never above the maximum
}

TEST_F(ConstructionTest, KeepRepairTakesEightTicksAPoint) {
  ASSERT_EQ(Cmd_Build(0, kinds::kKeep, 12, 10, 0), 0);
  // The keep must be finished first, because a piece with work in progress refuses a repair.
  RunTicks(50 * 16 + 1);
  const uint8_t keep = PieceAt(12, 10);
  ASSERT_EQ(Cmd_Repair(0, keep, 10), 0);
  // The queued action can be inspected at once. Its end tick is fixed when the order is given: 10
  // points * 8 ticks = 80.
  const TimedAction& a = g_Actions.records[Action_FindBySlot(0, keep)];
  EXPECT_EQ(a.endTick - a.startTick, 80);
}

TEST_F(ConstructionTest, DemolishRemovesThePieceOnce) {
  ASSERT_EQ(Cmd_Build(0, kinds::kFarmhouse, 8, 8, 0), 0);
  RunTicks(9 * 16 + 1);
  const uint8_t farm = PieceAt(8, 8);
  ASSERT_EQ(P().pieceCount, 1);
  // The order names the kind, 18 for a farmhouse, along with the slot.
  ASSERT_EQ(Cmd_Demolish(0, 18, farm), 0);
  // The first order has not run yet and the farm still stands. The second is refused all the same,
  // so the piece cannot be taken off the counts twice.
  EXPECT_EQ(Cmd_Demolish(0, 18, farm), 1);
  RunTicks(1);
  EXPECT_EQ(PieceAt(8, 8), kNone);
  EXPECT_EQ(P().pieceCount, 0);
  EXPECT_EQ(P().categories[5][0], 0);
  EXPECT_EQ(P().ruinCount, 0);  // a demolition leaves no ruin
}

// Takes the wall down 10 ticks into its 160, so the open count must be released and not the
// finished one.
TEST_F(ConstructionTest, DestroyingAPieceUnderConstructionCountsOnce) {
  ASSERT_EQ(Cmd_Build(0, kinds::kSmallWallCross, 3, 3, 0), 0);
  RunTicks(10);
  const uint8_t piece = PieceAt(3, 3);
  ASSERT_EQ(P().pieceCount, 1);
  Piece_Destroy(0, piece, 0);
  EXPECT_EQ(P().pieceCount, 0);
  EXPECT_EQ(P().categories[0][1], 0);
  // The build action has to go with its piece, or it would go on working on a slot that is already
  // free.
  EXPECT_EQ(Action_FindBySlot(0, piece), kNoAction);
  EXPECT_EQ(P().ruinCount, 1);
  Piece_Destroy(0, piece, 0);  // already gone: nothing more
  EXPECT_EQ(P().pieceCount, 0);
}

// Piece slots and weapon slots are numbered separately, so equal numbers do not mean the same
// object. Cancelling actions by slot number alone would end the carrier's production here.
TEST_F(ConstructionTest, DestroyingAPieceSparesTheProduceOfTheSameNumber) {
  // A carrier in production holds weapon slot 12; piece 12 is an unrelated wall.
  ASSERT_EQ(Cmd_Build(0, kinds::kTreasury, 20, 10, 0), 0);
  RunTicks(15 * 16 + 1);
  Cmd_SendGold(0, 1, 500);
  RunTicks(2);
  const int16_t produce = Action_FindByType(0, kActProduce);
  ASSERT_NE(produce, kNoAction);
  const uint8_t slot = g_Actions.records[produce].slot;
  PlayerRecord& r = P();
  // The wall is assembled by hand because an order cannot choose its slot. It gets the entries of
  // a finished piece, in the list, grid, category count and collision data, so that its
  // destruction finds what it has to remove.
  r.pieces[slot].placement = MakePlacement(kinds::kSmallWallCross, 0, 0);
  r.pieces[slot].state = 0;
  ++r.orderedPieces;
  Piece_Link(0, slot);
  r.pieceGrid[0] = slot;
  ++r.categories[0][0];
  int32_t wx, wz;
  Castle_CellToWorld(0, 0, 0, 1, &wx, &wz);
  Collision_Insert(wx, r.baseHeight, wz, 0, 0, PieceObjectId(0, slot));
  Piece_Destroy(0, slot, 1);
  EXPECT_TRUE(Action_IsActive(produce));
  EXPECT_EQ(r.carrierUnderWay, 1);
}

// The counterpart of the test above: here the destroyed object is the one being produced, so its
// action and the carrier count must both go.
TEST_F(ConstructionTest, DestroyingACarrierInProductionEndsItsProduce) {
  ASSERT_EQ(Cmd_Build(0, kinds::kTreasury, 20, 10, 0), 0);
  RunTicks(15 * 16 + 1);
  Cmd_SendGold(0, 1, 500);
  RunTicks(2);
  const int16_t produce = Action_FindByType(0, kActProduce);
  ASSERT_NE(produce, kNoAction);
  Weapon_Destroy(0, g_Actions.records[produce].slot);
  EXPECT_FALSE(Action_IsActive(produce));
  EXPECT_EQ(P().carrierUnderWay, 0);
  EXPECT_EQ(P().weaponCount, 0);
  RunTicks(200);  // no finish on a freed slot
}

TEST_F(ConstructionTest, SendGoldPaysWhatThePlayerHas) {
  P().gold = 300;
  Cmd_SendGold(0, 1, 500);
  RunTicks(1);
  EXPECT_EQ(P().gold, 0);
  // Payment comes on the first tick, and the carrier's production can be found after the second.
  RunTicks(1);
  const int16_t produce = Action_FindByType(0, kActProduce);
  ASSERT_NE(produce, kNoAction);
  const WeaponSlot& s = P().weapons[g_Actions.records[produce].slot];
  // The word packs both values: the amount in the low 14 bits and the recipient in the top two.
  // 300 gold for player 1 is 0x4000 + 300 = 16684.
  EXPECT_EQ(s.unitWord & 0x3FFF, 300);
  EXPECT_EQ(s.unitWord >> 14, 1);
}

TEST_F(ConstructionTest, SendGoldIsClampedAndChecked) {
  // More than the requested 40000, so the clamp decides the amount and not the player's purse.
  P().gold = 50000;
  Cmd_SendGold(0, 0, 100);  // to itself
  Cmd_SendGold(0, 4, 100);  // no such player
  Cmd_SendGold(0, 2, 0);
  Cmd_SendGold(0, 2, -5);
  EXPECT_EQ(g_Actions.activeHead, kNoAction);
  Cmd_SendGold(0, 2, 40000);
  RunTicks(1);
  // 16383 is the largest amount that fits into the 14 bits of the carrier's word.
  EXPECT_EQ(P().gold, 50000 - 16383);
}

TEST_F(ConstructionTest, ResearchUnlocksAndRaisesTheLimit) {
  ASSERT_EQ(Cmd_Build(0, kinds::kInventor, 14, 14, 0), 0);
  RunTicks(32 * 16 + 1);
  Cmd_Research(0, 106);
  RunTicks(30 * 16 + 1);
  EXPECT_EQ(P().weaponLimit, 3);
  // Each item's bit is its number minus 90: item 106 sets bit 16, item 91 bit 1 and item 90 bit 0.
  EXPECT_NE(P().unlock & (1u << 16), 0u);
  EXPECT_EQ(P().researchItem, 0);
}

// The order itself is accepted and paid. The missing inventor is noticed only while the action
// runs, which ends it and keeps the 400 gold.
TEST_F(ConstructionTest, ResearchWithoutInventorStopsWithoutRefund) {
  const int32_t gold = P().gold;
  Cmd_Research(0, 90);
  RunTicks(3);
  EXPECT_EQ(Action_FindByType(0, kActResearch), kNoAction);
  EXPECT_EQ(P().gold, gold - 400);
  EXPECT_EQ(P().unlock & 1, 0u);
}

TEST_F(ConstructionTest, CancelledResearchRefundsHalf) {
  ASSERT_EQ(Cmd_Build(0, kinds::kInventor, 14, 14, 0), 0);
  RunTicks(32 * 16 + 1);
  // Taken after the inventor is built, so that its price stays out of the sum below.
  const int32_t gold = P().gold;
  Cmd_Research(0, 90);
  RunTicks(5);
  Cmd_CancelResearch(0, 1);
  Cmd_CancelResearch(0, 1);  // a second cancellation finds nothing
  RunTicks(1);
  // Half of 400 comes back once. Had both cancellations paid, the balance would be back at its
  // starting value.
  EXPECT_EQ(P().gold, gold - 400 + 200);
  EXPECT_EQ(P().researchItem, 0);
  EXPECT_EQ(Action_FindByType(0, kActResearch), kNoAction);
}

TEST_F(ConstructionTest, CatapultsBecomeLangerFritzAfterItem100) {
  ASSERT_EQ(Cmd_Build(0, kinds::kInventor, 14, 14, 0), 0);
  ASSERT_EQ(Cmd_Build(0, kinds::kCatapult, 2, 16, 0), 0);
  RunTicks(32 * 16 + 1);
  Cmd_Research(0, 100);
  // 30 * 16 ticks of research, with some more for the start and for the conversion that follows
  // it.
  RunTicks(30 * 16 + 2 + 17);
  const uint8_t slot = P().ruinWeaponGrid[Castle_GridIndex(2, 16)];
  ASSERT_LT(slot, kWeaponSlots);
  EXPECT_EQ(PlacementKind(P().weapons[slot].placement), 36);
  // Weapon kinds are counted from 34 in such masks, so bit 0 is the catapult, which is no longer
  // available.
  EXPECT_EQ(Level_Current().weaponKinds[0] & 1u, 0u);
  EXPECT_EQ(P().weapons[slot].state & 0x8000, 0x8000);  // reloads before it fires
}

// The heading word is split: 0x123 becomes the course, while 0x2000 is added to the unit word and
// turns 0x1000 into 0x3000. A unit word of 0 makes the order do nothing.
TEST_F(ConstructionTest, SetHeadingNeedsASteerableUnit) {
  P().weapons[3].unitWord = 0;
  P().weapons[3].u.course = 0;
  Cmd_SetHeading(0, 3, 0x2123);
  RunTicks(1);
  EXPECT_EQ(P().weapons[3].u.course, 0);
  P().weapons[3].unitWord = 0x1000;
  Cmd_SetHeading(0, 3, 0x2123);
  RunTicks(1);
  EXPECT_EQ(P().weapons[3].u.course, 0x123);
  EXPECT_EQ(P().weapons[3].unitWord, 0x3000);
}

TEST_F(ConstructionTest, FireOrderLastsReloadAndDelay) {
  ASSERT_EQ(Cmd_Build(0, kinds::kTrebuchet, 2, 16, 0), 0);
  RunTicks(1);
  const uint8_t slot = P().ruinWeaponGrid[Castle_GridIndex(2, 16)];
  Book_Fire(0, slot);
  const int16_t a = Action_FindByType(0, kActFire);
  ASSERT_NE(a, kNoAction);
  // 18 * 16 = 288 ticks of reload plus a delay of 3, together 291.
  EXPECT_EQ(g_Actions.records[a].endTick - g_Actions.records[a].startTick, 18 * 16 + 3);
}

TEST_F(ConstructionTest, HumanCannonShotWithoutPowderFactoryCosts90) {
  ASSERT_EQ(Cmd_Build(0, kinds::kCannon, 2, 16, 0), 0);
  RunTicks(1);
  const uint8_t slot = P().ruinWeaponGrid[Castle_GridIndex(2, 16)];
  // Read after the cannon is paid for, so the difference is the price of the shot alone.
  // Weapon_Fire charges it at once, without a tick.
  const int32_t gold = P().gold;
  Weapon_Fire(0, slot);
  EXPECT_EQ(P().gold, gold - 90);
  EXPECT_NE(Action_FindByType(0, kActFire), kNoAction);
}

}  // namespace

namespace {

// Stands in for the network session. It keeps the captured events and also notes each cancellation
// with its four arguments in call order.
struct SessionRecorder : EventCapture {
  std::vector<std::vector<int>> cancels;
  void CancelFilter_Add(int ov, int om, int sv, int sm) override {
    cancels.push_back({ov, om, sv, sm});
  }
  // Each build event as player, kind, x, z, rotation.
  std::vector<std::vector<int>> Builds() const {
    std::vector<std::vector<int>> out;
    for (const CapturedEvent& e : events) {
      // Byte 4 of an event is its type. Other events are skipped, so the size of the result counts
      // orders only.
      if (e[4] == kActBuild || e[4] == kActProduce) {
        out.push_back(
            {e[6] & 7, EventU16(e, 8), EventU16(e, 10), EventU16(e, 12), EventU16(e, 14)});
      }
    }
    return out;
  }
};

// Runs the same world with a session role set, so that orders are handed to the recorder.
class NetworkCommandTest : public ConstructionTest {
 protected:
  void SetUp() override {
    ConstructionTest::SetUp();
    Session_InstallHooks(&recorder_);
    g_Sim.sessionRole = 1;
  }
  void TearDown() override {
    // The hook pointer is global and the recorder dies with the fixture, so it must be removed
    // here. The role returns to 0 so that later tests act locally again.
    Session_InstallHooks(nullptr);
    g_Sim.sessionRole = 0;
  }
  SessionRecorder recorder_;
};

TEST_F(NetworkCommandTest, OrdersBecomeGameEventsWhileTheMatchRuns) {
  EXPECT_EQ(Cmd_Build(0, kinds::kFarmhouse, 3, 3, 1), 0);
  ASSERT_EQ(recorder_.Builds().size(), 1u);
  EXPECT_EQ(recorder_.Builds()[0], (std::vector<int>{0, 18, 3, 3, 1}));
  // The order was accepted, yet nothing was queued locally: it exists only as an event.
  EXPECT_EQ(g_Actions.activeHead, kNoAction);
  // Lava craters and gold carriers are created on every peer at once.
  EXPECT_EQ(Cmd_Build(0, kinds::kLavaCrater, 5, 5, 0), 0);
  EXPECT_NE(g_Actions.activeHead, kNoAction);
  EXPECT_EQ(recorder_.Builds().size(), 1u);
  // A bad order never reaches the session.
  EXPECT_EQ(Cmd_Build(0, 60, 3, 3, 0), 1);
  EXPECT_EQ(recorder_.Builds().size(), 1u);
}

TEST_F(NetworkCommandTest, CancellationsReachTheCancelFilter) {
  Action_Cancel(0x09, 0x3F, 7, 0xFF);
  ASSERT_EQ(recorder_.cancels.size(), 1u);
  EXPECT_EQ(recorder_.cancels[0], (std::vector<int>{0x09, 0x3F, 7, 0xFF}));
}

// The upgrade changes the wall under a mounted cannon. The weapon has to come through it with its
// state, or it would lose track of the reload or work it is in.
TEST_F(ConstructionTest, UpgradeKeepsTheBusyBitsOfAWeaponOnTheWall) {
  ASSERT_EQ(Cmd_Build(0, kinds::kSmallWallCross, 2, 2, 0), 0);
  RunTicks(161);
  ASSERT_EQ(Cmd_Build(0, kinds::kCannon, 2, 2, 0), 0);
  RunTicks(1);
  const uint8_t slot = P().ruinWeaponGrid[Castle_GridIndex(2, 2)];
  ASSERT_LT(slot, kWeaponSlots);
  EXPECT_EQ(P().weapons[slot].w.power, 48);
  // Sets both busy bits by hand, so no shot or repair is needed to get them.
  P().weapons[slot].state |= 0xC000;
  Cmd_Upgrade(0, 0, 6);
  RunTicks(1);
  EXPECT_EQ(PlacementKind(P().pieces[PieceAt(2, 2)].placement), 11);
  EXPECT_EQ(P().weapons[slot].state & 0xC000, 0xC000);
}

TEST_F(ConstructionTest, TrebuchetStartsWithItsCalibratedPower) {
  // The calibration table starts at kind 34, so the trebuchet, kind 38, uses entry 4. The value
  // must be in place before the weapon is produced.
  g_WeaponCalibration[38 - 34].power = 77;
  ASSERT_EQ(Cmd_Build(0, kinds::kTrebuchet, 2, 2, 0), 0);
  RunTicks(1);
  const uint8_t slot = P().ruinWeaponGrid[Castle_GridIndex(2, 2)];
  ASSERT_LT(slot, kWeaponSlots);
  EXPECT_EQ(P().weapons[slot].w.power, 77);
  EXPECT_EQ(P().weapons[slot].w.power2, 77);
}

// Players 0 and 1 share team 0, so the finished weapon must give both a win and the other two
// teams a loss.
TEST_F(ConstructionTest, SuperweaponWinsForTheBuildersTeam) {
  g_Sim.chapter = 8;  // a skirmish: a won match ends the game
  g_Sim.gameEnd = 0;
  P(0).team = 0;
  P(1).team = 0;
  P(2).team = 1;
  P(3).team = 2;
  P(0).weaponLimit = 8;
  ASSERT_EQ(Cmd_Build(0, kinds::kSuperweapon, 5, 5, 0), 0);
  // 90 * 16 = 1440 ticks of production and one tick for the start.
  RunTicks(90 * 16 + 1);
  EXPECT_EQ(P(0).outcome, 1);
  EXPECT_EQ(P(1).outcome, 1);
  EXPECT_EQ(P(2).outcome, -1);
  EXPECT_EQ(P(3).outcome, -1);
  EXPECT_EQ(P(0).weaponCount, 1);  // the superweapon counts as a weapon
  // The match is over, and a later victory check leaves the win as it is.
  EXPECT_EQ(g_Sim.gameEnd, kGameBackToMenu);
  Victory_Check();
  EXPECT_EQ(P(0).outcome, 1);
  EXPECT_EQ(P(2).outcome, -1);
}

}  // namespace

namespace {

// Orders from scripts and peers carry any kinds: an upgrade whose kinds would leave the object
// tables changes nothing.
TEST_F(ConstructionTest, UpgradeOutsideTheKindTablesIsRefused) {
  ASSERT_EQ(Cmd_Build(0, kinds::kSmallWallCross, 2, 2, 0), 0);
  ASSERT_EQ(Cmd_Build(0, kinds::kCatapult, 8, 8, 0), 0);
  RunTicks(400);
  const uint8_t wall = PieceAt(2, 2);
  ASSERT_LT(wall, kPieceSlots);
  // Keeps the whole packed word, so a change to anything else stored in it would show as well as a
  // changed kind.
  const uint16_t wallBefore = P().pieces[wall].placement;
  // Pairs of first kind and target kind. Some leave the table, as 54 does by one, and others cross
  // between pieces and weapons, as 5 to 40 and 34 to 20 do.
  const int32_t counts[][2] = {{0, 60},  {0, -50}, {5, 40},    {34, 60},
                               {34, 20}, {-3, 4},  {200, 201}, {53, 54}};
  for (const auto& c : counts) {
    Cmd_Upgrade(0, c[0], c[1]);
    RunTicks(2);
    EXPECT_EQ(P().pieces[wall].placement, wallBefore) << c[0] << " -> " << c[1];
    for (const WeaponSlot& s : P().weapons) {
      // A placement of 0 marks an unused slot here and is skipped.
      if (s.placement != 0) {
        EXPECT_LT(PlacementKind(s.placement), kinds::kKindCount) << c[0] << " -> " << c[1];
      }
    }
  }
  // A valid upgrade still works afterwards, so the refusals above were not caused by upgrades
  // failing in general.
  Cmd_Upgrade(0, 0, 6);
  RunTicks(2);
  EXPECT_EQ(PlacementKind(P().pieces[wall].placement), 11);
}

}  // namespace
