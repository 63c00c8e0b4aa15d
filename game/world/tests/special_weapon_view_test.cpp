// The special-weapon screen reached as a player reaches it: the castle view open, the weapon
// key of the castle's zeppelin pressed; the screen switch opens the zeppelin's view and the
// camera flies behind it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/core/game_clock.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/command_handlers.h"
#include "game/ui/hotkeys.h"
#include "game/ui/screen_switch.h"
#include "game/ui/ui_state.h"
#include "game/world/camera.h"
#include "game/world/castle_nodes.h"
#include "game/world/tests/battlefield_fixture.h"
#include "platform/window/keyboard.h"

using namespace world;

namespace {

constexpr uint32_t kSeed = 1234;

TEST(SpecialWeaponView, TheZeppelinsKeyOpensItsViewWithTheCameraBehindIt) {
  worldtest::Battlefield field;
  std::string why;
  ASSERT_TRUE(field.OpenMatch(kSeed, 16, &why)) << why;
  const int p = g_Sim.localPlayer & 3;
  const PlayerRecord& r = g_Players[p];
  const int slot = field.BuildLocalWeapon(kinds::kZeppelin, [&](int i) {
    return g_PlayerSceneNodes[p].weaponModel[i] && r.weapons[i].u.timer == 0;
  });
  ASSERT_GE(slot, 0) << "the castle built its zeppelin";
  int nth = -1;
  for (int n = 0; n < 8 && nth < 0; ++n) nth = ui::Weapon_NthOfLocal(n) == slot ? n : -1;
  ASSERT_GE(nth, 0) << "the zeppelin has a weapon key";

  Keys_SetDefaults();
  ui::Screen_SetType(kScreenCastleView);
  field.Settle();
  // The weapon key, held over two frames as a player presses it.
  const int key = g_KeyBindings[kKeyWeapon1 + nth];
  g_Input.keyDown[key] = 1;
  g_Clock.frameSeconds = 0.05f;
  ui::Hotkeys_Process();
  field.Frame(0.05f);
  g_Input.keyDown[key] = 0;
  ASSERT_EQ(ui::ML_MenueTyp, kScreenSpecialWeapon);
  EXPECT_EQ(ui::g_Ui.selectedWeapon, slot);
  field.Settle();

  // Behind the zeppelin along its heading, 21 back and 11 above it, looking down by 0.4.
  const WeaponSlot& w = r.weapons[slot];
  ASSERT_EQ(w.unitWord & 0x1000, 0) << "on the ground";
  const float a = static_cast<float>((w.unitWord - 1024) & 0xFFF) * 6.2831855f / 4096.0f;
  const float* n = g_PlayerSceneNodes[p].weaponModel[slot]->translation;
  EXPECT_NEAR(g_Camera.targetPosition[0], n[0] + std::sin(a) * 21.0f, 0.01f);
  EXPECT_NEAR(g_Camera.targetPosition[1], n[1] - 11.0f, 0.01f);
  EXPECT_NEAR(g_Camera.targetPosition[2], n[2] - std::cos(a) * 21.0f, 0.01f);
  EXPECT_NEAR(g_Camera.targetAngles[0], 0.4f, 0.001f);
  ui::ML_MenueTyp = 0;
}

}  // namespace
