// The scenario select page, sub-screen 5 of the main menu: the quick way into a match against
// computer opponents. The player picks a mode, one to three opponents and their level, a
// faction and a map, then starts at once, goes on to the scenario set-up screen or leaves.
// The choices outlive the page: the mode, opponents, level and faction in g_QuickMatch, the map
// choice in g_MapChoice.
#pragma once

#include <cstdint>

#include "renderer/include/prs_types.h"

struct UiWidget;

namespace fe {

// Map row r (1-28) of the map lists stands for map number g_MapListOrder[r - 1]; row 0 is the
// random map.
extern const uint8_t g_MapListOrder[28];
// The chosen map: -1 random, 0-27 a map-list row minus one. Kept for the whole program run.
extern int8_t g_MapChoice;

// The quick match's settings, taken into the match set-up when it starts.
struct QuickMatchSettings {
  uint8_t computerOpponents = 1;  // 1-3
  uint8_t computerSkill = 1;      // 1, 5 or 10
  uint8_t factionChoice = 0;
  uint8_t matchGameType = 0;  // 0-3
};
extern QuickMatchSettings g_QuickMatch;

struct ScenarioSelectPage {
  bool built = false;
  TextureHandle minimap = nullptr;
  int32_t shownRow = 0;   // 0 random, 1-28 a map row
  int32_t loadedRow = 0;  // the row whose picture the minimap holds
  UiWidget* levelMinus = nullptr;
  UiWidget* levelPlus = nullptr;
};
extern ScenarioSelectPage g_ScenarioPage;

// The minimap picture name of a map row (0 random, 1-28).
const char* ScenarioSelect_MinimapName(int row);

void ScenarioSelect_Build();
void ScenarioSelect_Draw();
void ScenarioSelect_Free();
// Frees the page's lists, minimap and art when it was built (the menus end while it shows).
void ScenarioSelect_FreeIfBuilt();

int ScenarioSelect_OnBack(UiWidget* w);
int ScenarioSelect_OnContinue(UiWidget* w);
int ScenarioSelect_OnArcade(UiWidget* w);
int ScenarioSelect_OnQuickGame(UiWidget* w);
int ScenarioSelect_OnTactics(UiWidget* w);
int ScenarioSelect_OnStrategy(UiWidget* w);
int ScenarioSelect_OnFewerOpponents(UiWidget* w);
int ScenarioSelect_OnMoreOpponents(UiWidget* w);
int ScenarioSelect_OnLowerLevel(UiWidget* w);
int ScenarioSelect_OnHigherLevel(UiWidget* w);
int ScenarioSelect_OnStart(UiWidget* w);

// Draw callback of the mode buttons: the small caption, and the chosen mode's button pressed.
int ModeCaption_Draw(UiWidget* w);

}  // namespace fe
