// The screen table: one row per screen type with the steps the screen switch and the menu
// frame run for it. A new screen adds its row in screen_table.cpp; a type without its row, or
// rows out of order, fail to compile.
#pragma once

#include "game/sim/screen_types.h"

namespace ui {

struct ScreenRow {
  ScreenType type;
  void (*leave)();  // run when the switch leaves the screen; null: nothing
  void (*build)();  // creates the screen's widgets after the switch stored its type
  // The menu frame's own draw step while the screen is current; null: the frame draws the
  // main menu's popup or page (a screen of the match is drawn by the battlefield frame).
  void (*draw)();
  bool drawnOverLobby;  // its draw step runs even while the lobby is open
  bool matchScreen;     // a screen of a running match, built with the level's sheets
};

// The row of a named type; null for a byte past them (such a type builds nothing).
const ScreenRow* Screen_Row(int type);

// The screen types of a running match (game views, pages and overlays).
bool Screen_IsMatchScreen(int type);

}  // namespace ui
