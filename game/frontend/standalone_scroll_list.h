// The scroll callbacks of the two lists that are no drop-down lists: the LAN browser's list of
// found games and the lobby's chat history. They act on the standalone scroll list. Unlike a
// drop-down list's thumb, a drag past either end of the track is dropped instead of snapping.
#pragma once

struct UiWidget;

namespace fe {

int StandaloneList_OnStepUp(UiWidget* widget);
int StandaloneList_OnStepDown(UiWidget* widget);
int StandaloneList_OnDragThumb(UiWidget* widget);
int StandaloneList_OnThumbReleased(UiWidget* widget);

}  // namespace fe
