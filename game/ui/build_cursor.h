// The local player's build cursor: the cell it stands on, the object it selects on the castle
// view, and the object being placed on the placement screen with its turn and whether it may
// stand there. It never changes the world: a placement becomes an order through Cmd_Build.
#pragma once

#include <cstdint>

#include "game/sim/sample_ids.h"

namespace ui {

// Cursor results (kept in g_Ui.cursorMode, which the drawers and the rules read).
enum CursorResult : uint8_t {
  kCursorEmpty = 0,
  kCursorSelected = 1,
  kCursorAllowed = 2,
  kCursorRefused = 3,
};

// The cursor's cell, kind and selections live in g_Ui (cellX, cellZ, placementKind,
// selectedWeapon, selectedPiece, cursorMode); this holds the rest.
struct BuildCursor {
  uint8_t rotation = 0;  // quarter turns added to the castle's own
  int8_t frameX = 0;
  int8_t frameZ = 0;
  int8_t frameWidth = 1;
  int8_t frameHeight = 1;
  int8_t candidateWidth = 1;
  int8_t candidateHeight = 1;
};
extern BuildCursor g_BuildCursor;

void Cursor_Reset();
void Cursor_BeginPlacement(int kind);
void Cursor_RotatePlacement(int quarterTurns);
void Cursor_ValidatePlacement();
void Cursor_ConfirmPlacement();
void Cursor_Refresh();
void Cursor_SelectPiece(int piece);
void Cursor_SelectStrongest(int kind);

// The piece in a piece-grid or list value: 0-199; anything else (255 none, 254 reserved, and
// values that index no record) is none.
inline bool Cursor_IsPiece(int value) { return value >= 0 && value < 200; }
// Whether a kind is one of the one-cell weapons that stand on a wall or a small tower.
bool Cursor_IsWallWeapon(int kind);

}  // namespace ui
