/*
 * Checks the shape and quarter turn that a wall takes from the four cells beside it. Tests put
 * pieces straight into player 0's grid, update one cell, then read kind and turn back from the
 * piece records, while a hook lists the models rebuilt. Small walls are kinds 0 to 5 and large
 * ones 6 to 11, in the same order of shapes: cross, tee, straight, corner, end, post.
 */
#include "game/sim/wall_joints.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/sim/tests/sim_test_support.h"
#include "game/sim/world_hooks.h"

namespace {

// Records which pieces the joints ask the presentation to rebuild.
class RebuildRecorder : public WorldHooks {
 public:
  // Kept in call order with repeats, so comparing the whole list also catches a piece rebuilt
  // twice.
  std::vector<int> rebuilt;
  void Model_RebuildBuilding(int, int piece) override { rebuilt.push_back(piece); }
};

class WallJoints : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    next = 0;
    hooks.rebuilt.clear();
    PlayerRecord& r = g_Players[0];
    // Slot 0 is a real piece, so an empty cell must hold kNone instead of zero.
    std::memset(r.pieceGrid, kNone, sizeof r.pieceGrid);
    World_InstallHooks(&hooks);
  }
  void TearDown() override { World_InstallHooks(nullptr); }
  // A complete piece of the kind at the cell, its own slot index.
  int Put(int kind, int x, int z, uint16_t phase = 0) {
    PlayerRecord& r = g_Players[0];
    const int i = next++;
    r.pieces[i].placement = MakePlacement(kind, x, z);
    r.pieces[i].state = phase;
    r.pieceGrid[Castle_GridIndex(x, z)] = static_cast<uint8_t>(i);
    return i;
  }
  static int Kind(int i) { return PlacementKind(g_Players[0].pieces[i].placement); }
  // The turn sits in bits 12 and 13 of the state; the other bits belong to the piece's phase.
  static int Turns(int i) { return (g_Players[0].pieces[i].state >> 12) & 3; }
  RebuildRecorder hooks;
  int next = 0;
};

TEST_F(WallJoints, EveryNeighbourMaskGivesItsShapeAndTurn) {
  struct Case {
    int mask, shape, turns;
  };
  // Mask bits are 1 for z - 1, 2 for x + 1, 4 for z + 1 and 8 for x - 1. Mask 3 thus has towers at
  // (5, 4) and (6, 5), which makes a corner, shape 3, turned twice.
  const Case cases[16] = {{0, 5, 0},  {1, 4, 1},  {2, 4, 2},  {3, 3, 2}, {4, 4, 3},  {5, 2, 1},
                          {6, 3, 3},  {7, 1, 3},  {8, 4, 0},  {9, 3, 1}, {10, 2, 0}, {11, 1, 2},
                          {12, 3, 0}, {13, 1, 1}, {14, 1, 0}, {15, 0, 0}};
  for (const bool large : {false, true}) {
    for (const Case& c : cases) {
      // Empties the grid for each case; otherwise towers of the previous mask would still join.
      SetUp();
      const int base = large ? 6 : 0;
      const int centre = Put(base + 2, 5, 5);
      // Towers join walls of both levels and are never recomputed.
      if (c.mask & 1) Put(12, 5, 4);
      if (c.mask & 2) Put(13, 6, 5);
      if (c.mask & 4) Put(12, 5, 6);
      if (c.mask & 8) Put(14, 4, 5);
      Castle_UpdateWallJoints(0, 5, 5, 0);
      EXPECT_EQ(Kind(centre), base + c.shape) << "mask " << c.mask << " large " << large;
      EXPECT_EQ(Turns(centre), c.turns) << "mask " << c.mask;
      EXPECT_EQ(hooks.rebuilt, std::vector<int>{centre});
      TearDown();
    }
  }
}

TEST_F(WallJoints, FourWallsOfItsOwnLevelMakeACrossAndALoneWallAPost) {
  const int centre = Put(2, 5, 5);
  Put(2, 5, 4), Put(2, 6, 5), Put(2, 5, 6), Put(2, 4, 5);
  Castle_UpdateWallJoints(0, 5, 5, 0);
  EXPECT_EQ(Kind(centre), 0);
  EXPECT_EQ(Turns(centre), 0);
  // Each neighbour now has one wall beside it: an end facing the centre.
  EXPECT_EQ(Kind(1), 4);
  const int lone = Put(8, 20, 20);
  Castle_UpdateWallJoints(0, 20, 20, 0);
  EXPECT_EQ(Kind(lone), 11);
}

TEST_F(WallJoints, SmallAndLargeWallsDoNotJoin) {
  const int small = Put(2, 5, 5);
  const int large = Put(8, 6, 5);
  hooks.rebuilt.clear();
  Castle_UpdateWallJoints(0, 5, 5, 0);
  EXPECT_EQ(Kind(small), 5);
  // A small wall never touches its large neighbour.
  EXPECT_EQ(hooks.rebuilt, std::vector<int>{small});
  hooks.rebuilt.clear();
  Castle_UpdateWallJoints(0, 6, 5, 0);
  EXPECT_EQ(Kind(large), 11);
  // A large wall redoes its small neighbours.
  EXPECT_EQ(hooks.rebuilt, (std::vector<int>{small, large}));
}

TEST_F(WallJoints, AnEmptiedCellRedoesTheWallsOfBothLevels) {
  // Nothing is put at (5, 5), the cell updated. Both walls start as crosses, so their change to
  // posts, 5 and 6 + 5 = 11, is visible.
  const int small = Put(0, 5, 4);
  const int large = Put(6, 6, 5);
  Castle_UpdateWallJoints(0, 5, 5, 0);
  EXPECT_EQ(Kind(small), 5);
  EXPECT_EQ(Kind(large), 11);
  EXPECT_EQ(hooks.rebuilt, (std::vector<int>{small, large}));
}

TEST_F(WallJoints, AWallUnderConstructionGetsItsShapeButNoModel) {
  const int centre = Put(2, 5, 5, 0x4123);
  Put(12, 5, 4);
  Castle_UpdateWallJoints(0, 5, 5, 0);
  EXPECT_EQ(Kind(centre), 4);
  EXPECT_EQ(Turns(centre), 1);
  // Masks out the two turn bits: one turn makes the state 0x5123, and the rest must stay 0x4123.
  EXPECT_EQ(g_Players[0].pieces[centre].state & 0xCFFF, 0x4123);
  EXPECT_TRUE(hooks.rebuilt.empty());
}

TEST_F(WallJoints, CellsOffTheGridAndOtherPiecesAreLeftAlone) {
  const int keep = Put(29, 0, 0);
  Castle_UpdateWallJoints(0, 0, 0, 0);
  Castle_UpdateWallJoints(0, -1, 0, 0);
  Castle_UpdateWallJoints(0, 32, 0, 0);
  Castle_UpdateWallJoints(7, 0, 0, 0);
  EXPECT_EQ(Kind(keep), 29);
  EXPECT_TRUE(hooks.rebuilt.empty());
  // Edge cells have no neighbours beyond the grid.
  const int corner = Put(2, 31, 23);
  Castle_UpdateWallJoints(0, 31, 23, 0);
  EXPECT_EQ(Kind(corner), 5);
}

}  // namespace
