// The constant tables of the opponent, the world rules, the medals and the tutorial.
#include <gtest/gtest.h>

#include "game/sim/ai_tables.h"

namespace {

// A failure prints the computed sum in hexadecimal, in the same form as the literal.
TEST(AiTables, TranscriptionChecksum) {
  // Any change of a table value changes this; update it only with a checked transcription.
  EXPECT_EQ(ai::TablesChecksum(), 0x480d1c70u) << std::hex << ai::TablesChecksum();
}

TEST(AiTables, Personalities) {
  struct Row {
    int names[2], shares[4], repair, volley, style, buildLength;
  };
  // The four shares of each row add up to 100, as in 15 + 30 + 30 + 25.
  const Row rows[] = {{{4, 105}, {15, 30, 30, 25}, 50, 50, 0, 32},
                      {{6, 107}, {10, 35, 30, 25}, 40, 70, 1, 32},
                      {{3, 104}, {20, 25, 25, 30}, 60, 60, 2, 27}};
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    const ai::Personality& q = ai::PersonalityOf(p);
    EXPECT_EQ(q.firstName, rows[p].names[0]);
    EXPECT_EQ(q.surname, rows[p].names[1]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(q.shares[i], rows[p].shares[i]);
    EXPECT_EQ(q.repairShare, rows[p].repair);
    EXPECT_EQ(q.volleyShare, rows[p].volley);
    EXPECT_EQ(q.style, rows[p].style);
    // The build list carries no length of its own; it runs until the end marker, which is not
    // counted.
    int n = 0;
    while (q.buildList[n] != ai::kListEnd) ++n;
    EXPECT_EQ(n, rows[p].buildLength);
    // All three personalities are expected to have the same 17 production entries, unlike their
    // build lists, where the third is 27 long instead of 32.
    const uint8_t production[] = {38, 38, 38, 34, 46, 34, 46, 35, 43,
                                  51, 34, 52, 34, 46, 35, 43, 17};
    for (int i = 0; i < 17; ++i) EXPECT_EQ(q.productionList[i], production[i]);
  }
  // A number outside the table falls back to personality 0. Comparing addresses shows that it is
  // the same object and not an equal copy.
  EXPECT_EQ(&ai::PersonalityOf(7), &ai::PersonalityOf(0));
}

TEST(AiTables, PeriodsChargeLimitsAndValues) {
  // Entry s - 1 belongs to argument s, so argument 1 gives the longest periods, 8 and 15, and
  // argument 10 the shortest.
  const int first[10] = {8, 7, 6, 5, 4, 4, 3, 3, 2, 1};
  const int second[10] = {15, 13, 11, 10, 9, 7, 7, 6, 6, 5};
  for (int s = 1; s <= 10; ++s) {
    EXPECT_EQ(ai::FirstPeriod(s), first[s - 1]);
    EXPECT_EQ(ai::SecondPeriod(s), second[s - 1]);
  }
  // Arguments just outside 1-10 give 0 and do not clamp to the nearest entry.
  EXPECT_EQ(ai::FirstPeriod(0), 0);
  EXPECT_EQ(ai::FirstPeriod(11), 0);
  // 50 is the answer for kinds outside the spell range 110-125, checked here with 0 and below with
  // 126, the first kind past the end.
  EXPECT_EQ(ai::ChargeLimit(0), 50);
  EXPECT_EQ(ai::ChargeLimit(110), 100);
  EXPECT_EQ(ai::ChargeLimit(112), 60);
  EXPECT_EQ(ai::ChargeLimit(125), 200);
  EXPECT_EQ(ai::ChargeLimit(126), 50);
  EXPECT_EQ(ai::TargetValue(17, 1), 100);
  EXPECT_EQ(ai::TargetValue(21, 2), 12);
  EXPECT_EQ(ai::TargetValue(34, 1), 11);
  EXPECT_EQ(ai::TargetValue(46, 1), 11);  // weapon kinds beyond the table read kind 34
  EXPECT_EQ(ai::TargetValue(54, 0), 0);
  EXPECT_EQ(ai::StyleOf(1).bestSlotWeapons, 4);
  EXPECT_EQ(ai::StyleOf(2).enemyWeaponsDivisor, 5);
  EXPECT_EQ(ai::BuildingInfluence(21).weight, -14);
  EXPECT_TRUE(ai::BuildingInfluence(13).wallType);
  EXPECT_EQ(ai::kReminderDelay[0][6][2], 283);
  EXPECT_EQ(ai::kReminderDelay[2][10][0], 74);
  EXPECT_EQ(ai::kResearchScripts[3][4], 105);
}

}  // namespace
