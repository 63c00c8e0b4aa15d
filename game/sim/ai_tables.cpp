/*
 * Supplies fixed numbers for the computer opponent, the world rules, the medals and the tutorial,
 * with small lookup functions that check an index before reading. An index outside its table falls
 * back to entry 0 or yields 0, depending on the function. Nothing is written at run time, so the
 * lookups can be called in any order. TablesChecksum folds the data into one 32-bit number and
 * follows the personalities' pointers into their lists, so it depends on the values and on their
 * sequence.
 */
#include "game/sim/ai_tables.h"

#include "game/sim/kind_tables.h"

namespace ai {

namespace {

// The length, 17 entries with the end mark, also sizes the two copies below: one entry too many
// there fails to compile, one too few is padded with 0.
const uint8_t kProduction[] = {38, 38, 38, 34, 46, 34, 46, 35, 43, 51, 34, 52, 34, 46, 35, 43, 17};
// Each personality has its own production list; today they hold the same entries.
const uint8_t kProduction0[sizeof kProduction] = {38, 38, 38, 34, 46, 34, 46, 35, 43,
                                                  51, 34, 52, 34, 46, 35, 43, 17};
const uint8_t kProduction1[sizeof kProduction] = {38, 38, 38, 34, 46, 34, 46, 35, 43,
                                                  51, 34, 52, 34, 46, 35, 43, 17};
// The build lists differ in length (33, 33 and 28 entries), so only the closing 17 tells a reader
// where to stop; keep it last when editing.
const uint8_t kBuild0[] = {18, 18, 18, 18, 20, 18, 22, 21, 18, 26, 27, 18, 24, 18, 19, 18, 20,
                           19, 18, 18, 18, 22, 18, 24, 19, 18, 25, 18, 18, 28, 18, 18, 17};
const uint8_t kBuild1[] = {18, 18, 18, 18, 20, 18, 22, 18, 26, 18, 21, 27, 24, 18, 19, 18, 20,
                           19, 18, 18, 18, 22, 18, 24, 19, 18, 25, 18, 18, 28, 18, 18, 17};
const uint8_t kBuild2[] = {18, 18, 18, 18, 20, 26, 18, 22, 27, 18, 21, 25, 19, 24,
                           18, 28, 18, 28, 18, 20, 18, 28, 18, 18, 18, 18, 18, 17};

}  // namespace

// The four shares of a row add up to 100, for instance 15 + 30 + 30 + 25, so raising one means
// lowering another. The style selects the row of kStyles and the column of kTargetValue.
const Personality kPersonalities[3] = {
    {4, 105, {15, 30, 30, 25}, 50, 50, 0, {0, 0, 0}, kBuild0, kProduction0},
    {6, 107, {10, 35, 30, 25}, 40, 70, 1, {0, 0, 0}, kBuild1, kProduction1},
    {3, 104, {20, 25, 25, 30}, 60, 60, 2, {0, 0, 0}, kBuild2, kProduction},
};

const Personality& PersonalityOf(int personality) {
  return kPersonalities[personality >= 0 && personality < 3 ? personality : 0];
}

const uint8_t kResearchScripts[4][12] = {
    {100, 95, 91, 92, 103, 93, 98, 96, 90, 102, 99, 94},
    {100, 92, 90, 102, 101, 91, 93, 95, 98, 99, 96, 94},
    {93, 100, 104, 95, 92, 90, 96, 91, 99, 98, 94, 102},
    {93, 92, 91, 102, 105, 99, 96, 100, 90, 98, 95, 94},
};
// The returned row has no end mark, so the caller has to stop after 12 entries by itself.
const uint8_t* ResearchScriptOf(int script) {
  return kResearchScripts[script >= 0 && script < 4 ? script : 0];
}

// Walls and towers are partly settled by range tests, so the order of the kind constants matters.
// A kind that matches no test and no case gets weight -1, radius 1 and extent 2.
Influence BuildingInfluence(int kind) {
  if (kinds::IsSmallWall(kind)) return {3, 3, 1, true};
  if (kind >= kinds::kLargeWallCross && kind <= kinds::kSmallTower) return {4, 3, 1, true};
  if (kind == kinds::kLargeTower || kind == kinds::kThirdTower) return {6, 4, 1, true};
  switch (kind) {
    case kinds::kKeep: return {-2, 2, 4, false};
    case kinds::kWindmill:
    case kinds::kWizardTower: return {-1, 1, 4, false};
    case kinds::kStatue: return {6, 4, 2, false};
    case kinds::kTreasury: return {-12, 4, 2, false};
    case kinds::kPowderFactory: return {-14, 4, 2, false};
    default: return {-1, 1, 2, false};
  }
}

// The values are matched to the fields by position, and all are bytes, so a swapped pair still
// compiles. The rows differ only in enemyWeaponsDivisor (8, 10, 5) and bestSlotWeapons (3, 4, 2).
const StyleTuning kStyles[3] = {
    {100, 10, 30, 2, 5, 2, 8, 150, 20, 35, 20, 50, 3, 1, 30},
    {100, 10, 30, 2, 5, 2, 10, 150, 20, 35, 20, 50, 4, 1, 30},
    {100, 10, 30, 2, 5, 2, 5, 150, 20, 35, 20, 50, 2, 1, 30},
};
const StyleTuning& StyleOf(int style) { return kStyles[style >= 0 && style < 3 ? style : 0]; }

#define ALL3(v) \
  { v, v, v }
// The row is the kind and the column the style: kind 21 is worth 20, 15 or 12.
const uint8_t kTargetValue[35][3] = {
    ALL3(7),      ALL3(7),      ALL3(7),      ALL3(7),  ALL3(7),      ALL3(7),  // 0-5
    ALL3(5),      ALL3(5),      ALL3(5),      ALL3(5),  ALL3(5),      ALL3(5),  // 6-11
    ALL3(6),      ALL3(4),      ALL3(11),     ALL3(0),  ALL3(35),     ALL3(100),
    ALL3(30),                                                                        // 12-18
    {10, 14, 14}, {30, 25, 25}, {20, 15, 12}, ALL3(13), ALL3(15),                    // 19-23
    {5, 11, 11},  {5, 15, 15},  {15, 10, 10}, ALL3(34), ALL3(0),      {25, 23, 23},  // 24-29
    ALL3(0),      ALL3(4),      ALL3(4),      ALL3(0),  {14, 11, 14},                // 30-34
};
#undef ALL3
// The table ends at kind 34; every weapon kind above it takes the value of kind 34.
uint8_t TargetValue(int kind, int style) {
  if (kind < 0) return 0;
  // Kinds past kCarrier become -1 here, which is why the sign is tested a second time before the
  // table is indexed.
  if (kind > kinds::kFirstWeapon) kind = kind <= kinds::kCarrier ? kinds::kFirstWeapon : -1;
  if (kind < 0) return 0;
  return kTargetValue[kind][style >= 0 && style < 3 ? style : 0];
}

// AI_AssignTargets serves the weapon kinds in this order, so earlier kinds claim room on the best
// targets first. The 17 is a kind here, not a list end.
const uint8_t kAssignmentOrder[14] = {17, 49, 50, 45, 38, 51, 37, 47, 36, 52, 46, 48, 35, 34};
bool IsFireWeapon(int kind) {
  return kinds::HasFirePot(kind) || kind == kinds::kFireBallista ||
         kind == kinds::kAtlanticBallista || kind == kinds::kDickeLuise;
}
bool PieceBurns(int kind) {
  return (kind >= kinds::kFarmhouse && kind <= kinds::kInventor) || kind == kinds::kStatue ||
         kind == kinds::kThrowerPlatform || kind == kinds::kHeavyPlatform;
}

// Periods shrink as skill grows: skill 1 gives 8 and 15 seconds, skill 10 gives 1 and 5. A caller
// that divides by a period has to rule out the 0 for other skills.
const uint8_t kFirstPeriod[10] = {8, 7, 6, 5, 4, 4, 3, 3, 2, 1};
const uint8_t kSecondPeriod[10] = {15, 13, 11, 10, 9, 7, 7, 6, 6, 5};
int FirstPeriod(int skill) { return skill >= 1 && skill <= 10 ? kFirstPeriod[skill - 1] : 0; }
int SecondPeriod(int skill) { return skill >= 1 && skill <= 10 ? kSecondPeriod[skill - 1] : 0; }

const uint8_t kChargeLimit[17] = {50,  100, 100, 60, 90,  120, 150, 90, 60,
                                  150, 120, 60,  60, 200, 200, 200, 200};
int ChargeLimit(int spellItem) {
  // Subtracting 109 leaves index 0 to the case without an item: item 110 reads entry 1 (100), item
  // 125 reads entry 16 (200).
  if (spellItem >= 110 && spellItem <= 125) return kChargeLimit[spellItem - 109];
  return kChargeLimit[0];
}

const int32_t kChapterTimeGold[4] = {2400, 5400, 8400, 6000};
const int32_t kChapterTimeSilver[4] = {3600, 7200, 10800, 7800};
const uint8_t kSkirmishSkill[3][3] = {{8, 6, 4}, {7, 5, 3}, {6, 4, 2}};
const int32_t kFigureMedal[4][3] = {
    {75, 55, 35}, {1000, 600, 300}, {9000, 5000, 2000}, {10000, 5000, 2000}};
// Chapter 1 has 0x0F01, which is category 0 plus categories 8-11; chapter 8 has 0x0FF0, categories
// 4-11. Chapters 0 and 6 evaluate none.
const uint16_t kMedalMask[9] = {0, 0x0F01, 0x0F02, 0x0F04, 0x0F08, 0x7000, 0, 0x7000, 0x0FF0};

const uint16_t kReminderDelay[3][11][4] = {
    {{73, 98, 115, 133},
     {57, 84, 110, 135},
     {84, 120, 149, 175},
     {68, 89, 105, 122},
     {69, 97, 127, 154},
     {81, 114, 141, 168},
     {133, 217, 283, 350},
     {50, 70, 88, 104},
     {54, 73, 91, 108},
     {110, 194, 260, 326},
     {31, 53, 70, 85}},
    {{48, 72, 90, 107},
     {98, 129, 146, 169},
     {91, 126, 152, 178},
     {113, 163, 199, 235},
     {40, 61, 76, 90},
     {67, 98, 125, 152},
     {106, 144, 171, 197},
     {65, 101, 128, 154},
     {120, 188, 233, 278},
     {192, 218, 286, 352},
     {53, 76, 93, 110}},
    {{113, 148, 176, 200},
     {98, 134, 159, 184},
     {61, 97, 124, 148},
     {100, 151, 188, 226},
     {121, 173, 211, 249},
     {72, 110, 137, 162},
     {104, 156, 191, 218},
     {75, 101, 121, 141},
     {127, 194, 239, 284},
     {77, 101, 123, 143},
     {74, 94, 112, 130}},
};

namespace {
struct Fnv {
  uint32_t h = 2166136261u;
  void Byte(uint8_t b) { h = (h ^ b) * 16777619u; }
  // Feeds the low byte first by shifting, so the result is the same on any host byte order: 2400
  // goes in as 0x60, 0x09, 0, 0.
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
  }
  // The end mark is hashed too. The limit of 64 stops the loop but knows nothing of the array's
  // length, so each list must contain its 17.
  void List(const uint8_t* l) {
    for (int i = 0; i < 64; ++i) {
      Byte(l[i]);
      if (l[i] == kListEnd) break;
    }
  }
};
}  // namespace

uint32_t TablesChecksum() {
  Fnv f;
  for (const Personality& p : kPersonalities) {
    f.Byte(p.firstName);
    f.Byte(p.surname);
    for (uint8_t s : p.shares) f.Byte(s);
    f.Byte(p.repairShare);
    f.Byte(p.volleyShare);
    f.Byte(p.style);
    f.List(p.buildList);
    f.List(p.productionList);
  }
  for (const auto& s : kResearchScripts)
    for (uint8_t v : s) f.Byte(v);
  // The influence values live in code, not in a table, so the function is sampled for each piece
  // kind. Negative weights enter as their byte pattern, -14 as 242.
  for (int k = 0; k < kinds::kPieceKindCount; ++k) {
    const Influence i = BuildingInfluence(k);
    f.Byte(static_cast<uint8_t>(i.weight));
    f.Byte(static_cast<uint8_t>(i.radius));
    f.Byte(static_cast<uint8_t>(i.extent));
    f.Byte(i.wallType);
  }
  for (const StyleTuning& s : kStyles) {
    // Reads the struct as plain bytes, which relies on its members all being uint8_t and therefore
    // unpadded. A wider member would bring padding and host byte order into the sum.
    const uint8_t* b = &s.treasuryGoldDivisor;
    for (unsigned i = 0; i < sizeof s; ++i) f.Byte(b[i]);
  }
  for (const auto& row : kTargetValue)
    for (uint8_t v : row) f.Byte(v);
  for (uint8_t v : kAssignmentOrder) f.Byte(v);
  for (uint8_t v : kFirstPeriod) f.Byte(v);
  for (uint8_t v : kSecondPeriod) f.Byte(v);
  for (uint8_t v : kChargeLimit) f.Byte(v);
  for (int32_t v : kChapterTimeGold) f.U32(static_cast<uint32_t>(v));
  for (int32_t v : kChapterTimeSilver) f.U32(static_cast<uint32_t>(v));
  for (const auto& row : kSkirmishSkill)
    for (uint8_t v : row) f.Byte(v);
  for (const auto& row : kFigureMedal)
    for (int32_t v : row) f.U32(static_cast<uint32_t>(v));
  for (uint16_t v : kMedalMask) f.U32(v);
  for (const auto& l : kReminderDelay)
    for (const auto& s : l)
      for (uint16_t v : s) f.U32(v);
  return f.h;
}

}  // namespace ai
