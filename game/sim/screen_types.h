// Every screen of the game, in a match and in the menus: the values of the screen type byte
// (ML_MenueTyp). A new screen gets its name here, its owner in the screen table
// (game/widgets/screen_table.h) and its row in the owner's rows, which fail to compile while a
// type of the owner has no row.
#pragma once

#include <cstdint>

enum ScreenType : uint8_t {
  kScreenDebug = 0,
  kScreenGameMenu = 1,
  kScreenCastleView = 2,
  kScreenPlacement = 3,
  kScreenAiming = 4,
  kScreenUnused = 5,
  kScreenSpecialWeapon = 6,
  kScreenMaintenance = 7,
  kScreenHotseatSetup = 8,
  kScreenMainMenu = 9,
  kScreenTargetChoice = 10,
  kScreenTutorial = 11,
  kScreenLanBrowser = 12,
  kScreenLobby = 13,
  kScreenHostGame = 14,
  kScreenMessage = 15,
  kScreenSpectator = 16,
  kScreenGameInfo = 17,
  kScreenBriefing = 18,
  kScreenNewPlayer = 19,
  kScreenScenarioSetup = 20,
  kScreenGameOptions = 21,
  kScreenHelp = 22,
};

constexpr int kScreenTypeCount = 23;

// Any byte may be stored as the screen type; one past the named types builds nothing.
constexpr bool Screen_IsNamedType(int type) { return type >= 0 && type < kScreenTypeCount; }

// The three game views the switch remembers as the last one left.
constexpr bool Screen_IsGameView(int type) {
  return type == kScreenCastleView || type == kScreenAiming || type == kScreenSpecialWeapon;
}
static_assert(kScreenHelp + 1 == kScreenTypeCount, "the count follows the last type");

// The key the shell sends the screen switch once a level is loaded: the match view opens.
constexpr int kScreenKeyLevelLoaded = 216;
