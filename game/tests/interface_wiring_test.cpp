// The head-up display in the real program reads what the simulation and the level keep: the
// subsystems are installed as the game program installs them, and the interface's figures are
// compared with the rules' own (reload span, hotseat countdown, superweapon countdown), the
// level's art reaches the HUD, and a chat line handed to the session shows in the ticker; and every
// screen type has its row in the screen table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "game/frontend/frontend_install.h"
#include "game/program/program_install.h"
#include "game/session/net_session.h"
#include "game/session/session_install.h"
#include "game/sim/sim_state.h"
#include "game/sim/tests/shot_test_support.h"
#include "game/sim/victory_statistics.h"
#include "game/sim/world_rules.h"
#include "game/sound/sound_install.h"
#include "game/ui/aiming_panel.h"
#include "game/ui/event_log.h"
#include "game/ui/hud_draw.h"
#include "game/ui/ui_install.h"
#include "game/widgets/hud_layout.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/screen_neighbours.h"
#include "game/widgets/screen_table.h"
#include "game/world/level_assets.h"
#include "game/world/shared_assets.h"
#include "game/world/world_install.h"

using namespace world;
using namespace session;

namespace {

void InstallAsTheGameDoes() { Program_InstallSubsystems(); }

// Installed as the game installs them, the interface and the front end have filled a row for
// every screen type between them, and the screens of the match are the interface's.
TEST(InterfaceWiring, EveryScreenTypeHasItsRowOnceTheSubsystemsAreInstalled) {
  InstallAsTheGameDoes();
  const int match[] = {kScreenGameMenu,     kScreenCastleView,    kScreenPlacement,
                       kScreenAiming,       kScreenSpecialWeapon, kScreenMaintenance,
                       kScreenTargetChoice, kScreenTutorial,      kScreenSpectator,
                       kScreenGameInfo,     kScreenBriefing,      kScreenGameOptions,
                       kScreenHelp};
  const int drawnInMenus[] = {kScreenHotseatSetup, kScreenMessage, kScreenNewPlayer,
                              kScreenScenarioSetup};
  for (int t = 0; t < kScreenTypeCount; ++t) {
    const widgets::ScreenRow* row = widgets::Screen_Row(t);
    ASSERT_NE(row, nullptr) << t;
    EXPECT_EQ(row->type, t);
    EXPECT_EQ(row->matchScreen, std::ranges::count(match, t) == 1) << t;
    EXPECT_EQ(row->draw != nullptr, std::ranges::count(drawnInMenus, t) == 1) << t;
    EXPECT_EQ(row->drawnOverLobby, t == kScreenNewPlayer) << t;
    if (row->matchScreen) {
      EXPECT_EQ(widgets::Screen_Owner(static_cast<ScreenType>(t)),
                widgets::ScreenOwner::kInterface);
    }
  }
  EXPECT_EQ(widgets::Screen_Row(kScreenTypeCount), nullptr);
}

// Every game type in the hotseat levels, a network match, a skirmish and a campaign mission,
// for a human and a computer player with two weapons.
TEST(InterfaceWiring, TheReloadBarSpansWhatTheRulesReloadForEveryGameType) {
  InstallAsTheGameDoes();
  struct Case {
    int chapter, level, gameType, computer;
  };
  const Case cases[] = {
      {5, 9, 0, 0}, {5, 9, 1, 0}, {5, 10, 2, 0}, {5, 12, 3, 0}, {7, 1, 0, 0}, {7, 1, 1, 0},
      {7, 1, 3, 0}, {8, 1, 0, 0}, {8, 1, 2, 0},  {8, 1, 0, 1},  {1, 1, 0, 0}, {5, 3, 0, 0},
  };
  for (const Case& c : cases) {
    for (int kind : {34, 40, 45, 49}) {
      ResetShotWorld();
      g_Sim.chapter = static_cast<int8_t>(c.chapter);
      g_Sim.level = static_cast<int8_t>(c.level);
      g_Sim.gameType = static_cast<uint8_t>(c.gameType);
      g_Players[0].computerSkill = static_cast<uint8_t>(c.computer);
      const uint8_t slot = PlaceWeapon(0, kind, 10, 10);
      g_Players[0].weaponCount = 2;
      const int16_t action = Action_New(kActFire, 0, slot, g_Sim.tick + 1, g_Sim.tick + 2);
      Weapon_StartReload(action);
      const int span = g_Players[0].weapons[slot].state & 0xFFF;
      EXPECT_EQ(ui::Hud_ReloadSpan(kind), span)
          << c.chapter << "-" << c.level << " type " << c.gameType << " kind " << kind
          << (Rules_IsArcadeVariant() ? " arcade" : "");
    }
  }
}

TEST(InterfaceWiring, TheCountdownsAreTheRulesValues) {
  InstallAsTheGameDoes();
  ResetShotWorld();
  g_Sim.chapter = 5;
  g_Sim.level = 9;
  g_Sim.hotseatTurnLength = 30;
  // Past the third handover: the fourth turn ends at 120 game seconds.
  struct Case {
    int turns;
    uint32_t seconds;
    int remaining;
  };
  for (const Case& c : {Case{0, 5, 25}, Case{1, 31, 29}, Case{3, 95, 25}, Case{3, 119, 1}}) {
    g_World.turnCounter = static_cast<int16_t>(c.turns);
    g_Sim.tick = c.seconds * 16 + 7;
    EXPECT_EQ(ui::Hud_PeriodRemaining(), c.remaining) << c.turns << " " << c.seconds;
  }
  for (int32_t& v : g_Sim.superweaponCountdown) v = -1;
  EXPECT_EQ(ui::Hud_SuperweaponShown(), -1);
  g_Sim.superweaponCountdown[2] = 40;
  g_Sim.superweaponCountdown[3] = 12;
  g_Sim.superweaponCountdown[1] = 0;
  EXPECT_EQ(ui::Hud_SuperweaponShown(), 3);
  for (int32_t& v : g_Sim.superweaponCountdown) v = -1;
}

// The level's fonts, dial, coats of arms and help picture and the shared health ramps, as the
// world's loaders keep them, are what the interface draws with.
TEST(InterfaceWiring, TheHudDrawsWithTheLevelsArt) {
  InstallAsTheGameDoes();
  const LevelHandles saved = g_LevelHandles;
  auto fake = [](uintptr_t n) { return n; };
  for (int i = 0; i < 4; ++i) {
    g_LevelHandles.fonts[i] = reinterpret_cast<FontHandle>(fake(0x1000 + i));
    g_LevelHandles.crests[i] = reinterpret_cast<TextureHandle>(fake(0x2000 + i));
  }
  g_LevelHandles.countDown = reinterpret_cast<TextureHandle>(fake(0x3000));
  g_LevelHandles.helpPicture = reinterpret_cast<TextureHandle>(fake(0x3001));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Level_HudFont(i), g_LevelHandles.fonts[i]);
    EXPECT_EQ(Level_CoatOfArms(i), g_LevelHandles.crests[i]);
  }
  EXPECT_EQ(Level_HudFont(4), nullptr);
  EXPECT_EQ(Level_CoatOfArms(-1), nullptr);
  EXPECT_EQ(Level_CountdownDial(), g_LevelHandles.countDown);
  EXPECT_EQ(Level_HelpPicture(), g_LevelHandles.helpPicture);
  EXPECT_EQ(UiFont_Outlined(), g_LevelHandles.fonts[0]);
  g_LevelHandles = saved;
  for (int i : {0, 1, 128, 255}) {
    g_UiColourRamps[0][i] = 0xFF000000u + static_cast<uint32_t>(i);
    g_UiColourRamps[1][i] = 0xFF100000u + static_cast<uint32_t>(i);
    EXPECT_EQ(widgets::Hud_PieceRamp(i), g_UiColourRamps[0][i]);
    EXPECT_EQ(widgets::Hud_WeaponRamp(i), g_UiColourRamps[1][i]);
  }
}

// A line the session hands on (a peer's chat, the local one sent, a "has left" line) shows in
// the ticker in the colour row it came with.
TEST(InterfaceWiring, ASessionTickerLineShowsInTheTicker) {
  InstallAsTheGameDoes();
  ui::ChatTicker_Reset();
  ASSERT_NE(Net_UiHooks().tickerLine, nullptr);
  Net_UiHooks().tickerLine("Sigrun: Hallo", 40, 2);
  const int newest = ui::g_ChatTicker.newest;
  ASSERT_GE(newest, 0);
  EXPECT_EQ(std::string(ui::ChatTicker_Text(newest)), "Sigrun: Hallo");
  EXPECT_EQ(ui::ChatTicker_Colour(newest), 2);
  ui::ChatTicker_Reset();
}

}  // namespace
