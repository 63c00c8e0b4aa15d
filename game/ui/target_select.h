// The local player's choice of target: the enemies in the order of their castles' directions,
// skipping players who take no part, have lost their keep, or are on the own team.
#pragma once

namespace ui {

// Whether player t is a target the local player may choose.
bool Target_IsValid(int t);
void Target_Validate();
void Target_Next();
void Target_Previous();

}  // namespace ui
