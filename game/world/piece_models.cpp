/*
 * Turns the castle records into renderer nodes and keeps one slot per part in g_PlayerSceneNodes.
 * A change to a piece ends in Rebuild, which reads the record's placement and state and either
 * sets up a sunken construction model or swaps it for the finished one with shadow, ground plane
 * and light. Those parts hang under different scene roots, so freeing the model's tree doesn't
 * take the others along, and each slot has to be emptied separately. The record must be up to date
 * before a rebuild or a ruin's creation, while removal works from the slots alone.
 */
#include "game/world/piece_models.h"

#include "game/core/presentation_units.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/world/castle_nodes.h"
#include "game/world/fx_random.h"
#include "game/world/shared_assets.h"
#include "renderer/include/prismara.h"

namespace world {

const float kModelHeights[60] = {
    16.0f, 16.0f, 16.0f, 16.0f, 16.0f, 16.0f, 21.0f, 21.0f, 21.0f, 21.0f, 21.0f, 21.0f,
    20.0f, 25.0f, 20.0f, 20.0f, 1.0f,  7.8f,  5.5f,  5.6f,  6.8f,  8.0f,  7.0f,  5.0f,
    2.5f,  16.6f, 7.4f,  24.0f, 9.7f,  25.0f, 5.0f,  5.0f,  5.0f,  5.0f,  14.0f, 14.0f,
    14.0f, 14.0f, 14.0f, 19.5f, 19.5f, 19.5f, 19.5f, 19.5f, 19.5f, 18.0f, 24.3f, 18.0f,
    17.0f, 0.0f,  0.0f,  2.0f,  2.0f,  3.0f,  5.0f,  3.0f,  0.0f,  1.0f,  17.0f, 0.0f};

const int16_t kRuinMeshTable[] = {241, 241, 241, 241, 241, 241, 241, 241, 241, 241, 241, 241,
                                  242, 242, 242, 244, 244, 244, 276, 278, 244, 279, 280, 244,
                                  265, 267, 277, 263, 266, 264, 245, 281, 281, 245};

namespace {

// Packs the piece's identity into one word: 0x10 plus the player in the upper half, the piece slot
// in the lower. Player 2, piece 5 gives 0x120005; RuinModel_Create uses 0x20 instead, so ruin 5 of
// that player is 0x220005 and the two cannot be confused.
uint32_t PieceOwner(int player, int piece) {
  return (static_cast<uint32_t>((player & 3) | 0x10) << 16) | static_cast<uint32_t>(piece);
}

// Accepts null so that callers can pass on the result of a node creation without testing it first.
void SetAngles(ObjectHandle o, float x, float y, float z) {
  if (!o) return;
  o->rotations[0].angle = x;
  o->rotations[1].angle = y;
  o->rotations[2].angle = z;
}

// Every seventh map (6, 13, 20 and so on) takes its lights from the alien set. Kinds outside the
// lit range give null, which Rebuild treats as a piece without light.
ObjectHandle LightObjectOf(int kind) {
  if (kind < 0 || kind >= kLitKindCount) return nullptr;
  return (Level_Current().map % 7 == 6) ? g_MeshTables.alienLight[kind] : g_MeshTables.light[kind];
}

ObjectHandle MakeGroundPlane(int player, int meshId, uint32_t owner, const float at[3],
                             float yAngle) {
  ObjectHandle g =
      Node_MakeTagged(g_SceneRoots.groundNode[player], meshId, owner, at[0], at[1], at[2]);
  SetAngles(g, 0.0f, yAngle, 0.0f);
  return g;
}

// Takes the slot by reference and clears it, so a second call does nothing. The node is detached
// before it is freed, otherwise its parent would still link to it.
void FreeNode(ObjectHandle& slot) {
  if (!slot) return;
  prs_RemoveChildObject(slot);
  prs_FreeObject(slot);
  slot = nullptr;
}

// Works on phase, the top two bits of the state: 1 is a construction, 0 a finished piece, and
// other values leave the nodes as they are. The finished branch builds the new nodes while the old
// ones still exist, because it takes its position from the old model.
void Rebuild(int player, int piece) {
  const PlayerRecord& r = g_Players[player];
  PlayerSceneNodes& nodes = g_PlayerSceneNodes[player];
  const CastlePiece& c = r.pieces[piece];
  const int kind = PlacementKind(c.placement);
  // The kind indexes the mesh tables below, so a placement that holds no castle piece has to stop
  // here.
  if (kind >= kinds::kPieceKindCount) return;
  const int phase = c.state >> 14;
  const uint32_t owner = PieceOwner(player, piece);
  float at[3];
  Castle_ModelPosition(player, PlacementX(c.placement), PlacementZ(c.placement),
                       kinds::Footprint(kind), at);
  const float angle = Model_PieceAngle(player, c.state);
  ObjectHandle& model = nodes.pieceModel[piece];
  ObjectHandle& shadow = nodes.pieceShadow[piece];
  if (phase == 1) {
    // A new construction starts from nothing; anything left from before goes first.
    Node_FreeWithTree(model);
    Node_FreeWithTree(shadow);
    if (!g_MeshTables.full[kind] && kind != kinds::kLavaCrater) return;
    // Larger y is lower, so adding the model height sinks the building under its floor. With a
    // height of 16 and a floor at y = 40, the node starts at y = 56.
    model = Node_MakeTagged(g_SceneRoots.castleNode[player], kind, owner, at[0],
                            at[1] + kModelHeights[kind], at[2]);
    SetAngles(model, 0.0f, angle, 0.0f);
    if (model) Model_AddAttachments(kind, player, model, nullptr, 0);
    return;
  }
  if (phase != 0) return;
  ObjectHandle old = model;
  // model is a reference to the piece's slot. Clearing it first means the slot can't keep pointing
  // at the old node, which is freed further down, when no new node is made.
  model = nullptr;
  if (old) {
    // The x and z come from the old node but the y from the floor, so a model still sunk from its
    // construction ends at its proper height.
    model = Node_MakeTagged(g_SceneRoots.castleNode[player], kind, owner, old->translation[0],
                            at[1], old->translation[2]);
    if (model) model->flags |= 0x20000u;
    SetAngles(model, 0.0f, angle, 0.0f);
  }
  // Without a model the shadow still gets a place, the one computed from the record.
  const float* place = model ? model->translation : at;
  ObjectHandle oldShadow = shadow;
  shadow =
      Shadow_MakeClone(g_MeshTables.shadow[kind], g_SceneRoots.shadowWorld[player], player, place);
  SetAngles(shadow, 0.0f, angle, 0.0f);
  // The old model's attachments go first, while its root can still be read; the root itself is
  // freed below, once nothing needs its position.
  if (old && old->firstChild[0]) Scene_ReleaseObjectTree(old->firstChild[0]);
  if (model) Model_AddAttachments(kind, player, model, shadow, 1);
  ObjectHandle& ground = nodes.pieceGroundPlane[piece];
  ObjectHandle& light = nodes.pieceLight[piece];
  // Only a model node gets a ground plane here; kinds 31 and 32 (a ground plane and nothing
  // else) get theirs below, so that no piece has two.
  if (model && g_MeshTables.groundPlane[kind]) {
    FreeNode(ground);
    ground = MakeGroundPlane(player, kind, owner, model->translation, angle);
  }
  FreeNode(old);
  Node_FreeWithTree(oldShadow);
  // The old light goes even when the piece gets no new one, so a kind that has lost its light does
  // not keep a stale one.
  FreeNode(light);
  ObjectHandle lightObject = LightObjectOf(kind);
  if (lightObject && model) {
    light = prs_CloneObject(lightObject);
    // A clone that could not be hung into the scene has no parent to own it, so it is freed here
    // and the slot stays empty.
    if (light && !prs_AddChildObject(light, g_SceneRoots.lightNode, model->translation[0],
                                     model->translation[1], model->translation[2], 1, 10000.0f)) {
      prs_FreeObject(light);
      light = nullptr;
    }
    if (light) {
      light->flags = 0x20200u;
      for (int i = 0; i < 3; ++i) light->rotations[i].angle = model->rotations[i].angle;
    }
    return;
  }
  // The test for an empty ground slot keeps the plane made above or by an earlier rebuild. The
  // position comes from the record because these pieces may have no model node.
  if ((kind == kinds::kThrowerPlatform || kind == kinds::kHeavyPlatform) &&
      g_MeshTables.groundPlane[kind] && !ground) {
    ground = MakeGroundPlane(player, kind, owner, at, angle);
  }
}

}  // namespace

// Bits 12 and 13 of the state hold the piece's own turns. With 3 there and a castle rotation of 2,
// the sum 5 wraps to 1, a single quarter turn.
float Model_PieceAngle(int player, uint16_t state) {
  const int turns = (((state >> 12) & 3) + g_Players[player & 3].rotation) & 3;
  return static_cast<float>(turns) * kQuarter;
}

void PieceModel_Rebuild(int player, int piece) {
  if (player < 0 || player >= kPlayers || piece < 0 || piece >= kPieceSlots) return;
  Rebuild(player, piece);
}

// Reads no castle record, so it works even after the piece's record has changed. The ground plane
// and the light need their own calls because they don't belong to the model's tree.
void PieceModel_Remove(int player, int piece) {
  if (player < 0 || player >= kPlayers || piece < 0 || piece >= kPieceSlots) return;
  PlayerSceneNodes& n = g_PlayerSceneNodes[player];
  Node_FreeWithTree(n.pieceModel[piece]);
  Node_FreeWithTree(n.pieceShadow[piece]);
  FreeNode(n.pieceGroundPlane[piece]);
  FreeNode(n.pieceLight[piece]);
}

// Hangs the extra meshes of a kind under its model, each with the model's owner word, so the model
// must be tagged before this runs. The handles aren't kept: the parts go when the model's tree is
// freed. Construction and ghost models pass no shadow parent and 0.
void Model_AddAttachments(int kind, int player, ObjectHandle model, ObjectHandle shadowParent,
                          int withShadow) {
  if (!model) return;
  const uint32_t owner = Node_Owner(model);
  switch (kind) {
    case kinds::kCastleGate: Node_MakeTagged(model, 246, owner, 0.0f, -26.0f, 0.0f); break;
    case kinds::kTreasury: Node_MakeTagged(model, 246, owner, 0.0f, -2.99f, 0.0f); break;
    case kinds::kKeep: Node_MakeTagged(model, 246, owner, -3.7f, -25.25f, 5.16f); break;
    case kinds::kWindmill: {
      ObjectHandle top = Node_MakeTagged(model, 258, owner, 0.0f, 0.0f, 0.0f);
      Node_MakeTagged(top, kWindWheel, owner, kWheelOffset[0], kWheelOffset[1], kWheelOffset[2]);
      if (withShadow == 1 && shadowParent) {
        // The wheel's shadow hangs directly under the mill's shadow with the same offset as the
        // wheel. This matches because the top between mill and wheel sits at offset zero; moving
        // the top would pull the two apart.
        ObjectHandle s =
            Shadow_MakeClone(g_MeshTables.shadow[kWindWheel], shadowParent, player, kWheelOffset);
        SetAngles(s, 0.0f, 0.0f, 0.0f);
      }
      break;
    }
    case kinds::kWizardTower: Node_MakeTagged(model, 262, owner, 0.0f, 0.0f, 0.0f); break;
    default: break;
  }
}

void RuinModel_Create(int player, int ruin) {
  if (player < 0 || player >= kPlayers || ruin < 0 || ruin >= kRuinSlots) return;
  const Ruin& r = g_Players[player].ruins[ruin];
  const int kind = PlacementKind(r.placement);
  if (kind >= kinds::kPieceKindCount) return;
  const int mesh = kRuinMeshTable[kind];
  if (mesh < 0) return;
  // Clears the slots before they are filled again, since overwriting a handle would leave its node
  // in the scene with nobody to free it.
  RuinModel_Remove(player, ruin);
  PlayerSceneNodes& n = g_PlayerSceneNodes[player];
  const uint32_t owner = (static_cast<uint32_t>(player | 0x20) << 16) | static_cast<uint32_t>(ruin);
  float at[3];
  Castle_ModelPosition(player, PlacementX(r.placement), PlacementZ(r.placement),
                       kinds::Footprint(kind), at);
  n.ruinModel[ruin] =
      Node_MakeTagged(g_SceneRoots.castleNode[player], mesh, owner, at[0], at[1], at[2]);
  // Ruins of walls and towers face a random quarter: a turn only the picture sees.
  const float angle = (kind >= kinds::kCastleGate && kind <= kinds::kThrowerPlatform)
                          ? Model_PieceAngle(player, r.state)
                          : static_cast<float>(FxRng_Next() & 3) * kQuarter;
  SetAngles(n.ruinModel[ruin], 0.0f, angle, 0.0f);
  // The ground plane is looked up by the ruin's mesh number, not by the kind of the destroyed
  // piece, and is made only when the ruin itself exists.
  if (n.ruinModel[ruin] && g_MeshTables.groundPlane[mesh]) {
    n.ruinGroundPlane[ruin] = MakeGroundPlane(player, mesh, owner, at, angle);
  }
}

void RuinModel_Remove(int player, int ruin) {
  if (player < 0 || player >= kPlayers || ruin < 0 || ruin >= kRuinSlots) return;
  PlayerSceneNodes& n = g_PlayerSceneNodes[player];
  Node_FreeWithTree(n.ruinModel[ruin]);
  FreeNode(n.ruinGroundPlane[ruin]);
}

}  // namespace world
