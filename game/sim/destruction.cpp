/*
 * Carries out what the loss of a castle piece brings with it: bursts, the statue's curse, and lost
 * gold or people. The piece functions read the kind from the piece's slot, so they must run while
 * it still holds its placement, and they take the culprit from g_ShotContext, which must be set
 * beforehand. The two search functions pick the n-th match from the active lists; the curse uses
 * one of them with random numbers to choose its victims.
 */
#include "game/sim/destruction.h"

#include "game/sim/castle_destruction.h"
#include "game/sim/computer_opponent.h"
#include "game/sim/impact_action.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/projectile_kinds.h"
#include "game/sim/random.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/sim/sound_hooks.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/world_hooks.h"

// Ties the masks to the kind numbers, so that renumbering the kinds stops the build instead of
// silently changing the targets.
static_assert(kMaskBuildings ==
              (kinds::PieceBit(kinds::kFarmhouse) | kinds::PieceBit(kinds::kTavern) |
               kinds::PieceBit(kinds::kStonemason) | kinds::PieceBit(kinds::kPowderFactory) |
               kinds::PieceBit(kinds::kSmithy) | kinds::PieceBit(kinds::kTreasury) |
               kinds::PieceBit(kinds::kWindmill) | kinds::PieceBit(kinds::kInventor) |
               kinds::PieceBit(kinds::kWizardTower)));
static_assert(kMaskStrikeWeapons == (0x1Fu | (0x1FFu << 9)));

namespace {

void Burst(int p, int piece, int projectileKind, int shock) {
  const int32_t x = Castle_BuildingCoord(p, piece, 'x');
  const int32_t y = Castle_BuildingCoord(p, piece, 'y');
  const int32_t z = Castle_BuildingCoord(p, piece, 'z');
  // The impact is scheduled for the next tick, with the owner of the piece in the upper half of
  // the hit word.
  Impact_Create(static_cast<int32_t>(g_Sim.tick) + 1, 0x14, 0, projectileKind,
                kHitGround | (p << 16), x, y, z);
  Shock_Add(x, z, shock);
}

}  // namespace

void Piece_DestroyEffects(int p, int piece) {
  p &= 3;
  const int pk = PlacementKind(g_Players[p].pieces[piece].placement);
  if (pk == kinds::kLavaCrater) {
    Burst(p, piece, kinds::kLavaCraterBurst, 100);
  } else if (pk == kinds::kPowderFactory) {
    Burst(p, piece, kinds::kPowderFactoryBurst, 212);
  } else if (pk == kinds::kStatue) {
    // The statue's curse strikes the castle of whoever destroyed it.
    const int s = g_ShotContext.shooter;
    if (s >= kPlayers) return;
    PlayerRecord& sr = g_Players[s];
    sr.spellTimers[3] = 4;
    // Seeding with the tick makes the strikes repeatable: the same tick and the same castle give
    // the same victims.
    Rng_Seed(g_Sim.tick);
    for (int i = 0; i < 5; ++i) {
      // The count is read anew for each strike, because the one before may have destroyed a piece.
      const int c = sr.pieceCount;
      if (c <= 0) continue;
      const uint8_t q = Piece_FindNth(s, Rng_Next() % c, kMaskBuildings);
      if (q == kNone) continue;
      Impact_SpawnAtPiece(s, PlacementKind(sr.pieces[q].placement), q);
      Fx_SpawnLightning(s, q);
      // A building with 10 hit points or fewer falls; one with 11 is left with 1.
      if (sr.pieces[q].hitPoints - 10 < 1) {
        Piece_Destroy(s, q, 0);
      } else {
        sr.pieces[q].hitPoints = static_cast<uint8_t>(sr.pieces[q].hitPoints - 10);
      }
    }
  }
}

void Piece_LossConsequences(int p, int piece) {
  p &= 3;
  PlayerRecord& r = g_Players[p];
  const CastlePiece& c = r.pieces[piece];
  const int pk = PlacementKind(c.placement);
  const int s = g_ShotContext.owner & 7;
  Comment_BuildingEvent(s, p, pk);
  if ((c.state & 0xC000) == 0x4000) return;  // in construction
  // The counts were lowered when the destruction began; this piece still counts here.
  if (pk == kinds::kTreasury) {
    const int n = Castle_CountObjects(p, kinds::kTreasury, 0) + 1;
    if (r.computerSkill == 0) {
      // The first 2000 gold are spared and the rest is split into n + 1 shares, one of which is
      // lost. With 5000 gold and two treasuries before the loss, 3000 / 3 = 1000 go.
      const int32_t loss = (r.gold - 2000) / (n + 1);
      if (loss > 0) r.gold -= loss;
      EventLog_Post(kLogTreasuryLost, loss > 0 ? loss : 0, 24, 0);
    } else {
      // A computer player's gold and reserve are taxed together. What remains goes to the reserve,
      // and the emptied budgets are then filled anew.
      const int32_t total = r.gold + r.account;
      const int32_t loss = (total - 2000) / (n + 1);
      if (loss > 0) {
        r.account = total - loss;
        r.gold = 0;
        for (int32_t& b : r.budgets) b = 0;
        AI_DistributeBudgets(p);
      }
    }
  } else if (pk == kinds::kFarmhouse) {
    const int n = Castle_CountObjects(p, kinds::kFarmhouse, 0) + 1;
    // With 30 people and two farmhouses before the loss, 30 / 3 = 10 leave.
    const int t = (r.population / (n + 1)) & 255;
    r.peopleLost = static_cast<uint16_t>(r.peopleLost + t);
    r.population = static_cast<int16_t>(r.population - t);
    r.populationCap = static_cast<int16_t>(10 * n);
    Walker_SpawnGroup(p, piece, 255, t);
    const uint16_t rule = Level_Current().destroyRule;
    // Under this level rule, destroying a farmhouse of the named player costs the culprit as many
    // people, down to 0 at the lowest.
    if ((rule >> 14) == 1 && (rule & 0x3FFF) == p && s < kPlayers) {
      PlayerRecord& sr = g_Players[s];
      sr.population = static_cast<int16_t>(sr.population > t ? sr.population - t : 0);
      sr.peopleLost = static_cast<uint16_t>(sr.peopleLost + t);
    }
  }
}

// Counts the matches first, because a walk without any would find nothing. The list is then walked
// in a circle, so n may exceed their number: with three matches, n = 5 gives the third.
uint8_t Piece_FindNth(int p, int n, uint32_t mask) {
  p &= 3;
  int total = 0;
  for (int k = 0; k <= kinds::kKeep; ++k) {
    if (mask & (1u << k)) total += Castle_CountObjects(p, k, 0);
  }
  if (total == 0) return kNone;
  if (n < 0) return 0;
  const PlayerRecord& r = g_Players[p];
  if (r.pieceHead >= kPieceSlots) return kNone;
  // The counts and the list agree, so the walk ends; the guard keeps a broken list from hanging.
  uint8_t i = r.pieceHead;
  for (int guard = 0; guard < kPieceSlots * 64; ++guard) {
    if (mask & (1u << (PlacementKind(r.pieces[i].placement) % 32))) {
      if (--n < 0) return i;
    }
    i = r.pieces[i].next < kPieceSlots ? r.pieces[i].next : r.pieceHead;
  }
  return kNone;
}

uint8_t Weapon_FindNth(int p, int n, uint32_t mask) {
  p &= 3;
  int total = 0;
  for (int k = kinds::kFirstWeapon; k <= kinds::kCarrier; ++k) {
    if (mask & kinds::WeaponBit(k)) total += Castle_CountWeaponsOfKind(p, k);
  }
  if (total == 0) return kNone;
  if (n < 0) return 0;
  const PlayerRecord& r = g_Players[p];
  if (r.weaponHead >= kWeaponSlots) return kNone;
  uint8_t i = r.weaponHead;
  for (int guard = 0; guard < kWeaponSlots * 256; ++guard) {
    const int k = PlacementKind(r.weapons[i].placement);
    // The kind is checked first, so that WeaponBit is asked only about weapons and units.
    if (kinds::IsWeaponOrUnit(k) && (mask & kinds::WeaponBit(k))) {
      if (--n < 0) return i;
    }
    i = r.weapons[i].next < kWeaponSlots ? r.weapons[i].next : r.weaponHead;
  }
  return kNone;
}
