// The scenario set-up screen: a local match against up to three computer players, configured
// from the scenario select page's choices. Its build, its teardown, the back area and the start
// button (the start ends the menus and leaves the configuration in the set-up record and the
// player slots for the level preparation).
#pragma once

#include <cstdint>

#include "renderer/include/prs_types.h"

struct UiWidget;

namespace fe {

struct DropDownList;

constexpr int32_t kScenarioStartId = 2500;
constexpr int32_t kScenarioBackId = 2501;
constexpr int32_t kScenarioChapter = 8;
constexpr int32_t kScenarioSetupLevel = 5;
// Player rows lie 27 pixels apart from y 75.
inline int ScenarioRowY(int slot) { return 75 + 27 * slot; }

// The set-up record's list of an id (null when not built).
DropDownList* SetupList(int id);

// Pieces of the set-up screens' build that the hotseat set-up shares.
// A widget at its place, cut from `texture` at (sx, sy), added to the widget list.
UiWidget* SetupScreen_AddWidget(int32_t kind, int32_t id, int x, int y, int w, int h,
                                TextureHandle texture, int sx, int sy, int tooltip);
// The start of a build: the screen's art loaded (the two button sheets in slots 7 and 8, the
// background in slot 9), the record active with no open list and the screen's open flag set,
// the custom game type on the tactics values, and the game-type names.
void SetupScreen_Begin(uint32_t* openFlag);
// Frees the screen's art in slots 7 to 9.
void SetupScreen_FreeArt();
// A counter's minus (2000 + index) and plus (2010 + index) controls at one row.
struct SetupCounterPlace {
  int index, minusX, plusX, y, tooltip;
};
// The counters' minus controls, then their plus controls, kept in the set-up record.
void SetupScreen_AddCounters(const SetupCounterPlace* places, int count);
// The start button, the back area, the game-type tabs and the drop lists' catcher.
void SetupScreen_AddFrameControls(int32_t startId, int (*onStart)(UiWidget*), int32_t backId,
                                  int (*onBack)(UiWidget*), int backTooltip);

void ScenarioSetup_Build();
void ScenarioSetup_Free();
int ScenarioSetup_OnBack(UiWidget* widget);
int ScenarioSetup_OnStart(UiWidget* widget);
// The start button is live only while some opponent slot holds a computer player; run by the
// menu frame each frame on this screen before it is drawn.
void ScenarioSetup_UpdateStartButton();

}  // namespace fe
