/*
 * Tests the scene-tree mesh passes, the weapon strings and the shadow alpha by logging renderer
 * calls instead of looking at a picture. The fixture points renderer slots at stubs that record a
 * mesh with some of its texture entries and the ambient colour in force, or copy a polygon's
 * vertices. Those stubs are lambdas without captures, so they reach the fixture's vectors through
 * file-level pointers that SetUp must set before a draw. The mesh tables and player records are
 * globals shared with the code under test: SetUp empties the tables, and TearDown restores them
 * and clears the records.
 */
#include "game/world/mesh_drawing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/sim/int_math.h"
#include "game/sim/player_records.h"
#include "game/sim/ui_hooks.h"
#include "game/world/castle_nodes.h"
#include "game/world/day_cycle.h"
#include "game/world/game_frame.h"
#include "game/world/shared_assets.h"
#include "game/world/tests/test_renderer.h"
#include "tools/datakit/sine_list.h"
#include "tools/testkit/screen_type.h"

using namespace world;

namespace {

// Stand-in meshes: distinct addresses, never read by the recording renderer.
char g_MeshBytes[8][4];
TalvarMesh FakeMesh(int i) { return static_cast<TalvarMesh>(g_MeshBytes[i]); }

struct Drawn {
  TalvarMesh mesh;
  // Entries 0, 1, 2 and 9 of the texture list, so list[3] is entry 9, the first one past the nine
  // that a highlight draw clears.
  uint32_t list[4];
  uint32_t ambient;
};
std::vector<Drawn>* g_Drawn = nullptr;
// Last colour passed to the ambient slot. A draw copies it into its record, so a colour set after
// the draw would show up as a wrong value.
uint32_t g_Ambient = 0;
std::vector<std::vector<PolyVertexUV>>* g_Quads = nullptr;

class MeshDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    // The selection pulse is computed from this sine table, so the exact ambient colours expected
    // below depend on it being loaded.
    const datakit::Bytes sine = datakit::MakeSineList();
    SineTable_LoadBytes(sine.data(), static_cast<int32_t>(sine.size()));
    saved = g_MeshTables;
    MeshTables_Clear();
    // Zeroing leaves the flags clear and the child and sibling links null. Link relies on this,
    // because it never writes the last child's nextSibling.
    std::memset(objects, 0, sizeof objects);
    g_Drawn = &drawn;
    g_Quads = &quads;
    RendererSlots& s = g_RendererSlots;
    // Entry i gets 10 + i, so an untouched entry is recognisable (entry 1 is 11, entry 9 is 19)
    // beside one that was replaced or cleared. The size is in bytes, hence the division by 4.
    s.prs_GetLocalTextureList = [](TalvarMesh, void* buffer, int size) {
      auto* list = static_cast<uint32_t*>(buffer);
      for (int i = 0; i < size / 4; ++i) list[i] = 10u + static_cast<uint32_t>(i);
      return size;
    };
    s.prs_DrawTalvarMesh = [](TalvarMesh mesh, const uint32_t* list) {
      g_Drawn->push_back({mesh, {list[0], list[1], list[2], list[9]}, g_Ambient});
      return 1;
    };
    s.prs_SetLightColorAmbient = [](uint32_t argb) {
      g_Ambient = argb;
      return argb;
    };
    s.prs_3dPoly_UV = [](const PolyVertexUV* v, int n) {
      g_Quads->emplace_back(v, v + n);
      return 1;
    };
    SetScreenTypeForTest(kScreenCastleView);
    // Drops the selection, player and cursor state that an earlier test set. With the clock at 0
    // the selection pulse starts at its high point.
    g_MeshDrawView = MeshDrawView{};
    g_AnimClock = 0.0f;
  }
  void TearDown() override {
    g_MeshTables = saved;
    std::memset(g_Players, 0, sizeof g_Players);
    // The strings test stores pointers to this fixture's objects here, and they must not outlive
    // it.
    std::memset(g_PlayerSceneNodes, 0, sizeof g_PlayerSceneNodes);
  }
  SceneObject* Tagged(int i, int mesh, float distance = 0.0f) {
    SceneObject* o = &objects[i];
    Node_SetMesh(o, mesh);
    // The detail choice compares this component with the mesh's low-detail distance.
    o->worldPosition[2] = distance;
    return o;
  }
  static void Link(SceneObject* parent, std::vector<SceneObject*> children) {
    parent->firstChild[0] = children.empty() ? nullptr : children[0];
    // Writing the bound as i + 1 < size keeps an empty list from wrapping the unsigned size below
    // zero.
    for (size_t i = 0; i + 1 < children.size(); ++i) children[i]->nextSibling = children[i + 1];
  }
  TestRenderer r;
  SceneObject objects[8];
  std::vector<Drawn> drawn;
  std::vector<std::vector<PolyVertexUV>> quads;
  MeshTables saved;
};

TEST_F(MeshDrawing, LevelOfDetailChangesBeyondTheMeshDistance) {
  g_MeshTables.full[20] = FakeMesh(0);
  g_MeshTables.lowDetail[20] = FakeMesh(1);
  g_MeshTables.lowDetailDistance[20] = 300.0f;
  // The limit itself still counts as near: 300.0 draws the full mesh and 300.5 the low-detail one.
  Render_DrawObjectMeshes(Tagged(0, 20, 300.0f));
  Render_DrawObjectMeshes(Tagged(1, 20, 300.5f));
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].mesh, FakeMesh(0));
  EXPECT_EQ(drawn[1].mesh, FakeMesh(1));
}

TEST_F(MeshDrawing, HiddenAndSeparatePassObjectsStillHaveTheirChildrenWalked) {
  g_MeshTables.full[20] = FakeMesh(0);
  g_MeshTables.full[21] = FakeMesh(1);
  g_MeshTables.full[22] = FakeMesh(2);
  SceneObject* hidden = Tagged(0, 20);
  hidden->flags = kFlagHidden;
  SceneObject* flash = Tagged(1, 21);
  flash->flags = kFlagSeparatePass;
  Node_SetOwnColour(flash, 0x00555555u);
  SceneObject* child = Tagged(2, 22);
  Link(hidden, {flash});
  Link(flash, {child});
  // The tree is a chain: hidden, flash, child. This pass skips the first two yet must reach the
  // child, while the flagged pass below must reach the flash through its hidden parent.
  Render_DrawObjectMeshes(hidden);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].mesh, FakeMesh(2));
  drawn.clear();
  Render_DrawFlaggedMeshes(hidden);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].mesh, FakeMesh(1));
  EXPECT_EQ(drawn[0].ambient, 0x00555555u);
  // A missing full mesh skips only the object.
  g_MeshTables.full[22] = nullptr;
  drawn.clear();
  hidden->flags = 0;
  // The root now draws its own mesh, the flash is still left to the other pass and the child has
  // no mesh, so one draw remains.
  Render_DrawObjectMeshes(hidden);
  EXPECT_EQ(drawn.size(), 1u);
}

TEST_F(MeshDrawing, FlagFramesTakeThePlayersFlagOnTheFullMeshOnly) {
  g_MeshDrawView.currentPlayer = 2;
  // 245 and 257 lie just outside the flag frames 246 and 256, so they must keep the stub's 11 in
  // entry 1 where the flag frames get 62 for player 2.
  for (int id : {245, 246, 256, 257}) {
    g_MeshTables.full[id] = FakeMesh(0);
    g_MeshTables.lowDetail[id] = FakeMesh(1);
    g_MeshTables.lowDetailDistance[id] = 100.0f;
  }
  Render_DrawObjectMeshes(Tagged(0, 246));
  Render_DrawObjectMeshes(Tagged(1, 256));
  Render_DrawObjectMeshes(Tagged(2, 245));
  Render_DrawObjectMeshes(Tagged(3, 257));
  Render_DrawObjectMeshes(Tagged(4, 246, 500.0f));
  ASSERT_EQ(drawn.size(), 5u);
  EXPECT_EQ(drawn[0].list[1], 62u);
  EXPECT_EQ(drawn[1].list[1], 62u);
  EXPECT_EQ(drawn[2].list[1], 11u);
  EXPECT_EQ(drawn[3].list[1], 11u);
  EXPECT_EQ(drawn[4].list[1], 11u);  // the low-detail mesh keeps its own list
}

TEST_F(MeshDrawing, TheSelectionPulsesExceptOnPlacementAimingAndSpecialWeapon) {
  g_MeshTables.full[20] = FakeMesh(0);
  g_MeshTables.highlight[20] = FakeMesh(3);
  SceneObject* o = Tagged(0, 20);
  Node_SetOwner(o, 0x100005u);
  // A match between this value and the object's owner word is what selects it for the highlight.
  g_MeshDrawView.selectedObject = 0x100005u;
  g_FrameState.highlight[0] = 255, g_FrameState.highlight[1] = 0, g_FrameState.highlight[2] = 255;
  struct Case {
    int screen;
    bool highlighted;
  };
  for (const Case c :
       {Case{2, true}, Case{1, true}, Case{3, false}, Case{4, false}, Case{6, false}}) {
    drawn.clear();
    SetScreenTypeForTest(static_cast<uint8_t>(c.screen));
    Render_DrawObjectMeshes(o);
    ASSERT_EQ(drawn.size(), c.highlighted ? 2u : 1u) << c.screen;
    if (!c.highlighted) continue;
    EXPECT_EQ(drawn[1].mesh, FakeMesh(3));
    EXPECT_EQ(drawn[1].list[0], 0u);  // the first nine entries are cleared
    EXPECT_EQ(drawn[1].list[3], 19u);
    // Clock 0: sine of 1024 (one), u = 32 + 64 = 96: (96 x 255) >> 8 = 95 in red and blue.
    EXPECT_EQ(drawn[1].ambient, 0xFF5F005Fu);
  }
  // Half a second later the pulse is at its low: u = 64 - 32 = 32.
  SetScreenTypeForTest(2);
  g_AnimClock = 0.5f;
  drawn.clear();
  Render_DrawObjectMeshes(o);
  ASSERT_EQ(drawn.size(), 2u);
  // (32 x 255) >> 8 = 31, which is 0x1F in red and blue.
  EXPECT_EQ(drawn[1].ambient, 0xFF1F001Fu);
}

TEST_F(MeshDrawing, TheGhostTargetIsTintedByTheCursorOnPlacement) {
  g_MeshTables.full[20] = FakeMesh(0);
  g_MeshTables.highlight[20] = FakeMesh(3);
  SceneObject* o = Tagged(0, 20);
  Node_SetOwner(o, kGhostOwner);
  SetScreenTypeForTest(kScreenPlacement);
  g_MeshDrawView.cursorState = 2;
  Render_DrawObjectMeshes(o);
  g_MeshDrawView.cursorState = 3;
  Render_DrawObjectMeshes(o);
  // Each call draws the mesh and then its highlight, so the tinted draws are at 1 and 3.
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[1].ambient, 0xFF106010u);
  EXPECT_EQ(drawn[3].ambient, 0xFF701010u);
  // The ghost is no ground plane and no separate-pass mesh.
  g_MeshTables.groundPlane[20] = FakeMesh(4);
  o->flags = kFlagSeparatePass;
  drawn.clear();
  // Mesh 20 has a ground plane and the object carries the separate-pass flag, so it is the ghost's
  // owner word that must keep both passes empty.
  Render_DrawGroundPlanes(o);
  Render_DrawFlaggedMeshes(o);
  EXPECT_TRUE(drawn.empty());
}

TEST_F(MeshDrawing, GroundPlanesWalkOneChainWithoutDescending) {
  g_MeshTables.groundPlane[20] = FakeMesh(4);
  g_MeshTables.groundPlane[21] = FakeMesh(5);
  SceneObject* a = Tagged(0, 20);
  SceneObject* b = Tagged(1, 21);
  // Uses mesh 20 again, which has a ground plane, so a walk that went down to children would
  // record a third draw.
  SceneObject* below = Tagged(2, 20);
  a->nextSibling = b;
  a->firstChild[0] = below;
  Render_DrawGroundPlanes(a);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].mesh, FakeMesh(4));
  EXPECT_EQ(drawn[1].mesh, FakeMesh(5));
}

TEST_F(MeshDrawing, WeaponStringsFollowTheTension) {
  PlayerRecord& p = g_Players[1];
  // The weapons form a list of slot numbers: the head is 0, slot 0 leads to 1, and kNone ends it.
  p.weaponHead = 0;
  p.weapons[0].placement = MakePlacement(kinds::kBallista, 3, 3);
  p.weapons[0].next = 1;
  p.weapons[1].placement = MakePlacement(kinds::kAtlanticBallista, 6, 3);
  p.weapons[1].next = kNone;
  SceneObject* ballista = &objects[0];
  SceneObject* sled = &objects[1];
  ballista->firstChild[0] = sled;
  g_PlayerSceneNodes[1].weaponModel[0] = ballista;
  g_PlayerSceneNodes[1].weaponModel[1] = &objects[2];
  g_PlayerSceneNodes[1].weaponTension[0] = 1.0f;
  g_PlayerSceneNodes[1].weaponTension[1] = 0.5f;
  // No string texture: nothing drawn.
  Render_DrawWeaponStrings(1);
  EXPECT_TRUE(quads.empty());
  r.textures[503] = r.NewHandle();
  Render_DrawWeaponStrings(1);
  // 2 x 3 x 4 = 24. The first weapon fills quads 0 to 11, its tubes starting at 0, 4 and 8, and
  // the second weapon starts at 12.
  ASSERT_EQ(quads.size(), 24u);  // three tubes of four quads per weapon
  // The left tube's first quad runs from A's corner 0 to N's corner 0 (c = 1: z = -0.09).
  EXPECT_FLOAT_EQ(quads[0][0].x, -1.296f);
  EXPECT_FLOAT_EQ(quads[0][3].x, -0.073f);
  EXPECT_NEAR(quads[0][3].z, -0.09f, 1e-6);
  EXPECT_FLOAT_EQ(quads[0][2].u, 20.0f);
  // The right tube starts at the mirrored nock.
  EXPECT_FLOAT_EQ(quads[4][0].x, 0.073f);
  // The middle tube joins N to N'.
  EXPECT_FLOAT_EQ(quads[8][2].u, 5.0f);
  // The heavy ballista's nock at c = 0.5: y = -0.1 - 1.852, z = 0.735 - 1.432.
  EXPECT_NEAR(quads[12][3].y, -1.952f, 1e-5);
  EXPECT_NEAR(quads[12][3].z, -0.697f, 1e-5);
}

TEST_F(MeshDrawing, ShadowClonesTakeTheFrameShadowAlpha) {
  SceneObject* s = &objects[0];
  s->shadowColor = 120u << 24;
  g_FrameState.shadowAlpha = 77;
  MeshDraw_ApplyShadowAlpha(s);
  EXPECT_EQ(s->shadowColor, 77u << 24);
  // Passes if the call returns: a null object has to be accepted.
  MeshDraw_ApplyShadowAlpha(nullptr);
}

}  // namespace
