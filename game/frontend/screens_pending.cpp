#include "game/frontend/screens_pending.h"

namespace fe {

int32_t g_MapChoice = -1;
uint8_t g_HotseatChosenProfiles[2] = {0, 1};

void HotseatSetup_Draw() {}
void ScenarioSelect_Load() {}
void ScenarioSelect_Draw() {}
void MedalsPage_Load() {}
void MedalsPage_Draw() {}
void CreditsPage_Load() {}
void CreditsPage_Draw() {}
void HighScorePage_Load() {}
void HighScorePage_Draw() {}
void RecordsPage_Load() {}
void RecordsPage_Draw() {}

}  // namespace fe
