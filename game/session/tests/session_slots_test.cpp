// Slots, hosting, joining and accepting, the keep-alive, time-outs and the send queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/session/tests/fake_transport.h"
#include "game/sim/level_record.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/profile_file.h"
#include "game/sim/slot_table.h"

using namespace session;

namespace {

// Follows the session's slots from hosting or joining to time-out, kick and close, on a fake
// transport whose clock moves by fake::Sleep instead of real waiting. A slot is spread over three
// places that change separately: g_Session holds its use, player and times, g_Slots its name and
// kind, and Net_Connection its socket. Time-driven work happens inside a call, so tests move the
// clock and then run Net_Poll or Net_AcceptClient before they look. A taken slot has inUse 0 and a
// free one 0xFF.
class SessionSlotsTest : public ::testing::Test {
 protected:
  void SetUp() override { fake::Reset(); }
  void TearDown() override { fake::TearDown(); }
};

TEST_F(SessionSlotsTest, ResetSlotLeavesTheConnection) {
  Net_HostGame("Quendel", 0);
  PlayerSlot& s = g_Session.slots[2];
  const SetupSlot& t = g_Slots.slots[2];
  s.playerIndex = 3;
  Net_Connection(2).socket = 77;
  // Clears the slot in both records but keeps the socket, so whoever frees a slot has to close its
  // connection separately.
  Net_ResetSlot(2);
  EXPECT_EQ(s.inUse, 0xFF);
  EXPECT_EQ(t.nameSource, -1);
  EXPECT_EQ(t.slotKind, -1);
  EXPECT_EQ(s.playerIndex, -1);
  EXPECT_EQ(t.spareByte, 0xFF);
  EXPECT_EQ(s.peerAddress, 0xFFFFFFFFu);
  EXPECT_EQ(s.lastReceiveMs, 0xFFFFFFFFu);
  EXPECT_EQ(s.state, 1);
  EXPECT_EQ(Net_Connection(2).socket, 77);
  // 77 was never opened, so it goes back to -1, no connection, before the fixture tears the
  // session down.
  Net_Connection(2).socket = -1;
}

// Phrase 469 is the whole title when there is no name, 470 the ending for most names, and 471 the
// one for a name that ends in s: "Hans" gives "Hans' Spiel", not "Hanss Spiel".
TEST_F(SessionSlotsTest, DescriptionSuffixFollowsTheName) {
  // The phrase table is shared by the whole program, so its entries are saved here and put back at
  // the end.
  const char* saved[3] = {g_PhraseTable[469], g_PhraseTable[470], g_PhraseTable[471]};
  g_PhraseTable[469] = "Neues Spiel";
  g_PhraseTable[470] = "s Spiel";
  g_PhraseTable[471] = "' Spiel";
  char out[kDescriptionSize];
  Net_BuildDescription("Quendel", out);
  EXPECT_STREQ(out, "Quendels Spiel");
  Net_BuildDescription("Hans", out);
  EXPECT_STREQ(out, "Hans' Spiel");
  Net_BuildDescription("", out);
  EXPECT_STREQ(out, "Neues Spiel");
  for (int i = 0; i < 3; ++i) g_PhraseTable[469 + i] = saved[i];
}

TEST_F(SessionSlotsTest, HostingSetsTheRoleAndTheLobby) {
  ASSERT_EQ(Net_HostGame("Quendel", 4), 0);
  EXPECT_EQ(g_Sim.sessionRole, kRoleHost);
  EXPECT_EQ(g_Net.lobbyState, kLobbyOpen);
  EXPECT_EQ(g_Slots.ownSlot, 0);
  EXPECT_EQ(g_Session.slots[0].inUse, 0);
  // The 4 passed to Net_HostGame is kept as the slot's name source; the next test follows it to
  // the profile.
  EXPECT_EQ(g_Slots.slots[0].nameSource, 4);
  EXPECT_NE(g_Net.message, nullptr);
  EXPECT_NE(Net_Batch(), nullptr);
  Net_SessionEnd();
  EXPECT_EQ(g_Sim.sessionRole, kRoleLocal);
  EXPECT_EQ(g_Net.message, nullptr);
  Net_SessionEnd();  // nothing is freed twice
}

// The lobby's slots are reset after hosting; the host still plays under its profile's name,
// and a client, which is told that name, gives the host's player the same bytes.
TEST_F(SessionSlotsTest, TheHostPlaysUnderItsProfilesNameAfterTheLobbyReset) {
  // Clears the whole field first, so no tail of an earlier, longer name is left to upset the byte
  // comparison below.
  std::memset(g_Profile.names[4], 0, sizeof g_Profile.names[4]);
  std::strcpy(g_Profile.names[4], "Quendel");
  ASSERT_EQ(Net_HostGame("Quendel", 4), 0);
  g_Net.hostFlag = 1;
  Net_SessionResetLobbySlots("Quendel", 4, "Niemand");
  EXPECT_EQ(g_Slots.slots[0].nameSource, 4);
  EXPECT_STREQ(g_Slots.slots[1].name, "Niemand");
  EXPECT_EQ(g_Slots.slots[1].nameSource, -1);
  // Slot 0 plays player 1, so the name has to be filed under the player, not under the slot.
  g_Session.slots[0].playerIndex = 1;
  Players_FillNames(g_Slots.slots, g_Session.slots);
  EXPECT_STREQ(g_PlayerNames[1], "Quendel");

  char onTheHost[sizeof g_PlayerNames[1]];
  std::memcpy(onTheHost, g_PlayerNames[1], sizeof onTheHost);
  // Spoils every byte, so the comparison passes only if the second fill writes the whole field,
  // tail included, and not just the visible letters.
  std::memset(g_PlayerNames[1], 0x55, sizeof g_PlayerNames[1]);
  g_Slots.slots[0].nameSource = -2;  // what the lobby message makes of it on a client
  Players_FillNames(g_Slots.slots, g_Session.slots);
  EXPECT_EQ(std::memcmp(g_PlayerNames[1], onTheHost, sizeof onTheHost), 0);
  // Undoes the player number and the host flag by hand before the session ends.
  g_Session.slots[0].playerIndex = -1;
  g_Net.hostFlag = 0;
  Net_SessionEnd();
}

TEST_F(SessionSlotsTest, FailedStartLeavesALocalGame) {
  // Makes the transport's start fail, for hosting and for the client alike. Both return 1 instead
  // of 0 and must not leave a network role behind.
  fake::S().initResult = 200;
  EXPECT_EQ(Net_HostGame("Quendel", 0), 1);
  EXPECT_EQ(Net_SessionStartClient(), 1);
  EXPECT_EQ(g_Sim.sessionRole, kRoleLocal);
  // Ending a session that never started must be harmless too.
  Net_SessionEnd();
  EXPECT_EQ(g_Sim.sessionRole, kRoleLocal);
}

// Accepting takes two steps. Net_AcceptClient takes the connection and asks for the mode (26);
// Net_Poll reads the answer (27) and, if it matches the host's mode 3, sends the acceptance (15)
// with the slot number.
TEST_F(SessionSlotsTest, AcceptedClientGetsItsSlot) {
  Net_HostGame("Quendel", 0);
  g_Net.netMode = 3;
  fake::S().joiners.push_back(0x0200007F);
  EXPECT_EQ(Net_AcceptClient(), 1);  // asked, not answered yet: the host's frame goes on
  EXPECT_EQ(fake::SentTypes(1), std::vector<int>{26});
  fake::Deliver(1, fake::Message32(27, 3));
  Net_Poll();
  EXPECT_EQ(fake::SentTypes(1), (std::vector<int>{26, 15}));
  EXPECT_EQ(Net_Read32(fake::PeerOf(1).sent[1].data() + 12), 1u);
  EXPECT_EQ(g_Session.slots[1].inUse, 0);
  EXPECT_EQ(g_Slots.slots[1].slotKind, -2);
  EXPECT_EQ(g_Slots.slots[1].nameSource, -2);
  EXPECT_EQ(g_Session.slots[1].peerAddress, 0x0200007Fu);
}

TEST_F(SessionSlotsTest, WrongModeOrSilenceIsRefused) {
  Net_HostGame("Quendel", 0);
  g_Net.netMode = 3;
  fake::S().joiners.push_back(0x0200007F);
  Net_AcceptClient();
  // Noted before the refusal, so the closed peer can still be looked up afterwards.
  const int socket = Net_Connection(1).socket;
  fake::Deliver(1, fake::Message32(27, 0));
  Net_Poll();
  EXPECT_EQ(fake::S().peers.count(socket), 0u);  // refused and closed
  EXPECT_EQ(g_Session.slots[1].inUse, 0xFF);

  fake::S().joiners.push_back(0x0300007F);
  Net_AcceptClient();
  // The slot is held from the moment the question is sent, not from the answer.
  ASSERT_EQ(g_Session.slots[1].inUse, 0);
  // One millisecond past the time allowed. It is the next Net_AcceptClient, not a poll, that gives
  // up on the silent client.
  fake::Sleep(kModeAnswerMs + 1);
  Net_AcceptClient();
  EXPECT_EQ(g_Session.slots[1].inUse, 0xFF);
  EXPECT_EQ(Net_Connection(1).socket, -1);
}

TEST_F(SessionSlotsTest, SecondConnectionFromOneAddressIsClosedSilently) {
  fake::HostWithClients(1);
  fake::S().joiners.push_back(0x0200007F);
  // Counted while the second connection is still waiting. The same number afterwards means it was
  // taken and closed again, and slot 2 stays free.
  const size_t peers = fake::S().peers.size();
  EXPECT_EQ(Net_AcceptClient(), 1);
  EXPECT_EQ(fake::S().peers.size(), peers);
  EXPECT_EQ(g_Session.slots[2].inUse, 0xFF);
}

// Slot 0 is the host's, so slots 1 to 3 are all there is for clients.
TEST_F(SessionSlotsTest, FourthClientIsRefused) {
  fake::HostWithClients(3);
  for (int s = 1; s <= 3; ++s) EXPECT_EQ(g_Session.slots[s].inUse, 0);
  fake::S().joiners.push_back(0x0900007F);
  EXPECT_EQ(Net_AcceptClient(), 1);
  EXPECT_EQ(fake::S().peers.size(), 3u);  // the new connection is gone again
}

TEST_F(SessionSlotsTest, ClientJoinsAndIsRefused) {
  fake::AcceptedClient(2);
  EXPECT_EQ(g_Slots.ownSlot, 2);
  EXPECT_EQ(g_Net.lobbyState, kLobbyOpen);
  EXPECT_EQ(g_Slots.slots[2].slotKind, -2);
  EXPECT_STREQ(g_Slots.slots[2].name, "Talvar");
  EXPECT_EQ(fake::SentTypes(0), std::vector<int>{27});

  // Starts afresh for the second half, where the host answers with a refusal (16).
  fake::Reset();
  Net_SessionStartClient();
  // The socket number is set first, so the refusal can already wait on the connection the join is
  // about to open.
  fake::S().nextSocket = 60;
  fake::S().peers[60].inbound.push_back(fake::Message(16, 12));
  Net_SearchLanGames();
  EXPECT_EQ(Net_JoinGame(0, "Talvar", 1), 1);
  EXPECT_EQ(g_Slots.ownSlot, 0);
  // A refused join gives back the host's slot and closes the connection, so another join can
  // follow.
  EXPECT_EQ(g_Session.slots[0].inUse, 0xFF);
  EXPECT_EQ(Net_Connection(0).socket, -1);
}

// A joining client and a host whose lobby takes the connection, asks for the mode and answers at
// the given times after the connect (0: never); returns Net_JoinGame's result and how long the
// join waited.
struct JoinRun {
  // -1 is neither the success (0) nor the failure (1) that Net_JoinGame returns.
  int result = -1;
  uint32_t waited = 0;
};
// Frames in `later` arrive when the fake clock reaches their time, so the host's delays cost no
// real time. The times count from before the search, and so does the wait returned.
JoinRun JoinWithHostAt(uint32_t queryAfter, uint32_t answerAfter) {
  Net_SessionStartClient();
  g_Net.netMode = 3;
  fake::S().nextSocket = 50;
  const uint32_t start = fake::Now();
  fake::Peer& host = fake::S().peers[50];
  if (queryAfter != 0) host.later.emplace_back(start + queryAfter, fake::Message(26, 12));
  if (answerAfter != 0) host.later.emplace_back(start + answerAfter, fake::Message32(15, 2));
  Net_SearchLanGames();
  JoinRun run;
  run.result = Net_JoinGame(0, "Talvar", 1);
  run.waited = fake::Now() - start;
  return run;
}

// The host takes a waiting connection on its own lobby frames, and a host's frames may run late
// (a busy machine): the join waits for the host's query, then for its answer within the window
// the host itself allows from that query.
TEST_F(SessionSlotsTest, AJoinWaitsForAHostThatTakesTheConnectionLate) {
  // The answer comes 300 ms after the query, which is inside the window although the query itself
  // took 8 seconds.
  const JoinRun run = JoinWithHostAt(8000, 8300);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(g_Slots.ownSlot, 2);
  EXPECT_EQ(g_Net.lobbyState, kLobbyOpen);
  EXPECT_EQ(g_Slots.slots[2].slotKind, -2);
  // The 250 ms allow for the time between the answer's arrival and the join noticing it.
  EXPECT_LE(run.waited, 8300u + 250u);
  // The host heard the mode answer, and nothing said the join was given up.
  const std::vector<int> sent = fake::SentTypes(0);
  // Type 27 is the mode answer. Type 6, a quit, would mean that the client had given up on the
  // way.
  EXPECT_NE(std::find(sent.begin(), sent.end(), 27), sent.end());
  EXPECT_EQ(std::find(sent.begin(), sent.end(), 6), sent.end());
  EXPECT_EQ(Net_Connection(0).socket, 50);
}

// The query at 3000 starts the window: the host's kModeAnswerMs and one second more, so the join
// ends between 3000 + kModeAnswerMs + 1000 and 250 ms later. The last case answers 500 ms after
// the window's end and is too late.
TEST_F(SessionSlotsTest, AJoinGivesUpWhenTheHostsAnswerWindowAfterItsQueryHasPassed) {
  const JoinRun run = JoinWithHostAt(3000, 0);
  EXPECT_EQ(run.result, 1);
  EXPECT_GT(run.waited, 3000u + kModeAnswerMs + 1000u);
  EXPECT_LE(run.waited, 3000u + kModeAnswerMs + 1000u + 250u);
  EXPECT_EQ(g_Slots.ownSlot, 0);
  EXPECT_EQ(Net_Connection(0).socket, -1);
  // An answer after the window finds the join given up.
  EXPECT_EQ(JoinWithHostAt(3000, 3000 + kModeAnswerMs + 1500).result, 1);
}

// Without a query the answer window never starts, so the ordinary time-out ends the wait.
TEST_F(SessionSlotsTest, AJoinGivesUpOnAHostThatNeverTakesTheConnection) {
  const JoinRun run = JoinWithHostAt(0, 0);
  EXPECT_EQ(run.result, 1);
  EXPECT_GE(run.waited, static_cast<uint32_t>(kDefaultTimeoutMs));
  EXPECT_LE(run.waited, static_cast<uint32_t>(kDefaultTimeoutMs) + 250u);
  EXPECT_EQ(g_Slots.ownSlot, 0);
  EXPECT_EQ(g_Session.slots[0].inUse, 0xFF);
  EXPECT_EQ(Net_Connection(0).socket, -1);
  // A join that fails is not a lost session; the flag is for a connection that had been
  // established.
  EXPECT_EQ(g_Session.sessionLost, 0);
}

TEST_F(SessionSlotsTest, SilentClientIsPingedOnceThenDropped) {
  fake::HostWithClients(1);
  // Long enough for a ping but not for a time-out. The second poll must not ping again while
  // pingPending is set.
  fake::Sleep(2500);
  Net_Poll();
  Net_Poll();
  EXPECT_EQ(fake::SentTypes(1), (std::vector<int>{26, 15, 12}));
  EXPECT_EQ(g_Session.slots[1].pingPending, 1);
  // The pong clears the pending mark and counts as a sign of life, so the 20001 ms below are
  // measured from here.
  fake::Deliver(1, fake::Message32(13, fake::Now()));
  Net_Poll();
  EXPECT_EQ(g_Session.slots[1].pingPending, 0);
  fake::Sleep(20001);
  Net_Poll();
  EXPECT_EQ(g_Session.slots[1].inUse, 0xFF);
  EXPECT_EQ(Net_Connection(1).socket, -1);
}

// The shell moves the session's values on through its services; the installed session answers.
TEST_F(SessionSlotsTest, TheShellsCallsReachTheSessionsRecord) {
  // Everything is set to a value other than the expected one first, so a call that did nothing
  // would be noticed.
  g_Session.sessionLost = 1;
  g_Session.hostEndedGame = 1;
  g_Session.setupReceived = 1;
  g_Session.releasedTick = 72;
  Net_ForgetSetup();
  Net_ForgetLostSession();
  Net_ForgetHostEnd();
  Net_StartTurns();
  Net_SetTimeout(60000);
  EXPECT_EQ(g_Session.setupReceived, 0);
  EXPECT_EQ(g_Session.sessionLost, 0);
  EXPECT_EQ(g_Session.hostEndedGame, 0);
  // Turns start at kTurnTicks, not at 0.
  EXPECT_EQ(g_Session.releasedTick, kTurnTicks);
  EXPECT_EQ(g_Session.timeoutMs, 60000);

  Net_SetPorts(5100, 5101);
  EXPECT_EQ(g_Session.gamePort, 5100);
  EXPECT_EQ(g_Session.lanSearchPort, 5101);
  // A port that does not fit leaves the one in force.
  Net_SetPorts(0, 70000);
  // Port 0 is too low and 70000 is above 65535, the highest a port can be. The earlier ports stay.
  EXPECT_EQ(g_Session.gamePort, 5100);
  EXPECT_EQ(g_Session.lanSearchPort, 5101);

  MatchSetup setup;
  setup.slots[0].slotKind = kSetupHuman;
  setup.slots[2].slotKind = 3;
  Net_TakeSlotPlayers(setup);
  // Slots 0 and 2 have a kind and get players 1 and 3; the two left at their defaults get -1, no
  // player.
  const int expected[kPlayerSlots] = {1, -1, 3, -1};
  for (int s = 0; s < kPlayerSlots; ++s) EXPECT_EQ(g_Session.slots[s].playerIndex, expected[s]);
}

TEST_F(SessionSlotsTest, LevelTimeOutIsLonger) {
  fake::HostWithClients(1);
  // With 60 seconds allowed, 30000 ms of silence is fine. The second sleep makes it 60001 ms,
  // since the first poll does not restart the count.
  g_Session.timeoutMs = 60000;
  fake::Sleep(30000);
  Net_Poll();
  EXPECT_EQ(g_Session.slots[1].inUse, 0);
  fake::Sleep(30001);
  Net_Poll();
  EXPECT_EQ(g_Session.slots[1].inUse, 0xFF);
}

TEST_F(SessionSlotsTest, ClientLosingTheHostSetsTheLostFlag) {
  fake::AcceptedClient(1);
  // The host closes from its side; the client finds out at its next poll.
  fake::PeerOf(0).closed = true;
  Net_Poll();
  EXPECT_EQ(g_Session.sessionLost, 1);
  EXPECT_EQ(Net_Connection(0).socket, -1);
}

// The pause meets the blocked send and is queued. The chat has to queue behind it even if the
// connection would take it now, or it would overtake the pause. The poll then sends 7 before 20.
TEST_F(SessionSlotsTest, WouldBlockQueuesAndKeepsTheOrder) {
  fake::HostWithClients(1);
  fake::PeerOf(1).wouldBlock = 1;
  Net_SendPause(1);
  Net_SendChat("hallo");
  EXPECT_EQ(fake::SentTypes(1), (std::vector<int>{26, 15}));
  EXPECT_GT(Net_QueuedBytes(1), 0);
  EXPECT_EQ(g_Session.slots[1].inUse, 0);  // nothing sent, the stream intact: not lost
  Net_Poll();
  EXPECT_EQ(fake::SentTypes(1), (std::vector<int>{26, 15, 7, 20}));
  EXPECT_EQ(Net_QueuedBytes(1), 0);
}

TEST_F(SessionSlotsTest, OverfullQueueOrRealErrorLosesThePeer) {
  fake::HostWithClients(2);
  // So many refusals that every send in this test is blocked.
  fake::PeerOf(1).wouldBlock = 1 << 30;
  const std::string line(254, 'x');
  // A chat of 254 characters takes 271 bytes, so this many rounds are certain to pass the limit.
  // The loop stops as soon as the slot is lost.
  for (int i = 0; i < kSendQueueLimit / 200 + 10 && g_Session.slots[1].inUse == 0; ++i)
    Net_SendChat(line.c_str());
  EXPECT_EQ(g_Session.slots[1].inUse, 0xFF);
  // A real error loses the peer at the first send, without waiting for the queue to fill.
  fake::PeerOf(2).failSend = true;
  Net_SendPause(0);
  EXPECT_EQ(g_Session.slots[2].inUse, 0xFF);
}

TEST_F(SessionSlotsTest, DroppedLobbyClientFreesItsPlatform) {
  fake::HostWithClients(2);
  // Marks the platform as taken, so that its return to 0xFF can be seen; setupChanged records that
  // the lobby's setup is no longer the same.
  g_LevelRecords[0].platform[2] = 254;
  Net_DropClient(2);
  EXPECT_EQ(g_LevelRecords[0].platform[2], 0xFF);
  EXPECT_EQ(g_Net.setupChanged, 1);
}

// The frame types a peer had been sent at the moment its connection closed. They are copied then
// because a closed peer disappears from the fake, and its frames with it.
std::vector<int> g_TypesAtClose;

TEST_F(SessionSlotsTest, KickedClientHearsTheLeaveBeforeItsConnectionCloses) {
  fake::HostWithClients(2);
  const SessionTransport* fakeTransport = &Net_Transport();
  // A copy of the fake's functions with just the close replaced: it notes the frames sent so far
  // and then closes as usual. Static, because Net_SetTransport is given its address.
  static SessionTransport watched;
  watched = *fakeTransport;
  watched.closeConnect = [](void* com, Network_Connect* c) {
    // A connection that was never opened, or is already gone, has no frames to note.
    if (c->socket != -1 && fake::S().peers.count(c->socket) != 0) {
      for (const fake::Frame& f : fake::S().peers[c->socket].sent) g_TypesAtClose.push_back(f[8]);
    }
    return fake::CloseConnect(com, c);
  };
  Net_SetTransport(&watched);
  g_TypesAtClose.clear();
  const int before = static_cast<int>(fake::SentTypes(2).size());
  Net_KickClient(2);
  // Exactly one frame more than before the kick, and that one is the leave (14). Had the
  // connection closed first, the client would not have been told.
  ASSERT_EQ(static_cast<int>(g_TypesAtClose.size()), before + 1);
  EXPECT_EQ(g_TypesAtClose.back(), 14);
  EXPECT_EQ(Net_Connection(2).socket, -1);
  EXPECT_EQ(g_Session.slots[2].inUse, 0xFF);
  EXPECT_EQ(g_Session.slots[1].inUse, 0);  // the other client stays
  Net_KickClient(0);                       // never the host's own slot
  EXPECT_EQ(g_Session.slots[0].inUse, 0);
  // Puts the fake back before the fixture tears the session down, so later closes are not
  // recorded.
  Net_SetTransport(fakeTransport);
}

}  // namespace
