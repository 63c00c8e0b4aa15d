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
#include "game/world/compass_needle.h"
#include "game/world/day_cycle.h"
#include "game/world/landscape.h"
#include "game/world/level_assets.h"
#include "game/world/shared_assets.h"
#include "game/world/tests/landscape_view.h"
#include "platform/archive/archive.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"
#include "renderer/include/prismara.h"
#include "tools/testkit/golden_picture.h"
#include "tools/testkit/headless_renderer.h"
#include "tools/testkit/scratch_folder.h"

using namespace world;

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

// The sample compass object is a needle: drawn as the head-up display draws it at 640, it shows
// red and white over the compass ring's centre (about 568, 69), and reaches past the wind-number
// plate (29 x 30) that the display draws over its middle.
TEST_F(LandscapeGolden, TheSampleCompassNeedleShowsOverTheRing) {
  prs_ClearBuffer(1, 0xFF000000u, 0);
  CompassNeedle_Draw(640.0f * 1.3f);
  testkit::ScratchFolder scratch;
  const std::string base = (scratch.Path() / "grab").string();
  ASSERT_NE(prs_GrabScreen(6, base.c_str()), 0);
  int w = 0, h = 0;
  const std::vector<uint32_t> px = testkit::TgaPixels(base + ".tga", &w, &h);
  ASSERT_EQ(w, 640);
  int red = 0, white = 0, elsewhere = 0, pastPlate = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t c = px[static_cast<size_t>(y) * w + x] & 0xFFFFFFu;
      if (c == 0) continue;
      if (x < 540 || x > 596 || y < 41 || y > 97) {
        ++elsewhere;
        continue;
      }
      if (x < 568 - 15 || x > 568 + 15 || y < 69 - 15 || y > 69 + 15) ++pastPlate;
      if ((c >> 16) > ((c >> 8) & 0xFF) + 60) {
        ++red;
      } else if ((c & 0xFF) > 150) {
        ++white;
      }
    }
  }
  EXPECT_GT(red, 20);
  EXPECT_GT(white, 20);
  EXPECT_EQ(elsewhere, 0);
  EXPECT_GT(pastPlate, 20);
}

}  // namespace
