// The names of every mesh the game draws itself, by MeshId, with the files of their
// low-detail, highlight, ground-plane and shadow forms, and the light objects of the lit
// castle pieces. One list, from which every file name of the mesh load is built.
#pragma once

#include <string>
#include <vector>

#include "game/sim/kind_tables.h"

namespace world {

constexpr int kMeshIdCount = 287;
constexpr int kLitKindCount = kinds::kPieceKindCount;  // one light model per castle piece

struct MeshFiles {
  int id;
  std::string full;         // empty: none
  std::string lowDetail;    // empty: none
  std::string highlight;    // empty: none
  std::string shadow;       // empty: none
  int shadowValue;          // the scene object's value word
  std::string groundPlane;  // empty: none
};

// The used rows, in MeshId order.
const std::vector<MeshFiles>& MeshNames_Rows();

struct LightObjectFiles {
  int kind;
  std::string normal;
  std::string alien;
};
const std::vector<LightObjectFiles>& MeshNames_LightObjects();

}  // namespace world
