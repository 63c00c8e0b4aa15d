// Steps of neighbouring screens that the slot rules call and that land with those screens: the
// lobby's leave step and the counter buttons' limits. Weak, so the real ones replace them
// without an edit here.
#include "game/frontend/lobby_slots.h"

namespace fe {

__attribute__((weak)) int Lobby_Leave(UiWidget*) { return 1; }
__attribute__((weak)) void Setup_UpdateCounterButtons() {}

}  // namespace fe
