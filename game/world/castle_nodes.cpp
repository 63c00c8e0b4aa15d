/*
 * Holds the tables of renderer nodes for every player's pieces, ruins and weapons, with the
 * helpers that make, place and free such nodes, the animation clock and the effects object in
 * force. A filled slot owns its node and an empty one is null. Node_FreeWithTree empties the slot
 * it frees, so CastleNodes_ReleaseAll can run over half-filled or already released tables.
 */
#include "game/world/castle_nodes.h"

#include "game/core/presentation_units.h"
#include "game/world/castle_effects.h"
#include "game/world/level_assets.h"
#include "game/world/mesh_drawing.h"
#include "game/world/shared_assets.h"
#include "renderer/include/prismara.h"

namespace world {

PlayerSceneNodes g_PlayerSceneNodes[kPlayers];
float g_AnimClock = 0.0f;

namespace {
CastleEffects g_NoEffects;
// Never null: installing null falls back to the do-nothing object, so callers of CastleEffects_Get
// need no check.
CastleEffects* g_Effects = &g_NoEffects;
}  // namespace

ZW_SEAM_COUNT(CastleEffects, ZW_CASTLE_EFFECTS)

void CastleEffects_Install(CastleEffects* effects) {
  g_Effects = effects ? effects : &g_NoEffects;
  ::SeamCensus_Installed("CastleEffects", effects != nullptr, nullptr, 0);
}
CastleEffects& CastleEffects_Get() { return *g_Effects; }

ObjectHandle Node_Child(ObjectHandle o, int n) {
  if (!o) return nullptr;
  ObjectHandle c = o->firstChild[0];
  for (int i = 0; c && i < n; ++i) c = c->nextSibling;
  return c;
}

void AnimClock_Advance(float seconds) {
  g_AnimClock += seconds;
  // Subtracting keeps the fraction, so 256.02 goes on as 0.02. It happens once per call, which is
  // enough for steps of up to 256 seconds.
  if (g_AnimClock > 256.0f) g_AnimClock -= 256.0f;
}

void Node_FreeWithTree(ObjectHandle& slot) {
  if (!slot) return;
  // The children go first, while the node still links to them; the node then leaves its parent
  // before its memory is freed.
  if (slot->firstChild[0]) Scene_ReleaseObjectTree(slot->firstChild[0]);
  prs_RemoveChildObject(slot);
  prs_FreeObject(slot);
  slot = nullptr;
}

ObjectHandle Shadow_MakeClone(ObjectHandle shadowObject, ObjectHandle parent, int player,
                              const float position[3]) {
  if (!shadowObject || !parent) return nullptr;
  ObjectHandle c = prs_CloneObject(shadowObject);
  if (!c) return nullptr;
  if (!prs_AddChildObject(c, parent, position[0], position[1], position[2], 0, 10000.0f)) {
    // A clone that could not be attached has no other owner, so it is freed here.
    prs_FreeObject(c);
    return nullptr;
  }
  c->flags |= 0x30080u;
  c->preDraw = MeshDraw_ApplyShadowAlpha;
  c->shadowColor = 120u << 24;
  c->shadowPlane = g_LevelHandles.shadowPlanes[player & 3];
  return c;
}

void Node_CameraSpacePoint(const SceneObject* node, const SceneObject* camera, float out[3]) {
  float d[3] = {0.0f, 0.0f, 0.0f};
  for (int i = 0; i < 3; ++i) {
    d[i] = (node ? node->worldPosition[i] : 0.0f) - (camera ? camera->worldPosition[i] : 0.0f);
  }
  // Takes the offset along the camera's axes, the columns of its world matrix. Without a camera
  // the result is zero; a missing node counts as the world origin.
  for (int c = 0; c < 3; ++c) {
    out[c] = 0.0f;
    for (int r = 0; r < 3; ++r) out[c] += d[r] * (camera ? camera->worldMatrix[r][c] : 0.0f);
  }
}

void CastleNodes_ReleaseAll() {
  for (int p = 0; p < kPlayers; ++p) {
    PlayerSceneNodes& n = g_PlayerSceneNodes[p];
    for (int i = 0; i < kPieceSlots; ++i) {
      Node_FreeWithTree(n.pieceModel[i]);
      Node_FreeWithTree(n.pieceShadow[i]);
      Node_FreeWithTree(n.pieceGroundPlane[i]);
      Node_FreeWithTree(n.pieceLight[i]);
    }
    for (int i = 0; i < kRuinSlots; ++i) {
      Node_FreeWithTree(n.ruinModel[i]);
      Node_FreeWithTree(n.ruinGroundPlane[i]);
    }
    for (int i = 0; i < kWeaponSlots; ++i) {
      Node_FreeWithTree(n.weaponModel[i]);
      Node_FreeWithTree(n.weaponShadow[i]);
      // The glow belongs to the effects, so it is handed back through them and not freed as a
      // node.
      if (n.weaponFirePot[i]) CastleEffects_Get().FirePotRetire(n.weaponFirePot[i]);
      n.weaponFirePot[i] = nullptr;
      n.weaponTension[i] = 0.0f;
    }
  }
}

void Castle_ModelPosition(int player, int cellX, int cellZ, int footprint, float out[3]) {
  const PlayerRecord& r = g_Players[player & 3];
  // A cell is 5 units wide and half the footprint is added to reach the middle: cell 4 with
  // footprint 3 gives 20 + 7.5 = 27.5.
  const float a = 5.0f * static_cast<float>(cellX) + 2.5f * static_cast<float>(footprint);
  const float b = 5.0f * static_cast<float>(cellZ) + 2.5f * static_cast<float>(footprint);
  float x, z;
  Castle_RenderFrame(player).ToWorld(a, b, &x, &z);
  out[0] = x;
  out[1] = static_cast<float>(r.baseHeight) * kRenderPerWorld;
  out[2] = z;
}

ObjectHandle Node_MakeTagged(ObjectHandle parent, int meshId, uint32_t owner, float x, float y,
                             float z) {
  if (!parent) return nullptr;
  ObjectHandle o = prs_AddNullObject(parent, x, y, z, 0, 10000.0f);
  if (!o) return nullptr;
  Node_SetMesh(o, meshId);
  Node_SetOwner(o, owner);
  return o;
}

}  // namespace world
