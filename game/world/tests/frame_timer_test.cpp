// The frame time a player and a test can read: with ZW_FRAME_TIME set the real frame of the
// sample battlefield is timed, the means of each window of frames go to standard error and show
// in the top left corner; without it nothing is measured, said or drawn.
#include "game/world/frame_timer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "game/sim/ui_hooks.h"
#include "game/world/tests/battlefield_fixture.h"
#include "tools/testkit/golden_picture.h"
#include "tools/testkit/scratch_folder.h"
#include "tools/testkit/screen_type.h"

using namespace world;

namespace {

constexpr uint32_t kSeed = 1234;

std::vector<uint32_t> GrabPixels(worldtest::Battlefield& field, const testkit::ScratchFolder& dir,
                                 int* width, int* height) {
  const std::string grab = field.Grab(dir.Path());
  if (grab.empty()) return {};
  return testkit::TgaPixels(grab, width, height);
}

// Pixels that differ inside the box [x0, x1) x [y0, y1), and outside it.
struct Differences {
  int inside = 0, outside = 0;
};
Differences Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width,
                    int x0, int y0, int x1, int y1) {
  Differences d;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] == b[i]) continue;
    const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
    (x >= x0 && x < x1 && y >= y0 && y < y1 ? d.inside : d.outside)++;
  }
  return d;
}

class FrameTime : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("ZW_FRAME_TIME");
    FrameTimer_Reset();
    std::string why;
    ASSERT_TRUE(field.OpenMatch(kSeed, 160, &why)) << why;
    SetScreenTypeForTest(kScreenCastleView);
    field.Orbit(0.55f, 0.6f, 420.0f);
    field.Settle();
  }
  void TearDown() override {
    unsetenv("ZW_FRAME_TIME");
    FrameTimer_Reset();
    SetScreenTypeForTest(0);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) field.Frame(0.0f);
  }
  worldtest::Battlefield field;
  testkit::ScratchFolder scratch;
};

TEST_F(FrameTime, EachWindowOfFramesIsReportedAndShownInTheCorner) {
  int width = 0, height = 0;
  Frames(1);
  const std::vector<uint32_t> plain = GrabPixels(field, scratch, &width, &height);
  ASSERT_FALSE(plain.empty());

  setenv("ZW_FRAME_TIME", "1", 1);
  ::testing::internal::CaptureStderr();
  Frames(2 * kFrameTimeWindow + 1);
  const std::string said = ::testing::internal::GetCapturedStderr();
  // Each report is one whole line: "frame time N frames: W ms wall, C ms game thread".
  int lines = 0;
  std::istringstream reports(said);
  for (std::string l; std::getline(reports, l);) {
    int frames = 0;
    double wall = 0.0, cpu = 0.0;
    char tail[16] = {};
    if (std::sscanf(l.c_str(), "frame time %d frames: %lf ms wall, %lf ms game %15s", &frames,
                    &wall, &cpu, tail) != 4) {
      continue;
    }
    ++lines;
    EXPECT_STREQ(tail, "thread");
    EXPECT_EQ(frames, kFrameTimeWindow);
    EXPECT_GT(wall, 0.0);
  }
  EXPECT_EQ(lines, 2) << said;
  const FrameTimeMeans m = FrameTimer_Means();
  EXPECT_EQ(m.frames, kFrameTimeWindow);
  EXPECT_GT(m.wallMs, 0.0);
  EXPECT_GT(m.cpuMs, 0.0);
  // One thread's CPU time cannot run ahead of the real time it took (timer grain aside).
  EXPECT_LE(m.cpuMs, m.wallMs * 1.05 + 0.5);

  const std::vector<uint32_t> shown = GrabPixels(field, scratch, &width, &height);
  ASSERT_EQ(shown.size(), plain.size());
  const Differences d = Compare(plain, shown, width, 0, 0, 200, 40);
  EXPECT_GT(d.inside, 20) << "no figure in the top left corner";
  EXPECT_EQ(d.outside, 0) << "the figure changed the frame outside its corner";
}

TEST_F(FrameTime, NothingIsMeasuredSaidOrDrawnWithoutTheSetting) {
  int width = 0, height = 0;
  Frames(1);
  const std::vector<uint32_t> before = GrabPixels(field, scratch, &width, &height);
  setenv("ZW_FRAME_TIME", "0", 1);  // "0" is off too
  ::testing::internal::CaptureStderr();
  Frames(kFrameTimeWindow + 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr().find("frame time"), std::string::npos);
  EXPECT_EQ(FrameTimer_Means().frames, 0);
  const std::vector<uint32_t> after = GrabPixels(field, scratch, &width, &height);
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before, after);
}

}  // namespace
