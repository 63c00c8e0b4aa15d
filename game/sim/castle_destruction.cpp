/*
 * Takes pieces and weapons out of a castle. Piece_Destroy and Weapon_Destroy first undo what
 * refers to the object (actions, model, collision entries, grid cells), then Piece_Free and
 * Weapon_Free unlink its record and return the slot to the free list. The two destroy functions
 * call each other, since a piece takes the weapons on it along and a weapon with a footprint of 3
 * takes its base; each clears its own grid cells before the call, which keeps them from going
 * round in circles.
 */
#include "game/sim/castle_destruction.h"

#include "game/sim/action_pool.h"
#include "game/sim/collision_grid.h"
#include "game/sim/computer_opponent.h"
#include "game/sim/destruction.h"
#include "game/sim/kind_tables.h"
#include "game/sim/local_view.h"
#include "game/sim/player_records.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/sim/sound_hooks.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/victory_statistics.h"
#include "game/sim/wall_joints.h"
#include "game/sim/world_hooks.h"

// Follows next from pieceHead until an index past the last slot; guard bounds the walk to one step
// per slot even if the links form a loop.
bool Piece_IsActive(int p, int slot) {
  if (slot < 0 || slot >= kPieceSlots) return false;
  const PlayerRecord& r = g_Players[p & 3];
  for (uint8_t i = r.pieceHead, guard = 0; i < kPieceSlots && guard < kPieceSlots;
       i = r.pieces[i].next, ++guard) {
    if (i == slot) return true;
  }
  return false;
}

bool Weapon_IsActive(int p, int slot) {
  if (slot < 0 || slot >= kWeaponSlots) return false;
  const PlayerRecord& r = g_Players[p & 3];
  for (uint8_t i = r.weaponHead, guard = 0; i < kWeaponSlots && guard < kWeaponSlots;
       i = r.weapons[i].next, ++guard) {
    if (i == slot) return true;
  }
  return false;
}

void Piece_Destroy(int p, int slot, int noRuin) {
  p &= 3;
  // A piece already gone (destroyed earlier in the tick) is not destroyed twice.
  if (!Piece_IsActive(p, slot)) return;
  PlayerRecord& r = g_Players[p];
  CastlePiece& c = r.pieces[slot];
  const int pk = PlacementKind(c.placement);
  const int x = PlacementX(c.placement);
  const int z = PlacementZ(c.placement);
  const int n = kinds::Footprint(pk);
  const int cat = kinds::CountCategory(pk);
  // The top two state bits read 01 while the piece is being built; such pieces are counted in
  // column 1 of their category, the others in column 0.
  const bool inConstruction = (c.state & 0xC000) == 0x4000;
  if (inConstruction) {
    --r.categories[cat][1];
  } else {
    --r.categories[cat][0];
  }
  // A superweapon that falls before it is done counts down no more: no dial, no alarm. Another
  // one still being built writes its own countdown again at its next step.
  if (pk == kinds::kSuperweapon && inConstruction) g_Sim.superweaponCountdown[p] = -1;
  // Runs first, while the model, the collision entry and the record are still in place.
  if (noRuin == 0) Piece_DestroyEffects(p, slot);
  // Bit 3 tells pieces from weapons: for player 2 a piece's actions are cancelled under 10, a
  // weapon's under 2.
  Action_Cancel(static_cast<uint8_t>(p | 0x08), 0x3F, static_cast<uint8_t>(slot), 0xFF);
  Model_RemoveBuilding(p, slot);
  int32_t wx, wz;
  Castle_CellToWorld(p, x, z, n, &wx, &wz);
  // The cells to clear are worked out again from position and kind, so both must match those used
  // on insertion.
  Collision_Remove(wx, r.baseHeight, wz, pk, 0, PieceObjectId(p, slot));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const int idx = Castle_GridIndex(x + i, z + j);
      if (idx < 0) continue;
      // Cleared before the weapon goes: the piece is still active, and a weapon based on this cell
      // would otherwise find it and call back here.
      r.pieceGrid[idx] = kNone;
      const uint8_t w = r.ruinWeaponGrid[idx];
      if (w < kWeaponSlots) {
        Comment_WeaponHit(g_ShotContext.owner & 7, p, PlacementKind(r.weapons[w].placement));
        Weapon_Destroy(p, w);
      }
    }
  }
  // Kept for the ruin, like pk, x and z above: Piece_Free cuts the placement down, so the record
  // no longer serves afterwards.
  const uint16_t state = c.state;
  Piece_Free(p, slot);
  // Piece_OnDestroyed has already done this for kinds below kSmallTower while the record was still
  // linked; this pass runs with the piece gone.
  if (pk < kinds::kCastleGate) {
    Castle_UpdateWallJoints(p, x, z, 0);
    const LocalView& view = g_LocalView;
    if (p == g_Sim.localPlayer && x == view.cellX && z == view.cellZ) {
      if (view.cursorMode == 3) {
        Cursor_ValidatePlacement();
      } else {
        Cursor_Refresh();
      }
    }
  }
  if (noRuin == 0 && pk != kinds::kLavaCrater) {
    const uint8_t ru = Ruin_Alloc(p);
    if (ru != kNone) {
      r.ruins[ru].placement = MakePlacement(pk, x, z);
      r.ruins[ru].state = state;
      Ruin_Place(p, ru);
    }
  }
  if (pk == kinds::kWindmill) r.windmillState = 255;
}

void Weapon_Destroy(int p, int slot) {
  p &= 3;
  if (!Weapon_IsActive(p, slot)) return;
  PlayerRecord& r = g_Players[p];
  WeaponSlot& s = r.weapons[slot];
  const int wk = PlacementKind(s.placement);
  if (p == g_Sim.localPlayer) View_ForgetWeapon(static_cast<uint8_t>(slot));
  Action_Cancel(static_cast<uint8_t>(p), 0x3F, static_cast<uint8_t>(slot), 0xFF);
  Model_RemoveWeapon(p, slot);
  // Kinds from kZeppelin on are units with a world position, so they leave the collision grid
  // under their shape kind and have no footprint to clear.
  if (wk >= kinds::kZeppelin) {
    Collision_Remove(s.u.x, s.u.y, s.u.z, wk == kinds::kZeppelin ? 33 : 30, 0,
                     UnitObjectId(p, slot));
    Weapon_Free(p, slot);
    return;
  }
  const int x = PlacementX(s.placement);
  const int z = PlacementZ(s.placement);
  const int n = kinds::Footprint(wk);
  Castle_FillFootprint(r.ruinWeaponGrid, wk, x, z, kNone);
  Weapon_Free(p, slot);
  const int idx = Castle_GridIndex(x, z);
  // The weapon is already off its grid and freed, so Piece_Destroy does not meet it again; the
  // base leaves no ruin.
  if (n == 3 && idx >= 0 && r.pieceGrid[idx] < kReservedCell) Piece_Destroy(p, r.pieceGrid[idx], 1);
}

void Weapon_Free(int p, int slot) {
  p &= 3;
  PlayerRecord& r = g_Players[p];
  WeaponSlot& s = r.weapons[slot];
  if (SlotDemolishFlag(s) == 1) {
    Sound_PlaySample(kSampleCollapse);
  } else {
    Sound_PlayCollapse(p, slot, 1);
  }
  if (s.prev < kWeaponSlots) {
    r.weapons[s.prev].next = s.next;
  } else {
    r.weaponHead = s.next;
  }
  if (s.next < kWeaponSlots) r.weapons[s.next].prev = s.prev;
  s.prev = r.weaponFree;
  r.weaponFree = static_cast<uint8_t>(slot);
  // The carrier is not part of weaponCount, so only its under-way mark is reset.
  if (PlacementKind(s.placement) == kinds::kCarrier) {
    r.carrierUnderWay = 0;
  } else {
    --r.weaponCount;
  }
  if (p == g_Sim.localPlayer) View_ForgetWeapon(static_cast<uint8_t>(slot));
}

void Piece_OnDestroyed(int p, int slot) {
  PlayerRecord& r = g_Players[p & 3];
  const CastlePiece& c = r.pieces[slot];
  const int pk = PlacementKind(c.placement);
  if (pk == kinds::kKeep) {
    const int s = g_ShotContext.owner & 7;
    EventLog_Post(kLogKeepDestroyed, s, p, 0);
    if ((g_Sim.chapter == 7 || g_Sim.chapter == 8) && g_Sim.gameType == 0) {
      // The owner is masked to 0-7 and a fire sets 4, which is no player; the test keeps such
      // values from indexing g_Players.
      if (s < kPlayers) g_Players[s].outcome = -1;
      r.outcome = 1;
      Match_Conclude();
    } else if (r.computerSkill != 0) {
      r.computerSkill = 0;
      r.outcome = -1;
    }
  } else if (pk < kinds::kSmallTower) {
    Castle_UpdateWallJoints(p, PlacementX(c.placement), PlacementZ(c.placement), 0);
  }
  // A piece whose countdown stands at 1 goes without a message and without loss consequences, and
  // Piece_Free gives it the plain collapse sample.
  if (c.countdown != 1 && pk != kinds::kTreasury && pk != kinds::kLavaCrater &&
      p == g_Sim.localPlayer)
    EventLog_Post(kLogPieceDestroyed, 0, pk, 0);
  if (c.countdown != 1) Piece_LossConsequences(p, slot);
}

void Piece_Free(int p, int slot) {
  p &= 3;
  PlayerRecord& r = g_Players[p];
  CastlePiece& c = r.pieces[slot];
  AI_ForgetPiece(p, slot);
  // Must come before the unlinking and the placement mask below, because it reads the kind and
  // cell from the record.
  Piece_OnDestroyed(p, slot);
  if (c.countdown == 1) {
    Sound_PlaySample(kSampleCollapse);
  } else {
    Sound_PlayCollapse(p, slot, 0);
  }
  if (c.prev < kPieceSlots) {
    r.pieces[c.prev].next = c.next;
  } else {
    r.pieceHead = c.next;
  }
  if (c.next < kPieceSlots) r.pieces[c.next].prev = c.prev;
  c.prev = r.pieceFree;
  r.pieceFree = static_cast<uint8_t>(slot);
  const int kind = PlacementKind(c.placement);
  // Only the low ten bits stay, so the kind is read beforehand and the counting below uses that
  // copy.
  c.placement &= 0x03FF;
  // A superweapon lives in a piece slot but counts as a weapon; lava craters and auxiliary kinds
  // count as neither.
  if (kind == kinds::kSuperweapon) {
    --r.weaponCount;
  } else if (kind != kinds::kLavaCrater && !kinds::IsAuxiliary(kind)) {
    --r.pieceCount;
  }
  // Only the local player's own pieces can be selected.
  if (p == g_Sim.localPlayer) View_ForgetPiece(static_cast<uint8_t>(slot));
}
