// The scenario set-up screen's frame: the controls brought in line with the set-up record and
// the player slots, then the whole screen drawn at 800 x 600.
#pragma once

namespace fe {

// The texture of map-list row r's preview: the random-map picture for row 0.
int ScenarioSetup_PreviewMinimap(int row);

void ScenarioSetup_SyncControls();
void ScenarioSetup_Draw();

}  // namespace fe

namespace fe {

// Pieces of the set-up screens' frame that the hotseat set-up shares: the backdrop (background,
// title, widgets, start caption), the back button, the slots' colour boxes, the game-type tabs,
// the lists with the column titles, the map preview and the tooltip box.
void SetupScreen_DrawBackdrop(int titlePhrase);
void SetupScreen_DrawBackButton();
void SetupScreen_DrawColourBoxes();
void SetupScreen_DrawTabs();
void SetupScreen_DrawListsAndTitles(bool custom);
void SetupScreen_DrawPreview();
void SetupScreen_DrawTooltipBox();

}  // namespace fe
