// The placement screen of skirmish 8-1 on the real renderer: the ghost of a wall the interface
// places at a free cell beside the local castle's north wall, drawn in the allowed and the
// refused colour, compared with golden pictures. The interface's frame state is stood in for
// with what the placement screen hands on (kind, result, ghost position by the castle's turn).
// After an intended change, rewrite and review the pictures:
//   ZW_UPDATE_GOLDEN=1 build/<yours>/bin/world_tests --gtest_filter='PlacementGolden*'
#include <gtest/gtest.h>

#include <string>

#include "game/sim/kind_tables.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/world/frame_ui_services.h"
#include "game/world/game_frame.h"
#include "game/world/level_assets.h"
#include "game/world/tests/battlefield_fixture.h"
#include "tools/testkit/golden_picture.h"
#include "tools/testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kSeed = 1234;

// The placement screen's state: a ghost of the kind at a castle cell of the player.
class PlacementState : public FrameUiServices {
 public:
  FrameUiState state;
  void Place(int player, int kind, int cx, int cz, int result) {
    const PlayerRecord& r = g_Players[player];
    const float half = static_cast<float>(kinds::Footprint(kind)) * 2.5f;
    float x = r.originX * 20.0f;
    float z = r.originZ * -20.0f;
    switch (r.rotation & 3) {
      case 0: x += 5.0f * cx + half, z -= 5.0f * cz + half; break;
      case 1: x -= 5.0f * cz + half, z -= 5.0f * cx + half; break;
      case 2: x -= 5.0f * cx + half, z += 5.0f * cz + half; break;
      default: x += 5.0f * cz + half, z += 5.0f * cx + half; break;
    }
    state.ghostExists = 1;
    state.cursorKind = kind;
    state.cursorState = result;
    state.ghostPosition[0] = x;
    state.ghostPosition[1] = static_cast<float>(r.baseHeight) * 0.01953125f;
    state.ghostPosition[2] = z;
  }
  void FrameUi_ReadState(FrameUiState* out) override { *out = state; }
};

class PlacementGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(field.Open(640, 480, &why)) << why;
    ASSERT_TRUE(field.PrepareMatch(kSeed, true, &why)) << why;
    for (int t = 0; t < 160; ++t) field.Tick();
    Frame_InstallUi(&ui);
  }
  void TearDown() override {
    Frame_InstallUi(nullptr);
    ML_MenueTyp = 0;
  }
  void Show(int result, const std::string& golden) {
    const int local = g_Sim.localPlayer & 3;
    // Outside the north wall, on the free row between it and the farms.
    ASSERT_EQ(g_Players[local].pieceGrid[Castle_GridIndex(10, 3)], kNone);
    ui.Place(local, 0, 10, 3, result);
    ML_MenueTyp = kScreenPlacement;
    CameraOrbit& o = g_CameraOrbit;
    o.previousPitch = o.previousYaw = o.previousDistance = -1.0f;
    o.pitch = 0.7f;
    o.yaw = 0.6f;
    o.distance = 260.0f;
    for (int i = 0; i < 5; ++i) field.Frame(0.25f);
    testkit::ScratchFolder scratch;
    const std::string grab = field.Grab(scratch.Path());
    ASSERT_FALSE(grab.empty());
    testkit::ExpectMatchesGolden(grab, fs::path(ZW_TEST_SOURCE_DIR) / "golden", golden);
  }
  worldtest::Battlefield field;
  PlacementState ui;
};

TEST_F(PlacementGolden, AnAllowedWallGhost) { Show(2, "placement_ghost_allowed.tga"); }

TEST_F(PlacementGolden, ARefusedWallGhost) { Show(3, "placement_ghost_refused.tga"); }

}  // namespace
