// Screens the menu frame reaches that are not built yet: the scenario and hotseat set-up
// screens, the scenario select page and the extra pages. Each stands in by name and does
// nothing, so the menu frame's order of branches runs as it will once they land.
#pragma once

#include <cstdint>

namespace fe {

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
// The scenario select page's map choice: -1 random, 0-27 the map list's row minus one.
extern int32_t g_MapChoice;

// The two hotseat players' chosen profiles, as the hotseat set-up will keep them.
extern uint8_t g_HotseatChosenProfiles[2];

}  // namespace fe
