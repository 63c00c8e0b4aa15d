/*
 * Checks the players' castle records: the pools that hand out piece, weapon and ruin slots, the
 * lists and counters kept by linking, and the queries that read them. Pool tests allocate a slot,
 * fill in its placement and then link or place it; several query tests write the fields of
 * g_Players directly, which shows what a query depends on. The records are global, so a test that
 * uses them resets them first.
 */
#include "game/sim/player_records.h"

#include <gtest/gtest.h>

#include "game/sim/kind_tables.h"
#include "game/sim/state_hash.h"
#include "game/sim/tests/sim_test_support.h"

namespace {

// Pins the memory layout: a new field, or an order that changes the padding, fails here.
TEST(PlayerRecords, RecordSizes) {
  EXPECT_EQ(sizeof(PlayerRecord), 5640u);
  EXPECT_EQ(sizeof(CastlePiece), 12u);
  EXPECT_EQ(sizeof(Ruin), 6u);
  EXPECT_EQ(sizeof(WeaponSlot), 36u);
}

TEST(PlayerRecords, PiecesAreHandedOutFromTheTop) {
  ResetWorld();
  EXPECT_EQ(Piece_Alloc(0), 199);
  EXPECT_EQ(Piece_Alloc(0), 198);
  EXPECT_EQ(Piece_Alloc(0), 197);
  for (uint8_t i : {199, 198, 197}) {
    g_Players[0].pieces[i].placement = MakePlacement(kinds::kSmallWallCross, 0, 0);
    // Linking takes one off orderedPieces, so each piece is counted as ordered first; after three
    // links the count is back at 0.
    ++g_Players[0].orderedPieces;
    Piece_Link(0, i);
  }
  const PlayerRecord& r = g_Players[0];
  // The list runs 197, 198, 199, the reverse of the order in which the pieces were linked.
  EXPECT_EQ(r.pieceHead, 197);
  EXPECT_EQ(r.pieces[197].next, 198);
  EXPECT_EQ(r.pieces[198].next, 199);
  EXPECT_EQ(r.pieces[199].next, kNone);
  EXPECT_EQ(r.pieceCount, 3);
  EXPECT_EQ(r.orderedPieces, 0);
}

// Allocation alone uses up a slot, without linking. Once all are taken the pools answer kNone,
// which callers must test before using it as an index.
TEST(PlayerRecords, EmptyPoolsGiveNone) {
  ResetWorld();
  for (int i = 0; i < kPieceSlots; ++i) ASSERT_NE(Piece_Alloc(1), kNone);
  EXPECT_EQ(Piece_Alloc(1), kNone);
  for (int i = 0; i < kWeaponSlots; ++i) ASSERT_NE(Weapon_AllocSlot(1), kNone);
  EXPECT_EQ(Weapon_AllocSlot(1), kNone);
}

TEST(PlayerRecords, TheOldestRuinIsRecycled) {
  ResetWorld();
  uint8_t first = kNone;
  for (int i = 0; i < kRuinSlots; ++i) {
    const uint8_t r = Ruin_Alloc(0);
    ASSERT_NE(r, kNone);
    if (i == 0) first = r;
    // The ruins stand four cells apart, eight to a row, so none covers another's corner: ruin 9 is
    // at (4, 4). The first is at (0, 0), the cell checked below.
    g_Players[0].ruins[r].placement = MakePlacement(kinds::kFarmhouse, (i % 8) * 4, (i / 8) * 4);
    Ruin_Place(0, r);
  }
  EXPECT_EQ(g_Players[0].ruinCount, kRuinSlots);
  // With no free slot left, the first ruin is taken off the map: its cell is emptied and the count
  // stays one lower until the slot is placed again.
  const uint8_t again = Ruin_Alloc(0);
  EXPECT_EQ(again, first);
  EXPECT_EQ(g_Players[0].ruinCount, kRuinSlots - 1);
  EXPECT_EQ(g_Players[0].ruinWeaponGrid[Castle_GridIndex(0, 0)], kNone);
}

TEST(PlayerRecords, QueryCell) {
  ResetWorld();
  // The pieces are neither allocated nor linked; the query finds them through the grid and their
  // placement alone.
  PlayerRecord& r = g_Players[0];
  r.pieces[5].placement = MakePlacement(kinds::kSmallTower, 3, 3);
  r.pieces[6].placement = MakePlacement(kinds::kFarmhouse, 4, 4);
  r.pieceGrid[Castle_GridIndex(3, 3)] = 5;
  r.pieceGrid[Castle_GridIndex(4, 4)] = 6;
  r.pieceGrid[Castle_GridIndex(5, 5)] = kReservedCell;
  EXPECT_EQ(Castle_QueryCell(0, 3, 3, 0), 6);
  // The last argument selects the kind of answer: the same small tower gives 6 with 0 and 1 with
  // 1.
  EXPECT_EQ(Castle_QueryCell(0, 3, 3, 1), 1);
  EXPECT_EQ(Castle_QueryCell(0, 4, 4, 0), 0);
  EXPECT_EQ(Castle_QueryCell(0, 5, 5, 0), 0);
  EXPECT_EQ(Castle_QueryCell(0, -1, 0, 0), 0);
  // The grid has 32 columns and 24 rows, so x = 32 and z = 24 are the first cells outside.
  EXPECT_EQ(Castle_QueryCell(0, 32, 0, 0), 0);
  EXPECT_EQ(Castle_QueryCell(0, 0, 24, 0), 0);
}

TEST(PlayerRecords, CountObjectsGroupsWallsAndTowers) {
  ResetWorld();
  PlayerRecord& r = g_Players[0];
  r.categories[0][0] = 2;
  r.categories[1][0] = 3;
  r.categories[1][1] = 1;
  r.categories[3][0] = 4;
  // Any wall kind counts both wall rows, 2 + 3 = 5; with a last argument of 1 the second column is
  // added, giving 6.
  EXPECT_EQ(Castle_CountObjects(0, kinds::kSmallWallCorner, 0), 5);
  EXPECT_EQ(Castle_CountObjects(0, kinds::kLargeWallT, 1), 6);
  EXPECT_EQ(Castle_CountObjects(0, kinds::kSmallTower, 0), 4);
  EXPECT_EQ(Castle_CountObjects(0, kinds::kNoModel40, 0), 0);
}

TEST(PlayerRecords, WorthOfAHalfWallAndACatapult) {
  ResetWorld();
  PlayerRecord& r = g_Players[0];
  const uint8_t piece = Piece_Alloc(0);
  r.pieces[piece].placement = MakePlacement(kinds::kLargeWallCross, 0, 0);
  r.pieces[piece].hitPoints = 30;
  // The piece and the weapon are booked as ordered and in production before they are linked, the
  // same sequence as for a real order.
  ++r.orderedPieces;
  Piece_Link(0, piece);
  const uint8_t slot = Weapon_AllocSlot(0);
  r.weapons[slot].placement = MakePlacement(kinds::kCatapult, 5, 5);
  ++r.producing;
  Weapon_LinkSlot(0, slot);
  EXPECT_EQ(Castle_Worth(0), 650);
}

TEST(PlayerRecords, WeaponOnALargeTowerStandsOnItsTop) {
  ResetWorld();
  PlayerRecord& r = g_Players[1];
  r.baseHeight = -500;
  r.pieces[7].placement = MakePlacement(kinds::kLargeTower, 2, 2);
  r.pieceGrid[Castle_GridIndex(2, 2)] = 7;
  r.weapons[3].placement = MakePlacement(kinds::kCannon, 2, 2);
  // Heights grow towards negative y, so the weapon ends at -1826, above the base at -500. An
  // unknown axis letter gives 0.
  EXPECT_EQ(Castle_WeaponCoord(1, 3, 'y'), -500 - 1266 - 60);
  EXPECT_EQ(Castle_WeaponCoord(1, 3, 'q'), 0);
}

TEST(PlayerRecords, CellToWorldAndBackByRotation) {
  ResetWorld();
  for (int rot = 0; rot < 4; ++rot) {
    g_Players[2].originX = 4;
    g_Players[2].originZ = -21;
    g_Players[2].rotation = static_cast<uint8_t>(rot);
    for (int x : {0, 7, 31}) {
      for (int z : {0, 11, 23}) {
        int32_t wx, wz;
        Castle_CellToWorld(2, x, z, 1, &wx, &wz);
        // Starting from -1 keeps a conversion that writes nothing from passing as cell 0.
        int cx = -1, cz = -1;
        ASSERT_TRUE(Castle_WorldToCell(2, wx, wz, &cx, &cz)) << rot;
        EXPECT_EQ(cx, x);
        EXPECT_EQ(cz, z);
      }
    }
    int cx, cz;
    // A point outside the castle is refused. Rotation 0 needs its own x, 4096 - 300 = 3796; the
    // other rotations use 13096.
    EXPECT_FALSE(
        Castle_WorldToCell(2, 4 * 1024 + (rot == 0 ? -300 : 9000), 21 * 1024 + 9000, &cx, &cz));
  }
}

TEST(PlayerRecords, NameCopyStopsAt23) {
  char name[24];
  Text_CopyName24(name, "abcdefghijklmnopqrstuvwxyz");
  // 23 letters, a to w, and the terminating zero fill the 24 bytes.
  EXPECT_STREQ(name, "abcdefghijklmnopqrstuvw");
  Text_CopyName24(name, nullptr);
  EXPECT_STREQ(name, "");
}

TEST(PlayerRecords, MaintenanceRowsRoundTrip) {
  ResetWorld();
  const uint8_t rows[5] = {3, 2, 1, 0, 1};
  Upgrades_StoreRows(0, rows);
  const PlayerRecord& r = g_Players[0];
  // Levels are two bits each, sixteen kinds to a word: kind 29 is in word 1, bits 26 and 27.
  auto level = [&](int k) { return (r.maintLevels[k / 16] >> (2 * (k % 16))) & 3; };
  EXPECT_EQ(level(29), 3u);
  EXPECT_EQ(level(15), 2u);
  EXPECT_EQ(level(18), 1u);
  EXPECT_EQ(level(24), 0u);
  EXPECT_EQ(level(32), 1u);
  EXPECT_EQ(level(28), 0u);
  uint8_t read[5] = {};
  Upgrades_ReadRows(0, read);
  EXPECT_EQ(0, std::memcmp(rows, read, 5));
}

}  // namespace

// A match leaves used records behind in the pools; the next level's reset clears them, so the
// world hashes as it does after a fresh start.
TEST(PlayerRecordsReset, ResetPoolsForgetsEarlierMatches) {
  // The reference hash needs a reset too, since earlier tests may have left records behind.
  Castle_ResetPools();
  const uint64_t fresh = Sim_StateHash();
  for (int p = 0; p < kPlayers; ++p) {
    const uint8_t piece = Piece_Alloc(p);
    ASSERT_NE(piece, kNone);
    g_Players[p].pieces[piece].hitPoints = 33;
    const uint8_t slot = Weapon_AllocSlot(p);
    ASSERT_NE(slot, kNone);
    g_Players[p].weapons[slot].w.targetX = 77;
    // This ruin is written without allocating it, so a reset that only walked the lists in use
    // would miss it.
    g_Players[p].ruins[3].placement = 0x1234;
  }
  Castle_ResetPools();
  EXPECT_EQ(Sim_StateHash(), fresh);
}
