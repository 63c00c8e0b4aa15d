// Colours the running match gives the world through the installed world subsystem: a rain
// spell darkens the fire pots' glows while it falls.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/world/billboard_pools.h"
#include "game/world/castle_nodes.h"
#include "game/world/tests/battlefield_fixture.h"

using namespace world;

namespace {

constexpr uint32_t kSeed = 1234;

// The glow of a fire pot on a built fire catapult burns white, goes black while a rain spell
// falls on the field, and burns again when the rain has ended.
TEST(FirePotRain, ARainSpellDarkensTheFirePotGlowsWhileItFalls) {
  worldtest::Battlefield field;
  std::string why;
  ASSERT_TRUE(field.OpenMatch(kSeed, 16, &why)) << why;
  const int p = g_Sim.localPlayer & 3;
  const int slot = field.BuildLocalWeapon(
      kinds::kFireCatapult, [&](int i) { return g_PlayerSceneNodes[p].weaponFirePot[i]; });
  ASSERT_GE(slot, 0) << "the castle built its fire catapult";
  // The glow's colour after a tick and a frame, once its pot is back on its arm: a pot in the
  // air (kind 4) is dark whatever the weather, and the computer fires its catapult.
  auto glow = [&]() {
    for (int t = 0; t < 2000; ++t) {
      field.Tick();
      const FirePotGlow g = g_PlayerSceneNodes[p].weaponFirePot[slot];
      if (g && static_cast<const Billboard*>(g)->kind != 4) break;
    }
    field.Frame(0.05f);
    const FirePotGlow g = g_PlayerSceneNodes[p].weaponFirePot[slot];
    if (!g || static_cast<const Billboard*>(g)->kind == 4) return 0u;
    return static_cast<const Billboard*>(g)->sprite.color;
  };
  ASSERT_EQ(Level_Current().rainSpells, 0);
  EXPECT_EQ(glow(), 0xFFFFFFFFu) << "a dry field";

  const int enemy = (p + 1) & 3;
  Cmd_CastSpell(enemy, p, 112, 1);
  int t = 0;
  while (Level_Current().rainSpells == 0 && t++ < 400) field.Tick();
  ASSERT_NE(Level_Current().rainSpells, 0) << "the rain falls";
  EXPECT_EQ(glow(), 0xFF000000u) << "dark under the rain";
  ASSERT_NE(Level_Current().rainSpells, 0) << "still raining";
  t = 0;
  while (Level_Current().rainSpells != 0 && t++ < 20000) field.Tick();
  ASSERT_EQ(Level_Current().rainSpells, 0) << "the rain has ended";
  EXPECT_EQ(glow(), 0xFFFFFFFFu) << "alight again";
}

}  // namespace
