// Screens the menu frame reaches that are not built yet: the scenario and hotseat set-up
// screens, the scenario select page and the extra pages. Each stands in by name and does
// nothing, so the menu frame's order of branches runs as it will once they land.
#pragma once

#include <cstdint>

namespace fe {

void ScenarioSetup_Draw();
void HotseatSetup_Draw();
void ScenarioSelect_Load();
void ScenarioSelect_Draw();
void MedalsPage_Load();
void MedalsPage_Draw();
void CreditsPage_Load();
void CreditsPage_Draw();
void HighScorePage_Load();
void HighScorePage_Draw();
void RecordsPage_Load();
void RecordsPage_Draw();

// Slot kind of each player slot (-1 none) and the two hotseat players' chosen profiles, as the
// set-up screens will keep them.
extern int8_t g_SlotKind[4];
extern uint8_t g_HotseatChosenProfiles[2];

}  // namespace fe
