// Every message type between a host and a client, and hostile messages refused without harm.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/core/game_state.h"
#include "game/session/tests/fake_transport.h"
#include "game/sim/slot_table.h"

using namespace session;

namespace {

// Runs a host or a client against a fake transport: a test queues frames as if a peer had sent
// them, lets Net_Poll take them in, and then reads the session globals, the captured interface
// calls and the frames that went back out. Well-formed messages come first, for the host and then
// for the client, followed by the senders and a table of bad frames. Session, slots and game state
// are all global, so the fixture resets the fake around every test, and a few tests put game flags
// back by hand.
class MessageTableTest : public ::testing::Test {
 protected:
  void SetUp() override { fake::Reset(); }
  void TearDown() override { fake::TearDown(); }
};

// What the interface hooks saw. Slot and pause start at -1 because 0 is a real value for both, so
// an untouched field can be told from a call with 0.
struct Captured {
  int slotMessages = 0;
  int lobbyMessages = 0;
  int chatSlot = -1;
  std::string chatText, ticker;
  int pause = -1;
  int closed = 0;
};
Captured g_Captured;

// Clears the record before handing out the hooks, so call it before the poll whose effects are to
// be checked. The lambdas capture nothing and reach their results through g_Captured.
SessionUiHooks CapturingHooks() {
  g_Captured = Captured{};
  SessionUiHooks h{};
  h.applySlotMessage = [](int, const uint8_t*) { ++g_Captured.slotMessages; };
  h.applyLobbyMessage = [](const uint8_t*) { ++g_Captured.lobbyMessages; };
  h.chatLine = [](int slot, const char* text) {
    g_Captured.chatSlot = slot;
    g_Captured.chatText = text;
  };
  h.tickerLine = [](const char* text, uint32_t, int) { g_Captured.ticker = text; };
  h.pauseChanged = [](int state) { g_Captured.pause = state; };
  h.lobbyClosed = [] { ++g_Captured.closed; };
  return h;
}

TEST_F(MessageTableTest, HostReceivesTheClientTypes) {
  fake::HostWithClients(2);
  Net_SetUiHooks(CapturingHooks());
  std::strcpy(g_Slots.slots[1].name, "Talvar");
  // Slot 1 plays player 2, so the sample below must land at index 2; a reader that used the slot
  // number would fill index 1.
  g_Session.slots[1].playerIndex = 2;
  fake::Deliver(1, fake::Message32(2, 3));      // slot state: ready
  fake::Deliver(1, fake::Message(10, 48));      // lobby data
  fake::Deliver(1, fake::Message32(12, 4242));  // ping
  // 12 bytes of header, a 4-byte count, then "hallo" with its terminator: the count is 6, not 5.
  fake::Frame chat = fake::Message(20, 16 + 6);
  Net_Write32(chat.data() + 12, 6);
  std::memcpy(chat.data() + 16, "hallo", 6);
  fake::Deliver(1, chat);  // chat, passed on to slot 2
  fake::Frame info = fake::Message(24, 80);
  std::memcpy(info.data() + 16, "Achtung", 8);
  fake::Deliver(1, info);  // info text, passed on
  fake::Frame pause = fake::Message32(7, 1);
  fake::Deliver(1, pause);  // pause, passed on, not back
  fake::Frame sample = fake::Message(9, 16);
  // An own sample has the 16-bit score at byte 12 and the tax rate at byte 14. It names no player
  // here, so the host files it under the sender's.
  Net_Write16(sample.data() + 12, 321);
  sample[14] = 25;
  fake::Deliver(1, sample);
  Net_Poll();
  EXPECT_EQ(g_Session.slots[1].state, 3);
  EXPECT_EQ(g_Slots.slots[1].ready, 1);
  EXPECT_EQ(g_Captured.slotMessages, 1);
  EXPECT_EQ(g_Captured.chatSlot, 1);  // the lobby names the sender
  EXPECT_EQ(g_Captured.chatText, "hallo");
  EXPECT_EQ(g_Captured.ticker, "Achtung");
  EXPECT_EQ(g_Captured.pause, 1);
  EXPECT_EQ(g_Game.pauseFlag, 1);
  EXPECT_EQ(g_Net.samples.score[2], 321);
  EXPECT_EQ(g_Net.samples.taxRate[2], 25);
  // The first two frames to a client belong to its joining (types 26 and 15) and are skipped.
  // After them the sender gets its pong and no echo of its chat, info text or pause.
  const std::vector<int> toSender = fake::SentTypes(1);
  EXPECT_EQ(std::vector<int>(toSender.begin() + 2, toSender.end()), std::vector<int>{13});
  // The pong returns the ping's own word.
  EXPECT_EQ(Net_Read32(fake::PeerOf(1).sent.back().data() + 12), 4242u);
  // Passed on in the order of arrival. Slot state, lobby data, ping and sample stay with the host.
  const std::vector<int> toOther = fake::SentTypes(2);
  EXPECT_EQ(std::vector<int>(toOther.begin() + 2, toOther.end()), (std::vector<int>{20, 24, 7}));
  // Put back by hand, because HostileMessagesAreRefused expects this flag at 0.
  g_Game.pauseFlag = 0;
}

// An open lobby answers the query with 1 and moves the slot to state 2; a closed one answers 0 and
// leaves the state alone. A quit then frees the slot.
TEST_F(MessageTableTest, LobbyQueryAndQuit) {
  fake::HostWithClients(1);
  fake::Deliver(1, fake::Message(17, 12));
  Net_Poll();
  EXPECT_EQ(Net_Read32(fake::PeerOf(1).sent.back().data() + 12), 1u);
  EXPECT_EQ(g_Session.slots[1].state, 2);
  g_Net.lobbyState = kLobbyClosed;
  // State 3, not 2, so that a closed lobby that still wrote 2 would show.
  g_Session.slots[1].state = 3;
  fake::Deliver(1, fake::Message(17, 12));
  Net_Poll();
  EXPECT_EQ(fake::PeerOf(1).sent.back()[8], 18);
  EXPECT_EQ(Net_Read32(fake::PeerOf(1).sent.back().data() + 12), 0u);
  EXPECT_EQ(g_Session.slots[1].state, 3);
  fake::Deliver(1, fake::Message(6, 12));
  Net_Poll();
  // inUse reads the other way round from its name: 0 is a taken slot, 0xFF a free one.
  EXPECT_EQ(g_Session.slots[1].inUse, 0xFF);
}

TEST_F(MessageTableTest, ClientReceivesTheHostTypes) {
  fake::AcceptedClient(1);
  Net_SetUiHooks(CapturingHooks());
  fake::Deliver(0, fake::Message(11, 196));
  fake::Deliver(0, fake::Message32(18, 1));
  fake::Deliver(0, fake::Message(19, 12));
  fake::Deliver(0, fake::Message(3, 12));
  fake::Deliver(0, fake::Message(23, 12));
  fake::Deliver(0, fake::Message(25, 12));
  // Four 16-bit scores fill bytes 12 to 19, and the last four bytes hold one tax rate per player.
  fake::Frame samples = fake::Message(8, 24);
  for (int p = 0; p < 4; ++p)
    Net_Write16(samples.data() + 12 + 2 * p, static_cast<uint16_t>(100 + p));
  fake::Deliver(0, samples);
  // Four count bytes at 12 to 15, then 4 bytes for each pair. Counts of 1, 0, 1, 0 make two pairs,
  // so 16 + 8 bytes.
  fake::Frame targets = fake::Message(22, 16 + 8);
  targets[12] = 1;
  targets[14] = 1;
  fake::Deliver(0, targets);
  // Must be set before the poll, which compares it with each sample's player: 102 arrives for
  // player 2 and is dropped.
  g_Sim.localPlayer = 2;
  Net_Poll();
  EXPECT_EQ(g_Captured.lobbyMessages, 1);
  EXPECT_EQ(g_Net.lobbyAnswer, 1);
  EXPECT_EQ(g_Net.lobbyState, kLobbyClosed);
  EXPECT_EQ(g_Game.menuFlag, 0);
  EXPECT_EQ(g_Captured.closed, 1);
  EXPECT_EQ(g_Net.startReceived, 1);
  EXPECT_EQ(g_Session.hostEndedGame, 1);
  EXPECT_EQ(g_Net.backToMenu, 1);
  EXPECT_EQ(g_Net.samples.score[1], 101);
  EXPECT_EQ(g_Net.samples.score[2], 0);  // the local player's own is not taken
  EXPECT_EQ(g_Net.refusedMessages, 0);
  // The host's leave gets a poll of its own, after the checks on the earlier messages have been
  // made.
  fake::Deliver(0, fake::Message(14, 12));
  Net_Poll();
  EXPECT_EQ(g_Session.sessionLost, 1);
  // The poll above left this at 0; back to 1 for whatever runs next.
  g_Game.menuFlag = 1;
}

// A client's messages all go to peer 0, the host, so the frames lie in the order of the calls and
// are checked by index.
TEST_F(MessageTableTest, SendersBuildTheirMessages) {
  fake::AcceptedClient(1);
  Net_SendSlotState(4);
  Net_SessionSendQuit();
  Net_SendPause(1);
  Net_SendInfoText(std::string(100, 'a').c_str());
  Net_SendChat(std::string(300, 'b').c_str());
  Net_SendLobbyData();
  const std::vector<fake::Frame>& sent = fake::PeerOf(0).sent;
  ASSERT_EQ(sent.size(), 7u);  // the mode answer first
  EXPECT_EQ(sent[1][8], 2);
  EXPECT_EQ(Net_Read32(sent[1].data() + 12), 4u);
  EXPECT_EQ(sent[2].size(), 12u);
  EXPECT_EQ(sent[3].size(), 16u);
  ASSERT_EQ(sent[4].size(), 80u);
  // The info text names its sender's slot, which is 1 here.
  EXPECT_EQ(Net_Read32(sent[4].data() + 12), 1u);
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(sent[4].data() + 16)), 63u);
  // 300 characters are cut to 254, and the count of 255 includes the terminator.
  ASSERT_EQ(sent[5].size(), 16u + 255u);
  EXPECT_EQ(Net_Read32(sent[5].data() + 12), 255u);
  EXPECT_EQ(sent[5].back(), 0);
  EXPECT_EQ(sent[6].size(), 48u);
}

// Hostile messages: each is refused, counted, and changes nothing the test looks at.
struct Hostile {
  const char* what;
  // True sends the frame from client 1 to a host, false from the host to an accepted client.
  bool toHost;
  fake::Frame frame;
};

// Builds the table, frames for the host first. Where a frame is wrong in content, its other fields
// are kept valid where possible, so that the check named in the text is the one that has to refuse
// it.
std::vector<Hostile> HostileMessages() {
  std::vector<Hostile> list;
  auto add = [&list](const char* what, bool toHost, fake::Frame f) {
    list.push_back({what, toHost, std::move(f)});
  };
  add("type 0", true, fake::Message(0, 12));
  add("type 30", true, fake::Message(30, 12));
  // A slot state is 16 bytes. Both 12 and 20 must fail, so the length has to match exactly, not
  // just suffice.
  add("short slot state", true, fake::Message(2, 12));
  add("long slot state", true, fake::Message(2, 20));
  add("slot state 9", true, fake::Message32(2, 9));
  add("set-up sent to the host", true, fake::Message(1, 4448));
  add("batch sent to the host", true, fake::Message(4, 16));
  add("join accepted sent to the host", true, fake::Message32(15, 1));
  add("leave sent to the host", true, fake::Message(14, 12));
  // A client may send this type, but its one question was answered while joining, so a second
  // answer is refused.
  add("unasked mode answer", true, fake::Message32(27, 3));
  add("pause 7", true, fake::Message32(7, 7));
  fake::Frame chat = fake::Message(20, 16 + 4);
  // The count agrees with the frame; just the terminator is missing.
  Net_Write32(chat.data() + 12, 4);
  std::memcpy(chat.data() + 16, "abcd", 4);  // no terminator
  add("unterminated chat", true, chat);
  fake::Frame chat2 = fake::Message(20, 16 + 4);
  Net_Write32(chat2.data() + 12, 900);
  add("chat count past the frame", true, chat2);
  fake::Frame info = fake::Message(24, 80);
  std::memset(info.data() + 16, 'x', 64);
  add("unterminated info text", true, info);
  fake::Frame targets = fake::Message(21, 16 + 4);
  targets[12] = 1;
  // Count and length agree for one pair, which leaves the player as the fault: slot 1 plays 2.
  targets[13] = 3;  // not the sender's player
  add("targets of another player", true, targets);
  fake::Frame targets2 = fake::Message(21, 16);
  // 200 pairs would need 816 bytes, and this frame ends after 16.
  targets2[12] = 200;
  add("target count past the frame", true, targets2);
  fake::Frame event = fake::Message(5, 12 + 12);
  event[12 + 4] = 9;         // research
  // An event starts right after the header, with its kind at byte 4 and its owner in the low bits
  // of byte 6.
  event[12 + 6] = 0x30 | 1;  // owner: player 1, the sender plays 2
  event[12 + 7] = 95;
  event[12 + 8] = 95;
  event[12 + 9] = 1;
  add("forged owner", true, event);
  fake::Frame event2 = fake::Message(5, 12 + 24);
  event2[12 + 4] = 0;  // build
  // The owner is the sender's own player 2, so the cell has to be what is refused.
  event2[12 + 6] = 0x08 | 2;
  event2[12 + 7] = 0xFF;
  Net_Write16(event2.data() + 20, 0);
  Net_Write16(event2.data() + 22, 31);  // cell x past the grid
  Net_Write16(event2.data() + 28, 2);
  add("build outside the grid", true, event2);
  fake::Frame event3 = fake::Message(5, 12 + 12);
  event3[12 + 4] = 7;  // player left: only the host says so
  event3[12 + 5] = 6;
  event3[12 + 6] = 0x22;
  add("player-left from a client", true, event3);
  fake::Frame event4 = fake::Message(5, 12 + 16);
  // The forged research event above is 12 bytes long; this one has the right owner but 16 bytes.
  event4[12 + 4] = 9;  // research event of the wrong length
  event4[12 + 6] = 0x32;
  add("event of the wrong length", true, event4);
  add("ping too short", true, fake::Message(12, 12));
  add("client event to a client", false, fake::Message(5, 20));
  add("lobby data to a client", false, fake::Message(10, 48));
  add("mode answer to a client", false, fake::Message32(27, 3));
  add("join accepted outside a join", false, fake::Message32(15, 2));
  fake::Frame setup = fake::Message(1, 4448);
  add("set-up without players", false, setup);
  fake::Frame batch = fake::Message(4, 16);
  // The test sets releasedTick to 8, which makes 16 the next turn.
  Net_Write32(batch.data() + 12, 40);  // not the next turn
  add("batch out of turn", false, batch);
  fake::Frame batch2 = fake::Message(4, 16 + 12);
  // The right turn this time, so the event's kind decides.
  Net_Write32(batch2.data() + 12, 16);
  batch2[16 + 4] = 13;  // a timer: never sent
  add("batch with a kind never sent", false, batch2);
  fake::Frame all = fake::Message(22, 16);
  // As a signed byte 0xF0 is -16; added into a total it could make a wrong length look right.
  all[12] = 0xF0;  // a negative count
  add("negative target count", false, all);
  fake::Frame info2 = fake::Message(24, 80);
  Net_Write32(info2.data() + 12, 9);
  add("info text naming slot 9", false, info2);
  return list;
}

// Every case gets a session of its own. The table relies on the values set here: slot 1 playing 2
// for the owner checks, and releasedTick 8 for the batches.
TEST_F(MessageTableTest, HostileMessagesAreRefused) {
  for (const Hostile& h : HostileMessages()) {
    SCOPED_TRACE(h.what);
    fake::Reset();
    if (h.toHost) {
      fake::HostWithClients(1);
      g_Session.slots[1].playerIndex = 2;
      g_Sim.matchRunning = 1;
      fake::Deliver(1, h.frame);
    } else {
      fake::AcceptedClient(1);
      g_Session.releasedTick = 8;
      fake::Deliver(0, h.frame);
    }
    const int before = g_Net.refusedMessages;
    // Joining has already sent frames, so the check is that the number does not grow.
    const size_t sent = fake::PeerOf(h.toHost ? 1 : 0).sent.size();
    Net_Poll();
    EXPECT_EQ(g_Net.refusedMessages, before + 1);
    // A fill of just the header means that no event from the frame reached the outgoing batch.
    EXPECT_EQ(Net_BatchFill(), kBatchHeader);
    EXPECT_EQ(Net_PendingBatches(), 0);
    EXPECT_EQ(g_Session.setupReceived, 0);
    if (h.toHost) {
      EXPECT_EQ(g_Session.slots[1].state, 1);
      EXPECT_EQ(fake::PeerOf(1).sent.size(), sent);
    }
    EXPECT_EQ(g_Game.pauseFlag, 0);
    fake::TearDown();
  }
}

}  // namespace

namespace {

TEST_F(MessageTableTest, JoinAnswerNamingABadSlotIsRefused) {
  Net_SessionStartClient();
  // Fixes the socket the join will get, so that answers can wait on it beforehand.
  fake::S().nextSocket = 70;
  Net_SearchLanGames();
  // A client can hold slots 1 to 3: 0 is the host's, 4 and 7 are past the end, and 0xFFFFFFFF
  // would be -1 if read as signed. A refused answer does not end the wait, so all four are
  // counted.
  for (const uint32_t bad : {0u, 4u, 7u, 0xFFFFFFFFu})
    fake::S().peers[70].inbound.push_back(fake::Message32(15, bad));
  EXPECT_EQ(Net_JoinGame(0, "Talvar", 1), 1);  // no valid answer within the wait
  EXPECT_EQ(g_Net.refusedMessages, 4);
  EXPECT_EQ(g_Slots.ownSlot, 0);
  for (const SetupSlot& s : g_Slots.slots) EXPECT_EQ(s.occupied, 0);
}

}  // namespace
