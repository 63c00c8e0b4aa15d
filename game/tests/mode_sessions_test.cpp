// A whole session of every kind of match the menu offers, on the whole program with all its
// subsystems and the real renderer library, headless, on a copy of the generated sample data:
// the title show, the menu, the level preparation, the match with its screens, speech and
// sounds, the result and statistics screens and back to the menu. The archive container notes
// every member the game and the renderer library ask for, the resolver every loose file, and
// each one must have been found: no data file of any mode is silently missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/game_main.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/core/settings_file.h"
#include "game/core/ui_services.h"
#include "game/frontend/frontend_install.h"
#include "game/frontend/hotseat_setup.h"
#include "game/frontend/lan_browser.h"
#include "game/frontend/lobby_slots.h"
#include "game/frontend/new_player.h"
#include "game/frontend/scenario_select.h"
#include "game/frontend/scenario_setup.h"
#include "game/frontend/setup_lists.h"
#include "game/frontend/setup_panel.h"
#include "game/frontend/setup_record.h"
#include "game/program/program_install.h"
#include "game/session/net_session.h"
#include "game/session/session_install.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/profile_file.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/victory_statistics.h"
#include "game/sim/world_rules.h"
#include "game/sound/sound_install.h"
#include "game/sound/speech_lines.h"
#include "game/ui/briefing_screens.h"
#include "game/ui/popup_commands.h"
#include "game/ui/ui_install.h"
#include "game/widgets/frontend_session_services.h"
#include "game/world/world_install.h"
#include "platform/archive/archive.h"
#include "platform/archive/path_resolver.h"
#include "platform/window/clock.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"
#include "tools/testkit/held_ports.h"
#include "tools/testkit/scratch_folder.h"
#include "video/include/zelluva.h"

namespace {

namespace fs = std::filesystem;

enum class Kind { Campaign, Fifth, Tutorial, Skirmish, Scenario, Hotseat, Network };

struct Mode {
  const char* name;
  Kind kind;
  int chapter;
  int level;
  // Names the session must have asked for, as a check that the walk reached its screens.
  std::vector<std::string> expected;
};

std::ostream& operator<<(std::ostream& out, const Mode& m) { return out << m.name; }

// The notes of one run: name -> found (a name found once counts as found).
using Notes = std::map<std::string, bool>;

void Note(Notes& notes, std::string_view name, bool found) {
  auto [it, added] = notes.emplace(std::string(name), found);
  if (!added && found) it->second = true;
}

Notes g_DiskNotes;
void NoteLookup(std::string_view name, bool found) {
  // The game's own data is named relative to its folder; absolute lookups are the film
  // player's program and the test's own folders.
  if (!name.empty() && name[0] != '/') Note(g_DiskNotes, name, found);
}

// The talking heads' clips, opened by the video library with its own copy of the resolver:
// asked through the game's copy first, so that the clip's name is noted too.
void* OpenClip(const char* path, int unused, int buffer) {
  zw::ResolveExistingPath(path);
  return ZLV_InitVideo(path, unused, buffer);
}
constexpr snd::TalkingHeadVideo kNotingVideo = {OpenClip, ZLV_StartVideo, ZLV_RenderVideoFrame,
                                                ZLV_CloseVideo};

bool Found(const Notes& notes, const std::string& name) {
  const auto it = notes.find(name);
  return it != notes.end() && it->second;
}

// Names the game asks for knowing they may not exist: platform 255 is the mark of a position
// without a player, the set-up screens offer the maps of their list up to the first whose height
// file is missing, the particle loader counts the animations and each one's frames (numbered
// from 1) by asking for the one after the last, and a film is looked for before the outside
// player is started (the sample set has none; a missing film is skipped).
bool AskedToFindTheEnd(const std::string& name, const Notes& notes) {
  if (name == "Data/Plateaus/Plateau.255") return true;
  if (name.rfind("Videos/", 0) == 0 && name.size() > 4 &&
      name.compare(name.size() - 4, 4, ".bik") == 0) {
    return true;
  }
  int map = 0;
  if (std::sscanf(name.c_str(), "Level/Level%2d.pln", &map) == 1) {
    for (int row = 2; row <= 28; ++row) {
      if (fe::SetupPanel_MapOfRow(row) != map) continue;
      char before[32];
      std::snprintf(before, sizeof before, "Level/Level%.2d.pln", fe::SetupPanel_MapOfRow(row - 1));
      return Found(notes, before);
    }
    return false;
  }
  int animation = 0, frame = 0;
  char tail = 0;
  if (std::sscanf(name.c_str(), "Particles/%4d/%4d.pd%c", &animation, &frame, &tail) != 3 ||
      frame < 1 || (frame == 1 && animation < 2)) {
    return false;
  }
  char before[40];
  if (frame == 1) {
    std::snprintf(before, sizeof before, "Particles/%.4d/0001.pda", animation - 1);
  } else {
    std::snprintf(before, sizeof before, "Particles/%.4d/%.4d.pda", animation, frame - 1);
  }
  return Found(notes, before);
}

WinHandle Window() { return Input_MainWindow() ? Input_MainWindow()->Handle() : nullptr; }
intptr_t At(int x, int y) { return static_cast<intptr_t>((y << 16) | (x & 0xFFFF)); }
void Post(uint32_t message, uintptr_t w, intptr_t l) {
  if (Window()) win_PostMessage(Window(), message, w, l);
}

// The player: one look at the game each time the clock is slept on.
struct Driver {
  Mode mode;
  uint32_t now = 1000;
  uint32_t lastPoke = 0;
  int sleeps = 0;
  bool started = false;
  bool closing = false;
  bool stuck = false;
  bool noting = false;
  int screenFrames = 0;
  int statisticsFrames = 0;
  int lastScreen = -1;
  int concluded = 0;
  int tutorialStepShown = 0;
  bool goldSeen = false;
  Notes archiveNotes;
  std::vector<std::string> trail;

  void StartNoting() {
    if (g_Game.archive != nullptr && !noting) {
      arc_NoteRequests(g_Game.archive, 1);
      noting = true;
    }
  }

  void CollectArchiveNotes() {
    if (g_Game.archive == nullptr) return;
    const int32_t n = arc_NotedCount(g_Game.archive);
    for (int32_t i = 0; i < n; ++i) {
      int found = 0;
      const char* name = arc_NotedName(g_Game.archive, i, &found);
      if (name) Note(archiveNotes, name, found != 0);
    }
  }

  void Step() {
    if (++sleeps > 60000) {  // a stuck walk fails instead of hanging
      stuck = true;
      g_Game.quitFlag = 1;
      return;
    }
    if (const char* trace = std::getenv("ZW_SCRIPT_TRACE");
        trace && (sleeps % 200 == 0 || *trace == '2')) {
      std::fprintf(stderr,
                   "sleeps %d t %u screen %d tick %u chapter %d level %d menu %d end %d input %d\n",
                   sleeps, now, Screen_CurrentType(), g_Sim.tick, g_Sim.chapter, g_Sim.level,
                   g_Game.menuFlag, g_Sim.gameEnd, g_Game.widgetInput);
    }
    if (!Window() || closing) return;
    snd::Speech_SetVideo(&kNotingVideo);  // after the sound system bound the video library
    const int screen = Screen_CurrentType();
    screenFrames = screen == lastScreen ? screenFrames + 1 : 0;
    lastScreen = screen;
    // Picture shows end at a mouse button.
    if (g_Game.widgetInput == 0) {
      if (now - lastPoke > 200) {
        lastPoke = now;
        Post(WM_RBUTTONDOWN, 2, At(5, 5));
        Post(WM_RBUTTONUP, 0, At(5, 5));
      }
      return;
    }
    if (g_Game.menuFlag == 1 && screen == kScreenLobby) {
      // A hosted match starts from the lobby with a computer on the other team, and the lobby
      // is left when the match has been played.
      if (screenFrames != 10) return;
      if (trail.back() == "lobby") {
        // The host gives 2000 gold to start with (arcade gives none) and doubles its own on its
        // multiplier list (x2.0).
        fe::g_Setup.counters[5] = 2000;
        fe::SetupList_Select(fe::MultiplierList(0), 2);
        fe::Setup_SlotsFromLists();
        g_Slots.slots[1].slotKind = 4;
        g_Slots.slots[1].team = 1;
        trail.push_back("lobby start");
        fe::Lobby_OnStart(nullptr);
      } else {
        trail.push_back("lobby left");
        fe::Lobby_Leave(nullptr);
      }
      return;
    }
    if (g_Game.menuFlag == 1) {
      if (screen != kScreenMainMenu || screenFrames < 10) return;
      if (!started) {
        Start();
      } else {
        trail.push_back("menu again");
        CollectArchiveNotes();
        closing = true;
        Post(WM_CLOSE, 0, 0);
      }
      return;
    }
    if (g_Sim.gameEnd == kGameStatistics) {
      // The statistics are looked at, then left by their button.
      if (++statisticsFrames == 15) {
        trail.push_back("statistics");
        fe::MatchStats_OnBackToMenu(nullptr);
      }
      return;
    }
    statisticsFrames = 0;
    if (mode.kind == Kind::Network && g_Sim.matchRunning && !goldSeen) {
      // What the host's match gives each side to start with, against the lobby's gold counter.
      goldSeen = true;
      const LevelRecord& r = Level_Current();
      const int host = session::g_Session.slots[0].playerIndex & 3;
      const int computer = session::g_Session.slots[1].playerIndex & 3;
      const int counter = session::g_Session.setup.counters[5];
      trail.push_back("start gold " + std::to_string(r.startGold[host]) + " and " +
                      std::to_string(r.startGold[computer]) + " of " + std::to_string(counter));
    }
    if (!g_Sim.matchRunning || g_Sim.gameEnd != kGameRunning) return;
    if (std::getenv("ZW_SCRIPT_TRACE") && g_Sim.tick < 40) {
      const LevelRecord& r = Level_Current();
      for (int p = 0; p < 4; ++p) {
        std::fprintf(stderr, "tick %u player %d platform %d skill %d team %d outcome %d keep %d\n",
                     g_Sim.tick, p, r.platform[p], r.skill[p], g_Players[p].team,
                     g_Players[p].outcome, Castle_CountObjects(p, kinds::kKeep, 0));
      }
    }
    InMatch(screen);
  }

  void Start() {
    started = true;
    trail.push_back("start");
    ui::Popup_SetOpen(-1);
    g_Sim.levelPart = 0;
    switch (mode.kind) {
      case Kind::Scenario:
        // Two computers of levels 5 and 3 on the other team, as the screen's lists set them.
        fe::ScenarioSetup_Build();
        for (int s : {1, 2}) {
          g_Slots.slots[s].slotKind = static_cast<int8_t>(s == 1 ? 4 : 2);
          g_Slots.slots[s].team = 1;
        }
        fe::ScenarioSetup_OnStart(nullptr);
        return;
      case Kind::Hotseat:
        // The two players on two teams.
        fe::HotseatSetup_Build();
        g_Slots.slots[1].team = 1;
        fe::HotseatSetup_OnStart(nullptr);
        return;
      case Kind::Network:
        // The host of a LAN game, alone on loopback, as the host-game screen opens its lobby.
        fe::HostGame_Build();
        if (Screen_CurrentType() != kScreenLobby) {
          trail.push_back("no host");
          return;
        }
        trail.push_back("lobby");
        return;
      case Kind::Skirmish:
        fe::g_QuickMatch.matchGameType = mode.level - 1;
        fe::g_QuickMatch.computerOpponents = 3;
        fe::g_QuickMatch.computerSkill = 5;
        fe::Setup_FillQuickMatch(&session::g_Session.setup.quick);
        break;
      default: break;
    }
    g_Sim.chapter = static_cast<int8_t>(mode.chapter);
    g_Sim.level = static_cast<int8_t>(mode.level);
    g_Sim.gameEnd = kGameBackToMenu;
    g_Game.menuFlag = 0;
  }

  void InMatch(int screen) {
    // Briefings (campaign missions, hotseat turns) and lesson pages are read, then closed.
    if ((screen == kScreenBriefing || screen == kScreenTutorial) && screenFrames == 4) {
      trail.push_back(screen == kScreenBriefing ? "briefing" : "lesson page");
      ui::Briefing_OnOk(nullptr);
      return;
    }
    if (screen == kScreenBriefing || screen == kScreenTutorial) return;
    if (mode.kind == Kind::Tutorial) {
      // Every step's page once, then the last step ends the lesson.
      const int step = tutorialStepShown + 1;
      if (g_Sim.tick > 40u + 6u * static_cast<uint32_t>(step) &&
          tutorialStepShown < ui::kTutorialLastStep) {
        tutorialStepShown = step;
        g_World.tutorialStep = static_cast<int8_t>(step);
        Screen_SetType(kScreenTutorial);
        if (step == ui::kTutorialLastStep) {
          trail.push_back("lesson " + std::to_string(g_Sim.level));
          tutorialStepShown = 0;
        }
      }
      return;
    }
    // Long enough for the narrator's openings; then the player wins, part by part.
    if (g_Sim.tick < 120 + 60u * static_cast<uint32_t>(concluded)) return;
    ++concluded;
    trail.push_back("won part " + std::to_string(g_Sim.levelPart + 1));
    const int local = Level_Current().localPlayer & 3;
    for (int q = 0; q < kPlayers; ++q)
      g_Players[q].outcome = static_cast<int8_t>(q == local ? 1 : -1);
    Match_Conclude();
  }
};

Driver* g_Driver = nullptr;
uint32_t DriverTime() {
  g_Driver->StartNoting();
  return g_Driver->now;
}
void DriverSleep(uint32_t ms) {
  g_Driver->now += ms + 180;  // about three ticks a frame
  g_Driver->Step();
}

class ModeSession : public ::testing::TestWithParam<Mode> {
 protected:
  // Headless whatever the caller's environment: without a sound device the speech would not
  // open its files, and the session would seem to lack them.
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
  }
};

TEST_P(ModeSession, EveryFileTheSessionOpensIsInTheSampleSet) {
  const Mode& mode = GetParam();
  const fs::path data = fs::path(ZW_DATA_DIR);
  if (!fs::exists(data / "Data" / "Main.cpr")) GTEST_SKIP() << "no sample data at " << data;
  testkit::ScratchFolder folder;
  fs::copy(data, folder.Path(), fs::copy_options::recursive);
  // A player who has played before: the profile and settings files are there.
  ProfileBlock profile{};
  Profile_SetDefaultsIn(&profile);
  GameSettings settings;
  settings.resolutionX = settings.gameWidth = 800;
  settings.resolutionY = 600;
  ASSERT_TRUE(Profile_SaveTo(folder.File("Data/Spieler.dat"), profile));
  ASSERT_TRUE(Settings_SaveTo(folder.File("Settings.dat"), settings, profile));

  const fs::path previous = fs::current_path();
  fs::current_path(folder.Path());
  Driver driver;
  driver.mode = mode;
  g_Driver = &driver;
  g_DiskNotes.clear();
  g_Game = GameState{};
  g_Sim = SimState{};
  win_UseHeadlessVideo();
  win_SetClock(&DriverTime, &DriverSleep);
  win_RecordMessageBoxes(true);
  zw::SetLookupObserver(&NoteLookup);
  Program_InstallSubsystems();
  App_SetNetworkDefaults();
  // The game port and the search port above it, held by this run, so parallel runs never meet.
  const testkit::HeldPorts ports({SockKind::Stream, SockKind::Datagram});
  EXPECT_TRUE(ports.Ok());
  session::g_Session.gamePort = ports.Field(0);
  session::g_Session.lanSearchPort = ports.Field(1);
  int result = 0;
  {
    CMainWnd window;
    result = Game_Main(window, (std::string(ZW_BINARY_DIR) + "/bin/libprismara.so").c_str());
  }
  zw::SetLookupObserver(nullptr);
  win_SetClock(nullptr, nullptr);
  fs::current_path(previous);
  g_Driver = nullptr;

  EXPECT_EQ(result, 1);
  EXPECT_FALSE(driver.stuck) << "screen " << int(Screen_CurrentType()) << " tick " << g_Sim.tick;
  EXPECT_TRUE(win_RecordedMessageBoxes().empty());
  win_RecordMessageBoxes(false);
  std::string trail;
  for (const std::string& t : driver.trail) trail += t + "; ";
  EXPECT_NE(trail.find("menu again"), std::string::npos) << trail;
  // The match ran until the walk ended it: no rule ended it at its start. (The host alone in
  // its lobby plays a match that its rules may end at once; it still reaches its results.)
  const char* played = mode.kind == Kind::Tutorial  ? "lesson 3"
                       : mode.kind == Kind::Network ? "statistics"
                                                    : "won part 1";
  EXPECT_NE(trail.find(played), std::string::npos) << trail;
  if (mode.kind == Kind::Network) {
    // The one start multiplier, the slot's, from the lobby's list to the match: the host's
    // gold doubled, the computer's as the counter gives it.
    const size_t at = trail.find("start gold ");
    ASSERT_NE(at, std::string::npos) << trail;
    int host = 0, computer = 0, counter = 0;
    ASSERT_EQ(
        std::sscanf(trail.c_str() + at, "start gold %d and %d of %d", &host, &computer, &counter),
        3)
        << trail;
    EXPECT_GT(counter, 0);
    EXPECT_EQ(host, 2 * counter) << trail;
    EXPECT_EQ(computer, counter) << trail;
  }

  Notes all = driver.archiveNotes;
  for (const auto& [name, found] : g_DiskNotes) Note(all, name, found);
  int missing = 0;
  for (const auto& [name, found] : all) {
    if (!found && !AskedToFindTheEnd(name, all)) {
      ++missing;
      ADD_FAILURE() << mode.name << " asked for a file the sample set lacks: " << name;
    }
  }
  std::printf("%s: %zu files from the archive, %zu loose; %d missing; %s\n", mode.name,
              driver.archiveNotes.size(), g_DiskNotes.size(), missing, trail.c_str());
  if (std::getenv("ZW_SCRIPT_TRACE")) {
    for (const auto& [name, found] : all)
      std::printf("%s %s\n", found ? "found  " : "MISSING", name.c_str());
  }
  for (const std::string& name : mode.expected) {
    EXPECT_TRUE(all.count(name)) << mode.name << " never asked for " << name;
  }
}

std::string Record(int chapter, int level, int part) {
  char name[64];
  std::snprintf(name, sizeof name, "Data/Kampagne/Lv%d_%d_%d.tlv", chapter, level, part);
  return name;
}

// The first mission of each chapter, the first level of the fifth set, the three lessons, a
// skirmish, a set-up scenario and a hotseat match.
const Mode kModes[] = {
    {"campaign_1",
     Kind::Campaign,
     1,
     1,
     {Record(1, 1, 1), "Sound/Speech/Kampagne/K10101.mp3", "Data/Plateaus/Plateau.254"}},
    {"campaign_2",
     Kind::Campaign,
     2,
     1,
     {Record(2, 1, 1), Record(2, 1, 2), "Sound/Speech/Kampagne/K20101.mp3"}},
    {"campaign_3", Kind::Campaign, 3, 1, {Record(3, 1, 1), "Sound/Speech/Kampagne/K30101.mp3"}},
    {"campaign_4",
     Kind::Campaign,
     4,
     1,
     {Record(4, 1, 1), Record(4, 1, 2), "Sound/Speech/Kampagne/K40101.mp3"}},
    {"fifth_set", Kind::Fifth, 5, 1, {Record(5, 1, 1), Record(5, 1, 2)}},
    {"tutorial",
     Kind::Tutorial,
     6,
     1,
     {Record(6, 1, 1), Record(6, 2, 1), Record(6, 3, 1), "Data/Plateaus/Plateau.1",
      "Sound/Speech/A01a.mp3", "images/MenuItems/tutorial/c11.jpg"}},
    {"skirmish", Kind::Skirmish, 8, 2, {Record(8, 2, 1)}},
    {"scenario",
     Kind::Scenario,
     8,
     5,
     {"images/MenuItems/multiplayer_bck.jpg", "Data/Plateaus/Plateau.254"}},
    {"hotseat", Kind::Hotseat, 5, 9, {"Data/Plateaus/Plateau.254"}},
    {"network", Kind::Network, 7, 1, {"images/MenuItems/multiplayer_bck.jpg"}},
};

INSTANTIATE_TEST_SUITE_P(EveryMode, ModeSession, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
