// Constant tables of the computer opponent, the world rules, the medals and the tutorial:
// personalities, research scripts, building and production lists, influence weights, target
// values, computer periods, charge limits, medal thresholds and lesson reminder delays. Static
// data, never written: every peer reads the same values.
#pragma once

#include <cstdint>

namespace ai {

constexpr uint8_t kListEnd = 17;  // ends a building or production list

struct Personality {
  uint8_t firstName, surname;
  uint8_t shares[4];  // percent: walls, weapons, research, other pieces (budget order)
  uint8_t repairShare;
  uint8_t volleyShare;
  uint8_t style;  // 0-2
  uint8_t unused[3];
  const uint8_t* buildList;       // ended by 17
  const uint8_t* productionList;  // ended by 17
};
extern const Personality kPersonalities[3];
// Bounds-checked: a personality outside 0-2 reads personality 0.
const Personality& PersonalityOf(int personality);

extern const uint8_t kResearchScripts[4][12];
const uint8_t* ResearchScriptOf(int script);  // script outside 0-3 reads script 0

// Influence weight of an own piece in the building search.
struct Influence {
  int8_t weight, radius, extent;
  bool wallType;
};
Influence BuildingInfluence(int kind);

// Target choice tuning per style.
struct StyleTuning {
  uint8_t treasuryGoldDivisor, nearDivisor, farDivisor, farmhouseThreshold, keepFarmhouseThreshold,
      onlyStonemasonBonus, enemyWeaponsDivisor, damagedFactor, keepBonusBelow26, keepBonusBelow51,
      researchBonus, researchBonusItem94, bestSlotWeapons, lastSlotWeapons, populationThreshold;
};
extern const StyleTuning kStyles[3];
const StyleTuning& StyleOf(int style);

// Target value by kind (the pieces and the catapult) and style; 0 outside.
extern const uint8_t kTargetValue[35][3];
uint8_t TargetValue(int kind, int style);

extern const uint8_t kAssignmentOrder[14];
bool IsFireWeapon(int kind);  // 35, 37, 44, 45, 49
bool PieceBurns(int kind);    // kinds a fire weapon may be set on

// World-rule periods by the skill byte 1-10 (seconds); 0 outside.
extern const uint8_t kFirstPeriod[10];
extern const uint8_t kSecondPeriod[10];
int FirstPeriod(int skill);
int SecondPeriod(int skill);

// Magic charge limit by spell item: index 0 no item, 1-16 items 110-125.
extern const uint8_t kChargeLimit[17];
int ChargeLimit(int spellItem);  // 50 for 0 and for any value outside 110-125

// Medals: gold, silver thresholds of the campaign chapters 1-4 (sum of best times, seconds).
extern const int32_t kChapterTimeGold[4];
extern const int32_t kChapterTimeSilver[4];
// Skirmish categories 4-7: minimum computer skill for gold, silver, bronze by opponent count 1-3.
extern const uint8_t kSkirmishSkill[3][3];
// Categories 8-11: gold, silver, bronze thresholds (accuracy, score, bomb damage, spell gold).
extern const int32_t kFigureMedal[4][3];
// Categories evaluated by chapter 0-8 (bit per category).
extern const uint16_t kMedalMask[9];

// Tutorial reminder delays in seconds [lesson 0-2][step 0-10][reminder 0-3].
extern const uint16_t kReminderDelay[3][11][4];

// FNV-1a over every table above in a fixed order; guards the transcription.
uint32_t TablesChecksum();

}  // namespace ai
