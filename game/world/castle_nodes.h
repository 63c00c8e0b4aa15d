// The renderer nodes that stand for the players' castle pieces, ruins and weapons, and the few
// fields of a renderer object the game's own models use: the tag that names the mesh, the
// owner word that names the game thing, and the node's own colour.
#pragma once

#include <cstdint>

#include "game/sim/player_records.h"
#include "renderer/include/prs_scene_types.h"

namespace world {

constexpr uint32_t kObjectTagBase = 0xB1EC000u;
constexpr uint32_t kGhostOwner = 0x40FFFu;  // the node under the placement ghost
constexpr uint32_t kFlagSeparatePass = 0x800000u;
constexpr uint32_t kFlagHidden = 0x10u;

inline bool Node_IsTagged(const SceneObject* o) {
  return (static_cast<uint32_t>(o->value) & 0xFFFFF000u) == kObjectTagBase;
}
inline int Node_MeshId(const SceneObject* o) { return static_cast<int>(o->value & 0x7FF); }
inline void Node_SetMesh(SceneObject* o, int meshId) {
  o->value = static_cast<int32_t>(kObjectTagBase | (static_cast<uint32_t>(meshId) & 0x7FF));
}
// The owner word and the own colour live in words the renderer keeps for the game.
inline uint32_t Node_Owner(const SceneObject* o) { return o->reserved3[0]; }
inline void Node_SetOwner(SceneObject* o, uint32_t owner) { o->reserved3[0] = owner; }
inline uint32_t Node_OwnColour(const SceneObject* o) { return o->reserved3[1]; }
inline void Node_SetOwnColour(SceneObject* o, uint32_t argb) { o->reserved3[1] = argb; }
inline void Node_SetHidden(SceneObject* o, bool hidden) {
  if (!o) return;
  o->flags = hidden ? (o->flags | kFlagHidden) : (o->flags & ~kFlagHidden);
}
inline bool Node_Hidden(const SceneObject* o) { return (o->flags & kFlagHidden) != 0; }

// A fire-pot glow: a billboard of the fire pool that the effects keep (opaque here).
using FirePotGlow = void*;

struct PlayerSceneNodes {
  ObjectHandle pieceModel[kPieceSlots];
  ObjectHandle pieceShadow[kPieceSlots];
  ObjectHandle pieceLight[kPieceSlots];
  ObjectHandle pieceGroundPlane[kPieceSlots];
  ObjectHandle ruinModel[kRuinSlots];
  ObjectHandle ruinGroundPlane[kRuinSlots];
  ObjectHandle weaponModel[kWeaponSlots];
  ObjectHandle weaponShadow[kWeaponSlots];
  FirePotGlow weaponFirePot[kWeaponSlots];
  float weaponTension[kWeaponSlots];
};
extern PlayerSceneNodes g_PlayerSceneNodes[kPlayers];

// The n-th child (0 the first) of a node's first child list, or null.
ObjectHandle Node_Child(ObjectHandle o, int n);

// The shared animation clock: seconds, wrapping at 256.
extern float g_AnimClock;
void AnimClock_Advance(float seconds);

// Frees every castle node of the level (pieces, ruins, weapons, shadows, ground planes, lights)
// and clears the slots; the level's end calls it before its nodes go.
void CastleNodes_ReleaseAll();

// Frees a node with its child tree (each only if present) and empties the slot.
void Node_FreeWithTree(ObjectHandle& slot);
// The standard shadow clone of a shadow object under a parent: or'ed flags 0x30080, the frame's
// shadow alpha before each draw, colour bytes 0, 0, 0 with alpha 120, the player's shadow plane.
// Null when the shadow object or the parent is missing.
ObjectHandle Shadow_MakeClone(ObjectHandle shadowObject, ObjectHandle parent, int player,
                              const float position[3]);
// The world position of a node relative to the camera, in the camera's frame.
void Node_CameraSpacePoint(const SceneObject* node, const SceneObject* camera, float out[3]);
// Where an object of the footprint at a castle cell stands, in renderer units (y the floor).
void Castle_ModelPosition(int player, int cellX, int cellZ, int footprint, float out[3]);
// A tagged null node under a parent at an offset, with the owner word; null when the parent
// is missing or the renderer cannot make it.
ObjectHandle Node_MakeTagged(ObjectHandle parent, int meshId, uint32_t owner, float x, float y,
                             float z);

}  // namespace world
