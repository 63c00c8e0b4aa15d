// What the simulation asks of the in-game interface: the screen switch, the popup and cursor
// refresh, the event log, and the changes a rule makes to the view (View_Take). The rules read
// the view only from LocalView (game/sim/local_view.h), never the interface's own record
// (game/ui/ui_state.h); the interface never writes a value a rule reads, it issues commands.
// Without the interface (simrun, tests) the screen switch keeps the screen type, the rest does
// nothing.
#pragma once

#include <cstdint>

#include "game/sim/event_log_messages.h"
#include "game/sim/screen_types.h"
#include "game/sim/seam.h"

struct LocalView;

// The default screen switch keeps the screen type and builds nothing: the type the other rooms
// read in runs without the interface (the interface keeps its own).
uint8_t Ui_KeptScreenType();
void Ui_SetKeptScreenType(int type);

// clang-format off
#define ZW_UI_HOOKS(X, ZW_C) \
  X(ZW_C, void, Screen_SetType, (int type), (type), Ui_SetKeptScreenType(type)) \
  X(ZW_C, void, Popup_Rebuild, (int force), (force), ) \
  X(ZW_C, void, Cursor_ValidatePlacement, (), (), ) \
  X(ZW_C, void, Cursor_Refresh, (), (), ) \
  X(ZW_C, void, EventLog_Post, (int message, int a, int b, int c), (message, a, b, c), ) \
  /* A rule changed the fields of the view named by the bits (LocalViewField). */ \
  X(ZW_C, void, View_Take, (const LocalView& view, uint32_t fields), (view, fields), )
// clang-format on

class UiHooks {
 public:
  virtual ~UiHooks() = default;
  ZW_UI_HOOKS(ZW_SEAM_METHOD, _)
};

// Makes the given hooks those in force (not owned; null restores the defaults).
ZW_SEAM_INSTALLER(UiHooks, ZW_UI_HOOKS, Ui_InstallHooks)

ZW_UI_HOOKS(ZW_SEAM_CALL, _)
