// The models of the castle pieces (walls, towers, the gate, the buildings) and of the ruins of
// collapsed buildings: each piece's model node with its attachments, its shadow clone, its
// ground plane and its light, rebuilt from the castle records when the simulation builds,
// finishes, upgrades, reshapes or destroys a piece.
#pragma once

#include "game/sim/kind_tables.h"
#include "renderer/include/prs_types.h"

namespace world {

// Model height of every object kind 0-59, renderer units: a building under construction
// starts this far below its floor.
extern const float kModelHeights[60];
// The ruin mesh of a destroyed piece (-1 none), one entry per piece kind.
extern const int16_t kRuinMeshTable[kinds::kPieceKindCount];
// The windmill's wheel: its mesh and its place on the mill.
constexpr int kWindWheel = 240;
constexpr float kWheelOffset[3] = {0.0f, -12.291f, -4.327f};

void PieceModel_Rebuild(int player, int piece);
void PieceModel_Remove(int player, int piece);
void Model_AddAttachments(int kind, int player, ObjectHandle model, ObjectHandle shadowParent,
                          int withShadow);
void RuinModel_Create(int player, int ruin);
void RuinModel_Remove(int player, int ruin);

// The y angle of a piece: its own quarter turns plus the castle's.
float Model_PieceAngle(int player, uint16_t state);

}  // namespace world
