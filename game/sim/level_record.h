// The level record (the rules of a level part), the castle platforms, the castle layout table
// and the level-start tables (wind, weapon calibration).
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/archive/archive.h"

static_assert(std::endian::native == std::endian::little, "level records are read raw");

struct LevelRecord {
  uint8_t map;                // 0-27
  uint8_t localPlayer;        // 0-3
  uint8_t skill[4];           // 0 human, else computer skill 1-10
  uint8_t personality[4];     // remapped at load; humans: profile index
  uint8_t researchScript[4];  // 0-3
  uint8_t title[4];
  uint8_t unused18[2];
  int32_t startGold[4];
  int16_t transfers[4][4];  // [from][to] in hundreds
  uint8_t enemy1[4];
  uint8_t enemy2[4];
  uint8_t startPopulation[4];
  uint8_t unused80[92];
  uint8_t platform[4];  // 255 no player, 254 the standard platform
  uint8_t incomeFactor[4];
  uint32_t researchOffered[4];
  uint16_t destroyRule;  // read when a farmhouse falls
  uint8_t byte198;
  uint8_t teams;  // 2 bits per player
  uint8_t colour[4];
  uint32_t weaponKinds[4];    // bit kinds::WeaponBit(kind)
  uint32_t spellsOffered[4];  // bit spell - 110
  int16_t gravity;
  int16_t windAngle;
  uint8_t windStrength;     // 0-8
  uint8_t windVariability;  // 0-5
  uint8_t rainSpells;       // rain spells in effect
  uint8_t powderBan;
  uint8_t calmSpells;
  uint8_t timeOfDay;  // 0, 4 running day; 1, 2 day; 3 night
  uint8_t noNightFire;
  uint8_t aiNightWork;
  uint8_t pieceLimit;
  uint8_t farmhouseBonus;
  uint8_t unused250;
  uint8_t countLimit;
  uint8_t phases[3];
  uint8_t timeLimit;
  uint8_t startDelay[4];
  uint8_t ceaseFire;
  uint8_t targetSwitch;
  uint8_t unused262;
  // Set to 0 when a calm spell starts and to 1 when the last calm ends. Nothing reads it: the
  // presentation shows the calm by the calm count (calmSpells, in the frame) and the wind-off
  // flag (the billboards), which the same spells keep, and no screen or rule asks for this byte. It
  // is kept, written and hashed as the record's byte 263 so that the record's bytes stay the
  // file's.
  uint8_t spellFlag;
  uint8_t unused264;
  uint8_t keepMustStand;
  uint8_t unused266[2];
  int32_t goldGoal;
  uint8_t populationGoal;
  uint8_t timeGoal;
  uint16_t buildingGoal[4];
  uint16_t vitalBuildings[4];
  uint8_t unused290[2];
  uint32_t unlock[4];
  uint32_t buildable[4];
};
static_assert(sizeof(LevelRecord) == 324);
static_assert(std::is_trivially_copyable_v<LevelRecord>);

constexpr int kPlatformWords = 256;
constexpr int32_t kPlatformEnd = -1;
constexpr int32_t kPlatformRemoved = -2;
constexpr int kPlatformMaxEntries = 255;

extern LevelRecord g_LevelRecords[2];  // one per level part
extern LevelRecord g_LevelBackup;
extern int32_t g_Platforms[4][kPlatformWords];

// WindTable: 256 {x, z} wind speeds by tick; WeaponCalibration per weapon kind 34-51.
struct WindEntry {
  int32_t x;
  int32_t z;
};
extern WindEntry g_WindTable[256];
struct WeaponCalibrationEntry {
  uint8_t power;
  uint8_t pad;
  int16_t drift;
};
extern WeaponCalibrationEntry g_WeaponCalibration[18];
extern const int8_t kCastleLayout[28][4][3];  // origin x, origin z, rotation by map and player
extern const int16_t kWindStrength[9];
extern const uint8_t kWindStep[6];

// The record of the current level part.
LevelRecord& Level_Current();

// Why a record or platform was refused.
enum LevelError : int {
  kLevelOk = 0,
  kLevelMissing,
  kLevelTruncated,
  kLevelBadMap,
  kLevelBadLocalPlayer,
  kLevelBadSkill,
  kLevelBadPersonality,
  kLevelBadScript,
  kLevelBadWind,
  kLevelBadColour,
  kPlatformBadCell,
  kPlatformBadKind,
  kPlatformTooLong,
  kLevelBadGravity,
  kLevelBadLighting,
  // The archive holds the file but its bytes cannot be read: their checksum does not match.
  kLevelDamaged,
};
// The gravities a level may have: every flight, the calibration's included, stays within the
// arithmetic of the flight routines, and a shot always comes down (or, at 0, leaves the world).
constexpr int kLevelMaxGravity = 255;
const char* Level_ErrorText(int error);

// Every byte the rules use as a table index is in range, and the gravity is 0-kLevelMaxGravity.
// Personalities are checked raw (before the remap, 0-7) when raw is true, else remapped (0-2).
int Level_ValidateRecord(const LevelRecord& r, bool rawPersonalities);
// Platform words up to the end word (at most 255 entries): cells inside the grid, kinds 0-53.
int Platform_Validate(const int32_t* words, int count);

// The archive names of a level record's part and of a castle platform.
std::string Level_RecordFileName(int chapter, int level, int partNumber);
std::string Platform_FileName(int number);

// Reads "Data/Kampagne/Lv%d_%d_%d.tlv" (part number 1 or 2) into out; on any failure out is left
// unchanged and the error is returned: kLevelMissing when the archive lacks the file,
// kLevelDamaged when it holds the file but cannot give its bytes.
int Level_ReadRecordFile(ArcContainer* container, int chapter, int level, int partNumber,
                         LevelRecord* out);
// The same into the level part's own record (part number 1 or 2), its personalities then
// converted; on failure the record stays as it was.
int Level_LoadPart(ArcContainer* container, int chapter, int level, int partNumber);
// Parses and validates 324 bytes (raw personalities) into out; out unchanged on failure.
int Level_ParseRecord(const uint8_t* bytes, int32_t size, LevelRecord* out);
// Reads "Data/Plateaus/Plateau.%d" into the 256-word buffer: a missing file gives an empty
// platform (first word -1); a refused file does too, with the error returned (kLevelDamaged
// for one the archive holds but cannot give).
int Platform_ReadFile(ArcContainer* container, int number, int32_t* buffer);
int Platform_Parse(const uint8_t* bytes, int32_t size, int32_t* buffer);

void Level_ConvertPersonalities(int part);
void Level_BackupRecord();
void Level_Start(int16_t* flatMap);
void Level_CalibrateWeapons(int16_t* flatMap);
void Players_FillFromLevel();
// Places the castles on their platforms; the number of platform entries whose build order was
// refused (a limit of the level or a cell outside the castle grid).
int Match_PlaceCastles(int map);

// Match set-up for skirmish, hotseat and network games (settings from the scenario screens).
extern uint8_t g_WeaponLimitFloor[4];
struct MatchSetup;
struct PlayerSlot;
struct SetupSlot;
// The set-up's game type and type options fit the castles of a scenario, hotseat or lobby match.
int Match_FitPlatforms(const MatchSetup& setup);
void Match_SetWeaponLimits();
// The players' names from the four slots (the slot table's in a network match), each for the
// player its session slot plays.
void Players_FillNames(const SetupSlot* slots, const PlayerSlot* players);
