// The aiming screen's head-up display drawn by the real renderer library on a headless screen,
// on the sample data, compared with golden pictures. After an intended change, rewrite and
// review them:
//   ZW_UPDATE_GOLDEN=1 build/<yours>/bin/ui_tests --gtest_filter='HudGolden*'
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "game/core/display_modes.h"
#include "game/sim/level_record.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/event_log.h"
#include "game/ui/hud_draw.h"
#include "game/ui/screen_switch.h"
#include "game/ui/tests/golden_fixture.h"
#include "game/ui/tests/hud_test_support.h"
#include "game/ui/tests/ui_test_support.h"
#include "game/widgets/hud_button_art.h"
#include "game/widgets/hud_layout.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "platform/archive/archive.h"
#include "platform/window/window.h"
#include "renderer/include/prismara.h"
#include "tools/testkit/screen_type.h"

namespace {

// The names the level's loader gives the interface slots, by width and depth.
std::vector<std::string> HudArtNames(bool large, int depth) {
  const std::string f = "images/MenuItems/" + std::to_string(depth) + "Bit/";
  const std::string s = large ? "1024" : "0640";
  return {f + s + "Steinblende_Grass.tga",
          f + s + "Mittelblende.tga",
          f + s + "Karte.tga",
          large ? f + "1024Kompass.tga" : f + s + "Karte.tga",
          f + s + "Buttons1.tga",
          f + s + "Buttons2.tga",
          f + s + "Magieblende.tga",
          f + s + "Zeppelinblende.tga"};
}

// The level's fonts and dial, as the level's loader would hand them to the interface.
class LevelFonts final : public UiWorldNeighbours {
 public:
  FontHandle fonts[4] = {};
  TextureHandle dial = nullptr;
  FontHandle Level_HudFont(int font) override {
    return font >= 0 && font < 4 ? fonts[font] : nullptr;
  }
  TextureHandle Level_CountdownDial() override { return dial; }
};

class HudGoldenTest : public uitest::GoldenTest {
 protected:
  LevelFonts level_;
  void TearDown() override {
    UiWorldNeighbours_Install(nullptr);
    GoldenTest::TearDown();
  }
  void Open(int width) {
    hudtest::SetScreen(width);
    ASSERT_NO_FATAL_FAILURE(OpenScreen("hud golden", width, g_Display.height));
    prs_ClearBuffer(3, 0xFF305070u, 0);
    const auto names = HudArtNames(width >= 1024, 32);
    for (size_t i = 0; i < names.size(); ++i) {
      widgets::g_InterfaceTextures[i] = prs_LoadMemoryTexture(names[i].c_str(), 0x1010003u);
      ASSERT_NE(widgets::g_InterfaceTextures[i], nullptr) << names[i];
    }
    level_.dial = prs_LoadMemoryTexture(
        width >= 1024 ? "images/MenuItems/1024CountDown.tga" : "images/MenuItems/0640CountDown.tga",
        0x1000003u);
    ASSERT_NE(level_.dial, nullptr);
    level_.fonts[0] = Font("images/Fonts/1024Font_12.tga", true);
    level_.fonts[1] = Font("images/Fonts/1024Font_14.tga", true);
    level_.fonts[2] = Font("images/Fonts/Font640.tga", false);
    level_.fonts[3] = level_.fonts[1];
    UiWorldNeighbours_Install(&level_);
    widgets::g_InterfaceTextures[9] = nullptr;
  }
  // A castle of walls with a ballista on a damaged tower, aimed at the castle of player 1.
  void AimingScene() {
    hudtest::FillSine();
    hudtest::ResetCastles();
    for (int x = 4; x < 28; ++x)
      hudtest::AddPiece(0, kinds::kSmallWallCross, x, 4, x % 3 == 0 ? 12 : 40);
    for (int x = 4; x < 28; ++x) hudtest::AddPiece(1, kinds::kSmallWallCross, x, 6, 40 - x);
    hudtest::AddPiece(0, kinds::kSmallTower, 10, 8, 50);
    const int slot = hudtest::AddWeapon(0, 34, 10, 8);
    WeaponSlot& s = g_Players[0].weapons[slot];
    s.w.power = 137;
    s.w.targetOrientation = 250;
    s.w.orientation = 240;
    s.w.targetX = 1600;
    s.w.targetZ = 1500;
    g_Players[0].gold = 2500;
    g_Players[0].population = 40;
    g_Players[0].populationCap = 60;
    g_Players[0].weaponCount = 1;
    g_Players[0].producing = 0;
    g_Players[0].weaponLimit = 4;
    g_Players[0].boxXMin = -2000;
    g_Players[0].boxXMax = -1000;
    g_Players[0].boxZMin = -500;
    g_Players[0].boxZMax = 500;
    PlayerRecord& t = g_Players[1];
    t.boxXMin = 1000;
    t.boxXMax = 2000;
    t.boxZMin = 1000;
    t.boxZMax = 2000;
    t.team = 1;
    g_Players[0].targetPlayer = 1;
    Level_Current().colour[0] = 1;
    Level_Current().colour[1] = 0;
    Level_Current().windStrength = 4;
    Level_Current().platform[2] = 255;
    Level_Current().platform[3] = 255;
    std::snprintf(g_PlayerNames[1], sizeof g_PlayerNames[1], "Sigrun");
    g_Sim.chapter = 8;
    g_Sim.gameType = 1;
    g_Sim.tick = 400;
    ui::EventLog_Add("Das Geschuetz ist bereit.", 300);
    ui::g_Ui.selectedWeapon = static_cast<uint8_t>(slot);
    ui::g_Ui.selectedPiece = static_cast<uint8_t>(
        Castle_GridIndex(10, 8) >= 0 ? g_Players[0].pieceGrid[Castle_GridIndex(10, 8)] : 255);
    ui::g_Ui.cellX = 10;
    ui::g_Ui.cellZ = 8;
    SetScreenTypeForTest(kScreenAiming);
    ui::g_AimingView.aimIndicatorTime = 2.0f;
    ui::Hud_Draw();
  }
};

TEST_F(HudGoldenTest, EveryHudSheetIsInTheSampleSet) {
  for (bool large : {false, true}) {
    for (int depth : {16, 32}) {
      for (const std::string& name : HudArtNames(large, depth)) {
        ArcMember* m = arc_CreateFile(container_, name.c_str());
        EXPECT_NE(m, nullptr) << name;
        if (m) arc_ReleaseFile(m);
      }
    }
  }
  for (const char* name :
       {"images/MenuItems/0640CountDown.tga", "images/MenuItems/1024CountDown.tga"}) {
    ArcMember* m = arc_CreateFile(container_, name);
    EXPECT_NE(m, nullptr) << name;
    if (m) arc_ReleaseFile(m);
  }
}

// Width and height of a TGA sheet of the sample archive; 0 x 0 when it is missing.
std::pair<int, int> SheetSize(ArcContainer* container, const std::string& name) {
  ArcMember* m = arc_CreateFile(container, name.c_str());
  if (!m) return {0, 0};
  uint8_t header[18] = {};
  const bool read = arc_Read(m, header, 18) == 18;
  arc_ReleaseFile(m);
  if (!read) return {0, 0};
  return {header[12] | header[13] << 8, header[14] | header[15] << 8};
}

// The buttons of the game views are cut out of the level's button sheets: each record has a size,
// and its four frames (normal, hovered, pressed, disabled) lie inside the sheet of its slot, at
// both widths and both depths.
TEST_F(HudGoldenTest, EveryButtonRecordHasASizeAndLiesInsideItsSheet) {
  for (bool large : {false, true}) {
    for (int depth : {16, 32}) {
      const auto names = HudArtNames(large, depth);
      for (const widgets::ButtonArt& art : widgets::kButtonArt) {
        const widgets::SpriteRect& r =
            large ? widgets::Sprite_Large(art.record) : widgets::Sprite_Small(art.record);
        SCOPED_TRACE("record " + std::to_string(art.record) + (large ? " large " : " small ") +
                     std::to_string(depth));
        EXPECT_GT(r.Width(), 0);
        EXPECT_GT(r.Height(), 0);
        ASSERT_GE(r.slot, 0);
        ASSERT_LT(r.slot, 8);
        const auto [w, h] = SheetSize(container_, names[static_cast<size_t>(r.slot)]);
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, w);
        EXPECT_LE(r.top + widgets::kButtonArtFrames * r.Height(), h);
      }
    }
  }
  // The records the game views' buttons are built from, each named once.
  for (int record : {8, 9, 10, 13, 14, 15, 16, 17, 18, 19, 21, 24, 36, 38, 66, 169, 170}) {
    EXPECT_GT(widgets::Sprite_Small(record).Width(), 0) << record;
    EXPECT_GT(widgets::Sprite_Large(record).Height(), 0) << record;
  }
}

TEST_F(HudGoldenTest, AimingScreenAt640By480) {
  Open(640);
  AimingScene();
  Compare("hud_aiming_640.tga");
}

TEST_F(HudGoldenTest, AimingScreenAt800By600) {
  Open(800);
  AimingScene();
  Compare("hud_aiming_800.tga");
}

TEST_F(HudGoldenTest, AimingScreenAt1024By768) {
  Open(1024);
  AimingScene();
  Compare("hud_aiming_1024.tga");
}

}  // namespace
