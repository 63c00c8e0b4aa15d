// A player's fire order in the real program: the subsystems are installed as the game program
// installs them. The interface asks the rules whether the weapon may fire; an accepted order
// goes as its game event through the local loopback and its shot starts at the next tick, paid
// once; a refused one is told by the interface (an event log line with its notification, and
// the refusal sample) and never reaches the rules: no order is noted, nothing is paid or booked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/frontend/frontend_install.h"
#include "game/program/program_install.h"
#include "game/session/session_install.h"
#include "game/sim/order_listener.h"
#include "game/sim/player_commands.h"
#include "game/sim/sound_hooks.h"
#include "game/sim/tests/shot_test_support.h"
#include "game/sim/ui_hooks.h"
#include "game/sound/sound_install.h"
#include "game/ui/command_handlers.h"
#include "game/ui/ui_install.h"
#include "game/world/world_install.h"

namespace {

void InstallAsTheGameDoes() { Program_InstallSubsystems(); }

// The event log's notification as a line is posted, and the refusal.
constexpr int kLogLine = 0x39;
constexpr int kRefusal = 0x35;

// The samples the interface asks the sound for (a machine without a sound card plays none).
struct HeardSamples : SoundHooks {
  std::vector<int> samples;
  void Sound_PlaySample(int sample) override { samples.push_back(sample); }
};

std::vector<std::string> g_Noted;
void Note(int player, const char* command, const int* args, int count) {
  std::string s = std::to_string(player) + " " + command;
  for (int i = 0; i < count; ++i) s += " " + std::to_string(args[i]);
  g_Noted.push_back(s);
}

std::vector<int16_t> FireActions(int slot) {
  std::vector<int16_t> out;
  for (int16_t a : ActionsOfType(kActFire)) {
    if (g_Actions.records[a].slot == slot && g_Actions.records[a].subtype == 0) out.push_back(a);
  }
  return out;
}

class OrderPath : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallAsTheGameDoes();
    heard_.samples.clear();
    Sound_InstallHooks(&heard_);
    ResetShotWorld();
    g_Sim.localPlayer = 0;
    slot_ = PlaceWeapon(0, kinds::kCannon, 10, 10);  // a cannon of the human player 0
    WeaponSlot& s = g_Players[0].weapons[slot_];
    s.w.power = 120;
    s.w.targetOrientation = s.w.orientation;
    g_Players[0].gold = 5000;
    g_Noted.clear();
    Orders_SetListener(Note);
  }
  void TearDown() override {
    Orders_SetListener(nullptr);
    Sound_InstallHooks(nullptr);
  }
  HeardSamples heard_;
  int slot_ = 0;
};

TEST_F(OrderPath, AnAcceptedFireActsAtTheNextTickAndAPressWhileItIsUnderWayIsRefused) {
  ASSERT_EQ(Weapon_FireVerdict(0, slot_), FireVerdict::kFire);
  const uint32_t given = g_Sim.tick;
  ui::Control_FireWeapon(slot_);
  // Booked as the order was given: paid once, the shot starting at the next tick.
  const std::vector<int16_t> fires = FireActions(slot_);
  ASSERT_EQ(fires.size(), 1u);
  EXPECT_EQ(g_Actions.records[fires[0]].startTick, static_cast<int32_t>(given + 1));
  const int32_t paid = 5000 - g_Players[0].gold;
  EXPECT_GT(paid, 0);
  EXPECT_EQ(g_Noted, (std::vector<std::string>{"0 fire " + std::to_string(slot_)}));
  EXPECT_EQ(std::count(heard_.samples.begin(), heard_.samples.end(), 0x35), 0);

  // Pressed again before the shot is launched: the interface tells, the rules see nothing.
  ASSERT_EQ(Weapon_FireVerdict(0, slot_), FireVerdict::kReloading);
  heard_.samples.clear();
  ui::Control_FireWeapon(slot_);
  EXPECT_EQ(FireActions(slot_).size(), 1u);
  EXPECT_EQ(5000 - g_Players[0].gold, paid);
  EXPECT_EQ(g_Noted.size(), 1u);
  EXPECT_EQ(heard_.samples, (std::vector<int>{kLogLine, kRefusal}));

  // The shot leaves at the tick it was booked for.
  RunTicks(1);
  EXPECT_FALSE(ActionsOfType(kActProjectileFlight).empty());
}

TEST_F(OrderPath, EveryRefusalIsToldByTheInterfaceAndNeverReachesTheRules) {
  struct Case {
    const char* what;
    void (*set)(WeaponSlot& s);
    std::vector<int> heard;  // the event log's line, then the refusal; no line without power
  } const cases[] = {
      {"reloading", [](WeaponSlot& s) { s.state |= 5; }, {kLogLine, kRefusal}},
      {"turning", [](WeaponSlot& s) { s.w.targetOrientation ^= 1; }, {kLogLine, kRefusal}},
      {"no power", [](WeaponSlot& s) { s.w.power = 0; }, {kRefusal}},
      {"start delay",
       [](WeaponSlot&) { Level_Current().startDelay[0] = 10; },
       {kLogLine, kRefusal}},
      {"powder ban", [](WeaponSlot&) { Level_Current().powderBan = 1; }, {kLogLine, kRefusal}},
      {"gold", [](WeaponSlot&) { g_Players[0].gold = 10; }, {kLogLine, kRefusal}},
  };
  for (const Case& c : cases) {
    SetUp();
    WeaponSlot& s = g_Players[0].weapons[slot_];
    c.set(s);
    const int32_t gold = g_Players[0].gold;
    ui::Control_FireWeapon(slot_);
    EXPECT_TRUE(FireActions(slot_).empty()) << c.what;
    EXPECT_EQ(g_Players[0].gold, gold) << c.what;
    EXPECT_TRUE(g_Noted.empty()) << c.what;
    EXPECT_EQ(heard_.samples, c.heard) << c.what;
  }
  // At night on a level that forbids it: the night line, no sample.
  SetUp();
  g_Sim.night = 1;
  Level_Current().noNightFire = 1;
  ui::Control_FireWeapon(slot_);
  EXPECT_TRUE(FireActions(slot_).empty());
  EXPECT_TRUE(g_Noted.empty());
  EXPECT_EQ(heard_.samples, (std::vector<int>{kLogLine}));
}

}  // namespace
