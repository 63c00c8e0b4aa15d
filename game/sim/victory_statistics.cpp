/*
 * Decides when a match is over and who won it, samples each castle's figures for the statistics,
 * and turns the result into records and medals in the profile. Victory_Check works on the players'
 * outcomes, where 1 is won, -1 is out and 0 is undecided, and Match_Conclude then spreads a win
 * over the team and either ends the match or opens a second part. Samples go to the slot at
 * g_Sim.statIndex, which moves on only after all castles are sampled. Records and medals read the
 * slot before it, so the closing sample has to be taken before Match_EvaluateRecords if they are
 * to reflect the final state.
 */
#include "game/sim/victory_statistics.h"

#include <cstring>

#include "game/sim/ai_tables.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/local_view.h"
#include "game/sim/match_setup.h"
#include "game/sim/player_records.h"
#include "game/sim/profile_file.h"
#include "game/sim/setup_options.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"

MedalResult g_MedalResult;
// Runs parallel to the sample arrays in the player records, with the same slot index, so it has to
// be compacted together with them.
uint16_t g_SpellHistory[kPlayers][kStatSamples];

namespace {

int32_t Seconds() { return static_cast<int32_t>(g_Sim.tick / 16); }

// Building kinds 18-29 the player owns (finished, at least one), bit k - 18.
uint16_t OwnedBuildings(int q) {
  uint16_t m = 0;
  for (int k = kinds::kFarmhouse; k <= kinds::kKeep; ++k) {
    if (Castle_CountObjects(q, k, 0) > 0)
      m = static_cast<uint16_t>(m | (1u << (k - kinds::kFarmhouse)));
  }
  return m;
}

bool HasKeep(int q) { return Castle_CountObjects(q, kinds::kKeep, 0) > 0; }

// Clamps in 64 bits before narrowing, so a large figure stops at the limit instead of wrapping:
// 70000 stored in 16 unsigned bits becomes 65535. Both limits must fit the target type.
template <typename T>
T Saturate(int64_t v, int64_t lo, int64_t hi) {
  return static_cast<T>(v < lo ? lo : (v > hi ? hi : v));
}

uint16_t RecordValue(int32_t figure) { return Saturate<uint16_t>(figure, 0, 65535); }

// Arcade rules: each team's weapon count; a player without weapons is out, the others' time is t.
void CountTeamWeapons(int32_t t, int32_t teamWeapons[4]) {
  for (int q = 0; q < kPlayers; ++q) {
    PlayerRecord& r = g_Players[q];
    teamWeapons[r.team & 3] += r.weaponCount;
    if (r.weaponCount == 0) {
      r.outcome = -1;
    } else {
      r.timeSeconds = t;
    }
  }
}

int32_t OtherTeamsWeapons(const int32_t teamWeapons[4], int team) {
  int32_t others = 0;
  for (int u = 0; u < 4; ++u) {
    if (u != team) others += teamWeapons[u];
  }
  return others;
}

// Any one of these conditions loses the match. LocalCheck asks this before it looks at the goals,
// so a player who meets a goal and a losing condition in the same check has lost.
bool LocalCheckLost(const LevelRecord& lv, int L, int32_t t, uint16_t ownedL) {
  // The limit is in minutes and the last second still counts: with a limit of 10 the match is lost
  // from second 601.
  if (t > lv.timeLimit * 60) return true;
  for (int q = 0; q < kPlayers; ++q) {
    if ((lv.keepMustStand & (1u << q)) && !HasKeep(q)) return true;
  }
  const uint16_t m2 = lv.vitalBuildings[L];
  // One remaining building of the vital kinds is enough to go on, and an empty mask switches the
  // rule off.
  if (m2 != 0 && (ownedL & m2) == 0) return true;
  // Another player who reached its own building goal beats the local player.
  for (int q = 0; q < kPlayers; ++q) {
    // A goal of 0 has to be skipped, because the comparison below would hold for it at once.
    if (q == L || lv.platform[q] == 255 || lv.buildingGoal[q] == 0) continue;
    if ((OwnedBuildings(q) & lv.buildingGoal[q]) == lv.buildingGoal[q]) return true;
  }
  return false;
}

void LocalCheck() {
  LevelRecord& lv = Level_Current();
  const int L = lv.localPlayer & 3;
  const int32_t t = Seconds();
  g_Players[L].outcome = 0;
  if (Rules_IsArcadeVariant()) {
    int32_t teamWeapons[4] = {0, 0, 0, 0};
    CountTeamWeapons(t, teamWeapons);
    // This follows the count on purpose of order: if no team has a weapon left, the -1 just set
    // for the local player is replaced by 1.
    if (OtherTeamsWeapons(teamWeapons, g_Players[L].team & 3) == 0) g_Players[L].outcome = 1;
    if (g_Players[L].outcome == 1 || g_Players[L].outcome == -1) Match_Conclude();
    return;
  }
  uint8_t alive = 0;
  for (int q = 0; q < kPlayers; ++q) {
    if (HasKeep(q)) {
      alive = static_cast<uint8_t>(alive | (1u << q));
      // The time advances only while the keep stands, so for a fallen castle it stays at the last
      // check that found its keep.
      g_Players[q].timeSeconds = t;
    }
  }
  const uint16_t ownedL = OwnedBuildings(L);
  uint16_t progress = ownedL & lv.buildingGoal[L];
  // On this level the buildings do not count towards the goal until bit 10 of the unlock word is
  // set.
  if (g_Sim.chapter == 1 && g_Sim.level == 2 && !(g_Players[L].unlock & (1u << 10))) progress = 0;

  if (LocalCheckLost(lv, L, t, ownedL)) {
    g_Players[L].outcome = -1;
    Match_Conclude();
    return;
  }
  if ((g_Sim.chapter >= 1 && g_Sim.chapter <= 4) || g_Sim.chapter == 8) {
    // The local castle must be the only one standing; an ally's keep also holds this win back.
    if (alive == (1u << L)) {
      g_Players[L].outcome = 1;
      Match_Conclude();
      return;
    }
  } else if (g_Sim.chapter >= 5 && g_Sim.chapter <= 7) {
    // Clearing the lowest set bit leaves zero only if exactly one keep stands: 0100 gives 0000,
    // while 0110 gives 0100.
    if (alive != 0 && (alive & (alive - 1)) == 0) {
      for (int q = 0; q < kPlayers; ++q) g_Players[q].outcome = (alive & (1u << q)) ? 1 : -1;
      Match_Conclude();
      return;
    }
  }
  for (int q = 0; q < kPlayers; ++q) {
    if (q == L) continue;
    const uint16_t vital = lv.vitalBuildings[q];
    const uint16_t missing = vital & static_cast<uint16_t>(~OwnedBuildings(q));
    // A player of another team who still owns any of its vital buildings blocks the win. With an
    // empty vital mask both sides are 0 and the player blocks nothing.
    if (missing != vital && (g_Players[q].team & 3) != (g_Players[L].team & 3)) return;
  }
  // From here on every goal must be met in the same check; the first one missing leaves the match
  // undecided.
  if (g_Players[L].gold < lv.goldGoal) return;
  if (g_Players[L].population < lv.populationGoal) return;
  if (t < lv.timeGoal * 60) return;
  if (progress != lv.buildingGoal[L]) return;
  for (int q = 0; q < kPlayers; ++q) {
    // A negative entry in the local player's row keeps the match open.
    if (lv.transfers[L][q] < 0) return;
  }
  g_Players[L].outcome = 1;
  Match_Conclude();
}

// Game type 0 is decided by the weapons left, the other types by the keeps. The match is concluded
// only once no player's outcome is 0.
void NetworkCheck() {
  const LevelRecord& lv = Level_Current();
  const int32_t t = Seconds();
  if (g_Sim.gameType == 0) {
    int32_t teamWeapons[4] = {0, 0, 0, 0};
    CountTeamWeapons(t, teamWeapons);
    for (int q = 0; q < kPlayers; ++q) {
      if (lv.platform[q] == 255) continue;
      const int team = g_Players[q].team & 3;
      // The first present player whose rival teams have no weapons settles the result for
      // everyone. If no weapons are left at all, that is the team of the lowest-numbered present
      // player.
      if (OtherTeamsWeapons(teamWeapons, team) != 0) continue;
      for (int a = 0; a < kPlayers; ++a)
        g_Players[a].outcome = (g_Players[a].team & 3) == team ? 1 : -1;
      break;
    }
  } else {
    int keeps[4] = {0, 0, 0, 0};
    int out = 0;
    for (int q = 0; q < kPlayers; ++q) {
      PlayerRecord& r = g_Players[q];
      if (lv.platform[q] != 255 && HasKeep(q)) {
        // Outcomes are worked out afresh from the keeps in each check, so a win is set only by the
        // steps below.
        r.outcome = 0;
        r.timeSeconds = t;
        ++keeps[r.team & 3];
      } else {
        r.outcome = -1;
        ++out;
      }
    }
    // A single remaining castle wins. If none remains, no team is found below either, all stay at
    // -1 and the match ends without a winner.
    if (out == 3) {
      for (int q = 0; q < kPlayers; ++q) {
        if (g_Players[q].outcome == 0) g_Players[q].outcome = 1;
      }
    } else {
      int teams = 0, team = 0;
      for (int u = 0; u < 4; ++u) {
        if (keeps[u] > 0) {
          ++teams;
          team = u;
        }
      }
      if (teams == 1) {
        for (int q = 0; q < kPlayers; ++q) {
          // Members of the last team who lost their own keep win as well, their -1 becoming 1.
          if ((g_Players[q].team & 3) == team) g_Players[q].outcome = 1;
        }
      }
    }
  }
  // The screen test keeps the switch from being repeated in later checks while the player is
  // already watching.
  if (g_Players[g_Sim.localPlayer & 3].outcome == -1 && g_LocalView.screen != kScreenSpectator) {
    View_SwitchScreen(kScreenSpectator);
  }
  for (int q = 0; q < kPlayers; ++q) {
    if (g_Players[q].outcome == 0) return;
  }
  Match_Conclude();
}

}  // namespace

// Chapter and level count from 1, the table from 0: chapter 2, level 4 reads row 1, column 3,
// which is 1. Values outside the table have no second part.
bool Level_HasSecondPart(int chapter, int level) {
  static const uint8_t kSecondPart[5][8] = {{0, 0, 0, 0, 0, 0, 0, 0},
                                            {1, 0, 0, 1, 1, 1, 0, 0},
                                            {0, 1, 0, 0, 1, 0, 0, 0},
                                            {1, 0, 0, 0, 1, 1, 0, 0},
                                            {1, 0, 0, 0, 0, 1, 0, 0}};
  if (chapter < 1 || chapter > 5 || level < 1 || level > 8) return false;
  return kSecondPart[chapter - 1][level - 1] != 0;
}

bool Rules_IsArcadeVariant() {
  return g_Sim.gameType == 0 &&
         (Mode_HasGameTypes(g_Sim.chapter) || Mode_IsHotseat(g_Sim.chapter, g_Sim.level));
}

void Victory_Check() {
  // A concluded match is not judged again. When a second part begins, gameEnd stays 0 and the
  // checks go on.
  if (g_Sim.gameEnd != 0) return;
  if (g_Sim.sessionRole == kRoleLocal) {
    LocalCheck();
  } else {
    NetworkCheck();
  }
}

// Expects the outcomes to be set already. If several players have won, the highest-numbered one
// names the winning team; without a winner the outcomes stay as they are.
void Match_Conclude() {
  int winner = -1;
  for (int q = 0; q < kPlayers; ++q) {
    if (g_Players[q].outcome == 1) winner = q;
  }
  if (winner >= 0) {
    // A player without a castle in this match shares no win, whatever team number it keeps.
    const int team = g_Players[winner].team & 3;
    const LevelRecord& lv = Level_Current();
    for (int q = 0; q < kPlayers; ++q) {
      const bool present = lv.platform[q] != 255;
      g_Players[q].outcome = present && (g_Players[q].team & 3) == team ? 1 : -1;
    }
  }
  const int chapter = g_Sim.chapter;
  const int local = Level_Current().localPlayer & 3;
  if (chapter == 6) {
    g_Sim.gameEnd = kGameBackToMenu;
  } else if (chapter >= 1 && chapter <= 4) {
    // Only a win in the first part leads on to the second; a loss, or a win with levelPart already
    // 1, ends the match.
    if (g_Players[local].outcome == 1 && Level_HasSecondPart(chapter, g_Sim.level) &&
        g_Sim.levelPart == 0) {
      // Set before the level record is fetched again, since the outcomes below depend on which
      // castles take part in the second part.
      g_Sim.levelPart = 1;
      // The match goes on in the second part: every castle of it plays again.
      const LevelRecord& second = Level_Current();
      for (int q = 0; q < kPlayers; ++q) {
        if (q != local) g_Players[q].targetPlayer = static_cast<uint8_t>(q);
        g_Players[q].outcome = second.platform[q] != 255 ? 0 : -1;
      }
      Popup_Rebuild(1);
      View_SwitchScreen(kScreenCastleView);
      View_SwitchScreen(kScreenGameMenu);
    } else {
      g_Sim.gameEnd = kGameBackToMenu;
    }
  } else if (chapter == 5 || chapter == 7 || chapter == 8) {
    g_Sim.gameEnd = kGameBackToMenu;
  }
  Level_BackupRecord();
}

// Fills one slot without advancing statIndex, so that all castles of a round share the same slot.
// A castle without a keep gets score 0 and is also marked as out, which callers that need its
// outcome must allow for.
void Stats_SampleCastle(int player) {
  const int p = player & 3;
  PlayerRecord& r = g_Players[p];
  const int i = g_Sim.statIndex < kStatSamples ? g_Sim.statIndex : kStatSamples - 1;
  if (!HasKeep(p)) {
    r.statScore[i] = 0;
    r.outcome = -1;
    return;
  }
  int64_t weapons = 0;
  // The weapons form a linked list that ends at an index outside the slots. The guard bounds the
  // walk to the number of slots even if the links form a loop.
  for (uint8_t s = r.weaponHead, guard = 0; s < kWeaponSlots && guard < kWeaponSlots;
       s = r.weapons[s].next, ++guard) {
    weapons += kinds::Price(PlacementKind(r.weapons[s].placement));
  }
  int64_t castle = 0;
  for (uint8_t s = r.pieceHead, guard = 0; s < kPieceSlots && guard < kPieceSlots;
       s = r.pieces[s].next, ++guard) {
    const int k = PlacementKind(r.pieces[s].placement);
    const int full = kinds::MaxHitPoints(k);
    // Kinds above the keep do not count towards the castle's value, and a kind without hit points
    // would divide by zero.
    if (k > kinds::kKeep || full == 0) continue;
    // A damaged piece counts by its remaining share: a price of 200 with 30 of 60 hit points adds
    // 100.
    castle += static_cast<int64_t>(kinds::Price(k)) * r.pieces[s].hitPoints / full;
  }
  // The series hold tenths or hundredths to fit their narrow fields, so 1234 gold is stored as
  // 123.
  r.statCastleValue[i] = Saturate<int16_t>(castle / 10, -32768, 32767);
  r.statDamage[i] = Saturate<int16_t>(r.damageDone / 10, -32768, 32767);
  g_SpellHistory[p][i] = Saturate<uint16_t>(r.goldOnSpells / 10, 0, 65535);
  r.statGold[i] = Saturate<int16_t>(r.gold / 10, -32768, 32767);
  r.statWeaponValue[i] = Saturate<uint8_t>(weapons / 100, 0, 255);
  r.statResearch[i] = Saturate<uint8_t>(r.goldOnResearch / 100, 0, 255);
  r.statPopulation[i] = Saturate<uint8_t>(r.population, 0, 255);
  const uint32_t shots = static_cast<uint16_t>(r.shotsFired);
  const uint32_t accuracy = shots != 0 ? r.hits * 100u / shots : 0;
  // The cap stops the accuracy part of the score from growing after 40 minutes.
  const int32_t minutes = Seconds() / 60 < 40 ? Seconds() / 60 : 40;
  // The first term is the damage done / 50, not the spell spending / 50 that a shorter list of
  // these figures gives: the victory rules that own the score count the damage (sampled / 10
  // beside it), and the spell spending has a medal and a record of its own.
  const int64_t score = r.damageDone / 50 + r.goldOnResearch / 50 + r.population +
                        (static_cast<int64_t>(Math_ISqrt(accuracy)) * minutes * 5) / 20 +
                        castle / 100 + weapons / 100 +
                        Math_ISqrt(static_cast<uint32_t>(r.gold > 0 ? r.gold : 0));
  r.statScore[i] = Saturate<uint16_t>(score, 0, 65535);
}

// Averages the first 50 samples in pairs into slots 0 to 24. Working upwards in place is sound
// because slot j is written from 2j and 2j + 1, which no earlier round has overwritten. Every
// series must be halved here, or its slots would no longer match the others in time.
void Stats_CompactHistory() {
  for (PlayerRecord& r : g_Players) {
    for (int j = 0; j < 25; ++j) {
      r.statScore[j] = static_cast<uint16_t>((r.statScore[2 * j] + r.statScore[2 * j + 1]) / 2);
      r.statCastleValue[j] =
          static_cast<int16_t>((r.statCastleValue[2 * j] + r.statCastleValue[2 * j + 1]) / 2);
      r.statDamage[j] = static_cast<int16_t>((r.statDamage[2 * j] + r.statDamage[2 * j + 1]) / 2);
      r.statGold[j] = static_cast<int16_t>((r.statGold[2 * j] + r.statGold[2 * j + 1]) / 2);
      r.statWeaponValue[j] =
          static_cast<uint8_t>((r.statWeaponValue[2 * j] + r.statWeaponValue[2 * j + 1]) / 2);
      r.statResearch[j] =
          static_cast<uint8_t>((r.statResearch[2 * j] + r.statResearch[2 * j + 1]) / 2);
      r.statPopulation[j] =
          static_cast<uint8_t>((r.statPopulation[2 * j] + r.statPopulation[2 * j + 1]) / 2);
    }
  }
  for (auto& series : g_SpellHistory) {
    for (int j = 0; j < 25; ++j) {
      series[j] = static_cast<uint16_t>((series[2 * j] + series[2 * j + 1]) / 2);
    }
  }
  // Sampling resumes behind the averages. The slots from 25 on still hold old values until they
  // are written again, so readers have to go by statIndex.
  g_Sim.statIndex = 25;
  ++g_Sim.statPeriodExp;
}

uint16_t Stats_SpellSample(int player, int index) {
  if (player < 0 || player >= kPlayers || index < 0 || index >= kStatSamples) return 0;
  return g_SpellHistory[player][index];
}

void Stats_ClearSpellHistory() { std::memset(g_SpellHistory, 0, sizeof g_SpellHistory); }

int Stats_LatestScore(int player) {
  // statIndex names the next slot to write, so the latest sample lies one before it. Right after a
  // compaction that is slot 24, the average of the last pair.
  const int i = g_Sim.statIndex == 0 ? 0 : g_Sim.statIndex - 1;
  return g_Players[player & 3].statScore[i < kStatSamples ? i : kStatSamples - 1];
}

int32_t Records_Figure(int category, int player) {
  const PlayerRecord& r = g_Players[player & 3];
  const int32_t shots = static_cast<uint16_t>(r.shotsFired);
  switch (category) {
    case 0: return shots;
    case 1: return r.hits;
    // Below 10 shots the result is -1 for no accuracy; 7 hits in 10 shots give 70.
    case 2: return shots >= 10 ? static_cast<int32_t>(r.hits) * 100 / shots : -1;
    case 3: return r.damageDone;
    case 4: return r.incomeTotal;
    case 5: return r.goldOnShots;
    case 6: return r.goldOnSpells;
    case 7: return r.peopleLost;
    case 8: return r.timeSeconds;
    default: return 0;
  }
}

void Records_StoreHolder(int category, int column, int player) {
  if (category < 0 || category >= kRecordCategories || column < 0 || column >= kRecordColumns)
    return;
  // The holder comes first and the other players follow in ascending order: player 2 gives 2, 0,
  // 1, 3.
  int order[4] = {player & 3, 0, 0, 0};
  int n = 1;
  for (int q = 0; q < kPlayers; ++q) {
    if (q != (player & 3)) order[n++] = q;
  }
  for (int j = 0; j < kRecordNames; ++j) {
    // The two columns interleave within a category, so the third name of column 1 is at index 5.
    // The order array has four entries, which limits kRecordNames to four.
    Text_CopyName24(g_Profile.recordNames[category][2 * j + column], g_PlayerNames[order[j]]);
    g_Profile.recordTeams[category][2 * j + column] = g_Players[order[j]].team & 3;
  }
}

// Grades run from 3, the best, down to 0 for none. Categories 0 to 3 judge a whole chapter from
// the profile, 4 to 7 a match against chosen opponents, and 8 to 11 a single figure of this match.
int Medal_Grade(int category, const MatchSetup& setup) {
  const int L = Level_Current().localPlayer & 3;
  const int P = g_Profile.currentProfile <= kGuestProfile ? g_Profile.currentProfile : 0;
  const PlayerRecord& r = g_Players[L];
  if (category >= 0 && category <= 3) {
    int64_t sum = 0;
    bool allWon = true;
    // Each chapter owns eight consecutive missions: category 2 covers 16 to 23.
    for (int m = category * 8; m < category * 8 + 8; ++m) {
      sum += g_Profile.bestTimes[P][m];
      if (!(g_Profile.progress[P] & (1u << m))) allWon = false;
    }
    if (sum <= ai::kChapterTimeGold[category]) return 3;
    if (sum <= ai::kChapterTimeSilver[category]) return 2;
    return allWon ? 1 : 0;
  }
  if (category >= 4 && category <= 7) {
    // Only the category belonging to the current game type can be earned: type 1 allows category
    // 5.
    if (category != 4 + (g_Sim.gameType & 3)) return 0;
    const int x = setup.quick.opponents;
    const int y = setup.quick.skill;
    if (x < 1 || x > 3) return 0;
    // Tried from grade 3 downwards and stopped at the first threshold met, so each table row must
    // list the highest demand first.
    for (int g = 0; g < 3; ++g) {
      if (y >= ai::kSkirmishSkill[x - 1][g]) return 3 - g;
    }
    return 0;
  }
  int32_t figure;
  switch (category) {
    case 8: figure = Records_Figure(2, L); break;  // -1 below 10 shots: no grade
    case 9: figure = Stats_LatestScore(L); break;
    case 10: figure = r.bombDamage; break;
    case 11: figure = r.goldOnSpells; break;
    default: return 0;
  }
  for (int g = 0; g < 3; ++g) {
    if (figure >= ai::kFigureMedal[category - 8][g]) return 3 - g;
  }
  return 0;
}

void Match_EvaluateRecords(const MatchSetup& setup) {
  const int P = g_Profile.currentProfile <= kGuestProfile ? g_Profile.currentProfile : 0;
  const int chapter = g_Sim.chapter;
  const LevelRecord& lv = Level_Current();
  const int L = lv.localPlayer & 3;
  const bool won = g_Players[L].outcome == 1;
  // Kept before any medal changes, so that the old and new words can be compared.
  g_MedalResult.wordBefore = g_Profile.medals[P];
  if (chapter >= 1 && chapter <= 4 && won && g_Sim.level >= 1 && g_Sim.level <= 8) {
    // The same as (chapter - 1) * 8 + (level - 1): chapter 2, level 3 is mission 10. The highest
    // is 31, which just fits the 32 progress bits.
    const int m = chapter * 8 + g_Sim.level - 9;
    g_Profile.progress[P] |= 1u << m;
    const int32_t time = g_Players[L].timeSeconds;
    if (time < g_Profile.bestTimes[P][m]) g_Profile.bestTimes[P][m] = time;
    // The record across profiles is tested apart from the profile's own best, and takes the score
    // and name along with the time.
    if (time < g_Profile.missionRecordTimes[m]) {
      g_Profile.missionRecordTimes[m] = time;
      g_Profile.missionRecordScores[m] = static_cast<uint16_t>(Stats_LatestScore(L));
      Text_CopyName24(g_Profile.missionRecordNames[m], g_Profile.names[P]);
    }
  }
  if (chapter != 6) {
    const int column = (chapter >= 1 && chapter <= 4) || chapter == 8 ? 0 : 1;
    for (int q = 0; q < kPlayers; ++q) {
      // Only present human players who won can set a record.
      if (g_Players[q].computerSkill != 0 || lv.platform[q] == 255 || g_Players[q].outcome != 1)
        continue;
      for (int c = 0; c < kRecordCategories; ++c) {
        const int32_t figure = Records_Figure(c, q);
        if (c == 2 && figure < 0) continue;  // below 10 shots there is no accuracy
        // Record fields are 16 bits: larger figures are kept as 65535.
        const uint16_t value = RecordValue(figure);
        uint16_t& record = g_Profile.recordValues[c][column];
        // Category 8 is a time, where less is better. An equal figure leaves the earlier holder in
        // place, also between two winners of the same match.
        const bool better = c == 8 ? value < record : value > record;
        if (!better) continue;
        record = value;
        Records_StoreHolder(c, column, q);
      }
    }
  }
  uint8_t highest = 0;
  // The medals come after the progress and best times, because Medal_Grade reads both and this
  // match's win should count.
  if (won && chapter >= 0 && chapter <= 8) {
    const uint16_t mask = ai::kMedalMask[chapter];
    for (int c = 0; c < 15; ++c) {
      if (!(mask & (1u << c))) continue;
      const int grade = Medal_Grade(c, setup);
      // Each category has two bits in the medal word, category 5 for example bits 10 and 11. A
      // stored grade is only ever raised here.
      const int stored = (g_Profile.medals[P] >> (2 * c)) & 3;
      if (grade > stored) {
        g_Profile.medals[P] =
            (g_Profile.medals[P] & ~(3u << (2 * c))) | (static_cast<uint32_t>(grade) << (2 * c));
        if (grade > highest) highest = static_cast<uint8_t>(grade);
      }
    }
  }
  // The profile goes above the low four bits and the best newly earned grade into them: profile 2
  // with grade 3 gives 35.
  g_MedalResult.screenValue = static_cast<uint8_t>(P * 16 + highest);
}

void Stats_TakeClosingSample() {
  for (int p = 0; p < kPlayers; ++p) {
    const bool won = g_Players[p].outcome == 1;
    Stats_SampleCastle(p);
    // Sampling marks a castle without a keep as out, but a player can win through its team after
    // losing its keep, so the win is put back.
    if (won) g_Players[p].outcome = 1;
  }
  ++g_Sim.statIndex;
  // Compacting as soon as the last slot is used leaves statIndex at a valid slot for the next
  // sample.
  if (g_Sim.statIndex > kStatSamples - 1) Stats_CompactHistory();
}
