// The models of the siege weapons and walking units: a tagged model node with its tree of part
// nodes (turntable, arm or barrel, loaded ammunition, muzzle flashes) and the shadow clones of
// the main parts. The last created child of a node comes first in its child list; the poses
// and the firing animation find the parts by that order.
#pragma once

#include "renderer/include/prs_types.h"

namespace world {

void WeaponModel_Create(int player, int slot);
void Model_AssembleWeapon(int kind, int player, ObjectHandle model, ObjectHandle shadowParent,
                          int withShadow);
// 1 when the slot had no model node, else 0.
int WeaponModel_Remove(int player, int slot);

// The flags of a muzzle flash: hidden, its own fixed matrix, drawn in the separate pass.
constexpr uint32_t kMuzzleFlashFlags = 0x808010u;
constexpr int kMuzzleFlashMesh = 257;

}  // namespace world
