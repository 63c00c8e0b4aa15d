// The whole program: Game_Main against the recording renderer library and recording fakes of
// every neighbour, headless, on the injected clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "game/core/game_main.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/core/tests/spine_support.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "platform/window/clock.h"
#include "platform/window/library.h"
#include "platform/window/message_box.h"

namespace {

namespace fs = std::filesystem;

void RecordRendererCall(const char* name) { SpineRecord(name); }

// The calls of the log that are in the set, in order.
std::vector<std::string> Only(const std::vector<std::string>& log,
                              const std::set<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& s : log) {
    if (names.count(s)) out.push_back(s);
  }
  return out;
}

size_t Count(const std::string& name) {
  const auto& log = SpineCallLog();
  return static_cast<size_t>(std::count(log.begin(), log.end(), name));
}

// The game's frames: after a number of ticks the player closes the window.
class PlayingWorld : public RecordingWorld {
 public:
  static constexpr int kFrameLimit = 20000;
  int frames = 0;
  uint32_t closeAtTick = 40;
  bool winInstead = false;  // end the game as a victory would, instead of closing
  void Render_Frame(int fade) override {
    RecordingWorld::Render_Frame(fade);
    spine::Advance(62);
    // A run that never reaches its end fails its checks instead of hanging the suite.
    if (++frames > kFrameLimit) g_Game.quitFlag = 1;
    if (!g_Sim.matchRunning || g_Sim.tick < closeAtTick || g_Sim.gameEnd != kGameRunning) return;
    if (winInstead) {
      g_Sim.gameEnd = kGameBackToMenu;
      return;
    }
    if (Input_MainWindow() && Input_MainWindow()->Handle()) {
      win_PostMessage(Input_MainWindow()->Handle(), WM_CLOSE, 0, 0);
    }
  }
};

// The menu starts the first skirmish level on its first frame (and closes the window should
// it come back); the closing pictures note whether the saves were made before them.
class ScriptedFrontend : public RecordingFrontend {
 public:
  bool quitDuringStartup = false;
  bool closeInMenu = false;
  bool started = false;
  bool savedBeforeExitPictures = false;
  void Slideshow_ShowStartup() override {
    RecordingFrontend::Slideshow_ShowStartup();
    if (quitDuringStartup) g_Game.quitFlag = 1;
  }
  void MainMenu_Draw(int brightness) override {
    RecordingFrontend::MainMenu_Draw(brightness);
    if (brightness != 255 || g_Game.menuFlag != 1) return;
    if (closeInMenu || started) {
      win_PostMessage(Input_MainWindow()->Handle(), WM_CLOSE, 0, 0);
      return;
    }
    g_Sim.chapter = 8;
    g_Sim.level = 1;
    g_Game.menuFlag = 0;
    started = true;
  }
  void Slideshow_ShowExit() override {
    RecordingFrontend::Slideshow_ShowExit();
    savedBeforeExitPictures = fs::exists("Settings.dat") && fs::exists("Data/Spieler.dat");
  }
};

class WholeProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    spine::UseHeadlessVideo();
    spine::ResetProgramState();
    spine::InstallFakeClock();
    win_RecordMessageBoxes(true);
    win_ClearRecordedMessageBoxes();
    fs::create_directory("Data");
    renderer_ = win_LoadLibrary(ZW_FAKE_RENDERER);
    ASSERT_NE(renderer_, nullptr);
    reinterpret_cast<void (*)()>(win_GetProcAddress(renderer_, "fake_Reset"))();
    reinterpret_cast<void (*)(void (*)(const char*))>(
        win_GetProcAddress(renderer_, "fake_SetCallback"))(&RecordRendererCall);
  }
  void TearDown() override {
    reinterpret_cast<void (*)()>(win_GetProcAddress(renderer_, "fake_Reset"))();
    win_FreeLibrary(renderer_);
    win_RecordMessageBoxes(false);
    spine::RemoveFakeClock();
    win_SetRoundingNearest();
  }
  void FailRendererCall(const char* name) {
    reinterpret_cast<void (*)(const char*)>(win_GetProcAddress(renderer_, "fake_FailCall"))(name);
  }
  void FailRendererCallAfter(const char* name, int successes) {
    reinterpret_cast<void (*)(const char*, int)>(
        win_GetProcAddress(renderer_, "fake_FailCallAfter"))(name, successes);
  }
  void UseSampleData() {
    const fs::path data = fs::path(ZW_DATA_DIR) / "Data" / "Main.cpr";
    if (fs::exists(data)) fs::copy_file(data, "Data/Main.cpr");
    hasData_ = fs::exists("Data/Main.cpr");
  }
  bool hasData_ = false;
  int Run(const char* library = ZW_FAKE_RENDERER) {
    CMainWnd window;
    const int result = Game_Main(window, library);
    windowOpened_ = Count("prs_InitScreen") > 0 || window.Handle() != nullptr;
    return result;
  }

  spine::ScratchFolder folder_;
  WinLibrary renderer_ = nullptr;
  bool windowOpened_ = false;
  PlayingWorld world;
  RecordingUi ui;
  ScriptedFrontend frontend;
  RecordingSound sound;
  RecordingSession session;
  spine::ScopedServices services{&world, &ui, &frontend, &sound, &session};
};

TEST_F(WholeProgram, StartsInOrderPlaysALevelAndQuitsInOrder) {
  UseSampleData();
  if (!hasData_) GTEST_SKIP() << "no sample data";
  EXPECT_EQ(Run(), 1);
  const auto& log = SpineCallLog();

  const std::vector<std::string> startup = {"prs_SetArchive",           "Sound_Init",
                                            "prs_SetTextureDetail",     "prs_InitHardware",
                                            "prs_GetAdapterInfos",      "prs_InitScreen",
                                            "Assets_LoadShared",        "Popup_Init",
                                            "Net_InitConnections",      "Net_QueryOwnAddress",
                                            "Setup_ApplyDefaultPreset", "Setup_SaveCustomOptions",
                                            "Setup_SaveLobbyOptions",   "Slideshow_ShowStartup"};
  const auto first = std::find(log.begin(), log.end(), "Slideshow_ShowStartup");
  ASSERT_NE(first, log.end());
  const std::vector<std::string> head(log.begin(), first + 1);
  EXPECT_EQ(Only(head, {startup.begin(), startup.end()}), startup);

  // The menu started a level: its preparation, a switch to the game width, then ticks.
  EXPECT_EQ(Count("MainMenu_LoadArt"), 1u);
  EXPECT_EQ(Count("MainMenu_FreeArt"), 1u);
  EXPECT_EQ(Count("LoadingScreen_Show"), 1u);
  EXPECT_EQ(Count("Level_LoadAssets"), 1u);
  EXPECT_EQ(Count("prs_DestroyActiveScreen"), 1u);
  EXPECT_EQ(Count("prs_InitScreen"), 2u);
  EXPECT_GE(g_Sim.tick, 40u);
  EXPECT_EQ(g_Sim.gameEnd, kGameRunning);  // the game was still on when the window closed
  EXPECT_GT(g_Players[g_Sim.localPlayer & 3].pieceCount, 0);  // the castles stand
  EXPECT_GE(Count("Billboard_UpdateAll"), 40u);
  EXPECT_EQ(Count("Music_Play"), 2u);  // the menu's and the level's at tick 33

  // The window's close ended the game without result screens and ran the exit sequence.
  EXPECT_EQ(Count("ResultScreen_Load"), 0u);
  const auto end = std::find(log.begin(), log.end(), "Sound_StopAll");
  ASSERT_NE(end, log.end());
  const std::vector<std::string> tail(end, log.end());
  const std::vector<std::string> exitOrder = {
      "Sound_StopAll",      "Slideshow_ShowExit", "Net_ExitCleanup", "Sound_Shutdown",
      "Setup_CloseScreens", "Assets_FreeShared",  "prs_ShotDown"};
  EXPECT_EQ(Only(tail, {exitOrder.begin(), exitOrder.end()}), exitOrder);
  EXPECT_TRUE(frontend.savedBeforeExitPictures);
  EXPECT_TRUE(fs::exists("Settings.dat"));
  EXPECT_TRUE(fs::exists("Data/Spieler.dat"));
  EXPECT_EQ(fs::file_size("Data/Spieler.dat"), 4600u);
  EXPECT_TRUE(win_RecordedMessageBoxes().empty());
}

TEST_F(WholeProgram, FailingScreenRunsTheShortShutdown) {
  FailRendererCall("prs_InitScreen");
  EXPECT_EQ(Run(), 0);
  const std::vector<std::string> shutdown = {"Net_ExitCleanup", "Sound_Shutdown",
                                             "Assets_FreeShared", "prs_ShotDown"};
  const std::set<std::string> watched = {
      "Net_ExitCleanup",    "Sound_Shutdown",     "Assets_FreeShared", "prs_ShotDown",
      "Setup_CloseScreens", "Slideshow_ShowExit", "Assets_LoadShared"};
  EXPECT_EQ(Only(SpineCallLog(), watched), shutdown);
  EXPECT_FALSE(fs::exists("Settings.dat"));
  EXPECT_FALSE(fs::exists("Data/Spieler.dat"));
  EXPECT_TRUE(win_RecordedMessageBoxes().empty());
}

TEST_F(WholeProgram, NoHardwareRunsTheShortShutdownBeforeAnyWindow) {
  FailRendererCall("prs_InitHardware");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Count("prs_InitScreen"), 0u);
  EXPECT_EQ(Count("prs_ShotDown"), 1u);
  EXPECT_FALSE(fs::exists("Settings.dat"));
}

TEST_F(WholeProgram, MissingRendererEndsAtOnceWithoutABox) {
  EXPECT_EQ(Run("/nonexistent/libprismara.so"), 0);
  EXPECT_TRUE(SpineCallLog().empty());
  EXPECT_FALSE(windowOpened_);
  EXPECT_TRUE(win_RecordedMessageBoxes().empty());
}

TEST_F(WholeProgram, RendererLackingAnExportShowsItsBoxAndStartsNothing) {
  EXPECT_EQ(Run(ZW_SHORT_RENDERER), 0);
  EXPECT_TRUE(SpineCallLog().empty());
  ASSERT_EQ(win_RecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(win_RecordedMessageBoxes()[0], "Missing Dll Entry: prs_DrawShadedRect");
}

TEST_F(WholeProgram, QuitDuringTheStartupPicturesSkipsTheOuterLoop) {
  frontend.quitDuringStartup = true;
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Count("MainMenu_Draw"), 0u);
  EXPECT_EQ(Count("Slideshow_ShowExit"), 1u);
  EXPECT_TRUE(frontend.savedBeforeExitPictures);
}

TEST_F(WholeProgram, CloseInTheMenuFadesSavesAndExitsAtTheFirstQuitCheck) {
  frontend.closeInMenu = true;
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Count("MainMenu_FreeArt"), 1u);
  EXPECT_GT(Count("MainMenu_Draw"), 2u);  // the fade ran
  EXPECT_EQ(Count("Music_Open"), 1u);     // the level music was never opened
  EXPECT_EQ(Count("LoadingScreen_Show"), 0u);
  EXPECT_EQ(Count("Net_EndSession"), 0u);
  EXPECT_EQ(Count("Slideshow_ShowExit"), 1u);
  EXPECT_TRUE(fs::exists("Settings.dat"));
}

TEST_F(WholeProgram, AFinishedGameShowsTheResultsAndReturnsToTheMenu) {
  UseSampleData();
  if (!hasData_) GTEST_SKIP() << "no sample data";
  world.winInstead = true;
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Count("ResultScreen_Load"), 1u);
  EXPECT_GE(Count("ResultScreen_DrawOutcome"), 1u);
  EXPECT_EQ(Count("ResultScreen_DrawStats"), 1u);
  EXPECT_EQ(Count("ResultScreen_Free"), 1u);
  EXPECT_EQ(Count("Slideshow_ShowIdle"), 1u);
  EXPECT_EQ(Count("MainMenu_LoadArt"), 2u);  // back in the menu, where the window is closed
  EXPECT_EQ(Count("prs_InitScreen"), 3u);    // menu mode, game mode, menu mode again
  EXPECT_EQ(g_Game.menuFlag, 1);
  EXPECT_EQ(g_Sim.level, 0);
}

TEST_F(WholeProgram, FailedLaterScreenChangeClosesTheSetupScreensFirst) {
  UseSampleData();
  FailRendererCallAfter("prs_InitScreen", 1);  // the first screen opens, the game mode's not
  EXPECT_EQ(Run(), 0);
  const std::vector<std::string> shutdown = {"Setup_CloseScreens", "Net_ExitCleanup",
                                             "Sound_Shutdown", "Assets_FreeShared", "prs_ShotDown"};
  const auto from = std::find(SpineCallLog().begin(), SpineCallLog().end(), "LoadingScreen_Show");
  EXPECT_EQ(from, SpineCallLog().end());  // it ended before the loading screen
  EXPECT_EQ(Only(SpineCallLog(), {shutdown.begin(), shutdown.end()}), shutdown);
  EXPECT_EQ(Count("Slideshow_ShowExit"), 0u);
  EXPECT_TRUE(win_RecordedMessageBoxes().empty());
}

// The menu starts campaign chapter 1, level 2, which has an intro video; the left button is
// held through the weapon picture.
class CampaignFrontend : public ScriptedFrontend {
 public:
  std::vector<int> drawn;
  int videoAtPlay = -1;
  void MainMenu_Draw(int brightness) override {
    ScriptedFrontend::MainMenu_Draw(brightness);
    if (g_Sim.chapter == 8 && g_Sim.level == 1) g_Sim.chapter = 1, g_Sim.level = 2;
  }
  void Movie_Play() override {
    if (videoAtPlay < 0) videoAtPlay = g_Game.videoIndex;
    ScriptedFrontend::Movie_Play();
  }
  void WeaponShow_Load() override {
    ScriptedFrontend::WeaponShow_Load();
    g_Input.keyDown[kMouseLeftCode] = 1;
  }
  void WeaponShow_Draw(int brightness) override {
    ScriptedFrontend::WeaponShow_Draw(brightness);
    drawn.push_back(brightness);
  }
};

TEST_F(WholeProgram, IntroVideoAndWeaponPictureComeBeforeTheLevel) {
  UseSampleData();  // a level whose files cannot be read is refused before its loading screen
  if (!hasData_) GTEST_SKIP() << "no sample data";
  CampaignFrontend campaign;
  Frontend_Install(&campaign);
  Frontend_InstallHooks(&campaign);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(campaign.videoAtPlay, 27);
  const auto& log = SpineCallLog();
  const auto movie = std::find(log.begin(), log.end(), "Movie_Play");
  const auto loading = std::find(log.begin(), log.end(), "LoadingScreen_Show");
  ASSERT_NE(movie, log.end());
  EXPECT_LT(movie, loading);
  EXPECT_EQ(Count("WeaponShow_Free"), 1u);
  // A held button skips the fade-in and the hold (one step each), not the fade-out.
  ASSERT_GE(campaign.drawn.size(), 10u);
  EXPECT_EQ(campaign.drawn[0], 0);
  EXPECT_EQ(campaign.drawn[1], 255);
  EXPECT_EQ(campaign.drawn[2], 255);
  EXPECT_LT(campaign.drawn[3], 255);
  EXPECT_GT(campaign.drawn.size(), 60u);
  EXPECT_EQ(campaign.drawn.back(), 0);
}

// The lobby starts a network game as a client; the connection is lost while it loads.
class ClientFrontend : public ScriptedFrontend {
 public:
  void MainMenu_Draw(int brightness) override {
    ScriptedFrontend::MainMenu_Draw(brightness);
    if (g_Game.menuFlag == 0 && g_Sim.sessionRole == 0 && g_Sim.chapter == 8) g_Sim.sessionRole = 2;
  }
};
class LosingSession : public RecordingSession {
 public:
  int Net_SessionLost() override { return lost; }
  void Net_ForgetLostSession() override {
    RecordingSession::Net_ForgetLostSession();
    lost = 0;
  }
  int lost = 0;
};
class LosingWorld : public PlayingWorld {
 public:
  explicit LosingWorld(LosingSession* session) : session_(session) {}
  void Render_Frame(int fade) override {
    PlayingWorld::Render_Frame(fade);
    if (g_Sim.sessionRole == 2) session_->lost = 1;
  }

 private:
  LosingSession* session_;
};

TEST_F(WholeProgram, LostSessionSkipsTheResultsAndTheMenuShowsTheMessage) {
  UseSampleData();  // the level's ground is read before the client reports ready
  if (!hasData_) GTEST_SKIP() << "no sample data";
  ClientFrontend client;
  LosingSession lostSession;
  LosingWorld losing(&lostSession);
  Session_Install(&lostSession);
  Session_InstallHooks(&lostSession);
  Frontend_Install(&client);
  Frontend_InstallHooks(&client);
  World_Install(&losing);
  World_InstallHooks(&losing);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Count("ResultScreen_Load"), 0u);
  EXPECT_EQ(Count("Slideshow_ShowIdle"), 0u);
  EXPECT_EQ(Count("Net_WaitForSetup"), 1u);
  EXPECT_EQ(Count("Net_ReportReadyAndWait"), 1u);
  EXPECT_EQ(Count("Net_EndSession"), 1u);
  EXPECT_EQ(Count("MessageScreen_Open"), 1u);
  EXPECT_EQ(lostSession.lost, 0);
  EXPECT_EQ(g_Sim.sessionRole, 0);
  EXPECT_EQ(g_Game.menuFlag, 1);
  const auto& log = SpineCallLog();
  const auto lost = std::find(log.begin(), log.end(), "Net_EndSession");
  ASSERT_NE(lost, log.end());
  EXPECT_EQ(std::count(log.begin(), lost, "MainMenu_LoadArt"), 2);  // in the second menu phase
}

// A level that cannot be read is refused before a tick runs: the menu comes back with the message
// naming the file, the player's files are saved, and the window is closed there.
class RefusedLevelFrontend : public ScriptedFrontend {
 public:
  std::string message;
  int menuPhaseAtMessage = 0;
  void MessageScreen_Open(const char* text, int width, int height) override {
    ScriptedFrontend::MessageScreen_Open(text, width, height);
    message = text != nullptr ? text : "";
    menuPhaseAtMessage = static_cast<int>(Count("MainMenu_LoadArt"));
  }
};
// The rules could read the level, the presentation could not.
class UnreadableWorld : public PlayingWorld {
 public:
  int Level_LoadAssets(int mapNumber, std::string* unreadFile) override {
    PlayingWorld::Level_LoadAssets(mapNumber, unreadFile);
    if (unreadFile != nullptr) *unreadFile = "Level/Level05.alp";
    return 0;
  }
};

TEST_F(WholeProgram, ALevelWhoseRecordCannotBeReadIsRefusedBeforeItStarts) {
  RefusedLevelFrontend refused;  // no data: the skirmish's record is missing
  Frontend_Install(&refused);
  Frontend_InstallHooks(&refused);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(refused.message,
            "Die Karte kann nicht geladen werden: Data/Kampagne/Lv8_1_1.tlv fehlt oder ist "
            "besch\xE4"
            "digt.");
  EXPECT_EQ(refused.menuPhaseAtMessage, 2);  // shown when the menu came back
  EXPECT_EQ(Count("Music_Open"), 2u);        // the two menu phases' music, not the level's
  for (const char* never : {"LoadingScreen_Show", "Level_LoadAssets", "prs_DestroyActiveScreen"})
    EXPECT_EQ(Count(never), 0u) << never;
  EXPECT_EQ(g_Sim.tick, 0u);
  EXPECT_EQ(g_Game.menuFlag, 1);
  EXPECT_TRUE(fs::exists("Settings.dat"));
  EXPECT_TRUE(fs::exists("Data/Spieler.dat"));
}

TEST_F(WholeProgram, ALevelThePresentationCannotReadIsRefusedBeforeTheFirstTick) {
  UseSampleData();
  if (!hasData_) GTEST_SKIP() << "no sample data";
  RefusedLevelFrontend refused;
  UnreadableWorld unreadable;
  Frontend_Install(&refused);
  Frontend_InstallHooks(&refused);
  World_Install(&unreadable);
  World_InstallHooks(&unreadable);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(refused.message,
            "Die Karte kann nicht geladen werden: Level/Level05.alp fehlt oder ist besch\xE4"
            "digt.");
  EXPECT_EQ(refused.menuPhaseAtMessage, 2);
  EXPECT_EQ(Count("Level_LoadAssets"), 1u);
  EXPECT_EQ(Count("Level_FreeAssets"), 1u);  // what the load made is released
  EXPECT_EQ(Count("Terrain_ClearTiles"), 0u);
  EXPECT_EQ(Count("Render_WarmTextures"), 0u);
  EXPECT_EQ(g_Sim.tick, 0u);  // not even the warm-up tick
  EXPECT_FALSE(g_Sim.matchRunning);
  EXPECT_EQ(Count("prs_InitScreen"), 3u);  // the menu, the game width, the menu again
  EXPECT_TRUE(fs::exists("Settings.dat"));
  EXPECT_TRUE(fs::exists("Data/Spieler.dat"));
}

// A client takes its level from the host's set-up; when its own copy of the level's ground cannot
// be read, it leaves the session instead of playing on other ground than its peers.
class RefusingClientFrontend : public ClientFrontend {
 public:
  std::string message;
  void MessageScreen_Open(const char* text, int width, int height) override {
    ClientFrontend::MessageScreen_Open(text, width, height);
    message = text != nullptr ? text : "";
  }
};

TEST_F(WholeProgram, AClientWhoseLevelCannotBeReadLeavesItsSession) {
  RefusingClientFrontend client;  // no data: no ground for the host's level
  Frontend_Install(&client);
  Frontend_InstallHooks(&client);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Count("Net_WaitForSetup"), 1u);
  EXPECT_EQ(Count("Net_EndSession"), 1u);
  EXPECT_EQ(Count("Net_ReportReadyAndWait"), 0u);
  EXPECT_EQ(Count("LoadingScreen_Show"), 0u);
  EXPECT_EQ(g_Sim.sessionRole, 0);
  EXPECT_EQ(client.message.rfind("Die Karte kann nicht geladen werden: Level/Level", 0), 0u)
      << client.message;
  EXPECT_NE(client.message.find(".pln fehlt oder ist besch\xE4"
                                "digt."),
            std::string::npos)
      << client.message;
  const auto& log = SpineCallLog();
  const auto left = std::find(log.begin(), log.end(), "Net_EndSession");
  ASSERT_NE(left, log.end());
  EXPECT_EQ(std::count(log.begin(), left, "MainMenu_LoadArt"), 1);  // before the menu came back
}

TEST(CampaignTables, IntroVideosAndSecondParts) {
  struct Case {
    int chapter, level, video;
    bool second;
  } const cases[] = {{1, 2, 27, false}, {1, 6, 31, false}, {2, 1, 20, true},  {2, 2, 23, false},
                     {2, 3, 32, false}, {2, 5, 25, true},  {3, 1, 22, false}, {3, 2, 21, true},
                     {4, 1, 26, true},  {4, 2, 29, false}, {1, 1, 0, false},  {2, 4, 0, true},
                     {3, 5, 0, true},   {4, 6, 0, true},   {5, 1, 0, true},   {5, 6, 0, true},
                     {5, 9, 0, false},  {6, 1, 0, false},  {0, 1, 0, false},  {-1, -1, 0, false},
                     {4, 8, 0, false},  {2, 9, 0, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(Game_IntroVideo(c.chapter, c.level), c.video) << c.chapter << "/" << c.level;
    EXPECT_EQ(Game_HasSecondPart(c.chapter, c.level), c.second) << c.chapter << "/" << c.level;
  }
}

}  // namespace
