// The builders of the in-game screens that the screen switch and the popup commands call. The
// common controls are still a stand-in that lets a match be played through the popup menus: the
// castle view's click on the castle opens the castle popup.
#pragma once

#include <cstdint>

#include "game/ui/briefing_screens.h"
#include "game/ui/build_cursor.h"
#include "game/ui/overlay_screens.h"
#include "game/ui/placement_screen.h"
#include "game/ui/popup_rows.h"
#include "game/ui/ray_pick.h"
#include "game/ui/target_select.h"

namespace ui {

void Hud_BuildCommonControls();
// The other in-game screens.
void Hud_BuildBackButton();
void Hud_BuildSideButtons();
void Hud_BuildWeaponBar();
void Hud_BuildAimingControls();
void Hud_BuildSpecialWeaponControls();
void Hud_BuildMaintenanceControls();
void Hud_BuildTargetControls();
void Hud_BuildOptionsControls();

// The stand-in castle area of the castle view (the whole screen above the bottom bar).
constexpr int kStandInCastleHeight = 400;

}  // namespace ui
