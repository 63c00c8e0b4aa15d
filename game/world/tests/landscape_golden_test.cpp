// The landscape of a sample level under the sky, drawn by the real renderer library on a
// headless screen at two times of day and compared with golden pictures. After an intended
// change, rewrite and review them:
//   ZW_UPDATE_GOLDEN=1 build/<yours>/bin/world_tests --gtest_filter='LandscapeGolden*'
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/core/display_modes.h"
#include "game/core/game_state.h"
#include "game/core/renderer_binding.h"
#include "game/sim/level_record.h"
#include "game/sim/sim_state.h"
#include "game/world/day_cycle.h"
#include "game/world/landscape.h"
#include "game/world/level_assets.h"
#include "game/world/shared_assets.h"
#include "platform/archive/archive.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"
#include "renderer/include/prismara.h"
#include "tools/testkit/headless_renderer.h"

namespace {

namespace fs = std::filesystem;

class LandscapeGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    win_RecordMessageBoxes(true);
    renderer_.Start();
    if (IsSkipped() || HasFatalFailure()) return;
    g_Game.archive = renderer_.Container();
    ASSERT_NO_FATAL_FAILURE(renderer_.OpenScreen("world golden", 640, 480));
    previous_ = fs::current_path();
    fs::current_path(ZW_DATA_DIR);
    ASSERT_EQ(SharedAssets_Load(), 1);
    Level_Current() = LevelRecord{};
    Level_Current().map = 0;
    ASSERT_EQ(LevelAssets_Load(0), 1);
  }
  void TearDown() override {
    LevelAssets_Free();
    SharedAssets_Free();
    if (!previous_.empty()) fs::current_path(previous_);
    g_Game.archive = nullptr;
    renderer_.Stop();
    win_RecordMessageBoxes(false);
  }
  // The landscape from above the south-west, looking north-east and down.
  void Draw(uint32_t dayCounter) {
    g_Sim.dayCounter = dayCounter;
    g_DayCycle.lastDrawnDay = static_cast<int32_t>(dayCounter);
    DayCycle_Update();
    prs_SetActiveWorld(g_SceneRoots.mainWorld);
    ObjectHandle camera = prs_AddNullObject(g_SceneRoots.mainWorld, 0, 0, 0, 0, 10.0f);
    ASSERT_NE(camera, nullptr);
    // A view from the south, above the ground, looking north and down: rows right, down and
    // forward (y grows downward), the eye moved to the origin.
    const float a = 0.42f;
    const float rows[3][3] = {
        {1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}};
    const float eye[3] = {-60.0f, -520.0f, -1650.0f};
    for (int i = 0; i < 3; ++i) {
      camera->worldPosition[i] = 0.0f;
      for (int j = 0; j < 3; ++j) {
        camera->worldMatrix[i][j] = rows[i][j];
        camera->worldPosition[i] -= rows[i][j] * eye[j];
      }
      camera->translation[i] = camera->pivot[i] = 0.0f;
    }
    prs_SetYAxis(1);
    prs_SetZoomFactor(640.0f, 640.0f);
    prs_SetScreenDimensions(0, 0, 640, 480, 1.0f, 10000.0f);
    prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER);
    prs_ClearBuffer(3, 0xFF000000u, 0x3F800000u);
    Sky_DrawGradient(camera);
    Terrain_Draw(camera);
    prs_RemoveChildObject(camera);
    prs_FreeObject(camera);
  }
  testkit::HeadlessRenderer renderer_;
  fs::path previous_;
};

TEST_F(LandscapeGolden, Noon) {
  Draw(64 << 5);
  testkit::ExpectBackBufferMatches("landscape_noon.tga");
}

TEST_F(LandscapeGolden, Dusk) {
  Draw(140 << 5);
  testkit::ExpectBackBufferMatches("landscape_dusk.tga");
}

// The real renderer reads every generated mesh and object of the sample set.
TEST_F(LandscapeGolden, EveryMeshAndObjectOfTheSampleSetLoads) {
  int missing = 0;
  for (const MeshFiles& row : MeshNames_Rows()) {
    const MeshTables& t = g_MeshTables;
    const int id = row.id;
    if (!row.full.empty() && !t.full[id]) ++missing;
    if (!row.lowDetail.empty() && (!t.lowDetail[id] || t.lowDetailDistance[id] != 500.0f))
      ++missing;
    if (!row.highlight.empty() && !t.highlight[id]) ++missing;
    if (!row.groundPlane.empty() && !t.groundPlane[id]) ++missing;
    if (!row.shadow.empty() && !t.shadow[id]) ++missing;
  }
  for (const LightObjectFiles& l : MeshNames_LightObjects()) {
    if (!g_MeshTables.light[l.kind] || !g_MeshTables.alienLight[l.kind]) ++missing;
  }
  EXPECT_EQ(missing, 0);
  for (ObjectHandle o : g_EffectMeshes) EXPECT_NE(o, nullptr);
  EXPECT_NE(g_SceneRoots.compassObject, nullptr);
  EXPECT_NE(g_SceneRoots.stageObject, nullptr);
  for (ObjectHandle o : g_SceneRoots.cloudLayer) EXPECT_NE(o, nullptr);
  EXPECT_EQ(g_MeshTables.shadow[35]->value, 256 + 35);
  EXPECT_TRUE(win_RecordedMessageBoxes().empty());
}

}  // namespace
