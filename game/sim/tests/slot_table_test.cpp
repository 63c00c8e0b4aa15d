// The one slot table: what each join, drop and reset of a network session does to it, and the
// match set-up's players taken over it.
#include "game/sim/slot_table.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Takes the global slot table through the steps of a lobby (joining, readying, dropping,
// resetting, clearing) and through the match set-up, and checks the fields after each step. The
// table outlives a test, so a fresh one is put in before and after each. The first test is one
// long sequence in which each step starts from what the previous one left.
class SlotTableTest : public ::testing::Test {
 protected:
  void SetUp() override { g_Slots = SlotTable{}; }
  void TearDown() override { g_Slots = SlotTable{}; }
};

TEST_F(SlotTableTest, JoinsDropsAndResetsChangeTheTable) {
  // Points into the global table, so what each call changes is seen through s.
  SetupSlot* s = g_Slots.slots;
  s[2].computerNameChoice = -1;  // closed
  s[0].slotKind = kSetupHuman;
  EXPECT_EQ(Slots_IsOpen(1), 1);
  EXPECT_EQ(Slots_IsOpen(2), 0);
  EXPECT_EQ(Slots_IsOpen(0), 0);  // the host's own
  // The slots run from 0 to 3, so 4 is the first number outside and counts as not open.
  EXPECT_EQ(Slots_IsOpen(4), 0);
  Slots_Take(1);
  EXPECT_EQ(s[1].occupied, 1);
  EXPECT_EQ(s[1].slotKind, kSetupHuman);
  EXPECT_EQ(Slots_IsOpen(1), 0);
  // A name is put in first so that the remote join can be seen to empty it.
  std::strcpy(s[1].name, "alt");
  Slots_JoinRemote(1);
  EXPECT_EQ(s[1].nameSource, -2);
  EXPECT_STREQ(s[1].name, "");
  Slots_SetReady(1, 1);
  EXPECT_EQ(s[1].ready, 1);
  s[1].startMultiplier = 3;
  Slots_Clear(1);
  EXPECT_EQ(s[1].occupied, 0);
  EXPECT_EQ(s[1].slotKind, kSetupEmpty);
  EXPECT_EQ(s[1].nameSource, -1);
  EXPECT_EQ(s[1].startMultiplier, 0);
  // A dropped slot gets 0xFF here, whereas the lobby reset below sets the byte to 0.
  EXPECT_EQ(s[1].spareByte, 0xFF);
  Slots_Open(1, "frei");
  EXPECT_STREQ(s[1].name, "frei");
  // Slot 0 takes the host's name and its source, and the free slots take the last text as their
  // label.
  Slots_ResetLobby(1, "Wirt", 4, "offen");
  for (int i = 0; i < kSetupSlotCount; ++i) {
    EXPECT_EQ(s[i].team, i) << i;
    EXPECT_EQ(s[i].spareByte, 0) << i;
  }
  EXPECT_STREQ(s[0].name, "Wirt");
  EXPECT_EQ(s[0].nameSource, 4);
  EXPECT_EQ(s[0].occupied, 1);
  EXPECT_STREQ(s[3].name, "offen");
  Slots_SetOwn(-1);
  // The table keeps -1 for no own slot, but Slots_Own answers 0, so its result can still be used
  // as an index.
  EXPECT_EQ(g_Slots.ownSlot, -1);
  EXPECT_EQ(Slots_Own(), 0);
  Slots_SetOwn(3);
  Slots_JoinOwn(3, "Gunhild", 2);
  EXPECT_EQ(Slots_Own(), 3);
  EXPECT_STREQ(s[3].name, "Gunhild");
  EXPECT_EQ(s[3].nameSource, 2);
  EXPECT_EQ(s[3].occupied, 1);
  Slots_SetNameSource(3, -1);
  EXPECT_EQ(s[3].nameSource, -1);
  Slots_ClearAll();
  for (int i = 0; i < kSetupSlotCount; ++i) {
    EXPECT_STREQ(s[i].name, "") << i;
    EXPECT_EQ(s[i].slotKind, kSetupEmpty) << i;
    EXPECT_EQ(s[i].ready, 0) << i;
    EXPECT_EQ(s[i].team, i) << i;  // kept for the next lobby
  }
}

TEST_F(SlotTableTest, OutOfRangeSlotsAreIgnored) {
  const SlotTable before = g_Slots;
  // The edited slot has team 3, which would show in slots 0 to 2 if a call wrote it there.
  SetupSlot edited;
  edited.team = 3;
  // One below the range, the first above it and one far above.
  for (int slot : {-1, 4, 100}) {
    Slots_Set(slot, edited);
    Slots_Clear(slot);
    Slots_SetReady(slot, 1);
    Slots_Take(slot);
    Slots_JoinOwn(slot, "x", 1);
    Slots_SetNameSource(slot, 2);
    Slots_JoinRemote(slot);
    Slots_Open(slot, "x");
    Slots_SetTeam(slot, 2);
    Slots_SetKind(slot, 1);
  }
  EXPECT_EQ(g_Slots.ownSlot, before.ownSlot);
  for (int i = 0; i < kSetupSlotCount; ++i) {
    const SetupSlot& a = before.slots[i];
    const SetupSlot& b = g_Slots.slots[i];
    // Compares the whole buffer, so bytes behind the terminator count too.
    EXPECT_EQ(std::memcmp(a.name, b.name, sizeof a.name), 0) << i;
    EXPECT_EQ(a.occupied, b.occupied) << i;
    EXPECT_EQ(a.ready, b.ready) << i;
    EXPECT_EQ(a.factionChoice, b.factionChoice) << i;
    EXPECT_EQ(a.computerNameChoice, b.computerNameChoice) << i;
    EXPECT_EQ(a.slotKind, b.slotKind) << i;
    EXPECT_EQ(a.team, b.team) << i;
    EXPECT_EQ(a.spareByte, b.spareByte) << i;
    EXPECT_EQ(a.startMultiplier, b.startMultiplier) << i;
    EXPECT_EQ(a.nameSource, b.nameSource) << i;
  }
}

TEST_F(SlotTableTest, TheMatchSetUpsPlayersGoOverTheTableWithWholeNames) {
  // The old name is longer than the new one on purpose: copying only "Kurz" and its terminator
  // would leave "rname" in bytes 5 to 9.
  std::strcpy(g_Slots.slots[1].name, "Langername");
  g_Slots.slots[1].factionChoice = 2;
  MatchSetup setup;
  setup.slots[1].slotKind = 5;
  setup.slots[1].team = 1;
  setup.slots[1].computerNameChoice = 2;
  setup.slots[1].nameSource = -3;
  std::strcpy(setup.slots[1].name, "Kurz");
  setup.slots[1].factionChoice = 1;
  Slots_TakeMatchSetup(setup);
  const SetupSlot& s = g_Slots.slots[1];
  EXPECT_EQ(s.slotKind, 5);
  EXPECT_EQ(s.team, 1);
  EXPECT_EQ(s.computerNameChoice, 2);
  EXPECT_EQ(s.nameSource, -3);
  EXPECT_STREQ(s.name, "Kurz");
  // From index 4, the terminator of "Kurz", the buffer must be zero to its end.
  for (size_t i = 4; i < sizeof s.name; ++i) EXPECT_EQ(s.name[i], 0) << i;
  EXPECT_EQ(s.factionChoice, 2);  // the lobby's own choice stays
}

}  // namespace
