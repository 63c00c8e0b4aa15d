// The computer opponent's castle: buildings by an influence map, walls and towers on the
// threatened side, repairs by urgency; and the automatic maintenance of human castles.
#include <climits>
#include <cstdlib>

#include "game/sim/ai_tables.h"
#include "game/sim/computer_opponent.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/random.h"
#include "game/sim/setup_options.h"
#include "game/sim/sim_state.h"

namespace {

// Chooses where a computer player builds and what it repairs, and also runs the automatic repairs
// of a castle that has maintenance settings. Placement spreads a weight from each of the player's
// own pieces over a grid of small signed numbers, then scans that grid for the best sum or the
// lowest danger. The build routines return 0 when the decision ends with them, by an order or by
// waiting for gold, and 1 when another activity may try. Progress through the build list is kept
// in maintSetting, which the maintenance code reads as a gold reserve instead.
int32_t Seconds() { return static_cast<int32_t>(g_Sim.tick / 16); }
bool Owns(int p, int kind) { return Castle_CountObjects(p, kind, 0) > 0; }
bool NightIdle() { return g_Sim.night && Level_Current().aiNightWork == 0; }

// Influence per castle cell, starting at zero. Cells are 8 bits wide, so a total outside -128 to
// 127 wraps round; weights have to stay small enough for many pieces to overlap.
struct Grid8 {
  int8_t v[kGridW][kGridH] = {};
  void Add(int x, int z, int a) { v[x][z] = static_cast<int8_t>(v[x][z] + a); }
};

// Takes absolute distances. A 7 by 7 square passes, plus narrow tips along the axes: (3,3), (4,1)
// and (5,0) are inside, (4,2) is not.
bool InDiamond(int dx, int dz) { return (dx < 4 && dz < 4) || dx + dz < 6; }

// Directions are eighths of a turn, four bits for each enemy. A rotation step is worth two
// eighths, and the mask wraps negative results: a stored 1 with rotation 1 gives -1, which becomes
// 7.
int EnemyDirection(int p, int e) {
  const PlayerRecord& r = g_Players[p];
  return (((r.directionWord >> (4 * e)) & 15) - 2 * r.rotation) & 7;
}

// The grid index is tested first because cells outside the castle give a negative one, which must
// not reach pieceGrid.
bool CellFree(int p, int x, int z) {
  const int idx = Castle_GridIndex(x, z);
  return idx >= 0 && g_Players[p].pieceGrid[idx] == kNone && Castle_FlagAt(p, x, z) == 0 &&
         Castle_CountBurnSpotsAt(p, x, z) == 0 && Castle_CountRuinsAt(p, x, z) == 0;
}

// The square grows from (x, z) towards larger coordinates. One that hangs over the edge fails,
// since CellFree refuses cells outside the grid.
bool SquareFree(int p, int x, int z, int f) {
  for (int i = 0; i < f; ++i) {
    for (int j = 0; j < f; ++j) {
      if (!CellFree(p, x + i, z + j)) return false;
    }
  }
  return true;
}

// w is the weight, r the reach in cells and e the extra extent towards larger x and z for pieces
// wider than one cell. wall selects the one-sided branch of Spread.
struct Weight {
  int w, r, e;
  bool wall;
};

// Spreads one piece's weight over the map: wall-type pieces on the enemy's side, the others
// (for the first enemy only) all around, with an optional lean of the distance.
template <typename Lean>
void Spread(Grid8& g, int x, int z, const Weight& wt, int dir, bool firstEnemy, Lean lean) {
  // With r 3 and e 1 the loop runs from x - 3 to x + 3; with r 0 and e 2 it covers just x and x +
  // 1.
  for (int cx = x - wt.r; cx <= x + wt.r + wt.e - 1; ++cx) {
    for (int cz = z - wt.r; cz <= z + wt.r + wt.e - 1; ++cz) {
      if (Castle_GridIndex(cx, cz) < 0) continue;
      const int dx = std::abs(cx - x), dz = std::abs(cz - z);
      // The distance counts from -1 on the piece's own cell and 0 on its direct neighbours, so the
      // own cell gets one step more than the plain weight.
      int m = (dx > dz ? dx : dz) - 1;
      if (wt.wall) {
        // The test on m cuts off the cells that the extent added, so a wall reaches r cells at
        // most. Its own cell gets nothing, because it lies in no sector.
        if (InDiamond(dx, dz) && m < wt.r && AI_InSector(dir, cx, cz, x, z, 2)) {
          g.Add(cx, cz, wt.w - m > 1 ? wt.w - m : 1);
        }
      } else if (firstEnemy) {
        // Counted for the first enemy only, or a building's weight would grow with the number of
        // enemies.
        m = lean(cx, cz, dx, dz, m, wt.w);
        // Both signs fade with distance but stop one short of zero. A weight of -3 gives -4, -3,
        // -2 and then -1; a weight of 5 gives 6, 5, 4 and so on, down to 1.
        g.Add(cx, cz, wt.w < 1 ? (m + wt.w < -1 ? m + wt.w : -1) : (wt.w - m > 1 ? wt.w - m : 1));
      }
    }
  }
}

// Walks the whole piece list once for each enemy in enemyMask. A player without enemies gets a map
// of zeros.
template <typename WeightOf, typename Lean>
Grid8 InfluenceMap(int p, WeightOf weightOf, Lean lean) {
  Grid8 g;
  const PlayerRecord& r = g_Players[p];
  bool first = true;
  for (int e = 0; e < kPlayers; ++e) {
    if (e == p || !(r.enemyMask & (1u << e))) continue;
    const int dir = EnemyDirection(p, e);
    // The list is linked by slot number. An index outside the slots ends it, and the guard ends
    // the walk even if the links form a ring.
    for (uint8_t i = r.pieceHead, guard = 0; i < kPieceSlots && guard < kPieceSlots;
         i = r.pieces[i].next, ++guard) {
      const CastlePiece& c = r.pieces[i];
      const Weight wt = weightOf(c);
      Spread(g, PlacementX(c.placement), PlacementZ(c.placement), wt, dir, first, lean);
    }
    first = false;
  }
  return g;
}

int NoLean(int, int, int, int, int m, int) { return m; }

// The field is signed, so it is read back through uint8_t; otherwise the end mark 255 would come
// out as -1.
uint8_t BuildListPosition(const PlayerRecord& r) { return static_cast<uint8_t>(r.maintSetting); }
void SetBuildListPosition(PlayerRecord& r, int pos) {
  r.maintSetting = static_cast<int8_t>(static_cast<uint8_t>(pos));
}

// Kinds up to the keep are valued at their own price. Higher kinds are valued by the weapon
// registered on their cell, so the price at risk is the weapon's.
int RepairCostBasis(const PlayerRecord& r, const CastlePiece& c) {
  const int k = PlacementKind(c.placement);
  if (k <= kinds::kKeep) return kinds::Price(k);
  const int idx = Castle_GridIndex(PlacementX(c.placement), PlacementZ(c.placement));
  if (idx < 0 || r.ruinWeaponGrid[idx] >= kWeaponSlots) return 0;  // no weapon: nothing to value
  return kinds::Price(PlacementKind(r.weapons[r.ruinWeaponGrid[idx]].placement));
}

bool WeaponOn(const PlayerRecord& r, const CastlePiece& c) {
  const int idx = Castle_GridIndex(PlacementX(c.placement), PlacementZ(c.placement));
  return idx >= 0 && r.ruinWeaponGrid[idx] < kFirstRuinCell;
}

// Percentage of hit points lost. Health is rounded down, so damage rounds up: 39 of 40 points is
// 97 percent health and 3 percent damage. A kind without hit points counts as undamaged.
uint8_t Damage(const CastlePiece& c) {
  const int full = kinds::MaxHitPoints(PlacementKind(c.placement));
  if (full == 0) return 0;
  return static_cast<uint8_t>(100 - c.hitPoints * 100 / full);
}

// A full repair costs three quarters of the price, scaled by the damage: price 1000 at 40 percent
// damage gives 300.
int16_t RepairValue(int c, int d) { return static_cast<int16_t>(c * d * 75 / 10000); }

// Hit points that a repair of value a buys, as the repair order takes them.
int RepairHitPoints(const CastlePiece& c, int32_t a, int cost) {
  const int full = kinds::MaxHitPoints(PlacementKind(c.placement));
  if (cost <= 0) return 0;
  // Inverts RepairValue. Paying 300 for a piece of price 1000 with 200 full hit points buys 300 *
  // 200 * 100 / 75000 = 80, the 40 percent that were missing. The 64-bit products keep large sums
  // from overflowing.
  int h = static_cast<uint8_t>(static_cast<int64_t>(a) * full * 100 /
                               (static_cast<int64_t>(cost) * 75));
  // Closes the gap left by rounding, so 79 points bought for 80 missing restore the piece fully.
  // It also caps a purchase larger than the damage.
  if (full - c.hitPoints <= h + 1) h = full - c.hitPoints;
  return h;
}

bool Hotseat() { return Mode_IsHotseat(g_Sim.chapter, g_Sim.level); }

}  // namespace

// Even directions are wedges along an axis, narrower as q grows; odd ones are the exact diagonal
// and ignore q. With d 0 and q 2, a cell 3 up and 1 aside is inside, and one 2 up and 1 aside is
// not. The centre cell belongs to no sector.
bool AI_InSector(int d, int cx, int cz, int x, int z, int q) {
  const int dx = std::abs(cx - x), dz = std::abs(cz - z);
  switch (d & 7) {
    case 0: return cz < z && dz > q * dx;
    case 1: return cz < z && cx > x && dz == dx;
    case 2: return cx > x && dx > q * dz;
    case 3: return cz > z && cx > x && dz == dx;
    case 4: return cz > z && dz > q * dx;
    case 5: return cz > z && cx < x && dz == dx;
    case 6: return cx < x && dx > q * dz;
    default: return cz < z && cx < x && dz == dx;
  }
}

int AI_BuildBuilding(int player) {
  const int p = player & 3;
  PlayerRecord& r = g_Players[p];
  const LevelRecord& lv = Level_Current();
  const int32_t t = Seconds();
  // Phases are in minutes. Ordered pieces count as well as standing ones, so orders under way
  // cannot push the castle past its limit.
  if (!(r.pieceCount + r.orderedPieces < lv.pieceLimit - 1 && t <= lv.phases[1] * 60)) return 1;
  if (t == 0) return 0;
  const uint32_t B = lv.buildable[p];
  if (B == 0 || NightIdle()) return 1;

  // have counts the standing pieces of a kind, want how many the build list has asked for up to
  // the entry being read.
  int have[kinds::kPieceKindCount] = {};
  int want[kinds::kPieceKindCount] = {};
  for (uint8_t i = r.pieceHead, guard = 0; i < kPieceSlots && guard < kPieceSlots;
       i = r.pieces[i].next, ++guard) {
    const int k = PlacementKind(r.pieces[i].placement);
    if (k >= kinds::kFarmhouse && k <= kinds::kZeppelinShape) ++have[k];
  }
  const uint8_t* list = ai::PersonalityOf(r.personality).buildList;
  // Stops at 64 entries should the end mark be absent.
  int listLength = 0;
  while (listLength < 64 && list[listLength] != ai::kListEnd) ++listLength;
  const bool stonemason = Owns(p, kinds::kStonemason);
  const int farms = Castle_CountObjects(p, kinds::kFarmhouse, 0);
  int n = 0;
  // Finds the first entry the castle does not yet satisfy. For a list of farmhouse, farmhouse,
  // stonemason and one farmhouse standing, the second entry raises want to 2 against a have of 1,
  // so n becomes 2.
  for (int i = 0;; ++i) {
    const int k = list[i];
    if (k == ai::kListEnd || i >= listLength || k < kinds::kFarmhouse ||
        k > kinds::kZeppelinShape) {
      // 255 records that the list is used up; AI_DistributeBudgets tests for it.
      SetBuildListPosition(r, 255);
      return 1;
    }
    // Until a stonemason stands, only farmhouses and the stonemason itself are wanted. An unwanted
    // entry does not raise want, so the walk passes over it.
    const bool wanted = (B & (1u << k)) &&
                        (k == kinds::kFarmhouse || k == kinds::kStonemason || stonemason) &&
                        !(k == kinds::kWizardTower && r.spellsInEffect != 0) &&
                        !(k == kinds::kFarmhouse && farms >= lv.countLimit);
    if (wanted) ++want[k];
    if (have[k] < want[k]) {
      n = i + 1;
      break;
    }
  }
  int kind = list[n - 1];
  const int pos = BuildListPosition(r);
  // Compares the gap with the saved entry that gold is being collected for. If a loss opens a gap
  // one or two entries earlier, the saved entry stays the goal: gap 4 with saved 6 still builds
  // entry 6. A gap further back, such as 4 against 7, takes over, and so does 255.
  if (n + 2 < pos) {
    SetBuildListPosition(r, n);
  } else if (n < pos) {
    if (pos <= listLength) kind = list[pos - 1];
  } else if (pos < n) {
    SetBuildListPosition(r, n);
  }
  // Returning 0 ends the decision, so the gold is not spent on another activity meanwhile.
  if (r.gold < kinds::Price(kind)) return 0;

  const Grid8 g = InfluenceMap(
      p,
      [](const CastlePiece& c) {
        const int k = PlacementKind(c.placement);
        const ai::Influence in = ai::BuildingInfluence(k);
        int w = in.weight;
        const int full = kinds::MaxHitPoints(k);
        // A wall at 50 percent health or less protects only about half as much; a weight of 5
        // drops to 3.
        if (in.wallType && full > 0 && c.hitPoints * 100 / full < 51) w -= w / 2;
        return Weight{w, in.radius, in.extent, in.wallType};
      },
      NoLean);

  const int f = kinds::Footprint(kind);
  // The statue looks for the lowest sum, every other kind for the highest.
  const bool lowest = kind == kinds::kStatue;
  bool valid = false;
  int bestSum = 0, bx = 0, bz = 0;
  for (int oz = 0; oz <= kGridH - f; ++oz) {
    for (int ox = 0; ox <= kGridW - f; ++ox) {
      if (!SquareFree(p, ox, oz, f)) continue;
      int sum = 0;
      for (int i = 0; i < f; ++i) {
        for (int j = 0; j < f; ++j) sum += g.v[ox + i][oz + j];
      }
      // Equal sums replace the earlier find, so ties go to the last square scanned: largest z,
      // then largest x.
      if (!valid || (lowest ? sum <= bestSum : sum >= bestSum)) {
        valid = true;
        bestSum = sum;
        bx = ox;
        bz = oz;
      }
    }
  }
  // Weaker opponents place at random more often. Skill 4 gives 6 * 6 / 2 = 18 percent; skills 9
  // and 10 give 0.
  const int skillGap = 10 - r.computerSkill;
  const bool randomly = Rng_Next() % 100 < skillGap * skillGap / 2;
  // A best square without a useful influence also falls back to random placement, for example
  // while no enemy has shaped the map.
  if (randomly || !valid || (lowest ? bestSum >= 0 : bestSum < 1)) {
    if (!valid) return 1;
    bool placed = false;
    for (int draw = 0; draw < 50 && !placed; ++draw) {
      const int ox = Rng_Next() % (30 - f);
      const int oz = Rng_Next() % (22 - f);
      // The tested square is two cells wider than the building, and the building goes one cell in,
      // which leaves a free ring around it.
      if (SquareFree(p, ox, oz, f + 2)) {
        bx = ox + 1;
        bz = oz + 1;
        placed = true;
      }
    }
    if (!placed) return 1;
  }
  Book_Build(p, kind, bx, bz, r.pieceCount % 4);
  // With the goal booked, the next call starts again from the first gap it finds.
  SetBuildListPosition(r, 0);
  return 0;
}

int AI_BuildFortification(int player) {
  const int p = player & 3;
  PlayerRecord& r = g_Players[p];
  const LevelRecord& lv = Level_Current();
  const int32_t t = Seconds();
  const ai::StyleTuning& style = ai::StyleOf(ai::PersonalityOf(r.personality).style);
  if (!Owns(p, kinds::kStonemason) || !(r.pieceCount + r.orderedPieces < lv.pieceLimit - 1) ||
      r.population < style.populationThreshold || t > lv.phases[0] * 60 || NightIdle()) {
    return 1;
  }
  const bool late = t > lv.phases[2] * 60;
  const int treasuries = Castle_CountObjects(p, kinds::kTreasury, 1);
  const int32_t gold = r.gold;
  // Valuable pieces pull the map down and defences push it up, so the lowest cells are the ones
  // most in need of cover. A price of 1000 gives 1000 >> 7 = 7, hence -7. The chain depends on the
  // order of its tests, as each upper bound takes the kinds left by those before it.
  auto dangerWeight = [&](const CastlePiece& c) {
    const int k = PlacementKind(c.placement);
    Weight wt{static_cast<int8_t>(-(kinds::Price(k) >> 7)), 0, 2, false};
    if (k == kinds::kKeep) {
      wt.w = late ? -9 : -3;
      wt.e = 4;
    } else if (k == kinds::kWindmill || k == kinds::kWizardTower) {
      wt.e = 4;
    } else if (k <= kinds::kSmallWallPost) {
      wt = {3, 3, 1, true};
    } else if (k <= kinds::kSmallTower) {
      wt = {4, 3, 1, true};
    } else if (k <= kinds::kThirdTower) {
      wt = {6, 4, 1, true};
    } else if (k == kinds::kCastleGate) {
      wt = {2, 2, 2, true};
    } else if (k == kinds::kStatue) {
      wt.w = 5;
      wt.r = 2;
    } else if (k == kinds::kTreasury) {
      // Gold above 2000 makes each treasury a stronger pull: 10192 gold over two treasuries is a
      // share of 4096, or 4 more points. Below 2000 the share is negative and weakens the pull.
      const int32_t share = treasuries > 0 ? (gold - 2000) / treasuries : 0;
      wt.w = -(kinds::Price(k) >> 7) - (share >> 10);
      if (late) wt.w *= 2;
    }
    return wt;
  };
  Grid8 map;
  {
    // The same walk as in InfluenceMap, repeated here because the lean needs the position of the
    // piece, which that function does not hand over.
    bool first = true;
    for (int e = 0; e < kPlayers; ++e) {
      if (e == p || !(r.enemyMask & (1u << e))) continue;
      const int dir = EnemyDirection(p, e);
      for (uint8_t i = r.pieceHead, guard = 0; i < kPieceSlots && guard < kPieceSlots;
           i = r.pieces[i].next, ++guard) {
        const CastlePiece& c = r.pieces[i];
        const Weight wt = dangerWeight(c);
        const int x = PlacementX(c.placement), z = PlacementZ(c.placement);
        Spread(map, x, z, wt, dir, first, [x, z](int cx, int cz, int dx, int dz, int m, int w) {
          // Makes the result one lower on the side of larger x and z, whatever the sign: -3 at a
          // neighbour becomes -4, and a positive weight loses one, within Spread's limits.
          if ((cx > x && (cz > z || dz < dx)) || (cz > z && dx < dz)) return w < 1 ? m - 1 : m + 1;
          return m;
        });
      }
      first = false;
    }
  }

  const uint32_t B = lv.buildable[p];
  const bool item91 = (r.unlock & (1u << 1)) != 0;
  int kind = -1;
  if (B & kinds::PieceBit(kinds::kSmallWallCross)) kind = kinds::kSmallWallPost;
  // The large wall replaces the small one once item 91 is researched and the level allows it. If
  // neither is allowed, kind stays -1 and only a tower can still be chosen.
  if (item91 && (B & kinds::PieceBit(kinds::kLargeWallCross))) kind = kinds::kLargeWallPost;
  const int towers = Castle_CountObjects(p, kinds::kSmallTower, 1);
  const int walls = Castle_CountObjects(p, kinds::kSmallWallCross, 1);
  int flag, w, rad;
  // The number of walls needed before the next tower grows with the towers: more than 1 for one
  // tower, 4 for two, 6 for three, 12 for four.
  if ((walls > (towers / 2 + 1) * towers || towers == 0) &&
      (B & kinds::PieceBit(kinds::kSmallTower))) {
    flag = 0;
    if (item91 && !(B & kinds::PieceBit(kinds::kLargeTower))) {
      kind = kinds::kLargeTower;
      w = 5;
      rad = 4;
    } else {
      kind = kinds::kSmallTower;
      w = 4;
      rad = 3;
    }
  } else if (kind == kinds::kSmallWallPost) {
    flag = 1;
    w = 3;
    rad = 2;
  } else if (kind == kinds::kLargeWallPost) {
    flag = 1;
    w = 4;
    rad = 3;
  } else {
    return 1;
  }

  // Cover that the new piece would give, centred on (rad, rad). Nine cells a side fit a reach of 4
  // at most, so a larger rad needs a larger array. Enemies in the same direction add up.
  int8_t stamp[9][9] = {};
  for (int e = 0; e < kPlayers; ++e) {
    if (e == p || !(r.enemyMask & (1u << e))) continue;
    const int dir = EnemyDirection(p, e);
    for (int i = 0; i <= 2 * rad; ++i) {
      for (int j = 0; j <= 2 * rad; ++j) {
        const int dx = std::abs(i - rad), dz = std::abs(j - rad);
        const int m = (dx > dz ? dx : dz) - 1;
        if (InDiamond(dx, dz) && m < rad && AI_InSector(dir, i, j, rad, rad, 3)) {
          stamp[i][j] = static_cast<int8_t>(stamp[i][j] + (w - m > 1 ? w - m : 1));
        }
      }
    }
  }

  auto Q = [&](int a, int b) { return Castle_QueryCell(p, a, b, flag); };
  bool choice = false, candidate = false;
  int cx = 0, cz = 0, fx = 0, fz = 0;
  int lowestDanger = INT_MAX, bestCover = 0;
  for (int z = 0; z < kGridH; ++z) {
    for (int x = 0; x < kGridW; ++x) {
      if (r.pieceGrid[Castle_GridIndex(x, z)] != kNone) continue;
      const int N = Q(x, z - 1), S = Q(x, z + 1), W = Q(x - 1, z), E = Q(x + 1, z);
      const int NW = Q(x - 1, z - 1), NE = Q(x + 1, z - 1), SW = Q(x - 1, z + 1),
                SE = Q(x + 1, z + 1);
      const int N2 = Q(x, z - 2), S2 = Q(x, z + 2), W2 = Q(x - 2, z), E2 = Q(x + 2, z);
      // Scores how the cell joins what stands around it, using answers of 0 and 1. A straight
      // neighbour adds 2, and completing a 2 by 2 block adds 3 per block. For towers, each
      // diagonal neighbour adds 3 too.
      const int a = 2 * (N + S + W + E);
      int b = 3 * ((W * NW + E * NE) * N + (W * SW + E * SE) * S);
      if (flag == 0) b += 3 * (NW + NE + SW + SE);
      // A piece two cells away across a gap adds 6, or 4 if the opposite neighbour is set.
      const uint8_t u =
          static_cast<uint8_t>(S2 * (6 - 2 * N) * (1 - S) + E2 * (6 - 2 * W) * (1 - E) +
                               W2 * (6 - 2 * E) * (1 - W) + N2 * (6 - 2 * S) * (1 - N) + a + b);
      // One neighbour scores 2 and passes; a corner that would fill a block scores 4 + 3 = 7 and
      // fails. Extending a line towards a piece beyond the gap gives 2 + 4 = 6 and passes, while
      // coming within two cells of something sideways gives 2 + 6 = 8 and fails. Towers may also
      // stand alone.
      if (!((u > 1 && u < 7 && a != 0) || (a + b == 0 && flag == 0))) continue;
      candidate = true;
      fx = x;
      fz = z;
      int running = 0;
      for (int i = 0; i <= 2 * rad; ++i) {
        for (int j = 0; j <= 2 * rad; ++j) {
          const int v = stamp[i][j];
          const int gx = x - rad + i, gz = z - rad + j;
          if (v == 0 || Castle_GridIndex(gx, gz) < 0) continue;
          int D = map.v[gx][gz];
          // For walls, a position whose flag is 1 has all its dangers lowered by 16, so -3 there
          // counts as -19 and beats an unflagged -9.
          if (Castle_FlagAt(p, x, z) + flag == 2) D -= 16;
          // The lowest danger seen so far is shared by all positions; a new low discards the
          // earlier cover. Among positions that reach the same low, the largest summed cover of
          // such cells wins, so covering two of them with 3 and 4 beats covering one with 4.
          if (D < lowestDanger) {
            lowestDanger = D;
            running = 0;
            bestCover = 0;
          }
          if (D == lowestDanger) {
            running += v;
            if (running > bestCover) {
              bestCover = running;
              choice = true;
              cx = x;
              cz = z;
            }
          }
        }
      }
    }
  }
  if (!choice && !candidate) return 1;
  if (!choice) {
    cx = fx;
    cz = fz;
  }
  // Builds only where danger is below -1. Without enemies the stamp is empty, lowestDanger stays
  // INT_MAX and the turn passes on.
  if (lowestDanger < -1) {
    if (r.gold >= kinds::Price(kind)) Book_Build(p, kind, cx, cz, 0);
    return 0;
  }
  return 1;
}

// The product is cut back to 8 bits: a stonemason at 40 gives 200, but at 60 gives 300 - 256 = 44.
uint8_t AI_KindPriority(int kind, uint8_t P) {
  if (kind == kinds::kKeep) return static_cast<uint8_t>(P * 2);
  if (kind == kinds::kFarmhouse) return static_cast<uint8_t>(P * 3);
  if (kind == kinds::kStonemason) return static_cast<uint8_t>(P * 5);
  return P;
}

// Returns -1 for a piece that cannot be chosen at all and 0 for one that AI_Repair passes over
// because it needs a value above 0.
int AI_RepairPriority(int player, int piece) {
  const int p = player & 3;
  const PlayerRecord& r = g_Players[p];
  if (piece < 0 || piece >= kPieceSlots) return -1;
  const CastlePiece& c = r.pieces[piece];
  const int k = PlacementKind(c.placement);
  if (k == kinds::kLavaCrater || k > kinds::kFirstWeapon || (c.state & 0xC000) != 0) return -1;
  const uint8_t d = Damage(c);
  if (d == 0) return -1;
  const int cost = RepairCostBasis(r, c);
  if (cost == 0) return -1;
  const int16_t V = RepairValue(cost, d);
  // The cap of 240 leaves room for the additions of 5 and 10 below, which reach exactly 255.
  uint8_t P = static_cast<uint8_t>((V >> 5) < 240 ? (V >> 5) : 240);
  const bool weapon = WeaponOn(r, c);
  if (Castle_FlagAt(p, PlacementX(c.placement), PlacementZ(c.placement)) != 0)
    P = static_cast<uint8_t>(P + 5);
  if (weapon) P = static_cast<uint8_t>(P + 10);
  const bool arcade = g_Sim.gameType == 0 && (g_Sim.chapter == 7 || g_Sim.chapter == 8);
  // In these modes only pieces that carry a weapon keep a priority.
  if ((arcade || Hotseat()) && !weapon) P = 0;
  P = AI_KindPriority(k, P);
  // Pieces that exist more than once, and the kinds below the gate, are less urgent: 90 falls to
  // 60. Farmhouses are exempt.
  if ((Castle_CountObjects(p, k, 1) > 1 || k < kinds::kCastleGate) && k != kinds::kFarmhouse)
    P = static_cast<uint8_t>(P * 2 / 3);
  return P;
}

int AI_Repair(int player) {
  const int p = player & 3;
  PlayerRecord& r = g_Players[p];
  const LevelRecord& lv = Level_Current();
  const int32_t m = static_cast<int32_t>(
      static_cast<int64_t>(ai::PersonalityOf(r.personality).repairShare) * r.gold / 100);
  if (m <= 0 || !Owns(p, kinds::kStonemason) || Seconds() > lv.phases[2] * 60 || NightIdle())
    return 1;
  int best = 0;
  int chosen = -1;
  for (uint8_t i = r.pieceHead, guard = 0; i < kPieceSlots && guard < kPieceSlots;
       i = r.pieces[i].next, ++guard) {
    const int P = AI_RepairPriority(p, i);
    // Strictly greater, so priority 0 is never chosen and ties stay with the piece earlier in the
    // list.
    if (P > best) {
      best = P;
      chosen = i;
    }
  }
  if (chosen < 0) return 1;
  const CastlePiece& c = r.pieces[chosen];
  const int cost = RepairCostBasis(r, c);
  const int32_t V = RepairValue(cost, Damage(c));
  // Spends the allowed share of gold at most, so a costly piece may be repaired only in part.
  const int32_t a = m < V ? m : V;
  const int h = RepairHitPoints(c, a, cost);
  if (h == 0) return 1;
  const int32_t gold = r.gold;
  int32_t budgets[4];
  for (int i = 0; i < 4; ++i) budgets[i] = r.budgets[i];
  r.gold -= a;
  // Splits the cost over the four budgets so that they fall by exactly a. For 100, a / 7 is 14:
  // walls, pieces and research lose 28 each, and weapons take the remaining 16.
  r.budgets[kBudgetWalls] -= 2 * (a / 7);
  r.budgets[kBudgetPieces] -= 2 * (a / 7);
  r.budgets[kBudgetResearch] -= 2 * (a / 7);
  r.budgets[kBudgetWeapons] += 6 * (a / 7) - a;
  if (Book_Repair(p, chosen, h) != 0) {
    // A refused order has to restore gold and budgets together, or the two would drift apart.
    r.gold = gold;
    for (int i = 0; i < 4; ++i) r.budgets[i] = budgets[i];
    return 1;
  }
  return 0;
}

void Maintenance_Repair(int player) {
  const int p = player & 3;
  PlayerRecord& r = g_Players[p];
  const LevelRecord& lv = Level_Current();
  // Here maintSetting is the gold to keep back, in hundreds: a setting of 5 leaves 500 untouched.
  const int32_t A = r.gold + r.reserved - 100 * static_cast<uint8_t>(r.maintSetting);
  if (Hotseat() || A <= 0 || !Owns(p, kinds::kStonemason) || Seconds() > lv.phases[2] * 60 ||
      NightIdle())
    return;
  int32_t best = 0;
  int chosen = -1;
  for (uint8_t i = r.pieceHead, guard = 0; i < kPieceSlots && guard < kPieceSlots;
       i = r.pieces[i].next, ++guard) {
    const CastlePiece& c = r.pieces[i];
    const int k = PlacementKind(c.placement);
    if (k == kinds::kLavaCrater || k > kinds::kZeppelinShape || (c.state & 0xC000) != 0) continue;
    // A maintPercent of 80 lets repairs begin at 20 percent damage.
    if (Damage(c) < 100 - r.maintPercent) continue;
    // Two bits per kind, sixteen kinds to a word: kind 20 uses bits 8 and 9 of word 1. Level 0
    // switches the kind off, and levels 1 to 3 multiply its weight.
    const int level = (r.maintLevels[k / 16] >> (2 * (k % 16))) & 3;
    if (level == 0) continue;
    const int cost = RepairCostBasis(r, c);
    const int32_t V = RepairValue(cost, Damage(c));
    if (V <= 0) continue;
    // With a value of 300 and level 2 the weight is 300, or 420 if the piece carries a weapon.
    int32_t weight = level * (WeaponOn(r, c) ? V / 2 + 60 : V / 2);
    if (Castle_CountObjects(p, k, 1) > 1) weight /= 2;
    if (weight > best) {
      best = weight;
      chosen = i;
    }
  }
  if (chosen < 0) return;
  const CastlePiece& c = r.pieces[chosen];
  const int cost = RepairCostBasis(r, c);
  const int32_t V = RepairValue(cost, Damage(c));
  const int32_t a = A < V ? A : V;
  const int h = RepairHitPoints(c, a, cost);
  if (h == 0) return;
  const int32_t gold = r.gold;
  // Only gold is charged here; unlike AI_Repair, the budgets are left alone.
  r.gold -= a;
  if (Book_Repair(p, chosen, h) != 0) r.gold = gold;
}
