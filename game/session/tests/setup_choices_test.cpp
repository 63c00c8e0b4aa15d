// The match set-up takes the rule options the set-up screens hold.
#include <gtest/gtest.h>

#include "game/session/match_handshake.h"
#include "game/sim/frontend_hooks.h"

namespace {

class ScreensWithOptions : public FrontendHooks {
 public:
  int Setup_GetGameType() override { return 1; }
  int Setup_GetSwitch(int n) override { return n == 3 ? 0 : 1; }
  // A counter of -1 leaves the choice as it was, which the test shows with counter 7 keeping its
  // 4.
  int Setup_GetCounter(int n) override { return n == 7 ? -1 : 100 + n; }
  int Setup_GetMapNumber() override { return 13; }
};

TEST(SetupChoicesTest, TheScreensOptionsReachTheMatchSetUp) {
  ScreensWithOptions screens;
  Frontend_InstallHooks(&screens);
  SetupChoices c;
  c.counters[7] = 4;
  Net_TakeSetupChoices(&c);
  // screens is a local object, so the hooks must be dropped before it goes out of scope; the next
  // test also counts on none being installed.
  Frontend_InstallHooks(nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(c.switches[i], i == 3 ? 0 : 1) << i;
  for (int i = 0; i < 9; ++i) EXPECT_EQ(c.counters[i], i == 7 ? 4 : 100 + i) << i;
  EXPECT_EQ(c.gameType, 1);
  EXPECT_EQ(c.map, 13);
}

TEST(SetupChoicesTest, WithoutScreensTheChoicesStay) {
  // Holds the default values to compare with; the other object's map is changed to 5 to show that
  // an existing choice survives as well.
  const SetupChoices before;
  SetupChoices c;
  c.map = 5;
  Net_TakeSetupChoices(&c);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(c.switches[i], before.switches[i]) << i;
  for (int i = 0; i < 9; ++i) EXPECT_EQ(c.counters[i], before.counters[i]) << i;
  EXPECT_EQ(c.gameType, 2);
  EXPECT_EQ(c.map, 5);
}

}  // namespace
