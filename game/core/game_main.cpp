#include "game/core/game_main.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "game/core/display_modes.h"
#include "game/core/file_notices.h"
#include "game/core/frontend_services.h"
#include "game/core/game_clock.h"
#include "game/core/game_loop.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/core/replay_mode.h"
#include "game/core/session_services.h"
#include "game/core/settings_file.h"
#include "game/core/sound_services.h"
#include "game/core/ui_services.h"
#include "game/core/world_services.h"
#include "game/sim/action_pool.h"
#include "game/sim/collision_grid.h"
#include "game/sim/level_ground.h"
#include "game/sim/level_load.h"
#include "game/sim/level_record.h"
#include "game/sim/match_request.h"
#include "game/sim/match_setup.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/profile_file.h"
#include "game/sim/random.h"
#include "game/sim/screen_types.h"
#include "game/sim/setup_options.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"
#include "game/sim/victory_statistics.h"
#include "platform/archive/archive.h"
#include "platform/window/clock.h"

namespace {

constexpr int kMenuTimeoutMs = 20000;
constexpr int kLevelTimeoutMs = 60000;
constexpr int kRefreshRate = 85;
constexpr int kMenuMusic = 28;
constexpr int kFanfareMusic = 29;
constexpr int kPhraseSessionLost = 508;
constexpr float kHeldButtonSkip = 10.0f;  // seconds a held left button adds per step

// By chapter 1-4 and level 1-8.
constexpr uint8_t kIntroVideos[4][8] = {
    {0, 27, 0, 0, 0, 31, 0, 0},
    {20, 23, 32, 0, 25, 0, 0, 0},
    {22, 21, 0, 0, 0, 0, 0, 0},
    {26, 29, 0, 0, 0, 0, 0, 0},
};
// By chapter 1-5 and level 1-8.
constexpr uint8_t kSecondParts[5][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 1, 1, 1, 0, 0}, {0, 1, 0, 0, 1, 0, 0, 0},
    {1, 0, 0, 0, 1, 1, 0, 0}, {1, 0, 0, 0, 0, 1, 0, 0},
};

// How a pass of the outer loop ends; Refused: the level could not be read, the menu comes back.
enum class PassEnd { NextPass, Exit, ExitFromSave, ShortShutdown, Refused };

int FadeLevel() { return static_cast<int>(g_Game.fadeTime * 255.0f); }

int Scaled(int level, int volume) { return level * volume / 255; }

void FreeLevelBuffers() {
  delete[] g_Game.levelWork;
  g_Game.levelWork = nullptr;
  if (!g_Game.flagMapReleased) {
    delete[] g_Game.flagMap;
    g_Game.flagMap = nullptr;
    g_Game.flagMapReleased = 1;
  }
}

void ReleaseArchive() {
  if (g_Game.archive) arc_ReleaseContainer(g_Game.archive);
  g_Game.archive = nullptr;
}

bool OpenScreen(CInputWnd& window) {
  ScreenMode mode{g_Display.width, g_Display.height, g_Settings.screenDepth, kRefreshRate};
  return prs_InitScreen(window.Handle(), 1, nullptr, &mode) != nullptr;
}

bool SwitchToMenuMode(CInputWnd& window) {
  Display_SelectMode(kMenuWidth);
  prs_DestroyActiveScreen();
  if (!window.OpenWindow(g_Display.width, g_Display.height)) return false;
  return OpenScreen(window);
}

bool SwitchToGameMode(CInputWnd& window) {
  prs_DestroyActiveScreen();
  Display_SelectMode(g_Settings.gameWidth);
  if (!Display_CurrentModeOffered()) Display_FallbackMode();
  if (!window.OpenWindow(g_Display.width, g_Display.height)) return false;
  return OpenScreen(window);
}

// Player indexes come from the session's slot table; only a real player's is used.
bool ValidPlayer(int32_t index) { return index >= 0 && index < kPlayers; }

// The session ends its own state; the game is a local one again either way.
void EndSession() {
  Net_EndSession();
  Sim_SetSessionRole(kRoleLocal);
}

void SaveSettings() { Files_SaveSettings(); }

// The message of a level that could not be read, shown when the menu comes back (the message
// screen keeps a pointer to it).
std::string g_RefusedLevelText;
bool g_TellRefusedLevel = false;

// The menus draw Latin-1; standard error takes UTF-8.
std::string Latin1ToUtf8(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return out;
}

void SaveProfiles() { Files_SaveProfile(); }

// A level file that cannot be read (missing or damaged) refuses the level before a tick runs:
// playing it would start the match on cleared grids or on the record an earlier match left. The
// menu comes back with a message naming the file, a network peer leaves its session, and the
// player's profiles and settings are saved as at the end of a match.
void RefuseLevel(const std::string& file) {
  g_RefusedLevelText = "Die Karte kann nicht geladen werden: " + file +
                       " fehlt oder ist besch\xE4"
                       "digt.";
  g_TellRefusedLevel = true;
  std::fprintf(stderr, "talvar: %s\n", Latin1ToUtf8(g_RefusedLevelText).c_str());
  if (g_Sim.sessionRole != kRoleLocal) EndSession();
  FreeLevelBuffers();
  SaveProfiles();
  SaveSettings();
  g_Game.menuFlag = 1;
}

int ExitSequence(bool leaveSession) {
  if (leaveSession && g_Sim.sessionRole != kRoleLocal) EndSession();
  SaveProfiles();
  SaveSettings();
  Slideshow_ShowExit();
  Net_ExitCleanup();
  Sound_Shutdown();
  Setup_CloseScreens();
  Assets_FreeShared();
  Renderer_Unload();
  win_Sleep(2000);
  ReleaseArchive();
  FreeLevelBuffers();
  return 1;
}

int ShortShutdown(bool afterScreenChange) {
  if (afterScreenChange) Setup_CloseScreens();
  Net_ExitCleanup();
  Sound_Shutdown();
  Assets_FreeShared();
  Renderer_Unload();
  ReleaseArchive();
  FreeLevelBuffers();
  return 0;
}

// One frame of a picture or screen shown between the phases.
void PaceStep() {
  App_PumpMessages();
  Clock_PaceFrame(0);
}

PassEnd MenuPhase(CInputWnd& window) {
  Input_ResetState();
  Net_ForgetSetup();
  Net_SetTimeout(kMenuTimeoutMs);
  if (g_Game.menuFlag != 1) return PassEnd::NextPass;

  Music_Open(kMenuMusic);
  Music_Play();
  if (g_Display.width != kMenuWidth && !SwitchToMenuMode(window)) return PassEnd::ShortShutdown;
  MainMenu_LoadArt();
  Popup_Toggle();
  const bool firstMenu = !g_Game.firstMenuPhaseDone;
  if (firstMenu) {
    Popup_SetOpen(3);
    Popup_Rebuild(0);
    g_Game.firstMenuPhaseDone = 1;
  }
  if (Net_SessionLost() == 1) {
    if (g_Sim.sessionRole == kRoleHost) {
      EndSession();
    } else if (g_Sim.sessionRole == kRoleClient) {
      MessageScreen_Open(Phrase_Get(kPhraseSessionLost), 300, 100);
      EndSession();
    }
    Net_ForgetLostSession();
  }
  if (g_TellRefusedLevel) {
    g_TellRefusedLevel = false;
    MessageScreen_Open(g_RefusedLevelText.c_str(), 400, 100);
  }
  if (g_Sim.sessionRole != kRoleLocal) {
    Screen_SetType(kScreenLobby);
    Setup_RestoreLobbyOptions();
  }
  // What the start found of the player's files, or a save that failed since the last menu. At
  // the first menu the player's choice follows once the message is read.
  bool choiceAfterNotice = false;
  if (Screen_CurrentType() != kScreenMessage) choiceAfterNotice = Files_ShowNotice() && firstMenu;
  while (g_Game.quitFlag == 0 && g_Game.menuFlag == 1) {
    App_PumpMessages();
    Clock_PaceFrame(0);
    MainMenu_Draw(255);
    if (Input_LeftButtonHeld()) Widget_HandleMouse();
    Screen_CheckCurrent();
    if (choiceAfterNotice && Screen_CurrentType() == kScreenMainMenu) {
      Popup_SetOpen(3);
      Popup_Rebuild(0);
      choiceAfterNotice = false;
    }
    if (Ui_QuitRequested()) {
      g_Game.quitFlag = 1;
      break;
    }
  }
  // The fade and the save also run after a quit; level preparation then notices it.
  g_Game.widgetInput = 0;
  g_Game.fadeTime = 0.0f;
  do {
    PaceStep();
    const int f = FadeLevel();
    MainMenu_Draw(255 - f);
    Music_SetVolume(Scaled(255 - f, g_Profile.musicVolume));
    g_Game.fadeTime += g_Clock.frameSeconds;
    win_Sleep(10);
  } while (g_Game.fadeTime < 1.0f);
  MainMenu_Draw(0);
  Music_SetVolume(0);
  MainMenu_FreeArt();
  g_Game.widgetInput = 1;
  SaveSettings();
  return PassEnd::NextPass;
}

// Fade in, hold five seconds, fade out; a held left button skips the first two.
void ShowWeaponPicture() {
  g_Game.fadeTime = 0.0f;
  while (g_Game.fadeTime < 1.0f) {
    PaceStep();
    WeaponShow_Draw(FadeLevel());
    g_Game.fadeTime += g_Clock.frameSeconds + (Input_LeftButtonHeld() ? kHeldButtonSkip : 0.0f);
    win_Sleep(10);
  }
  float held = 0.0f;
  while (held < 5.0f) {
    PaceStep();
    WeaponShow_Draw(255);
    held += g_Clock.frameSeconds + (Input_LeftButtonHeld() ? kHeldButtonSkip : 0.0f);
    win_Sleep(10);
  }
  g_Game.fadeTime = 0.0f;
  while (g_Game.fadeTime < 1.0f) {
    PaceStep();
    WeaponShow_Draw(255 - FadeLevel());
    g_Game.fadeTime += g_Clock.frameSeconds;
    win_Sleep(10);
  }
  WeaponShow_Draw(0);
}

// The level's records and platforms; the name of the first file that could not be read, or ""
// when all were read (a client reads none: its level comes with the host's set-up).
std::string ReadLevelAndPlatforms() {
  const int role = g_Sim.sessionRole;
  // A match set up on this machine comes with its start request; a network one with the session.
  const MatchSetup& setup = role == kRoleLocal ? Match_RequestedSetup() : *Net_Setup();
  if (role == kRoleClient) {
    Match_SelectNetworkLevel(setup.gameType);
    Match_TakeNetworkRules(setup.gameType);
    return "";
  }
  if (role == kRoleHost) Match_SelectNetworkLevel(setup.gameType);
  const int chapter = g_Sim.chapter;
  const int level = g_Sim.level;
  const bool fromSlots = Mode_BuiltFromSlots(chapter, level);
  const int fileChapter = fromSlots ? kSkirmishChapter : chapter;
  const int fileLevel = fromSlots ? (setup.gameType & 3) + 1 : level;
  if (Level_LoadPart(g_Game.archive, fileChapter, fileLevel, 1) != kLevelOk) {
    return Level_RecordFileName(fileChapter, fileLevel, 1);
  }
  if (chapter >= 1 && chapter <= 5 && Game_HasSecondPart(chapter, level) &&
      Level_LoadPart(g_Game.archive, chapter, level, 2) != kLevelOk) {
    return Level_RecordFileName(chapter, level, 2);
  }
  if (role == kRoleHost) {
    Net_PrepareGameSetup();
    Match_SetStandardColours();
  } else if (fromSlots) {
    // A scenario or hotseat match is built on this machine alone, without a network session.
    Match_BuildConfigured(setup);
    Net_TakeSlotPlayers(setup);
    const int32_t local = Net_Slots()[0].playerIndex;
    if (ValidPlayer(local)) Match_SetLocalPlayer(local);
  } else if (chapter == 8) {
    Match_BuildLocalRecord(setup);
    Match_SetStandardColours();
  } else if (chapter == 7) {
    Match_SetStandardColours();
  }
  for (int p = 0; p < kPlayers; ++p) {
    const int number = g_LevelRecords[0].platform[p];
    // A missing platform is an empty one; one that is there but refused cannot be played.
    if (Platform_ReadFile(g_Game.archive, number, g_Platforms[p]) != kLevelOk) {
      return Platform_FileName(number);
    }
  }
  Match_FitPlatforms(setup);
  Match_SetWeaponLimits();
  return "";
}

int FirstScreen() {
  const int chapter = g_Sim.chapter;
  if (chapter >= 1 && chapter <= 4) return kScreenBriefing;
  if (chapter == 5) return g_Sim.level < 9 ? kScreenCastleView : kScreenBriefing;
  if ((chapter == 7 || chapter == 8) && g_Sim.gameType == 0) return kScreenAiming;
  return kScreenCastleView;
}

void CopySlotTeams() {
  const PlayerSlot* players = Net_Slots();
  for (int s = 0; s < kPlayerSlots; ++s) {
    const int player = players[s].playerIndex;
    if (ValidPlayer(player)) Players_SetTeam(player, g_Slots.slots[s].team);
  }
}

// A campaign level may open with its film and its weapon's picture.
void PlayIntroVideo() {
  const int video = g_Sim.chapter < 5 ? Game_IntroVideo(g_Sim.chapter, g_Sim.level) : 0;
  if (video == 0) return;
  g_Game.videoIndex = static_cast<uint8_t>(video);
  Movie_Play();
  WeaponShow_Load();
  g_Game.videoIndex = 0;
  ShowWeaponPicture();
  WeaponShow_Free();
}

// The last match's pools and buffers go; fresh level buffers for the level start.
void ResetForLevel() {
  Input_ResetState();
  Match_SetRunning(false);
  Action_ResetPool();
  Collision_Reset();
  FreeLevelBuffers();
  g_Game.levelWork = new int16_t[kLevelWorkBytes / 2]();
  g_Game.flagMap = new uint8_t[kFlagMapBytes]();
  g_Game.flagMapReleased = 0;
  Match_SelectFirstPart();
  Net_SetTimeout(kLevelTimeoutMs);
}

// The host sends the game's set-up, a client waits for it.
void ExchangeSetup(int role) {
  Net_ForgetHostEnd();
  if (role == kRoleLocal) return;
  CancelFilter_Reset();
  if (role == kRoleHost) {
    Net_SendGameSetup();
  } else {
    Net_WaitForSetup();
  }
}

// The seed, the logs and the teams the level start takes, then the level start itself.
void StartLevel(int role) {
  Input_ResetState();
  prs_Wait();
  prs_Flip();
  // A local game draws its own seed; a network peer holds the host's from the set-up message.
  Sim_SeedMatch(role == kRoleLocal ? win_TimeGetTime() & 0xFFFFu : Net_GameSeed());
  EventLog_Reset();
  ChatTicker_Reset();
  // A save that failed on the way into the match is told in its ticker.
  Files_TellInMatch(0);
  if (role != kRoleLocal) {
    // The level start derives the enemy masks from the teams: every peer must start from the
    // lobby's teams, not from whatever its records kept of an earlier match. A network match has
    // one part, so the second record is cleared alike on every peer.
    CopySlotTeams();
    Match_ClearSecondPart();
  }
  // Logged as the level start takes it: with a network match's teams and cleared second record.
  Replay_LogMatchStart();
  Level_Start(g_Game.levelWork);
  Players_FillFromLevel();

  if (role != kRoleLocal) {
    Players_FillNames(g_Slots.slots, Net_Slots());
    CopySlotTeams();
  }
}

// The presentation's assets of the level; the file it could not read, or an empty text.
std::string LoadLevelAssets() {
  prs_SetTextureDetail(g_Settings.textureDetail);
  std::string unreadAsset;
  if (Level_LoadAssets(Level_Current().map, &unreadAsset) == 1) return "";
  // The presentation could not read what the rules could: no tick has run yet either.
  Music_Close();
  Level_FreeAssets();
  char stem[32];
  std::snprintf(stem, sizeof stem, "Level/Level%.2d", Level_Current().map);
  return unreadAsset.empty() ? std::string(stem) : unreadAsset;
}

void BeginPlay() {
  Speech_SetHeadResources(Level_TalkingHeadTexture(), Level_TalkingHeadMask());
  Level_LoadRules(Level_Current().map);
  // Only now: until the level's own ground is installed, the height map is the level start's
  // flat map in the level work buffer, and the scenery is scattered on it.
  FreeLevelBuffers();
  g_Game.pauseFlag = 0;
  g_Game.statisticsTimer = 10.0f;
  Sound_ResetEmitters();
  Screen_OnKey(kScreenKeyLevelLoaded, 0);
  Match_BeginPlay();
  Terrain_ClearTiles();
}

// The warm-up tick and the first frame, on a clock at rest.
void RunWarmUp() {
  if (Net_SessionLost()) return;
  Render_WarmTextures();
  g_Clock.frameTime = 0;
  g_Clock.frameSeconds = 0.0f;
  g_Clock.fraction = 0.0f;
  g_Clock.accumulator = 0;
  g_Clock.ticksOfFrame = 0;
  Game_RunWarmUpTick();
  Model_AnimateCastles();
  Screen_CheckCurrent();
  Screen_SetType(kScreenCastleView);
  Render_Frame(255);
  Sim_AdvanceTick();
  // The warm-up tick runs the rules too (a match can end in it), so it is logged as well.
  Replay_LogTick();
}

// The peers start their turns once all are ready; each plays the player of its own slot.
void JoinTurns(int role) {
  if (role == kRoleLocal) return;
  Net_StartTurns();
  if (role == kRoleHost) {
    Net_WaitAllReady();
  } else {
    Net_ReportReadyAndWait();
  }
  const int own = Net_OwnSlot();
  if (own >= 0 && own < kPlayerSlots && ValidPlayer(Net_Slots()[own].playerIndex)) {
    Sim_SetLocalPlayer(Net_Slots()[own].playerIndex);
  }
}

PassEnd LevelPreparation(CInputWnd& window) {
  const int role = g_Sim.sessionRole;
  if (role != kRoleLocal) {
    Lobby_Free();
    Setup_SaveLobbyOptions();
  }
  PlayIntroVideo();
  ResetForLevel();

  const std::string unreadRecord = ReadLevelAndPlatforms();
  if (g_Game.quitFlag) return PassEnd::ExitFromSave;
  if (!unreadRecord.empty()) {
    RefuseLevel(unreadRecord);
    return PassEnd::Refused;
  }

  ExchangeSetup(role);
  // The ground the rules play on is read before the music, the resolution switch and the level
  // start, so that a level that cannot be read is refused with nothing of the match begun.
  if (Level_ReadGround(g_Game.archive, Level_Current().map) != 1) {
    RefuseLevel(Ground_UnreadFile());
    return PassEnd::Refused;
  }
  Music_Open(Level_Current().map);
  Level_BackupRecord();
  if (g_Game.quitFlag) return PassEnd::ExitFromSave;

  if (g_Settings.gameWidth != g_Display.width && !SwitchToGameMode(window)) {
    return PassEnd::ShortShutdown;
  }
  LoadingScreen_Show(0);
  if (g_Game.quitFlag) return PassEnd::ExitFromSave;

  StartLevel(role);
  const std::string unreadAsset = LoadLevelAssets();
  if (!unreadAsset.empty()) {
    RefuseLevel(unreadAsset);
    return PassEnd::Refused;
  }
  BeginPlay();
  RunWarmUp();
  Match_SetRunning(true);
  Screen_SetType(FirstScreen());
  JoinTurns(role);
  Replay_LogMatchReady();
  g_Clock.accumulator = 0;
  g_Clock.frameTime = 0;
  Clock_PaceFrame(1);
  return PassEnd::NextPass;
}

// A timed screen of the end of the game: runs until the quit flag or ten seconds.
template <typename Draw>
void TimedScreen(Draw draw, bool networkPoll) {
  while (g_Game.quitFlag == 0 && g_Game.resultScreenTime < 10.0f) {
    PaceStep();
    g_Game.resultScreenTime += g_Clock.frameSeconds;
    draw();
    if (Input_LeftButtonHeld()) g_Game.resultScreenTime += kHeldButtonSkip;
    if (networkPoll) Net_PollAndReleaseTurn();
  }
}

PassEnd EndOfGame(CInputWnd& window) {
  const bool lost = Net_SessionLost() != 0;
  if (!lost) {
    g_Game.widgetInput = 0;
    g_Game.fadeTime = 0.0f;
    while (g_Game.fadeTime < 1.0f) {
      PaceStep();
      const int f = FadeLevel();
      Render_Frame(255 - f);
      Music_SetVolume(Scaled(255 - f, g_Profile.musicVolume));
      Speech_SetVolume(Scaled(255 - f, g_Profile.speechVolume));
      g_Game.fadeTime += g_Clock.frameSeconds;
    }
    Render_Frame(0);
  }
  Music_SetVolume(0);
  Speech_SetVolume(0);
  Music_Close();
  Speech_SetHeadResources(nullptr, nullptr);  // the clip must not draw into a freed texture
  Level_FreeAssets();
  Sound_StopAll();
  g_Game.widgetInput = 1;

  if (g_Game.quitFlag == 0 && g_Sim.gameEnd != kGameAbandoned && !lost) {
    Replay_LogMatchEnd();
    const int role = g_Sim.sessionRole;
    const bool poll = role != kRoleLocal;
    if (g_Sim.chapter >= 1 && g_Sim.chapter <= 4 && g_Sim.level == 8 &&
        g_Players[g_Sim.localPlayer & 3].outcome == 1) {
      g_Game.videoIndex = static_cast<uint8_t>(g_Sim.chapter + 9);
      Movie_Play();
    }
    if (g_Display.width != kMenuWidth && !SwitchToMenuMode(window)) return PassEnd::ShortShutdown;
    if (role == kRoleLocal) {
      Results_FillFromPlayers();
    } else if (role == kRoleHost) {
      Net_CollectResults();
    } else {
      Net_ExchangeResults();
    }
    g_Game.resultScreenTime = 0.0f;
    ResultScreen_Load();
    TimedScreen([] { ResultScreen_DrawOutcome(); }, poll);

    Match_RequestEnd(kGameStatistics);
    Match_EvaluateRecords(g_Sim.sessionRole == kRoleLocal ? Match_RequestedSetup() : *Net_Setup());
    while (g_Game.quitFlag == 0 && g_Sim.gameEnd == kGameStatistics &&
           g_Game.statisticsTimer > 0.0f) {
      PaceStep();
      g_Game.resultScreenTime += g_Clock.frameSeconds;
      ResultScreen_DrawStats();
      if (Input_LeftButtonHeld()) Widget_HandleMouse();
      if (poll) Net_PollAndReleaseTurn();
    }
    ResultScreen_Free();
    if (g_Game.statisticsTimer <= 0.0f) {
      g_Game.menuFlag = 1;
      Match_RequestMenu(kGameBackToMenu);
      Screen_SetType(kScreenMainMenu);
    }
    if ((g_MedalResult.screenValue & 3) != 0) {
      g_Game.resultScreenTime = 0.0f;
      MedalScreen_Load();
      Music_Open(kFanfareMusic);
      Music_Play();
      TimedScreen([] { MedalScreen_Draw(); }, poll);
      MedalScreen_Free();
      Music_Close();
    }
  }
  SaveProfiles();
  SaveSettings();
  if (Net_SessionLost() == 1) g_Game.menuFlag = 1;
  if (g_Game.quitFlag) return PassEnd::Exit;
  if (!lost) {
    Slideshow_ShowIdle();
    if (g_Game.quitFlag) return PassEnd::Exit;
  }
  return PassEnd::NextPass;
}

PassEnd RunPass(CInputWnd& window) {
  PassEnd end = MenuPhase(window);
  if (end != PassEnd::NextPass) return end;
  end = LevelPreparation(window);
  if (end == PassEnd::Refused) return PassEnd::NextPass;
  if (end != PassEnd::NextPass) return end;
  Game_RunLoop();
  Replay_LogLoopEnd();
  return EndOfGame(window);
}

}  // namespace

void App_SetNetworkDefaults() { Net_SetPorts(kGamePort, kLanSearchPort); }

int Game_IntroVideo(int chapter, int level) {
  if (chapter < 1 || chapter > 4 || level < 1 || level > 8) return 0;
  return kIntroVideos[chapter - 1][level - 1];
}

bool Game_HasSecondPart(int chapter, int level) {
  if (chapter < 1 || chapter > 5 || level < 1 || level > 8) return false;
  return kSecondParts[chapter - 1][level - 1] != 0;
}

int Game_Main(CInputWnd& window, const char* rendererLibrary) {
  if (!Renderer_Load(rendererLibrary)) return 0;

  g_Game.archive = arc_CreateContainerEx("Talvar", 1);
  if (g_Game.archive && arc_AppendArchive(g_Game.archive, "Data/Main.cpr") != 1) {
    // The game runs on without its data, as it always has; it says so.
    std::error_code ec;
    const std::string folder = std::filesystem::current_path(ec).string();
    std::fprintf(stderr,
                 "talvar: Data/Main.cpr in %s is missing or damaged; the game runs without "
                 "its data\n",
                 folder.c_str());
  }
  prs_SetArchive(g_Game.archive);
  Sound_Init();
  Files_LoadPlayerFiles();
  g_Game.startupSeed = win_TimeGetTime() & 0xFFFFu;
  Rng_Seed(g_Game.startupSeed);
  prs_SetTextureDetail(g_Settings.textureDetail);
  Keys_SetDefaults();
  Phrases_Load(g_Game.archive);
  if (!prs_InitHardware()) return ShortShutdown(false);
  Display_BuildAvailability();
  Display_SelectMode(kMenuWidth);
  if (!window.OpenWindow(g_Display.width, g_Display.height)) return ShortShutdown(false);
  if (!OpenScreen(window)) return ShortShutdown(false);
  SineTable_LoadFile(g_Game.archive);
  if (!Assets_LoadShared()) return ShortShutdown(false);
  Popup_Init();
  Sim_SetSessionRole(kRoleLocal);
  Net_InitConnections();
  Net_QueryOwnAddress();
  Setup_ApplyDefaultPreset();
  Setup_SaveCustomOptions();
  Setup_SaveLobbyOptions();
  Slideshow_ShowStartup();

  while (g_Game.quitFlag == 0) {
    switch (RunPass(window)) {
      case PassEnd::NextPass: break;
      case PassEnd::Exit: return ExitSequence(true);
      case PassEnd::ExitFromSave: return ExitSequence(false);
      case PassEnd::ShortShutdown: return ShortShutdown(true);
      case PassEnd::Refused: break;  // the pass has brought the menu back already
    }
  }
  return ExitSequence(true);
}
