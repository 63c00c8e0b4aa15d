/*
 * Builds, replaces and removes the node trees of weapons and units. PartsOf describes each kind as
 * a list of parts, and Model_AssembleWeapon turns that list into nodes and shadow clones under a
 * model node. WeaponModel_Create works by the slot's phase: phase 1 makes a plain model from the
 * slot's placement, phase 0 swaps an existing one for the full version with flashes and part
 * shadows. The results live in g_PlayerSceneNodes, which the firing poses read. Part order matters
 * throughout, both for parent indices and for how the poses find nodes.
 */
#include "game/world/weapon_models.h"

#include <vector>

#include "game/core/presentation_units.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/world/castle_effects.h"
#include "game/world/castle_nodes.h"
#include "game/world/fx_random.h"
#include "game/world/shared_assets.h"
#include "renderer/include/prismara.h"

namespace world {

namespace {

// One part: its mesh (-1 an untagged point), its parent (-1 the model node, else the index of
// an earlier part in the list), its offset and initial angles, and whether it has a shadow.
// Flashes and shadows are only made with the shadow set.
enum PartRole : uint8_t { kPlain, kShadowed, kFlash };
// Parents are looked up while the list is being built, so parent and shadowParent must name
// earlier entries, and shadowParent one with the role kShadowed. ax and az are radians about axes
// 0 and 2.
struct PartSpec {
  int16_t mesh;
  int8_t parent;
  PartRole role;
  float x, y, z;
  float ax, az;
  int8_t shadowParent;  // for a shadow under another part's shadow: that part, else -1
};

using Parts = std::vector<PartSpec>;

// The arm comes last of the model's direct children and the winch just before it, which makes them
// children 0 and 1 for PoseThrower. The casts are needed because braces do not allow narrowing
// from int.
Parts CatapultParts(int axle, int winch, int arm, int ammo) {
  return {{static_cast<int16_t>(axle), -1, kShadowed, 0, -1.07f, 0.338f, 0, 0, -1},
          {static_cast<int16_t>(winch), -1, kShadowed, 0, -0.273f, -1.485f, 0, 0, -1},
          {static_cast<int16_t>(arm), -1, kShadowed, 0, -1.07f, 0.336f, 0, 0, -1},
          {static_cast<int16_t>(ammo), 2, kPlain, 0, 0.4f, -2.4f, 0, 0, -1}};
}

// Under the sled the hook must follow the turnstile: PoseBallista takes the hook as child 0 and
// the turnstile as its next sibling. The hook's z of -0.8 is its position at pose value 0.
Parts BallistaParts(int sled, int turnstile, int hook, int bolt) {
  return {{static_cast<int16_t>(sled), -1, kPlain, 0, -1.58f, 0, 0, 0, -1},
          {static_cast<int16_t>(turnstile), 0, kPlain, 0, 0, -1.52f, 0, 0, -1},
          {static_cast<int16_t>(hook), 0, kPlain, 0, -0.1f, -0.8f, 0, 0, -1},
          {static_cast<int16_t>(bolt), 2, kPlain, 0, 0, 1.34f, 0, 0, -1}};
}

// One case per kind and no default, so a new kind cannot be left without its parts.
Parts PartsOf(int kind) {
  if (!kinds::IsWeaponOrUnit(kind)) return {};
  switch (static_cast<kinds::WeaponKind>(kind)) {
    case kinds::kCatapult: return CatapultParts(126, 125, 124, 64);
    case kinds::kFireCatapult: return CatapultParts(115, 114, 113, 65);
    // Entry 1 is the arm and carries three pieces of ammunition, which are hidden and shown
    // together.
    case kinds::kLangerFritz:
      return {{127, -1, kShadowed, 0, -1.863f, -0.03f, 0, 0, -1},
              {128, -1, kShadowed, 0.022f, -2.9f, 2.007f, 0, 0, -1},
              {66, 1, kPlain, 0, 0.5f, -3.8f, 0, 0, -1},
              {66, 1, kPlain, 0, 0.8f, -4.55f, 0, 0, -1},
              {66, 1, kPlain, 0, 1.2f, -5.3f, 0, 0, -1}};
    case kinds::kHeisseGina:
      return {{118, -1, kShadowed, 0, -1.04f, -0.489f, 0, 0, -1},
              {119, -1, kShadowed, 0, 0.066f, 2.691f, 0, 0, -1},
              {67, 1, kPlain, 0, -0.95f, -5.74f, 0, 0, -1}};
    // The last entry, the counterweight, has to stay last so that it becomes the arm's first
    // child. Its shadow hangs under the arm's shadow, entry 1, and can then swing with it.
    case kinds::kTrebuchet:
      return {{142, -1, kShadowed, 0, -1.436f, 1.76f, 0, 0, -1},
              {141, -1, kShadowed, 0, -5.779f, 1.76f, 0, 0, -1},
              {68, 1, kPlain, 0.14f, 3.64f, -6.35f, 0, 0, -1},
              {68, 1, kPlain, -0.27f, 3.41f, -6.04f, 0, 0, -1},
              {68, 1, kPlain, 0.12f, 3.4f, -5.97f, 0, 0, -1},
              {68, 1, kPlain, -0.21f, 3.47f, -6.48f, 0, 0, -1},
              {68, 1, kPlain, -0.05f, 3.06f, -6.31f, 0, 0, -1},
              {143, 1, kShadowed, 0, -1.3f, 2.04f, 0, 0, 1}};
    case kinds::kNoModel39:
    case kinds::kNoModel40:
    case kinds::kNoModel41:
    case kinds::kNoModel42: return {};
    case kinds::kBallista: return BallistaParts(152, 153, 151, 73);
    case kinds::kFireBallista: return BallistaParts(111, 112, 110, 74);
    // Entry 4 is the last direct child of the model, so the pose code reaches it as child 0. Under
    // it entry 6, the sliding part with the four bolts, follows entry 5, the turnstile.
    case kinds::kAtlanticBallista:
      return {{103, -1, kPlain, -0.627f, -0.68f, -2.593f, 0, 0, -1},
              {104, -1, kPlain, 0.627f, -0.68f, -2.593f, 0, 0, -1},
              {105, -1, kPlain, 0.627f, -0.68f, 2.126f, 0, 0, -1},
              {106, -1, kPlain, -0.627f, -0.68f, 2.126f, 0, 0, -1},
              {100, -1, kPlain, 0, -1.33f, -2.05f, 0.13f, 0, -1},
              {102, 4, kPlain, 0, -0.15f, 0.43f, 0, 0, -1},
              {101, 4, kPlain, 0, -0.13f, -0.5f, 0, 0, -1},
              {75, 6, kPlain, -0.28f, -0.28f, 3.04f, 0, 0, -1},
              {75, 6, kPlain, -0.1f, -0.28f, 3.04f, 0, 4.0f, -1},
              {75, 6, kPlain, 0.1f, -0.28f, 3.04f, 0, 2.0f, -1},
              {75, 6, kPlain, 0.28f, -0.28f, 3.04f, 0, 0.8f, -1}};
    // The tilted barrel follows the carriage, so it is child 0 and the flash is child 0 of the
    // barrel.
    case kinds::kCannon:
      return {{123, -1, kPlain, 0, -0.996f, 0.042f, 0, 0, -1},
              {122, -1, kPlain, 0, -0.994f, 0.042f, 0.36f, 0, -1},
              {kMuzzleFlashMesh, 1, kFlash, 0, 0, 1.52f, 0, 0, -1}};
    case kinds::kDoubleCannon:
      return {{109, -1, kPlain, 0, -0.9f, 0, 0.36f, 0, -1},
              {kMuzzleFlashMesh, 0, kFlash, 0.25f, 0, 1.5f, 0, 0, -1},
              {kMuzzleFlashMesh, 0, kFlash, -0.25f, 0, 1.5f, 0, 0, -1}};
    // The part without a mesh marks where the smoke comes out. The rocket must stay after it, as
    // the pose code expects the rocket first.
    case kinds::kRocketLauncherMk2:
      return {{131, -1, kPlain, 0, -1.489f, -0.02f, 1.1f, 0, -1},
              {-1, 0, kPlain, 0, 0, 0.67f, 0, 0, -1},
              {78, 0, kPlain, 0, 0, 0.3f, 0, 0, -1}};
    case kinds::kDickeLuise:
      return {{108, -1, kShadowed, 1.5f, -1.82f, 0.06f, 0, 0, -1},
              {107, -1, kShadowed, 0, -1.82f, 0.06f, 0.56f, 0, -1},
              {kMuzzleFlashMesh, 1, kFlash, 0, 0, 2.18f, 0, 0, -1}};
    // Entry 0 is the frame, entries 1 to 5 the barrels and the rest their flashes. Since children
    // are listed last first, the pose code's barrel 0 is entry 5.
    case kinds::kHoellenorgel: {
      Parts p = {{120, -1, kShadowed, 0, -1.27f, -0.28f, 0, 0, -1}};
      // Steps of a fifth of a turn, in radians.
      const float turns[5] = {0.0f, 1.257f, 2.513f, 3.77f, 5.027f};
      for (int i = 0; i < 5; ++i)
        p.push_back({121, -1, kShadowed, 0, -2.219f, 2.8f, 0, turns[i], -1});
      for (int i = 0; i < 5; ++i) {
        // 1 + i skips the frame, so each flash hangs on its own barrel and follows its recoil and
        // turning.
        p.push_back(
            {kMuzzleFlashMesh, static_cast<int8_t>(1 + i), kFlash, 0, -0.57f, 0.31f, 0, 0, -1});
      }
      return p;
    }
    case kinds::kRocketLauncher:
      return {{129, -1, kPlain, 0, -1.244f, 0, 0, 0, -1},
              {130, -1, kPlain, 0, -1.244f, 0, 1.1f, 0, -1},
              {-1, 1, kPlain, 0, 0, 1.1f, 0, 0, -1},
              {81, 1, kPlain, 0, 0, 0.3f, 0, 0, -1}};
    // All parts are plain, so assembly makes no part shadows for this kind.
    case kinds::kZeppelin:
      return {{146, -1, kPlain, 1.5f, -4.455f, -7.145f, 0, 0, -1},
              {147, -1, kPlain, -1.5f, -4.455f, -7.145f, 0, 0, -1},
              {148, -1, kPlain, 0, -2.9357f, -7.133f, 0, 0, -1},
              {149, -1, kPlain, 0, -6.2f, -7.152f, 0, 0, -1},
              {150, -1, kPlain, 0, -4.36f, -1.245f, 0, 0, -1},
              {144, -1, kPlain, 1.45f, -0.445f, -0.78f, 0, 0, -1},
              {145, -1, kPlain, -1.45f, -0.445f, -0.78f, 0, 0, -1}};
    case kinds::kCarrier: return {};
  }
  return {};
}

// Packs the player with bit 0x10 set into the upper half and the castle piece on the weapon's cell
// into the lower. Player 2 on piece 5 gives 0x120005; a cell outside the grid gives kNone as the
// piece.
uint32_t WeaponOwner(int player, const WeaponSlot& s) {
  const int idx = Castle_GridIndex(PlacementX(s.placement), PlacementZ(s.placement));
  const uint32_t piece = idx >= 0 ? g_Players[player].pieceGrid[idx] : kNone;
  return (static_cast<uint32_t>(player | 0x10) << 16) | piece;
}

// The low 12 bits are the heading, 4096 to a full turn, so 1024 becomes a quarter turn in radians.
float UnitAngle(const WeaponSlot& s) {
  return static_cast<float>(s.unitWord & 0xFFF) * kTwoPi / 4096.0f;
}

// Clearing the handle keeps the same glow from being retired twice.
void RetireFirePot(PlayerSceneNodes& n, int slot) {
  if (n.weaponFirePot[slot]) CastleEffects_Get().FirePotRetire(n.weaponFirePot[slot]);
  n.weaponFirePot[slot] = nullptr;
}

}  // namespace

// Creates parts in list order. Only withShadow == 1 adds muzzle flashes and part shadows; any
// other value gives the bare parts. A null model is ignored, which the caller relies on when node
// creation fails.
void Model_AssembleWeapon(int kind, int player, ObjectHandle model, ObjectHandle shadowParent,
                          int withShadow) {
  if (!model) return;
  const uint32_t owner = Node_Owner(model);
  const Parts parts = PartsOf(kind);
  // Both lists share the indices of parts, and a null entry means that nothing was made for that
  // part.
  std::vector<ObjectHandle> made(parts.size(), nullptr);
  std::vector<ObjectHandle> shadows(parts.size(), nullptr);
  const bool shadowed = withShadow == 1;
  if (kind == kinds::kHoellenorgel) {
    // The whole organ gun leans by 0.3 radians, and its shadow has to lean with it.
    model->rotations[0].angle = 0.3f;
    if (shadowed && shadowParent) shadowParent->rotations[0].angle = 0.3f;
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    const PartSpec& p = parts[i];
    if (p.role == kFlash && !shadowed) continue;
    ObjectHandle parent = p.parent < 0 ? model : made[static_cast<size_t>(p.parent)];
    // When a part could not be made, everything hanging on it is left out as well.
    if (!parent) continue;
    ObjectHandle o = nullptr;
    if (p.mesh < 0) {
      o = prs_AddNullObject(parent, p.x, p.y, p.z, 0, 10000.0f);
      // An untagged point gets its owner here, while Node_MakeTagged is handed the owner directly.
      if (o) Node_SetOwner(o, owner);
    } else {
      o = Node_MakeTagged(parent, p.mesh, owner, p.x, p.y, p.z);
    }
    made[i] = o;
    if (!o) continue;
    o->rotations[0].angle = p.ax;
    o->rotations[2].angle = p.az;
    if (p.role == kFlash) o->flags |= kMuzzleFlashFlags;
    if (p.role == kShadowed && shadowed) {
      // Top-level shadows go under the weapon's shadow node, nested ones under the shadow made
      // earlier for the named part.
      ObjectHandle sp =
          p.shadowParent < 0 ? shadowParent : shadows[static_cast<size_t>(p.shadowParent)];
      const float at[3] = {p.x, p.y, p.z};
      shadows[i] = Shadow_MakeClone(g_MeshTables.shadow[p.mesh], sp, player, at);
      if (shadows[i]) {
        // A part's own tilt is not passed on: the kDickeLuise barrel is tilted by 0.56 but its
        // shadow starts at 0. Only the organ gun's shadows keep their turn about axis 2, which
        // spreads the barrels around the ring.
        shadows[i]->rotations[0].angle = 0.0f;
        shadows[i]->rotations[1].angle = 0.0f;
        shadows[i]->rotations[2].angle = kind == kinds::kHoellenorgel ? p.az : 0.0f;
      }
    }
  }
}

// Any phase other than 0 and 1 changes nothing, and neither does a kind outside the weapon range.
void WeaponModel_Create(int player, int slot) {
  if (player < 0 || player >= kPlayers || slot < 0 || slot >= kWeaponSlots) return;
  const PlayerRecord& r = g_Players[player];
  PlayerSceneNodes& n = g_PlayerSceneNodes[player];
  const WeaponSlot& s = r.weapons[slot];
  const int kind = PlacementKind(s.placement);
  if (kind < kinds::kFirstWeapon || kind >= kinds::kKindCount) return;
  const int phase = s.state >> 14;
  const uint32_t owner = WeaponOwner(player, s);
  // References into the scene table, so assigning to them updates the slot itself.
  ObjectHandle& model = n.weaponModel[slot];
  ObjectHandle& shadow = n.weaponShadow[slot];
  ObjectHandle castle = g_SceneRoots.castleNode[player];
  if (phase == 1) {
    // Clears what the slot still holds, so that creating twice does not leave an earlier model in
    // the scene.
    WeaponModel_Remove(player, slot);
    float at[3];
    float yAngle;
    if (kinds::IsUnit(kind)) {
      // The factor is 10/512: a stored value of 512 becomes 10 in the scene.
      at[0] = s.u.x * 0.01953125f;
      at[1] = s.u.y * 0.01953125f;
      at[2] = s.u.z * 0.01953125f;
      yAngle = UnitAngle(s);
    } else {
      Castle_ModelPosition(player, PlacementX(s.placement), PlacementZ(s.placement),
                           kinds::Footprint(kind), at);
      const int idx = Castle_GridIndex(PlacementX(s.placement), PlacementZ(s.placement));
      const uint8_t under = idx >= 0 ? r.pieceGrid[idx] : kNone;
      if (under < kPieceSlots) {
        const int k = PlacementKind(r.pieces[under].placement);
        // A weapon on a piece of a kind below kCastleGate stands on top of it. Up is negative y,
        // so the height is subtracted: a top height of 256 lifts it by 5.
        if (k < kinds::kCastleGate) at[1] -= kinds::TopHeight(k) * 0.01953125f;
      }
      // Castle rotation counts quarter turns, and at this phase the weapon simply faces with its
      // castle.
      yAngle = static_cast<float>(r.rotation & 3) * kQuarter;
    }
    model = Node_MakeTagged(castle, kind, owner, at[0], at[1], at[2]);
    if (!model) return;
    model->flags |= 0x20000u;
    model->rotations[1].angle = yAngle;
    n.weaponTension[slot] = 0.0f;
    // Units get no shadow clone, here or in phase 0.
    if (!kinds::IsUnit(kind)) {
      shadow =
          Shadow_MakeClone(g_MeshTables.shadow[kind], g_SceneRoots.shadowWorld[player], player, at);
      if (shadow) shadow->rotations[1].angle = yAngle;
    }
    // The 0 leaves out flashes and part shadows until the phase 0 call rebuilds the model.
    Model_AssembleWeapon(kind, player, model, shadow, 0);
    return;
  }
  // Phase 0 only replaces a model that exists, because the position is taken from it.
  if (phase != 0 || !model) return;
  ObjectHandle old = model;
  // The units keep their own 12-bit heading; the weapons turn to their heading in half degrees.
  const float yAngle =
      kinds::IsUnit(kind)
          ? UnitAngle(s)
          : static_cast<float>((r.rotation & 3) * 1024 - (((s.w.orientation & 0x3FF) * 91) >> 4)) *
                kTwoPi / 4096.0f;
  model = Node_MakeTagged(castle, kind, owner, old->translation[0], old->translation[1],
                          old->translation[2]);
  if (model) model->rotations[1].angle = yAngle;
  // The children go first; the old node itself is still needed as a handle until it is unlinked
  // and freed below.
  if (old->firstChild[0]) Scene_ReleaseObjectTree(old->firstChild[0]);
  // The old shadow is kept aside, because the slot's entry is about to be overwritten.
  ObjectHandle oldShadow = shadow;
  shadow = nullptr;
  if (model && !kinds::IsUnit(kind)) {
    shadow = Shadow_MakeClone(g_MeshTables.shadow[kind], g_SceneRoots.shadowWorld[player], player,
                              model->translation);
    if (shadow) shadow->rotations[1].angle = yAngle;
  }
  Node_FreeWithTree(oldShadow);
  Model_AssembleWeapon(kind, player, model, shadow, 1);
  // Unlinking comes before freeing, so the castle's child list does not keep a pointer to released
  // memory.
  prs_RemoveChildObject(old);
  prs_FreeObject(old);
  if (kinds::HasFirePot(kind)) {
    // A further phase 0 call finds the glow of the previous model still in the slot, and it has to
    // go before a new one is stored.
    RetireFirePot(n, slot);
    CastleBillboard glow;
    glow.deathTick = g_Sim.tick + 2;
    // The mask picks one of eight starting textures.
    glow.texture = FxRng_Next() & 7;
    glow.halfWidth = 0.18f;
    glow.halfHeight = 0.25f;
    glow.colour = 0xFFFFFFFFu;
    // The same value PoseThrower sets once the weapon is loaded again; during the opening ticks of
    // a shot it switches to 4.
    glow.kind = 3;
    n.weaponFirePot[slot] = CastleEffects_Get().FirePotAlloc(glow);
  }
}

// Frees the model with its parts, the glow and the shadow, and resets the stored pose value to 0.
// Bad indices and a slot without a model both return 1 and change nothing.
int WeaponModel_Remove(int player, int slot) {
  if (player < 0 || player >= kPlayers || slot < 0 || slot >= kWeaponSlots) return 1;
  PlayerSceneNodes& n = g_PlayerSceneNodes[player];
  if (!n.weaponModel[slot]) return 1;
  Node_FreeWithTree(n.weaponModel[slot]);
  RetireFirePot(n, slot);
  Node_FreeWithTree(n.weaponShadow[slot]);
  n.weaponTension[slot] = 0.0f;
  return 0;
}

}  // namespace world
