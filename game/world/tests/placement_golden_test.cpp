// The placement screen of skirmish 8-1 on the real renderer: the interface opens it for a wall
// at a free cell beside the local castle's north wall, and the world's ghost of the wall stands
// there in the allowed colour, or in the refused one when the player has no gold for it;
// compared with golden pictures. The frame reads the interface's own state; only its drawing
// over the battlefield (the head-up display) is left out, so the pictures show the ghost alone,
// with the turning arrow while a turnable piece is turned.
// After an intended change, rewrite and review the pictures:
//   ZW_UPDATE_GOLDEN=1 build/<yours>/bin/world_tests --gtest_filter='PlacementGolden*'
#include <gtest/gtest.h>

#include <string>

#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/build_cursor.h"
#include "game/ui/frame_ui.h"
#include "game/ui/placement_screen.h"
#include "game/ui/screen_switch.h"
#include "game/world/frame_ui_services.h"
#include "game/world/game_frame.h"
#include "game/world/level_assets.h"
#include "game/world/placement_ghost.h"
#include "game/world/tests/battlefield_fixture.h"
#include "tools/testkit/golden_picture.h"
#include "tools/testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kSeed = 1234;

// The interface's frame state and its turning arrow, without its other drawing.
class InterfaceState : public FrameUiServices {
 public:
  void FrameUi_ReadState(FrameUiState* out) override { *out = ui::FrameUi_State(); }
  void FrameUi_DrawTurningArrow(int rotation, int x, int y) override {
    ui::Placement_DrawTurningArrow(rotation, x, y);
  }
};

class PlacementGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(field.OpenMatch(kSeed, 160, &why)) << why;
    Frame_InstallUi(&state);
  }
  void TearDown() override {
    if (ML_MenueTyp == kScreenPlacement) ui::Screen_SetType(kScreenCastleView);
    Frame_InstallUi(nullptr);
    ML_MenueTyp = 0;
  }
  void Look() {
    CameraOrbit& o = g_CameraOrbit;
    o.previousPitch = o.previousYaw = o.previousDistance = -1.0f;
    o.pitch = 0.7f;
    o.yaw = 0.6f;
    o.distance = 260.0f;
  }
  void Compare(const std::string& golden) {
    testkit::ScratchFolder scratch;
    const std::string grab = field.Grab(scratch.Path());
    ASSERT_FALSE(grab.empty());
    testkit::ExpectMatchesGolden(grab, fs::path(ZW_TEST_SOURCE_DIR) / "golden", golden);
  }
  void Show(int32_t gold, int result, const std::string& golden) {
    const int local = g_Sim.localPlayer & 3;
    // Outside the north wall, on the free row between it and the farms.
    ASSERT_EQ(g_Players[local].pieceGrid[Castle_GridIndex(10, 3)], kNone);
    g_Players[local].gold = gold;
    g_Players[local].reserved = 0;
    ML_MenueTyp = kScreenCastleView;
    g_Ui.cellX = 10;
    g_Ui.cellZ = 3;
    ui::Cursor_BeginPlacement(0);
    ASSERT_EQ(ML_MenueTyp, kScreenPlacement);
    ASSERT_NE(PlacementGhost_Node(), nullptr);
    ASSERT_EQ(g_Ui.cursorMode, result);
    Look();
    for (int i = 0; i < 5; ++i) field.Frame(0.25f);
    Compare(golden);
  }
  worldtest::Battlefield field;
  InterfaceState state;
};

TEST_F(PlacementGolden, AnAllowedWallGhost) { Show(30000, 2, "placement_ghost_allowed.tga"); }

TEST_F(PlacementGolden, ARefusedWallGhost) { Show(0, 3, "placement_ghost_refused.tga"); }

// A farm turned a quarter while the button is held: the red arrow right of the ghost shows
// where the farm faces.
TEST_F(PlacementGolden, ATurnedFarmShowsItsTurningArrow) {
  const int local = g_Sim.localPlayer & 3;
  g_Players[local].gold = 30000;
  g_Players[local].reserved = 0;
  ML_MenueTyp = kScreenCastleView;
  constexpr int kFarm = 18;
  ASSERT_TRUE(ui::Placement_IsTurnable(kFarm));
  bool found = false;
  for (int z = 0; z < 24 && !found; ++z) {
    for (int x = 0; x < 32 && !found; ++x) {
      g_Ui.cellX = static_cast<uint8_t>(x);
      g_Ui.cellZ = static_cast<uint8_t>(z);
      if (ML_MenueTyp == kScreenPlacement) ui::Screen_SetType(kScreenCastleView);
      ui::Cursor_BeginPlacement(kFarm);
      ui::Cursor_RotatePlacement(1);
      found = g_Ui.cursorMode == 2 && PlacementGhost_Node() != nullptr;
    }
  }
  ASSERT_TRUE(found);
  // The press takes the ghost's screen point, so the camera settles first.
  Look();
  for (int i = 0; i < 5; ++i) field.Frame(0.25f);
  ui::Placement_OnPress(nullptr);
  ASSERT_EQ(ui::FrameUi_State().ghostMode, 1);
  EXPECT_GT(ui::FrameUi_State().ghostScreenX, 0);
  EXPECT_GT(ui::FrameUi_State().ghostScreenY, 0);
  for (int i = 0; i < 2; ++i) field.Frame(0.25f);
  Compare("placement_ghost_turning.tga");
}

}  // namespace
