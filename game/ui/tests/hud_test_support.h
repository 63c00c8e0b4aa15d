// Small fixtures of the head-up display's tests: a screen width, castles with pieces and
// weapons on their grids, widgets by id and the sine table.
#pragma once

#include <cstdint>

struct UiWidget;

namespace hudtest {

// The width and its height; the art set follows the width.
void SetScreen(int width);
// Empty castles (lists and grids), tax 30, every player its own target.
void ResetCastles();
// A piece or weapon of the player at the cell, on its grid; returns its slot.
int AddPiece(int player, int kind, int x, int z, int hitPoints);
int AddWeapon(int player, int kind, int x, int z);
// A widget with the id in the current list.
UiWidget* AddWidget(int id);
// The 4096-entry sine table scaled by 4096.
void FillSine();

}  // namespace hudtest
