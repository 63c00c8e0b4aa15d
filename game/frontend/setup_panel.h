// The option panel and the minimap frame that the lobby, the scenario set-up and the hotseat
// set-up share: the labels of the rule options, their values (in value fields while the player
// may change them, as plain text otherwise) and the frame around the 100 x 100 map preview.
#pragma once

namespace fe {

// The map number that map-list row 1-28 names; -1 for row 0 (a random map) and outside.
int SetupPanel_MapOfRow(int row);

// The options may be changed here: the custom game type, the lobby host or a local set-up
// screen (the host flag), and the own slot not ready.
bool SetupPanel_Editable();
// The option labels; the screens draw them for the custom game type.
void SetupPanel_DrawOptionLabels();
// The option values; the screens draw them for the custom game type.
void SetupPanel_DrawOptionValues();
// The frame around the map preview at (652, 51).
void SetupPanel_DrawMinimapFrame();

}  // namespace fe
