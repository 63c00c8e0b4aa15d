// Level records, castle platforms, the level start and the castle placement.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_commands.h"
#include "game/sim/state_hash.h"
#include "game/sim/tests/sim_test_support.h"

namespace {

// The record's raw image, which lets a test damage a single byte by its offset.
std::vector<uint8_t> RecordBytes(const LevelRecord& r) {
  std::vector<uint8_t> b(sizeof r);
  std::memcpy(b.data(), &r, sizeof r);
  return b;
}

// Packs a platform word: kind from bit 16, x from bit 10, z from bit 4 and the rotation in the low
// four bits. Word(34, 10, 5, 1) is 2228224 + 10240 + 80 + 1 = 2238545. An x or z above 63 would
// spill into the next field.
int32_t Word(int kind, int x, int z, int rot) { return (kind << 16) | (x << 10) | (z << 4) | rot; }

// Writes the words low byte first. The shift works on the unsigned value, so negative words come
// out bit for bit.
std::vector<uint8_t> PlatformBytes(const std::vector<int32_t>& words) {
  std::vector<uint8_t> b;
  for (int32_t w : words) {
    for (int i = 0; i < 4; ++i)
      b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(w) >> (8 * i)));
  }
  return b;
}

// Records are copied to and from bytes by their memory layout, so a field that moves would change
// the meaning of every record.
TEST(LevelRecordFile, FieldOffsets) {
  EXPECT_EQ(offsetof(LevelRecord, startGold), 20u);
  EXPECT_EQ(offsetof(LevelRecord, platform), 172u);
  EXPECT_EQ(offsetof(LevelRecord, teams), 199u);
  EXPECT_EQ(offsetof(LevelRecord, gravity), 236u);
  EXPECT_EQ(offsetof(LevelRecord, timeOfDay), 245u);
  EXPECT_EQ(offsetof(LevelRecord, pieceLimit), 248u);
  EXPECT_EQ(offsetof(LevelRecord, startDelay), 256u);
  EXPECT_EQ(offsetof(LevelRecord, goldGoal), 268u);
  EXPECT_EQ(offsetof(LevelRecord, unlock), 292u);
  EXPECT_EQ(offsetof(LevelRecord, buildable), 308u);
}

TEST(LevelRecordFile, EveryIndexOutOfRangeIsRefused) {
  struct Case {
    size_t offset;
    uint8_t value;
    int error;
  };
  // Each case damages one byte of a good record. Offset 237 is the high byte of the 16-bit gravity
  // at 236: 0x21 there makes it at least 8448, and 0xFF makes it negative.
  const Case cases[] = {
      {0, 28, kLevelBadMap},         {1, 4, kLevelBadLocalPlayer},  {2, 11, kLevelBadSkill},
      {5, 200, kLevelBadSkill},      {6, 8, kLevelBadPersonality},  {7, 9, kLevelBadPersonality},
      {10, 4, kLevelBadScript},      {13, 255, kLevelBadScript},    {240, 9, kLevelBadWind},
      {241, 6, kLevelBadWind},       {200, 17, kLevelBadColour},    {203, 255, kLevelBadColour},
      {237, 0x21, kLevelBadGravity}, {237, 0xFF, kLevelBadGravity}, {245, 5, kLevelBadLighting},
  };
  for (const Case& c : cases) {
    LevelRecord r = PlainLevelRecord();
    r.skill[0] = 1;  // personalities of computer players are table indexes
    std::vector<uint8_t> bytes = RecordBytes(r);
    bytes[c.offset] = c.value;
    LevelRecord out = PlainLevelRecord();
    out.map = 3;
    EXPECT_EQ(Level_ParseRecord(bytes.data(), static_cast<int32_t>(bytes.size()), &out), c.error)
        << c.offset;
    EXPECT_EQ(out.map, 3);  // left as it was
  }
  const std::vector<uint8_t> good = RecordBytes(PlainLevelRecord());
  LevelRecord out;
  EXPECT_EQ(Level_ParseRecord(good.data(), 324, &out), kLevelOk);
  // 324 bytes are a whole record, so 323 is the longest length that is still refused.
  for (int32_t size : {0, 1, 200, 323})
    EXPECT_EQ(Level_ParseRecord(good.data(), size, &out), kLevelTruncated);
  EXPECT_EQ(Level_ParseRecord(nullptr, 324, &out), kLevelTruncated);
}

TEST(LevelRecordFile, PersonalityRemap) {
  LevelRecord r = PlainLevelRecord();
  const uint8_t raw[4] = {4, 1, 0, 7};
  std::memcpy(r.personality, raw, 4);
  g_LevelRecords[0] = r;
  // The conversion works in place and must run once per record: 4 becomes 1, and a second pass
  // would turn that 1 into 2. The 7 shows a number without a counterpart falling back to 0.
  Level_ConvertPersonalities(0);
  EXPECT_EQ(g_LevelRecords[0].personality[0], 1);
  EXPECT_EQ(g_LevelRecords[0].personality[1], 2);
  EXPECT_EQ(g_LevelRecords[0].personality[2], 0);
  EXPECT_EQ(g_LevelRecords[0].personality[3], 0);
}

TEST(PlatformFile, GoodAndBadPlatforms) {
  // All parses below share this buffer, so it still holds the previous platform when the next one
  // is read.
  int32_t buffer[kPlatformWords];
  auto parse = [&](const std::vector<int32_t>& words) {
    const std::vector<uint8_t> b = PlatformBytes(words);
    return Platform_Parse(b.data(), static_cast<int32_t>(b.size()), buffer);
  };
  EXPECT_EQ(parse({Word(29, 14, 10, 0), kPlatformRemoved, Word(34, 10, 5, 1), kPlatformEnd}),
            kLevelOk);
  // A removed entry keeps its place, so the catapult stays at index 2.
  EXPECT_EQ(buffer[2], Word(34, 10, 5, 1));
  // Kind 53 is the last unit, so 54 is the first number refused.
  EXPECT_EQ(parse({Word(54, 0, 0, 0), kPlatformEnd}), kPlatformBadKind);
  EXPECT_EQ(buffer[0], kPlatformEnd);  // a refused platform is empty
  EXPECT_EQ(parse({Word(63, 0, 0, 0), kPlatformEnd}), kPlatformBadKind);
  // The castle grid is 32 by 24 cells: row 23 is accepted further down, row 24 is not.
  EXPECT_EQ(parse({Word(0, 0, 24, 0), kPlatformEnd}), kPlatformBadCell);
  // The whole footprint has to fit. The keep is four cells wide, so from column 29 it would reach
  // column 32, past the last one, 31.
  EXPECT_EQ(parse({Word(29, 29, 0, 0), kPlatformEnd}), kPlatformBadCell);
  // A short file ends where its words end.
  EXPECT_EQ(parse({Word(0, 31, 23, 0)}), kLevelOk);
  EXPECT_EQ(buffer[1], kPlatformEnd);
  // 256 words leave no room for the end word. 255 and the end word, tried next, just fit.
  std::vector<int32_t> many(256, Word(0, 1, 1, 0));
  EXPECT_EQ(parse(many), kPlatformTooLong);
  std::vector<int32_t> full(255, Word(0, 1, 1, 0));
  full.push_back(kPlatformEnd);
  EXPECT_EQ(parse(full), kLevelOk);
  std::vector<uint8_t> odd = PlatformBytes({Word(0, 1, 1, 0), kPlatformEnd});
  // Seven bytes are not a whole number of words, which is refused, unlike a file that merely lacks
  // its end word.
  odd.pop_back();
  EXPECT_EQ(Platform_Parse(odd.data(), static_cast<int32_t>(odd.size()), buffer), kLevelTruncated);
}

TEST(PlatformFile, MissingFileIsAnEmptyPlatform) {
  // Filled beforehand, so the end word checked below must have been written by the read.
  int32_t buffer[kPlatformWords] = {1, 2, 3};
  EXPECT_EQ(Platform_ReadFile(nullptr, 9999, buffer), kLevelOk);
  EXPECT_EQ(buffer[0], kPlatformEnd);
  LevelRecord r = PlainLevelRecord();
  r.map = 5;
  // A missing level record is an error, unlike a missing platform, and leaves the caller's record
  // alone.
  EXPECT_EQ(Level_ReadRecordFile(nullptr, 99, 99, 1, &r), kLevelMissing);
  EXPECT_EQ(r.map, 5);
}

// The power search stays within the powers a launch computes with, whatever the gravity: a
// record that slipped past the validator (gravity 8463) must not overflow the launch speed.
TEST(LevelStart, CalibrationPowersStayInRangeForAnyGravity) {
  // Static storage starts zeroed, which makes this flat ground.
  static int16_t flat[kHeightMapCells];
  for (int16_t gravity :
       {int16_t{0}, int16_t{1}, int16_t{32}, int16_t{255}, int16_t{8463}, int16_t{-40}}) {
    LevelRecord r = PlainLevelRecord();
    r.gravity = gravity;
    ResetWorld(r);
    Level_CalibrateWeapons(flat);
    // With gravity 0 or -40 nothing pulls a shot back down, so the search cannot count on finding
    // a fitting power and still has to end within 1 to 127.
    for (const WeaponCalibrationEntry& c : g_WeaponCalibration) {
      EXPECT_GE(c.power, 1) << gravity;
      EXPECT_LE(c.power, 127) << gravity;
    }
  }
}

// The level work buffer the calibration shoots over is freed after the level start, before the
// level's own ground comes: the height map must not point into it then.
TEST(LevelStart, TheLevelStartLeavesNoHeightMapInItsWorkBuffer) {
  // Filled with 77 and not 0, so ground still read from this buffer would also fail the height
  // check.
  std::vector<int16_t> work(kHeightMapCells, 77);
  LevelRecord r = PlainLevelRecord();
  ResetWorld(r);
  Level_Start(work.data());
  EXPECT_NE(g_HeightMap, work.data());
  ASSERT_NE(g_HeightMap, nullptr);
  EXPECT_EQ(Terrain_HeightAt(1000, -2000, g_HeightMap), 0);  // flat until the ground is read
}

TEST(LevelStart, TimeOfDayAndNight) {
  static int16_t flat[kHeightMapCells];
  LevelRecord r = PlainLevelRecord();
  r.timeOfDay = 3;
  ResetWorld(r);
  Level_Start(flat);
  EXPECT_EQ(g_Sim.dayCounter, 0x1800u);
  EXPECT_EQ(g_Sim.tick, 0u);
  EXPECT_EQ(Level_Current().byte198, 60);
  // Night is checked after one tick has run, while the day counter above is already set by the
  // start.
  Action_RunTick();
  EXPECT_EQ(g_Sim.night, 1);
}

TEST(LevelStart, WindSegments) {
  static int16_t flat[kHeightMapCells];
  LevelRecord r = PlainLevelRecord();
  ResetWorld(r);
  Level_Start(flat);
  for (const WindEntry& w : g_WindTable) EXPECT_TRUE(w.x == 0 && w.z == 0);
  r.windStrength = 5;
  r.windVariability = 5;
  r.windAngle = 0;
  ResetWorld(r);
  // Seeded after the reset and just before the start, so the same segments are drawn on each run.
  Rng_Seed(77);
  Level_Start(flat);
  // Segments of 1-32 entries; the last one is stretched to 256.
  int start = 0;
  std::vector<int> lengths;
  for (int i = 1; i <= 256; ++i) {
    // The end of the table is tested first, so entry 256 is never read. Two neighbouring segments
    // with equal wind would count as one run.
    if (i == 256 || g_WindTable[i].x != g_WindTable[start].x ||
        g_WindTable[i].z != g_WindTable[start].z) {
      lengths.push_back(i - start);
      start = i;
    }
  }
  ASSERT_GE(lengths.size(), 2u);
  int total = 0;
  // Leaves out the last run, which may be longer than 32 because it is stretched to the table's
  // end.
  for (size_t i = 0; i + 1 < lengths.size(); ++i) {
    EXPECT_GE(lengths[i], 1);
    EXPECT_LE(lengths[i], 32);
    total += lengths[i];
  }
  // At most 246 entries come before the last segment, so it covers at least 10.
  EXPECT_LE(total, 246);
  for (const WindEntry& w : g_WindTable) EXPECT_LE(w.x * w.x + w.z * w.z, 101 * 101);
}

TEST(LevelStart, ConstantWindFollowsTheAngle) {
  static int16_t flat[kHeightMapCells];
  LevelRecord r = PlainLevelRecord();
  r.windStrength = 8;
  r.windAngle = 1024;
  ResetWorld(r);
  Level_Start(flat);
  EXPECT_EQ(g_WindTable[0].x, 0);
  // At angle 1024 the whole wind lies along z. An entry far into the table is read to show that
  // the wind does not fade or change.
  EXPECT_EQ(g_WindTable[200].z, 220);
}

TEST(LevelStart, WeaponLimitFromTheUnlockWord) {
  LevelRecord r = PlainLevelRecord();
  // The highest unlocked step decides: bit 16 gives 3 weapons, bit 17 gives 4, bit 19 gives 8, and
  // no bit leaves 2. Bits 19 and 16 together therefore give 8, not a sum.
  r.unlock[0] = (1u << 19) | (1u << 16);
  r.unlock[1] = 1u << 17;
  r.unlock[2] = 0;
  r.unlock[3] = 1u << 16;
  ResetWorld(r);
  EXPECT_EQ(g_Players[0].weaponLimit, 8);
  EXPECT_EQ(g_Players[1].weaponLimit, 4);
  EXPECT_EQ(g_Players[2].weaponLimit, 2);
  EXPECT_EQ(g_Players[3].weaponLimit, 3);
}

TEST(LevelStart, PlatformWordOrdersACatapultAndItsPlatform) {
  LevelRecord r = PlainLevelRecord();
  r.skill[1] = 5;
  ResetWorld(r);
  g_Sim.tick = 0;
  g_Sim.matchRunning = 0;
  Action_ResetPool();
  Players_FillFromLevel();
  g_Platforms[1][0] = Word(34, 10, 5, 1);
  g_Platforms[1][1] = Word(29, 14, 10, 0);
  g_Platforms[1][2] = kPlatformEnd;
  // The other players get empty platforms, so nothing but player 1's two words is ordered.
  for (int p : {0, 2, 3}) g_Platforms[p][0] = kPlatformEnd;
  Match_PlaceCastles(8);
  const PlayerRecord& P = g_Players[1];
  // The budgets are the prices of what the platform lists, 600 for the catapult and 2000 for the
  // keep. The placement tick then spends them to exactly zero.
  EXPECT_EQ(P.budgets[kBudgetWeapons], 600);
  EXPECT_EQ(P.budgets[kBudgetPieces], 2000);
  Action_RunTick();  // the placement tick 0
  EXPECT_EQ(P.weaponCount, 1);
  // Only the keep is counted. The platform under the catapult is a piece too, but an auxiliary
  // one.
  EXPECT_EQ(P.pieceCount, 1);
  EXPECT_EQ(P.budgets[kBudgetWeapons], 0);
  EXPECT_EQ(P.budgets[kBudgetPieces], 0);
  EXPECT_EQ(P.gold, 0);
  const uint8_t keep = P.pieceGrid[Castle_GridIndex(14, 10)];
  // Stops the test when the cell is empty, as the value would then be no valid index into the
  // pieces.
  ASSERT_LT(keep, kPieceSlots);
  EXPECT_EQ(P.pieces[keep].hitPoints, 200);
  EXPECT_EQ(P.keepPiece, keep);
  // Kind 31 was not in the word list; the catapult's order laid it under the weapon.
  EXPECT_EQ(PlacementKind(P.pieces[P.pieceGrid[Castle_GridIndex(10, 5)]].placement), 31);
  EXPECT_EQ(P.originX, 20);
  EXPECT_EQ(P.originZ, 5);
  EXPECT_EQ(P.rotation, 3);
}

TEST(LevelStart, CastleBoxesAndDirections) {
  ResetWorld();
  const PlayerRecord& P0 = g_Players[0];  // map 8: 4, -21, rotation 2
  // The box is the castle's 32 by 24 cells of 256 units, 8192 by 6144, with both ends included.
  // Here it extends from the origin towards smaller x, from -4096 to 4095. World z has the
  // opposite sign of the map's -21, so it runs from 21504 to 27647.
  EXPECT_EQ(P0.boxXMin, 4 * 1024 - 8192);
  EXPECT_EQ(P0.boxXMax, 4 * 1024 - 1);
  EXPECT_EQ(P0.boxZMin, 21 * 1024);
  EXPECT_EQ(P0.boxZMax, 21 * 1024 + 6143);
  for (int p = 0; p < 4; ++p) {
    int seen = 0;
    // Collects the listed players as bits. For player 1 the mask must be 0xF without bit 1, which
    // is 0xD: the other three and not the player itself.
    for (uint8_t q : g_Players[p].byDirection) seen |= 1 << q;
    EXPECT_EQ(seen, 0xF & ~(1 << p));
  }
}

TEST(LevelStart, SameStartSameHash) {
  ResetWorld();
  const uint64_t a = Sim_StateHash();
  ResetWorld();
  EXPECT_EQ(Sim_StateHash(), a);
  Cmd_Build(0, kinds::kSmallWallCross, 1, 1, 0);
  // The order must show in the hash at once, before any tick has run.
  EXPECT_NE(Sim_StateHash(), a);
}

}  // namespace
