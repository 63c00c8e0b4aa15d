// The fixed tick: the accumulator arithmetic, the client's pacing behind the released tick,
// frame pacing with the injected clock, and the game loop's tick and frame work.
#include <gtest/gtest.h>

#include "game/core/game_clock.h"
#include "game/core/game_loop.h"
#include "game/core/game_state.h"
#include "game/core/session_services.h"
#include "game/core/tests/spine_support.h"
#include "game/sim/sim_state.h"
#include "platform/window/clock.h"

namespace {

struct TickCase {
  const char* what;
  int32_t accumulator;
  int32_t frameTime;
  bool client;
  uint32_t tick;
  uint32_t released;
  int32_t wantAccumulator;
  int32_t wantTicks;
  int32_t wantRemainder;  // the fraction is wantRemainder / 62
};

TEST(ClockComputeTicks, WorkedExamplesAndEdges) {
  const TickCase cases[] = {
      {"worked example: 120 + 70", 120, 70, false, 0, 0, 190, 2, 4},
      {"first frame counts 66 ms", 0, 66, false, 1, 0, 66, 1, 4},
      {"61 ms after 0 runs no tick", 0, 61, false, 1, 0, 61, 0, 61},
      {"client stops at R (worked example)", 2418, 124, true, 40, 41, 2541, 1, 61},
      {"client at R runs nothing", 2541, 62, true, 41, 41, 2541, 0, 61},
      {"client far behind catches up to R - 16", 558, 62, true, 10, 40, 1487, 14, 61},
      {"client between the bounds runs on real time", 1240, 62, true, 21, 30, 1302, 1, 0},
      {"host and local games never adjust", 2418, 124, false, 40, 41, 2542, 2, 0},
      {"client at the level start: R - 16 below 0 pulls nothing back", 0, 66, true, 1, 8, 66, 1, 4},
  };
  for (const TickCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TickStep s =
        Clock_ComputeTicks(c.accumulator, c.frameTime, 62, c.client, c.tick, c.released, 8);
    EXPECT_EQ(s.accumulator, c.wantAccumulator);
    EXPECT_EQ(s.ticks, c.wantTicks);
    EXPECT_FLOAT_EQ(s.fraction, static_cast<float>(c.wantRemainder) / 62.0f);
  }
}

class ClockPaceFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    spine::ResetProgramState();
    spine::InstallFakeClock();
  }
  void TearDown() override { spine::RemoveFakeClock(); }
};

TEST_F(ClockPaceFrame, ShortFramesAreStretchedTo15Ms) {
  g_Clock.lastStamp = spine::Now();
  spine::Advance(4);
  const uint32_t stamp = Clock_PaceFrame(0);
  EXPECT_EQ(g_Clock.frameTime, 15);
  EXPECT_EQ(stamp, g_Clock.lastStamp);
  EXPECT_FLOAT_EQ(g_Clock.frameSeconds, 0.015f);
}

TEST_F(ClockPaceFrame, LongFramesAreMeasuredAndModeOneCounts66) {
  g_Clock.lastStamp = spine::Now();
  spine::Advance(40);
  Clock_PaceFrame(0);
  EXPECT_EQ(g_Clock.frameTime, 40);
  spine::Advance(500);
  Clock_PaceFrame(1);
  EXPECT_EQ(g_Clock.frameTime, 66);
  EXPECT_EQ(g_Clock.lastStamp, spine::Now());
}

TEST_F(ClockPaceFrame, WrapOfTheMillisecondClockIsOneShortFrame) {
  spine::InstallFakeClock(0xFFFFFFF0u);
  g_Clock.lastStamp = spine::Now();
  spine::Advance(0x20);  // wraps
  Clock_PaceFrame(0);
  EXPECT_EQ(g_Clock.frameTime, 0x20);
}

// A presentation fake that gives every frame a fixed length and ends the loop after a number
// of frames; it records the tick counter, the ticks and the fraction of every frame.
class FrameScript : public RecordingWorld {
 public:
  int framesLeft = 1;
  uint32_t frameLength = 62;
  std::vector<uint32_t> ticksAtFrame;
  std::vector<int32_t> ticksOfFrame;
  std::vector<float> fractions;
  int billboardSteps = 0;
  uint32_t endingTick = 0;  // the tick whose victory check ends the match (0: none)

  void Billboard_UpdateAll() override {
    ++billboardSteps;
    if (endingTick != 0 && g_Sim.tick == endingTick) g_Sim.gameEnd = kGameBackToMenu;
  }
  void Render_Frame(int fade) override {
    ticksAtFrame.push_back(g_Sim.tick);
    ticksOfFrame.push_back(g_Clock.ticksOfFrame);
    fractions.push_back(g_Clock.fraction);
    spine::Advance(frameLength);
    if (--framesLeft <= 0) g_Game.quitFlag = 1;
  }
};

class MusicScript : public RecordingSound {
 public:
  std::vector<uint32_t> playedAt;
  std::vector<int> speech;
  void Music_Play() override { playedAt.push_back(g_Sim.tick); }
  void Speech_Play(int entry) override { speech.push_back(entry); }
};

// A peer's session as the loop reads it: the released tick, the host's end and a lost connection.
class PeerSession : public RecordingSession {
 public:
  int Net_SessionLost() override { return lost; }
  int Net_HostEndedGame() override { return hostEnded; }
  uint32_t Net_ReleasedTick() override { return released; }
  int lost = 0;
  int hostEnded = 0;
  uint32_t released = 0;
};

class GameLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    spine::ResetProgramState();
    spine::InstallFakeClock();
    // As level preparation leaves it: the warm-up tick ran, the first frame counts 66 ms.
    g_Sim.tick = 1;
    g_Clock.accumulator = 0;
    g_Clock.frameTime = 0;
    Clock_PaceFrame(1);
  }
  void TearDown() override {
    spine::RemoveFakeClock();
    win_SetRoundingNearest();
  }
  FrameScript world;
  MusicScript sound;
  PeerSession peer;  // installed by the tests of a peer's loop
  spine::ScopedServices services{&world, nullptr, nullptr, &sound, nullptr};
};

TEST_F(GameLoop, FirstFrameRunsExactlyOneTick) {
  Game_RunLoop();
  ASSERT_EQ(world.ticksOfFrame.size(), 1u);
  EXPECT_EQ(world.ticksOfFrame[0], 1);
  EXPECT_EQ(g_Sim.tick, 2u);
  EXPECT_FLOAT_EQ(world.fractions[0], 4.0f / 62.0f);
  EXPECT_EQ(world.billboardSteps, 1);
}

TEST_F(GameLoop, PausedTicksAreConsumedNotReplayed) {
  g_Game.pauseFlag = 1;
  world.framesLeft = 1;
  world.frameLength = 124;
  Game_RunLoop();
  EXPECT_EQ(g_Sim.tick, 1u);  // the tick was consumed, the counter stood
  EXPECT_EQ(g_Clock.accumulator, 66);
  // Resume: the next frame (124 ms) owes 2 ticks by the accumulator (66 + 124 = 190), and only
  // those run; the paused one is not run again.
  g_Game.pauseFlag = 0;
  g_Game.quitFlag = 0;
  world.framesLeft = 1;
  Game_RunLoop();
  EXPECT_EQ(world.ticksOfFrame.back(), 2);
  EXPECT_EQ(g_Sim.tick, 3u);
  EXPECT_EQ(world.billboardSteps, 2);
}

TEST_F(GameLoop, LevelMusicStartsAtTick33Once) {
  g_Sim.chapter = 6;
  g_Sim.level = 2;
  world.framesLeft = 40;
  Game_RunLoop();
  ASSERT_EQ(sound.playedAt.size(), 1u);
  EXPECT_EQ(sound.playedAt[0], 33u);
  ASSERT_EQ(sound.speech.size(), 1u);
  EXPECT_EQ(sound.speech[0], 2 * 44 - 44);
  EXPECT_EQ(g_Game.musicStarted, 1);
}

TEST_F(GameLoop, ClientWaitsAtTheReleasedTickAndDrawsOn) {
  g_Sim.sessionRole = 2;
  peer.released = 8;
  Session_Install(&peer);
  world.framesLeft = 20;
  Game_RunLoop();
  EXPECT_EQ(g_Sim.tick, 8u);
  EXPECT_EQ(world.ticksAtFrame.size(), 20u);
  EXPECT_EQ(world.ticksOfFrame.back(), 0);
  EXPECT_FLOAT_EQ(world.fractions.back(), 61.0f / 62.0f);
}

TEST_F(GameLoop, ClientRunsFreelyAfterTheHostEndedTheGame) {
  g_Sim.sessionRole = 2;
  peer.released = 8;
  peer.hostEnded = 1;
  Session_Install(&peer);
  world.framesLeft = 20;
  Game_RunLoop();
  EXPECT_GT(g_Sim.tick, 8u);
}

TEST_F(GameLoop, EndsAtOnceOnALostSessionAndOnAGameEnd) {
  peer.lost = 1;
  Session_Install(&peer);
  Game_RunLoop();
  EXPECT_TRUE(world.ticksAtFrame.empty());
  peer.lost = 0;
  g_Sim.gameEnd = kGameAbandoned;
  Game_RunLoop();
  EXPECT_TRUE(world.ticksAtFrame.empty());
}

// A frame that owes two ticks, the first of which ends the match, runs only that one: the
// match ends at the same tick and with the same state at any frame rate.
TEST_F(GameLoop, NoTickRunsAfterTheTickThatEndedTheMatch) {
  world.frameLength = 124;
  world.framesLeft = 5;
  world.endingTick = 2;
  Game_RunLoop();
  ASSERT_EQ(world.ticksOfFrame.size(), 2u);
  EXPECT_EQ(world.ticksOfFrame[1], 2);  // the frame owed two ticks
  EXPECT_EQ(world.billboardSteps, 2);   // the first frame's tick and the ending one
  EXPECT_EQ(g_Sim.tick, 3u);
  EXPECT_EQ(g_Sim.gameEnd, kGameBackToMenu);
}

TEST_F(GameLoop, FrameWorkRunsInOrderAndLeavesTruncation) {
  class OrderUi : public RecordingUi {};
  OrderUi ui;
  Ui_Install(&ui);
  Ui_InstallHooks(&ui);
  Game_RunLoop();
  Ui_Install(nullptr);
  Ui_InstallHooks(nullptr);
  std::vector<std::string> frame;
  for (const std::string& s : SpineCallLog()) {
    if (s == "Sound_Update" || s == "Model_AnimateCastles" || s == "Render_Frame" ||
        s == "Hotkeys_Process") {
      frame.push_back(s);
    }
  }
  const std::vector<std::string> want = {"Sound_Update", "Model_AnimateCastles", "Hotkeys_Process"};
  EXPECT_EQ(frame, want);  // Render_Frame is the script's own and is not logged
  EXPECT_TRUE(win_IsRoundingTruncate());
}

}  // namespace
