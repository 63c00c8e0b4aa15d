// The computer opponent's target player, its list of the twelve most valuable enemy pieces,
// the assignment of its weapons to them; and the faced player of the local human.
#include <cstdlib>
#include <cstring>

#include "game/sim/ai_tables.h"
#include "game/sim/castle_destruction.h"
#include "game/sim/computer_opponent.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/local_view.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/victory_statistics.h"
#include "game/sim/world_hooks.h"
#include "game/sim/world_rules.h"

namespace {

constexpr int kTargetSlots = 12;
// The low byte 255 marks an entry without a target. The owner bits of this value are 0 and so look
// like player 0; test the low byte before trusting them.
constexpr uint16_t kEmptyTarget = 255;

// Sixteen ticks make a second, so a test for one particular second holds for sixteen ticks in a
// row.
int32_t Seconds() { return static_cast<int32_t>(g_Sim.tick / 16); }

int StyleOfPlayer(int p) { return ai::PersonalityOf(g_Players[p].personality).style; }

// Whole percent, rounded down: 199 of 300 hit points give 66. A kind without hit points counts as
// 0 instead of dividing by zero.
int Health(const CastlePiece& c) {
  const int full = kinds::MaxHitPoints(PlacementKind(c.placement));
  return full > 0 ? c.hitPoints * 100 / full : 0;
}

// Closes the gap by moving the later entries up, which keeps the list sorted by value, and leaves
// an empty entry of value 0 at the end.
void DropSlot(PlayerRecord& r, int i) {
  for (int j = i; j < kTargetSlots - 1; ++j) r.aiTargets[j] = r.aiTargets[j + 1];
  r.aiTargets[kTargetSlots - 1] = {static_cast<int16_t>(kEmptyTarget), 0, 0};
}

// A target word holds the owner in bits 14-15, 0x100 for a building, and the slot in the low byte.
// Piece 37 of player 2 is 0x8125, negative in the signed field, so comparisons go through this
// cast.
uint16_t Word(const AiTargetEntry& e) { return static_cast<uint16_t>(e.target); }

// Eight directions in steps of an eighth turn: even ones need the cell on the same row or column,
// odd ones on an exact diagonal. As dx and dz are absolute distances, the comparisons of cx and cz
// with x and z decide the side.
bool OnCoverLine(int d, int cx, int cz, int x, int z, int dx, int dz) {
  switch (d & 7) {
    case 0: return cz < z && dx == 0;
    case 1: return cz < z && cx > x && dx == dz;
    case 2: return cx > x && dz == 0;
    case 3: return cz > z && cx > x && dx == dz;
    case 4: return cz > z && dx == 0;
    case 5: return cz > z && cx < x && dx == dz;
    case 6: return cx < x && dz == 0;
    default: return cz < z && cx < x && dx == dz;
  }
}

// The cover scan of a building: whether walls of its owner stand on the line toward the rater
// over its whole footprint; the neighbouring buildings add their values to *value meanwhile.
bool CoverScan(int p, int q, int piece, int sign, int32_t* value) {
  const PlayerRecord& owner = g_Players[q];
  const CastlePiece& c = owner.pieces[piece];
  const int kind = PlacementKind(c.placement);
  const int f = kinds::Footprint(kind);
  const int x = PlacementX(c.placement), z = PlacementZ(c.placement);
  // Turns the four-bit direction stored for this enemy into the castle's own frame. One rotation
  // step is a quarter turn, hence two eighths; the mask also wraps negative results, so direction
  // 1 with rotation 1 gives 7.
  const int d = (((g_Players[p].directionWord >> (4 * q)) & 15) - 2 * owner.rotation) & 7;
  const int style = StyleOfPlayer(p);
  bool covered = false;
  for (int i = 0; i < f; ++i) {
    for (int j = 0; j < f; ++j) {
      covered = false;
      for (int cx = x - 4 + i; cx <= x + 4 + i; ++cx) {
        for (int cz = z - 4 + j; cz <= z + 4 + j; ++cz) {
          const int idx = Castle_GridIndex(cx, cz);
          if (idx < 0) continue;
          const uint8_t other = owner.pieceGrid[idx];
          if (other >= kReservedCell || other == piece) continue;
          const int ok = PlacementKind(owner.pieces[other].placement);
          const int dx = std::abs(cx - x), dz = std::abs(cz - z);
          const int m = dx > dz ? dx : dz;
          // Neighbours closer than 3 cells add a tenth of their value, those at exactly 3 a
          // thirtieth, both rounded down: a value of 35 adds 3 or 1, a value of 7 adds nothing.
          // The addition is made per grid cell visited, not once per neighbour.
          if (m < 4 && ok > kinds::kCastleGate && value != nullptr) {
            *value += sign * (ai::TargetValue(ok, style) / (m < 3 ? 10 : 30));
          }
          // Taller walls shield from farther away: small walls up to 2 cells, large walls and
          // small towers up to 3, the big towers up to 4.
          const bool wall = (ok <= kinds::kSmallWallPost && m <= 2) ||
                            (ok >= kinds::kLargeWallCross && ok <= kinds::kSmallTower && m <= 3) ||
                            ((ok == kinds::kLargeTower || ok == kinds::kThirdTower) && m <= 4);
          if (wall && OnCoverLine(d, cx, cz, x, z, dx, dz)) covered = true;
        }
      }
    }
    if (!covered) break;
  }
  return covered;
}

bool CoverCandidate(int kind) {
  return kind >= kinds::kLavaCrater && kind <= kinds::kZeppelinShape && kinds::Footprint(kind) < 4;
}

// Scans one piece of the faced or target player per call with the scanning player's cursor.
template <typename Fn>
void ScanStep(uint8_t& cursor, int q, Fn visit) {
  const PlayerRecord& t = g_Players[q];
  // An unset cursor visits the whole list in this one call. The guard ends the loop after
  // kPieceSlots steps even if the links form a ring.
  if (cursor == kNone) {
    for (uint8_t i = t.pieceHead, guard = 0; i < kPieceSlots && guard < kPieceSlots;
         i = t.pieces[i].next, ++guard) {
      visit(i);
    }
    cursor = t.pieceHead;
    return;
  }
  // A cursor on a piece that is gone starts over.
  if (cursor >= kPieceSlots || !Piece_IsActive(q, cursor)) {
    cursor = kNone;
    return;
  }
  const uint8_t i = cursor;
  visit(i);
  // The end of the list unsets the cursor, so the call after the last piece makes a full pass
  // again.
  cursor = t.pieces[i].next < kPieceSlots ? t.pieces[i].next : kNone;
}

void TargetCoord(int q, uint16_t word, int32_t* x, int32_t* z) {
  const int low = word & 0xFF;
  if (word & 0x100) {
    *x = Castle_BuildingCoord(q, low, 'x');
    *z = Castle_BuildingCoord(q, low, 'z');
  } else {
    *x = Castle_WeaponCoord(q, low, 'x');
    *z = Castle_WeaponCoord(q, low, 'z');
  }
}

}  // namespace

bool AI_PieceCovered(int player, int enemy, int piece) {
  if (piece < 0 || piece >= kPieceSlots) return false;
  // The null value pointer turns off the summing of neighbours, so only the cover result remains.
  return CoverScan(player & 3, enemy & 3, piece, 1, nullptr);
}

void AI_ChooseTargetPlayer(int player) {
  const int p = player & 3;
  PlayerRecord& r = g_Players[p];
  const LevelRecord& lv = Level_Current();
  uint8_t mask = lv.enemy2[p];
  for (int c = 0; c < kPlayers; ++c) {
    // Clears the bit of a player whose score is 0: for player 2 the mask is 15 - 4 = 11.
    if (Stats_LatestScore(c) == 0) mask &= static_cast<uint8_t>(15 - (1 << c));
  }
  r.enemyMask = mask;
  // The level gives the interval in minutes; without one it is 14400 seconds, four hours.
  const int32_t period = lv.targetSwitch != 0 ? lv.targetSwitch * 60 : 14400;
  const int target = r.targetPlayer & 3;
  // Below skill 6 the choice is made anew on each call. Stronger computers stay with their target
  // until the interval comes round, or until the target is themselves or has score 0.
  if (r.computerSkill < 6 || target == p || Seconds() % period == 0 ||
      Stats_LatestScore(target) == 0) {
    int best = -1;
    int bestValue = 0;
    for (int q = 0; q < kPlayers; ++q) {
      if (q == p || !(lv.enemy1[p] & (1u << q))) continue;
      // Ten points per skill level count on top of the score: 300 with skill 7 makes 370 and beats
      // 350 with skill 1. On a tie the higher player number wins.
      const int v = static_cast<uint16_t>(Stats_LatestScore(q) + 10 * g_Players[q].computerSkill);
      if (best < 0 || v >= bestValue) {
        best = q;
        bestValue = v;
      }
    }
    // With no candidate the previous target stays.
    if (best >= 0) r.targetPlayer = static_cast<uint8_t>(best);
  }
}

void AI_UpdateTargetList(int player) {
  const int p = player & 3;
  PlayerRecord& r = g_Players[p];
  const int q = r.targetPlayer & 3;
  if (g_Sim.tick < 10 || q == p) return;
  ScanStep(r.scanCursor, q, [&](uint8_t piece) { AI_RateTargetPiece(p, q, piece); });
  // Only the best entry is checked, so after a change of target the old player's entries leave
  // over several calls as they reach the top.
  if (((Word(r.aiTargets[0]) >> 14) & 3) != q) DropSlot(r, 0);
  // Read again because the drop above may have moved another entry to the top.
  const int low = Word(r.aiTargets[0]) & 0xFF;
  if (low >= kPieceSlots || !Piece_IsActive(q, low)) DropSlot(r, 0);
}

// Starts from the table value, applies bonuses and factors, limits the result to 0-250 and hands
// it to AI_InsertTarget. The order counts: a factor also multiplies what was added before it, but
// not what follows.
void AI_RateTargetPiece(int player, int enemy, int piece) {
  const int p = player & 3, q = enemy & 3;
  if (piece < 0 || piece >= kPieceSlots) return;
  const PlayerRecord& t = g_Players[q];
  const CastlePiece& c = t.pieces[piece];
  const int kind = PlacementKind(c.placement);
  if (kind > kinds::kFirstWeapon) return;
  const int style = StyleOfPlayer(p);
  const ai::StyleTuning& tune = ai::StyleOf(style);
  const LevelRecord& lv = Level_Current();
  int32_t V = ai::TargetValue(kind, style);
  if ((c.state & 0xC000) == 0xC000) V = V * 3 / 2;
  // For a statue the neighbours are subtracted during the scan and the sign is turned at the end,
  // so it is worth what stands around it: a base of 0 and neighbours of 12 give -12, then 12.
  int sign = kind == kinds::kStatue ? -1 : 1;
  // A covered piece returns here without touching the target list.
  if (CoverCandidate(kind) && CoverScan(p, q, piece, sign, &V)) return;
  // In chapters 1-4 the local player's vital buildings count double. Bit 0 stands for kind 18, so
  // the kind is tested before the shift.
  if (g_Sim.chapter >= 1 && g_Sim.chapter <= 4 && q == lv.localPlayer &&
      kind >= kinds::kFarmhouse && (lv.vitalBuildings[q] & (1u << (kind - 18)))) {
    V *= 2;
    sign = 1;
  }
  const int health = Health(c);
  // With the factor of 150, a value of 30 becomes 45.
  if (health <= 66) V = tune.damagedFactor * V / 100;
  switch (kind) {
    case kinds::kFarmhouse: {
      const int n = Castle_CountObjects(q, kinds::kFarmhouse, 1);
      // Each farmhouse above the threshold adds 3: five against a threshold of 2 add 9.
      if (n > tune.farmhouseThreshold) V += 3 * (n - tune.farmhouseThreshold);
      break;
    }
    case kinds::kTreasury: {
      const int n = Castle_CountObjects(q, kinds::kTreasury, 1);
      // The gold above 2000 is split among the treasuries: 12000 gold in two of them adds 10000 /
      // 2 / 100 = 50. Less than 2000 gold lowers the value.
      if (n > 0) V += ((t.gold - 2000) / n) / tune.treasuryGoldDivisor;
      break;
    }
    case kinds::kStonemason:
      if (Castle_CountObjects(q, kinds::kStonemason, 1) == 1) V += tune.onlyStonemasonBonus;
      break;
    case kinds::kKeep: {
      if (health <= 25) {
        V += tune.keepBonusBelow26;
      } else if (health <= 50) {
        V += tune.keepBonusBelow51;
      }
      const int farms = Castle_CountObjects(q, kinds::kFarmhouse, 0);
      if (farms < tune.keepFarmhouseThreshold) V += 5 * (tune.keepFarmhouseThreshold - farms);
      // The doubling includes the keep's bonuses above: 150 + 35 + 15 becomes 400, which the limit
      // at the end cuts to 250.
      if (Seconds() > lv.phases[2] * 60 || Castle_CountObjects(q, kinds::kStonemason, 0) == 0)
        V *= 2;
      break;
    }
    case kinds::kInventor:
      if (t.researchItem == 94) {
        V += tune.researchBonusItem94;
      } else if (t.researchItem != 0) {
        V += tune.researchBonus;
      }
      break;
    default: break;
  }
  // Done before the weapon bonus, so in these chapters a piece with a weapon on its cell still
  // rates well above a bare one.
  if (g_Sim.gameType == 0 && (g_Sim.chapter == 7 || g_Sim.chapter == 8)) V /= 100;
  const int idx = Castle_GridIndex(PlacementX(c.placement), PlacementZ(c.placement));
  if (idx >= 0 && t.ruinWeaponGrid[idx] < kWeaponSlots) {
    const int wk = PlacementKind(t.weapons[t.ruinWeaponGrid[idx]].placement);
    int ownDamage = 100;
    const PlayerRecord& self = g_Players[p];
    const uint8_t keep = Castle_FirstPieceOfKind(p, kinds::kKeep);
    if (keep < kPieceSlots) ownDamage = 100 - Health(self.pieces[keep]);
    int32_t weaponCost = 0;
    for (uint8_t i = t.weaponHead, guard = 0; i < kWeaponSlots && guard < kWeaponSlots;
         i = t.weapons[i].next, ++guard) {
      weaponCost += kinds::Price(PlacementKind(t.weapons[i].placement));
    }
    // The factor is in whole numbers: 1 while the own keep has any health percent left, 2 at 0
    // percent or without a keep. Enemy weapons worth 4000 in total add 4000 / 80 = 50 with a
    // divisor of 8.
    V += ai::TargetValue(wk, style) * ((100 + ownDamage) / 100) +
         weaponCost / (10 * tune.enemyWeaponsDivisor);
  }
  V *= sign;
  if (V < 0) V = 0;
  // The list stores the value in a byte, so it has to stay below 256.
  if (V > 250) V = 250;
  AI_InsertTarget(p, q, piece, V);
}

// Keeps the list in falling order and returns 0 when an entry was placed, otherwise 1. A piece
// already listed with another value is taken out and placed again; with value 0 it does not come
// back, since even an empty entry is not lower.
int AI_InsertTarget(int player, int enemy, int piece, int value) {
  PlayerRecord& r = g_Players[player & 3];
  for (int i = 0; i < kTargetSlots; ++i) {
    if ((Word(r.aiTargets[i]) & 0xFF) != (piece & 0xFF)) continue;
    if (r.aiTargets[i].a == value) return 1;
    DropSlot(r, i);
    break;
  }
  for (int i = 0; i < kTargetSlots; ++i) {
    // Equal values are passed over, so a newcomer goes behind them: 60 put into 90, 60, 60, 20
    // lands in slot 3.
    if (r.aiTargets[i].a >= value) continue;
    for (int j = kTargetSlots - 1; j > i; --j) r.aiTargets[j] = r.aiTargets[j - 1];
    r.aiTargets[i] = {static_cast<int16_t>(((enemy & 3) << 14) | 0x100 | (piece & 0xFF)),
                      static_cast<uint8_t>(value), 0};
    return 0;
  }
  return 1;
}

// Returns the first slot that still has room for a weapon, or -1. The room falls evenly from the
// first slot to the last, reckoned in 1/65536 with a half added for rounding: from 3 down to 1 the
// twelve slots take 3, 3, 3, then six times 2, then 1, 1, 1.
int AI_PickTargetSlot(int player, int weaponKind) {
  const int p = player & 3;
  const PlayerRecord& r = g_Players[p];
  const ai::StyleTuning& tune = ai::StyleOf(StyleOfPlayer(p));
  int32_t limit = tune.bestSlotWeapons * 65536 + 32768;
  const int32_t step = ((tune.bestSlotWeapons - tune.lastSlotWeapons) * 65536) / 11;
  const bool fire = ai::IsFireWeapon(weaponKind);
  for (int i = 0; i < kTargetSlots; ++i, limit -= step) {
    if (r.aiTargets[i].b >= limit / 65536) continue;
    // Fire weapons need a listed building that burns; other weapons take any slot with room, even
    // an empty entry.
    if (fire) {
      const uint16_t w = Word(r.aiTargets[i]);
      if ((w & 0xFF) == 0xFF || !(w & 0x100)) continue;
      const int kind =
          PlacementKind(g_Players[(w >> 14) & 3].pieces[(w & 0xFF) % kPieceSlots].placement);
      if (!ai::PieceBurns(kind)) continue;
    }
    return i;
  }
  return -1;
}

// Writes the wanted target to targetInfo[0], whereas AI_WeaponTargetSlot looks at targetInfo[1],
// so a new assignment does not show there by itself. Raising the slot's count is what makes
// AI_PickTargetSlot move on to the next one.
void AI_AssignWeapon(int player, int enemy, int weaponSlot, int targetSlot) {
  if (targetSlot < 0 || targetSlot >= kTargetSlots || weaponSlot < 0 || weaponSlot >= kWeaponSlots)
    return;
  PlayerRecord& r = g_Players[player & 3];
  AiTargetEntry& e = r.aiTargets[targetSlot];
  const uint16_t word = Word(e);
  int32_t x, z;
  TargetCoord(enemy & 3, word, &x, &z);
  WeaponSlot& w = r.weapons[weaponSlot];
  w.w.targetX = static_cast<int16_t>(x);
  w.w.targetZ = static_cast<int16_t>(z);
  w.w.targetInfo[0] = word;
  e.b = static_cast<uint8_t>(e.b + 1);
}

int AI_WeaponTargetSlot(int player, int weaponSlot) {
  if (weaponSlot < 0 || weaponSlot >= kWeaponSlots) return -1;
  const PlayerRecord& r = g_Players[player & 3];
  const uint16_t aimed = r.weapons[weaponSlot].w.targetInfo[1];
  if ((aimed & 0xFF) == 0xFF) return -1;  // an empty entry is no target
  for (int i = 0; i < kTargetSlots; ++i) {
    if (Word(r.aiTargets[i]) == aimed) return i;
  }
  return -1;
}

void AI_AssignTargets(int player) {
  const int p = player & 3;
  PlayerRecord& r = g_Players[p];
  const int q = r.targetPlayer & 3;
  // The counts are built up afresh below; left standing, they would make the slots look full.
  for (AiTargetEntry& e : r.aiTargets) e.b = 0;
  for (uint8_t K : ai::kAssignmentOrder) {
    uint8_t keep[kWeaponSlots], reassign[kWeaponSlots];
    int nKeep = 0, nReassign = 0;
    for (uint8_t i = r.weaponHead, guard = 0; i < kWeaponSlots && guard < kWeaponSlots;
         i = r.weapons[i].next, ++guard) {
      const WeaponSlot& w = r.weapons[i];
      if (PlacementKind(w.placement) != K) continue;
      if (K == kinds::kZeppelin && (w.unitWord & 0x8000)) continue;
      // Weapons already aimed at a listed target go first, so that they can keep it before the
      // others fill the slots.
      if (AI_WeaponTargetSlot(p, i) >= 0) {
        keep[nKeep++] = i;
      } else {
        reassign[nReassign++] = i;
      }
    }
    for (int n = 0; n < nKeep; ++n) {
      const int s = AI_WeaponTargetSlot(p, keep[n]);
      const int t = AI_PickTargetSlot(p, K);
      // The weapon keeps its slot if that is the first with room. Aimed at slot 5 with room in
      // slot 2 it moves up; aimed at slot 0 when that is full it waits for the second loop.
      if (t == s) {
        r.aiTargets[s].b = static_cast<uint8_t>(r.aiTargets[s].b + 1);
      } else if (t < 0 || s < t) {
        reassign[nReassign++] = keep[n];
      } else {
        AI_AssignWeapon(p, q, keep[n], t);
      }
    }
    for (int n = 0; n < nReassign; ++n) {
      const int t = AI_PickTargetSlot(p, K);
      // With no room left the weapon's target fields stay as they were.
      if (t >= 0) AI_AssignWeapon(p, q, reassign[n], t);
    }
  }
  const uint8_t attack = Level_Current().enemy1[p];
  for (uint8_t i = r.weaponHead, guard = 0; i < kWeaponSlots && guard < kWeaponSlots;
       i = r.weapons[i].next, ++guard) {
    WeaponSlot& w = r.weapons[i];
    const int k = PlacementKind(w.placement);
    if (!kinds::AimsByElevation(k)) continue;
    // Weapons aimed by elevation are meant for zeppelins, so whatever the loop above gave them is
    // overwritten, with 255 if no attackable player has one.
    w.w.targetInfo[0] = 255;
    for (int a = 0; a < kPlayers; ++a) {
      if (a == p || !(attack & (1u << a))) continue;
      const PlayerRecord& e = g_Players[a];
      for (uint8_t j = e.weaponHead, g2 = 0; j < kWeaponSlots && g2 < kWeaponSlots;
           j = e.weapons[j].next, ++g2) {
        if (PlacementKind(e.weapons[j].placement) == kinds::kZeppelin) {
          // No 0x100 here, because j is a weapon slot. The search does not stop at a hit, so the
          // last zeppelin found is the target.
          w.w.targetInfo[0] = static_cast<uint16_t>((a << 14) | j);
        }
      }
    }
  }
}

void AI_ForgetPiece(int enemy, int piece) {
  const int q = enemy & 3;
  const uint16_t word = static_cast<uint16_t>((q << 14) | 0x100 | (piece & 0xFF));
  for (int a = 0; a < kPlayers; ++a) {
    PlayerRecord& r = g_Players[a];
    if (a == q || r.computerSkill == 0) continue;
    for (int i = 0; i < kTargetSlots; ++i) {
      if (Word(r.aiTargets[i]) == word) {
        DropSlot(r, i);
        // AI_InsertTarget lists a slot number once at most, so one hit is enough.
        break;
      }
    }
    if (r.scanCursor == piece) r.scanCursor = g_Players[q].pieceHead;
  }
}

FacedView g_FacedView = {255, 255, {}};

void View_Reset() {
  g_FacedView.facedPlayer = 255;
  g_FacedView.scanCursor = 255;
  std::memset(g_FacedView.covered, 0, sizeof g_FacedView.covered);
}

// The stored flag is 1 for a piece open to view and 0 for a covered one; after View_Reset all
// pieces read as covered until tested.
void View_TestCover(int player, int enemy, int piece) {
  if (piece < 0 || piece >= kPieceSlots) return;
  const int kind = PlacementKind(g_Players[enemy & 3].pieces[piece].placement);
  if (kind > kinds::kFirstWeapon) return;
  g_FacedView.covered[piece] =
      CoverCandidate(kind) && AI_PieceCovered(player, enemy, piece) ? 0 : 1;
}

void View_UpdateFacedPlayer(int player) {
  const int p = player & 3;
  PlayerRecord& r = g_Players[p];
  int32_t u;
  const LocalView& view = g_LocalView;
  if (view.screen == kScreenAiming || view.screen == kScreenSpecialWeapon) {
    if (view.selectedWeapon >= kWeaponSlots) return;
    // The orientation is in half degrees and a full circle is 4096, so 91/16 converts: 180 (90
    // degrees) gives 1023. The mask wraps a negative difference.
    const int half = r.weapons[view.selectedWeapon].w.targetOrientation & 0x3FF;
    u = (r.rotation * 1024 - (half * 91) / 16) & 4095;
  } else if (view.screen == kScreenTargetChoice) {
    return;
  } else {
    u = view.heading & 4095;
  }
  const int32_t px = (r.boxXMin + r.boxXMax) / 2, pz = (r.boxZMin + r.boxZMax) / 2;
  int faced = p;
  // A player must lie within 227 of 4096, about 20 degrees, of the view direction; if nobody does,
  // faced stays the viewer and no piece is scanned.
  int32_t bestDistance = 227;
  for (int q = 0; q < kPlayers; ++q) {
    if (q == p) continue;
    const PlayerRecord& t = g_Players[q];
    const int32_t qx = (t.boxXMin + t.boxXMax) / 2, qz = (t.boxZMin + t.boxZMax) / 2;
    const int32_t b = (Math_IntAtan2((qx - px) / 4, (qz - pz) / 4) + 1024) & 4095;
    // The angle between the two directions, the short way round the circle.
    int32_t d = std::abs(b - u) & 4095;
    // Directions 10 and 4090 differ by 4080, which is 16 the short way.
    if (d > 2048) d = 4096 - d;
    if (d < bestDistance) {
      bestDistance = d;
      faced = q;
    }
  }
  // The view's own state, never the viewer's player record: a peer's camera must not change the
  // shared world.
  g_FacedView.facedPlayer = static_cast<uint8_t>(faced);
  if (faced == p) return;
  ScanStep(g_FacedView.scanCursor, faced, [&](uint8_t piece) { View_TestCover(p, faced, piece); });
}
