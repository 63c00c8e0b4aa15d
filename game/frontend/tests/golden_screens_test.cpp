// The front end's screens drawn by the real renderer library on a headless 800 x 600 screen over
// the sample data, compared with golden pictures. After an intended change, rewrite and review:
//   ZW_UPDATE_GOLDEN=1 build/<yours>/bin/frontend_tests --gtest_filter='FrontendGolden*'
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/core/display_modes.h"
#include "game/core/game_state.h"
#include "game/core/renderer_binding.h"
#include "game/core/settings_file.h"
#include "game/frontend/menu_frame.h"
#include "game/frontend/new_player.h"
#include "game/frontend/options_popup.h"
#include "game/frontend/result_screens.h"
#include "game/frontend/tests/fake_session.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/sim/level_record.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/profile_file.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/popup_commands.h"
#include "game/ui/popup_rules.h"
#include "game/widgets/frontend_neighbours.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/widget_list.h"
#include "platform/archive/archive.h"
#include "platform/window/window.h"
#include "renderer/include/prismara.h"
#include "tools/testkit/headless_renderer.h"
#include "tools/testkit/screen_type.h"
#include "tools/testkit/text_contrast.h"

namespace fe {
namespace {

namespace fs = std::filesystem;

// The figures of a finished four-player match, as the match runner's games end.
class MatchFigures : public FrontendSessionNeighbours {
 public:
  // Gives each slot different figures by formula, so a column mixed up between players shows in
  // the picture. Slot 1 gets 57 shots and 23 hits: 21 + 5, less 3 because its number is odd. Slots
  // outside 0 to 3 return 0 and leave out untouched.
  int Results_GetRecord(int slot, MatchResult* out) override {
    static const char* const kNames[4] = {"Gunhild", "Rotbart", "Isegrim", "Wendelin"};
    if (slot < 0 || slot > 3) return 0;
    *out = MatchResult{};
    std::snprintf(out->name, sizeof out->name, "%s", kNames[slot]);
    out->shots = static_cast<uint16_t>(40 + 17 * slot);
    out->hits = static_cast<uint16_t>(21 + 5 * slot - 3 * (slot & 1));
    out->damageDealt = 5400 - 900 * slot;
    out->goldOnShots = 1200 + 150 * slot;
    // Slot 2 has spent nothing here, so the match also holds a zero; the others get 800, 1100 and
    // 1700.
    out->researchSpending = slot == 2 ? 0 : 800 + 300 * slot;
    out->spellSpending = 250 * (3 - slot);
    out->timeSurvived = 1530 - 240 * slot;
    out->gold = 610 - 130 * slot;
    // The formula would give slot 3 a worth of 900; it gets -1 instead, on the same player whose
    // outcome FinishMatch sets to -1.
    out->castleWorth = slot == 3 ? -1 : 4200 - 1100 * slot;
    out->population = static_cast<int16_t>(48 - 9 * slot);
    out->populationLost = static_cast<uint16_t>(12 + 4 * slot);
    return 1;
  }
};

class FrontendGoldenTest : public ::testing::Test {
 protected:
  fetest::SessionRecord sessionRecord;
  void SetUp() override {
    renderer_.Start();
    // gtest's macros return only from the function they stand in, so without this check a skipped
    // or failed Start would go on to use the renderer.
    if (IsSkipped() || HasFatalFailure()) return;
    // The frames stay in the back buffer for the grab.
    g_RendererSlots.prs_SwapBuffer = [](int) { return 1; };
    g_RendererSlots.prs_Flip = [] { return 1; };
    contrast_.Install();
    ASSERT_NO_FATAL_FAILURE(renderer_.OpenScreen("frontend golden", 800, 600));
    g_Settings.textureDepth = 32;
    prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER);
    prs_ClearBuffer(3, 0xFF203040u, 0);
    g_Profile.currentProfile = 0;
    g_Profile.coats[0] = 4;
    std::snprintf(g_Profile.names[0], kProfileNameSize, "Gunhild");
  }
  void TearDown() override {
    // Drops the pointer to figures, which is a member of this test and dies with it.
    FrontendSessionNeighbours_Install(nullptr);
    ui::Popup_SetOpen(-1);
    widgets::Widget_ClearAll();
    contrast_.Uninstall();
    renderer_.Stop();
    // Takes back the swap and flip replacements made in SetUp, so that they do not reach the next
    // test.
    g_RendererSlots = RendererSlots{};
  }
  // The picture, and every text on it readable against what is behind it.
  void Compare(const std::string& golden) {
    contrast_.ExpectReadable(golden, testkit::kLeastTextContrast);
    testkit::ExpectBackBufferMatches(golden);
  }
  void OpenMenu() {
    MainMenu_LoadArt();
    SetScreenTypeForTest(kScreenMainMenu);
    g_Game.menuFlag = 1;
  }
  // A finished match of four players: results, outcomes and thirty samples of every series.
  void FinishMatch() {
    std::memset(g_Players, 0, sizeof g_Players);
    LevelRecord& level = Level_Current();
    level.localPlayer = 0;
    level.researchScript[0] = 1;
    for (int p = 0; p < 4; ++p) {
      level.colour[p] = static_cast<uint8_t>(p);
      g_Slots.slots[p].slotKind = p == 0 ? -2 : 5;
      sessionRecord.record.slots[p].playerIndex = static_cast<int8_t>(p);
      g_Players[p].outcome = p == 0 ? 1 : p == 3 ? -1 : 0;
    }
    g_Sim.statIndex = 30;
    for (int i = 0; i < 30; ++i) {
      for (int p = 0; p < 4; ++p) {
        // A steady climb, steeper for lower player numbers (12 a sample for player 0, 3 for player
        // 3), plus a wobble of 0 to 16 so the curves are not straight. Sample 10 of player 1 gives
        // 90 + 200 % 17 = 103, hence score 123, population 50 and castle value 506.
        const int rise = i * (12 - 3 * p) + (i * i * (p + 1)) % 17;
        g_Players[p].statScore[i] = static_cast<uint16_t>(20 + rise);
        // The remainder keeps this between 30 and 69, well inside a uint8_t.
        g_Players[p].statPopulation[i] = static_cast<uint8_t>(30 + (rise / 5) % 40);
        g_Players[p].statCastleValue[i] = static_cast<int16_t>(300 + rise * 2);
      }
    }
  }
  testkit::HeadlessRenderer renderer_;
  testkit::TextContrastLog contrast_;
  fetest::Fixture fixture;
  MatchFigures figures;
};

TEST_F(FrontendGoldenTest, MainMenuWithItsPopup) {
  OpenMenu();
  ui::Popup_Command(ui::kPopupToggle);
  ASSERT_EQ(ui::Popup_OpenMenu(), 0);
  MainMenu_Draw(255);
  Compare("main_menu_800.tga");
}

TEST_F(FrontendGoldenTest, NewPlayerPage) {
  OpenMenu();
  Screen_SetType(19);
  // Makes 19 the current type directly, before the page is built and drawn.
  SetScreenTypeForTest(19);
  NewPlayer_Build();
  g_NewPlayer.coat = 6;
  std::snprintf(g_NewPlayer.name, sizeof g_NewPlayer.name, "Adalbert");
  // Filling the buffer by hand bypasses typing, so the length must be set to match: Adalbert has
  // eight letters.
  g_NewPlayer.length = 8;
  MainMenu_Draw(255);
  Compare("new_player_800.tga");
}

TEST_F(FrontendGoldenTest, OptionsPopup) {
  OpenMenu();
  ui::Popup_Command(ui::kPopupToggle);
  ui::Popup_SetOpen(25);
  ui::Popup_Rebuild(1);
  OptionsPopup_BuildRows();
  ui::g_Ui.highlightedRow = 3;  // the sound row, with its volume buttons
  MainMenu_Draw(255);
  Compare("options_popup_800.tga");
}

TEST_F(FrontendGoldenTest, LoadingScreen) {
  g_Sim.chapter = 8;
  Level_Current().map = 9;
  LoadingScreen_Show();
  Compare("loading_800.tga");
}

TEST_F(FrontendGoldenTest, ResultScreen) {
  FinishMatch();
  ResultScreen_Load();
  // Set again after the load, so the drawn outcome does not depend on what loading does to the
  // players.
  g_Players[0].outcome = 1;
  // A fixed time, so that the outcome is drawn at the same moment on every run.
  g_Game.resultScreenTime = 0.6f;
  ResultScreen_DrawOutcome();
  Compare("result_800.tga");
}

TEST_F(FrontendGoldenTest, StatisticsOfAFinishedMatch) {
  FrontendSessionNeighbours_Install(&figures);
  FinishMatch();
  ResultScreen_Load();
  for (int p = 0; p < 4; ++p) g_Players[p].outcome = p == 0 ? 1 : p == 3 ? -1 : 0;
  g_Sim.statIndex = 30;
  g_StatsTab = 0;
  ResultScreen_DrawStats();
  Compare("statistics_800.tga");
}

TEST_F(FrontendGoldenTest, MedalsPage) {
  OpenMenu();
  // Values 1 to 3 sit at even bit offsets, at least two bits apart, so no two overlap. The shift
  // binds tighter than the or, and the result is 0x32010C1B; the two-bit places in between stay
  // zero.
  g_Profile.medals[0] = 3u | 2u << 2 | 1u << 4 | 3u << 10 | 1u << 16 | 2u << 24 | 3u << 28;
  ui::g_Ui.mainMenuSubScreen = 1;
  MainMenu_Draw(255);
  Compare("medals_800.tga");
}

}  // namespace
}  // namespace fe
