// The landscape of a sample level under the sky, drawn by the real renderer library on a
// headless screen at two times of day and compared with golden pictures. After an intended
// change, rewrite and review them:
//   ZW_UPDATE_GOLDEN=1 build/<yours>/bin/world_tests --gtest_filter='LandscapeGolden*'
#include <gtest/gtest.h>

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
#include "game/world/tests/landscape_view.h"
#include "platform/archive/archive.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"
#include "renderer/include/prismara.h"
#include "tools/testkit/headless_renderer.h"

namespace {

class LandscapeGolden : public worldtest::LandscapeGoldenTest {
 protected:
  void SetUp() override {
    OpenWithSharedAssets("world golden");
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(LoadFirstLevel());
  }
  void TearDown() override {
    LevelAssets_Free();
    Close();
  }
  // The landscape from above the south-west, looking north-east and down.
  void Draw(uint32_t dayCounter) {
    g_Sim.dayCounter = dayCounter;
    g_DayCycle.lastDrawnDay = static_cast<int32_t>(dayCounter);
    DayCycle_Update();
    const float eye[3] = {-60.0f, -520.0f, -1650.0f};
    worldtest::DrawLandscapeView(0.42f, eye, false);
  }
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
