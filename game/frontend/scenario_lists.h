// The scenario select page's two drop-down lists (faction and map) as the page uses them.
#pragma once

namespace fe {

// Frees what an earlier build left and enters both lists empty.
void ScenarioLists_Create();
// Fills both lists and creates their widgets, after the page's list catcher.
void ScenarioLists_Fill();
// Draws both lists, the open one last and over everything.
void ScenarioLists_Draw();
void ScenarioLists_Free();
bool ScenarioLists_MapListOpen();

}  // namespace fe
