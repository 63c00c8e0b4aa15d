/*
 * Chooses the spoken remarks on a match and decides whether one may be heard now.
 * Comment_Situation looks over the whole state, while the hit, building and shot functions react
 * to single events. They offer candidates through Say to Comment_Say, which applies the general
 * bars and the per-id rule in Passes; Comment_Play then settles priority and starts the speech.
 * These steps share g_Narrator: the play counts, the tick of the last remark and the class now
 * speaking. An accepted remark changes them at once, so the order in which candidates are offered
 * affects which one is heard.
 */
#include "game/sound/narrator.h"

#include "game/core/ui_services.h"
#include "game/sim/action_pool.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/profile_file.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/sound/presentation_random.h"
#include "game/sound/sound_core.h"
#include "game/sound/speech_lines.h"

namespace snd {

NarratorState g_Narrator;

namespace {

int Rand() { return Comment_Random().Next(); }
// A chance of 0 or less fails without drawing a number; 100 or more passes, because the remainder
// is at most 99.
bool Chance(int p) { return p > 0 && Rand() % 100 < p; }
int Tick() { return static_cast<int>(g_Sim.tick); }
int Local() { return g_Sim.localPlayer & 3; }

// Weighs how often an id has played against the pause since the last remark. The bounds are tested
// in rising order, so a range starts just after the bound before it, and a new one must go in at
// its place. 100 / (count + 1) fades through 100, 50, 33 and 25 percent, while (5 - count) * 20
// falls evenly and reaches 0 after five plays.
bool Passes(int id, int timeClass) {
  const int count = g_Narrator.counts[id];
  const bool late = timeClass >= 2;
  switch (id) {
    case 3:
    case 6:
    case 9:
    case 13:
    case 17:
    case 20:
    case 24: return true;
    // The chance starts at 100 percent and loses 5 points a play: 50 after ten plays, 0 after
    // twenty. The pause is not looked at, so these shot remarks can follow closely on another
    // line.
    case 132:
    case 141:
    case 149:
    case 157: return Chance((20 - count) * 5) || count == 0;
    default: break;
  }
  // Once until the count is cleared, whatever the pause. The story lines fall in this range, so a
  // condition that stays true for the rest of the level does not repeat its line.
  if (id <= 180) return count == 0;
  if (id <= 182) return false;
  if (id <= 197) return late && Chance(100 / (count + 1));
  if (id <= 204) return late && Chance((5 - count) * 20);
  if (id <= 296) return late && Chance(100 / (count + 1));
  if (id <= 313) return timeClass == 3 && count == 0;
  if (id <= 322) return timeClass == 3;
  if (id <= 343) return late && Chance((5 - count) * 20);
  if (id <= 416) return late && Chance(100 / (count + 1));
  if (id <= 432) return late;
  if (id <= 444) return late && Chance(100 / (count + 1));
  if (id <= 467) return late && count == 0;
  if (id <= 479) return late && Chance(100 / (count + 1));
  if (id <= 498) return timeClass == 3;
  return false;
}

// Health of the player's keep in whole percent, rounded down: 299 of 750 hit points give 39. A
// player without a keep piece gives 0, so the "below 40" story tests also hold once the keep is
// gone.
int Keep(int p) {
  const PlayerRecord& r = g_Players[p];
  if (r.keepPiece >= kPieceSlots) return 0;
  const int max = kinds::MaxHitPoints(29);
  return max > 0 ? r.pieces[r.keepPiece].hitPoints * 100 / max : 0;
}

// One bit out of the mask is enough here and in FlagB; the two masks (0x1708 and 0xE800) do not
// overlap.
bool FlagA(int p) { return (g_Players[p].unlock & (0x400 | 0x8 | 0x1300)) != 0; }
bool FlagB(int p) { return (g_Players[p].unlock & (0x2000 | 0xC800)) != 0; }
int Count(int p, int kind, int withConstruction = 1) {
  return Castle_CountObjects(p, kind, withConstruction);
}
// True as soon as the other players together have at least one wizard tower, allies included; it
// does not compare who has more. With 3 own towers and 1 elsewhere the sum is 4, and 4 > 3 holds.
// Towers under construction are left out by the 0.
bool Kind27Lead(int l) {
  int all = 0;
  for (int p = 0; p < kPlayers; ++p) all += Count(p, kinds::kWizardTower, 0);
  return all > Count(l, kinds::kWizardTower, 0);
}

void Say(int id, const char* key, int variants, int cls) { Comment_Say(id, key, variants, cls); }

// What the story lines of a level read.
struct StoryState {
  int l;     // the local player
  int t;     // the tick
  int part;  // the level's part
  uint32_t offered;
  const PlayerRecord& r;
  int code;  // chapter * 10 + level
};

// Story lines have a single variant and class 3, the highest used here, so they can replace advice
// or chatter but not one another. A line refused for priority is not counted and gets another
// chance on the next pass.
void Say1(int id, const char* key) { Say(id, key, 1, 3); }

// The tests within a level are offered from top to bottom. Once one line is accepted, its class 3
// holds back those below it, so when two conditions hold together the upper line comes first and
// the lower one waits for a later pass.
void FirstChapterLines(const StoryState& s) {
  const int l = s.l;
  const int t = s.t;
  const uint32_t offered = s.offered;
  const PlayerRecord& r = s.r;
  const int code = s.code;
  switch (s.code) {
    case 11:
      if (t >= 24000) Say1(35, "Kampagne/K1012");
      break;
    case 12:
      // The two hints follow each other: the first asks for an inventor while the unlocked
      // research still differs from what the level offers, the second comes later if there is
      // exactly one inventor but bit 0x400 is still not unlocked.
      if (t >= 4800 && Count(l, kinds::kInventor) == 0 && offered != r.unlock)
        Say1(37, "Kampagne/K1021");
      if (t >= 7680 && Count(l, kinds::kInventor) == 1 && (r.unlock & 0x400) == 0)
        Say1(39, "Kampagne/K1023");
      break;
    case 13:
      if (t >= 14400) Say1(42, "Kampagne/K1032");
      break;
    case 14:
      if (t >= 14400) Say1(45, "Kampagne/K1042");
      break;
    case 15:
      if (t >= 64) Say1(47, "Kampagne/K1051");
      break;
    case 16:
      if (t >= 9600) Say1(49, "Kampagne/K1061");
      if (t >= 4800 && Castle_CountWeaponsOfKind(0, kinds::kDickeLuise) > 0)
        Say1(50, "Kampagne/K1062");
      break;
    case 17:
    case 18:
      if (Keep(1) < 40) Say1(53, "Kampagne/K1072");
      // A lastMagicTick of 0 stands for no magic so far in the match. The wizard tower may still
      // be under construction, as Count includes those by default.
      if (t >= 5760 && g_Sim.lastMagicTick == 0 && Count(l, kinds::kWizardTower) > 0)
        Say1(code == 17 ? 54 : 58, code == 17 ? "Kampagne/K1073" : "Kampagne/K1083");
      break;
    default: break;
  }
}

void SecondChapterLines(const StoryState& s) {
  const int l = s.l;
  const int t = s.t;
  const int part = s.part;
  switch (s.code) {
    case 21:
      // Part 0 and part 1 of a level have their own lines. The part 1 line has no time limit, so
      // it is due from the first pass after the level moves on.
      if (part == 0 && t >= 4800 && Count(l, kinds::kStatue) == 0) Say1(63, "Kampagne/K2011");
      if (part == 0 && t >= 6720 && Castle_Worth(l) < 50) Say1(64, "Kampagne/K2012");
      if (part == 1) Say1(65, "Kampagne/K2013");
      if (t >= 7680 && FlagB(l) && Count(l, kinds::kPowderFactory) == 0) Say1(66, "Kampagne/K2014");
      break;
    case 22:
      if (Keep(3) < 40) Say1(68, "Kampagne/K2021");
      if (t >= 4800 && Castle_CountWeaponsOfKind(l, kinds::kBallista) == 0)
        Say1(69, "Kampagne/K2022");
      break;
    case 23:
      if (t >= 9600) Say1(71, "Kampagne/K2031");
      break;
    case 24:
      if (t >= 4800 && Count(l, kinds::kStatue) == 0) Say1(73, "Kampagne/K2041");
      if (part == 1) Say1(74, "Kampagne/K2042");
      break;
    case 25:
      if (part == 1) Say1(77, "Kampagne/K2052");
      break;
    case 26:
      if (part == 0 && t >= 5760) Say1(80, "Kampagne/K2061");
      if (part == 0 && t >= 7680) Say1(81, "Kampagne/K2062");
      if (t >= 2880 && Count(l, kinds::kTreasury) == 0) Say1(82, "Kampagne/K2063");
      if (part == 1) Say1(84, "Kampagne/K2065");
      break;
    case 27:
      // Line K2071 waits for player 3's "16-bit result figure" to leave 0. No rule keeps such
      // a figure: the player record's end-of-match figures are the shots, hits, people lost and
      // the 32-bit sums, and the result record's 16-bit fields are those same counters. With
      // nothing to read the line is never said, and the level has no other line here.
      break;
    case 28:
      // Keep gives whole percents, so <= 39 here is the same test as < 40 in the levels above.
      if (Keep(1) <= 39) Say1(88, "Kampagne/K2081");
      break;
    default: break;
  }
}

void ThirdChapterLines(const StoryState& s) {
  const int l = s.l;
  const int t = s.t;
  const int part = s.part;
  switch (s.code) {
    case 32:
      if (part == 1) Say1(96, "Kampagne/K3022");
      break;
    case 33:
      if (Keep(2) <= 39) Say1(98, "Kampagne/K3031");
      break;
    case 35:
      if (t >= 9600) Say1(102, "Kampagne/K3051");
      break;
    case 36:
      // K3061 also comes when the local player's "16-bit result figure" passes 40; the rules
      // keep no such figure (see 2.7 above), so only the castle's fall says it.
      if (t >= 9600 && Castle_Worth(l) < 80) Say1(104, "Kampagne/K3061");
      if (t >= 11520) Say1(105, "Kampagne/K3062");
      break;
    case 37:
      // Waits until tick 2880 and then needs just one wizard tower in another player's castle.
      if (t >= 2880 && Kind27Lead(l)) Say1(107, "Kampagne/K3071");
      break;
    case 38:
      if (Keep(l) <= 69) Say1(109, "Kampagne/K3081");
      break;
    default: break;
  }
}

void FourthChapterLines(const StoryState& s) {
  const int l = s.l;
  const int t = s.t;
  const int part = s.part;
  switch (s.code) {
    case 41:
      if (t >= 9600 && Kind27Lead(l)) Say1(114, "Kampagne/K4011");
      if (part == 1) Say1(115, "Kampagne/K4012");
      if (Keep(l) <= 59) Say1(116, "Kampagne/K4013");
      break;
    case 42:
      if (t >= 5760 && g_Sim.lastMagicTick == 0 && Count(l, kinds::kWizardTower) > 0)
        Say1(118, "Kampagne/K4021");
      break;
    case 43:
      if (t >= 64) Say1(120, "Kampagne/K4031");
      break;
    case 44:
      if (Keep(l) <= 39) Say1(122, "Kampagne/K4041");
      break;
    case 45:
      // The two lines cover opposite cases. The first needs a tower elsewhere and tick 3840; the
      // second has no time limit and can come at the very start, while nobody else has a tower.
      if (t >= 3840 && Kind27Lead(l)) Say1(124, "Kampagne/K4051");
      if (!Kind27Lead(l)) Say1(125, "Kampagne/K4052");
      break;
    case 46:
      if (t >= 17280) Say1(127, "Kampagne/K4061");
      break;
    case 47:
      if (t >= 64) Say1(129, "Kampagne/K4071");
      break;
    case 48:
      if (Keep(l) <= 39) Say1(131, "Kampagne/K4081");
      break;
    default: break;
  }
}

// The campaign's story lines for the current chapter and level.
void StoryLines(int l) {
  const int code = g_Sim.chapter * 10 + g_Sim.level;
  const StoryState s{l,   Tick(), g_Sim.levelPart, Level_Current().researchOffered[l], g_Players[l],
                     code};
  // Dividing by 10 gives the chapter back as long as the level number stays below 10: chapter 2,
  // level 7 is code 27 and goes to SecondChapterLines.
  switch (code / 10) {
    case 1: FirstChapterLines(s); break;
    case 2: SecondChapterLines(s); break;
    case 3: ThirdChapterLines(s); break;
    case 4: FourthChapterLines(s); break;
    default: break;
  }
}

// Compares the local player with the computer players of other teams; human opponents and allies
// are skipped. One side must have less than half of the other's figure: 40 against 90 counts, as
// 40 < 45, but 45 against 90 does not. These ids need a long pause and a count of 0, so after one
// comparison is accepted the rest of the loop stays silent.
void Comparisons(int l) {
  const PlayerRecord& me = g_Players[l];
  for (int p = 0; p < kPlayers; ++p) {
    const PlayerRecord& other = g_Players[p];
    if (p == l || other.computerSkill == 0 || other.team == me.team) continue;
    const int32_t mine = Castle_Worth(l);
    const int32_t theirs = Castle_Worth(p);
    if (mine < theirs / 2) {
      Say(297, "Kugelschlepper/C101", 2, 1);
    } else if (theirs < mine / 2) {
      Say(306, "Kugelschlepper/C105", 2, 1);
    }
    // The "ordered-weapon count" is the weapon count: the weapons that exist (the zeppelin and
    // the superweapon's pieces too, not the carrier). It stands where the record keeps it,
    // after the weapon list's heads and before the count in production, and the order limit
    // adds the two against the weapon limit, as the count of weapons ordered does.
    if (me.weaponCount < other.weaponCount / 2 && me.weaponCount != 0) {
      Say(299, "Kugelschlepper/C102", 2, 1);
    } else if (other.weaponCount < me.weaponCount / 2 && other.weaponCount != 0) {
      Say(308, "Kugelschlepper/C106", 2, 1);
    }
    // The modulo turns the running sample index into a slot of the statistics ring, and both
    // players are read at the same slot so that the values belong together.
    const int s = g_Sim.statIndex % kStatSamples;
    if (me.statCastleValue[s] < other.statCastleValue[s] / 2) {
      Say(301, "Kugelschlepper/C103", 2, 1);
    } else if (other.statCastleValue[s] < me.statCastleValue[s] / 2) {
      Say(310, "Kugelschlepper/C107", 2, 1);
    }
    // The "32-bit hit total" is the damage done: the one 32-bit figure every hit adds to, in
    // gold of the damaged pieces' cost (the hits themselves are a 16-bit count).
    if (me.damageDone < other.damageDone / 2 && me.damageDone >= 1000) {
      Say(303, "Kugelschlepper/C104", 3, 1);
    } else if (other.damageDone < me.damageDone / 2 && other.damageDone >= 1000) {
      Say(312, "Kugelschlepper/C108", 2, 1);
    }
  }
}

}  // namespace

// Also clears the counts of ids 30 to 131, which the periodic clearing in Comment_Play leaves
// alone, so the story lines can be said again.
void Comment_Reset() { g_Narrator = NarratorState{}; }

// The gate in front of the per-id rules. Chapter 6 and the levels of chapter 5 above 8 have no
// commentary, nor does the spectator screen or a speech volume of 0. The id is checked before
// Passes uses it as an index into the counts.
void Comment_Say(int id, const char* key, int variants, int priorityClass) {
  if ((g_Sim.chapter == 5 && g_Sim.level > 8) || g_Sim.chapter == 6) return;
  if (Sound_SpeechVolume() == 0 || Screen_CurrentType() == kScreenSpectator) return;
  if (id < 0 || id >= kCommentIds || variants <= 0) return;
  // The pause is measured in steps of 160 ticks, of which the low byte is read: step 0 is class 0,
  // steps 1 to 7 are class 2 and higher ones class 3. A pause of 1000 ticks is step 6, so class 2;
  // 1280 ticks is step 8, so class 3.
  const int t = (Tick() - static_cast<int>(g_Narrator.lastTick)) / 160;
  const int low = t & 0xFF;
  const int timeClass = low == 0 ? 0 : (low <= 7 ? 2 : 3);
  if (Passes(id, timeClass)) Comment_Play(id, key, variants, priorityClass);
}

void Comment_Play(int id, const char* key, int variants, int priorityClass) {
  if (id < 0 || id >= kCommentIds || variants <= 0) return;
  // Drawn before the priority test, so a refused remark also takes a number from the generator.
  const int variant = Rand() % variants;
  // An equal class is refused too, so a remark is replaced only by a more important one.
  if (g_Narrator.currentClass >= priorityClass) return;
  ++g_Narrator.counts[id];
  // The commentary level of the profile mutes the voice and nothing else: the remark is still
  // counted and still restarts the pause, so the choice of remarks does not depend on that setting
  // here. The count belongs to the first id of a group, whichever variant is spoken.
  if (Comment_Level(id) <= g_Profile.commentaryLevel) Speech_PlayComment(id, variant, key);
  g_Narrator.lastTick = g_Sim.tick;
  g_Narrator.lastId = id;
  g_Narrator.currentClass = static_cast<int8_t>(priorityClass);
  if ((id >= 297 && id <= 322) || (id >= 480 && id <= 498)) {
    // Comparisons and idle chatter drive the cycle. The eleventh such remark clears the counts,
    // its own included, so that hints and event lines become fresh again; ids 30 to 131, the
    // campaign's lines, are kept.
    if (++g_Narrator.cycle > 10) {
      for (int i = 0; i < kCommentIds; ++i) {
        if (i <= 29 || i >= 132) g_Narrator.counts[i] = 0;
      }
      g_Narrator.cycle = 0;
    }
  }
}

// Goes through the state of the match and offers the remarks that fit, from advice through hints
// and story lines to comparisons and idle chatter. A later group can still replace an earlier one
// in the same pass if its class is higher, as the story lines do with the hints.
void Comment_Situation() {
  // Gives up the priority of the last remark once its speech has ended. Without this the class
  // would stay up and hold back later remarks of the same or a lower class.
  if (g_Speech.commentEndTick < g_Sim.tick) g_Narrator.currentClass = 0;
  const int l = Local();
  const PlayerRecord& me = g_Players[l];
  const LevelRecord& level = Level_Current();
  int enemyA = 0;
  int enemyHeavy = 0;
  int zeppelins = 0;
  for (int p = 0; p < kPlayers; ++p) {
    const bool enemy = g_Players[p].team != me.team;
    if (enemy && FlagA(p)) ++enemyA;
    if (enemy) {
      for (int k = kinds::kFirstWeapon; k <= kinds::kLastWeapon; ++k) {
        if (kinds::IsHeavyWeapon(k)) enemyHeavy += Castle_CountWeaponsOfKind(p, k);
      }
    }
    // Counts the zeppelins of the other players, allies too, while the heavy weapons above are
    // counted for other teams alone.
    if (p != l) zeppelins += Castle_CountWeaponsOfKind(p, kinds::kZeppelin);
  }
  const int t = Tick();
  const uint32_t offered = level.researchOffered[l];
  // Research advice needs 4800 ticks without research, an inventor, more than 1000 gold, no
  // research action running and something offered that differs from what is unlocked.
  if (t - static_cast<int>(g_Sim.lastResearchTick) > 4800 && Count(l, kinds::kInventor) > 0 &&
      me.gold > 1000 && g_Sim.chapter != 6 && !FlagA(l) && Action_FindByType(l, kActResearch) < 0 &&
      offered != me.unlock) {
    Say(0, "GENIE/U101", 3, 2);
  }
  if (t - static_cast<int>(g_Sim.lastMagicTick) > 3840 && me.spellCountdown == 0 &&
      me.gold > 2000 && Count(l, kinds::kWizardTower, 0) > 0) {
    Say(10, "MAGIER/M101", 3, 2);
  }
  // The "spell-pending byte" is the magic rules' byte of the record, their charging flag: set
  // while the magic charge climbs to its limit, cleared once it is full.
  if (Count(l, kinds::kWizardTower, 0) > 0 && Castle_BurningValue(l) > 900 && me.magicByte == 0)
    Say(28, "MAGIER/M107", 2, 2);

  // "L's level flags" are the level record's buildable kinds (bit kind): the hints to build a
  // treasury (kind 24, bit 0x1000000) and a stonemason (kind 20, bit 0x100000) come only where
  // the level lets the player build one.
  const int minutes = level.timeLimit * 60;
  // The first condition that holds takes the turn even if its line is already used up. While the
  // castle's worth stays below 30, the hints further down are not offered. The time limit is
  // compared in sixteenths of the tick count: a limit of 10 gives 600, which t / 16 reaches at
  // tick 9600. With a limit of 0 the treasury and stonemason hints do not come.
  if (Castle_Worth(l) < 30) {
    Say(165, "Kugelschlepper/H201", 4, 1);
  } else if (Count(l, kinds::kTreasury) == 0 && me.gold > 1900 && t / 16 < minutes &&
             (level.buildable[l] & 0x1000000) != 0) {
    Say(169, "Kugelschlepper/H202", 2, 1);
  } else if (me.gold > 99999) {
    Say(171, "Kugelschlepper/H203", 2, 1);
  } else if (zeppelins > 0) {
    Say(173, "Kugelschlepper/H206", 2, 1);
  } else if (Count(l, kinds::kStonemason) == 0 && t / 16 < minutes &&
             (level.buildable[l] & 0x100000) != 0) {
    Say(175, "Kugelschlepper/H207", 2, 1);
  } else if (!FlagA(l) && enemyA > 0 && t > 32 && offered != me.unlock) {
    Say(177, "Kugelschlepper/H208", 2, 1);
  } else if (FlagA(l) && enemyHeavy > 0) {
    Say(179, "Kugelschlepper/H209", 2, 1);
  }

  const int chapter = g_Sim.chapter;
  if ((chapter == 5 || chapter == 7 || chapter == 8) && t > 31) {
    static constexpr int kIntroId[4] = {30, 59, 89, 110};
    static constexpr const char* kIntroKey[4] = {"Kampagne/K1000", "Kampagne/K2000",
                                                 "Kampagne/K3000", "Kampagne/K4000"};
    // The bound keeps researchScript within the four introductions; a higher value goes without
    // one.
    if (me.researchScript < 4) Say(kIntroId[me.researchScript], kIntroKey[me.researchScript], 3, 3);
  }
  if (chapter >= 1 && chapter <= 4) StoryLines(l);
  Comparisons(l);

  // Fills long pauses: the ids of the four branches pass at time class 3. The call to fire comes
  // first, after 960 ticks without a shot, but not at night on a level that forbids night fire,
  // nor without a weapon. Otherwise a late match has its own lines, and before that an even draw
  // picks between two groups.
  if (t - static_cast<int>(g_Sim.lastShotTick) > 960 && (!g_Sim.night || !level.noNightFire) &&
      me.weaponCount != 0) {
    Say(480, "Kugelschlepper/F201", 7, 1);
  } else if (t > 28800) {
    Say(487, "Kugelschlepper/F202", 3, 1);
  } else if (Rand() % 100 > 49) {
    Say(490, "Kugelschlepper/F203", 9, 1);
  } else {
    Say(314, "Kugelschlepper/C203", 9, 1);
  }
}

// Cheers when the local player hits someone else and laments when the local player is hit, by
// whomever, including himself. Hits between other players are passed over.
void Comment_WeaponHit(int attacker, int victim, int kind) {
  const int l = Local();
  bool cheer = false;
  if (attacker == l && victim != l) {
    cheer = true;
  } else if (victim != l) {
    return;
  }
  if (victim < 0 || victim >= kPlayers) return;
  // Reads the count as it stands at the call, so the lost weapon must already be taken off for the
  // last one to be noticed. There is no return: if this line is refused by chance, the line of the
  // weapon kind below gets its turn; if it is accepted, the pause starts anew and that line fails.
  if (g_Players[victim].weaponCount == 0) {
    if (cheer) {
      Say(417, "Kugelschlepper/D501", 4, 1);
    } else {
      Say(198, "Kugelschlepper/B101", 4, 1);
    }
  }
  struct Line {
    int id;
    const char* key;
    int variants;
  };
  struct Row {
    Line cheer, lament;
  };
  Row row{};
  // Must come before the cast, since the switch has no default to catch other kinds.
  if (!kinds::IsWeaponOrUnit(kind)) return;
  // One case per kind and no default, so a new kind cannot be left without its lines.
  switch (static_cast<kinds::WeaponKind>(kind)) {
    case kinds::kCatapult:
    case kinds::kLangerFritz:
      row = {{371, "Kugelschlepper/D309", 4}, {217, "Kugelschlepper/B207", 4}};
      break;
    case kinds::kFireCatapult:
      // Shares its cheer with kHeisseGina, and with it the play count, so cheering for one makes
      // the cheer for the other less likely. The laments are separate.
      row = {{366, "Kugelschlepper/D308", 5}, {221, "Kugelschlepper/B208", 4}};
      break;
    case kinds::kHeisseGina:
      row = {{366, "Kugelschlepper/D308", 5}, {215, "Kugelschlepper/B206", 2}};
      break;
    case kinds::kTrebuchet:
      row = {{347, "Kugelschlepper/D302", 3}, {207, "Kugelschlepper/B202", 2}};
      break;
    case kinds::kBallista:
    case kinds::kFireBallista:
      row = {{363, "Kugelschlepper/D307", 3}, {229, "Kugelschlepper/B210", 2}};
      break;
    case kinds::kAtlanticBallista:
      row = {{353, "Kugelschlepper/D304", 4}, {211, "Kugelschlepper/B204", 2}};
      break;
    case kinds::kCannon:
    case kinds::kDoubleCannon:
      row = {{375, "Kugelschlepper/D310", 4}, {225, "Kugelschlepper/B209", 4}};
      break;
    case kinds::kRocketLauncherMk2:
    case kinds::kRocketLauncher:
      row = {{360, "Kugelschlepper/D306", 3}, {231, "Kugelschlepper/B211", 2}};
      break;
    case kinds::kDickeLuise:
      row = {{344, "Kugelschlepper/D301", 3}, {205, "Kugelschlepper/B201", 2}};
      break;
    case kinds::kHoellenorgel:
      row = {{350, "Kugelschlepper/D303", 3}, {209, "Kugelschlepper/B203", 2}};
      break;
    case kinds::kZeppelin:
      row = {{357, "Kugelschlepper/D305", 3}, {213, "Kugelschlepper/B205", 2}};
      break;
    // These kinds have no lines of their own; the remark on the last weapon above can still have
    // been made for them.
    case kinds::kNoModel39:
    case kinds::kNoModel40:
    case kinds::kNoModel41:
    case kinds::kNoModel42:
    case kinds::kCarrier: return;
  }
  const Line& line = cheer ? row.cheer : row.lament;
  Say(line.id, line.key, line.variants, 1);
}

void Comment_BuildingEvent(int attacker, int victim, int kind) {
  const int l = Local();
  if (victim < 0 || victim >= kPlayers) return;
  const bool cheer = attacker == l && victim != l;
  if (!cheer && victim != l) return;
  // Buildings of this kind the victim has left at the call, without those under construction. A 0
  // is read as the loss of the last one.
  const int c = Castle_CountObjects(victim, kind, 0);
  auto say = [](int id, const char* key, int variants) { Say(id, key, variants, 1); };
  // Several cheers wait for the victim's last building of the kind, while the laments below come
  // for single losses as well. Farmhouses have two lines on both sides, one for the last and one
  // for the others.
  if (cheer) {
    switch (kind) {
      case kinds::kCastleGate:
        if (c == 0) say(413, "Kugelschlepper/D409", 2);
        break;
      case kinds::kLavaCrater: say(383, "Kugelschlepper/D312", 2); break;
      case kinds::kSuperweapon: say(379, "Kugelschlepper/D311", 4); break;
      case kinds::kFarmhouse:
        if (c < 1) say(421, "Kugelschlepper/D502", 5);
        else say(385, "Kugelschlepper/D401", 6);
        break;
      case kinds::kTavern:
        if (c == 0) say(393, "Kugelschlepper/D404", 2);
        break;
      case kinds::kStonemason:
        if (c == 0) say(395, "Kugelschlepper/D405", 7);
        break;
      case kinds::kPowderFactory:
        if (c == 0) say(408, "Kugelschlepper/D408", 5);
        break;
      case kinds::kSmithy:
        if (c == 0) say(402, "Kugelschlepper/D406", 2);
        break;
      case kinds::kTreasury: say(391, "Kugelschlepper/D402", 2); break;
      case kinds::kWindmill:
        if (c == 0) say(415, "Kugelschlepper/D400", 2);
        break;
      case kinds::kWizardTower:
        if (c == 0) say(404, "Kugelschlepper/D407", 4);
        break;
      case kinds::kStatue: say(181, "Kugelschlepper/A403", 2); break;
      default: break;
    }
    return;
  }
  switch (kind) {
    case kinds::kCastleGate: say(258, "Kugelschlepper/B307", 2); break;
    case kinds::kSuperweapon: say(233, "Kugelschlepper/B212", 2); break;
    case kinds::kFarmhouse:
      if (c < 1) say(202, "Kugelschlepper/B102", 3);
      else say(235, "Kugelschlepper/B301", 7);
      break;
    case kinds::kTavern: say(242, "Kugelschlepper/B302", 4); break;
    case kinds::kStonemason: say(246, "Kugelschlepper/B303", 3); break;
    case kinds::kPowderFactory: say(255, "Kugelschlepper/B306", 3); break;
    case kinds::kSmithy: say(249, "Kugelschlepper/B304", 2); break;
    case kinds::kTreasury: say(260, "Kugelschlepper/B308", 2); break;
    case kinds::kWindmill: say(262, "Kugelschlepper/B309", 3); break;
    case kinds::kWizardTower: say(251, "Kugelschlepper/B305", 4); break;
    case kinds::kStatue: say(265, "Kugelschlepper/B310", 3); break;
    default: break;
  }
}

// Comments on the local human player's own shots. A shot that left the world is dealt with first,
// since the distance tests below are for shots that came down on ground or water, and they apply
// while the aiming screen is still open.
void Comment_ShotRemark(const ShotVerdict& v) {
  if (!v.human || v.player != Local()) return;
  if (v.leftWorld) {
    if (v.averaged) Say(132, "Kugelschlepper/H101", 9, 1);
    return;
  }
  if (!v.groundOrWater || Screen_CurrentType() != kScreenAiming) return;
  if (!v.targetHasPlatform || v.targetPlayer == v.player) return;
  const int d = v.quarterDistance;
  // Far misses are split by distance: 40 gives H104, 20 gives H103, and 1 to 12 pass without a
  // word.
  if (d > 32) {
    Say(157, "Kugelschlepper/H104", 8, 1);
  } else if (d >= 13) {
    Say(149, "Kugelschlepper/H103", 8, 1);
  } else if (d <= 0) {
    // Weapons aimed by elevation get no remark at zero or negative values. For the others -30
    // gives H102, -15 gives H101, and -8 to 0 is near enough to stay silent.
    if (kinds::AimsByElevation(v.weaponKind)) return;
    if (d < -24) {
      Say(141, "Kugelschlepper/H102", 8, 1);
    } else if (d <= -9) {
      Say(132, "Kugelschlepper/H101", 9, 1);
    }
  }
}

}  // namespace snd
