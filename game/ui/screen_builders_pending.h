// The builders of the in-game screens that the screen switch and the popup commands call. Until
// those screens are built they create nothing, except two stand-ins that let a match be played
// through the popup menus: the castle view's click on the castle opens the castle popup, and the
// popup screen shows its rows as hot areas.
#pragma once

#include <cstdint>

#include "game/ui/briefing_screens.h"
#include "game/ui/build_cursor.h"
#include "game/ui/help_spectator.h"
#include "game/ui/placement_screen.h"
#include "game/ui/ray_pick.h"
#include "game/ui/target_select.h"

namespace ui {

void Hud_BuildCommonControls();
void Hud_BuildPopupRows();
// The other in-game screens.
void Hud_BuildBackButton();
void Hud_BuildSideButtons();
void Hud_BuildWeaponBar();
void Hud_BuildAimingControls();
void Hud_BuildSpecialWeaponControls();
void Hud_BuildMaintenanceControls();
void Hud_BuildTargetControls();
void Hud_BuildOptionsControls();

// The stand-in rows of the popup screen: x, the first row's y and the row pitch (pixels).
constexpr int kStandInRowX = 40;
constexpr int kStandInRowY = 100;
constexpr int kStandInRowWidth = 240;
constexpr int kStandInRowHeight = 24;
// The stand-in castle area of the castle view (the whole screen above the bottom bar).
constexpr int kStandInCastleHeight = 400;

}  // namespace ui
