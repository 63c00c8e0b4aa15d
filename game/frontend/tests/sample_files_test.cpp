// Every file the front end asks the renderer to load is in the sample set.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "game/core/display_modes.h"
#include "game/core/game_clock.h"
#include "game/core/game_state.h"
#include "game/core/settings_file.h"
#include "game/frontend/credits_page.h"
#include "game/frontend/high_score_page.h"
#include "game/frontend/level_records_page.h"
#include "game/frontend/medals_page.h"
#include "game/frontend/menu_frame.h"
#include "game/frontend/new_player.h"
#include "game/frontend/picture_shows.h"
#include "game/frontend/result_screens.h"
#include "game/frontend/scenario_setup.h"
#include "game/frontend/setup_record.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/victory_statistics.h"
#include "platform/archive/archive.h"
#include "platform/window/clock.h"

namespace fe {
namespace {

using fetest::g_Log;

// Fake clock handed to win_SetClock: time stands still until Sleep is called, so the run doesn't
// depend on the machine's speed.
uint32_t g_Time = 0;
uint32_t Time() { return g_Time; }
// The extra 1000 ms moves the time on even for Sleep(0); Sleep(20) advances it by 1020.
void Sleep(uint32_t ms) { g_Time += ms + 1000; }  // every show passes at once

// Runs the front end's loaders against the test renderer, whose log collects the requested names,
// then looks each name up in the real archive. Without that archive there is nothing to compare
// with, so the test is skipped.
TEST(FrontendSampleData, EveryFileTheFrontEndOpensIsInTheSampleSet) {
  const std::string path = std::string(ZW_DATA_DIR) + "/Data/Main.cpr";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no sample data at " << path;
  fetest::Fixture fixture;
  win_SetClock(&Time, &Sleep);
  // Both depths are walked because the depth picks the folder of some art, such as
  // images/MenuItems/32Bit.
  for (int depth : {16, 32}) {
    g_Settings.textureDepth = depth;
    MainMenu_LoadArt();
    NewPlayer_Build();
    for (int coat = 0; coat < 16; ++coat) {
      g_NewPlayer.coat = static_cast<uint8_t>(coat);
      NewPlayer_Draw();
    }
  }
  for (int map = 0; map < 28; ++map) {
    g_Sim.chapter = 8;
    g_LevelRecords[0].map = static_cast<uint8_t>(map);
    LoadingScreen_Show();
  }
  for (int lesson = 1; lesson <= 3; ++lesson) {
    g_Sim.chapter = 6;
    g_Sim.level = static_cast<int8_t>(lesson);
    LoadingScreen_Show();
  }
  Setup_LoadMinimaps();
  for (int depth : {16, 32}) {
    g_Settings.textureDepth = depth;
    ScenarioSetup_Build();
    ScenarioSetup_Free();
  }
  for (int type = 0; type < 4; ++type) {
    g_Setup.gameType = type;
    Setup_LoadModePicture();
  }
  for (int video = 0; video < kVideoCount; ++video) {
    if (*WeaponPictureName(video) == '\0') continue;
    g_Game.videoIndex = static_cast<uint8_t>(video);
    WeaponShow_Load();
  }
  Slideshow_ShowStartup();
  Slideshow_ShowExit();
  // The screens after a match and the menu's pages.
  for (int depth : {16, 32}) {
    g_Settings.textureDepth = depth;
    // Four scripts by two outcomes make eight result screens at each depth, and each is freed
    // before the next load.
    for (int script = 0; script < 4; ++script) {
      for (int8_t outcome : {int8_t{1}, int8_t{-1}}) {
        Level_Current().researchScript[0] = static_cast<uint8_t>(script);
        g_Players[0].outcome = outcome;
        ResultScreen_Load();
        ResultScreen_Free();
      }
    }
    for (int grade = 1; grade <= 3; ++grade) {
      g_MedalResult.screenValue = static_cast<uint8_t>(grade);
      MedalScreen_Load();
      MedalScreen_Free();
    }
    CreditsPage_Build();
    for (int frame = 0; frame < 6; ++frame) {
      // Six frames of 12.6 seconds take the page through 75.6 seconds of its time without waiting.
      g_Clock.frameSeconds = 12.6f;
      CreditsPage_Draw();
    }
    CreditsPage_Back(nullptr);
    MedalsPage_Build();
    HighScorePage_Build();
    LevelRecordsPage_Build();
    LevelRecordsPage_Back(nullptr);
  }
  // The set drops repeats, so a file that several screens load is looked up once and counts once
  // in the size check below.
  std::set<std::string> names(g_Log.loaded.begin(), g_Log.loaded.end());
  for (int symbol = 0; symbol < kSymbolCount; ++symbol) {
    names.insert(std::string("images/MenuItems/symbole/") + PopupSymbolName(symbol) + ".tga");
  }
  ArcContainer* container = arc_CreateContainerEx("Talvar", 0);
  ASSERT_EQ(arc_AppendArchive(container, path.c_str()), 1);
  for (const std::string& name : names) {
    ArcMember* member = arc_CreateFile(container, name.c_str());
    // EXPECT lets the loop go on, so one run reports each missing name; only a member that was
    // opened is released.
    EXPECT_NE(member, nullptr) << name;
    if (member) arc_ReleaseFile(member);
  }
  arc_ReleaseContainer(container);
  EXPECT_GT(names.size(), 150u);  // the walk above reached the screens
  // These globals outlive the test; resetting them keeps the game type set above from reaching a
  // later test in the same process.
  g_Setup = SetupRecord{};
  g_ModePicture = nullptr;
}

}  // namespace
}  // namespace fe
