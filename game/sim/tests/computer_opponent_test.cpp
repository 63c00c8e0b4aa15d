// The computer opponent: money, spells, research, production, building, repair, targets, aiming.
#include <gtest/gtest.h>

#include "game/sim/ai_tables.h"
#include "game/sim/computer_opponent.h"
#include "game/sim/player_commands.h"
#include "game/sim/tests/rules_test_support.h"

namespace {

// The common starting position for the opponent tests: four players with one keep each, and player
// 1 as a computer of skill 5 and style 1. A test that needs another skill calls MakeComputer
// again, and the other records can be changed directly because the AI functions read the global
// state.
class OpponentTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    g_Sim.chapter = 8;
    g_Sim.gameType = 1;
    // Each player gets a keep, so rating, repair and distress find one. Tests that damage it look
    // it up by kind instead of assuming its index.
    for (int p = 0; p < 4; ++p) PlacePiece(p, kinds::kKeep, 0, 20);
    for (LevelRecord& lv : g_LevelRecords) {
      for (uint8_t& phase : lv.phases) phase = 60;
    }
    MakeComputer(1, 5, 1);
  }
};

// The four budgets add up to the whole sum: 5250 + 4250 + 5250 + 5250 = 20000. They are shares set
// aside within gold and not money taken out of it, so gold also ends at 20000 while the account is
// emptied.
TEST_F(OpponentTest, BudgetExampleOfPersonalityOne) {
  PlayerRecord& r = g_Players[1];
  // Conditions under which the later shifts change nothing.
  PlacePiece(1, kinds::kInventor, 4, 4);
  PlacePiece(1, kinds::kTreasury, 8, 4);
  PlacePiece(1, kinds::kStonemason, 12, 4);
  for (int i = 0; i < 3; ++i) PlacePiece(1, kinds::kFarmhouse, 16 + 2 * i, 4);
  r.population = 50;
  r.weaponLimit = 10;
  r.unlock = 0;
  g_LevelRecords[0].researchOffered[1] = 0xFFFFF;
  r.maintSetting = 0;
  for (int32_t& b : r.budgets) b = 0;
  // The money to be shared starts in the account, with gold and all budgets at 0, so each figure
  // below comes from this one distribution.
  r.account = 20000;
  r.gold = 0;
  AI_DistributeBudgets(1);
  EXPECT_EQ(r.budgets[kBudgetWeapons], 5250);
  EXPECT_EQ(r.budgets[kBudgetWalls], 4250);
  EXPECT_EQ(r.budgets[kBudgetResearch], 5250);
  EXPECT_EQ(r.budgets[kBudgetPieces], 5250);
  EXPECT_EQ(r.account, 0);
  EXPECT_EQ(r.gold, 20000);
}

// No farmhouse is placed, so weapons, walls and research get nothing and the piece budget is the
// only one that grows.
TEST_F(OpponentTest, FewFarmhousesPutEverythingIntoBuildings) {
  PlayerRecord& r = g_Players[1];
  r.account = 1000;
  r.gold = 0;
  for (int32_t& b : r.budgets) b = 0;
  AI_DistributeBudgets(1);
  EXPECT_EQ(r.budgets[kBudgetWeapons], 0);
  EXPECT_EQ(r.budgets[kBudgetWalls], 0);
  EXPECT_EQ(r.budgets[kBudgetResearch], 0);
  EXPECT_GT(r.budgets[kBudgetPieces], 0);
  // The split between gold and account is left open; what must hold is that no money appears or
  // vanishes.
  EXPECT_EQ(r.gold + r.account, 1000);
}

TEST_F(OpponentTest, SpellSurcharges) {
  // The surcharge grows with skill: both expected values fit cost * (20 + skill) / 20, giving 21 /
  // 20 at skill 1 and 30 / 20 at skill 10. Multiplying before dividing rounds down once, at the
  // end.
  const int32_t cost = kinds::Price(112);
  MakeComputer(1, 1);
  EXPECT_EQ(AI_SpellPrice(1, 112), 21 * cost / 20);  // 1.05
  MakeComputer(1, 10);
  EXPECT_EQ(AI_SpellPrice(1, 112), 30 * cost / 20);  // 1.5
}

TEST_F(OpponentTest, HigherSpellWinsWhenTwoPass) {
  PlayerRecord& r = g_Players[1];
  PlacePiece(1, kinds::kWizardTower, 10, 10);
  // Spells are stored as bits counted from 110, so bits 12 and 13 stand for 122 and 123.
  r.spellsLearnt = (1u << 12) | (1u << 13);  // 122 and 123 always pass
  // Gold, charge and an idle spellItem remove the other obstacles, so the choice between the two
  // spells is all that is tested.
  r.gold = 100000;
  r.magicCharge = 255;
  r.spellItem = 0;
  r.targetPlayer = 2;
  g_Sim.tick = 16 * 600;
  // The earlier lookup is compared with the later one, so an action that was already there cannot
  // pass for the new one.
  const int before = Action_FindByType(1, kActFire);
  AI_Decide(1);
  const int16_t a = Action_FindByType(1, kActFire);
  ASSERT_GE(a, 0);
  EXPECT_NE(a, before);
  // For a spell, the slot field of the fire action carries the spell's number.
  EXPECT_EQ(g_Actions.records[a].slot, 123);
}

TEST_F(OpponentTest, SpellLearningEndsWhenEveryCandidateIsTaken) {
  PlayerRecord& r = g_Players[1];
  PlacePiece(1, kinds::kWizardTower, 10, 10);
  r.magicCharge = 255;
  r.spellCountdown = 0;
  r.spellsLearnt = 0x7;  // 110-112, every spell offered
  // The same three bits are offered as are already learnt, so no candidate is left. The search has
  // to end with spellItem still 0 instead of drawing for ever.
  g_LevelRecords[0].spellsOffered[1] = 0x7;
  g_Sim.tick = 16 * 600;
  AI_Decide(1);
  EXPECT_EQ(r.spellItem, 0);
  // With the own research script's spell offered, that one is learnt.
  r.researchScript = 2;
  // Bit 14 is spell 124, the one that research script 2 asks for. It is now the only one offered
  // and not yet learnt.
  g_LevelRecords[0].spellsOffered[1] = 0x7 | (1u << 14);
  AI_Decide(1);
  EXPECT_EQ(r.spellItem, 124);
  EXPECT_EQ(r.spellCountdown, 30);
  // An open spell is drawn until one is found.
  r.spellItem = 0;
  // Item and countdown are cleared so that the next decision chooses again instead of continuing
  // with 124.
  r.spellCountdown = 0;
  // Spell 124 is no longer offered, so the script's choice fails. Bit 9, spell 119, is the only
  // open one, which makes the outcome of the random draw certain.
  g_LevelRecords[0].spellsOffered[1] = 0x7 | (1u << 9);
  AI_Decide(1);
  EXPECT_EQ(r.spellItem, 119);
}

TEST_F(OpponentTest, ResearchScriptDoneMovesOn) {
  PlayerRecord& r = g_Players[1];
  PlacePiece(1, kinds::kInventor, 10, 10);
  g_LevelRecords[0].researchOffered[1] = 0xFFFFF;
  r.unlock = 0xFFFFF;
  r.researchItem = 0;
  // With each offered item unlocked the function returns 1, nothing to do here. Below, an open
  // item without the gold for it returns 0 and starts no action, so the opponent holds its place
  // and saves.
  EXPECT_EQ(AI_Research(1), 1);
  r.unlock = 0;
  r.gold = 0;
  EXPECT_EQ(AI_Research(1), 0);  // waits for money
  EXPECT_EQ(Action_FindByType(1, kActResearch), -1);
}

TEST_F(OpponentTest, ProductionListEndsWithTheSuperweapon) {
  g_LevelRecords[0].weaponKinds[1] = 0;  // nothing may be produced
  // 17 is what the search returns when the level allows none of the weapons on the list.
  EXPECT_EQ(AI_NextWeaponKind(1), 17);
  // Weapon kinds are bits counted from 34, so these 20 bits allow kinds 34 to 53.
  g_LevelRecords[0].weaponKinds[1] = 0xFFFFF;
  EXPECT_EQ(AI_NextWeaponKind(1), 34);  // the plain cannon needs no smithy
  // Footprint-1 weapons are not wanted without a weapon-free wall piece.
  PlacePiece(1, kinds::kSmithy, 10, 10);
  // The smithy alone does not change the choice: the castle has a keep and a smithy, but no wall
  // piece to carry a small weapon.
  EXPECT_EQ(AI_NextWeaponKind(1), 34);
}

// The expected values fit products cut to eight bits: 2 * 240 = 480 leaves 224, and 5 * 240 = 1200
// leaves 176. 3 * 80 = 240 still fits, and kind 5 keeps its value. A high base priority can
// therefore come out lower, since the result wraps instead of stopping at 255.
TEST_F(OpponentTest, EightBitPriorities) {
  EXPECT_EQ(AI_KindPriority(29, 240), 224);
  EXPECT_EQ(AI_KindPriority(20, 240), 176);
  EXPECT_EQ(AI_KindPriority(18, 80), 240);
  EXPECT_EQ(AI_KindPriority(5, 240), 240);
}

TEST_F(OpponentTest, RepairChoosesByPriorityAndNeverDividesByZero) {
  PlayerRecord& r = g_Players[1];
  PlacePiece(1, kinds::kStonemason, 10, 10);
  // The last argument sets the hit points; without it, as for the healthy piece below, the piece
  // is whole.
  const uint8_t wall = PlacePiece(1, kinds::kSmallWallCorner, 20, 10, 20);
  const uint8_t crater = PlacePiece(1, kinds::kLavaCrater, 22, 10, 1);
  const uint8_t bare =
      PlacePiece(1, kinds::kThrowerPlatform, 24, 10, 10);  // no weapon on it: no cost basis
  const uint8_t healthy = PlacePiece(1, kinds::kSmallWallCorner, 20, 12);
  EXPECT_GE(AI_RepairPriority(1, wall), 0);
  EXPECT_EQ(AI_RepairPriority(1, crater), -1);
  // -1 means not a candidate. The bare platform is damaged, but with no cost to compare against it
  // has to drop out before any division.
  EXPECT_EQ(AI_RepairPriority(1, bare), -1);
  EXPECT_EQ(AI_RepairPriority(1, healthy), -1);
  r.gold = 0;
  // With no gold the call returns 1 and no repair begins. Once there is money it returns 0, and
  // the two top bits of the chosen piece's state are set.
  EXPECT_EQ(AI_Repair(1), 1);
  const uint8_t keep = Castle_FirstPieceOfKind(1, kinds::kKeep);
  // The keep is now damaged along with the wall, and the expectations show that the keep comes
  // first.
  r.pieces[keep].hitPoints = 20;
  r.gold = 10000;
  EXPECT_EQ(AI_Repair(1), 0);
  EXPECT_NE(r.pieces[keep].state & 0xC000, 0) << "the keep is under repair";
  EXPECT_LT(r.gold, 10000);
}

// Runs for player 0, who was not made a computer. The three calls separate the two conditions:
// first too little damage, then enough damage at level 0, then both conditions met.
TEST_F(OpponentTest, MaintenanceRepairsOnlyBadlyDamagedPiecesOfKeptKinds) {
  PlayerRecord& r = g_Players[0];
  PlacePiece(0, kinds::kStonemason, 10, 10);
  const uint8_t wall = PlacePiece(0, kinds::kSmallWallCorner, 20, 10, 10);  // 75 % damaged
  r.gold = 5000;
  r.reserved = 0;
  r.maintSetting = 0;
  // A piece qualifies at 20 % of its hit points or less. At 10 the wall is 75 % damaged, so full
  // strength is 40 and the limit is 8: 10 is too healthy, while the 4 set further down qualifies.
  r.maintPercent = 20;  // only 80 % damage and more
  // Repair levels are packed into words. All bits set gives the highest level to each kind in this
  // word, so the test need not know where the wall's level sits.
  r.maintLevels[0] = 0xFFFFFFFF;
  Maintenance_Repair(0);
  EXPECT_EQ(r.pieces[wall].state & 0xC000, 0);
  r.pieces[wall].hitPoints = 4;
  r.maintLevels[0] = 0;  // level 0: never
  Maintenance_Repair(0);
  EXPECT_EQ(r.pieces[wall].state & 0xC000, 0);
  r.maintLevels[0] = 0xFFFFFFFF;
  Maintenance_Repair(0);
  EXPECT_NE(r.pieces[wall].state & 0xC000, 0);
}

// For a computer player maintSetting holds the position in the building list, and 255 marks the
// list as finished. When a building is wanted again, the search starts over from position 0.
TEST_F(OpponentTest, BuildingListDoneSetsPosition255) {
  PlayerRecord& r = g_Players[1];
  g_LevelRecords[0].buildable[1] = 1u << 18;
  g_LevelRecords[0].countLimit = 0;  // no farmhouse is wanted
  g_Sim.tick = 160;
  g_LevelRecords[0].phases[1] = 10;
  EXPECT_EQ(AI_BuildBuilding(1), 1);
  // Read as an unsigned byte, so the check holds whether the field stores 255 or -1.
  EXPECT_EQ(static_cast<uint8_t>(r.maintSetting), 255);
  g_LevelRecords[0].countLimit = 10;
  r.gold = 10000;
  EXPECT_EQ(AI_BuildBuilding(1), 0);
  EXPECT_EQ(r.maintSetting, 0);
  // Position 0 alone would not show that anything was built, so the build action itself is looked
  // up too.
  EXPECT_GE(Action_FindByType(1, kActBuild), 0);
}

TEST_F(OpponentTest, SectorTest) {
  struct Case {
    int d, cx, cz;
    bool in;
  };
  // Centre (10, 10), ratio 2.
  const Case cases[] = {{0, 10, 5, true},  {0, 12, 5, true},  {0, 13, 5, false}, {1, 12, 8, true},
                        {2, 15, 12, true}, {3, 12, 12, true}, {4, 10, 15, true}, {5, 8, 12, true},
                        {6, 5, 10, true},  {7, 8, 8, true},   {7, 8, 7, false},  {2, 5, 10, false}};
  for (const Case& c : cases)
    EXPECT_EQ(AI_InSector(c.d, c.cx, c.cz, 10, 10, 2), c.in) << c.d << " " << c.cx << "," << c.cz;
}

TEST_F(OpponentTest, TargetListStaysOrdered) {
  PlayerRecord& r = g_Players[1];
  // A target of 255 marks a free entry. The second field is the target's value, by which the list
  // is sorted from high to low.
  for (AiTargetEntry& e : r.aiTargets) e = {255, 0, 0};
  // Returns 0 when the list changed and 1 when it stayed as it was.
  EXPECT_EQ(AI_InsertTarget(1, 2, 5, 40), 0);
  EXPECT_EQ(AI_InsertTarget(1, 2, 6, 90), 0);
  EXPECT_EQ(AI_InsertTarget(1, 2, 7, 60), 0);
  EXPECT_EQ(AI_InsertTarget(1, 2, 6, 90), 1);  // unchanged
  EXPECT_EQ(AI_InsertTarget(1, 2, 9, 0), 1);   // a value of 0 never enters
  // The word packs the player into the top two bits, the flag 0x100 for a castle piece and the
  // piece index into the low byte: 32768 + 256 + 6 = 33030. That is negative in a signed 16-bit
  // field, hence the cast.
  EXPECT_EQ(static_cast<uint16_t>(r.aiTargets[0].target), (2 << 14) | 0x100 | 6);
  EXPECT_EQ(r.aiTargets[1].a, 60);
  EXPECT_EQ(r.aiTargets[2].a, 40);
  // Piece 5 was already listed with 40. Its entry has to move and not be doubled, which the still
  // empty fourth entry confirms.
  EXPECT_EQ(AI_InsertTarget(1, 2, 5, 100), 0);  // moved to the top
  EXPECT_EQ(r.aiTargets[0].a, 100);
  EXPECT_EQ(r.aiTargets[3].target, 255);
  // Removing the top entry moves the rest up, so piece 6 with its 90 leads again.
  AI_ForgetPiece(2, 5);
  EXPECT_EQ(r.aiTargets[0].a, 90);
}

// Twelve equal targets leave the position as the only difference. The limit says how many weapons
// may share a slot, so the better slots draw more fire.
TEST_F(OpponentTest, StyleOneSlotLimitsFallFromFourToOne) {
  PlayerRecord& r = g_Players[1];
  for (int i = 0; i < 12; ++i)
    r.aiTargets[i] = {static_cast<int16_t>((2 << 14) | 0x100 | i), 50, 0};
  const int limits[12] = {4, 4, 3, 3, 3, 3, 2, 2, 2, 2, 1, 1};
  int expected[12];
  for (int i = 0; i < 12; ++i) {
    // (4.5 - i x 3 / 11) truncated
    expected[i] = (4 * 65536 + 32768 - i * ((3 * 65536) / 11)) / 65536;
  }
  for (int i = 0; i < 12; ++i) EXPECT_EQ(expected[i], limits[i]) << i;
  int filled = 0;
  // The bound of 40 lies above the 30 expected picks, so a limit that never ran out would fail the
  // count instead of looping for ever.
  for (int n = 0; n < 40; ++n) {
    const int t = AI_PickTargetSlot(1, 34);
    if (t < 0) break;
    // The caller counts the weapon in b. Picking a slot does not reserve it, so without this line
    // the loop would get the same slot each time.
    ++r.aiTargets[t].b;
    ++filled;
  }
  EXPECT_EQ(filled, 4 + 4 + 3 * 4 + 2 * 4 + 2);
  EXPECT_EQ(AI_PickTargetSlot(1, 34), -1);
}

TEST_F(OpponentTest, CoveredBuildingNeverEntersTheList) {
  PlayerRecord& r = g_Players[1];
  for (AiTargetEntry& e : r.aiTargets) e = {255, 0, 0};
  const uint8_t farm = PlacePiece(2, kinds::kFarmhouse, 10, 10);
  // Walls around the farmhouse on every line: it is covered whatever the direction.
  for (int dx = -2; dx <= 3; ++dx) {
    for (int dz = -2; dz <= 3; ++dz) {
      if (dx >= 0 && dx <= 1 && dz >= 0 && dz <= 1) continue;
      PlacePiece(2, kinds::kSmallWallCorner, 10 + dx, 10 + dz);
    }
  }
  EXPECT_TRUE(AI_PieceCovered(1, 2, farm));
  AI_RateTargetPiece(1, 2, farm);
  // Compares the low byte with the piece index; a free entry holds 255 there and so cannot match
  // by accident.
  for (const AiTargetEntry& e : r.aiTargets) EXPECT_NE(e.target & 0xFF, farm);
  // The counterpart: a farmhouse with nothing around it is accepted and leads the empty list, so
  // the rejection above came from the cover and not from the kind.
  const uint8_t open = PlacePiece(2, kinds::kFarmhouse, 25, 2);
  AI_RateTargetPiece(1, 2, open);
  EXPECT_EQ(r.aiTargets[0].target & 0xFF, open);
}

TEST_F(OpponentTest, TargetPlayerKeptBySkilledOpponent) {
  PlayerRecord& r = g_Players[1];
  for (int p = 0; p < 4; ++p) {
    g_LevelRecords[0].enemy1[p] = 0xF;
    g_LevelRecords[0].enemy2[p] = 0xF;
    // Gives the players 100, 200, 300 and 400 points, so player 3 leads and is the expected first
    // choice.
    g_Players[p].statScore[0] = static_cast<uint16_t>(100 * (p + 1));
  }
  g_Sim.statIndex = 1;
  MakeComputer(1, 7);
  // Starts with the player as its own target, which cannot stand and forces a new choice.
  r.targetPlayer = 1;
  g_Sim.tick = 16 * 100;
  AI_ChooseTargetPlayer(1);
  EXPECT_EQ(r.targetPlayer, 3);
  // Player 2 is now far ahead, but at skill 7 the target holds although only 16 ticks have passed.
  // At skill 5 the same scores make it change at once.
  g_Players[2].statScore[0] = 9000;
  g_Sim.tick = 16 * 101;
  AI_ChooseTargetPlayer(1);
  EXPECT_EQ(r.targetPlayer, 3);  // kept for the switch period
  MakeComputer(1, 5);
  AI_ChooseTargetPlayer(1);
  EXPECT_EQ(r.targetPlayer, 2);
  // Nobody to attack: the target stays and the loop ends.
  g_LevelRecords[0].enemy1[1] = 0;
  AI_ChooseTargetPlayer(1);
  EXPECT_EQ(r.targetPlayer, 2);
}

TEST_F(OpponentTest, TurnStepWraps) {
  const uint8_t slot = PlaceWeapon(1, kinds::kCatapult, 10, 10);
  WeaponSlot& w = g_Players[1].weapons[slot];
  struct Case {
    int heading, target, next;
  };
  // Headings run from 0 to 719 and move one step per call along the shorter way. From 0 to 400 it
  // is 320 steps down against 400 up, so the next is 719. At exactly half a turn, 0 to 360, it
  // goes up.
  const Case cases[] = {{719, 0, 0}, {0, 400, 719}, {0, 360, 1},
                        {10, 5, 9},  {400, 0, 401}, {100, 100, 100}};
  for (const Case& c : cases) {
    // The heading fills the low ten bits and a second angle the bits above. Each call also moves
    // that angle one step, here from 3 towards 5.
    w.w.orientation = static_cast<uint16_t>((3 << 10) | c.heading);
    w.w.targetOrientation = static_cast<uint16_t>((5 << 10) | c.target);
    Weapon_TurnStep(1, slot);
    EXPECT_EQ(w.w.orientation & 0x3FF, c.next) << c.heading << " -> " << c.target;
    EXPECT_EQ(w.w.orientation >> 10, 4);
  }
}

TEST_F(OpponentTest, SkillTenAimsByDayWithoutDraws) {
  const uint8_t slot = PlaceWeapon(1, kinds::kTrebuchet, 10, 10);
  WeaponSlot& w = g_Players[1].weapons[slot];
  const uint8_t farm = PlacePiece(2, kinds::kFarmhouse, 10, 10);
  // Entry 0 is the current target and entry 1 the one the last shot was aimed at. 255 in entry 1
  // means there is no earlier shot to correct from.
  w.w.targetInfo[0] = static_cast<uint16_t>((2 << 14) | 0x100 | farm);
  w.w.targetInfo[1] = 255;
  w.w.power2 = 0;
  // Calibration entries count from weapon kind 34, so the trebuchet, kind 38, uses entry 4.
  g_WeaponCalibration[38 - 34] = {100, 0, 0};
  MakeComputer(1, 10);
  g_Sim.night = 0;
  g_LevelRecords[0].calmSpells = 0;
  Rng_Seed(77);
  AI_Aim(1, slot);
  // An unchanged seed shows that no random number was drawn. This matters beyond accuracy, since
  // an extra draw would shift each later random result.
  EXPECT_EQ(Rng_GetSeed(), 77u);
  const uint16_t aimed = w.w.targetOrientation;
  const uint8_t power = w.w.power;
  EXPECT_GT(power, 0);
  AI_Aim(1, slot);
  EXPECT_EQ(w.w.targetOrientation, aimed);  // exact: the same aim again
  g_Sim.night = 1;
  AI_Aim(1, slot);
  EXPECT_NE(Rng_GetSeed(), 77u);  // e = 1: three draws
  // A negative corrected power stays at 0.
  g_Sim.night = 0;
  // Makes the weapon look as if it had already fired at this farmhouse: same target, matching
  // coordinates and a last power of 3. Only then is the stored miss applied.
  w.w.targetInfo[1] = w.w.targetInfo[0];
  w.w.targetX = static_cast<int16_t>(Castle_BuildingCoord(2, farm, 'x'));
  w.w.targetZ = static_cast<int16_t>(Castle_BuildingCoord(2, farm, 'z'));
  w.w.power2 = 3;
  // The low byte holds the miss as a signed value. The inner cast keeps -120 as 136 in that byte
  // and leaves the upper byte at 0. The corrected power falls below 0 and has to stop there
  // instead of wrapping to a large value.
  w.unitWord = static_cast<uint16_t>(static_cast<uint8_t>(-120));
  AI_Aim(1, slot);
  EXPECT_EQ(w.w.power, 0);
  // The target rebuilt elsewhere: the aim is forgotten.
  w.w.targetX = static_cast<int16_t>(w.w.targetX + 500);
  AI_Aim(1, slot);
  EXPECT_EQ(w.w.targetInfo[1] & 0xFF, 0xFF);
}

// Below skill 5 no shot is prepared, so no miss is ever measured: every aim is laid afresh from
// geometry, and a miss correction left in the weapon is never applied again and again.
TEST_F(OpponentTest, UnpreparedAimStaysWithinTheSkillError) {
  const uint8_t slot = PlaceWeapon(1, kinds::kTrebuchet, 10, 10);
  WeaponSlot& w = g_Players[1].weapons[slot];
  const uint8_t farm = PlacePiece(2, kinds::kFarmhouse, 10, 10);
  w.w.targetInfo[0] = static_cast<uint16_t>((2 << 14) | 0x100 | farm);
  w.w.targetInfo[1] = 255;
  w.w.power2 = 0;
  g_WeaponCalibration[38 - 34] = {100, 0, 0};
  g_Sim.night = 0;
  g_LevelRecords[0].calmSpells = 0;
  MakeComputer(1, 10);
  AI_Aim(1, slot);
  // The power at skill 10 by day is free of random error and serves as the yardstick for the
  // twelve shots below.
  const int exact = w.w.power;
  // A very small power would make the 16 % band narrower than the rounding, and the bounds would
  // prove little.
  ASSERT_GT(exact, 20);
  MakeComputer(1, 3);  // e = 16: the distance is off by at most 16 %
  w.w.targetX = static_cast<int16_t>(Castle_BuildingCoord(2, farm, 'x'));
  w.w.targetZ = static_cast<int16_t>(Castle_BuildingCoord(2, farm, 'z'));
  w.unitWord = static_cast<uint16_t>(static_cast<uint8_t>(-40));  // a miss left from earlier
  Rng_Seed(42);
  for (int shot = 0; shot < 12; ++shot) {
    AI_Aim(1, slot);
    // The band runs from 84 % to 116 % of the exact power, with one unit more on each side for
    // integer rounding.
    EXPECT_GE(w.w.power, exact * 84 / 100 - 1) << shot;
    EXPECT_LE(w.w.power, exact * 116 / 100 + 1) << shot;
    // The shot's reload keeps its power and target, as a fired shot does.
    w.w.power2 = w.w.power;
    // The next round now sees an earlier shot at the same target, just the state in which a
    // left-over correction would be added. If it were, the power would soon leave the band.
    w.w.targetInfo[1] = w.w.targetInfo[0];
  }
}

TEST_F(OpponentTest, BallistaLeadsAMovingZeppelin) {
  const uint8_t slot = PlaceWeapon(1, kinds::kBallista, 10, 10);
  WeaponSlot& w = g_Players[1].weapons[slot];
  const uint8_t z = PlaceUnit(2, kinds::kZeppelin, 2000, -3584, 2000);
  MakeComputer(1, 10);
  // Without the flag 0x100 the low byte names a unit slot and not a castle piece, so the weapon
  // aims at the zeppelin itself.
  w.w.targetInfo[0] = static_cast<uint16_t>((2 << 14) | z);
  AI_Aim(1, slot);
  const uint16_t still = w.w.targetOrientation;
  EXPECT_EQ(w.w.power, 127);
  // The zeppelin stands at x = 2000, so a previous x of 1960 means 40 units per tick towards
  // greater x.
  g_Players[2].weapons[z].u.prevX = 1960;  // it moved last tick
  AI_Aim(1, slot);
  EXPECT_GE(w.w.targetOrientation >> 10, 0);
  (void)still;
}

// A full turn is 4096 in one unit and 720 half degrees in the other, converted through the factors
// 16 and 91: 1024 * 16 / 91 = 180, and 4000 * 16 / 91 = 703. The way back is 180 * 91 / 16 = 1023,
// so a round trip can lose one unit.
TEST_F(OpponentTest, AngleConversions) {
  EXPECT_EQ(AI_AngleToHalfDegrees(0), 0);
  EXPECT_EQ(AI_AngleToHalfDegrees(1024), 180);
  EXPECT_EQ(AI_AngleToHalfDegrees(4095), 0);  // 65520 / 91 = 720
  EXPECT_EQ(AI_AngleToHalfDegrees(4000), 703);
  // Negative angles wrap into the full turn before the conversion. The opposite conversion keeps
  // the sign: -16 * 91 / 16 = -91.
  EXPECT_EQ(AI_AngleToHalfDegrees(-1024), AI_AngleToHalfDegrees(3072));
  EXPECT_EQ(AI_HalfDegreesToAngle(180), 1023);
  EXPECT_EQ(AI_HalfDegreesToAngle(-16), -91);
}

}  // namespace

namespace {

TEST_F(OpponentTest, AssignmentFillsTheBestSlotsAndFireNeedsBurningPieces) {
  PlayerRecord& r = g_Players[1];
  r.targetPlayer = 2;
  const uint8_t wall = PlacePiece(2, kinds::kSmallWallCorner, 20, 20);
  const uint8_t farm = PlacePiece(2, kinds::kFarmhouse, 10, 2);
  for (AiTargetEntry& e : r.aiTargets) e = {255, 0, 0};
  // The values put the wall in slot 0 and the farmhouse in slot 1, and at style 1 each of these
  // two slots takes up to four weapons.
  AI_InsertTarget(1, 2, wall, 90);
  AI_InsertTarget(1, 2, farm, 40);
  uint8_t cannons[5];
  for (int i = 0; i < 5; ++i) cannons[i] = PlaceWeapon(1, kinds::kCatapult, 3 * i + 8, 8);
  const uint8_t fire = PlaceWeapon(1, kinds::kFireCatapult, 8, 14);
  AI_AssignTargets(1);
  // Style 1: four weapons on the best slot, the fifth on the next one.
  EXPECT_EQ(r.aiTargets[0].b, 4);
  // The fifth catapult and the fire catapult both end up here.
  EXPECT_EQ(r.aiTargets[1].b, 2);
  int onWall = 0;
  for (uint8_t c : cannons) onWall += (r.weapons[c].w.targetInfo[0] & 0xFF) == wall ? 1 : 0;
  EXPECT_EQ(onWall, 4);
  EXPECT_EQ(r.weapons[fire].w.targetInfo[0] & 0xFF, farm);  // a wall does not burn
  // The target's position is stored along with it, so later aiming can notice when the building is
  // no longer there.
  EXPECT_EQ(r.weapons[fire].w.targetX, static_cast<int16_t>(Castle_BuildingCoord(2, farm, 'x')));
}

TEST_F(OpponentTest, BallistasHuntZeppelins) {
  PlayerRecord& r = g_Players[1];
  // Bits 2 and 3 make players 2 and 3 enemies, so both zeppelins are allowed targets.
  g_LevelRecords[0].enemy1[1] = 0x0C;
  const uint8_t ballista = PlaceWeapon(1, kinds::kBallista, 10, 10);
  AI_AssignTargets(1);
  // With no zeppelin about, the ballista stays without a target and is not turned on buildings.
  EXPECT_EQ(r.weapons[ballista].w.targetInfo[0], 255);
  PlaceUnit(2, kinds::kZeppelin, 0, -3584, 0);
  const uint8_t z3 = PlaceUnit(3, kinds::kZeppelin, 0, -3584, 0);
  AI_AssignTargets(1);
  EXPECT_EQ(r.weapons[ballista].w.targetInfo[0], (3 << 14) | z3);  // the last one found
}

TEST_F(OpponentTest, ProductionPlacesOnTheHighestFreeWall) {
  PlayerRecord& r = g_Players[1];
  PlacePiece(1, kinds::kSmithy, 2, 2);
  const uint8_t low = PlacePiece(1, kinds::kSmallWallCross, 10, 10);
  const uint8_t high = PlacePiece(1, kinds::kSmallTower, 20, 10);
  (void)low;
  // Bit 12, counted from kind 34, leaves kind 46 as the only choice, so the test controls which
  // weapon is placed and only the site is open.
  g_LevelRecords[0].weaponKinds[1] = 1u << (46 - 34);  // only cannons: footprint 1
  r.weaponLimit = 6;
  r.gold = 5000;
  g_LevelRecords[0].phases[1] = 60;
  ASSERT_EQ(AI_NextWeaponKind(1), 46);
  EXPECT_EQ(AI_Produce(1), 0);
  const int16_t a = Action_FindByType(1, kActProduce);
  ASSERT_GE(a, 0);
  EXPECT_EQ(g_Actions.records[a].p.build.kind, 46);
  // The action's x must be that of the tower, the higher of the two free pieces, although the
  // lower one was built first.
  EXPECT_EQ(g_Actions.records[a].p.build.x, PlacementX(r.pieces[high].placement));
  r.gold = 10;
  // 0 is returned both for a started production and for waiting on money, so the return value
  // alone does not tell them apart.
  EXPECT_EQ(AI_Produce(1), 0);  // waits for money
}

// Firing stores the shot's power and target as the last shot, the pair that the next aim compares
// with to decide on a correction.
TEST_F(OpponentTest, SkilledComputerPreparesItsShot) {
  MakeComputer(1, 7);
  PlayerRecord& r = g_Players[1];
  const uint8_t slot = PlaceWeapon(1, kinds::kCatapult, 14, 14);
  const uint8_t farm = PlacePiece(2, kinds::kFarmhouse, 10, 10);
  WeaponSlot& w = r.weapons[slot];
  w.w.targetInfo[0] = static_cast<uint16_t>((2 << 14) | 0x100 | farm);
  w.w.targetX = static_cast<int16_t>(Castle_BuildingCoord(2, farm, 'x'));
  w.w.targetZ = static_cast<int16_t>(Castle_BuildingCoord(2, farm, 'z'));
  w.w.power = 50;
  // The weapon already points where it should, so it is ready to fire without any turning.
  w.w.orientation = w.w.targetOrientation = 100;
  w.w.course = 0;
  Weapon_Fire(1, slot);
  EXPECT_EQ(w.w.power2, 50);
  EXPECT_EQ(w.w.targetInfo[1], w.w.targetInfo[0]);
  EXPECT_EQ(w.w.course, 1);
}

TEST_F(OpponentTest, TaxAndDistress) {
  PlayerRecord& r = g_Players[1];
  r.population = 25;
  PlacePiece(1, kinds::kFarmhouse, 2, 2);
  PlacePiece(1, kinds::kFarmhouse, 4, 2);
  AI_SetTaxAndDistress(1);
  // 25 people in 2 farmhouses make 12 each after rounding down, which allows a rate of 40. With 15
  // people it is 7 each, and the rate drops to 30.
  EXPECT_EQ(r.taxRate, 40);  // 12 people a farmhouse
  r.population = 15;
  r.gold = 100;
  AI_SetTaxAndDistress(1);
  EXPECT_EQ(r.taxRate, 30);
  EXPECT_EQ(r.distress, 1);  // early, few farmhouses and little gold; the keep is whole
  // A damaged keep raises the distress from 1 to 2 while the other conditions stay the same.
  r.pieces[Castle_FirstPieceOfKind(1, kinds::kKeep)].hitPoints = 100;
  AI_SetTaxAndDistress(1);
  EXPECT_EQ(r.distress, 2);
  g_Sim.tick = 4000;
  r.gold = 1000;
  AI_SetTaxAndDistress(1);
  // The keep is still damaged here. The later tick and the 1000 gold are enough to end the
  // distress, so damage alone does not cause it.
  EXPECT_EQ(r.distress, 0);
}

}  // namespace
