// The match set-up, its message, the ready handshake and the results.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "game/session/session_messages.h"
#include "game/session/tests/fake_transport.h"
#include "game/sim/level_record_bytes.h"
#include "game/sim/setup_options.h"
#include "game/sim/slot_table.h"

using namespace session;

namespace {

// The fake transport runs on the test's own thread and its clock moves only when the session
// sleeps. A test therefore queues the peers' frames before it calls a function that waits for
// them; a frame queued afterwards would come too late.
class HandshakeTest : public ::testing::Test {
 protected:
  void SetUp() override { fake::Reset(); }
  void TearDown() override { fake::TearDown(); }
};

// Fills only the table, not the connections. It runs after HostWithClients, because accepting a
// client writes that slot's kind and name as well. Each team equals its slot number, which keeps
// teams distinct from player numbers in the checks; n may be at most kPlayerSlots.
void HumanSlots(int n) {
  for (int s = 0; s < n; ++s) {
    g_Slots.slots[s].slotKind = -2;
    g_Slots.slots[s].team = static_cast<uint8_t>(s);
    std::snprintf(g_Slots.slots[s].name, 24, "Spieler%d", s);
  }
}

// The host's set-up record as the lobby leaves it: the default rules and the table's slots.
MatchSetup SlotsSetup() {
  MatchSetup setup;
  // The slots are copied, so the table must be filled before this call; later changes to it do not
  // reach the record.
  for (int s = 0; s < kPlayerSlots; ++s) setup.slots[s] = g_Slots.slots[s];
  return setup;
}

// Slot s plays player (s + 1) % 4, so slots 0 to 3 play 1, 2, 3 and 0. Each client gets its own
// copy of the set-up with its own player in byte 13, while the host's record ends up with the
// host's player, 1.
TEST_F(HandshakeTest, SlotsPlayTheirPlayersAndClientsLearnTheirOwn) {
  fake::HostWithClients(3);
  HumanSlots(4);
  Net_BuildGameSetup(SlotsSetup());
  EXPECT_EQ(g_Session.slots[0].playerIndex, 1);
  EXPECT_EQ(g_Session.slots[1].playerIndex, 2);
  EXPECT_EQ(g_Session.slots[2].playerIndex, 3);
  EXPECT_EQ(g_Session.slots[3].playerIndex, 0);
  for (int p = 0; p < 4; ++p) g_Platforms[p][0] = kPlatformEnd;
  Net_SendSetupToClients();
  EXPECT_LT(g_Session.gameSeed, 65536u);
  EXPECT_EQ(g_LevelRecords[0].localPlayer, 1);
  for (int s = 1; s <= 3; ++s) {
    const fake::Frame& f = fake::PeerOf(s).sent.back();
    ASSERT_EQ(f.size(), 4448u);
    // Byte 13 differs from client to client; the team, player and seed bytes checked below are the
    // same for all of them.
    EXPECT_EQ(f[13], g_Session.slots[s].playerIndex);
    EXPECT_EQ(f[4440 + s], g_Session.slots[s].playerIndex);
    EXPECT_EQ(f[4436 + s], s);
    EXPECT_EQ(Net_Read32(f.data() + 4444), g_Session.gameSeed);
  }
}

// Only slots 0 and 1 are filled, so players 1 and 2 take part. Slots 2 and 3 would play 3 and 0.
TEST_F(HandshakeTest, EmptySlotGetsNoPlayerAndKeepsNoPlatform) {
  fake::HostWithClients(1);
  HumanSlots(2);
  Net_BuildGameSetup(SlotsSetup());
  for (int p = 0; p < 4; ++p) g_Platforms[p][0] = kPlatformEnd;
  Net_SendSetupToClients();
  const fake::Frame& m = fake::PeerOf(1).sent.back();
  ASSERT_EQ(m.size(), static_cast<size_t>(kGameSetupSize));
  EXPECT_EQ(m[kSetupPlayersAt + 2], kSetupNoPlayer);
  EXPECT_EQ(m[kSetupTeamsAt + 2], kSetupNoPlayer);
  EXPECT_EQ(g_LevelRecords[0].platform[3], 0xFF);  // slot 2 would play player 3
  EXPECT_EQ(g_LevelRecords[0].platform[1], 0xFE);
}

// The slot bytes of the set-up wait in the session's record, not in the message buffer: a
// message received between the build and the send cannot change them.
TEST_F(HandshakeTest, AMessageReceivedBeforeTheSetupIsSentLeavesItsSlotsAlone) {
  fake::HostWithClients(1);
  HumanSlots(2);
  Net_BuildGameSetup(SlotsSetup());
  fake::Frame junk = fake::Message(kMsgGameSetup, kGameSetupSize);
  std::fill(junk.begin() + kMessageHeader, junk.end(), 0xEE);
  fake::Deliver(1, junk);  // a set-up from a client: refused, but it filled the buffer
  Net_Poll();
  // The count proves that the junk frame was really received and refused; without it the byte
  // checks below could pass with the frame still waiting in the queue.
  EXPECT_EQ(g_Net.refusedMessages, 1);
  for (int p = 0; p < 4; ++p) g_Platforms[p][0] = kPlatformEnd;
  Net_SendSetupToClients();
  const fake::Frame& m = fake::PeerOf(1).sent.back();
  ASSERT_EQ(m.size(), static_cast<size_t>(kGameSetupSize));
  for (int s = 0; s < 2; ++s) {
    EXPECT_EQ(m[kSetupInUseAt + s], 0) << s;
    EXPECT_EQ(m[kSetupTeamsAt + s], s) << s;
    EXPECT_EQ(m[kSetupPlayersAt + s], g_Session.slots[s].playerIndex) << s;
  }
  EXPECT_EQ(m[kSetupPlayersAt + 3], kSetupNoPlayer);
}

// With buildings off, the building and weapon words are zero even though the other switches are
// on. The later builds reuse the same record, so they also show that each build replaces the words
// left by the one before.
TEST_F(HandshakeTest, BuildingsOffClearsTheRuleWords) {
  fake::HostWithClients(0);
  HumanSlots(1);
  MatchSetup c = SlotsSetup();
  c.switches[kSwitchBuildings] = 0;
  c.switches[kSwitchSpells] = c.switches[kSwitchResearch] = c.switches[kSwitchResearchTwo] =
      c.switches[kSwitchCarrier] = 1;
  Net_BuildGameSetup(c);
  const int p = g_Session.slots[0].playerIndex;
  EXPECT_EQ(g_LevelRecords[0].buildable[p], 0u);
  EXPECT_EQ(g_LevelRecords[0].weaponKinds[p], 0u);
  c.switches[kSwitchBuildings] = 1;
  c.slots[0].factionChoice = 3;  // research script 4: no extra bits
  c.switches[kSwitchSpells] = 1;
  c.switches[kSwitchFactionResearch] = 1;
  c.switches[kSwitchResearch] = 0;
  c.switches[kSwitchResearchTwo] = 0;
  c.switches[kSwitchCarrier] = 0;
  Net_BuildGameSetup(c);
  // Faction choice 3 gives script 4, which adds nothing here, so the spell word comes from the
  // switches alone.
  EXPECT_EQ(g_LevelRecords[0].spellsOffered[p], 0x37Fu);
  EXPECT_EQ(g_LevelRecords[0].researchOffered[p], 0u);
  EXPECT_EQ(g_LevelRecords[0].researchScript[p], 4);
  c.map = 5;
  Net_BuildGameSetup(c);
  EXPECT_EQ(g_LevelRecords[0].map, 5);
}

// The message is put together by hand at fixed offsets, so this test also pins the layout a client
// reads. Slot 2 plays player 3, hence the local player written into the record.
TEST_F(HandshakeTest, ClientTakesTheSetupOver) {
  fake::AcceptedClient(2);
  fake::Frame m = fake::Message(1, 4448);
  LevelRecord r = PlainLevelRecord();
  r.localPlayer = 3;
  r.gravity = 33;
  LevelRecord_Write(r, m.data() + kSetupRecordAt);
  // The four platform blocks are 1024 bytes each and start at 336, 1360, 2384 and 3408; the slot
  // bytes follow at 4432.
  for (int p = 0; p < 4; ++p) Net_Write32(m.data() + 336 + 1024 * p, 0xFFFFFFFFu);
  for (int s = 0; s < 4; ++s) {
    m[4436 + s] = static_cast<uint8_t>(s);
    m[4440 + s] = static_cast<uint8_t>(Net_SlotPlayer(s));
  }
  Net_Write32(m.data() + 4444, 0x1234);
  fake::Deliver(0, m);
  Net_AwaitSetup();
  EXPECT_EQ(g_Session.setupReceived, 1);
  EXPECT_EQ(g_Session.gameSeed, 0x1234u);
  EXPECT_EQ(g_Sim.localPlayer, 3);
  EXPECT_EQ(g_LevelRecords[0].gravity, 33);
  EXPECT_EQ(g_Session.slots[3].playerIndex, 0);

  // A second set-up naming one player twice is refused.
  g_Session.setupReceived = 0;
  // Slot 2 already plays player 3, so giving 3 to slot 1 as well makes the duplicate.
  m[4440 + 1] = 3;
  fake::Deliver(0, m);
  Net_Poll();
  EXPECT_EQ(g_Session.setupReceived, 0);
}

TEST_F(HandshakeTest, HostStartsWhenEveryClientHasLoaded) {
  fake::HostWithClients(2);
  fake::Deliver(1, fake::Message32(2, 4));
  fake::Deliver(2, fake::Message32(2, 4));
  Net_AwaitAllReady();
  EXPECT_EQ(fake::PeerOf(1).sent.back()[8], 3);
  EXPECT_EQ(fake::PeerOf(2).sent.back()[8], 3);
  // The reported state 4 moves on to 5 once the host has sent the start.
  EXPECT_EQ(g_Session.slots[1].state, 5);
}

TEST_F(HandshakeTest, ClientThatNeverLoadsIsDroppedAndTheOthersStart) {
  fake::HostWithClients(2);
  fake::Deliver(1, fake::Message32(2, 4));
  // Both keep their connections alive; slot 2 never reports state 4.
  fake::PeerOf(1).chattyEveryMs = 1000;
  // The pongs keep slot 2 from looking silent, so what drops it is the handshake deadline and not
  // a lost connection.
  fake::PeerOf(2).chattyEveryMs = 1000;
  const uint32_t start = fake::Now();
  Net_AwaitAllReady();
  EXPECT_GE(fake::Now() - start, kHandshakeDeadlineMs);
  EXPECT_EQ(g_Session.slots[2].inUse, 0xFF);
  EXPECT_EQ(fake::PeerOf(1).sent.back()[8], 3);
}

TEST_F(HandshakeTest, ClientWaitsForTheStart) {
  fake::AcceptedClient(1);
  fake::Deliver(0, fake::Message(3, 12));
  // The start is already queued, yet the client must still report state 4 first; that report is
  // the last frame it sends.
  Net_ReportReadyAndAwait();
  EXPECT_EQ(g_Net.startReceived, 1);
  EXPECT_EQ(fake::PeerOf(0).sent.back()[8], 2);
  EXPECT_EQ(Net_Read32(fake::PeerOf(0).sent.back().data() + 12), 4u);
}

// Results are stored by slot, not by player: the host's slot 0 reads player 1, slot 1 comes from
// the client's message, and slot 2 has no connection, so the host fills it from player 3.
TEST_F(HandshakeTest, ResultsAreCollectedAndShared) {
  fake::HostWithClients(1);
  HumanSlots(2);
  g_Slots.slots[2].slotKind = 4;  // a computer player
  g_Session.slots[2].inUse = 0xFF;
  Net_BuildGameSetup(SlotsSetup());
  g_Sim.localPlayer = 1;
  g_Players[1].damageDone = 77;
  g_Players[3].damageDone = 55;  // the computer player of slot 2
  std::strcpy(g_PlayerNames[3], "Computer");
  fake::Frame r = fake::Message(28, 80);
  std::memset(r.data() + 12, 'n', 24);  // an unterminated name is cut
  // A result record follows the 12-byte header and holds its damage at offset 24, hence 36. The
  // whole message is 12 + 68 = 80 bytes.
  Net_Write32(r.data() + 36, 99);
  fake::Deliver(1, r);
  Net_CollectAllResults();
  EXPECT_EQ(g_Net.results[0].damageDealt, 77);
  EXPECT_EQ(g_Net.results[1].damageDealt, 99);
  EXPECT_EQ(std::strlen(g_Net.results[1].name), 23u);
  EXPECT_EQ(g_Net.results[2].damageDealt, 55);
  EXPECT_STREQ(g_Net.results[2].name, "Computer");
  const fake::Frame& all = fake::PeerOf(1).sent.back();
  ASSERT_EQ(all.size(), 284u);
  // The shared message holds four records, 12 + 4 * 68 = 284 bytes; slot 1's damage lies at 12 +
  // 68 + 24 = 104.
  EXPECT_EQ(Net_Read32(all.data() + 12 + 68 + 24), 99u);
}

}  // namespace

namespace {

// Slot 3 plays player 0, so the client's figures come from g_Players[0] while its name comes from
// slot 3 of the table.
TEST_F(HandshakeTest, ClientSendsItsResultAndTakesAllFour) {
  fake::AcceptedClient(3);
  std::strcpy(g_Slots.slots[3].name, "Talvar");
  g_Sim.localPlayer = 0;
  g_Players[0].hits = 12;
  fake::Frame all = fake::Message(29, 284);
  for (int s = 0; s < 4; ++s) {
    std::snprintf(reinterpret_cast<char*>(all.data() + 12 + 68 * s), 24, "Spieler %d", s);
    Net_Write16(all.data() + 12 + 68 * s + 62, static_cast<uint16_t>(10 + s));
  }
  fake::Deliver(0, all);
  Net_ExchangeOwnResult();
  const fake::Frame& mine = fake::PeerOf(0).sent.back();
  ASSERT_EQ(mine.size(), 80u);
  EXPECT_EQ(mine[8], 28);
  EXPECT_STREQ(reinterpret_cast<const char*>(mine.data() + 12), "Talvar");
  EXPECT_EQ(Net_Read16(mine.data() + 12 + 62), 12);
  EXPECT_EQ(g_Net.allResultsReceived, 1);
  EXPECT_STREQ(g_Net.results[2].name, "Spieler 2");
  EXPECT_EQ(g_Net.results[3].hits, 13);
}

// On a client, slot 0 is the connection to the host, so a quit arriving there ends the whole
// session rather than freeing one slot.
TEST_F(HandshakeTest, QuitFromTheHostEndsTheClientsGame) {
  fake::AcceptedClient(1);
  fake::Deliver(0, fake::Message(6, 12));
  Net_Poll();
  EXPECT_EQ(g_Session.sessionLost, 1);
  EXPECT_EQ(g_Session.slots[0].inUse, 0xFF);
}

}  // namespace
