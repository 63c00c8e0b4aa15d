// The match's own views as the whole program draws them, reached by the player's input: the
// placement screen's turning arrow while a farm is turned by the held button, the
// special-weapon screen's camera behind a zeppelin researched and built through the menus, and
// the castle view's orbit moved by the camera keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/core/tests/grab_views.h"
#include "game/core/tests/replay_run.h"
#include "game/core/tests/simrun_replay_check.h"
#include "game/sim/screen_types.h"
#include "tools/testkit/golden_picture.h"
#include "tools/testkit/scratch_folder.h"

namespace {

const std::string kGoldens = std::string(ZW_TEST_SOURCE_DIR) + "/golden";

// The pure red pixels (red 180 or more, green and blue below 60) of a 640 x 480 grab's window
// x0..x1, y0..y1: how many, and the box around them.
struct RedPixels {
  int count = 0;
  int x0 = 640, x1 = -1, y0 = 480, y1 = -1;
  double CentreX() const { return (x0 + x1) / 2.0; }
  double CentreY() const { return (y0 + y1) / 2.0; }
};
RedPixels RedIn(const std::string& grab, int x0, int x1, int y0, int y1) {
  int w = 0, h = 0;
  const std::vector<uint32_t> px = testkit::TgaPixels(grab, &w, &h);
  RedPixels red;
  EXPECT_TRUE(w == 640 && h == 480) << grab;
  if (w != 640 || h != 480) return red;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const uint32_t c = px[static_cast<size_t>(y) * w + x];
      if (((c >> 16) & 0xFF) < 180 || ((c >> 8) & 0xFF) >= 60 || (c & 0xFF) >= 60) continue;
      ++red.count;
      red.x0 = std::min(red.x0, x), red.x1 = std::max(red.x1, x);
      red.y0 = std::min(red.y0, y), red.y1 = std::max(red.y1, y);
    }
  }
  return red;
}

// A farm's ghost on the placement screen, at the pointer's square (430, 318) in the view from
// above: the 3D view's window of 100 pixels around it (x 330-530, y 218-418) holds no pure red
// while the pointer only hovers. Pressed there, the turning arrow stands in it: at least 100 red
// pixels, a sprite at least 12 pixels each way centred 40 pixels above the ghost's screen point
// (within 20 pixels of the pointer). Dragged right, the farm turns a quarter and the arrow
// stands 40 pixels right of the same point (its centre moved by 40 right and 40 down, within
// 2 pixels). The farm is ordered turned a quarter, and simrun plays the match alike.
TEST(ReplayRun, AFarmTurnedOnThePlacementScreenShowsItsTurningArrow) {
  testkit::ScratchFolder dir("Data");
  if (!CopySampleData(dir)) GTEST_SKIP() << "no sample data";
  const ReplayRun run = RunReplay(dir, kReplays + "placement_turn.txt", kReplayDeadline);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors.find("replay"), std::string::npos) << run.errors;  // played to its end
  constexpr int kX = 430, kY = 318;
  const auto window = [&](const char* grab) {
    return RedIn(dir.File(grab), kX - 100, kX + 100, kY - 100, kY + 100);
  };
  EXPECT_EQ(window("ghost.tga").count, 0) << "no arrow before the press";
  const RedPixels pressed = window("pressed.tga");
  const RedPixels turned = window("turned.tga");
  for (const RedPixels* arrow : {&pressed, &turned}) {
    ASSERT_GE(arrow->count, 100);
    EXPECT_GE(arrow->x1 - arrow->x0 + 1, 12);
    EXPECT_GE(arrow->y1 - arrow->y0 + 1, 12);
  }
  const double anchorX = pressed.CentreX(), anchorY = pressed.CentreY() + 40.0;
  EXPECT_NEAR(anchorX, kX, 20.0);
  EXPECT_NEAR(anchorY, kY, 20.0);
  EXPECT_NEAR(turned.CentreX(), anchorX + 40.0, 2.0) << "right of the ghost";
  EXPECT_NEAR(turned.CentreY(), anchorY, 2.0);
  testkit::ExpectMatchesGolden(dir.File("turned.tga"), kGoldens, "replay_placement_turned.tga");

  // The farm (18) entered the simulation with its quarter turn (the last argument).
  const std::string orders = testkit::ReadAll(dir.File(kReplayOrderLog));
  const size_t build = orders.find(" 1 build 18 ");
  ASSERT_NE(build, std::string::npos) << orders;
  const std::string line = orders.substr(build, orders.find('\n', build) - build);
  EXPECT_EQ(line.substr(line.size() - 2), " 1") << line;
  EXPECT_GE(ExpectSimrunPlaysTheSame(dir.Path().string()), 10u);
}

// The sample weapons and units are boxes of one brown wood (0x806040, lit): a pixel is of it
// when it is warm, red at least 40 above blue and not below green. The snowy field, the stone
// walls and the grey sky of the mission are not.
bool Wooden(uint32_t c) {
  const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  return r >= b + 40 && r >= g;
}
int WoodenIn(const std::vector<uint32_t>& px, int x0, int x1, int y0, int y1) {
  int n = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) n += Wooden(px[static_cast<size_t>(y) * 640 + x]) ? 1 : 0;
  }
  return n;
}

// A zeppelin researched, made room for and built through the menus of a campaign mission, then
// chosen in the weapon bar: its screen's camera stands 21 behind it and 11 above, looking down
// by 0.4, so its model fills the middle of the 3D view. In the 160 x 120 window around the
// view's middle (x 240-400, y 180-300) at least 80 % of the pixels are the model's wood, where
// the castle view grabbed just before shows stone (under 10 %); and along the row y 220 the
// model's wood through the middle reaches at least 100 pixels to either side, centred on the
// view within 16 pixels: the camera looks along the zeppelin from straight behind. The airship
// research, the scrap and the zeppelin's order entered the simulation, and simrun plays them
// alike.
TEST(ReplayRun, AZeppelinBuiltThroughTheMenusIsSeenFromBehindOnItsOwnScreen) {
  testkit::ScratchFolder dir("Data");
  if (!CopySampleData(dir)) GTEST_SKIP() << "no sample data";
  const ReplayRun run = RunReplay(dir, kReplays + "zeppelin_view.txt", kReplayDeadline);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors.find("replay"), std::string::npos) << run.errors;  // played to its end
  int w = 0, h = 0;
  const std::vector<uint32_t> castle = testkit::TgaPixels(dir.File("castle.tga"), &w, &h);
  ASSERT_TRUE(w == 640 && h == 480);
  const std::vector<uint32_t> view = testkit::TgaPixels(dir.File("zeppelin.tga"), &w, &h);
  ASSERT_TRUE(w == 640 && h == 480);
  constexpr int kWindow = 161 * 121;
  EXPECT_LT(WoodenIn(castle, 240, 400, 180, 300) * 10, kWindow);
  EXPECT_GE(WoodenIn(view, 240, 400, 180, 300) * 10, kWindow * 8);
  int left = 320, right = 320;
  while (left > 0 && Wooden(view[220 * 640 + left - 1])) --left;
  while (right < 639 && Wooden(view[220 * 640 + right + 1])) ++right;
  EXPECT_GE(320 - left, 100);
  EXPECT_GE(right - 320, 100);
  EXPECT_NEAR((left + right) / 2.0, 320.0, 16.0) << left << ".." << right;
  testkit::ExpectMatchesGolden(dir.File("zeppelin.tga"), kGoldens, "replay_zeppelin_view.tga");

  const std::string orders = testkit::ReadAll(dir.File(kReplayOrderLog));
  EXPECT_NE(orders.find(" 0 research 90\n"), std::string::npos) << orders;
  EXPECT_NE(orders.find(" 0 demolishobject "), std::string::npos) << orders;
  EXPECT_NE(orders.find(" 0 build 52 "), std::string::npos) << orders;
  const HashLog log = ReadHashLog(run.hashLog);
  EXPECT_EQ(log.match.rfind("match 4-1 ", 0), 0u) << log.match;
  EXPECT_GE(ExpectSimrunPlaysTheSame(dir.Path().string()), 660u);
}

// The castle view's camera keys, each held a known number of frames of the stepped clock, move
// the orbit of the grabbed frame (as the view log gives it) by the interface's table, for the
// frame time the clock gave: End farther by 80 a second up to the map's limit of 220, Home
// closer by 80, Left and Right turn by 2 radians a second, Up and Down tilt by 1; the camera of
// every grab stands on that orbit around one centre. The castle stands whole in the opening view
// (150 away, pitch 0.5) and, zoomed out, in the view at the limit once the camera has come to
// rest there. simrun plays the match alike.
TEST(ReplayRun, TheCastleViewsCameraKeysMoveTheOrbitByTheirRates) {
  testkit::ScratchFolder dir("Data");
  if (!CopySampleData(dir)) GTEST_SKIP() << "no sample data";
  const ReplayRun run = RunReplay(dir, kReplays + "castle_keys.txt", kReplayDeadline);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors.find("replay"), std::string::npos) << run.errors;  // played to its end

  std::map<std::string, FrameView> views;
  for (const GrabView& g : ReadViewLog(testkit::ReadAll(dir.File(kReplayViewLog))))
    views[g.grab] = g.view;
  for (const char* grab : {"first", "farther", "limit", "closer", "left", "right", "up", "down"})
    ASSERT_EQ(views.count(std::string(grab) + ".tga"), 1u) << grab;
  const FrameView& first = views["first.tga"];
  EXPECT_EQ(first.screen, kScreenCastleView);
  EXPECT_FLOAT_EQ(first.distance, 150.0f);
  EXPECT_FLOAT_EQ(first.pitch, 0.5f);
  // Each frame of the stepped clock lasts alike; the keys move by the last frame's time.
  const float t = first.seconds;
  EXPECT_GT(t, 0.0f);
  for (const auto& [grab, v] : views) EXPECT_FLOAT_EQ(v.seconds, t) << grab;

  struct Hold {
    const char* grab;
    const char* after;
    int frames;
    float farther, turn, tilt;  // a second
  };
  const Hold holds[] = {{"farther", "first", 40, 80, 0, 0}, {"limit", "farther", 40, 80, 0, 0},
                        {"closer", "limit", 25, -80, 0, 0}, {"left", "closer", 20, 0, -2, 0},
                        {"right", "left", 30, 0, 2, 0},     {"up", "right", 20, 0, 0, 1},
                        {"down", "up", 20, 0, 0, -1}};
  constexpr float kLimit = 220.0f;  // of every sample map
  for (const Hold& h : holds) {
    SCOPED_TRACE(h.grab);
    const FrameView& before = views[std::string(h.after) + ".tga"];
    const FrameView& now = views[std::string(h.grab) + ".tga"];
    const float seconds = h.frames * t;
    EXPECT_NEAR(now.distance, std::min(before.distance + h.farther * seconds, kLimit), 0.01f);
    EXPECT_NEAR(std::remainder(now.yaw - before.yaw - h.turn * seconds, 6.2831855f), 0.0f, 0.001f);
    EXPECT_NEAR(now.pitch, before.pitch + h.tilt * seconds, 0.001f);
  }
  EXPECT_FLOAT_EQ(views["limit.tga"].distance, kLimit) << "the second hold ran into the limit";
  EXPECT_LT(views["farther.tga"].distance, kLimit) << "the first did not";

  // Every grab's camera stands on its orbit around one centre, the first view's: the eye (the
  // camera's place in the world) is the centre moved back by the distance along the pitch and
  // the yaw, and the view looks at the centre.
  const auto eye = [](const FrameView& v, float out[3]) {
    for (int c = 0; c < 3; ++c)
      out[c] = -(v.rows[0][c] * v.position[0] + v.rows[1][c] * v.position[1] +
                 v.rows[2][c] * v.position[2]);
  };
  float centre[3];
  eye(first, centre);
  for (int c = 0; c < 3; ++c) centre[c] += first.distance * first.rows[2][c];
  for (const auto& [grab, v] : views) {
    SCOPED_TRACE(grab);
    float e[3];
    eye(v, e);
    const float level = std::cos(v.pitch) * v.distance;
    EXPECT_NEAR(e[0], centre[0] + std::sin(v.yaw) * level, 0.05f);
    EXPECT_NEAR(e[1], centre[1] - std::sin(v.pitch) * v.distance, 0.05f);  // y grows downwards
    EXPECT_NEAR(e[2], centre[2] - std::cos(v.yaw) * level, 0.05f);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(e[c] + v.distance * v.rows[2][c], centre[c], 0.05f);
  }

  EXPECT_GT(ExpectCastleWholeInGrab(dir.Path().string(), "first.tga"), 0);
  EXPECT_GT(ExpectCastleWholeInGrab(dir.Path().string(), "limit.tga"), 0);
  EXPECT_GE(ExpectSimrunPlaysTheSame(dir.Path().string()), 20u);
}

}  // namespace
