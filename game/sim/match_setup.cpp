// Match set-up shared by skirmish, custom scenario, hotseat and network games: the local
// skirmish record, the thinning of the standard platform and the weapon limits.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "game/sim/frontend_hooks.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/match_setup.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/profile_file.h"
#include "game/sim/random.h"
#include "game/sim/session_hooks.h"
#include "game/sim/setup_options.h"
#include "game/sim/sim_state.h"

static_assert(kCounterPlayTime + 1 == kSetupCounterCount && kSwitchCarrier + 1 == kSetupSwitchCount,
              "every counter and switch of the set-up has its name");

// Lowest weapon limit per player. Match_FitPlatforms sets it to 4 and Match_SetWeaponLimits reads
// it, so the fitting has to come first; until then it is 0 and raises nothing.
uint8_t g_WeaponLimitFloor[4];

namespace {

// Slot i plays player (0x39 >> 2i) & 3: slots 0-3 are players 1, 2, 3, 0.
int SlotPlayer(int slot) { return (0x39 >> (2 * slot)) & 3; }

// Start gold and income x1.0 to x3.0 in halves.
constexpr int32_t kStartMultiplierFactors[kSetupMaxMultiplier + 1] = {2, 3, 4, 5, 6};

}  // namespace

// Gives -1 for a slot number out of range as well as for an empty slot, so callers skip both with
// one test for a negative player.
int MatchSetup_SlotPlayer(const MatchSetup& setup, int slot) {
  if (slot < 0 || slot >= kSetupSlotCount || setup.slots[slot].slotKind == kSetupEmpty) return -1;
  return SlotPlayer(slot);
}

// A kind without an option comes back as its own number, not as 0. Only the kinds listed here may
// be asked when the result serves as an allowance.
int MatchSetup_TypeOption(const MatchSetup& setup, int kind) {
  switch (kind) {
    case kinds::kFarmhouse: return setup.counters[kCounterFarmhouses];
    case kinds::kStonemason: return setup.switches[kSwitchStonemason];
    case kinds::kSmithy: return setup.switches[kSwitchSmithy];
    case kinds::kTreasury: return setup.switches[kSwitchTreasury];
    case kinds::kInventor: return setup.switches[kSwitchInventor];
    case kinds::kWizardTower: return setup.switches[kSwitchWizardTower];
    case kinds::kCatapult: return setup.counters[kCounterCatapults];
    case kinds::kCannon: return setup.counters[kCounterCannons];
    default: return kind;
  }
}

void Match_BuildConfigured(const MatchSetup& c) {
  LevelRecord& r = g_LevelRecords[0];
  // A random map is a rule of the match like its gravity: the machine that builds the match
  // draws it before the match's seed is set, and the level record carries it to every peer.
  int map = c.map;
  if (map < 0 && c.randomMapCount > 0 && c.randomMapCount <= kSetupMaps)
    map = c.randomMaps[Rng_Next() % static_cast<uint32_t>(c.randomMapCount)];
  // Gives a value such as 33 for a draw of 40 (40 % 9 = 4, plus 29). A random map has used up one
  // draw before this, a fixed map none.
  r.gravity = static_cast<int16_t>(Rng_Next() % 9 + 29);
  // All four players are reset first, because the slot loop below skips empty slots: a player
  // without a slot keeps platform 0xFF, no gold and nothing to build.
  for (int p = 0; p < 4; ++p) {
    r.platform[p] = 0xFF;
    r.startGold[p] = 0;
    r.skill[p] = 0;
    r.researchOffered[p] = 0;
    r.weaponKinds[p] = 0;
    r.spellsOffered[p] = 0;
    r.unlock[p] = 0;
    r.buildable[p] = 0;
    r.colour[p] = static_cast<uint8_t>(p);
    g_Platforms[p][0] = -1;
  }
  const auto on = [&c](int i) { return c.switches[i] != 0; };
  for (int s = 0; s < kSetupSlotCount; ++s) {
    const SetupSlot& slot = c.slots[s];
    const int p = MatchSetup_SlotPlayer(c, s);
    if (p < 0) continue;
    // The colour follows the slot, not the player: slot 0 plays player 1 and gives that player
    // colour 0.
    r.colour[p] = static_cast<uint8_t>(s);
    g_Players[p].team = slot.team;
    Text_CopyName24(g_PlayerNames[p], slot.name);
    r.personality[p] =
        static_cast<uint8_t>(slot.computerNameChoice < 0 ? 0 : slot.computerNameChoice);
    // Slot kind 0 becomes skill 1, kind 1 skill 2 and so on, which leaves skill 0 to the occupied
    // slots with a negative kind. The personality just taken from the name choice is replaced by
    // 2.
    if (slot.slotKind >= 0) {
      r.skill[p] = static_cast<uint8_t>(slot.slotKind + 1);
      r.personality[p] = 2;
    }
    // Faction choice -1 gives script 0. The tables below hold four entries, hence the range test
    // before each use of the script as an index.
    const int script = slot.factionChoice + 1;
    r.researchScript[p] = static_cast<uint8_t>(script);
    r.startGold[p] = c.counters[kCounterStartGold];
    if (on(kSwitchBuildings)) {
      r.buildable[p] |= 0x137C3FFFu;
      r.weaponKinds[p] |= 0x3F81Fu;
    }
    static const uint32_t kScriptSpells[4] = {0x1000, 0x2000, 0x4000, 0x8000};
    static const uint32_t kScriptResearch[4] = {0x2000, 0x800, 0x4000, 0x8000};
    if (on(kSwitchSpells)) {
      r.spellsOffered[p] = 0x37F;
      r.buildable[p] |= 0x8000000u;
      if (script >= 0 && script < 4) r.spellsOffered[p] |= kScriptSpells[script];
    }
    if (on(kSwitchResearch)) {
      // A plain assignment, so it has to stay ahead of the switches below, which add their bits
      // with |=.
      r.researchOffered[p] = 0xF166E;
      r.buildable[p] |= 0x4000000u;
    }
    if (on(kSwitchResearchTwo)) {
      r.researchOffered[p] |= 0x101;
      r.weaponKinds[p] |= 0x40600;
    }
    if (on(kSwitchFactionResearch) && script >= 0 && script < 4)
      r.researchOffered[p] |= kScriptResearch[script];
    if (on(kSwitchCarrier)) {
      r.researchOffered[p] |= 0x10;
      r.weaponKinds[p] |= 0x80000;
    }
    // Has to follow the other switches: with buildings off it also wipes the buildable and weapon
    // bits that spells, research and the carrier added. Their spell and research offers stay.
    if (!on(kSwitchBuildings)) {
      r.buildable[p] = 0;
      r.weaponKinds[p] = 0;
    }
    r.farmhouseBonus = static_cast<uint8_t>(c.counters[kCounterFarmGold]);
    // Clears weapon bits 0 and 12 and forces bits 2 and 13 on. As it runs after the wipe above, a
    // match with buildings off still ends with weapon kinds 0x2004.
    if (c.gameType == 1) {
      r.unlock[p] = 0x70408;
      r.weaponKinds[p] = (r.weaponKinds[p] & 0xFCFFAu) | 0x2004u;
    }
    // 0xFE marks a player who takes part, against the 0xFF set for everyone at the start.
    r.platform[p] = 0xFE;
  }
  // Also catches a random map that could not be drawn: with map -1 and a map count of 0, no draw
  // is made, map stays -1 and map 0 is played.
  r.map = static_cast<uint8_t>(map >= 0 && map < kSetupMaps ? map : 0);
  // A value out of range falls back to 0 and is not clamped to the nearest limit: a strength of 9
  // gives no wind, not 8. The variability below works the same way with 5 as its top.
  r.windStrength = static_cast<uint8_t>(
      c.counters[kCounterWind] >= 0 && c.counters[kCounterWind] <= 8 ? c.counters[kCounterWind]
                                                                     : 0);
  r.windVariability = static_cast<uint8_t>(c.counters[kCounterWindChange] >= 0 &&
                                                   c.counters[kCounterWindChange] <= 5
                                               ? c.counters[kCounterWindChange]
                                               : 0);
  r.timeOfDay = on(kSwitchDaylight) ? 0 : 2;
  r.noNightFire = on(kSwitchNightRest) ? 1 : 0;
  r.aiNightWork = on(kSwitchNightWork) ? 0 : 1;
  for (uint8_t& b : r.phases) b = static_cast<uint8_t>(c.counters[kCounterPlayTime]);
  // The play time was written to every phase above, so these two lines only take phases out. Game
  // type 0 keeps phase 2 even with the time limit off.
  if (!on(kSwitchBuildings)) r.phases[0] = r.phases[1] = 0;
  if (!on(kSwitchTimeLimit) && c.gameType != 0) r.phases[2] = 0;
  r.ceaseFire = static_cast<uint8_t>(c.counters[kCounterCeaseFire]);
  for (uint8_t& b : r.startDelay) b = static_cast<uint8_t>(c.counters[kCounterCeaseFire] * 6);
  // A second pass, since the first has to set the start gold before it can be scaled. Factors
  // count halves: choice 1 is 3, so 500 gold becomes 1500 >> 1 = 750, and an unknown choice counts
  // as x1.0. Income factors, and the gold of the later records, are scaled as they stand, so a
  // second build without reloading the records would scale them again.
  for (int s = 0; s < kSetupSlotCount; ++s) {
    const int p = MatchSetup_SlotPlayer(c, s);
    if (p < 0) continue;
    const uint8_t choice = c.slots[s].startMultiplier;
    const int32_t factor = kStartMultiplierFactors[choice <= kSetupMaxMultiplier ? choice : 0];
    for (LevelRecord& record : g_LevelRecords) {
      record.startGold[p] = (record.startGold[p] * factor) >> 1;
      record.incomeFactor[p] = static_cast<uint8_t>((record.incomeFactor[p] * factor) >> 1);
    }
  }
}

void Match_BuildLocalRecord(const MatchSetup& setup) {
  LevelRecord& r = g_LevelRecords[0];
  const QuickMatchChoice& quick = setup.quick;
  // A count outside 1 to 3 falls back to one opponent.
  const int n = quick.opponents >= 1 && quick.opponents <= 3 ? quick.opponents : 1;
  const int c = quick.skill;
  const int f = quick.faction & 3;
  const int g = quick.gameType & 3;
  g_Sim.levelPart = 0;
  g_Sim.gameType = static_cast<uint8_t>(g);
  // Comes before the changes to the record, because the loop further down fills the players'
  // columns from g_LevelBackup while it overwrites the record's own.
  Level_BackupRecord();
  // The result is dropped but the draw still advances the generator. Without it, every later
  // random value of the set-up would shift, beginning with the opponents' research scripts.
  Rng_Next();
  const int local = SlotPlayer(0);
  r.localPlayer = static_cast<uint8_t>(local);
  r.skill[local] = 0;
  // Scales by (opponents + 1) / 2: one opponent leaves 1000 gold as it is, two make it 1500 and
  // three 2000.
  if (g > 0) {
    // The gold comes from the level file: a value too big for the bigger game saturates.
    const int64_t gold = (int64_t{r.startGold[local]} * (n + 1)) >> 1;
    r.startGold[local] = static_cast<int32_t>(std::clamp<int64_t>(gold, INT32_MIN, INT32_MAX));
    r.incomeFactor[local] = static_cast<uint8_t>((r.incomeFactor[local] * (n + 1)) >> 1);
  }
  // The faction picks a research script 1-3; it also names the backup column to copy.
  r.researchScript[local] = static_cast<uint8_t>(f + 1 <= 3 ? f + 1 : 3);
  r.keepMustStand = static_cast<uint8_t>(1 << local);
  // Two bits per player hold the team. The local player 1 has bits 2-3 cleared for team 0; an
  // opponent such as player 2 gets 1 << 4 below. The team in g_Players is set along with it so
  // that both agree.
  r.teams = static_cast<uint8_t>(r.teams & ~(3 << (2 * local)));
  g_Players[local].team = 0;
  int special = -1;
  for (int i = 1; i <= n; ++i) {
    const int q = SlotPlayer(i);
    r.researchScript[q] = static_cast<uint8_t>((Rng_Next() & 1) + 1);
    r.skill[q] = static_cast<uint8_t>(c);
    r.personality[q] = 2;
    r.teams = static_cast<uint8_t>((r.teams & ~(3 << (2 * q))) | (1 << (2 * q)));
    g_Players[q].team = 1;
    // Ends as the last opponent when there are several: player 3 with two opponents, player 0 with
    // three. With one opponent it stays -1.
    if (n > 1) special = q;
  }
  r.map = 0;
  r.gravity = static_cast<int16_t>((Rng_Next() % 9) + 29);
  for (int i = 0; i < 4; ++i) {
    const int q = SlotPlayer(i);
    // The script, masked to 0-3, picks the backup column, so the scripts of the local player and
    // the opponents must be set before this loop.
    const int s = r.researchScript[q] & 3;
    r.researchOffered[q] = g_LevelBackup.researchOffered[s];
    r.weaponKinds[q] = g_LevelBackup.weaponKinds[s];
    r.spellsOffered[q] = g_LevelBackup.spellsOffered[s];
    r.unlock[q] = g_LevelBackup.unlock[s];
    r.buildable[q] = g_LevelBackup.buildable[s];
    r.vitalBuildings[q] = 0;
  }
  // Has to follow the column copy, which would otherwise overwrite the reduced spells and put the
  // wizard tower back.
  if (special >= 0) {
    r.spellsOffered[special] = 4;
    r.buildable[special] &= ~kinds::PieceBit(kinds::kWizardTower);
  }
  Rng_Next();
  for (int i = 0; i < 4; ++i) {
    const int q = SlotPlayer(i);
    r.platform[q] = 254;
    // Slots past the last opponent take no part: with one opponent, slots 2 and 3 (players 3 and
    // 0) get platform 255 and outcome -1.
    if (i > n) {
      r.platform[q] = 255;
      g_Players[q].outcome = -1;
    } else if (g >= 1) {
      r.vitalBuildings[q] = 0x800;
    }
  }
  g_Sim.levelPart = 0;
}

namespace {

// Working state for one player's platform, indexed by the six-bit kind. The allowance is what may
// still be kept; the count is how many words of the kind are still to be tested, including the
// current one.
struct Fit {
  int allowance[64] = {};
  int count[64] = {};
};

// The retention test of one word: kept with a chance that grows as the surplus shrinks.
bool Retain(Fit& f, int kind, int pooledAllowance) {
  // Drawn even when the outcome is already certain, so every tested word costs the same one draw
  // here.
  const int r = Rng_Next() % 100;
  const int c = f.count[kind];
  const int a = pooledAllowance;
  // With 4 words left and room for 2, the chance is 100 / 3 = 33 percent. Once the words left no
  // longer exceed the room, it is 100, so the allowance gets used up whenever there are enough
  // words.
  const int t = c < a ? 100 : 100 / (c - a + 1);
  // Falls whether or not the word is kept, since it counts the words still to come. The allowance
  // is left to the caller, which knows the kind that was used.
  --f.count[kind];
  return r < t && a > 0;
}

// Pooled retention: a retained word takes the first kind of the list that still has room.
int RetainPooled(Fit& f, int kind, const int* order, int n) {
  int pooled = 0;
  for (int i = 0; i < n; ++i) pooled += f.allowance[order[i]];
  if (!Retain(f, kind, pooled)) return -1;
  for (int i = 0; i < n; ++i) {
    // The list order is the priority: with allowances 1, 2 and 1, the first word kept takes the
    // first kind, the next two the second and the fourth the last.
    if (f.allowance[order[i]] > 0) {
      --f.allowance[order[i]];
      return order[i];
    }
  }
  return -1;
}

// Of ten words with an allowance of 8, exactly 8 remain; the draws decide only which two go.
int RetainSingle(Fit& f, int kind) {
  if (!Retain(f, kind, f.allowance[kind])) return -1;
  --f.allowance[kind];
  return kind;
}

// Only the matches a player configures start from the standard platform and get fitted:
// campaign and tutorial levels keep their own castles and weapon limits.
bool ConfiguredMatch() {
  const int ch = g_Sim.chapter;
  return ch == 8 || ch == 7 || (ch == 5 && g_Sim.level >= 9);
}

}  // namespace

void Match_SetRecordPlayer(int player) {
  if (player >= 0 && player < kPlayers)
    g_LevelRecords[0].localPlayer = static_cast<uint8_t>(player);
}

// Unlike Match_SetRecordPlayer, this changes the simulation's local player and every level record
// together, so that they agree. A number out of range changes nothing.
void Match_SetLocalPlayer(int player) {
  if (player < 0 || player >= kPlayers) return;
  Sim_SetLocalPlayer(player);
  for (LevelRecord& r : g_LevelRecords) r.localPlayer = static_cast<uint8_t>(player);
}

void Match_SetStandardColours() {
  for (LevelRecord& r : g_LevelRecords) {
    for (int p = 0; p < kPlayers; ++p) r.colour[p] = static_cast<uint8_t>(13 + p);
  }
}

void Match_TakeSentRecord(const LevelRecord& record, const int32_t (*platforms)[kPlatformWords]) {
  g_LevelRecords[0] = record;
  // The size is taken from the destination, as the parameter is only a pointer to rows; the caller
  // must supply as many rows as g_Platforms has.
  std::memcpy(g_Platforms, platforms, sizeof g_Platforms);
}

void Match_RemoveSlotCastle(int slot) {
  if (slot >= 0 && slot < kPlayers) g_LevelRecords[0].platform[slot] = 0xFF;
}

void Match_ClearSecondPart() { g_LevelRecords[1] = LevelRecord{}; }

// Thins each player's platform in two passes: the first counts the words of each kind, the second
// keeps, changes or removes them one by one. The draws follow player and word order, so the same
// castles come out only with the same generator state and the same words in the same order.
int Match_FitPlatforms(const MatchSetup& setup) {
  if (!ConfiguredMatch()) return 0;
  const bool skirmish =
      g_Sim.chapter == kSkirmishChapter && !Mode_IsScenario(g_Sim.chapter, g_Sim.level);
  int g = g_Sim.gameType & 3;
  // A skirmish already has its game type in g_Sim; the other configured matches take it from the
  // set-up here and store it, and Match_SetWeaponLimits reads it there later.
  if (!skirmish) {
    g = setup.gameType & 3;
    g_Sim.gameType = static_cast<uint8_t>(g);
  }
  for (int p = 0; p < kPlayers; ++p) {
    // Made anew for each player, so an allowance holds per castle and is not shared.
    Fit f;
    f.allowance[kinds::kLangerFritz] = 2;
    f.allowance[kinds::kHeisseGina] = 1;
    f.allowance[kinds::kTrebuchet] = 1;
    if (skirmish) {
      if (g <= 1) {
        f.allowance[18] = 8;
        f.allowance[19] = 2;
        f.allowance[20] = 2;
        f.allowance[21] = 1;
        f.allowance[22] = 1;
        f.allowance[26] = 1;
        f.allowance[28] = 1;
      } else if (g == 2) {
        f.allowance[18] = 6;
        f.allowance[20] = 1;
        f.allowance[22] = 1;
        f.allowance[24] = 1;
      } else {
        f.allowance[18] = 3;
        f.allowance[20] = 1;
      }
    } else {
      // The options for kinds 34 and 46 are kept, but their allowances stay 0.
      for (int k : {18, 20, 22, 24, 26, 27}) f.allowance[k] = MatchSetup_TypeOption(setup, k);
    }
    int32_t* words = g_Platforms[p];
    int end = 0;
    while (end < kPlatformWords && end < kPlatformMaxEntries + 1 && words[end] != kPlatformEnd)
      ++end;
    // The full count is needed before the first draw, because the chance of keeping a word depends
    // on how many of its kind follow.
    for (int i = 0; i < end; ++i) {
      if (words[i] != kPlatformRemoved) ++f.count[(words[i] >> 16) & 63];
    }
    const int script = g_Players[p].researchScript;
    for (int i = 0; i < end; ++i) {
      int32_t& w = words[i];
      if (w == kPlatformRemoved) continue;
      const int k = (w >> 16) & 63;
      int result = k;  // kept unchanged without a draw
      if (g <= 1) {
        if (k == kinds::kFarmhouse || k == kinds::kStonemason || k == kinds::kPowderFactory ||
            k == kinds::kStatue || k == kinds::kDoubleCannon) {
          result = RetainSingle(f, k);
        } else if (k == kinds::kSmithy) {
          const int order[] = {kinds::kTavern, kinds::kSmithy, kinds::kInventor};
          result = RetainPooled(f, k, order, 3);
        } else if (k == kinds::kLangerFritz) {
          // Two draws for a word that stays: one to keep it, one to choose the kind in proportion
          // to the room left. At first that is 2 of 3 for kLangerFritz; after one of them it is 1
          // of 2. Retain refuses an empty pool, so the modulo never divides by 0.
          const int pooled = f.allowance[kinds::kLangerFritz] + f.allowance[kinds::kHeisseGina];
          if (Retain(f, k, pooled)) {
            if (Rng_Next() % pooled < f.allowance[kinds::kLangerFritz]) {
              --f.allowance[kinds::kLangerFritz];
              result = kinds::kLangerFritz;
            } else {
              --f.allowance[kinds::kHeisseGina];
              result = kinds::kHeisseGina;
            }
          } else {
            result = -1;
          }
        } else if (k == kinds::kTrebuchet) {
          result = RetainSingle(f, k);
          // The kind is swapped only after the test, so count and allowance are both booked under
          // kTrebuchet whichever weapon the player's script puts there.
          if (result >= 0)
            result = script == 2   ? kinds::kDickeLuise
                     : script == 3 ? kinds::kHoellenorgel
                                   : kinds::kTrebuchet;
        }
      } else {
        // Game types 2 and 3 let a kept smithy word also become a treasury, once the three kinds
        // before it are used up.
        const int order[] = {kinds::kTavern, kinds::kSmithy, kinds::kInventor, kinds::kTreasury};
        if (k == kinds::kSmithy) {
          result = RetainPooled(f, k, order, 4);
        } else if (k == kinds::kFarmhouse || k == kinds::kStonemason || k == kinds::kWizardTower ||
                   k == kinds::kCatapult || k == kinds::kCannon) {
          result = RetainSingle(f, k);
        } else if (g == 3 && k == kinds::kSmallTower) {
          result = -1;  // only on a retained cannon's cell, and none is retained
          --f.count[k];
        }
      }
      // Only bits 16-21 change, the rest of the word stays: 0x00120305 turned from kind 18 into 26
      // becomes 0x001A0305. A removed word keeps its place in the list, so the words after it do
      // not move.
      w = result < 0 ? kPlatformRemoved : static_cast<int32_t>((w & ~(63 << 16)) | (result << 16));
    }
    g_WeaponLimitFloor[p] = 4;
  }
  return 0;
}

void Match_SetWeaponLimits() {
  if (!ConfiguredMatch()) return;
  LevelRecord& r = Level_Current();
  const int g = g_Sim.gameType;
  for (int i = 0; i < kPlayers; ++i) {
    // Game types 0 and 1 ignore skill and floor: every player gets bit 18 alone.
    if (g < 2) {
      r.researchOffered[i] |= 1u << 18;
      r.unlock[i] |= 1u << 18;
      continue;
    }
    const int s = r.skill[i];
    int limit = s < 3 ? 2 : s < 5 ? 3 : s < 7 ? 4 : s < 8 ? 6 : 8;
    // With the floor at 4, skills 0 to 6 all end at 4 and get bits 16 and 17. Skill 7 reaches 6
    // and adds bit 18; skill 8 and up reach 8 and add bit 19. The bits are only added, so what the
    // record already offers stays.
    if (limit < g_WeaponLimitFloor[i]) limit = g_WeaponLimitFloor[i];
    uint32_t bits = 0;
    if (limit > 2) bits |= 1u << 16;
    if (limit > 3) bits |= 1u << 17;
    if (limit > 4) bits |= 1u << 18;
    if (limit > 6) bits |= 1u << 19;
    r.researchOffered[i] |= bits;
    r.unlock[i] |= bits;
  }
}

void Players_FillNames(const SetupSlot* slots, const PlayerSlot* players) {
  for (int s = 0; s < kPlayerSlots; ++s) {
    const SetupSlot& slot = slots[s];
    const int player = players[s].playerIndex;
    // Slot and player entries are paired by position, but the name goes to the player index found
    // there; an entry without a player from 0 to 3 is skipped.
    if (player < 0 || player > 3) continue;
    char* name = g_PlayerNames[player];
    // Read as a signed byte, so 254 counts as -2. A source outside -3 to 10 leaves the old name
    // untouched.
    const int source = static_cast<int8_t>(slot.nameSource);
    // The whole field is written, so no byte of an earlier name stays behind the new one: every
    // peer of a network match must hold the same bytes.
    if (source >= -3 && source <= 10) std::memset(name, 0, sizeof g_PlayerNames[0]);
    if (source >= 0 && source <= 9) {
      Text_CopyName24(name, g_Profile.names[source]);
    } else if (source == -2) {
      Text_CopyName24(name, slot.name);
    } else if (source == -3) {
      // Three phrases per slot: slot 2 with choice 1 reads phrase 666 + 1 + 6 = 673.
      Text_CopyName24(name, Phrase_Get(666 + slot.computerNameChoice + 3 * s));
    } else if (source == 10) {
      Text_CopyName24(name, "Player");
    } else if (source == -1) {
      name[0] = '\0';
    }
  }
}
