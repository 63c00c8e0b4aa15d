// The scenario set-up screen: a local match against up to three computer players, configured
// from the scenario select page's choices. Its build, its teardown, the back area and the start
// button (the start ends the menus and leaves the configuration in the set-up record and the
// player slots for the level preparation).
#pragma once

#include <cstdint>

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

void ScenarioSetup_Build();
void ScenarioSetup_Free();
int ScenarioSetup_OnBack(UiWidget* widget);
int ScenarioSetup_OnStart(UiWidget* widget);
// The start button is live only while some opponent slot holds a computer player; run by the
// menu frame each frame on this screen before it is drawn.
void ScenarioSetup_UpdateStartButton();

}  // namespace fe
