// Castle queries over burning spots and ruins, player names, fire refusals and calibration.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/sim/burning_spots.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_commands.h"
#include "game/sim/profile_file.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sound_hooks.h"
#include "game/sim/tests/event_capture.h"
#include "game/sim/tests/sim_test_support.h"
#include "game/sim/ui_hooks.h"

namespace {

// Keeps only the message number and drops the other three arguments; the remaining hooks keep
// their base behaviour.
struct EventRecorder : UiHooks {
  std::vector<int> messages;
  void EventLog_Post(int message, int, int, int) override { messages.push_back(message); }
};
struct SampleRecorder : SoundHooks {
  std::vector<int> samples;
  void Sound_PlaySample(int sample) override { samples.push_back(sample); }
};

// Two spots are put at the same world position, so the cell count must be 2 and the burning value
// must include the building twice.
TEST(CastleQueries, BurnSpotsCountOnTheirCastleCell) {
  ResetWorld();
  ASSERT_EQ(Cmd_Build(0, kinds::kFarmhouse, 4, 4, 0), 0);
  RunTicks(9 * 16 + 1);
  int32_t wx, wz;
  Castle_CellToWorld(0, 4, 4, 1, &wx, &wz);  // the middle of cell (4, 4)
  const uint8_t a = Fire_AllocSpot();
  ASSERT_NE(a, kNone);
  // Fire_AddSpot receives only the index, so the position has to be in the record before that
  // call.
  g_BurnSpots[0].spots[a].x = static_cast<int16_t>(wx);
  g_BurnSpots[0].spots[a].z = static_cast<int16_t>(wz);
  Fire_AddSpot(a);
  const uint8_t b = Fire_AllocSpot();
  g_BurnSpots[0].spots[b].x = static_cast<int16_t>(wx);
  g_BurnSpots[0].spots[b].z = static_cast<int16_t>(wz);
  Fire_AddSpot(b);
  EXPECT_EQ(Castle_CountBurnSpotsAt(0, 4, 4), 2);
  EXPECT_EQ(Castle_CountBurnSpotsAt(0, 5, 4), 0);
  EXPECT_EQ(Castle_CountBurnSpotsAt(1, 4, 4), 0);  // another castle's box
  EXPECT_EQ(Castle_BurningValue(0), 1000);         // the farmhouse, once per spot
}

TEST(CastleQueries, RuinsCoverTheirFootprint) {
  ResetWorld();
  const uint8_t r = Ruin_Alloc(0);
  g_Players[0].ruins[r].placement = MakePlacement(kinds::kWindmill, 10, 10);  // a windmill: 4 x 4
  Ruin_Place(0, r);
  // The footprint of 4 from cell 10 covers cells 10 to 13 on both axes: 13 is the last cell inside
  // and 14 the first outside.
  EXPECT_EQ(Castle_CountRuinsAt(0, 10, 10), 1);
  EXPECT_EQ(Castle_CountRuinsAt(0, 13, 13), 1);
  EXPECT_EQ(Castle_CountRuinsAt(0, 14, 13), 0);
  // An order over a ruin clears it.
  ASSERT_EQ(Cmd_Build(0, kinds::kSmallWallCross, 12, 12, 0), 0);
  // Cell (12, 12) lies inside the ruin, and this overlap removes the ruin as a whole, so its far
  // corner (10, 10) counts none either.
  EXPECT_EQ(g_Players[0].ruinCount, 0);
  EXPECT_EQ(Castle_CountRuinsAt(0, 10, 10), 0);
}

// Each slot exercises one kind of name source: 2 reads that profile name, -2 the slot's own name,
// 10 gives the default "Player" and -1 an empty name. The negative values are stored in an
// unsigned byte, as 254 and 255. Slots and player indices are deliberately out of step, so names
// must be filed by playerIndex.
TEST(CastleQueries, NamesFromTheSessionSlots) {
  ResetWorld();
  Text_CopyName24(g_Profile.names[2], "Brunhild");
  PlayerSlot players[kPlayerSlots];
  SetupSlot slots[kPlayerSlots];
  players[0].playerIndex = 1;
  slots[0].nameSource = 2;
  players[1].playerIndex = 2;
  slots[1].nameSource = static_cast<uint8_t>(-2);
  Text_CopyName24(slots[1].name, "Gast");
  players[2].playerIndex = 3;
  slots[2].nameSource = 10;
  players[3].playerIndex = 0;
  slots[3].nameSource = static_cast<uint8_t>(-1);
  // Bytes of an earlier, longer name: every peer must end up with the same 24 bytes.
  std::memset(g_PlayerNames, 'x', sizeof g_PlayerNames);
  Players_FillNames(slots, players);
  for (int p = 0; p < 4; ++p) {
    const size_t n = std::strlen(g_PlayerNames[p]);
    for (size_t i = n; i < sizeof g_PlayerNames[p]; ++i) EXPECT_EQ(g_PlayerNames[p][i], 0) << p;
  }
  EXPECT_STREQ(g_PlayerNames[1], "Brunhild");
  EXPECT_STREQ(g_PlayerNames[2], "Gast");
  EXPECT_STREQ(g_PlayerNames[3], "Player");
  EXPECT_STREQ(g_PlayerNames[0], "");
}

TEST(WeaponFire, RefusalsAreJudgedInOrderAndNeverToldByTheRules) {
  ResetWorld();
  EventRecorder events;
  SampleRecorder sounds;
  Ui_InstallHooks(&events);
  Sound_InstallHooks(&sounds);
  ASSERT_EQ(Cmd_Build(0, kinds::kCannon, 2, 16, 0), 0);
  RunTicks(1);
  // The order does not return the weapon's slot; the grid gives it for the cell the cannon was
  // built on.
  const uint8_t slot = g_Players[0].ruinWeaponGrid[Castle_GridIndex(2, 16)];
  WeaponSlot& s = g_Players[0].weapons[slot];
  events.messages.clear();  // the completion message
  std::vector<FireVerdict> verdicts;
  auto fire = [&] {
    // The verdict is asked first because the order itself reports nothing; both see the same
    // state.
    verdicts.push_back(Weapon_FireVerdict(0, slot));
    Weapon_Fire(0, slot);  // the order itself is refused alike, silently
  };
  s.state |= 5;  // still reloading
  fire();
  // Clears the low twelve bits, and with them the reload value, so that the next refusal has a
  // different cause.
  s.state &= 0xF000;
  s.w.targetOrientation ^= 1;  // still turning
  fire();
  s.w.targetOrientation = s.w.orientation;
  Level_Current().startDelay[0] = 10;  // 100 seconds
  fire();
  Level_Current().startDelay[0] = 0;
  Level_Current().powderBan = 1;
  fire();
  Level_Current().powderBan = 0;
  g_Players[0].gold = 10;
  fire();
  // The gold is still 10 here, so the expected kNight also shows that the night ban is judged
  // before the price.
  g_Sim.night = 1;
  Level_Current().noNightFire = 1;
  fire();
  // The recorders are locals of this test, so the hooks must not point at them after it returns.
  Ui_InstallHooks(nullptr);
  Sound_InstallHooks(nullptr);
  EXPECT_EQ(verdicts, (std::vector<FireVerdict>{FireVerdict::kReloading, FireVerdict::kTurning,
                                                FireVerdict::kStartDelay, FireVerdict::kPowderBan,
                                                FireVerdict::kGold, FireVerdict::kNight}));
  EXPECT_TRUE(events.messages.empty());
  EXPECT_TRUE(sounds.samples.empty());
  // None of the six refused orders may have left a fire action behind.
  EXPECT_EQ(Action_FindByType(0, kActFire), kNoAction);
}

TEST(WeaponFire, ArcadeSkirmishShotsAreFree) {
  ResetWorld();
  g_Sim.chapter = 8;
  g_Sim.gameType = 0;
  ASSERT_EQ(Cmd_Build(0, kinds::kCannon, 2, 16, 0), 0);
  RunTicks(1);
  const uint8_t slot = g_Players[0].ruinWeaponGrid[Castle_GridIndex(2, 16)];
  // Read after the cannon is ordered and a tick has run, so its building cost does not enter the
  // comparison.
  const int32_t gold = g_Players[0].gold;
  Weapon_Fire(0, slot);
  EXPECT_EQ(g_Players[0].gold, gold);
  EXPECT_EQ(g_Players[0].shotsFired, 1);
  // A free shot still counts as fired and sets both top state bits of the weapon.
  EXPECT_EQ(g_Players[0].weapons[slot].state & 0xC000, 0xC000);
}

// No tick runs between the order and the checks, so the random values, the emptied charge and the
// reserved amount must all be in place as soon as the order is given.
TEST(SpellCast, DrawsItsRandomBytesAtTheOrder) {
  ResetWorld();
  Rng_Seed(0);
  Cmd_CastSpell(0, 2, 112, 1);
  const int16_t a = Action_FindByType(0, kActFire);
  ASSERT_NE(a, kNoAction);
  const SpellCastParams& sp = g_Actions.records[a].p.spell;
  EXPECT_EQ(g_Actions.records[a].subtype, 1);
  EXPECT_EQ(sp.random, 38);
  // Only the low byte of the draw is kept: 7719 & 0xFF is 39.
  EXPECT_EQ(sp.bytes[0], 7719 & 0xFF);
  EXPECT_EQ(g_Players[0].magicCharge, 0);
  EXPECT_EQ(g_Players[0].spellItem, 112);
  EXPECT_EQ(g_Players[0].reserved, -300);
}

// A network spell's random bytes come from the issuer's own generator, started from the match's
// seed: the same seed, player and tick give the same bytes on every run, another seed others,
// and the shared generator does not move.
TEST(SpellCast, ANetworkSpellDrawsFromTheMatchSeed) {
  ResetWorld();
  EventCapture session;
  Session_InstallHooks(&session);
  Sim_SetSessionRole(kRoleHost);
  // Casts once from a fresh match seed and returns the captured event. No tick runs between casts,
  // so only the seed differs. An empty capture yields an empty event, which the size check
  // rejects.
  auto cast = [&session](uint32_t seed) {
    Sim_SeedMatch(seed);
    session.events.clear();
    Cmd_CastSpell(0, 2, 112, 1);
    EXPECT_EQ(Rng_GetSeed(), seed);
    return session.events.empty() ? CapturedEvent{} : session.events.back();
  };
  const CapturedEvent first = cast(0x1234);
  // Checked before the comparisons, since two empty events would also be equal.
  ASSERT_EQ(first.size(), 36u);
  EXPECT_EQ(cast(0x1234), first);
  EXPECT_NE(cast(0x4321), first);
  Sim_SetSessionRole(kRoleLocal);
  Session_InstallHooks(nullptr);
}

// Level_Start fills the calibration table. The second start follows without a world reset, so
// equal bytes show that the result does not depend on what the first start left behind.
TEST(Calibration, PowersStayInRangeAndRepeat) {
  static int16_t flat[kHeightMapCells];
  ResetWorld();
  Level_Start(flat);
  WeaponCalibrationEntry first[18];
  std::memcpy(first, g_WeaponCalibration, sizeof first);
  for (const WeaponCalibrationEntry& e : first) {
    EXPECT_GE(e.power, 1);
    EXPECT_LE(e.power, 127);
  }
  Level_Start(flat);
  EXPECT_EQ(0, std::memcmp(first, g_WeaponCalibration, sizeof first));
}

}  // namespace
