// The ray pick and the placement ghost: the screen offsets, the world-box clip (y included), the
// pick against the ground without damage, the ghost's position and turn, the host marking of a
// wall weapon, turning by pointer, and the placement screen's pointer callbacks.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/core/input_window.h"
#include "game/sim/kind_tables.h"
#include "game/sim/order_listener.h"
#include "game/sim/tests/shot_test_support.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/build_cursor.h"
#include "game/ui/placement_screen.h"
#include "game/ui/ray_pick.h"
#include "game/ui/screen_switch.h"
#include "game/ui/tests/ui_test_support.h"
#include "game/widgets/placement_scene.h"
#include "tools/testkit/screen_type.h"

namespace {

using namespace ui;

// Runs the ray pick and the placement screen against a scripted scene, with no renderer behind
// them. FakeScene hands out a camera and a ghost point that the tests set, and keeps what the code
// does to the ghost and to the pieces' owner words. PlacementTest installs it before each test. A
// placement test sets the cell in g_Ui, calls Cursor_BeginPlacement, then acts through a click,
// press or turn and reads the outcome from g_Ui, g_Players, g_PlacementGhost and the scene.
class FakeScene : public PlacementScene {
 public:
  int hasCamera = 1;
  float position[3] = {0, 0, 0};
  float axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  int ghosts = 0;
  int removed = 0;
  float placed[4] = {};
  float cameraSpace[3] = {0, 0, 100};
  uint32_t owner[200] = {};
  std::vector<int> swaps;  // piece, word
  // Both arrays are filled even when hasCamera is 0, so a caller has to go by the return value and
  // not by the contents.
  int Camera_GetView(float* p, float* a) override {
    for (int i = 0; i < 3; ++i) p[i] = position[i];
    for (int i = 0; i < 9; ++i) a[i] = axes[i];
    return hasCamera;
  }
  // Counts up from 1, so a created ghost never gets 0, the value g_PlacementGhost.ghost holds when
  // there is none.
  int Ghost_Create(int, int) override { return ++ghosts; }
  void Ghost_Place(float x, float y, float z, float a) override {
    placed[0] = x;
    placed[1] = y;
    placed[2] = z;
    placed[3] = a;
  }
  void Ghost_Remove() override { ++removed; }
  int Ghost_CameraSpace(float* p) override {
    for (int i = 0; i < 3; ++i) p[i] = cameraSpace[i];
    return 1;
  }
  // Hands back the previous word, which the caller must keep to restore the piece later. Each call
  // adds two values to swaps, so call n starts at index 2 * n.
  uint32_t Piece_SwapOwnerWord(int, int piece, uint32_t word) override {
    swaps.push_back(piece);
    swaps.push_back(static_cast<int>(word));
    const uint32_t old = owner[piece];
    owner[piece] = word;
    return old;
  }
};

class PlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShotWorld();
    g_Players[0].weaponLimit = 8;
    g_Players[0].gold = 10000;
    Cursor_Reset();
    SetScreenTypeForTest(kScreenCastleView);
    PlacementScene_Install(&scene);
  }
  // The scene is a member of the fixture and dies with it, so the installed pointer has to be
  // cleared first.
  void TearDown() override { PlacementScene_Install(nullptr); }
  uitest::Fixture fixture;
  FakeScene scene;
};

// The offsets run from the view's centre to 10000 at the side edges and 7500 at the top and
// bottom, whatever the size. For x 160 of 640: (160 - 320) / 320 = -0.5, which gives -5000.
TEST_F(PlacementTest, ScreenOffsetsFollowTheViewSize) {
  struct Case {
    int x, y, w, h;
    float dx, dy;
  };
  const Case cases[] = {{400, 300, 800, 600, 0, 0},
                        {0, 0, 800, 600, -10000, -7500},
                        {1024, 768, 1024, 768, 10000, 7500},
                        {160, 360, 640, 480, -5000, 3750}};
  for (const Case& c : cases) {
    float dx, dy;
    Pick_ScreenOffsets(c.x, c.y, c.w, c.h, &dx, &dy);
    EXPECT_FLOAT_EQ(dx, c.dx) << c.x;
    EXPECT_FLOAT_EQ(dy, c.dy) << c.y;
  }
}

TEST_F(PlacementTest, ClipKeepsTheSegmentInTheWorldBoxAndInSixteenBits) {
  {
    float p0[3] = {0, 0, 0}, p1[3] = {40000, 0, 20000};
    ASSERT_TRUE(Pick_ClipSegment(p0, p1));
    // The end is pulled back along the segment, not cut on one axis alone: x stops at 31743, and z
    // shrinks by the same factor, 20000 * 31743 / 40000 = 15871.5.
    EXPECT_FLOAT_EQ(p1[0], 31743.0f);
    EXPECT_NEAR(p1[2], 31743.0f / 2, 0.01);
  }
  {
    float p0[3] = {32000, 0, 0}, p1[3] = {40000, 0, 0};
    // The start already lies past 31743 and the segment leads further out, so no part of it is
    // left to keep.
    EXPECT_FALSE(Pick_ClipSegment(p0, p1));
  }
  {
    // Straight up from high above: the end is held at the top of the 16-bit range.
    float p0[3] = {100, -30000, 100}, p1[3] = {100, -50000, 100};
    ASSERT_TRUE(Pick_ClipSegment(p0, p1));
    EXPECT_FLOAT_EQ(p1[1], -32768.0f);
  }
}

TEST_F(PlacementTest, TheCentreRayRunsAlongForwardAndMeetsTheGround) {
  // Above the ground (y up is negative), looking straight down.
  scene.position[0] = 1000 / 51.2f;
  scene.position[1] = -5000 / 51.2f;
  scene.position[2] = -1000 / 51.2f;
  // The third row is the forward axis. Here it is (0, 1, 0), which points down because y grows
  // downwards; the centre pixel adds no offset to it.
  const float down[9] = {1, 0, 0, 0, 0, 1, 0, 1, 0};
  for (int i = 0; i < 9; ++i) scene.axes[i] = down[i];
  const int32_t before = g_Players[0].gold;
  const int32_t r = Pick_ScreenRay(400, 300, 2);
  EXPECT_EQ(r, kHitGround);
  // The camera stands in scene units and the hit comes back in world units, 51.2 to one, so 1000 /
  // 51.2 returns as about 1000. The margin of 2 allows for rounding.
  EXPECT_NEAR(Pick_Record().hitX, 1000, 2);
  EXPECT_NEAR(Pick_Record().hitY, 0, 2);
  // The pick raises this flag for its own run at most. Left set, it would make later collision
  // checks behave as picks.
  EXPECT_EQ(g_CollisionPickFlag, 0);
  EXPECT_EQ(g_Players[0].gold, before);
}

TEST_F(PlacementTest, ARayOutsideTheWorldOrWithoutCameraMeetsNothing) {
  // World x 40000 is past the box limit of 31743, and the default forward axis runs along z, so
  // the ray never comes back inside.
  scene.position[0] = 40000 / 51.2f;
  EXPECT_EQ(Pick_ScreenRay(400, 300, 1), 0);
  scene.position[0] = 0;
  scene.hasCamera = 0;
  EXPECT_EQ(Pick_ScreenRay(400, 300, 1), 0);
  EXPECT_EQ(g_CollisionPickFlag, 0);
}

// Cut to 16 bits without the clip, an end at y -50000 would turn into -50000 + 65536 = 15536,
// below the ground, and the upward ray would seem to cross it.
TEST_F(PlacementTest, ARayUpwardsNeverWrapsIntoAFalseGroundHit) {
  scene.position[1] = -30000 / 51.2f;
  const float up[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
  for (int i = 0; i < 9; ++i) scene.axes[i] = up[i];
  EXPECT_EQ(Pick_ScreenRay(400, 300, 1), 0);
}

TEST_F(PlacementTest, GhostPositionByCastleRotation) {
  PlayerRecord& r = g_Players[0];
  r.originX = 10;
  r.originZ = 20;
  r.baseHeight = 512;
  struct Case {
    int rotation;
    float x, z;
  };
  // The castle origin counts 20 scene units a step: 10 gives 200 and 20 gives -400. A cell is 5
  // wide and the ghost stands at its middle, so cell 3 adds 3 * 5 + 2.5 = 17.5 and cell 7 adds
  // 37.5. Each castle rotation swaps or negates these two offsets.
  const Case cases[] = {{0, 200 + 17.5f, -400 - 37.5f},
                        {1, 200 - 37.5f, -400 - 17.5f},
                        {2, 200 - 17.5f, -400 + 37.5f},
                        {3, 200 + 37.5f, -400 + 17.5f}};
  for (const Case& c : cases) {
    r.rotation = static_cast<uint8_t>(c.rotation);
    float x, y, z, a;
    Placement_GhostPosition(0, 3, 7, 0, 1, &x, &y, &z, &a);
    EXPECT_FLOAT_EQ(x, c.x) << c.rotation;
    EXPECT_FLOAT_EQ(z, c.z) << c.rotation;
    EXPECT_FLOAT_EQ(y, 10.0f);
    // The castle's turn and the piece's own turn of 1 add up and wrap at four quarters: castle
    // rotation 3 gives (3 + 1) & 3 = 0.
    EXPECT_FLOAT_EQ(a, static_cast<float>((c.rotation + 1) & 3) * 1.5707964f);
  }
}

TEST_F(PlacementTest, TurningQuadrants) {
  struct Case {
    int dx, dy, quarter;
  };
  // Quarters count clockwise from above the anchor, and the longer distance decides: (40, -41) is
  // still above, (41, -40) is already to the right.
  const Case cases[] = {{0, -50, 0}, {50, 0, 1},   {0, 50, 2},
                        {-50, 0, 3}, {40, -41, 0}, {41, -40, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(Placement_QuarterOf(c.dx, c.dy), c.quarter) << c.dx << "," << c.dy;
  }
}

TEST_F(PlacementTest, TurningByPointerRotatesOncePerNewQuarter) {
  ui::g_Ui.cellX = 4;
  ui::g_Ui.cellZ = 4;
  Cursor_BeginPlacement(20);
  PlacementGhost& g = g_PlacementGhost;
  g.turning = 1;
  g.anchorX = 100;
  g.anchorY = 100;
  g_UiMouse.x = 40;  // left of the anchor
  g_UiMouse.y = 100;
  Placement_TurnByPointer();
  EXPECT_EQ(g_BuildCursor.rotation, 3);
  g_UiMouse.x = 100;
  g_UiMouse.y = 40;  // above
  Placement_TurnByPointer();
  EXPECT_EQ(g_BuildCursor.rotation, 0);
  // With turning off, a pointer below the anchor, which would mean quarter 2, must leave the
  // rotation alone.
  g.turning = 0;
  g_UiMouse.y = 160;
  Placement_TurnByPointer();
  EXPECT_EQ(g_BuildCursor.rotation, 0);
}

TEST_F(PlacementTest, AWallWeaponGhostMarksItsHostAndGivesTheWordBack) {
  const uint8_t w1 = PlacePiece(0, kinds::kSmallWallCross, 4, 4);
  const uint8_t w2 = PlacePiece(0, kinds::kSmallWallCross, 5, 4);
  scene.owner[w1] = 111;
  scene.owner[w2] = 222;
  ui::g_Ui.cellX = 4;
  ui::g_Ui.cellZ = 4;
  Cursor_BeginPlacement(43);
  EXPECT_EQ(scene.ghosts, 1);
  EXPECT_EQ(scene.owner[w1], kGhostOwnerWord);
  // The ghost sits on top of its host wall. The factor is 1 / 51.2, from world to scene units, and
  // the sign is negative because up is negative y.
  EXPECT_FLOAT_EQ(scene.placed[1],
                  -static_cast<float>(kinds::TopHeight(kinds::kSmallWallCross)) * 0.01953125f);
  ui::g_Ui.cellX = 5;
  Placement_MoveGhost();
  EXPECT_EQ(scene.owner[w1], 111u);
  EXPECT_EQ(scene.owner[w2], kGhostOwnerWord);
  // The first wall's word came back before the second was marked.
  ASSERT_GE(scene.swaps.size(), 6u);
  // Three swaps have run: mark w1, restore w1, mark w2. They start at indexes 0, 2 and 4.
  EXPECT_EQ(scene.swaps[2], w1);
  EXPECT_EQ(scene.swaps[4], w2);
  // Leaving the placement screen by any screen change has to remove the ghost and give the marked
  // wall its word back.
  Screen_SetType(kScreenCastleView);
  EXPECT_EQ(scene.removed, 1);
  EXPECT_EQ(scene.owner[w2], 222u);
  EXPECT_EQ(g_PlacementGhost.ghost, 0);
}

TEST_F(PlacementTest, APointOnTheCastleGivesTheCellTheGhostStandsOn) {
  PlayerRecord& r = g_Players[0];
  r.originX = 10;
  r.originZ = 20;
  for (int rotation = 0; rotation < 4; ++rotation) {
    r.rotation = static_cast<uint8_t>(rotation);
    for (int size : {1, 2, 3}) {
      float x, y, z, a;
      const int kind = size == 1 ? 0 : (size == 2 ? 20 : 34);
      // A round trip: the ghost's position for cell (7, 5), scaled to world units, must lead back
      // to that cell in each castle rotation. The kinds 0, 20 and 34 stand for the sizes 1, 2 and
      // 3.
      Placement_GhostPosition(0, 7, 5, kind, 0, &x, &y, &z, &a);
      int cx, cz;
      Placement_CellOfPoint(0, static_cast<int32_t>(x * 51.2f), static_cast<int32_t>(z * 51.2f),
                            size, &cx, &cz);
      EXPECT_EQ(cx, 7) << rotation << " " << size;
      EXPECT_EQ(cz, 5) << rotation << " " << size;
    }
  }
  int cx, cz;
  // A point far off the castle still yields a cell inside the grid, so the result can be used as
  // an index.
  Placement_CellOfPoint(0, -100000, 100000, 3, &cx, &cz);
  EXPECT_TRUE(cx >= 0 && cx <= 29 && cz >= 0 && cz <= 21);
}

TEST_F(PlacementTest, ClickPlacesAndEndsUnlessTheMultiPlacementKeyIsHeld) {
  ui::g_Ui.cellX = 6;
  ui::g_Ui.cellZ = 6;
  Cursor_BeginPlacement(20);
  ASSERT_EQ(ui::g_Ui.cursorMode, kCursorAllowed);
  // The key bindings outlive the test, so the old key is put back at the end.
  const uint8_t savedKey = g_KeyBindings[kMultiPlacementSlot];
  g_KeyBindings[kMultiPlacementSlot] = 0x10;
  g_Input.keyDown[0x10] = 1;
  EXPECT_EQ(Placement_OnClick(nullptr), 0);
  EXPECT_EQ(ui::ML_MenueTyp, kScreenPlacement);
  EXPECT_EQ(g_Players[0].pieceGrid[Castle_GridIndex(6, 6)], kReservedCell);
  ui::g_Ui.cellX = 10;
  // The cell was changed by hand, so the cursor mode has to be worked out again before the next
  // click.
  ui::Cursor_ValidatePlacement();
  g_Input.keyDown[0x10] = 0;
  EXPECT_EQ(Placement_OnClick(nullptr), 1);
  EXPECT_EQ(ui::ML_MenueTyp, kScreenCastleView);
  EXPECT_EQ(g_Players[0].orderedPieces, 2);
  g_KeyBindings[kMultiPlacementSlot] = savedKey;
}

// The interface asks the rules' limits before it orders: a place they refuse is told by the
// interface and gives no order at all, from the confirm key and from the placement click alike.
std::vector<std::string> g_NotedOrders;
void NoteOrder(int, const char* command, const int*, int) { g_NotedOrders.emplace_back(command); }

TEST_F(PlacementTest, APlaceTheLimitsRefuseIsToldWithoutAnOrder) {
  const std::pair<const char*, void (*)()> kPaths[] = {
      {"confirm key", [] { ui::Cursor_ConfirmPlacement(); }},
      {"placement click", [] { Placement_OnClick(nullptr); }},
  };
  for (const auto& [name, confirm] : kPaths) {
    SCOPED_TRACE(name);
    // Starts the second path from a fresh world; otherwise the piece ordered by the first would
    // still hold the cell.
    SetUp();
    g_Sim.matchRunning = 1;
    ui::g_Ui.cellX = 6;
    ui::g_Ui.cellZ = 6;
    Cursor_BeginPlacement(20);
    ASSERT_EQ(ui::g_Ui.cursorMode, kCursorAllowed);
    g_Players[0].pieceCount = 197;  // the limit is reached after the ghost was shown allowed
    g_NotedOrders.clear();
    Orders_SetListener(&NoteOrder);
    fixture.sound.samples.clear();
    confirm();
    // Taken off before the checks, because a failed ASSERT leaves the test at once and the
    // listener would stay on for later tests.
    Orders_SetListener(nullptr);
    EXPECT_TRUE(g_NotedOrders.empty());
    EXPECT_EQ(ui::ML_MenueTyp, kScreenPlacement);
    EXPECT_EQ(ui::g_Ui.cursorMode, kCursorRefused);
    EXPECT_EQ(g_Players[0].pieceGrid[Castle_GridIndex(6, 6)], kNone);
    ASSERT_FALSE(fixture.sound.samples.empty());
    EXPECT_EQ(fixture.sound.samples.back(), kSampleRefusal);
    // The same place within the limits is ordered, and noted as the order it is.
    g_Players[0].pieceCount = 0;
    // The refusal above left the cursor refused, so the place must be validated again before it
    // can be confirmed.
    ui::Cursor_ValidatePlacement();
    ASSERT_EQ(ui::g_Ui.cursorMode, kCursorAllowed);
    Orders_SetListener(&NoteOrder);
    confirm();
    Orders_SetListener(nullptr);
    ASSERT_EQ(g_NotedOrders.size(), 1u);
    EXPECT_EQ(g_NotedOrders[0], "build");
    EXPECT_EQ(g_Players[0].orderedPieces, 1);
  }
}

TEST_F(PlacementTest, ClickWithoutGoldMarksThePlacementRefused) {
  ui::g_Ui.cellX = 6;
  ui::g_Ui.cellZ = 6;
  Cursor_BeginPlacement(20);
  // The gold drops after the ghost was shown as allowed, so the click itself has to check the
  // price again.
  g_Players[0].gold = 10;
  EXPECT_EQ(Placement_OnClick(nullptr), 0);
  EXPECT_EQ(ui::g_Ui.cursorMode, kCursorRefused);
  EXPECT_EQ(g_Players[0].orderedPieces, 0);
  EXPECT_EQ(ui::ML_MenueTyp, kScreenPlacement);
}

TEST_F(PlacementTest, PressStartsTurningOnlyForAnAllowedTurnableKind) {
  ui::g_Ui.cellX = 6;
  ui::g_Ui.cellZ = 6;
  Cursor_BeginPlacement(20);
  // A point right of and above the view's centre at depth 100; the projection divides by the
  // depth.
  scene.cameraSpace[0] = 10;
  scene.cameraSpace[1] = -5;
  scene.cameraSpace[2] = 100;
  Placement_OnPress(nullptr);
  EXPECT_EQ(g_PlacementGhost.turning, 1);
  // 10 * 640 / 100 * 1.25 + 400 = 480; -5 * 640 / 100 * 1.25 + 300 = 260.
  EXPECT_EQ(g_PlacementGhost.anchorX, 480);
  EXPECT_EQ(g_PlacementGhost.anchorY, 260);
  // A press on a refused place also ends a turn that was already under way.
  ui::g_Ui.cursorMode = kCursorRefused;
  Placement_OnPress(nullptr);
  EXPECT_EQ(g_PlacementGhost.turning, 0);
}

TEST_F(PlacementTest, RightReleaseCancels) {
  ui::g_Ui.cellX = 6;
  ui::g_Ui.cellZ = 6;
  Cursor_BeginPlacement(20);
  // The hook must be in place once placement has begun; it is called directly here, as a right
  // release would.
  ASSERT_NE(g_WidgetList.rightReleaseHook, nullptr);
  g_WidgetList.rightReleaseHook();
  EXPECT_EQ(ui::ML_MenueTyp, kScreenCastleView);
  EXPECT_EQ(g_Players[0].orderedPieces, 0);
  EXPECT_EQ(scene.removed, 1);
}

}  // namespace
