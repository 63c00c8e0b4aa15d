// The screen table: one row per screen type with the steps the interface's screen switch and the
// front end's menu frame run for it. Each screen belongs to one subsystem, which fills the rows of
// its own screens when it installs (the interface its screens of the match, the front end its
// menu screens); the switch and the menu frame read the rows and reach no other subsystem's
// screens by name. A subsystem's rows are checked at compile time with
// static_assert(widgets::Screens_Problem(rows, owner) == nullptr) and again when filled.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "game/sim/screen_types.h"

namespace widgets {

enum class ScreenOwner : uint8_t { kInterface, kFrontend };

// Who fills the row of each screen type. The switch names every type and has no default, so a
// new type does not build without its owner.
constexpr ScreenOwner Screen_Owner(ScreenType type) {
  switch (type) {
    case kScreenHotseatSetup:
    case kScreenLanBrowser:
    case kScreenLobby:
    case kScreenHostGame:
    case kScreenMessage:
    case kScreenNewPlayer:
    case kScreenScenarioSetup: return ScreenOwner::kFrontend;
    case kScreenDebug:
    case kScreenGameMenu:
    case kScreenCastleView:
    case kScreenPlacement:
    case kScreenAiming:
    case kScreenUnused:
    case kScreenSpecialWeapon:
    case kScreenMaintenance:
    case kScreenMainMenu:  // the interface's popup is the main menu
    case kScreenTargetChoice:
    case kScreenTutorial:
    case kScreenSpectator:
    case kScreenGameInfo:
    case kScreenBriefing:
    case kScreenGameOptions:
    case kScreenHelp: return ScreenOwner::kInterface;
  }
  return ScreenOwner::kInterface;
}

struct ScreenRow {
  int type;         // a ScreenType
  void (*leave)();  // run when the switch leaves the screen; null: nothing
  void (*build)();  // creates the screen's widgets after the switch stored its type
  // The menu frame's own draw step while the screen is current; null: the frame draws the
  // main menu's popup or page (a screen of the match is drawn by the battlefield frame).
  void (*draw)();
  bool drawnOverLobby;  // its draw step runs even while the lobby is open
  bool matchScreen;     // a screen of a running match, built with the level's sheets
};

// What is wrong with an owner's rows, or null when they are exactly its screens: each row a named
// type of that owner, none twice, none of the owner's types left out.
constexpr const char* Screens_Problem(std::span<const ScreenRow> rows, ScreenOwner owner) {
  std::array<bool, kScreenTypeCount> seen{};
  for (const ScreenRow& row : rows) {
    if (!Screen_IsNamedType(row.type)) return "a row's type is past the screen types";
    const auto t = static_cast<size_t>(row.type);
    if (Screen_Owner(static_cast<ScreenType>(row.type)) != owner)
      return "a row belongs to the other subsystem's screens";
    if (seen[t]) return "a screen type has two rows";
    seen[t] = true;
  }
  for (size_t t = 0; t < seen.size(); ++t) {
    if (Screen_Owner(static_cast<ScreenType>(t)) == owner && !seen[t])
      return "a screen type of the owner has no row";
  }
  return nullptr;
}

// Fills the owner's rows, replacing what it filled before. Rows with a problem fill nothing and
// end the program with the problem on standard error: a screen without its steps cannot be shown.
void Screens_Fill(ScreenOwner owner, std::span<const ScreenRow> rows);
// Empties the owner's rows (its screens then build and draw nothing).
void Screens_Clear(ScreenOwner owner);

// The row of a type; null for a byte past the named types or a row its owner has not filled
// (such a type builds and draws nothing).
const ScreenRow* Screen_Row(int type);

// The screen types of a running match (game views, pages and overlays).
bool Screen_IsMatchScreen(int type);

}  // namespace widgets
