// The maintenance page: five groups of the player's objects (keep, walls and towers, workshops,
// economy, weapons) with their number, average health and upgrade level, and the budget.
#pragma once

#include <cstdint>

namespace ui {

struct MaintenanceGroup {
  int32_t health = 0;  // the sum while counting, then the average (0-255)
  uint8_t count = 0;
  uint8_t icon = 0;
};
extern MaintenanceGroup g_MaintenanceGroups[5];
// The page's five upgrade levels as the player edits them, read from the rules when it opens
// and ordered as the player's upgrade setting.
extern uint8_t g_UpgradeEdit[5];

// Counts the local player's objects into the five groups.
void Maintenance_Count();

void Hud_DrawMaintenancePanel();

}  // namespace ui
