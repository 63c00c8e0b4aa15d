// Replays of the whole program: the real talvar, headless on the real renderer and the sample
// data, played by a replay script from the title through the menu into a skirmish, out of it
// through the result and statistics and back to the menu. It ends with exit code 0 after saving
// the settings and the profile, its grabs match the golden pictures, and simrun, given its order
// log, reaches the same state hash at every tick. The LAN replays run two programs side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "game/core/tests/grab_views.h"
#include "game/core/tests/replay_run.h"
#include "game/core/tests/simrun_replay_check.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_records.h"
#include "tools/testkit/golden_picture.h"
#include "tools/testkit/held_ports.h"
#include "tools/testkit/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

TEST(ReplayRun, TitleMenuNewPlayerASkirmishAndBackToTheMenu) {
  testkit::ScratchFolder dir("Data");
  if (!CopySampleData(dir)) GTEST_SKIP() << "no sample data";
  const ReplayRun run = RunReplay(dir, kReplays + "skirmish.txt", kReplayDeadline);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors.find("replay"), std::string::npos) << run.errors;  // played to its end

  // The new player is in the saved profile, and the settings were written.
  EXPECT_TRUE(fs::exists(dir.File("Settings.dat")));
  const std::string profile = testkit::ReadAll(dir.File("Data/Spieler.dat"));
  ASSERT_EQ(profile.size(), 4600u);
  EXPECT_NE(profile.find(std::string("tester\0", 7)), std::string::npos);

  // Every grab is the same on every run, however busy the machine and however many threads
  // the device draws with.
  for (const char* grab : {"title", "menu", "battle", "statistics", "back_in_menu"}) {
    SCOPED_TRACE(grab);
    testkit::ExpectMatchesGolden(dir.File(std::string(grab) + ".tga"),
                                 std::string(ZW_TEST_SOURCE_DIR) + "/golden",
                                 std::string("replay_") + grab + ".tga");
  }

  // One match of the skirmish levels, then a line for each tick until it was left.
  const HashLog log = ReadHashLog(run.hashLog);
  EXPECT_EQ(log.match.rfind("match 8-", 0), 0u) << log.match;
  EXPECT_GE(log.ticks.size(), 22u);
  // simrun, from the logged set-up, reaches the same state at every tick.
  EXPECT_GE(ExpectSimrunPlaysTheSame(dir.Path().string()), 22u);
  // The battle's grab, the match's first, shows the player's castle whole in the castle view.
  EXPECT_GT(ExpectCastleWholeInGrab(dir.Path().string(), "battle.tga"), 0);
  // Left from its popup, the match still shows its result: nobody won, the absent players 0 and 3
  // are out, the local player 1 and its opponent 2 were still in play.
  EXPECT_EQ(log.result, "result -1 0 0 -1");
}

TEST(ReplayRun, ASkirmishsTaxOrdersArePlayedAlikeBySimrun) {
  testkit::ScratchFolder dir("Data");
  if (!CopySampleData(dir)) GTEST_SKIP() << "no sample data";
  const ReplayRun run = RunReplay(dir, kReplays + "skirmish_orders.txt", kReplayDeadline);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors.find("replay"), std::string::npos) << run.errors;  // played to its end
  // The three hotkey orders of the human player (1 in a skirmish) in the order log, in turn.
  const std::string orders = testkit::ReadAll(dir.File(kReplayOrderLog));
  const std::string tail = orders.substr(std::min(orders.size(), orders.rfind("ready")));
  const size_t up = orders.find(" 1 tax 35\n");
  const size_t again = orders.find(" 1 tax 40\n");
  const size_t down = orders.find(" 1 tax 35\n", again);
  EXPECT_NE(up, std::string::npos) << tail;
  EXPECT_TRUE(again != std::string::npos && again > up) << tail;
  EXPECT_NE(down, std::string::npos) << tail;
  EXPECT_GE(ExpectSimrunPlaysTheSame(dir.Path().string()), 58u);
}

// Every page of the Extras popup and back: each page shows, its back button brings the popup
// back with its buttons, and the popup's own back button ends in the main menu.
TEST(ReplayRun, EveryExtrasPageIsShownAndLeftBackToTheMainMenu) {
  testkit::ScratchFolder dir("Data");
  if (!CopySampleData(dir)) GTEST_SKIP() << "no sample data";
  const ReplayRun run = RunReplay(dir, kReplays + "extras.txt", kReplayDeadline);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors.find("replay"), std::string::npos) << run.errors;  // played to its end
  for (const char* grab : {"medals", "scores", "records", "credits", "films", "menu"}) {
    SCOPED_TRACE(grab);
    testkit::ExpectMatchesGolden(dir.File(std::string(grab) + ".tga"),
                                 std::string(ZW_TEST_SOURCE_DIR) + "/golden",
                                 std::string("replay_extras_") + grab + ".tga");
  }
}

// Pixels of an 800 x 600 menu grab's window (x0..x1, y0..y1 inclusive) within 24 of a colour
// in each channel.
int NearColourInMenuGrab(const std::string& grab, int x0, int x1, int y0, int y1, uint32_t rgb) {
  int w = 0, h = 0;
  const std::vector<uint32_t> px = testkit::TgaPixels(grab, &w, &h);
  EXPECT_TRUE(w == 800 && h == 600) << grab;
  if (w != 800 || h != 600) return -1;
  int n = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      bool near = true;
      for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((px[y * w + x] >> shift) & 0xFF);
        const int b = static_cast<int>((rgb >> shift) & 0xFF);
        near = near && std::abs(a - b) <= 24;
      }
      n += near ? 1 : 0;
    }
  }
  return n;
}

// "Film 1" of the Extras' videos without the film (the sample data has none): the message screen
// tells the player, its white letters in the box in the middle of the screen, and its OK leads
// back to the main menu.
TEST(ReplayRun, AFilmThatCannotBeShownIsToldOnScreen) {
  testkit::ScratchFolder dir("Data");
  if (!CopySampleData(dir)) GTEST_SKIP() << "no sample data";
  const ReplayRun run = RunReplay(dir, kReplays + "film_missing.txt", 900);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors.find("replay"), std::string::npos) << run.errors;  // played to its end
  constexpr uint32_t kLetters = 0xFFFFFFu;
  const int before = NearColourInMenuGrab(dir.File("films.tga"), 250, 550, 231, 331, kLetters);
  const int told = NearColourInMenuGrab(dir.File("film_missing.tga"), 250, 550, 231, 331, kLetters);
  EXPECT_GE(told, before + 150) << before;
  testkit::ExpectMatchesGolden(dir.File("films.tga"), std::string(ZW_TEST_SOURCE_DIR) + "/golden",
                               "replay_extras_films.tga");
  testkit::ExpectMatchesGolden(dir.File("menu.tga"), std::string(ZW_TEST_SOURCE_DIR) + "/golden",
                               "replay_extras_menu.tga");
}

// A new player's first hotseat: with one profile in both slots the message box (x 33-508,
// y 470-562) says in yellow words where to make a second profile, and a click on the closed OK
// leaves the screen as it was. Following the box, the player makes the profile and starts the
// match, played to its result; simrun plays every tick alike.
TEST(ReplayHotseat, ANewPlayerIsToldWhyTheStartIsClosedAndFollowingItPlaysTheMatch) {
  testkit::ScratchFolder dir("Data");
  if (!CopySampleData(dir)) GTEST_SKIP() << "no sample data";
  const ReplayRun run = RunReplay(dir, kReplays + "hotseat_first.txt", kReplayDeadline);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "");  // every line played, nothing refused
  constexpr uint32_t kYellowWords = 0xFFC837u;
  const int told = NearColourInMenuGrab(dir.File("closed.tga"), 33, 508, 470, 562, kYellowWords);
  EXPECT_GE(told, 150);
  EXPECT_EQ(testkit::ReadAll(dir.File("still_closed.tga")),
            testkit::ReadAll(dir.File("closed.tga")));
  EXPECT_EQ(NearColourInMenuGrab(dir.File("open.tga"), 33, 508, 470, 562, kYellowWords), 0);

  const std::string profile = testkit::ReadAll(dir.File("Data/Spieler.dat"));
  for (const std::string name : {"tester", "second"}) {
    EXPECT_NE(profile.find(name + std::string(1, '\0')), std::string::npos) << name;
  }
  // One hotseat match, started once the two profiles were there, played to its result.
  const HashLog log = ReadHashLog(run.hashLog);
  EXPECT_EQ(log.match.rfind("match 5-9 ", 0), 0u) << log.match;
  EXPECT_EQ(run.hashLog.find("match ", run.hashLog.find("match ") + 1), std::string::npos);
  ASSERT_FALSE(log.ticks.empty());
  EXPECT_EQ(log.ticks.begin()->first, 1u);
  EXPECT_EQ(log.ticks.rbegin()->first, 33u);
  EXPECT_NE(log.result, "");
  EXPECT_GE(ExpectSimrunPlaysTheSame(dir.Path().string()), log.ticks.size());
  for (const char* grab : {"multiplayer", "briefing", "result", "statistics", "back_in_menu"}) {
    EXPECT_TRUE(fs::exists(dir.File(std::string(grab) + ".tga"))) << grab;
  }
}

// The options' resolution buttons (minus at x 500, plus at x 688, 23 x 26 at y 234) keep their
// picture under the pointer and while held: the gold cross of the plus shows in every state, the
// minus is grey at its end; the first click on the plus moves the value to 800 x 600, which the
// menu keeps and the settings file holds at the close.
TEST(ReplayRun, TheOptionsButtonsShowUnderThePointerAndTheFirstClickMovesTheValue) {
  testkit::ScratchFolder dir("Data");
  if (!CopySampleData(dir)) GTEST_SKIP() << "no sample data";
  const ReplayRun run = RunReplay(dir, kReplays + "options_buttons.txt", kReplayDeadline);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors.find("replay"), std::string::npos) << run.errors;  // played to its end
  constexpr uint32_t kGoldMark = 0xD8B048u;
  constexpr uint32_t kDisabledGrey = 0x6A6A6Au;
  for (const char* grab : {"normal", "hover", "pressed", "clicked"}) {
    SCOPED_TRACE(grab);
    EXPECT_GE(
        NearColourInMenuGrab(dir.File(std::string(grab) + ".tga"), 688, 710, 234, 259, kGoldMark),
        40);
  }
  EXPECT_GE(NearColourInMenuGrab(dir.File("normal.tga"), 500, 522, 234, 259, kDisabledGrey), 150);
  EXPECT_EQ(NearColourInMenuGrab(dir.File("normal.tga"), 500, 522, 234, 259, kGoldMark), 0);
  EXPECT_GE(NearColourInMenuGrab(dir.File("clicked.tga"), 500, 522, 234, 259, kGoldMark), 20);
  const std::string settings = testkit::ReadAll(dir.File("Settings.dat"));
  EXPECT_NE(settings.find("ResolutionX =\t800\n"), std::string::npos) << settings;
}

// The resolution row clicked first, as a player does, then the pointer moved to its plus on the
// way the window layer hands motion over: the first click on the plus moves the value.
TEST(ReplayRun, AfterItsRowIsClickedTheFirstClickOnAnOptionsPlusMovesTheValue) {
  testkit::ScratchFolder dir("Data");
  if (!CopySampleData(dir)) GTEST_SKIP() << "no sample data";
  const ReplayRun run = RunReplay(dir, kReplays + "options_row_first_click.txt", kReplayDeadline);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors.find("replay"), std::string::npos) << run.errors;  // played to its end
  const std::string settings = testkit::ReadAll(dir.File("Settings.dat"));
  EXPECT_NE(settings.find("ResolutionX =\t800\n"), std::string::npos) << settings;
}

// Pixels of a picture's window (x0..x1, y0..y1 inclusive) that pass a test of the colour
// before and after.
template <typename Test>
int CountInWindow(const std::string& before, const std::string& after, int x0, int x1, int y0,
                  int y1, Test test) {
  int w = 0, h = 0, w2 = 0, h2 = 0;
  const std::vector<uint32_t> a = testkit::TgaPixels(before, &w, &h);
  const std::vector<uint32_t> b = testkit::TgaPixels(after, &w2, &h2);
  EXPECT_TRUE(w == w2 && h == h2 && w == 640 && h == 480) << before << " " << after;
  if (w != 640 || w2 != 640 || h != 480 || h2 != 480) return -1;
  int n = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) n += test(a[y * w + x], b[y * w + x]) ? 1 : 0;
  }
  return n;
}
int Brightness(uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF); }

// A shot of the player's cannon followed with End: the weapon view looks at the shot's aim
// from 170 units back, so the aim stands near the middle of the 3D view. In the 69 x 14 band
// above the aim (x 270-338, y 170-183: a strip of grass the shell comes down through, where the
// camera's slight shake from the impacts nearby moves no edge of the textured ground), the grab
// of tick 32 is the same as that of tick 28, and the shell with its trail comes into it by
// tick 40 (60 or more pixels changed by 60 or more over the three channels). At tick 48 the burst
// lights the 200 x 180 window around the aim (x 220-420, y 150-330): 1000 or more pixels at least
// 90 brighter than at tick 40 and warm (red 60 above blue). The flight's picture is the same in
// every run, and simrun plays the shot alike.
TEST(ReplayRun, AShotFollowedWithTheWeaponViewIsSeenInFlightAndBursting) {
  testkit::ScratchFolder dir("Data");
  if (!CopySampleData(dir)) GTEST_SKIP() << "no sample data";
  const ReplayRun run = RunReplay(dir, kReplays + "shot_follow.txt", kReplayDeadline);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors.find("replay"), std::string::npos) << run.errors;  // played to its end
  const std::string orders = testkit::ReadAll(dir.File(kReplayOrderLog));
  EXPECT_NE(orders.find("\n4 1 fire "), std::string::npos) << orders;
  auto moved = [](uint32_t a, uint32_t b) { return std::abs(Brightness(a) - Brightness(b)) >= 60; };
  EXPECT_EQ(
      CountInWindow(dir.File("before_a.tga"), dir.File("before_b.tga"), 270, 338, 170, 183, moved),
      0);
  EXPECT_GE(
      CountInWindow(dir.File("before_b.tga"), dir.File("flight.tga"), 270, 338, 170, 183, moved),
      60);
  auto lit = [](uint32_t a, uint32_t b) {
    return Brightness(b) >= Brightness(a) + 90 &&
           static_cast<int>((b >> 16) & 0xFF) >= static_cast<int>(b & 0xFF) + 60;
  };
  EXPECT_GE(CountInWindow(dir.File("flight.tga"), dir.File("burst.tga"), 220, 420, 150, 330, lit),
            1000);
  testkit::ExpectMatchesGolden(dir.File("flight.tga"), std::string(ZW_TEST_SOURCE_DIR) + "/golden",
                               "replay_shot_flight.tga");
  EXPECT_GE(ExpectSimrunPlaysTheSame(dir.Path().string()), 48u);
}

// The same shot followed twice, each run in a fresh program: the grabs of its flight and burst
// are the same bytes, and the effects' randomness stood alike after every tick.
TEST(ReplayRun, AShotFollowedTwiceDrawsTheSameBattlePictures) {
  testkit::ScratchFolder first("Data"), second("Data");
  if (!CopySampleData(first) || !CopySampleData(second)) GTEST_SKIP() << "no sample data";
  for (const testkit::ScratchFolder* dir : {&first, &second}) {
    const ReplayRun run = RunReplay(*dir, kReplays + "shot_follow.txt", kReplayDeadline);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
  }
  for (const char* grab : {"before_a.tga", "flight.tga", "burst.tga"}) {
    const std::string a = testkit::ReadAll(first.File(grab));
    EXPECT_FALSE(a.empty()) << grab;
    EXPECT_TRUE(a == testkit::ReadAll(second.File(grab))) << grab;
  }
  const std::string fx = testkit::ReadAll(first.File("fx.txt"));
  EXPECT_GE(std::count(fx.begin(), fx.end(), '\n'), 48);
  EXPECT_EQ(testkit::ReadAll(second.File("fx.txt")), fx);
}

// Two programs on loopback, each played by its script, in folders named host and client side by
// side: the host opens a lobby, the client finds it in the LAN browser and joins, each writes a
// chat line, the client gets ready, the host gets ready and starts.
struct LanRun {
  fs::path host, client;
  HashLog hostLog, clientLog;
};

// An effects log's "tick <n> <digest>" lines by tick; a malformed line fails the test.
std::map<unsigned, std::string> ReadFxLog(const fs::path& file) {
  std::map<unsigned, std::string> ticks;
  std::istringstream in(testkit::ReadAll(file.string()));
  for (std::string line; std::getline(in, line);) {
    unsigned tick = 0;
    char digest[9] = {};
    EXPECT_EQ(std::sscanf(line.c_str(), "tick %u %8[0-9a-f]", &tick, digest), 2) << line;
    ticks[tick] = digest;
  }
  return ticks;
}
void RunLanMatch(const testkit::ScratchFolder& dir, const std::string& hostScript,
                 const std::string& clientScript, LanRun* run) {
  const fs::path data = fs::path(ZW_DATA_DIR) / "Data" / "Main.cpr";
  if (!fs::exists(data)) GTEST_SKIP() << "no sample data";
  run->host = dir.Path() / "host";
  run->client = dir.Path() / "client";
  for (const fs::path& p : {run->host, run->client}) {
    fs::create_directories(p / "Data");
    fs::copy_file(data, p / "Data" / "Main.cpr");
  }
  // The game port and the search port above it, held by this test while the peers run, so no
  // other run can take them or answer.
  const testkit::HeldPorts ports({SockKind::Stream, SockKind::Datagram});
  ASSERT_TRUE(ports.Ok()) << "no two free ports";
  // Both at once, each with a deadline against a hang; each knows the file that says its peer
  // has ended, so that a wait for that peer ends at once then.
  auto peer = [&](const fs::path& folder, const std::string& script) {
    const std::string other = folder == run->host ? "client" : "host";
    return "(cd '" + folder.string() + "' && ZW_REPLAY='" + kReplays + script +
           "' ZW_REPLAY_PEER_EXIT=../" + other + "/exit.txt" +
           " ZW_HASH_LOG=hashes.txt ZW_ORDER_LOG=orders.txt ZW_FX_LOG=fx.txt timeout -k 10 " +
           std::to_string(kReplayDeadline) + " '" + ZW_TALVAR_PATH +
           "' >/dev/null 2>talvar.err; echo $? > exit.txt) &";
  };
  const std::string command =
      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ZW_NET_LOOPBACK=1 "
      "ZW_NET_PORT=" +
      std::to_string(ports.Field(0)) +
      "; export SDL_VIDEODRIVER SDL_AUDIODRIVER ALSOFT_DRIVERS ZW_NET_LOOPBACK ZW_NET_PORT; " +
      peer(run->host, hostScript) + " " + peer(run->client, clientScript) + " wait";
  ASSERT_EQ(std::system(command.c_str()), 0);
  run->hostLog = ReadHashLog(testkit::ReadAll((run->host / "hashes.txt").string()));
  run->clientLog = ReadHashLog(testkit::ReadAll((run->client / "hashes.txt").string()));
}

// Both ended with exit code 0 after playing every line of their scripts and saving, with the
// grabs made.
void ExpectBothPlayedTheirScripts(const LanRun& run, std::initializer_list<const char*> grabs) {
  for (const fs::path& p : {run.host, run.client}) {
    const std::string errors = testkit::ReadAll((p / "talvar.err").string());
    const std::string exit = testkit::ReadAll((p / "exit.txt").string());
    EXPECT_EQ(exit, "0\n") << p << ": " << errors
                           << (exit == "124\n" || exit == "137\n" ? StoppedAtDeadline() : "");
    EXPECT_EQ(errors, "") << p;  // every script line played
    EXPECT_TRUE(fs::exists(p / "Settings.dat")) << p;
    for (const char* grab : grabs) EXPECT_TRUE(fs::exists(p / grab)) << p << " " << grab;
  }
}

// The same state hash at every tick both logged; returns how many that were.
size_t CompareTicks(const LanRun& run) {
  size_t compared = 0;
  for (const auto& [tick, hash] : run.hostLog.ticks) {
    const auto other = run.clientLog.ticks.find(tick);
    if (other == run.clientLog.ticks.end()) continue;
    EXPECT_EQ(other->second, hash) << "tick " << tick;
    ++compared;
  }
  return compared;
}

// The lines of an order log's network matches that hold the events the peer applied.
std::vector<std::string> EventLines(const fs::path& folder) {
  std::vector<std::string> lines;
  std::istringstream in(testkit::ReadAll((folder / kReplayOrderLog).string()));
  for (std::string line; std::getline(in, line);) {
    if (line.find(" event ") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

int CountWith(const std::vector<std::string>& lines, const std::string& part) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(part) != std::string::npos;
  }));
}

// The name an order log's set-up gives a player, as the hexadecimal of its 24 bytes.
std::string LoggedName(const fs::path& folder, int player) {
  std::istringstream in(testkit::ReadAll((folder / kReplayOrderLog).string()));
  const std::string start = "player " + std::to_string(player) + " ";
  for (std::string line; std::getline(in, line);) {
    const size_t name = line.find(" name ");
    if (line.rfind(start, 0) == 0 && name != std::string::npos) return line.substr(name + 6);
  }
  return "";
}

// Where the ticker's lines lie in a 640 x 480 grab: the positions of the dark outline pixels
// (every channel below 16) of the level's outlined font in the band of its lines at (35, 40).
std::vector<int> TickerOutline(const fs::path& grab) {
  int w = 0, h = 0;
  const std::vector<uint32_t> pixels = testkit::TgaPixels(grab, &w, &h);
  std::vector<int> outline;
  if (w != 640 || h != 480) return outline;
  for (int y = 36; y < 76; ++y) {
    for (int x = 30; x < 330; ++x) {
      const uint32_t c = pixels[static_cast<size_t>(y * w + x)];
      if ((c & 0xF0F0F0u) == 0) outline.push_back(y * w + x);
    }
  }
  return outline;
}

// The match of two opponents, played by both up to tick 48, where the client closes its window and
// then the host, whose turns the client needs until then; the host raises its tax twice by the
// hotkey, the client lowers its own once. The host's chat line of tick 32 shows in the ticker of
// both peers, the same line at the same place.
TEST(ReplayRun, ALanMatchOfTwoProgramsIsHostedFoundJoinedChattedAndPlayedAlike) {
  testkit::ScratchFolder dir;
  LanRun run;
  RunLanMatch(dir, "lan_host.txt", "lan_client.txt", &run);
  if (HasFatalFailure() || IsSkipped()) return;
  ExpectBothPlayedTheirScripts(run, {"battle.tga"});
  const std::vector<int> chat = TickerOutline(run.host / "battle.tga");
  EXPECT_GE(chat.size(), 20u);
  EXPECT_NE(TickerOutline(run.host / "before_chat.tga"), chat);
  EXPECT_EQ(TickerOutline(run.client / "battle.tga"), chat);
  // The same network level and seed on both, and every tick up to the close logged.
  EXPECT_EQ(run.hostLog.match.rfind("match 7-", 0), 0u) << run.hostLog.match;
  EXPECT_EQ(run.hostLog.match, run.clientLog.match);
  EXPECT_GE(run.hostLog.ticks.size(), 45u);
  EXPECT_GE(run.clientLog.ticks.size(), 45u);
  // Both programs play the same match: the same state hash at every tick both logged.
  EXPECT_GE(CompareTicks(run), 45u);
  // Both peers applied the same game events at the same ticks: the host's (player 1) two tax
  // orders and the client's (player 2) one.
  const std::vector<std::string> events = EventLines(run.host);
  EXPECT_EQ(EventLines(run.client), events);
  EXPECT_EQ(CountWith(events, " 1 event "), 2)
      << testkit::ReadAll((run.host / kReplayOrderLog).string());
  EXPECT_EQ(CountWith(events, " 2 event "), 1);
  // simrun, from either peer's order log, plays the same match: the same state at every tick.
  EXPECT_GE(ExpectSimrunPlaysTheSame(run.host.string()), 45u);
  EXPECT_GE(ExpectSimrunPlaysTheSame(run.client.string()), 45u);
  // An event damaged in the log (another player's order) is refused with its line.
  std::string orders = testkit::ReadAll((run.host / kReplayOrderLog).string());
  const size_t at = orders.find(" 1 event ");
  ASSERT_NE(at, std::string::npos);
  orders[at + 1] = '3';
  const auto lineStart = orders.begin() + static_cast<long>(at);
  const int line = static_cast<int>(std::count(orders.begin(), lineStart, '\n')) + 1;
  { std::ofstream(run.host / "damaged.txt") << orders; }
  const std::string said = (run.host / "damaged.out").string();
  const int status = std::system(("'" + std::string(ZW_SIMRUN_PATH) + "' replay '" +
                                  (run.host / "damaged.txt").string() + "' >'" + said + "' 2>&1")
                                     .c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
  EXPECT_NE(
      testkit::ReadAll(said).find("damaged.txt: line " + std::to_string(line) + ": event refused"),
      std::string::npos)
      << testkit::ReadAll(said);
  // Closed while the match ran: no result screens.
  EXPECT_EQ(run.hostLog.result, "");
  EXPECT_EQ(run.clientLog.result, "");
}

// A wait for the peer program that can never be met, since that program has ended, ends the
// replay at once with what it waited for and exit code 1, not at the deadline: a file the peer
// was to grab, and a host's wait for its client's ready.
TEST(ReplayRun, AWaitForAPeerProgramThatHasEndedFailsAtOnce) {
  struct Case {
    const char* hostScript;
    const char* said;
  };
  const Case cases[] = {
      {"lan_gone_file_host.txt", "line 4 waits for ../client/never.tga, but the peer program"},
      {"lan_gone_ready_host.txt", "line 4 waits for 1 ready peer(s), but the peer program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hostScript);
    testkit::ScratchFolder dir;
    LanRun run;
    const auto start = std::chrono::steady_clock::now();
    RunLanMatch(dir, c.hostScript, "lan_gone_client.txt", &run);
    if (HasFatalFailure() || IsSkipped()) return;
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_LT(seconds, kReplayDeadline / 3);
    EXPECT_EQ(testkit::ReadAll((run.client / "exit.txt").string()), "0\n");
    EXPECT_EQ(testkit::ReadAll((run.host / "exit.txt").string()), "1\n");
    const std::string said = testkit::ReadAll((run.host / "talvar.err").string());
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_TRUE(fs::exists(run.host / "Settings.dat"));  // ended as a closed window: saved
  }
}

// The host puts the client into its own team: a match of allies is won by their team at the first
// victory check, which runs in the match's first tick. Both show the result and the statistics,
// come back to the lobby, leave it for the menu and close their windows there.
TEST(ReplayRun, ALanMatchOfAlliesIsPlayedToItsEndWithTheSameResultOnBoth) {
  testkit::ScratchFolder dir;
  LanRun run;
  RunLanMatch(dir, "lan_end_host.txt", "lan_end_client.txt", &run);
  if (HasFatalFailure() || IsSkipped()) return;
  ExpectBothPlayedTheirScripts(
      run, {"end.tga", "result.tga", "statistics.tga", "lobby_again.tga", "back_in_menu.tga"});
  EXPECT_EQ(run.hostLog.match.rfind("match 7-", 0), 0u) << run.hostLog.match;
  EXPECT_EQ(run.hostLog.match, run.clientLog.match);
  // The one tick of the match, the same on both, and the same result after it.
  EXPECT_EQ(run.hostLog.ticks.size(), 1u);
  EXPECT_EQ(run.clientLog.ticks.size(), 1u);
  EXPECT_EQ(CompareTicks(run), 1u);
  // And simrun plays that tick alike from either peer's order log.
  EXPECT_EQ(ExpectSimrunPlaysTheSame(run.host.string()), 1u);
  EXPECT_EQ(ExpectSimrunPlaysTheSame(run.client.string()), 1u);
  ASSERT_NE(run.hostLog.result, "");
  EXPECT_EQ(run.clientLog.result, run.hostLog.result);
  int o[4] = {};
  ASSERT_EQ(
      std::sscanf(run.hostLog.result.c_str(), "result %d %d %d %d", &o[0], &o[1], &o[2], &o[3]), 4);
  // The host (slot 0) plays player 1, the client (slot 1) player 2: both won.
  EXPECT_EQ(o[1], 1) << run.hostLog.result;
  EXPECT_EQ(o[2], 1) << run.hostLog.result;
  // Each plays under the name of its profile, the same bytes on both: "host" and "guest".
  for (const fs::path& p : {run.host, run.client}) {
    EXPECT_EQ(LoggedName(p, 1), "686f7374" + std::string(40, '0')) << p;
    EXPECT_EQ(LoggedName(p, 2), "6775657374" + std::string(38, '0')) << p;
  }
}

// The event kind of a logged event line ("<tick> <player> event <bytes>"): its fifth byte.
int EventKind(const std::string& line) {
  const size_t at = line.find(" event ");
  return at == std::string::npos ? -1 : std::stoi(line.substr(at + 7 + 8, 2), nullptr, 16);
}

// Two opponents, found through the LAN browser: the host fires at the client's castle while the
// client scraps its four weapons, and the arcade rules' check after the last is gone gives the
// host the match. Both peers play the same ticks to the same end, show the same result and come
// back to the lobby; simrun plays either log alike.
TEST(ReplayRun, ALanMatchOfOpponentsIsPlayedToItsResultAlikeOnBoth) {
  testkit::ScratchFolder dir;
  LanRun run;
  RunLanMatch(dir, "lan_result_host.txt", "lan_result_client.txt", &run);
  if (HasFatalFailure() || IsSkipped()) return;
  ExpectBothPlayedTheirScripts(
      run, {"end.tga", "result.tga", "statistics.tga", "lobby_again.tga", "back_in_menu.tga"});
  EXPECT_EQ(run.hostLog.match.rfind("match 7-1 ", 0), 0u) << run.hostLog.match;
  EXPECT_EQ(run.hostLog.match, run.clientLog.match);
  // Every tick of the match on both, with the same hash, up to the same last tick.
  ASSERT_FALSE(run.hostLog.ticks.empty());
  EXPECT_GE(run.hostLog.ticks.size(), 60u);
  EXPECT_EQ(run.clientLog.ticks.size(), run.hostLog.ticks.size());
  EXPECT_EQ(CompareTicks(run), run.hostLog.ticks.size());
  EXPECT_EQ(run.clientLog.ticks.rbegin()->first, run.hostLog.ticks.rbegin()->first);
  EXPECT_EQ((run.hostLog.ticks.rbegin()->first - 1) % 32, 0u);  // ended by a victory check
  // The same events on both: the host's shot and the client's four scraps among them.
  const std::vector<std::string> events = EventLines(run.host);
  EXPECT_EQ(EventLines(run.client), events);
  int shots = 0, scraps = 0;
  for (const std::string& e : events) {
    if (e.find(" 1 event ") != std::string::npos && EventKind(e) == 10) ++shots;
    if (e.find(" 2 event ") != std::string::npos && EventKind(e) == 4) ++scraps;
  }
  EXPECT_EQ(shots, 1) << testkit::ReadAll((run.host / kReplayOrderLog).string());
  EXPECT_EQ(scraps, 4);
  EXPECT_EQ(ExpectSimrunPlaysTheSame(run.host.string()), run.hostLog.ticks.size());
  EXPECT_EQ(ExpectSimrunPlaysTheSame(run.client.string()), run.clientLog.ticks.size());
  // The host (player 1) won, the client (player 2) lost, the absent players are out: on both.
  EXPECT_EQ(run.hostLog.result, "result -1 1 -1 -1");
  EXPECT_EQ(run.clientLog.result, run.hostLog.result);
  // The statistics both show are the players' figures and samples, part of the state whose hash
  // agreed at every tick (the pictures differ: won and lost behind them, the client's countdown).
  // The effects' randomness stood alike on both after every tick, though the client draws more
  // frames, waiting for its turns.
  const std::map<unsigned, std::string> hostFx = ReadFxLog(run.host / "fx.txt");
  EXPECT_EQ(hostFx.size(), run.hostLog.ticks.size());
  EXPECT_EQ(ReadFxLog(run.client / "fx.txt"), hostFx);
  // So both draw the field alike: held straight above the client's castle, the grabs of ticks 64
  // and 96 show the shot's ruin; the field region (x 30-495, y 40-340, without the host's aim
  // line at x 270-370, y 175-305) is equal pixel for pixel but for the smoke marking the client's
  // weapons, which only its enemy sees, so that where they differ the host's pixel is the
  // brighter in every channel, and that is a small part of the region. What moves with the
  // frames' time rather than the ticks (the windmill's sails, walkers between two ticks' places)
  // may stand a little apart when the peers' frames fall apart on a loaded machine: at most 150
  // pixels.
  for (const char* grab : {"shared_64.tga", "shared_96.tga"}) {
    SCOPED_TRACE(grab);
    int w = 0, h = 0, w2 = 0, h2 = 0;
    const std::vector<uint32_t> a = testkit::TgaPixels(run.host / grab, &w, &h);
    const std::vector<uint32_t> b = testkit::TgaPixels(run.client / grab, &w2, &h2);
    ASSERT_TRUE(w == 640 && h == 480 && w2 == 640 && h2 == 480);
    int same = 0, marked = 0, apart = 0;
    for (int y = 40; y <= 340; ++y) {
      for (int x = 30; x <= 495; ++x) {
        if (x >= 270 && x <= 370 && y >= 175 && y <= 305) continue;
        const uint32_t p = a[static_cast<size_t>(y * w + x)], q = b[static_cast<size_t>(y * w + x)];
        if ((p & 0xFFFFFFu) == (q & 0xFFFFFFu)) {
          ++same;
        } else if (((p >> 16) & 0xFF) >= ((q >> 16) & 0xFF) &&
                   ((p >> 8) & 0xFF) >= ((q >> 8) & 0xFF) && (p & 0xFF) >= (q & 0xFF)) {
          ++marked;
        } else {
          ++apart;
        }
      }
    }
    EXPECT_LE(apart, 150);
    EXPECT_LT(marked * 50, same) << marked;
  }
}

// The statistics screen's figures as they stand in an 800 x 600 grab: the positions of the pixels
// in the two players' exact text colours (the red and the green column) over the table and the
// chart. The picture behind them differs between a won and a lost match, and the letters' rims
// blend with it; their cores do not.
std::vector<int> StatisticsFigures(const fs::path& grab) {
  int w = 0, h = 0;
  const std::vector<uint32_t> pixels = testkit::TgaPixels(grab, &w, &h);
  std::vector<int> figures;
  if (w != 800 || h != 600) return figures;
  for (int y = 40; y < 330; ++y) {
    for (int x = 20; x < 780; ++x) {
      const uint32_t c = pixels[static_cast<size_t>(y * w + x)] & 0xFFFFFFu;
      if (c == 0xDE3C39u) figures.push_back(2 * (y * w + x));
      if (c == 0x399A39u) figures.push_back(2 * (y * w + x) + 1);
    }
  }
  return figures;
}

constexpr int kStonemason = 20;  // the castle piece kind

// A quick game on the LAN fought until a castle falls: the host's trebuchet first brings down
// the client's stonemason, without which a castle is not kept in repair, then lays eight volleys
// on its keep. Once the keep has fallen the victory check gives the host the match. Both peers
// play the same ticks to the same end and show the same result and statistics; simrun plays
// either log alike, and the castles stand in it as the rules left them: the client's keep until
// the last volley, gone at the end, the host's whole.
TEST(ReplayRun, ALanQuickGameIsWonByBringingDownTheOpponentsKeepAlikeOnBoth) {
  testkit::ScratchFolder dir;
  LanRun run;
  RunLanMatch(dir, "lan_keep_host.txt", "lan_keep_client.txt", &run);
  if (HasFatalFailure() || IsSkipped()) return;
  ExpectBothPlayedTheirScripts(
      run, {"end.tga", "result.tga", "statistics.tga", "lobby_again.tga", "back_in_menu.tga"});
  // The quick game's network level, the same on both.
  EXPECT_EQ(run.hostLog.match.rfind("match 7-2 ", 0), 0u) << run.hostLog.match;
  EXPECT_EQ(run.hostLog.match, run.clientLog.match);
  // Every tick of the match on both, with the same hash, up to the same last tick: a victory
  // check's.
  ASSERT_FALSE(run.hostLog.ticks.empty());
  const unsigned last = run.hostLog.ticks.rbegin()->first;
  EXPECT_GE(last, 2600u);
  EXPECT_EQ(run.clientLog.ticks.size(), run.hostLog.ticks.size());
  EXPECT_EQ(CompareTicks(run), run.hostLog.ticks.size());
  EXPECT_EQ(run.clientLog.ticks.rbegin()->first, last);
  EXPECT_EQ((last - 1) % 32, 0u);
  // The same events on both: the host's nine volleys and its aims; the client gave no order.
  const std::vector<std::string> events = EventLines(run.host);
  EXPECT_EQ(EventLines(run.client), events);
  int volleys = 0;
  unsigned lastVolley = 0;
  for (const std::string& e : events) {
    if (e.find(" 1 event ") == std::string::npos || EventKind(e) != 10) continue;
    ++volleys;
    lastVolley = static_cast<unsigned>(std::stoul(e));
  }
  EXPECT_EQ(volleys, 9) << testkit::ReadAll((run.host / kReplayOrderLog).string());
  EXPECT_EQ(CountWith(events, " 2 event "), 0);
  EXPECT_EQ(ExpectSimrunPlaysTheSame(run.host.string()), run.hostLog.ticks.size());
  EXPECT_EQ(ExpectSimrunPlaysTheSame(run.client.string()), run.clientLog.ticks.size());
  // The host (player 1) won, the client (player 2) lost, the absent players are out: on both.
  EXPECT_EQ(run.hostLog.result, "result -1 1 -1 -1");
  EXPECT_EQ(run.clientLog.result, run.hostLog.result);
  const std::map<unsigned, std::string> hostFx = ReadFxLog(run.host / "fx.txt");
  EXPECT_EQ(hostFx.size(), run.hostLog.ticks.size());
  EXPECT_EQ(ReadFxLog(run.client / "fx.txt"), hostFx);
  // Both statistics screens show the same figures, letter for letter, at the same places.
  const std::vector<int> figures = StatisticsFigures(run.host / "statistics.tga");
  EXPECT_GE(figures.size(), 500u);
  EXPECT_EQ(StatisticsFigures(run.client / "statistics.tga"), figures);
  // The castles as the logged match leaves them: when the last volley is given, the client's
  // keep still stands (its stonemason is gone); at the end it has fallen, and the host's stands.
  ASSERT_GT(lastVolley, 0u);
  ASSERT_TRUE(PlayLoggedMatchTo(run.host.string(), 0, lastVolley));
  EXPECT_EQ(Castle_CountObjects(2, kinds::kKeep, 0), 1);
  EXPECT_EQ(Castle_CountObjects(2, kStonemason, 0), 0);
  ASSERT_TRUE(PlayLoggedMatchTo(run.client.string(), 0, last));
  EXPECT_EQ(Castle_CountObjects(2, kinds::kKeep, 0), 0);
  EXPECT_EQ(Castle_CountObjects(1, kinds::kKeep, 0), 1);
}

// A hotseat match past its third handover, through the installed interface: the compass turns
// with the camera both ways, the countdown dial and the crest show, the keep's context button
// is labelled and Space runs its action, the help screen opens and closes, and the fourth turn's
// briefing and countdown read the rules' turn counter.
TEST(ReplayRun, AHotseatMatchPastItsThirdHandoverShowsTheRulesCountdownAndPeriod) {
  testkit::ScratchFolder dir("Data");
  if (!CopySampleData(dir)) GTEST_SKIP() << "no sample data";
  const ReplayRun run = RunReplay(dir, kReplays + "hotseat_turns.txt", 1500);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "");  // every line played
  for (const char* grab : {"turned_left", "game_info", "help", "briefing_fourth", "turned_right"}) {
    SCOPED_TRACE(grab);
    testkit::ExpectMatchesGolden(dir.File(std::string(grab) + ".tga"),
                                 std::string(ZW_TEST_SOURCE_DIR) + "/golden",
                                 std::string("replay_hotseat_turns_") + grab + ".tga");
  }
  const HashLog log = ReadHashLog(run.hashLog);
  EXPECT_EQ(log.match.rfind("match 5-9 ", 0), 0u) << log.match;
  EXPECT_GE(log.ticks.size(), 1520u);
  EXPECT_GE(ExpectSimrunPlaysTheSame(dir.Path().string()), 1520u);
}

// The superweapon's dial at 640 x 480: a disc around (37, 37) whose dark centre, radius 16,
// holds the number. A digit is read as the light pixels (channel sum above 450) of one run of
// columns inside that disc, kept as its pixels' offsets from the run's first column, so that the
// same digit reads the same wherever the centred number puts it.
using Glyph = std::vector<int>;
std::vector<Glyph> DialDigits(const fs::path& grab) {
  int w = 0, h = 0;
  const std::vector<uint32_t> pixels = testkit::TgaPixels(grab, &w, &h);
  std::vector<Glyph> digits;
  if (w != 640 || h != 480) return digits;
  const auto light = [&](int x, int y) {
    if ((x - 37) * (x - 37) + (y - 37) * (y - 37) > 16 * 16) return false;
    const uint32_t c = pixels[static_cast<size_t>(y * w + x)];
    return ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255) > 450;
  };
  int first = -1;
  for (int x = 21; x <= 54; ++x) {
    bool any = false;
    for (int y = 21; y <= 53; ++y) any = any || light(x, y);
    if (any && first < 0) {
      first = x;
      digits.emplace_back();
    }
    if (!any) first = -1;
    if (!any) continue;
    for (int y = 21; y <= 53; ++y) {
      if (light(x, y)) digits.back().push_back((x - first) * 64 + y);
    }
  }
  return digits;
}

// The dial's rim, a ring of radius 20-24 around the same centre, as it stands in a grab.
std::vector<uint32_t> DialRim(const fs::path& grab) {
  int w = 0, h = 0;
  const std::vector<uint32_t> pixels = testkit::TgaPixels(grab, &w, &h);
  std::vector<uint32_t> rim;
  if (w != 640 || h != 480) return rim;
  for (int y = 12; y <= 62; ++y) {
    for (int x = 12; x <= 62; ++x) {
      const int d = (x - 37) * (x - 37) + (y - 37) * (y - 37);
      if (d >= 20 * 20 && d <= 24 * 24) rim.push_back(pixels[static_cast<size_t>(y * w + x)]);
    }
  }
  return rim;
}

// A campaign level that offers the player the superweapon with its research done: chosen from
// the weapon menu and placed through the placement view, it starts building, and the head-up
// display's dial counts its ticks down in steps of 16 (84, 83, 80, 79 at ticks 120, 136, 184,
// 200). The game's state hash equals simrun's at every tick.
TEST(ReplayRun, TheSuperweaponsCountdownShowsAndCountsDownOnTheHeadUpDisplay) {
  testkit::ScratchFolder dir("Data");
  if (!CopySampleData(dir)) GTEST_SKIP() << "no sample data";
  const ReplayRun run = RunReplay(dir, kReplays + "superweapon.txt", kReplayDeadline);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "");  // every line played
  testkit::ExpectMatchesGolden(dir.File("dial_120.tga"),
                               std::string(ZW_TEST_SOURCE_DIR) + "/golden",
                               "replay_superweapon_countdown.tga");
  // The dial stands from the build on, not before it.
  const std::vector<uint32_t> rim = DialRim(dir.File("dial_120.tga"));
  ASSERT_FALSE(rim.empty());
  EXPECT_NE(DialRim(dir.File("menu.tga")), rim);
  EXPECT_TRUE(DialDigits(dir.File("menu.tga")).empty());
  const std::vector<Glyph> at120 = DialDigits(dir.File("dial_120.tga"));
  const std::vector<Glyph> at136 = DialDigits(dir.File("dial_136.tga"));
  const std::vector<Glyph> at184 = DialDigits(dir.File("dial_184.tga"));
  const std::vector<Glyph> at200 = DialDigits(dir.File("dial_200.tga"));
  for (const char* grab : {"dial_136.tga", "dial_184.tga", "dial_200.tga"}) {
    EXPECT_EQ(DialRim(dir.File(grab)), rim) << grab;
  }
  for (const auto* digits : {&at120, &at136, &at184, &at200}) ASSERT_EQ(digits->size(), 2u);
  // One step later the last digit has changed and the tens have not; four steps on the tens
  // are still those of tick 120, and at the fifth they change: the number counts down (84 to
  // 79; counting up from 84 the tens would hold until the sixth step).
  EXPECT_EQ(at136[0], at120[0]);
  EXPECT_NE(at136[1], at120[1]);
  EXPECT_EQ(at184[0], at120[0]);
  EXPECT_NE(at184[1], at120[1]);
  EXPECT_NE(at184[1], at136[1]);
  EXPECT_NE(at200[0], at120[0]);
  // The superweapon's build order entered the simulation, and simrun plays the match alike.
  const std::string orders = testkit::ReadAll(dir.File(kReplayOrderLog));
  EXPECT_NE(orders.find(" 0 build 17 "), std::string::npos) << orders;
  const HashLog log = ReadHashLog(run.hashLog);
  EXPECT_EQ(log.match.rfind("match 5-8 ", 0), 0u) << log.match;
  EXPECT_GE(log.ticks.size(), 200u);
  EXPECT_GE(ExpectSimrunPlaysTheSame(dir.Path().string()), 200u);
}

// Each resolution the options offer beyond 640 x 480, chosen there by the resolution row's plus
// button, draws its whole head-up display in a skirmish: the picture of the matching width with
// the level's art of the set the interface draws from. Its help screen shows the castle plan
// and the message bar around the help picture, which covers all of a 640 x 480 screen.
struct ResolutionReplay {
  const char* script;
  int width, height;
  const char* golden;
  const char* helpGolden;
  // The message bar's left cap: its x, the width left of the history's black field, and the
  // first row of its lower half, which the history leaves in place (its sides cover the rest).
  int capLeft, capWidth, capLowerRow;
};

// The share of pixels in the box (x0, y0 to x1, y1 excluded) that two grabs of one size have
// alike.
double SameShare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width, int x0,
                 int y0, int x1, int y1) {
  int same = 0, all = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const size_t i = static_cast<size_t>(y * width + x);
      same += (a[i] & 0xFFFFFF) == (b[i] & 0xFFFFFF);
      ++all;
    }
  }
  return all > 0 ? static_cast<double>(same) / all : 0.0;
}

std::ostream& operator<<(std::ostream& out, const ResolutionReplay& r) { return out << r.script; }

class ReplayResolutions : public ::testing::TestWithParam<ResolutionReplay> {};

TEST_P(ReplayResolutions, TheWholeHeadUpDisplayIsDrawnInTheChosenResolution) {
  const ResolutionReplay& r = GetParam();
  testkit::ScratchFolder dir("Data");
  if (!CopySampleData(dir)) GTEST_SKIP() << "no sample data";
  const ReplayRun run = RunReplay(dir, kReplays + r.script, kReplayDeadline);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "");  // every line played
  EXPECT_TRUE(fs::exists(dir.File("options.tga")));
  int w = 0, h = 0;
  EXPECT_FALSE(testkit::TgaPixels(dir.File("hud.tga"), &w, &h).empty());
  EXPECT_EQ(w, r.width);
  EXPECT_EQ(h, r.height);
  testkit::ExpectMatchesGolden(dir.File("hud.tga"), std::string(ZW_TEST_SOURCE_DIR) + "/golden",
                               r.golden);
  testkit::ExpectMatchesGolden(dir.File("help.tga"), std::string(ZW_TEST_SOURCE_DIR) + "/golden",
                               r.helpGolden);
  // Below the help picture the castle plan's rows are those of the castle view (no cursor
  // frame on either), and so is the lower half of the message bar's left cap beside the paused
  // history.
  int hw = 0, hh = 0;
  const std::vector<uint32_t> hud = testkit::TgaPixels(dir.File("hud.tga"), &w, &h);
  const std::vector<uint32_t> help = testkit::TgaPixels(dir.File("help.tga"), &hw, &hh);
  ASSERT_EQ(hw, r.width);
  ASSERT_EQ(hh, r.height);
  const int below = r.height / 2 + 240;
  const int bar = r.height - (r.width >= 1024 ? 40 : 24);
  EXPECT_GE(SameShare(hud, help, r.width, 0, below, r.capLeft, r.height), 0.99)
      << "the plan's rows left of the message bar";
  EXPECT_GE(SameShare(hud, help, r.width, r.capLeft, bar + r.capLowerRow, r.capLeft + r.capWidth,
                      r.height),
            0.99)
      << "the message bar's left cap";
  const HashLog log = ReadHashLog(run.hashLog);
  EXPECT_EQ(log.match.rfind("match 8-", 0), 0u) << log.match;
  EXPECT_GE(log.ticks.size(), 20u);
  EXPECT_GE(ExpectSimrunPlaysTheSame(dir.Path().string()), 20u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryOfferedSize, ReplayResolutions,
    ::testing::Values(ResolutionReplay{"hud_800.txt", 800, 600, "replay_hud_800.tga",
                                       "replay_help_800.tga", 400 - 186, 14, 13},
                      ResolutionReplay{"hud_1024.txt", 1024, 768, "replay_hud_1024.tga",
                                       "replay_help_1024.tga", 512 - 297, 14, 19}),
    [](const auto& info) { return std::to_string(info.param.width); });

// The resolutions above 1024 x 768 draw the same large art as 1024 x 768, placed for their size:
// the panels along the bottom and the top bar's icons centred, the compass at its own centre.
// Instead of a golden picture of each (megabytes apiece), each part is read from the 1024 x 768
// golden and found again in the larger grab at its place there.
struct LargeResolutionReplay {
  const char* script;
  int width, height;
  int compassX, compassY;  // the compass's centre in that resolution
};

std::ostream& operator<<(std::ostream& out, const LargeResolutionReplay& r) {
  return out << r.script;
}

class ReplayLargeResolutions : public ::testing::TestWithParam<LargeResolutionReplay> {};

// A part of the head-up display: a box of the 1024 x 768 picture (x1 and y1 excluded) and how far
// it lies in the larger one; at least `share` of its pixels must be equal there.
struct Box {
  const char* part;
  int x0, y0, x1, y1;
  int dx, dy;
  double share;  // at least this share equal
  bool ring;     // only the compass's rim, radius 58-64 around the box's centre
};

TEST_P(ReplayLargeResolutions, TheWholeHeadUpDisplayIsDrawnInTheChosenResolution) {
  const LargeResolutionReplay& r = GetParam();
  testkit::ScratchFolder dir("Data");
  if (!CopySampleData(dir)) GTEST_SKIP() << "no sample data";
  const ReplayRun run = RunReplay(dir, kReplays + r.script, kReplayDeadline);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "");  // every line played
  int w = 0, h = 0;
  const std::vector<uint32_t> got = testkit::TgaPixels(dir.File("hud.tga"), &w, &h);
  ASSERT_EQ(w, r.width);
  ASSERT_EQ(h, r.height);
  int gw = 0, gh = 0;
  const std::vector<uint32_t> want =
      testkit::TgaPixels(std::string(ZW_TEST_SOURCE_DIR) + "/golden/replay_hud_1024.tga", &gw, &gh);
  ASSERT_EQ(gw, 1024);
  ASSERT_EQ(gh, 768);
  const int centre = (r.width - 1024) / 2;
  const int cx = r.compassX - 909, cy = r.compassY - 111;  // from the compass's centre at 1024
  const Box boxes[] = {
      {"panels along the bottom", 0, 545, 1024, 768, centre, r.height - 768, 0.99, false},
      {"top bar: the gold coin", 274, 12, 294, 32, centre, 0, 0.95, false},
      {"top bar: the population", 482, 10, 493, 36, centre, 0, 0.99, false},
      {"top bar: the weapons", 653, 22, 684, 32, centre, 0, 0.99, false},
      {"compass: its rim", 843, 45, 975, 177, cx, cy, 0.9, true},
      {"compass: the needle's plate", 891, 93, 927, 129, cx, cy, 0.99, false},
  };
  for (const Box& b : boxes) {
    int same = 0, all = 0;
    const int mx = (b.x0 + b.x1) / 2, my = (b.y0 + b.y1) / 2;
    for (int y = b.y0; y < b.y1; ++y) {
      for (int x = b.x0; x < b.x1; ++x) {
        const int d = (x - mx) * (x - mx) + (y - my) * (y - my);
        if (b.ring && (d < 58 * 58 || d > 64 * 64)) continue;
        ++all;
        const uint32_t a = want[static_cast<size_t>(y * gw + x)];
        const uint32_t c = got[static_cast<size_t>((y + b.dy) * w + x + b.dx)];
        if (a == c) ++same;
      }
    }
    ASSERT_GT(all, 0) << b.part;
    EXPECT_GE(static_cast<double>(same) / all, b.share) << b.part << ": " << same << " of " << all;
  }
  const HashLog log = ReadHashLog(run.hashLog);
  EXPECT_EQ(log.match.rfind("match 8-", 0), 0u) << log.match;
  EXPECT_GE(log.ticks.size(), 20u);
  EXPECT_GE(ExpectSimrunPlaysTheSame(dir.Path().string()), 20u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryOfferedSize, ReplayLargeResolutions,
    ::testing::Values(LargeResolutionReplay{"hud_1280.txt", 1280, 1024, 1136, 148},
                      LargeResolutionReplay{"hud_1600.txt", 1600, 1200, 1420, 180},
                      LargeResolutionReplay{"hud_2048.txt", 2048, 1536, 1818, 222}),
    [](const auto& info) { return std::to_string(info.param.width); });

// The pause screen's card at the bottom of a 640 x 480 match: the same on every peer that
// shows it, the head-up display's panel where it does not.
std::vector<uint32_t> PauseCard(const fs::path& grab) {
  int w = 0, h = 0;
  const std::vector<uint32_t> pixels = testkit::TgaPixels(grab, &w, &h);
  std::vector<uint32_t> card;
  if (w != 640 || h != 480) return card;
  for (int y = 360; y < 476; ++y) {
    for (int x = 280; x < 360; ++x) card.push_back(pixels[static_cast<size_t>(y * w + x)]);
  }
  return card;
}

// The client, which found the host in its LAN browser, pauses the match: the pause screen shows
// on the host too, and the host's pause key ends the pause on both. Both play the same ticks
// before and after it, and simrun plays either log alike. The client then closes its window,
// and the host's ticker says that it has left.
TEST(ReplayRun, APauseOnOnePeerShowsOnTheOtherAndEndsOnBoth) {
  testkit::ScratchFolder dir;
  LanRun run;
  RunLanMatch(dir, "lan_pause_host.txt", "lan_pause_client.txt", &run);
  if (HasFatalFailure() || IsSkipped()) return;
  ExpectBothPlayedTheirScripts(run, {"paused.tga", "resumed.tga"});
  const std::vector<int> left = TickerOutline(run.host / "left.tga");
  EXPECT_GE(left.size(), 20u);
  EXPECT_NE(TickerOutline(run.host / "resumed.tga"), left);
  const std::vector<uint32_t> clientCard = PauseCard(run.client / "paused.tga");
  ASSERT_FALSE(clientCard.empty());
  EXPECT_EQ(PauseCard(run.host / "paused.tga"), clientCard);  // the pause screen on the host
  for (const fs::path& p : {run.host, run.client}) {
    EXPECT_NE(PauseCard(p / "resumed.tga"), clientCard) << p;  // and gone on both
  }
  EXPECT_EQ(run.hostLog.match.rfind("match 7-", 0), 0u) << run.hostLog.match;
  EXPECT_EQ(run.hostLog.match, run.clientLog.match);
  // The match went on after the pause: the same hash at every tick both logged, the client's
  // up to tick 56, where it left, the host's on to 100.
  EXPECT_GE(run.hostLog.ticks.size(), 60u);
  EXPECT_GE(run.clientLog.ticks.size(), 52u);
  EXPECT_GE(CompareTicks(run), 52u);
  EXPECT_GE(ExpectSimrunPlaysTheSame(run.host.string()), 60u);
  EXPECT_GE(ExpectSimrunPlaysTheSame(run.client.string()), 52u);
}

// The host closes its window at tick 24 while its client plays on: the client's match ends at
// once with the session lost (no result, no later turns than the host released), its menus show
// the message, and the message's button leads on in the menus.
TEST(ReplayRun, AClientWhoseHostLeavesEndsTheMatchWithTheSessionLost) {
  testkit::ScratchFolder dir;
  LanRun run;
  RunLanMatch(dir, "lan_leave_host.txt", "lan_leave_client.txt", &run);
  if (HasFatalFailure() || IsSkipped()) return;
  ExpectBothPlayedTheirScripts(run, {});
  ASSERT_FALSE(run.hostLog.ticks.empty());
  ASSERT_FALSE(run.clientLog.ticks.empty());
  EXPECT_GE(run.hostLog.ticks.rbegin()->first, 24u);
  // At most the two turns the host had released ahead of its last tick.
  EXPECT_LE(run.clientLog.ticks.rbegin()->first, run.hostLog.ticks.rbegin()->first + 16u);
  EXPECT_GE(CompareTicks(run), 20u);
  // Each peer's log, cut short where its match ended, is still a match simrun plays alike.
  EXPECT_GE(ExpectSimrunPlaysTheSame(run.host.string()), 20u);
  EXPECT_GE(ExpectSimrunPlaysTheSame(run.client.string()), 20u);
  EXPECT_EQ(run.clientLog.result, "");  // lost, not ended: no result screens
  // The menus (800 x 600) with the message box, which its button closes.
  int w = 0, h = 0, w2 = 0, h2 = 0;
  const std::vector<uint32_t> lost = testkit::TgaPixels(run.client / "lost.tga", &w, &h);
  const std::vector<uint32_t> menu = testkit::TgaPixels(run.client / "menu.tga", &w2, &h2);
  ASSERT_TRUE(w == 800 && h == 600 && w2 == 800 && h2 == 600) << w << " x " << h;
  int changed = 0;
  for (int y = 230; y < 330; ++y) {
    for (int x = 250; x < 550; ++x) changed += lost[y * w + x] != menu[y * w + x] ? 1 : 0;
  }
  EXPECT_GE(changed, 5000);
}

TEST(ReplayRun, ABadScriptIsRefusedWithItsLineBeforeTheWindowOpens) {
  // With its data, so that the script is the only thing wrong.
  testkit::ScratchFolder dir("Data");
  ASSERT_TRUE(CopySampleData(dir)) << "no sample data";
  { std::ofstream(dir.File("bad.txt")) << "frame 5 click 5 5\nframe 6 jump\n"; }
  const ReplayRun run = RunReplay(dir, dir.File("bad.txt"), kReplayDeadline);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(
      run.errors.find("talvar: replay " + dir.File("bad.txt") + " line 2: unknown action \"jump\""),
      std::string::npos)
      << run.errors;
  EXPECT_FALSE(fs::exists(dir.File("Settings.dat")));  // refused before anything ran
}

}  // namespace
