// The placement screen of skirmish 8-1 on the real renderer: the interface opens it for a wall
// at a free cell beside the local castle's north wall, and the world's ghost of the wall stands
// there in the allowed colour, or in the refused one when the player has no gold for it;
// compared with golden pictures. The frame reads the interface's own state; only its drawing
// over the battlefield (the head-up display) is left out, so the pictures show the ghost alone,
// with the turning arrow while a turnable piece is turned.
// After an intended change, rewrite and review the pictures:
//   ZW_UPDATE_GOLDEN=1 build/<yours>/bin/world_tests --gtest_filter='PlacementGolden*'
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/ui_services.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/build_cursor.h"
#include "game/ui/frame_ui.h"
#include "game/ui/placement_screen.h"
#include "game/ui/screen_switch.h"
#include "game/widgets/frame_ui_services.h"
#include "game/world/game_frame.h"
#include "game/world/level_assets.h"
#include "game/world/placement_ghost.h"
#include "game/world/tests/battlefield_fixture.h"
#include "tools/testkit/golden_picture.h"
#include "tools/testkit/scratch_folder.h"
#include "tools/testkit/screen_type.h"

using namespace world;

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kSeed = 1234;

// The interface's frame state and its turning arrow, without its other drawing.
class InterfaceState : public FrameUiServices {
 public:
  void FrameUi_ReadState(FrameUiState* out) override { *out = ui::FrameUi_State(); }
  void FrameUi_DrawTurningArrow(int rotation, int x, int y, bool wideTable) override {
    ++arrows;
    wide = wideTable;
    ui::Placement_DrawTurningArrow(rotation, x, y, wideTable);
  }
  int arrows = 0;     // arrows drawn
  bool wide = false;  // the table the frame chose for the last one
};

// Finds a free cell for a farm beside the local castle and turns it a quarter, the ghost
// standing there allowed; false when none is free.
bool BeginTurnedFarm() {
  constexpr int kFarm = 18;
  if (!ui::Placement_IsTurnable(kFarm)) return false;
  for (int z = 0; z < 24; ++z) {
    for (int x = 0; x < 32; ++x) {
      ui::g_Ui.cellX = static_cast<uint8_t>(x);
      ui::g_Ui.cellZ = static_cast<uint8_t>(z);
      if (Screen_CurrentType() == kScreenPlacement) ui::Screen_SetType(kScreenCastleView);
      ui::Cursor_BeginPlacement(kFarm);
      ui::Cursor_RotatePlacement(1);
      if (ui::g_Ui.cursorMode == 2 && PlacementGhost_Node() != nullptr) return true;
    }
  }
  return false;
}

class PlacementGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(field.OpenMatch(kSeed, 160, &why)) << why;
    Frame_InstallUi(&state);
  }
  void TearDown() override {
    if (Screen_CurrentType() == kScreenPlacement) ui::Screen_SetType(kScreenCastleView);
    Frame_InstallUi(nullptr);
    SetScreenTypeForTest(0);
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
    SetScreenTypeForTest(kScreenCastleView);
    ui::g_Ui.cellX = 10;
    ui::g_Ui.cellZ = 3;
    ui::Cursor_BeginPlacement(0);
    ASSERT_EQ(Screen_CurrentType(), kScreenPlacement);
    ASSERT_NE(PlacementGhost_Node(), nullptr);
    ASSERT_EQ(ui::g_Ui.cursorMode, result);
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
  SetScreenTypeForTest(kScreenCastleView);
  ASSERT_TRUE(BeginTurnedFarm());
  // The press takes the ghost's screen point, so the camera settles first.
  Look();
  for (int i = 0; i < 5; ++i) field.Frame(0.25f);
  ui::Placement_OnPress(nullptr);
  ASSERT_EQ(ui::FrameUi_State().ghostMode, 1);
  EXPECT_GT(ui::FrameUi_State().ghostScreenX, 0);
  EXPECT_GT(ui::FrameUi_State().ghostScreenY, 0);
  for (int i = 0; i < 2; ++i) field.Frame(0.25f);
  EXPECT_GT(state.arrows, 0);
  EXPECT_FALSE(state.wide) << "640 wide: the 640 table";
  Compare("placement_ghost_turning.tga");
}

// On a 1024 x 768 screen the level loads its large interface sheets, and the turning arrow is
// cut from them by the large table: the red arrow stands 40 pixels right of the ghost's point,
// whole (the red pixels within 60 pixels of that point span the sheet's arrow, at least 20
// pixels each way, and are centred on it within 4 pixels).
TEST(PlacementArrow, OnAWideScreenTheArrowComesFromTheWideSheets) {
  worldtest::Battlefield field;
  std::string why;
  ASSERT_TRUE(field.Open(1024, 768, &why)) << why;
  ASSERT_TRUE(field.PrepareMatch(kSeed, true, &why)) << why;
  for (int t = 0; t < 160; ++t) field.Tick();
  InterfaceState state;
  Frame_InstallUi(&state);
  const int local = g_Sim.localPlayer & 3;
  g_Players[local].gold = 30000;
  g_Players[local].reserved = 0;
  SetScreenTypeForTest(kScreenCastleView);
  ASSERT_TRUE(BeginTurnedFarm());
  CameraOrbit& o = g_CameraOrbit;
  o.previousPitch = o.previousYaw = o.previousDistance = -1.0f;
  o.pitch = 0.7f, o.yaw = 0.6f, o.distance = 260.0f;
  for (int i = 0; i < 5; ++i) field.Frame(0.25f);
  ui::Placement_OnPress(nullptr);
  for (int i = 0; i < 2; ++i) field.Frame(0.25f);
  const int ax = ui::FrameUi_State().ghostScreenX + 40, ay = ui::FrameUi_State().ghostScreenY;
  EXPECT_GT(state.arrows, 0);
  EXPECT_TRUE(state.wide);
  testkit::ScratchFolder scratch;
  const std::string grab = field.Grab(scratch.Path());
  ASSERT_FALSE(grab.empty());
  int w = 0, h = 0;
  const std::vector<uint32_t> px = testkit::TgaPixels(grab, &w, &h);
  ASSERT_EQ(w, 1024);
  int x0 = w, x1 = -1, y0 = h, y1 = -1;
  for (int y = std::max(0, ay - 60); y < std::min(h, ay + 60); ++y) {
    for (int x = std::max(0, ax - 60); x < std::min(w, ax + 60); ++x) {
      const uint32_t c = px[static_cast<size_t>(y) * w + x];
      if (((c >> 16) & 0xFF) >= 180 && ((c >> 8) & 0xFF) < 60 && (c & 0xFF) < 60) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    }
  }
  if (Screen_CurrentType() == kScreenPlacement) ui::Screen_SetType(kScreenCastleView);
  Frame_InstallUi(nullptr);
  SetScreenTypeForTest(0);
  ASSERT_GE(x1, x0) << "no red arrow near " << ax << "," << ay;
  EXPECT_GE(x1 - x0 + 1, 20);
  EXPECT_GE(y1 - y0 + 1, 20);
  EXPECT_NEAR((x0 + x1) / 2.0, ax, 4.0);
  EXPECT_NEAR((y0 + y1) / 2.0, ay, 4.0);
}

}  // namespace
