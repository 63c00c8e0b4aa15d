// Level records and castle platforms from the archive, and the level start that turns them
// into a running match: wind, tangent table, weapon calibration, player records, castles.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "game/sim/action_pool.h"
#include "game/sim/ai_tables.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/level_record_bytes.h"
#include "game/sim/local_view.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/profile_file.h"
#include "game/sim/random.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/sim/sound_hooks.h"
#include "game/sim/spells.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/victory_statistics.h"
#include "game/sim/world_hooks.h"
#include "game/sim/world_rules.h"
#include "platform/archive/game_file.h"

LevelRecord g_LevelRecords[2];
LevelRecord g_LevelBackup;
// One list of build orders per player, ended by kPlatformEnd; Match_PlaceCastles turns it into a
// castle.
int32_t g_Platforms[4][kPlatformWords];
WindEntry g_WindTable[256];
WeaponCalibrationEntry g_WeaponCalibration[18];

const int16_t kWindStrength[9] = {0, 10, 25, 45, 70, 100, 135, 175, 220};
// Shortest stretch of g_WindTable entries with one wind, by variability; Level_Start adds 0-31 to
// it. Entry 0 is not used there, because variability 0 gives a steady wind.
const uint8_t kWindStep[6] = {64, 32, 16, 8, 4, 1};

// Origins count in cells of 1024 world units, and z changes sign on the way to world coordinates:
// map 0, player 0 has origin (3, -18), which becomes x 3072, z 18432.
const int8_t kCastleLayout[28][4][3] = {
    {{3, -18, 2}, {29, 3, 2}, {-27, 0, 0}, {-4, 19, 0}},
    {{2, -26, 1}, {19, 4, 3}, {-23, -1, 1}, {-3, 23, 0}},
    {{4, -21, 2}, {21, 5, 3}, {-21, -3, 1}, {-5, 20, 0}},
    {{3, -20, 2}, {19, 4, 3}, {-21, 1, 1}, {-4, 21, 0}},
    {{4, -23, 2}, {19, 22, 3}, {-22, 15, 1}, {-5, -3, 0}},
    {{17, -13, 2}, {15, 16, 3}, {-21, -1, 1}, {-5, 4, 3}},
    {{6, -23, 2}, {22, 3, 3}, {-21, -5, 1}, {-2, 20, 0}},
    {{4, -21, 2}, {21, 5, 3}, {-22, -4, 1}, {-15, 21, 0}},
    {{4, -21, 2}, {20, 5, 3}, {-21, -3, 1}, {-4, 20, 0}},
    {{4, -22, 2}, {22, 4, 3}, {-21, -3, 1}, {-4, 17, 0}},
    {{7, -20, 2}, {21, 5, 3}, {-20, -6, 1}, {-4, 21, 0}},
    {{-11, -20, 2}, {19, 5, 3}, {3, -3, 1}, {-19, 20, 0}},
    {{19, -13, 3}, {19, 13, 3}, {-7, -14, 1}, {5, 20, 0}},
    {{20, -14, 2}, {13, 21, 3}, {-16, -20, 1}, {-22, 16, 0}},
    {{2, -19, 2}, {20, 1, 3}, {-21, -7, 1}, {-5, 22, 0}},
    {{20, 26, 3}, {26, -10, 2}, {-18, -16, 1}, {-28, 22, 0}},
    {{-17, -19, 2}, {19, -15, 3}, {-24, 12, 0}, {10, 13, 0}},
    {{-12, -13, 2}, {-25, -1, 1}, {-6, 4, 3}, {-20, 19, 0}},
    {{26, -19, 2}, {19, 30, 3}, {-21, -1, 1}, {-2, 5, 3}},
    {{2, -18, 2}, {14, 5, 3}, {-19, 0, 1}, {-6, 15, 0}},
    {{2, -21, 2}, {19, 3, 3}, {-17, 1, 1}, {1, 20, 0}},
    {{3, -19, 2}, {17, 6, 3}, {-18, 1, 1}, {-2, 17, 0}},
    {{3, -16, 2}, {17, 10, 3}, {-15, -2, 1}, {-2, 16, 0}},
    {{2, -17, 2}, {14, 2, 3}, {-17, -2, 1}, {-1, 15, 0}},
    {{2, -16, 2}, {8, -5, 3}, {-15, -2, 1}, {4, 14, 0}},
    {{-20, 15, 0}, {7, -11, 3}, {-14, -3, 1}, {4, 15, 0}},
    {{15, -11, 2}, {-3, 5, 3}, {-14, -3, 1}, {3, 15, 0}},
    {{-9, -31, 1}, {16, -23, 2}, {-22, 0, 0}, {2, 8, 3}},
};

// Any levelPart other than 1 selects the first record, so the index stays inside the two-entry
// array.
LevelRecord& Level_Current() { return g_LevelRecords[g_Sim.levelPart == 1 ? 1 : 0]; }

const char* Level_ErrorText(int error) {
  switch (error) {
    case kLevelOk: return "ok";
    case kLevelMissing: return "file missing";
    case kLevelTruncated: return "file truncated";
    case kLevelBadMap: return "map number out of range";
    case kLevelBadLocalPlayer: return "local player out of range";
    case kLevelBadSkill: return "computer skill out of range";
    case kLevelBadPersonality: return "personality out of range";
    case kLevelBadScript: return "research script out of range";
    case kLevelBadWind: return "wind strength or variability out of range";
    case kLevelBadColour: return "colour out of range";
    case kPlatformBadCell: return "platform cell outside the castle grid";
    case kPlatformBadKind: return "platform kind out of range";
    case kPlatformTooLong: return "platform without an end word";
    case kLevelBadGravity: return "gravity out of range";
    case kLevelBadLighting: return "time of day out of range";
    case kLevelDamaged: return "file damaged (its checksum does not match)";
    default: return "unknown error";
  }
}

// Returns the first fault found. The map, strength, variability and personality bytes index fixed
// tables later on, so a record should pass here before it is used.
int Level_ValidateRecord(const LevelRecord& r, bool rawPersonalities) {
  if (r.map > 27) return kLevelBadMap;
  if (r.localPlayer > 3) return kLevelBadLocalPlayer;
  for (int p = 0; p < 4; ++p) {
    if (r.skill[p] > 10) return kLevelBadSkill;
    // Every byte goes through the personality remap (humans' profile indexes too).
    if (r.personality[p] > (rawPersonalities ? 7 : 2)) return kLevelBadPersonality;
    if (r.researchScript[p] > 3) return kLevelBadScript;
    // Colour rows of the presentation; the match builders use 13-16.
    if (r.colour[p] > 16) return kLevelBadColour;
  }
  if (r.windStrength > 8 || r.windVariability > 5) return kLevelBadWind;
  if (r.gravity < 0 || r.gravity > kLevelMaxGravity) return kLevelBadGravity;
  // The day cycle's modes.
  if (r.timeOfDay > 4) return kLevelBadLighting;
  return kLevelOk;
}

// An entry packs the kind in bits 16-21, x in bits 10-14, z in bits 4-8 and a two-bit value in
// bits 0-1 that Match_PlaceCastles hands to Book_Build. For example 791666 is kind 12 at x 5, z 7
// with low bits 2.
int Platform_Validate(const int32_t* words, int count) {
  int entries = 0;
  for (int i = 0; i < count; ++i) {
    const int32_t w = words[i];
    // Both marker words are tested before decoding, because -1 and -2 would otherwise decode as
    // kind 63 and be refused.
    if (w == kPlatformEnd) return kLevelOk;
    if (w == kPlatformRemoved) continue;
    // The 255th entry still passes and the 256th is refused, which leaves room for the end word in
    // a 256-word buffer. Removed words do not count as entries.
    if (++entries > kPlatformMaxEntries) return kPlatformTooLong;
    const int kind = (w >> 16) & 63;
    const int x = (w >> 10) & 31;
    const int z = (w >> 4) & 31;
    // Six bits can hold 0-63, so kinds 54-63 must be turned away before the footprint test
    // receives the kind.
    if (kind >= kinds::kKindCount) return kPlatformBadKind;
    if (!Castle_FootprintInGrid(kind, x, z)) return kPlatformBadCell;
  }
  return kPlatformTooLong;
}

// Works on a local record and copies it out only after validation, so a refused file cannot leave
// a half-filled record behind.
int Level_ParseRecord(const uint8_t* bytes, int32_t size, LevelRecord* out) {
  LevelRecord r;
  if (!LevelRecord_Read(bytes, size, &r)) return kLevelTruncated;
  const int e = Level_ValidateRecord(r, true);
  if (e != kLevelOk) return e;
  *out = r;
  return kLevelOk;
}

std::string Level_RecordFileName(int chapter, int level, int partNumber) {
  char name[64];
  std::snprintf(name, sizeof name, "Data/Kampagne/Lv%d_%d_%d.tlv", chapter, level, partNumber);
  return name;
}

std::string Platform_FileName(int number) {
  char name[64];
  std::snprintf(name, sizeof name, "Data/Plateaus/Plateau.%u", static_cast<unsigned>(number));
  return name;
}

namespace {

// Why a file of the archive did not open: the archive lacks it, or holds it damaged.
int OpenFailure(ArcContainer* container, const std::string& name) {
  return arc_HoldsFile(container, name.c_str()) != 0 ? kLevelDamaged : kLevelMissing;
}

}  // namespace

int Level_ReadRecordFile(ArcContainer* container, int chapter, int level, int partNumber,
                         LevelRecord* out) {
  const std::string name = Level_RecordFileName(chapter, level, partNumber);
  CGameFile file(container);
  if (!file.Open(name.c_str(), kGameFileRead)) return OpenFailure(container, name);
  // Takes at most 324 bytes. A shorter read, or a negative result, ends as kLevelTruncated in
  // Level_ParseRecord.
  uint8_t bytes[sizeof(LevelRecord)];
  const int32_t n = file.Read(bytes, sizeof bytes);
  file.Close();
  return Level_ParseRecord(bytes, n, out);
}

int Level_LoadPart(ArcContainer* container, int chapter, int level, int partNumber) {
  if (partNumber != 1 && partNumber != 2) return kLevelMissing;
  const int part = partNumber - 1;
  const int error =
      Level_ReadRecordFile(container, chapter, level, partNumber, &g_LevelRecords[part]);
  // Converted only after a successful read. After a failure the slot still holds its old, already
  // converted record, and a second remap would change it again: raw 1 becomes 2, and 2 would
  // become 0.
  if (error == kLevelOk) Level_ConvertPersonalities(part);
  return error;
}

namespace {
// Fills every word, not just the first, so a reader meets an end word wherever it starts.
void EmptyPlatform(int32_t* buffer) {
  for (int i = 0; i < kPlatformWords; ++i) buffer[i] = kPlatformEnd;
}
}  // namespace

// Assembles the words byte by byte in little-endian order in a local array and validates that
// array. The caller's buffer receives either the whole accepted list or an empty platform, never a
// partial one.
int Platform_Parse(const uint8_t* bytes, int32_t size, int32_t* buffer) {
  int32_t words[kPlatformWords];
  EmptyPlatform(words);
  const int n = size < 0 ? 0 : (size > kPlatformWords * 4 ? kPlatformWords : size / 4);
  for (int i = 0; i < n; ++i) {
    words[i] = static_cast<int32_t>(static_cast<uint32_t>(bytes[4 * i]) |
                                    (static_cast<uint32_t>(bytes[4 * i + 1]) << 8) |
                                    (static_cast<uint32_t>(bytes[4 * i + 2]) << 16) |
                                    (static_cast<uint32_t>(bytes[4 * i + 3]) << 24));
  }
  // A file that stops before its end word is cut off: refused like any other bad platform.
  int e = (size % 4 != 0) ? kLevelTruncated : Platform_Validate(words, kPlatformWords);
  if (e != kLevelOk) {
    EmptyPlatform(buffer);
    return e;
  }
  std::memcpy(buffer, words, sizeof words);
  return kLevelOk;
}

// The buffer is always left in a defined state: the parsed list, or an empty platform when the
// file is missing, damaged or refused. A missing file counts as success, so callers can't tell it
// from a platform that is really empty.
int Platform_ReadFile(ArcContainer* container, int number, int32_t* buffer) {
  const std::string name = Platform_FileName(number);
  CGameFile file(container);
  if (!file.Open(name.c_str(), kGameFileRead)) {
    EmptyPlatform(buffer);
    // A missing platform is an empty one; a damaged one is refused.
    return OpenFailure(container, name) == kLevelDamaged ? kLevelDamaged : kLevelOk;
  }
  uint8_t bytes[kPlatformWords * 4];
  const int32_t n = file.Read(bytes, sizeof bytes);
  file.Close();
  return Platform_Parse(bytes, n, buffer);
}

void Level_ConvertPersonalities(int part) {
  // Raw 1 becomes 2, raw 4 becomes 1 and the rest become 0, which gives the range 0-2 that
  // Level_ValidateRecord expects of converted records.
  static const uint8_t kRemap[8] = {0, 2, 0, 0, 1, 0, 0, 0};
  LevelRecord& r = g_LevelRecords[part == 1 ? 1 : 0];
  for (uint8_t& v : r.personality) v = kRemap[v & 7];
}

// Level_Start and Players_FillFromLevel write into the current record (byte198, pieceLimit,
// weaponKinds, the enemy masks), so the copy holds whatever the record contains at the moment of
// this call.
void Level_BackupRecord() { g_LevelBackup = Level_Current(); }

namespace {

// Splits a wind of strength s at angle a into x and z. The shift by 12 divides by 4096, so a
// cosine value of 4096 at strength 100 gives x = 100. Negative products round downwards.
WindEntry WindOf(int32_t a, int32_t s) {
  return {(Math_Cos(a) * s) >> 12, (Math_Sin(a) * s) >> 12};
}

}  // namespace

// Prepares the clock, weapon calibration and wind of the current level part. It works with the
// caller's flat map and belongs before Level_LoadRules, which replaces that map with the level's
// real ground.
void Level_Start(int16_t* flatMap) {
  LevelRecord& r = Level_Current();
  TangentTable_Build();
  g_Sim.tick = 0;
  r.byte198 = 60;
  switch (r.timeOfDay) {
    case 0:
    case 1:
    case 4: g_Sim.dayCounter = 0; break;
    case 2: g_Sim.dayCounter = 0x800; break;
    case 3: g_Sim.dayCounter = 0x1800; break;
    default: break;
  }
  // A storm or a calm still running when the last match ended must not reach this level's
  // calibration.
  Spell_ResetState();
  Level_CalibrateWeapons(flatMap);
  int32_t a = r.windAngle;
  // Out-of-range values fall back to 0, so the table lookups stay in bounds even for a record that
  // was not validated.
  const int s = r.windStrength <= 8 ? r.windStrength : 0;
  const int v = r.windVariability <= 5 ? r.windVariability : 0;
  const int32_t strength = kWindStrength[s];
  if (v == 0) {
    // A steady wind fills the whole table with one entry and draws no random numbers.
    const WindEntry w = s == 0 ? WindEntry{0, 0} : WindOf(a, strength);
    for (WindEntry& e : g_WindTable) e = w;
  } else {
    int i = 0;
    while (i < 256) {
      // Each stretch takes two draws, first its length and then its turn; swapping them would give
      // a different wind for the same random sequence. With variability 3 and a draw whose low
      // bits are 5, a stretch starting at 0 ends before entry 21.
      int end = (Rng_Next() & 31) + kWindStep[v] + i;
      // A stretch that would end past 246 runs to the table's end instead. This keeps writes
      // within 256 entries and makes the last stretch at least 10 entries long.
      if (end > 246) end = 256;
      // For draws of 0 or more the turn lies between -682 and 682, about 60 degrees either way on
      // a circle of 4096 steps. The mask wraps the result: 100 - 682 = -582 becomes 3514.
      a = (a + (Rng_Next() % 1365) - 682) & 0xFFF;
      const WindEntry w = WindOf(a, strength);
      for (int j = i; j < end; ++j) g_WindTable[j] = w;
      i = end;
    }
  }
  g_Sim.windAccumulator[0] = g_Sim.windAccumulator[1] = 0;
  WorldRules_Reset();
}

namespace {

void SetName(int p, const char* first, const char* second) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s %s", first, second);
  Text_CopyName24(g_PlayerNames[p], buffer);
}

// A person keeps the start gold at hand; a computer opponent has it in its account.
void SetStartMoney(PlayerRecord& P, int p, const LevelRecord& r) {
  P.reserved = 0;
  P.spellsInEffect = 0;
  P.personality = r.personality[p];
  // Skill 0 marks a person. SetCoatAndOutcome and NamePlayers read this field rather than the
  // record, so this step has to come before them.
  P.computerSkill = r.skill[p];
  if (P.computerSkill == 0) {
    P.gold = r.startGold[p];
    P.account = 0;
    P.maintSetting = 5;
  } else {
    P.gold = 0;
    P.account = r.startGold[p];
    P.maintSetting = 0;
  }
}

// Teams and maintenance levels by chapter.
void SetTeamAndMaintenance(PlayerRecord& P, int p, const LevelRecord& r, int ch, int g) {
  const uint32_t kDefaultLevels[3] = {0x55555555u, 0x44551554u, 1u};
  if ((ch >= 1 && ch <= 4) || ch == 6 || (ch == 5 && g_Sim.level <= 8)) {
    // Two bits per player, player 0 lowest: teams 0xE4 puts players 0-3 in teams 0-3. The branches
    // without this line keep the team already in the player record, which MakeOtherTeamsEnemies
    // then compares in chapters 7 and 8.
    P.team = (r.teams >> (2 * p)) & 3;
    std::memcpy(P.maintLevels, kDefaultLevels, sizeof kDefaultLevels);
  } else if (ch == 5) {
    P.maintLevels[0] = P.maintLevels[1] = P.maintLevels[2] = 0;
  } else if ((ch == 7 || ch == 8) && g > 0) {
    std::memcpy(P.maintLevels, kDefaultLevels, sizeof kDefaultLevels);
  } else if (ch == 7 || ch == 8) {
    P.maintLevels[0] = 0x15000000u;
    P.maintLevels[1] = 0x40000000u;
    P.maintLevels[2] = 1u;
    // Overrides the 5 that SetStartMoney gave a person, so this function must run after it.
    P.maintSetting = 0;
  }
  P.maintPercent = 100;
}

// The level's research, population and unlocks; every running counter back to its start.
void ResetPlayerState(PlayerRecord& P, int p, const LevelRecord& r) {
  P.researchScript = r.researchScript[p];
  // Match_PlaceCastles adds the price of each platform entry to these budgets, so they must start
  // at zero.
  for (int32_t& b : P.budgets) b = 0;
  P.population = r.startPopulation[p];
  // Set before ClearCastleAndTallies runs, which derives the weapon limit from it.
  P.unlock = r.unlock[p];
  P.spellsLearnt = 4;
  P.researchTicks = 0;
  P.spellCountdown = 0;
  P.magicCharge = 255;
  P.magicWord = 0;
  P.magicByte = 0;
  P.carrierUnderWay = 0;
  P.researchItem = 0;
  P.spellItem = 0;
  P.windmillState = 255;
  // Match_PlaceCastles only ORs its octants into this word; bits left from an earlier match would
  // mix with the new directions.
  P.directionWord = 0;
  P.distress = 0;
  P.scanCursor = 255;
  P.growthRate = 0;
  P.populationCap = 0;
  P.taxRate = 30;
  P.spellEffectByte = 0;
  P.originX = P.originZ = 0;
  P.baseHeight = 0;
  P.rotation = 0;
  P.targetPlayer = static_cast<uint8_t>(p);
  P.enemyMask = 0;
  P.magicShield = 0;
}

// A person shows the coat of the profile slot; a computer opponent the one of its personality.
void SetCoatAndOutcome(PlayerRecord& P, int p, const LevelRecord& r) {
  if (P.computerSkill == 0) {
    // The profile index is checked against the slot count before it reads the coat; outside that
    // range the coat is 0.
    P.coatOfArms = r.personality[p] < kProfileSlots ? g_Profile.coats[r.personality[p]] : 0;
  } else {
    // The personality byte is read as signed and its magnitude is used: 254 reads as -2 and gives
    // coat 2, while 0-127 pass through unchanged.
    P.coatOfArms = static_cast<uint8_t>(static_cast<int8_t>(P.personality) < 0
                                            ? -static_cast<int8_t>(P.personality)
                                            : P.personality);
  }
  // A position without a castle platform is not in the game: it keeps the -1 that the match
  // set-up gave it, so that no rule counts it as playing (income, the computer opponent).
  P.outcome = static_cast<int8_t>(r.platform[p] == 255 ? -1 : 0);
}

// The match's tallies, the weapon limit of the unlocks, an empty castle and clear statistics.
void ClearCastleAndTallies(PlayerRecord& P) {
  P.shotsFired = 0;
  P.hits = 0;
  P.peopleLost = 0;
  P.damageDone = P.bombDamage = P.goldOnShots = P.goldOnResearch = P.goldOnSpells = 0;
  P.incomeTotal = P.timeSeconds = 0;
  for (int16_t& t : P.spellTimers) t = 0;
  for (uint8_t& l : P.spellLevels) l = 0;
  P.targetCycle = 0;
  P.castleHit = 0;
  const uint32_t u = P.unlock;
  // The highest of unlock bits 16-19 decides, whether or not the lower ones are set: bits 16 and
  // 18 together give 6, and none of the four gives 2.
  P.weaponLimit = (u & (1u << 19))   ? 8
                  : (u & (1u << 18)) ? 6
                  : (u & (1u << 17)) ? 4
                  : (u & (1u << 16)) ? 3
                                     : 2;
  // The castle has to be empty by now, since Match_PlaceCastles builds the new one through
  // ordinary build orders.
  for (CastlePiece& c : P.pieces) {
    c.placement = 0;
    c.state = 0;
    c.hitPoints = 0;
    c.countdown = 0;
  }
  std::memset(P.categories, 0, sizeof P.categories);
  for (WeaponSlot& s : P.weapons) Weapon_ClearSlot(s);
  std::memset(P.pieceGrid, kNone, sizeof P.pieceGrid);
  std::memset(P.ruinWeaponGrid, kNone, sizeof P.ruinWeaponGrid);
  // The flag grid is written by computer construction only; each level starts it clear.
  std::memset(P.flagGrid, 0, sizeof P.flagGrid);
  for (AiTargetEntry& t : P.aiTargets) t = {255, 0, 0};
  std::memset(P.statScore, 0, sizeof P.statScore);
  std::memset(P.statCastleValue, 0, sizeof P.statCastleValue);
  std::memset(P.statDamage, 0, sizeof P.statDamage);
  std::memset(P.statGold, 0, sizeof P.statGold);
  std::memset(P.statWeaponValue, 0, sizeof P.statWeaponValue);
  std::memset(P.statResearch, 0, sizeof P.statResearch);
  std::memset(P.statPopulation, 0, sizeof P.statPopulation);
}

// Names of a local match: a person's from the profile, a computer opponent's from its
// personality (with its title in the campaign).
void NamePlayers(const LevelRecord& r, int ch) {
  // Outside a local session, in chapter 5 up to level 8 and in chapter 7 level 5, the names
  // already in g_PlayerNames stay untouched.
  const bool names = g_Sim.sessionRole == kRoleLocal && !(ch == 5 && g_Sim.level <= 8) &&
                     !(ch == 7 && g_Sim.level == 5);
  if (!names) return;
  for (int p = 0; p < kPlayers; ++p) {
    const PlayerRecord& P = g_Players[p];
    const ai::Personality& pers = ai::PersonalityOf(P.personality);
    // Both conditions are needed: a position without a platform gets a blank name only when its
    // skill is 0, and a computer opponent there is still named.
    if (r.platform[p] == 255 && P.computerSkill == 0) {
      g_PlayerNames[p][0] = '\0';
    } else if (P.computerSkill == 0) {
      const uint8_t idx = r.personality[p];
      Text_CopyName24(g_PlayerNames[p], idx < kProfileSlots ? g_Profile.names[idx] : "");
    } else if ((ch >= 1 && ch <= 4) || ch == 6) {
      // The titles are consecutive phrases from 144 on, so title 2 reads phrase 146.
      SetName(p, Phrase_Get(144 + r.title[p]), Phrase_Get(pers.surname));
    } else {
      SetName(p, Phrase_Get(pers.firstName), Phrase_Get(pers.surname));
    }
  }
}

// In chapters 7 and 8 every player of another team with a castle is an enemy.
void MakeOtherTeamsEnemies(LevelRecord& r, int ch) {
  if (ch != 7 && ch != 8) return;
  for (int p = 0; p < kPlayers; ++p) {
    for (int q = 0; q < kPlayers; ++q) {
      // The bits are added to the masks of the record, so enemies it already lists remain. If
      // players 0 and 2 are in different teams and 2 has a platform, player 0's masks gain bit 2,
      // the value 4.
      if (q != p && g_Players[q].team != g_Players[p].team && r.platform[q] != 255) {
        r.enemy1[p] |= static_cast<uint8_t>(1 << q);
        r.enemy2[p] |= static_cast<uint8_t>(1 << q);
      }
    }
  }
}

}  // namespace

// Turns the current level record into four fresh player records and resets the match-wide
// counters. The castles stay empty until Match_PlaceCastles runs, which relies on the budgets,
// direction words and grids cleared here. The record itself is modified too, so running this twice
// does not start from the same data.
void Players_FillFromLevel() {
  LevelRecord& r = Level_Current();
  const int ch = g_Sim.chapter;
  const int g = g_Sim.gameType;
  g_Sim.localPlayer = r.localPlayer & 3;
  if (r.pieceLimit > 199) r.pieceLimit = 199;
  Castle_ResetPools();
  Spell_ResetState();  // spell counts, storm and calm wind
  // The order of the five steps matters: the money step sets the skill that the coat step reads,
  // the team step may replace the maintenance setting, and the state step sets the unlocks that
  // the last step reads.
  for (int p = 0; p < kPlayers; ++p) {
    PlayerRecord& P = g_Players[p];
    SetStartMoney(P, p, r);
    SetTeamAndMaintenance(P, p, r, ch, g);
    ResetPlayerState(P, p, r);
    SetCoatAndOutcome(P, p, r);
    ClearCastleAndTallies(P);
  }
  Stats_ClearSpellHistory();
  Walker_ClearAll();
  for (int32_t& c : g_Sim.superweaponCountdown) c = -1;
  NamePlayers(r, ch);
  for (int p = 0; p < kPlayers; ++p) {
    // Unlock bit 10 replaces the catapult from the start: bit 0 of weaponKinds,
    // WeaponBit(kCatapult), is cleared and the book's upgrade to kLangerFritz is applied.
    if (r.unlock[p] & (1u << 10)) {
      r.weaponKinds[p] &= ~1u;
      Book_Upgrade(p, kinds::kCatapult, kinds::kLangerFritz);
    }
  }
  // Needs the teams of all four players, so it can only follow the fill loop.
  MakeOtherTeamsEnemies(r, ch);
  Shock_Clear();
  g_Sim.lastResearchTick = g_Sim.lastMagicTick = g_Sim.lastShotTick = 0;
  g_Sim.statIndex = 0;
  g_Sim.statPeriodExp = 0;
  g_Sim.keepAlarmLast = 200;
  g_Sim.hotseatTurnLength = 30;
  // The selections of the last match would refer to weapons and pieces that were just cleared.
  View_SelectWeapon(kNone);
  View_SelectPiece(kNone);
  View_SetPopupReturnScreen(kScreenTargetChoice);
  g_MedalResult = MedalResult{};
}

// Works in four passes: place each castle's box, sort the opponents by angle, store an octant for
// each opponent, then issue the build orders. The boxes of all players must exist before the
// second pass, because the angles compare every pair. The player records must already be filled
// and g_HeightMap set.
int Match_PlaceCastles(int map) {
  // A map number outside 0-27 uses the layout of map 0.
  const int m = map >= 0 && map < 28 ? map : 0;
  for (int p = 0; p < kPlayers; ++p) {
    PlayerRecord& P = g_Players[p];
    P.originX = kCastleLayout[m][p][0];
    P.originZ = kCastleLayout[m][p][1];
    P.rotation = static_cast<uint8_t>(kCastleLayout[m][p][2]);
    const int32_t x0 = P.originX * 1024;
    const int32_t z0 = -P.originZ * 1024;
    P.baseHeight = static_cast<int16_t>(Terrain_HeightAt(x0, z0, g_HeightMap));
    int32_t b[4];
    // The rotation decides to which side of the origin the box extends: 0 towards +x and -z, 1
    // towards -x and -z, 2 towards -x and +z, 3 towards +x and +z. The long side lies along x for
    // 0 and 2, along z for 1 and 3. Map 0, player 0 (rotation 2) gets x -5120 to 3071 and z 18432
    // to 24575.
    switch (P.rotation) {
      case 0:
        b[0] = x0;
        b[1] = x0 + 8192;
        b[2] = z0 - 6144;
        b[3] = z0 - 1;
        break;
      case 1:
        b[0] = x0 - 6144;
        b[1] = x0 - 1;
        b[2] = z0 - 8192;
        b[3] = z0 - 1;
        break;
      case 2:
        b[0] = x0 - 8192;
        b[1] = x0 - 1;
        b[2] = z0;
        b[3] = z0 + 6143;
        break;
      default:
        b[0] = x0;
        b[1] = x0 + 6143;
        b[2] = z0;
        b[3] = z0 + 8191;
        break;
    }
    P.boxXMin = static_cast<int16_t>(b[0]);
    P.boxXMax = static_cast<int16_t>(b[1]);
    P.boxZMin = static_cast<int16_t>(b[2]);
    P.boxZMax = static_cast<int16_t>(b[3]);
    P.targetCycle = 0;
  }
  for (int p = 0; p < kPlayers; ++p) {
    PlayerRecord& P = g_Players[p];
    const int32_t cx = (P.boxXMin + P.boxXMax) / 2;
    const int32_t cz = (P.boxZMin + P.boxZMax) / 2;
    uint8_t others[3];
    int32_t angle[3];
    int n = 0;
    for (int q = 0; q < kPlayers; ++q) {
      if (q == p) continue;
      const PlayerRecord& Q = g_Players[q];
      others[n] = static_cast<uint8_t>(q);
      angle[n] = Math_IntAtan2(cx - (Q.boxXMin + Q.boxXMax) / 2, cz - (Q.boxZMin + Q.boxZMax) / 2);
      ++n;
    }
    // Two passes are enough to sort three entries: 300, 200, 100 becomes 200, 100, 300 and then
    // 100, 200, 300. The player numbers move along with their angles, and equal angles keep player
    // order.
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 0; i < 2; ++i) {
        if (angle[i] > angle[i + 1]) {
          std::swap(angle[i], angle[i + 1]);
          std::swap(others[i], others[i + 1]);
        }
      }
    }
    std::memcpy(P.byDirection, others, 3);
  }
  for (int p = 0; p < kPlayers; ++p) {
    PlayerRecord& P = g_Players[p];
    for (int q = 0; q < kPlayers; ++q) {
      if (q == p) continue;
      const PlayerRecord& Q = g_Players[q];
      // The sums give twice the distance between the box centres. Both arguments carry the same
      // factor and the same shift, so the angle stays nearly the same while the numbers stay
      // small.
      const int32_t a = Math_IntAtan2((P.boxXMax - Q.boxXMax - Q.boxXMin + P.boxXMin) >> 8,
                                      (P.boxZMax - Q.boxZMax - Q.boxZMin + P.boxZMin) >> 8);
      // An octant is 512 steps of the 4096-step circle. The added 0x500 is a quarter turn plus
      // half an octant, so each octant is centred on its direction: angles -256 to 255 give 2, and
      // 2048 gives 6. The mask also folds negative angles into 0-7.
      const int octant = ((a + 0x500) >> 9) & 7;
      // Each opponent has four bits at its own number: octant 6 for player 2 adds 0x600. The
      // player's own four bits stay 0.
      P.directionWord = static_cast<uint16_t>(P.directionWord | (octant << (4 * q)));
    }
  }
  int refused = 0;
  for (int p = 0; p < kPlayers; ++p) {
    PlayerRecord& P = g_Players[p];
    int entries = 0;
    // Applies the same end, removed and 255-entry rules as Platform_Validate, so the loop stops
    // inside the buffer even without an end word.
    for (int i = 0; i < kPlatformWords && entries < kPlatformMaxEntries; ++i) {
      const int32_t w = g_Platforms[p][i];
      if (w == kPlatformEnd) break;
      if (w == kPlatformRemoved) continue;
      ++entries;
      const int k = (w >> 16) & 63;
      // Kinds 0-14 are booked under walls, 15-33 under pieces and 34-53 under weapons. The price
      // is added before the order is issued, so a refused entry is counted in the budget as well.
      if (k < kinds::kCastleGate) {
        P.budgets[kBudgetWalls] += kinds::Price(k);
      } else if (k <= kinds::kZeppelinShape) {
        P.budgets[kBudgetPieces] += kinds::Price(k);
      } else if (k <= kinds::kCarrier) {
        P.budgets[kBudgetWeapons] += kinds::Price(k);
      }
      if (Book_Build(p, k, (w >> 10) & 31, (w >> 4) & 31, w & 3) != 0) ++refused;
    }
  }
  return refused;
}
