// The builders of the in-game screens that the screen switch and the popup commands call.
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

// The game views' view area, message strip, tax buttons and castle plan, and on the castle
// view the four context buttons.
void Hud_BuildCommonControls();
void Hud_BuildBackButton();
void Hud_BuildSideButtons();
void Hud_BuildWeaponBar();
void Hud_BuildAimingControls();
void Hud_BuildSpecialWeaponControls();
void Hud_BuildMaintenanceControls();
void Hud_BuildTargetControls();
void Hud_BuildOptionsControls();

}  // namespace ui
