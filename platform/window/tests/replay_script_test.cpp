// Replay scripts: a good script reads into its lines; every bad line is refused with the file
// name, its line number and the reason; the player posts each line's input when it is due, in
// order, and hands back grabs and the quit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/window/clock.h"
#include "platform/window/keyboard.h"
#include "platform/window/replay_player.h"
#include "platform/window/replay_script.h"
#include "platform/window/window.h"

namespace {

// The sixteen source lines give fourteen entries, because the comment line and the blank line
// produce none. The indices used below count entries, while the line field counts source lines.
TEST(ReplayScript, ReadsEveryKindOfLine) {
  // The last line ends in a carriage return and a line feed, so a script with such line ends must
  // still read as a bare quit, not as an action with a stray character behind it.
  const std::string text =
      "# from the title to the menu\n"
      "frame 10 click 400 300\n"
      "frame +5 click 12 34 right   # a comment after a line\n"
      "\n"
      "tick 40 down 1 2\n"
      "tick 41 up 3 4 left\n"
      "frame +1 move 0 4096\n"
      "frame +0 key RETURN\n"
      "frame +0 keydown F10\n"
      "frame +0 keyup 0x41\n"
      "frame +2 type ab 9\n"
      "after peer/lobby.tga grab out/menu.tga\n"
      "tick 50 pace 4\n"
      "frame +0 camera -12.5 300 0.25 -100000 1.5708\n"
      "frame +0 camera off\n"
      "frame +0 quit\r\n";
  std::vector<ReplayLine> lines;
  std::string error;
  ASSERT_TRUE(Replay_ParseScript(text, "s.txt", &lines, &error)) << error;
  ASSERT_EQ(lines.size(), 14u);
  // This is a copy, not a reference: the erase further down moves the elements from index 11 on,
  // and a reference would then name another entry.
  const ReplayLine held = lines[11];
  EXPECT_EQ(held.action, ReplayAction::kCamera);
  EXPECT_TRUE(held.viewHeld);
  EXPECT_FLOAT_EQ(held.view[0], -12.5f);
  EXPECT_FLOAT_EQ(held.view[1], 300.0f);
  EXPECT_FLOAT_EQ(held.view[2], 0.25f);
  // -100000 is the lowest number a camera line takes, so this checks that the bound itself is
  // allowed. The refusal test tries 100001, just past the other end.
  EXPECT_FLOAT_EQ(held.view[3], -100000.0f);
  EXPECT_FLOAT_EQ(held.view[4], 1.5708f);
  EXPECT_EQ(lines[12].action, ReplayAction::kCamera);
  EXPECT_FALSE(lines[12].viewHeld);
  // Takes out the two camera entries, 11 and 12, as the end of the range is exclusive. The quit
  // moves from index 13 to 11, and the entries before them keep their places.
  lines.erase(lines.begin() + 11, lines.begin() + 13);
  EXPECT_EQ(lines[0].when, ReplayWhen::kFrame);
  EXPECT_EQ(lines[0].stamp, 10u);
  EXPECT_EQ(lines[0].action, ReplayAction::kClick);
  EXPECT_EQ(lines[0].x, 400);
  EXPECT_EQ(lines[0].y, 300);
  EXPECT_EQ(lines[0].line, 2);
  EXPECT_EQ(lines[1].when, ReplayWhen::kFrameAfter);
  EXPECT_TRUE(lines[1].rightButton);
  EXPECT_EQ(lines[2].when, ReplayWhen::kTick);
  EXPECT_EQ(lines[2].action, ReplayAction::kDown);
  // An explicit "left" is accepted and gives the same result as naming no button.
  EXPECT_FALSE(lines[3].rightButton);
  // 4096 is the largest coordinate accepted; the refusal test shows 4097 being turned down.
  EXPECT_EQ(lines[4].y, 4096);
  EXPECT_EQ(lines[5].keys, std::vector<int>{VK_RETURN});
  EXPECT_EQ(lines[6].keys, std::vector<int>{VK_F10});
  EXPECT_EQ(lines[7].keys, std::vector<int>{0x41});
  // Small letters become the codes of the capitals, since a virtual key has no case. The blank
  // inside "ab 9" is a key press of its own, but the one between "type" and the text is not.
  EXPECT_EQ(lines[8].keys, (std::vector<int>{'A', 'B', VK_SPACE, '9'}));
  EXPECT_EQ(lines[9].when, ReplayWhen::kFileExists);
  EXPECT_EQ(lines[9].waitFor, "peer/lobby.tga");
  EXPECT_EQ(lines[9].file, "out/menu.tga");
  EXPECT_EQ(lines[10].action, ReplayAction::kPace);
  EXPECT_EQ(lines[10].pace, 4u);
  EXPECT_EQ(lines[11].action, ReplayAction::kQuit);
  EXPECT_EQ(lines[11].line, 16);
}

// Each case puts one bad line between good ones and expects the parse to fail with that line's
// number and reason. Numeric limits are tried just outside their ends, such as 0 and 4 for a range
// of 1 to 3.
TEST(ReplayScript, RefusesBadLinesWithTheirNumberAndReason) {
  const struct {
    const char* line;
    // Only part of the message: it is searched for anywhere in the error, so a case may give just
    // the piece that tells it apart, such as the quoted bad number.
    const char* reason;
  } kCases[] = {
      {"frame 10", "expected \"<when> <action> [arguments]\""},
      {"soon 10 quit", "unknown time \"soon\""},
      {"frame -1 quit", "frame takes N or +N"},
      {"frame +x quit", "frame takes N or +N"},
      {"frame 100000001 quit", "frame takes N or +N"},
      {"frame 99999999999999999999 quit", "frame takes N or +N"},
      {"tick 1.5 quit", "tick takes a whole number"},
      {"tick ending quit", "tick takes a whole number 0-100000000 or end"},
      {"ready 0 quit", "ready takes a number of peers 1-3"},
      {"ready 4 quit", "ready takes a number of peers 1-3"},
      {"listed 0 quit", "listed takes a number of games 1-16"},
      {"listed 17 quit", "listed takes a number of games 1-16"},
      {"frame 1 jump", "unknown action \"jump\""},
      {"frame 1 click 10", "click takes X Y [right]"},
      {"frame 1 click 10 20 middle", "the button is left or right"},
      {"frame 1 move 10 20 right", "move takes X Y"},
      {"frame 1 click 4097 0", "takes a point of 0-4096"},
      {"frame 1 click -5 0", "takes a point of 0-4096"},
      {"frame 1 key", "key takes one key name"},
      {"frame 1 key WARP", "unknown key \"WARP\""},
      {"frame 1 key F11", "unknown key \"F11\""},
      {"frame 1 key 0xFF", "unknown key \"0xFF\""},
      {"frame 1 key 0x00", "unknown key \"0x00\""},
      {"frame 1 type", "type takes a text"},
      {"frame 1 type a-b", "type takes letters, digits and spaces, not '-'"},
      {"frame 1 grab", "grab takes one file name"},
      {"frame 1 grab shot.bmp", "grab writes a .tga picture"},
      {"frame 1 grab .tga", "grab writes a .tga picture"},
      {"frame 1 quit now", "quit takes nothing"},
      {"frame 1 pace", "pace takes one factor"},
      {"frame 1 pace 0", "the pace is a whole number of 1 to 16"},
      {"frame 1 pace 17", "the pace is a whole number of 1 to 16"},
      {"frame 1 pace 2.5", "the pace is a whole number of 1 to 16"},
      {"frame 1 pace 1234", "the pace is a whole number of 1 to 16"},
      {"frame 1 camera", "camera takes X Y Z PITCH YAW or off"},
      {"frame 1 camera 1 2 3 4", "camera takes X Y Z PITCH YAW or off"},
      {"frame 1 camera on", "camera takes X Y Z PITCH YAW or off"},
      {"frame 1 camera 1 2 3 4 5 6", "camera takes X Y Z PITCH YAW or off"},
      {"frame 1 camera 1 2 3 4 1,5",
       "camera takes decimal numbers of -100000 to 100000, not \"1,5\""},
      {"frame 1 camera 1 2 3 4 1e3", "not \"1e3\""},
      {"frame 1 camera 1 2 3 4 -", "not \"-\""},
      {"frame 1 camera 1 2 3 4 .", "not \".\""},
      {"frame 1 camera 1 2 3 4 1.2.3", "not \"1.2.3\""},
      {"frame 1 camera 1 2 100001 4 5", "not \"100001\""},
      {"frame 1 camera 1 2 3 4 nan", "not \"nan\""},
      {"frame 1 camera 1 2 3 4 1234567890123", "not \"1234567890123\""},
      {"frame 1 quit \x01", "only printable ASCII"},
      {"frame 1 type \xC3\xA4", "only printable ASCII"},
  };
  for (const auto& c : kCases) {
    // The bad line is the third one. The comment above it has to be counted for the number to come
    // out as 3, and the good line after it must not turn the result into a success.
    const std::string text = "# ok\nframe 1 move 1 1\n" + std::string(c.line) + "\nframe 2 quit\n";
    std::vector<ReplayLine> lines;
    std::string error;
    EXPECT_FALSE(Replay_ParseScript(text, "bad.txt", &lines, &error)) << c.line;
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // message begins with the name and line number.
    EXPECT_EQ(error.rfind("bad.txt line 3: ", 0), 0u) << c.line << " -> " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << " -> " << error;
  }
  // The name is 1005 characters long with its ending. It has a valid .tga ending, so only the
  // length can be the reason for the refusal.
  const std::string longName = "frame 1 grab " + std::string(1001, 'a') + ".tga";
  std::vector<ReplayLine> lines;
  std::string error;
  EXPECT_FALSE(Replay_ParseScript(longName, "bad.txt", &lines, &error));
  EXPECT_NE(error.find("line 1: the file name is too long"), std::string::npos) << error;
  // One byte over 1 MB, and all of it a single comment, so nothing but the size can be refused.
  // The message carries no line number because the fault belongs to the whole script.
  EXPECT_FALSE(Replay_ParseScript(std::string((1u << 20) + 1, '#'), "big.txt", &lines, &error));
  EXPECT_EQ(error, "big.txt: a script is at most 1 MB");
}

TEST(ReplayScript, AMissingFileIsNamed) {
  std::vector<ReplayLine> lines;
  std::string error;
  EXPECT_FALSE(Replay_LoadScript("/nonexistent/replay.txt", &lines, &error));
  EXPECT_EQ(error, "/nonexistent/replay.txt: cannot be read");
}

// Takes messages until none is left and returns them in order. The queue is shared by the tests of
// this program, so they call this before the first step to drop leftovers, and after a step to see
// what it posted.
std::vector<WinMessage> Drain() {
  std::vector<WinMessage> out;
  WinMessage m;
  while (win_PeekMessage(&m)) out.push_back(m);
  return out;
}

TEST(ReplayPlayer, PostsEachLineWhenDueAndInOrder) {
  // The process id in the name keeps two test runs on one machine from seeing each other's marker.
  const std::filesystem::path marker =
      std::filesystem::temp_directory_path() / ("replay_marker_" + std::to_string(getpid()));
  // A marker left behind by an earlier run would make the "after" line due at once, and the wait
  // checked below would never happen.
  std::filesystem::remove(marker);
  const std::string text =
      "frame 3 click 10 20\n"
      "frame +2 key A\n"
      "tick 5 grab a.tga\n"
      "frame +0 type 1 2\n"
      "after " +
      marker.string() + " grab b.tga\nframe +0 quit\n";
  std::vector<ReplayLine> lines;
  std::string error;
  ASSERT_TRUE(Replay_ParseScript(text, "s.txt", &lines, &error)) << error;
  ReplayPlayer player(lines);
  // A made-up value, not a real window; it is only compared with the handle in the posted
  // messages.
  WinHandle window = reinterpret_cast<WinHandle>(0x1234);
  Drain();
  std::vector<std::string> grabs;
  // Plays one frame and returns what the player returns, which is true in the step that plays the
  // quit. The grabs vector is never cleared, so it gathers the pictures of all steps.
  auto step = [&](uint32_t frame, bool running, uint32_t tick) {
    return player.Step(window, ReplayPlayer::Moment{frame, running, tick}, &grabs);
  };

  EXPECT_FALSE(step(2, false, 0));
  EXPECT_TRUE(Drain().empty());
  EXPECT_FALSE(step(3, false, 0));
  std::vector<WinMessage> m = Drain();
  // One click is three messages, the move coming first so that the pointer is at the point before
  // the button goes down.
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].message, WM_MOUSEMOVE);
  EXPECT_EQ(m[1].message, WM_LBUTTONDOWN);
  EXPECT_EQ(m[2].message, WM_LBUTTONUP);
  EXPECT_EQ(win_LoWord(m[2].lParam), 10);
  EXPECT_EQ(win_HiWord(m[2].lParam), 20);
  EXPECT_EQ(m[0].window, window);

  // The click played at frame 3, so the "+2" line is due at frame 5 and frame 4 must post nothing.
  EXPECT_FALSE(step(4, false, 0));
  EXPECT_TRUE(Drain().empty());
  // The key line is due now. The tick is already 9, past the 5 that the next line asks for, but no
  // match is running, so that line has to keep waiting.
  EXPECT_FALSE(step(5, false, 9));
  m = Drain();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].message, WM_KEYDOWN);
  EXPECT_EQ(m[0].wParam, static_cast<uintptr_t>('A'));

  // A tick line waits for a running match, then the lines after it follow in the same frame.
  EXPECT_FALSE(step(6, false, 9));
  EXPECT_TRUE(grabs.empty());
  // The match now runs but is one tick short of 5.
  EXPECT_FALSE(step(7, true, 4));
  EXPECT_TRUE(grabs.empty());
  // The tick line plays, and the "+0" line behind it counts from this same frame, so the grab and
  // the typed keys come out of one step.
  EXPECT_FALSE(step(8, true, 5));
  EXPECT_EQ(grabs, std::vector<std::string>{"a.tga"});
  EXPECT_EQ(Drain().size(), 6u);  // 1, space, 2: down and up each

  EXPECT_FALSE(step(9, true, 6));
  // The number is that of the source line, here the "after" line, which waits as long as its
  // marker does not exist.
  EXPECT_EQ(player.WaitingLine(), 5);
  { std::ofstream(marker) << "x"; }
  // With the marker there, the second grab and the quit both play in this step.
  EXPECT_TRUE(step(10, true, 7));
  EXPECT_EQ(grabs, (std::vector<std::string>{"a.tga", "b.tga"}));
  EXPECT_TRUE(player.Finished());
  // Zero means that no line is waiting; source lines count from 1, so it cannot be mistaken for
  // one.
  EXPECT_EQ(player.WaitingLine(), 0);
  std::filesystem::remove(marker);
}

// A camera line posts nothing: it is handed back when due, in order with the grabs around it.
TEST(ReplayPlayer, HandsBackCameraLinesWhenDue) {
  std::vector<ReplayLine> lines;
  std::string error;
  ASSERT_TRUE(
      Replay_ParseScript("tick 60 camera 1 -2 3 1.5 0\ntick 64 grab a.tga\n"
                         "frame +1 camera off\n",
                         "s.txt", &lines, &error))
      << error;
  ReplayPlayer player(lines);
  WinHandle window = reinterpret_cast<WinHandle>(0x1234);
  Drain();
  std::vector<std::string> grabs;
  // Due camera lines are added here, apart from the grabs, and stay from step to step just as the
  // grabs do.
  std::vector<ReplayLine> views;
  player.Step(window, ReplayPlayer::Moment{10, true, 59}, &grabs, &views);
  EXPECT_TRUE(views.empty());
  player.Step(window, ReplayPlayer::Moment{11, true, 60}, &grabs, &views);
  ASSERT_EQ(views.size(), 1u);
  EXPECT_TRUE(views[0].viewHeld);
  EXPECT_FLOAT_EQ(views[0].view[1], -2.0f);
  EXPECT_TRUE(grabs.empty());
  player.Step(window, ReplayPlayer::Moment{12, true, 64}, &grabs, &views);
  EXPECT_EQ(grabs, std::vector<std::string>{"a.tga"});
  // Still the one view from tick 60: a step adds only the lines it plays and does not hand back a
  // view again.
  EXPECT_EQ(views.size(), 1u);
  // The "camera off" line is due one frame after the grab at frame 12. Without a vector to receive
  // it the line still counts as played, so the script can finish.
  player.Step(window, ReplayPlayer::Moment{13, true, 65}, &grabs, nullptr);  // dropped
  EXPECT_TRUE(player.Finished());
  EXPECT_TRUE(Drain().empty());
}

// A ready line waits until the hosted lobby has that many peers ready, however many frames that
// takes on a loaded machine.
TEST(ReplayPlayer, AReadyLineWaitsForThePeersOfTheLobby) {
  std::vector<ReplayLine> lines;
  std::string error;
  ASSERT_TRUE(Replay_ParseScript("ready 2 grab r.tga\n", "s.txt", &lines, &error)) << error;
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].when, ReplayWhen::kPeersReady);
  ReplayPlayer player(lines);
  std::vector<std::string> grabs;
  WinHandle window = reinterpret_cast<WinHandle>(0x1234);
  // One peer is ready up to frame 399 and none after that. The line asks for two, so neither the
  // passing frames nor the change in the count may release it.
  for (uint32_t frame = 1; frame < 500; ++frame) {
    player.Step(window, ReplayPlayer::Moment{frame, false, 0, frame < 400 ? 1u : 0u}, &grabs);
  }
  EXPECT_TRUE(grabs.empty());
  player.Step(window, ReplayPlayer::Moment{500, false, 0, 2}, &grabs);
  EXPECT_EQ(grabs, std::vector<std::string>{"r.tga"});
  EXPECT_TRUE(player.Finished());
}

// A listed line waits until the LAN browser lists that many games: a search that takes long on a
// loaded machine, or a browser opened again, is waited for instead of a count of frames.
TEST(ReplayPlayer, AListedLineWaitsForTheGamesOfTheBrowser) {
  std::vector<ReplayLine> lines;
  std::string error;
  ASSERT_TRUE(
      Replay_ParseScript("listed 1 click 387 251\nframe +1 grab j.tga\n", "s.txt", &lines, &error))
      << error;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].when, ReplayWhen::kGamesListed);
  EXPECT_EQ(lines[0].stamp, 1u);
  ReplayPlayer player(lines);
  std::vector<std::string> grabs;
  WinHandle window = reinterpret_cast<WinHandle>(0x1234);
  ReplayPlayer::Moment now;
  Drain();
  // The loop leaves the frame at 300, and the step that plays the click below uses that number.
  for (now.frame = 1; now.frame < 300; ++now.frame) player.Step(window, now, &grabs);
  EXPECT_EQ(player.WaitingLine(), 1);  // the browser is open and lists nothing yet
  EXPECT_TRUE(Drain().empty());
  now.gamesListed = 1;
  player.Step(window, now, &grabs);
  // The click has just played at frame 300, so the "+1" line must wait for frame 301 even though
  // the player reaches it in the same step.
  EXPECT_EQ(player.WaitingLine(), 2);
  EXPECT_EQ(Drain().size(), 3u);  // the click on the first game
  ++now.frame;
  player.Step(window, now, &grabs);
  EXPECT_EQ(grabs, std::vector<std::string>{"j.tga"});
  EXPECT_TRUE(player.Finished());
}

// A "tick end" line waits for the match's end however many ticks it ran, where a tick line would
// wait forever for a tick the stopped counter never reaches.
TEST(ReplayPlayer, ATickEndLineWaitsForTheEndOfTheMatch) {
  std::vector<ReplayLine> lines;
  std::string error;
  ASSERT_TRUE(Replay_ParseScript("tick end grab e.tga\n", "s.txt", &lines, &error)) << error;
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].when, ReplayWhen::kMatchEnded);
  ReplayPlayer player(lines);
  std::vector<std::string> grabs;
  WinHandle window = reinterpret_cast<WinHandle>(0x1234);
  ReplayPlayer::Moment now;
  now.matchRunning = true;
  for (now.frame = 1; now.frame < 200; ++now.frame) {
    // The tick climbs to 199 with the match running, which shows that no tick count by itself
    // releases a "tick end" line.
    now.tick = now.frame;
    player.Step(window, now, &grabs);
  }
  EXPECT_TRUE(grabs.empty());
  // Only this flag changes what the line waits for: matchRunning stays true and the tick stays at
  // 199.
  now.matchEnded = true;
  player.Step(window, now, &grabs);
  EXPECT_EQ(grabs, std::vector<std::string>{"e.tga"});
}

// A pace line makes each sleep move the stepped clock that many times as far; a new stepped
// clock starts at the normal pace again.
TEST(ReplayPlayer, APaceLineSpeedsTheSteppedClockUp) {
  std::vector<ReplayLine> lines;
  std::string error;
  ASSERT_TRUE(Replay_ParseScript("frame 2 pace 4\nframe +1 pace 1\n", "s.txt", &lines, &error))
      << error;
  ReplayPlayer player(lines);
  std::vector<std::string> grabs;
  WinHandle window = reinterpret_cast<WinHandle>(0x1234);
  // The clock belongs to the window layer, not to the player. A step that plays a pace line
  // changes it directly, and the sleeps that follow show the effect.
  win_UseSteppedClock(1000);
  win_Sleep(2);
  EXPECT_EQ(win_TimeGetTime(), 1002u);
  player.Step(window, ReplayPlayer::Moment{2, false, 0}, &grabs);
  win_Sleep(2);
  // At pace 4 a sleep of 2 moves the clock by 8, from 1002 to 1010.
  EXPECT_EQ(win_TimeGetTime(), 1010u);
  player.Step(window, ReplayPlayer::Moment{3, false, 0}, &grabs);
  win_Sleep(2);
  // Back at pace 1 the same sleep adds 2 again.
  EXPECT_EQ(win_TimeGetTime(), 1012u);
  win_SetSteppedPace(99);  // clamped
  win_Sleep(1);
  EXPECT_EQ(win_TimeGetTime(), 1012u + kMaxSteppedPace);
  // The pace is at its maximum here, so a clock reading exactly 1 after a sleep of 1 proves that
  // starting a new stepped clock resets it.
  win_UseSteppedClock(0);
  win_Sleep(1);
  EXPECT_EQ(win_TimeGetTime(), 1u);
  // Gives the real clock back. The setting is global, and a later test in this program would
  // otherwise run on stepped time.
  win_SetClock(nullptr, nullptr);
  EXPECT_TRUE(player.Finished());
}

}  // namespace
