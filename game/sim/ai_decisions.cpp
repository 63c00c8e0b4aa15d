// The computer opponent's money, periodic decision, research and weapon production.
#include <bit>

#include "game/sim/ai_tables.h"
#include "game/sim/computer_opponent.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/projectile_kinds.h"
#include "game/sim/random.h"
#include "game/sim/sim_state.h"
#include "game/sim/world_rules.h"

namespace {

// Divides a computer player's income into budgets and spends it on spells, research, weapons and
// buildings. AI_DistributeBudgets moves money from the account into gold and four budgets, then
// shifts it towards what the castle lacks. AI_Decide first considers a spell, then tries
// activities in an order set by the largest budget until one returns 0. Research and production
// follow fixed lists, taking the first entry not yet fulfilled. The budgets steer the choice,
// while the activities themselves check gold.
int32_t Seconds() { return static_cast<int32_t>(g_Sim.tick / 16); }

// Items 90 to 121 map to bits 0 to 31, so 93 is bit 3. The range test comes first to keep the
// shift within the word.
bool Researched(const PlayerRecord& r, int item) {
  return item >= 90 && item < 122 && (r.unlock & (1u << (item - 90))) != 0;
}
bool Offered(int p, int item) {
  return item >= 90 && item < 122 &&
         (Level_Current().researchOffered[p] & (1u << (item - 90))) != 0;
}
bool Owns(int p, int kind) { return Castle_CountObjects(p, kind, 0) > 0; }
bool OwnsOrBuilds(int p, int kind) { return Castle_CountObjects(p, kind, 1) > 0; }

// Passes each slot number and piece to fn in list order. The guard bounds the walk to the number
// of slots even if the links form a ring.
template <typename Fn>
void ForEachPiece(int p, Fn fn) {
  const PlayerRecord& r = g_Players[p];
  for (uint8_t i = r.pieceHead, guard = 0; i < kPieceSlots && guard < kPieceSlots;
       i = r.pieces[i].next, ++guard) {
    fn(i, r.pieces[i]);
  }
}
template <typename Fn>
void ForEachWeapon(int p, Fn fn) {
  const PlayerRecord& r = g_Players[p];
  for (uint8_t i = r.weaponHead, guard = 0; i < kWeaponSlots && guard < kWeaponSlots;
       i = r.weapons[i].next, ++guard) {
    fn(i, r.weapons[i]);
  }
}

// Adds list prices for an inclusive range of kinds; damage does not reduce the sum.
int32_t SummedPieceCost(int q, int firstKind, int lastKind) {
  int32_t sum = 0;
  ForEachPiece(q, [&](uint8_t, const CastlePiece& c) {
    const int k = PlacementKind(c.placement);
    if (k >= firstKind && k <= lastKind) sum += kinds::Price(k);
  });
  return sum;
}

// Counts projectiles rather than weapons, so one launcher firing several weighs more. The kind
// test must come first, as only weapons and units have a row to look up.
int ShieldedShots(int q, int shieldClass) {
  int n = 0;
  ForEachWeapon(q, [&](uint8_t, const WeaponSlot& s) {
    const int k = PlacementKind(s.placement);
    if (kinds::IsWeaponOrUnit(k) && Projectile_KindRow(kinds::WeaponIndex(k)).shield == shieldClass)
      n += kinds::Projectiles(k);
  });
  return n;
}

// p is the caster and q the target. Spells without a case here are never cast by the computer.
bool SpellWanted(int p, int q, int s) {
  const PlayerRecord& r = g_Players[p];
  const PlayerRecord& t = g_Players[q];
  switch (s) {
    case 110:
    case 111:
      // Worth it only if the target has more than 4 shots of the matching class and a key building
      // of the caster is below 30 percent. A building that is absent reports 255 and so does not
      // trigger it.
      return ShieldedShots(q, s - 110) > 4 &&
             (Castle_BestHealthOfKind(p, 20) < 30 || Castle_BestHealthOfKind(p, 29) < 30 ||
              (Castle_BestHealthOfKind(p, 26) < 30 && r.researchItem != 0));
    // Looks at the caster's own castle, unlike the cases below, which measure the target.
    case 112: return Castle_BurningValue(p) > 1000;
    case 114: return SummedPieceCost(q, 18, 63) > 5000;
    case 115: return t.weaponCount > 3;
    case 118: return SummedPieceCost(q, 0, 14) > 4500;
    case 119: return t.population > 60;
    case 122:
    case 123:
    case 124:
    case 125: return true;
    default: return false;
  }
}

// While the countdown is not 0, AI_Decide neither casts nor starts another spell.
void StartLearning(PlayerRecord& r, int spell) {
  r.spellItem = static_cast<uint8_t>(spell);
  r.spellCountdown = 30;
}

void LearnSpell(int p) {
  PlayerRecord& r = g_Players[p];
  const uint32_t offered = Level_Current().spellsOffered[p];
  const int learnt = std::popcount(r.spellsLearnt & 0xFFFFu);
  // Bit 0 stands for spell 110. The mask leaves out 122 to 125, which are handled at the end.
  const uint32_t open = offered & ~r.spellsLearnt & 0x0FFFu;  // spells 110-121 offered, not learnt
  if (learnt < 4 && open != 0) {
    // The draw repeats until it names an open spell; one exists, so it ends. A bound keeps it
    // finite whatever the generator does, and then the first open spell is taken.
    for (int tries = 0; tries < 4096; ++tries) {
      const int d = Rng_Next() % 12;
      if (open & (1u << d)) {
        StartLearning(r, 110 + d);
        return;
      }
    }
    StartLearning(r, 110 + std::countr_zero(open));
    return;
  }
  // After four spells, or when no open one is left, the player's own spell follows. The low two
  // bits of the script pick it: script 2 gives bit 14, spell 124.
  const int own = 12 + (r.researchScript & 3);
  if (offered & (1u << own)) StartLearning(r, 110 + own);
}

// The first research item of the script that the level offers and the player lacks; 0 none.
int NextResearchItem(int p) {
  const PlayerRecord& r = g_Players[p];
  const uint8_t* script = ai::ResearchScriptOf(r.researchScript);
  for (int i = 0; i < 12; ++i) {
    // Script order decides, not price. An entry outside 90 to 121 is never offered, so 0 is free
    // to mean none.
    if (Offered(p, script[i]) && !Researched(r, script[i])) return script[i];
  }
  return 0;
}

// Looks at the low 20 bits only, items 90 to 109. If the level offers none of them, the answer is
// true.
bool AllOfferedResearched(int p) {
  return (Level_Current().researchOffered[p] & ~g_Players[p].unlock & 0xFFFFFu) == 0;
}

bool CellFreeForWeapon(const PlayerRecord& r, int p, int x, int z) {
  const int idx = Castle_GridIndex(x, z);
  if (idx < 0) return false;
  return r.pieceGrid[idx] == kNone && r.ruinWeaponGrid[idx] >= kFirstRuinCell &&
         Castle_FlagAt(p, x, z) == 0 && Castle_CountBurnSpotsAt(p, x, z) == 0 &&
         Castle_CountRuinsAt(p, x, z) == 0;
}

bool CarriesWeapon(const PlayerRecord& r, int x, int z) {
  const int idx = Castle_GridIndex(x, z);
  return idx >= 0 && r.ruinWeaponGrid[idx] < kFirstRuinCell;
}

// The wall or tower a weapon of footprint 1 goes on: high, healthy pieces not overlooked by
// higher neighbours.
bool ChooseWallSpot(int p, int* outX, int* outZ) {
  const PlayerRecord& r = g_Players[p];
  int best = -1;
  ForEachPiece(p, [&](uint8_t, const CastlePiece& c) {
    const int k = PlacementKind(c.placement);
    // Skips kinds above the third tower and pieces with either of the top two state bits set.
    if (k > kinds::kThirdTower || (c.state & 0xC000) != 0) return;
    const int x = PlacementX(c.placement), z = PlacementZ(c.placement);
    if (CarriesWeapon(r, x, z)) return;
    const int own = kinds::TopHeight(k) / 32;
    // Health and height together: 320 hit points and a top height of 96 give 20 + 3 = 23.
    int score = c.hitPoints / 16 + own;
    for (int cx = x - 2; cx <= x + 2; ++cx) {
      for (int cz = z - 2; cz <= z + 2; ++cz) {
        const int idx = Castle_GridIndex(cx, cz);
        if (idx < 0 || r.pieceGrid[idx] >= kPieceSlots) continue;
        const int other = PlacementKind(r.pieces[r.pieceGrid[idx]].placement);
        // Each cell in the 5 by 5 surroundings with a higher top halves the score, so two of them
        // take 23 to 11 and then 5.
        if (kinds::TopHeight(other) / 32 > own) score /= 2;
      }
    }
    // Ties go to the later piece in the list. best starts at -1, so even a score of 0 is accepted.
    if (score >= best) {
      best = score;
      *outX = x;
      *outZ = z;
    }
  });
  return best >= 0;
}

// Searches for a free 5 by 5 block and returns the cell one step in, which gives a weapon of
// footprint 3 a free ring. The outputs are written only on success.
bool ChooseOpenSpot(int p, int* outX, int* outZ) {
  const PlayerRecord& r = g_Players[p];
  for (int draw = 0; draw < 50; ++draw) {
    const int x0 = Rng_Next() % 27;
    const int z0 = Rng_Next() % 19;
    if (draw == 49) break;  // the last draw is made but never used
    bool free = true;
    for (int i = 0; i < 5 && free; ++i) {
      for (int j = 0; j < 5 && free; ++j) free = CellFreeForWeapon(r, p, x0 + i, z0 + j);
    }
    if (free) {
      *outX = x0 + 1;
      *outZ = z0 + 1;
      return true;
    }
  }
  return false;
}

}  // namespace

// Spells cost stronger opponents more: at price 1000, skill 0 pays 1000 and skill 10 pays 1500.
int32_t AI_SpellPrice(int player, int spell) {
  return (g_Players[player & 3].computerSkill + 20) * kinds::Price(spell) / 20;
}

// Health in percent of the best piece of the kind. 255 means that none exists or the kind is not
// tracked, and it lies above the thresholds callers compare with, so absence never looks like
// damage.
int Castle_BestHealthOfKind(int player, int kind) {
  if (kind != kinds::kTavern && kind != kinds::kStonemason && kind != kinds::kInventor &&
      kind != kinds::kWizardTower && kind != kinds::kKeep)
    return 255;
  int best = -1;
  ForEachPiece(player & 3, [&](uint8_t, const CastlePiece& c) {
    if (PlacementKind(c.placement) != kind) return;
    const int full = kinds::MaxHitPoints(kind);
    const int h = full > 0 ? c.hitPoints * 100 / full : 0;
    if (h > best) best = h;
  });
  return best < 0 ? 255 : best;
}

// Makes one decision per call: a spell cast ends it, otherwise the first activity that returns 0
// does.
void AI_Decide(int player) {
  const int p = player & 3;
  PlayerRecord& r = g_Players[p];
  const LevelRecord& lv = Level_Current();
  const int q = r.targetPlayer & 3;
  const int32_t t = Seconds();
  // The cease-fire is in minutes, the start delay in units of ten seconds, and the magic charge
  // must have reached its limit.
  const bool magic = Owns(p, kinds::kWizardTower) && r.spellCountdown == 0 &&
                     t >= lv.ceaseFire * 60 && t > lv.startDelay[p] * 10 &&
                     r.magicCharge >= Magic_ChargeLimit(p);
  if (magic) {
    int cast = 0;
    for (int s = 110; s <= 125; ++s) {
      if (!(r.spellsLearnt & (1u << (s - 110)))) continue;
      if (AI_SpellPrice(p, s) > r.gold) continue;
      // Later spells overwrite earlier ones, so the highest wanted and affordable number is cast.
      // Spells 122 to 125 are always wanted and therefore go first once learnt.
      if (SpellWanted(p, q, s)) cast = s;
    }
    if (cast != 0) {
      Book_CastSpell(p, q, cast, 1);
      return;
    }
    // Learning stops for good once one of the spells 122 to 125 is known. It does not end the
    // decision, so an activity can still follow.
    if ((r.spellsLearnt & 0xF000u) == 0) LearnSpell(p);
  }
  int32_t weapons = r.budgets[kBudgetWeapons];
  if (weapons <= -500000) weapons = -500000;
  int winner = 0;  // 0 weapons, 1 buildings, 2 walls, 3 research
  int32_t best = weapons;
  const int32_t others[3] = {r.budgets[kBudgetPieces], r.budgets[kBudgetWalls],
                             r.budgets[kBudgetResearch]};
  for (int i = 0; i < 3; ++i) {
    // Only a strictly larger budget takes over, so ties favour weapons, then buildings, then
    // walls.
    if (others[i] > best) {
      best = others[i];
      winner = i + 1;
    }
  }
  using Activity = int (*)(int);
  // Row numbers match winner, and each row starts with the activity that its budget pays for; the
  // rest are fallbacks. Reordering rows or the others array means changing both.
  static const Activity kRows[4][4] = {
      {AI_Produce, AI_BuildFortification, AI_BuildBuilding, AI_Research},
      {AI_BuildBuilding, AI_Produce, AI_BuildFortification, AI_Research},
      {AI_BuildFortification, AI_BuildBuilding, AI_Produce, AI_Research},
      {AI_Research, AI_BuildFortification, AI_BuildBuilding, AI_Produce},
  };
  for (Activity a : kRows[winner]) {
    if (a(p) == 0) return;
  }
}

void AI_DistributeBudgets(int player) {
  const int p = player & 3;
  PlayerRecord& r = g_Players[p];
  const LevelRecord& lv = Level_Current();
  const ai::Personality& pers = ai::PersonalityOf(r.personality);
  // Percentages copied to a local array, because the research part may be moved below without
  // changing the personality.
  int32_t share[4] = {pers.shares[0], pers.shares[1], pers.shares[2], pers.shares[3]};
  {
    const uint8_t* script = ai::ResearchScriptOf(r.researchScript);
    int counted = 0;
    bool allDone = true;
    // Looks only at the first four script items that the level offers.
    for (int i = 0; i < 12 && counted < 4; ++i) {
      if (!Offered(p, script[i])) continue;
      ++counted;
      if (!Researched(r, script[i])) allDone = false;
    }
    if (allDone) {
      // Moves half of the research share in three equal parts: with 30, x is 5, the others gain 5
      // each and research keeps 15. The total stays the same.
      const int32_t x = share[kBudgetResearch] / 6;
      share[kBudgetPieces] += x;
      share[kBudgetWalls] += x;
      share[kBudgetWeapons] += x;
      share[kBudgetResearch] -= 3 * x;
    }
  }
  int32_t* b = r.budgets;
  const int32_t a0 = r.account;
  int32_t overflow = 0;
  static const int kOrder[4] = {kBudgetWeapons, kBudgetWalls, kBudgetResearch, kBudgetPieces};
  for (int i : kOrder) {
    // Each share is taken from the account as it stood at the start, not from what the previous
    // step left. Fractions stay in the account.
    const int32_t amount = static_cast<int32_t>(static_cast<int64_t>(a0) * share[i] / 100);
    b[i] += amount;
    r.gold += amount;
    r.account -= amount;
    // A budget holds 3000 at this point; the excess is collected and shared out below.
    if (b[i] > 3000) {
      overflow += b[i] - 3000;
      b[i] = 3000;
    }
  }
  const int32_t S = b[0] + b[1] + b[2] + b[3];
  if (overflow > 0) {
    for (int i = 0; i < 4; ++i) b[i] += overflow / 4;
    // The 0 to 3 coins that do not divide by four go back to the account: an overflow of 10 gives
    // each budget 2 and returns 2.
    const int32_t rest = overflow - 4 * (overflow / 4);
    r.gold -= rest;
    r.account += rest;
  }
  // Without an inventor, or with nothing left to research, the research money is spread over the
  // others; 100 gives 33 each and leaves 1.
  if (!OwnsOrBuilds(p, kinds::kInventor) || AllOfferedResearched(p)) {
    const int32_t x = b[kBudgetResearch] / 3;
    b[kBudgetPieces] += x;
    b[kBudgetWeapons] += x;
    b[kBudgetWalls] += x;
    b[kBudgetResearch] %= 3;
  }
  // With money at hand, no treasury and no weapon to produce, money moves to buildings: a quarter
  // of the walls, a fifth of the weapons and all of research.
  if (!OwnsOrBuilds(p, kinds::kTreasury) && r.account + S > 1900 &&
      AI_NextWeaponKind(p) == ai::kListEnd) {
    const int32_t x = b[kBudgetWalls] / 4, y = b[kBudgetWeapons] / 5;
    b[kBudgetWalls] -= x;
    b[kBudgetWeapons] -= y;
    b[kBudgetPieces] += x + y + b[kBudgetResearch];
    b[kBudgetResearch] = 0;
  }
  // Too few farmhouses or people overrides the shifts above and puts everything into buildings,
  // provided the level allows farmhouses.
  if ((Castle_CountObjects(p, kinds::kFarmhouse, 1) < 3 || r.population < 10) &&
      (lv.buildable[p] & kinds::PieceBit(kinds::kFarmhouse))) {
    b[kBudgetWeapons] = b[kBudgetWalls] = b[kBudgetResearch] = 0;
    b[kBudgetPieces] = S;
  }
  const uint8_t pos = static_cast<uint8_t>(r.maintSetting);
  if (!OwnsOrBuilds(p, kinds::kStonemason)) {
    const int32_t x = b[kBudgetWeapons] / 3;
    b[kBudgetWeapons] -= x;
    // The position saved by AI_BuildBuilding counts from 1, so buildList[pos] is the entry after
    // it, and an end mark there means the saved entry is the last. The limit of 64 keeps the read
    // inside the list.
    b[kBudgetPieces] += x;
  } else if (pos != 255 && pos < 64 && pers.buildList[pos] == ai::kListEnd) {
    const int32_t x = b[kBudgetPieces] / 3;
    b[kBudgetWalls] += x;
    b[kBudgetWeapons] += x;
    b[kBudgetResearch] += x;
    b[kBudgetPieces] -= 3 * x;
  }
  // With nothing to produce or no room for more weapons, a tenth of their budget goes to buildings
  // at each distribution.
  if (AI_NextWeaponKind(p) == ai::kListEnd || r.weaponCount + r.producing >= r.weaponLimit) {
    const int32_t x = b[kBudgetWeapons] / 10;
    b[kBudgetWeapons] -= x;
    b[kBudgetPieces] += x;
  }
  // AI_BuildFortification refuses to build below the same population threshold, so part of the
  // wall money goes elsewhere: of 500, weapons and buildings get 50 each and 400 remain.
  if (r.population < ai::StyleOf(pers.style).populationThreshold) {
    const int32_t x = b[kBudgetWalls] / 10;
    b[kBudgetWeapons] += x;
    b[kBudgetPieces] += x;
    b[kBudgetWalls] -= 2 * x;
  }
}

void AI_SetTaxAndDistress(int player) {
  const int p = player & 3;
  PlayerRecord& r = g_Players[p];
  const int farms = Castle_CountObjects(p, kinds::kFarmhouse, 0);
  // Ten or more people per farmhouse raise the tax to 40. Testing farms first avoids a division by
  // zero, and a castle without farmhouses gets 30.
  r.taxRate = (farms > 0 && static_cast<uint8_t>(r.population / farms) >= 10) ? 40 : 30;
  r.distress = 0;
  int h = 0;
  const uint8_t keep = Castle_FirstPieceOfKind(p, kinds::kKeep);
  if (keep < kPieceSlots) h = r.pieces[keep].hitPoints * 100 / kinds::MaxHitPoints(kinds::kKeep);
  const int withBuilding = Castle_CountObjects(p, kinds::kFarmhouse, 1);
  // Tick 1920 is the end of the second minute. Level 1 exists only in that time, while level 2 is
  // tested later, can come at any time and overrides it.
  if (g_Sim.tick < 1920 && ((withBuilding < 4 && r.gold < 500) || h < 75)) r.distress = 1;
  if (withBuilding < 3 && r.gold < 500 && h < 80) r.distress = 2;
}

int AI_Research(int player) {
  const int p = player & 3;
  PlayerRecord& r = g_Players[p];
  if (!Owns(p, kinds::kInventor)) return 1;
  // Research in progress returns 0 and ends the decision, just like missing gold below.
  if (r.researchItem != 0) return 0;
  const int item = NextResearchItem(p);
  if (item == 0) return 1;
  if (r.gold >= kinds::Price(item)) Book_Research(p, item);
  return 0;
}

// Walks the production list with have and want as AI_BuildBuilding does with its own list,
// returning the first kind that falls short, or kListEnd if none does.
int AI_NextWeaponKind(int player) {
  const int p = player & 3;
  const PlayerRecord& r = g_Players[p];
  const LevelRecord& lv = Level_Current();
  int freeWalls = 0;
  ForEachPiece(p, [&](uint8_t, const CastlePiece& c) {
    if (PlacementKind(c.placement) <= kinds::kThirdTower &&
        !CarriesWeapon(r, PlacementX(c.placement), PlacementZ(c.placement))) {
      ++freeWalls;
    }
  });
  int have[kinds::kKindCount] = {};
  int want[kinds::kKindCount] = {};
  ForEachWeapon(p, [&](uint8_t, const WeaponSlot& s) {
    const int k = PlacementKind(s.placement);
    if (k < 54) ++have[k];
  });
  const uint8_t* list = ai::PersonalityOf(r.personality).productionList;
  for (int i = 0; i < 64; ++i) {
    int k = list[i];
    if (k == ai::kListEnd || !kinds::IsWeaponOrUnit(k)) return ai::kListEnd;
    const int entry = k;
    if (k == kinds::kTrebuchet) {
      // A trebuchet entry stands for one of four heavy weapons, picked by the same two script bits
      // as the player's own spell.
      static const int kHeavy[4] = {kinds::kTrebuchet, kinds::kAtlanticBallista, kinds::kDickeLuise,
                                    kinds::kHoellenorgel};
      k = kHeavy[r.researchScript & 3];
    }
    // Research turns an entry into its successor, and weapons of the old kind no longer satisfy
    // it. With one catapult standing and item 100 researched, the entry asks for a kLangerFritz
    // and finds none.
    if (k == kinds::kCatapult && Researched(r, 100)) k = kinds::kLangerFritz;
    if (k == kinds::kCannon && Researched(r, 93)) k = kinds::kDoubleCannon;
    if (k == kinds::kBallista && Researched(r, 98)) k = kinds::kFireBallista;
    if (k == kinds::kFireCatapult && Researched(r, 102)) k = kinds::kHeisseGina;
    if (k == kinds::kRocketLauncher && Researched(r, 99)) k = kinds::kRocketLauncherMk2;
    bool available = true;
    if (k == kinds::kTrebuchet && !Researched(r, 103)) available = false;
    if (k == kinds::kAtlanticBallista && !Researched(r, 101)) available = false;
    if (k == kinds::kDickeLuise && !Researched(r, 104)) available = false;
    if (k == kinds::kHoellenorgel && !Researched(r, 105)) available = false;
    if (k == kinds::kZeppelin && (!Researched(r, 90) || !Owns(p, kinds::kPowderFactory)))
      available = false;
    // Only the plain catapult can be made without a smithy; a catapult entry that has turned into
    // its successor needs one.
    if (!(entry == kinds::kCatapult && k == kinds::kCatapult) && !Owns(p, kinds::kSmithy))
      available = false;
    if (!(lv.weaponKinds[p] & kinds::WeaponBit(k))) available = false;
    // An unavailable entry does not raise want, so the walk moves on to the next. Weapons of
    // footprint 1 need a wall or tower without a weapon.
    if (available && (kinds::Footprint(k) != 1 || freeWalls > 0)) ++want[k];
    if (have[k] < want[k]) return k;
  }
  return ai::kListEnd;
}

int AI_Produce(int player) {
  const int p = player & 3;
  PlayerRecord& r = g_Players[p];
  const LevelRecord& lv = Level_Current();
  // A stonemason alone is enough to go on, because the plain catapult needs no smithy.
  if (!(Owns(p, kinds::kSmithy) || Owns(p, kinds::kStonemason))) return 1;
  if (r.weaponCount + r.producing >= r.weaponLimit) return 1;
  if (Seconds() > lv.phases[1] * 60) return 1;
  if (g_Sim.night && lv.aiNightWork == 0) return 1;
  const int k = AI_NextWeaponKind(p);
  // Waits for the gold and ends the decision, so a cheaper activity does not use it up.
  if (r.gold < kinds::Price(k)) return 0;
  int x = 0, z = 0;
  // The footprint decides the site: 1 goes on a wall or tower, 3 on open ground, 4 on the powder
  // factory. Other sizes pass the turn on.
  switch (kinds::Footprint(k)) {
    case 1:
      if (!ChooseWallSpot(p, &x, &z)) return 1;
      break;
    case 3:
      if (!ChooseOpenSpot(p, &x, &z)) return 1;
      break;
    case 4: {
      uint8_t factory = kNone;
      ForEachPiece(p, [&](uint8_t i, const CastlePiece& c) {
        // Keeps the first powder factory in list order.
        if (factory == kNone && PlacementKind(c.placement) == kinds::kPowderFactory) factory = i;
      });
      if (factory == kNone) return 1;
      x = PlacementX(r.pieces[factory].placement);
      z = PlacementZ(r.pieces[factory].placement);
      break;
    }
    default: return 1;
  }
  Book_Build(p, k, x, z, 0);
  return 0;
}
