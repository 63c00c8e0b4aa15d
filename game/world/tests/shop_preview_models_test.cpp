// The shop's previews on the world's models: built in the preview world by the shop's show
// calls, drawn by the tagged-mesh drawer in the local player's colours, and released again;
// on the real renderer library's scene graph (no screen needed), the draws recorded.
#include "game/world/shop_preview_models.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/core/display_modes.h"
#include "game/core/renderer_binding.h"
#include "game/core/world_services.h"
#include "game/sim/int_math.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/world_hooks.h"
#include "game/ui/shop_preview.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/placement_scene.h"
#include "game/widgets/sound_scene_services.h"
#include "game/world/castle_nodes.h"
#include "game/world/mesh_drawing.h"
#include "game/world/shared_assets.h"
#include "game/world/weapon_models.h"
#include "game/world/world_install.h"
#include "platform/window/message_box.h"
#include "renderer/include/prismara.h"
#include "tools/datakit/sine_list.h"
#include "tools/testkit/screen_type.h"

using namespace world;

namespace {

// Stand-in meshes, one per mesh id: distinct addresses the recording draw maps back to ids.
char g_MeshBytes[kMeshIdCount];
// Only the address matters: taking g_MeshBytes away from it gives the id back, and these tests
// have no mesh data behind it.
TalvarMesh FakeMesh(int id) { return static_cast<TalvarMesh>(&g_MeshBytes[id]); }

struct Drawn {
  int mesh;
  uint32_t flagTexture;  // the texture list's second entry
  WorldHandle world;     // the world in force while it was drawn
};
// The recording slots are lambdas without captures, so they reach the fixture's list, and the
// active world below, through globals.
std::vector<Drawn>* g_Drawn = nullptr;
WorldHandle g_ActiveWorld = nullptr;

// Keeps the order of the draws, so a comparison also checks that a parent is drawn before its
// children.
std::vector<int> MeshesOf(const std::vector<Drawn>& drawn) {
  std::vector<int> ids;
  for (const Drawn& d : drawn) ids.push_back(d.mesh);
  return ids;
}

// Gives -1 for a null or untagged node, so a missing part fails an expectation instead of crashing
// the test.
int TagOf(ObjectHandle o) { return o && Node_IsTagged(o) ? Node_MeshId(o) : -1; }

// Runs the previews against the real renderer library's scene graph while replacing the slots that
// draw or need a screen. SetUp saves the global tables, scene roots, draw view and slots before
// changing them, and TearDown puts them back, since they are shared by the whole process.
class ShopPreviewModels : public ::testing::Test {
 protected:
  void SetUp() override {
    win_RecordMessageBoxes(true);
    // The library has to be loaded before the first prs_ call, which creates the preview world
    // below.
    module_ = Renderer_Load((std::string(ZW_BINARY_DIR) + "/bin/" + kRendererLibraryName).c_str());
    ASSERT_NE(module_, nullptr);
    const datakit::Bytes sine = datakit::MakeSineList();
    SineTable_LoadBytes(sine.data(), static_cast<int32_t>(sine.size()));
    savedTables_ = g_MeshTables;
    savedRoots_ = g_SceneRoots;
    savedView_ = g_MeshDrawView;
    // Starts with no models at all, so a test decides through Model which meshes can be built.
    MeshTables_Clear();
    std::memset(&g_SceneRoots, 0, sizeof g_SceneRoots);
    g_SceneRoots.previewWorld = prs_CreateWorld();
    ASSERT_NE(g_SceneRoots.previewWorld, nullptr);
    g_Sim = SimState{};
    // A local player other than 0 makes the choice of flag colour visible in the recorded texture.
    g_Sim.localPlayer = 2;
    g_Display.modeIndex = 0;
    g_Display.width = 640;
    g_Display.height = 480;
    SetScreenTypeForTest(kScreenCastleView);
    ui::g_ShopPreviewItem = ui::kNoPreview;

    // The draws the preview makes, and what needs a screen, recorded instead.
    g_Drawn = &drawn;
    g_ActiveWorld = nullptr;
    RendererSlots& s = g_RendererSlots;
    saved_ = s;
    s.prs_GetLocalTextureList = [](TalvarMesh, void* buffer, int size) {
      auto* list = static_cast<uint32_t*>(buffer);
      // The size is in bytes, so it is divided by 4 to count entries. They run 10, 11, 12 and so
      // on, which makes the untouched second entry 11.
      for (int i = 0; i < size / 4; ++i) list[i] = 10u + static_cast<uint32_t>(i);
      return size;
    };
    s.prs_DrawTalvarMesh = [](TalvarMesh mesh, const uint32_t* list) {
      const int id = static_cast<int>(static_cast<char*>(mesh) - g_MeshBytes);
      g_Drawn->push_back({id, list[1], g_ActiveWorld});
      return 1;
    };
    // Hands back the previous world, as a caller needs it to restore the world after its own
    // drawing.
    s.prs_SetActiveWorld = [](WorldHandle w) {
      WorldHandle old = g_ActiveWorld;
      g_ActiveWorld = w;
      return old;
    };
    s.prs_ClearBuffer = [](int, uint32_t, uint32_t) { return 0; };
    s.prs_Begin3D = []() {};
    s.prs_DrawScene = [](SceneStats*) { return 0; };
    s.prs_Finish3D = []() {};
    ShopPreviewModels_Install();
  }
  void TearDown() override {
    ShopPreviewScene_Install(nullptr);
    // The real slots return before the clean-up, and the objects are freed before the library that
    // owns them is unloaded.
    g_RendererSlots = saved_;
    ui::g_ShopPreviewItem = ui::kNoPreview;
    g_MeshTables = savedTables_;
    g_SceneRoots = savedRoots_;
    g_MeshDrawView = savedView_;
    g_Sim = SimState{};
    prs_FreeAllObjects();
    Renderer_Unload();
    win_RecordMessageBoxes(false);
  }
  void Model(std::initializer_list<int> ids) {
    for (int id : ids) g_MeshTables.full[id] = FakeMesh(id);
  }
  // The first root node of the preview world, or null when nothing is built there.
  ObjectHandle First() { return g_SceneRoots.previewWorld->firstChild[0]; }

  std::vector<Drawn> drawn;
  void* module_ = nullptr;
  RendererSlots saved_;
  MeshTables savedTables_;
  SceneRoots savedRoots_;
  MeshDrawView savedView_;
};

TEST_F(ShopPreviewModels, WindmillIsBuiltInThePreviewWorldAndDrawnWithItsWheel) {
  ui::ShopPreview_ShowBuilding(25);  // no model in the tables yet: nothing is built
  EXPECT_EQ(ui::g_ShopPreviewItem, ui::kNoPreview);
  EXPECT_EQ(First(), nullptr);

  // Mesh 25 is the mill, 258 hangs below it and 240 below that, so the test follows a chain of
  // first children two levels deep.
  Model({25, 258, 240});
  ui::ShopPreview_ShowBuilding(25);
  EXPECT_EQ(ui::g_ShopPreviewItem, 25);
  ObjectHandle mill = First();
  ASSERT_NE(mill, nullptr);
  EXPECT_EQ(TagOf(mill), 25);
  EXPECT_FLOAT_EQ(mill->translation[2], 130.0f);  // the windmill's place at 640
  EXPECT_EQ(TagOf(mill->firstChild[0]), 258);
  ASSERT_NE(mill->firstChild[0], nullptr);
  EXPECT_EQ(TagOf(mill->firstChild[0]->firstChild[0]), 240);

  // Player 1 differs from local player 2, so a preview that left its own player in the view would
  // be noticed.
  g_MeshDrawView.currentPlayer = 1;
  ui::ShopPreview_Draw();
  EXPECT_EQ(MeshesOf(drawn), (std::vector<int>{25, 258, 240}));
  for (const Drawn& d : drawn) EXPECT_EQ(d.world, g_SceneRoots.previewWorld);
  EXPECT_EQ(g_MeshDrawView.currentPlayer, 1);  // the frame's player is kept

  // Release must both empty the preview world and reset the item; either one left behind would
  // disagree with the other.
  ui::ShopPreview_Release();
  EXPECT_EQ(First(), nullptr);
  EXPECT_EQ(ui::g_ShopPreviewItem, ui::kNoPreview);
}

TEST_F(ShopPreviewModels, FlagTakesTheLocalPlayersColours) {
  Model({15, 246});
  ui::ShopPreview_ShowBuilding(15);
  ASSERT_NE(First(), nullptr);
  ui::ShopPreview_Draw();
  ASSERT_EQ(MeshesOf(drawn), (std::vector<int>{15, 246}));
  EXPECT_EQ(drawn[1].flagTexture, 62u);  // flag texture 60 + local player 2
  EXPECT_EQ(drawn[0].flagTexture, 11u);  // the model's own list
}

TEST_F(ShopPreviewModels, WeaponIsAssembledWithoutShadowsOrMuzzleFlashes) {
  // Only the weapon's own mesh is in the tables. The loop below counts nodes, so parts are found
  // even though they have no model here.
  Model({38});
  ui::ShopPreview_ShowWeapon(38);
  EXPECT_EQ(ui::g_ShopPreviewItem, 38);
  ObjectHandle gun = First();
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(TagOf(gun), 38);
  int parts = 0;
  // Walks the direct children only; deeper parts of the weapon are not looked at.
  for (ObjectHandle c = gun->firstChild[0]; c != nullptr; c = c->nextSibling) {
    ++parts;
    EXPECT_NE(TagOf(c), kMuzzleFlashMesh);
  }
  EXPECT_GT(parts, 0);
  // The preview world holds the weapon's tree alone.
  EXPECT_EQ(gun->nextSibling, nullptr);
}

TEST_F(ShopPreviewModels, MeshTablesSayWhichMeshesHaveAModel) {
  Model({17});
  EXPECT_EQ(Preview_HasModel(17), 1);
  EXPECT_EQ(Preview_HasModel(18), 0);
  // Ids on either side of the table must answer 0 instead of reading outside it: -1 lies before
  // the first entry and kMeshIdCount just past the last.
  EXPECT_EQ(Preview_HasModel(-1), 0);
  EXPECT_EQ(Preview_HasModel(kMeshIdCount), 0);
  EXPECT_EQ(Preview_World(), g_SceneRoots.previewWorld);
}

TEST_F(ShopPreviewModels, ThePresentationInstallsThePreviewModels) {
  // Takes out what the fixture installed, so the preview world can only come back through
  // World_InstallSubsystem.
  ShopPreviewScene_Install(nullptr);
  EXPECT_EQ(Preview_World(), nullptr);  // the default: no preview world
  World_InstallSubsystem();
  EXPECT_EQ(Preview_World(), g_SceneRoots.previewWorld);
  // The subsystem install also set the world, interface, sound and placement hooks. They are
  // process-wide and would carry over into later tests, so each is reset here.
  World_Install(nullptr);
  World_InstallHooks(nullptr);
  UiWorldNeighbours_Install(nullptr);
  Sound_InstallScene(nullptr);
  PlacementScene_Install(nullptr);
}

}  // namespace
