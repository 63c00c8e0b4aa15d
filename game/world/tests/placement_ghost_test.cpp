// The placement ghost on the world's models, in skirmish 8-1 on the real renderer: made by the
// interface's placement screen under the local castle node without shadows, moved and turned
// with the build cursor, drawn in the allowed or the refused colour, marking the wall a one-cell
// weapon stands on, and gone with the whole tree when the screen is left.
#include "game/world/placement_ghost.h"
#include "game/core/ui_services.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/core/renderer_binding.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/build_cursor.h"
#include "game/ui/frame_ui.h"
#include "game/ui/ray_pick.h"
#include "game/ui/screen_switch.h"
#include "game/widgets/placement_scene.h"
#include "game/world/castle_nodes.h"
#include "game/world/mesh_drawing.h"
#include "game/world/shared_assets.h"
#include "game/world/tests/battlefield_fixture.h"
#include "tools/testkit/screen_type.h"

using namespace world;

namespace {

constexpr uint32_t kSeed = 1234;
constexpr uint32_t kAllowedColour = 0xFF106010u;
constexpr uint32_t kRefusedColour = 0xFF701010u;

int Children(ObjectHandle parent) {
  int n = 0;
  for (ObjectHandle c = parent ? parent->firstChild[0] : nullptr; c; c = c->nextSibling) ++n;
  return n;
}

// Every owner word of a node's tree that is not the ghost's.
int ForeignOwners(ObjectHandle o) {
  int n = 0;
  for (; o; o = o->nextSibling) {
    if (Node_Owner(o) != kGhostOwner) ++n;
    n += ForeignOwners(o->firstChild[0]);
  }
  return n;
}

// The ambient colour in force at each mesh draw.
std::vector<std::pair<TalvarMesh, uint32_t>>* g_Draws = nullptr;
uint32_t g_Ambient = 0;

class PlacementGhostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(field.OpenMatch(kSeed, 160, &why)) << why;
    local = g_Sim.localPlayer & 3;
    castle = g_SceneRoots.castleNode[local];
    ASSERT_NE(castle, nullptr);
    SetScreenTypeForTest(kScreenCastleView);
    g_Players[local].gold = 30000;
  }
  void TearDown() override {
    if (Screen_CurrentType() == kScreenPlacement) ui::Screen_SetType(kScreenCastleView);
    SetScreenTypeForTest(0);
  }
  // Opens the placement screen for a kind at a castle cell, as the build popup does.
  void Begin(int kind, int cx, int cz) {
    ui::g_Ui.cellX = static_cast<uint8_t>(cx);
    ui::g_Ui.cellZ = static_cast<uint8_t>(cz);
    ui::Cursor_BeginPlacement(kind);
  }
  void ExpectAtCursor(ObjectHandle ghost) {
    float x, y, z, angle;
    ui::Placement_GhostPosition(local, ui::g_Ui.cellX, ui::g_Ui.cellZ, ui::g_Ui.placementKind,
                                ui::g_BuildCursor.rotation, &x, &y, &z, &angle);
    EXPECT_FLOAT_EQ(ghost->translation[0], x);
    EXPECT_FLOAT_EQ(ghost->translation[1], y);
    EXPECT_FLOAT_EQ(ghost->translation[2], z);
    EXPECT_FLOAT_EQ(ghost->rotations[1].angle, angle);
  }
  // The cells of the local castle holding a wall or tower with a model node.
  std::vector<std::pair<int, int>> WallCells() {
    std::vector<std::pair<int, int>> cells;
    const PlayerRecord& r = g_Players[local];
    for (int z = 0; z < kGridH; ++z) {
      for (int x = 0; x < kGridW; ++x) {
        const uint8_t p = r.pieceGrid[Castle_GridIndex(x, z)];
        if (p >= kPieceSlots || PlacementKind(r.pieces[p].placement) >= 15) continue;
        if (g_PlayerSceneNodes[local].pieceModel[p]) cells.emplace_back(x, z);
      }
    }
    return cells;
  }
  worldtest::Battlefield field;
  int local = 0;
  ObjectHandle castle = nullptr;
};

TEST_F(PlacementGhostTest, TheWorldAnswersThePlacementSceneOfTheInterface) {
  float position[3], axes[9];
  field.Frame(0.25f);  // the camera has its matrix once a frame is drawn
  ASSERT_EQ(Camera_GetView(position, axes), 1);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(position[i], g_SceneRoots.mainWorld->translation[i]);
  EXPECT_FLOAT_EQ(axes[6], g_SceneRoots.mainWorld->worldMatrix[2][0]);
  EXPECT_FLOAT_EQ(axes[8], g_SceneRoots.mainWorld->worldMatrix[2][2]);
  ASSERT_EQ(Ghost_Create(0, local), 1);
  EXPECT_NE(PlacementGhost_Node(), nullptr);
  Ghost_Remove();
  EXPECT_EQ(PlacementGhost_Node(), nullptr);
}

TEST_F(PlacementGhostTest, TheGhostOfAKindHangsUnderTheLocalCastleWithItsModelAndNoShadow) {
  const ObjectHandle shadows = g_SceneRoots.shadowWorld[local];
  for (int kind : {0, 18, 27, 34, 43}) {
    SCOPED_TRACE(kind);
    ASSERT_NE(g_MeshTables.full[kind], nullptr);
    const int before = Children(castle);
    const int shadowsBefore = Children(shadows);
    ASSERT_EQ(PlacementGhost_Create(kind, local), 1);
    const ObjectHandle ghost = PlacementGhost_Node();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->parent, castle);
    EXPECT_TRUE(Node_IsTagged(ghost));
    EXPECT_EQ(Node_MeshId(ghost), kind);
    // The attachments or weapon parts carry the ghost's owner word too, so all are tinted.
    EXPECT_EQ(Node_Owner(ghost), kGhostOwner);
    EXPECT_EQ(ForeignOwners(ghost->firstChild[0]), 0);
    if (kind >= kinds::kFirstWeapon) {
      EXPECT_GT(Children(ghost), 0);
    }
    EXPECT_EQ(Children(castle), before + 1);
    EXPECT_EQ(Children(shadows), shadowsBefore);
    // A second ghost replaces the first rather than leaving it behind.
    ASSERT_EQ(PlacementGhost_Create(kind, local), 1);
    EXPECT_EQ(Children(castle), before + 1);
    PlacementGhost_Remove();
    EXPECT_EQ(PlacementGhost_Node(), nullptr);
    EXPECT_EQ(Children(castle), before);
  }
}

TEST_F(PlacementGhostTest, AKindWithoutAMeshOrOutOfRangeGivesNoGhost) {
  std::vector<int> kinds = {-1, kinds::kKindCount, 200, 255};
  for (int k = 0; k < kinds::kKindCount; ++k) {
    if (!g_MeshTables.full[k]) kinds.push_back(k);
  }
  const int before = Children(castle);
  for (int kind : kinds) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(PlacementGhost_Create(kind, local), 0);
    EXPECT_EQ(PlacementGhost_Node(), nullptr);
    EXPECT_EQ(Children(castle), before);
  }
  // Without a ghost the calls do nothing.
  float at[3] = {1.0f, 2.0f, 3.0f};
  PlacementGhost_Place(1.0f, 2.0f, 3.0f, 0.5f);
  EXPECT_EQ(PlacementGhost_CameraSpace(at), 0);
  PlacementGhost_Remove();
  EXPECT_EQ(PlacementGhost_SwapOwnerWord(-1, 0, 1), 0u);
  EXPECT_EQ(PlacementGhost_SwapOwnerWord(local, kPieceSlots, 1), 0u);
}

TEST_F(PlacementGhostTest, ThePlacementScreenMovesAndTurnsTheGhostAndRemovesItOnLeaving) {
  const int before = Children(castle);
  Begin(0, 10, 3);
  ASSERT_EQ(Screen_CurrentType(), kScreenPlacement);
  const ObjectHandle ghost = PlacementGhost_Node();
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ui::FrameUi_State().ghostExists, 1);
  ExpectAtCursor(ghost);

  ui::g_Ui.cellX = 14;
  ui::g_Ui.cellZ = 2;
  ui::Cursor_RotatePlacement(1);
  ui::Placement_MoveGhost();
  EXPECT_EQ(PlacementGhost_Node(), ghost);
  ExpectAtCursor(ghost);
  const float quarter = 1.5707964f;
  EXPECT_FLOAT_EQ(ghost->rotations[1].angle,
                  static_cast<float>((g_Players[local].rotation + 1) & 3) * quarter);

  // Drawn once, the renderer keeps its camera-space position for the turning anchor.
  field.Frame(0.25f);
  float cam[3];
  ASSERT_EQ(PlacementGhost_CameraSpace(cam), 1);
  EXPECT_GT(cam[2], 0.0f);  // in front of the camera

  ui::Screen_SetType(kScreenCastleView);
  EXPECT_EQ(PlacementGhost_Node(), nullptr);
  EXPECT_EQ(ui::FrameUi_State().ghostExists, 0);
  EXPECT_EQ(Children(castle), before);
}

TEST_F(PlacementGhostTest, TheGhostIsDrawnInTheAllowedOrTheRefusedColour) {
  Begin(0, 10, 3);
  ASSERT_NE(PlacementGhost_Node(), nullptr);
  const TalvarMesh highlight = g_MeshTables.highlight[0];
  ASSERT_NE(highlight, nullptr);
  std::vector<std::pair<TalvarMesh, uint32_t>> draws;
  g_Draws = &draws;
  RendererSlots& s = g_RendererSlots;
  const RendererSlots saved = s;
  s.prs_SetLightColorAmbient = [](uint32_t argb) { return std::exchange(g_Ambient, argb); };
  s.prs_DrawTalvarMesh = [](TalvarMesh mesh, const uint32_t*) {
    g_Draws->emplace_back(mesh, g_Ambient);
    return 1;
  };
  auto colourOfHighlight = [&](int cursorState) {
    draws.clear();
    g_MeshDrawView.cursorState = cursorState;
    Render_DrawObjectMeshes(castle->firstChild[0]);
    std::vector<uint32_t> colours;
    for (const auto& d : draws) {
      if (d.first == highlight) colours.push_back(d.second);
    }
    return colours;
  };
  // Only the ghost is tinted: no wall of the castle stands in the placement colour.
  EXPECT_EQ(colourOfHighlight(2), std::vector<uint32_t>{kAllowedColour});
  EXPECT_EQ(colourOfHighlight(3), std::vector<uint32_t>{kRefusedColour});
  ui::Screen_SetType(kScreenCastleView);
  SetScreenTypeForTest(kScreenPlacement);
  EXPECT_TRUE(colourOfHighlight(2).empty());
  SetScreenTypeForTest(kScreenCastleView);
  s = saved;
  g_Draws = nullptr;
}

TEST_F(PlacementGhostTest, AOneCellWeaponGhostMarksTheWallUnderItAndGivesTheWordBack) {
  const std::vector<std::pair<int, int>> walls = WallCells();
  ASSERT_GE(walls.size(), 2u);
  const PlayerRecord& r = g_Players[local];
  auto nodeAt = [&](std::pair<int, int> c) {
    const uint8_t p = r.pieceGrid[Castle_GridIndex(c.first, c.second)];
    return g_PlayerSceneNodes[local].pieceModel[p];
  };
  const ObjectHandle a = nodeAt(walls[0]);
  const ObjectHandle b = nodeAt(walls[1]);
  const uint32_t ownerA = Node_Owner(a), ownerB = Node_Owner(b);
  ASSERT_NE(ownerA, kGhostOwner);
  Begin(43, walls[0].first, walls[0].second);
  ASSERT_NE(PlacementGhost_Node(), nullptr);
  EXPECT_EQ(Node_Owner(a), kGhostOwner);
  // The ghost stands on the wall's top.
  const int hostKind = PlacementKind(
      r.pieces[r.pieceGrid[Castle_GridIndex(walls[0].first, walls[0].second)]].placement);
  EXPECT_FLOAT_EQ(PlacementGhost_Node()->translation[1],
                  (static_cast<float>(r.baseHeight) - kinds::TopHeight(hostKind)) * 0.01953125f);

  ui::g_Ui.cellX = static_cast<uint8_t>(walls[1].first);
  ui::g_Ui.cellZ = static_cast<uint8_t>(walls[1].second);
  ui::Placement_MoveGhost();
  EXPECT_EQ(Node_Owner(a), ownerA);
  EXPECT_EQ(Node_Owner(b), kGhostOwner);

  ui::Screen_SetType(kScreenCastleView);
  EXPECT_EQ(Node_Owner(b), ownerB);
  EXPECT_EQ(PlacementGhost_Node(), nullptr);
}

}  // namespace
