// The interface's side of the view the rules read: what it shows and has selected, stamped into
// the rules' record before every tick, and the changes a rule makes to it, taken at once.
#pragma once

#include <cstdint>

struct LocalView;

namespace ui {

// Fills the interface's fields of the view (all but the camera's heading).
void View_ReadInterface(LocalView* view);
// Takes the fields of the view named by the bits (LocalViewField).
void View_Take(const LocalView& view, uint32_t fields);

}  // namespace ui
