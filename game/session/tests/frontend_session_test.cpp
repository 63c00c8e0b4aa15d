// What the front end reaches of the session through its seams, with the session installed over
// the test's transport: the lobby's start, kick and ready calls, the statistics screen's result
// records and the host's back-to-menu message that starts a client's countdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/session/tests/fake_transport.h"
#include "game/widgets/frontend_neighbours.h"
#include "game/widgets/frontend_session_services.h"

using namespace session;

namespace {

class FrontendSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { fake::Reset(); }
  void TearDown() override { fake::TearDown(); }
};

TEST_F(FrontendSessionTest, HostStartsAndKicksThroughTheLobbyCalls) {
  fake::HostWithClients(2);
  g_Net.lobbyState = kLobbyOpen;
  fe::Lobby_KickSlot(2);
  EXPECT_EQ(g_Session.slots[2].inUse, 0xFF);
  EXPECT_EQ(g_Session.slots[2].occupied, 0);
  fe::Lobby_CloseForStart();
  EXPECT_EQ(g_Net.lobbyState, kLobbyClosed);
  EXPECT_EQ(fake::SentTypes(1).back(), 19);
}

TEST_F(FrontendSessionTest, ClientSendsItsReadyStateAndAsksTheHost) {
  fake::AcceptedClient(1);
  fe::Lobby_SendSlotState(kSlotReady);
  const fake::Frame& state = fake::PeerOf(0).sent.back();
  EXPECT_EQ(state[8], 2);
  EXPECT_EQ(Net_Read32(state.data() + 12), static_cast<uint32_t>(kSlotReady));
  EXPECT_EQ(fe::Lobby_QueryHostState(), -1);  // the host never answers
  const std::vector<int> types = fake::SentTypes(0);
  EXPECT_EQ(std::count(types.begin(), types.end(), 17), 1);
}

TEST_F(FrontendSessionTest, ClientsCountdownStartsWithTheHostsMessageAndEndsWithTheLevel) {
  fake::AcceptedClient(1);
  EXPECT_EQ(Session_BackToMenuArrived(), 0);
  fake::Deliver(0, fake::Message(25, 12));
  Net_Poll();
  EXPECT_EQ(Session_BackToMenuArrived(), 1);
  // The next network level: the old message no longer starts a countdown.
  g_Session.setupReceived = 1;
  Net_AwaitSetup();
  EXPECT_EQ(Session_BackToMenuArrived(), 0);
  // Nor does one that arrived before the session ended, in a local game afterwards.
  fake::Deliver(0, fake::Message(25, 12));
  Net_Poll();
  Net_SessionEnd();
  EXPECT_EQ(Session_BackToMenuArrived(), 0);
}

TEST_F(FrontendSessionTest, OnlyTheHostSendsBackToMenu) {
  fake::HostWithClients(2);
  Session_SendBackToMenu();
  EXPECT_EQ(fake::SentTypes(1).back(), 25);
  EXPECT_EQ(fake::SentTypes(2).back(), 25);
  fake::TearDown();
  fake::Reset();
  fake::AcceptedClient(1);
  const size_t before = fake::PeerOf(0).sent.size();
  Session_SendBackToMenu();
  EXPECT_EQ(fake::PeerOf(0).sent.size(), before);
}

TEST_F(FrontendSessionTest, StatisticsShowTheExchangedRecords) {
  fake::AcceptedClient(3);
  fake::Frame all = fake::Message(29, 284);
  for (int s = 0; s < 4; ++s) {
    uint8_t* r = all.data() + 12 + 68 * s;
    std::snprintf(reinterpret_cast<char*>(r), 24, "Spieler %d", s);
    Net_Write32(r + 24, static_cast<uint32_t>(100 * s));  // damage dealt
    Net_Write32(r + 40, 3u);                              // the figure no rule fills
    Net_Write32(r + 44, static_cast<uint32_t>(60 + s));   // time survived
    Net_Write32(r + 52, static_cast<uint32_t>(-1));       // castle worth
    Net_Write16(r + 60, static_cast<uint16_t>(20 + s));   // shots
    Net_Write16(r + 62, static_cast<uint16_t>(10 + s));   // hits
    Net_Write16(r + 64, static_cast<uint16_t>(-5));       // population
    Net_Write16(r + 66, 7);                               // population lost
  }
  std::memset(all.data() + 12 + 68 * 2, 'n', 24);  // an unterminated name
  fake::Deliver(0, all);
  Net_ExchangeOwnResult();
  MatchResult r{};
  ASSERT_EQ(Results_GetRecord(1, &r), 1);
  EXPECT_STREQ(r.name, "Spieler 1");
  EXPECT_EQ(r.damageDealt, 100);
  EXPECT_EQ(r.unusedFigure, 3);
  EXPECT_EQ(r.timeSurvived, 61);
  EXPECT_EQ(r.castleWorth, -1);
  EXPECT_EQ(r.shots, 21);
  EXPECT_EQ(r.hits, 11);
  EXPECT_EQ(r.population, -5);
  EXPECT_EQ(r.populationLost, 7);
  ASSERT_EQ(Results_GetRecord(2, &r), 1);
  EXPECT_EQ(std::strlen(r.name), 23u);
  EXPECT_EQ(Results_GetRecord(4, &r), 0);
  EXPECT_EQ(Results_GetRecord(-1, &r), 0);
  EXPECT_EQ(r.shots, 0);
}

TEST_F(FrontendSessionTest, LocalGameShowsThePlayersOwnFigures) {
  for (int p = 0; p < 4; ++p) g_LevelRecords[0].platform[p] = p == 2 ? 0xFF : 0;
  std::strcpy(g_PlayerNames[1], "Gunhild");
  g_Players[1].hits = 9;
  g_Players[1].shotsFired = 30;
  Results_FillFromPlayers();
  MatchResult r{};
  ASSERT_EQ(Results_GetRecord(1, &r), 1);
  EXPECT_STREQ(r.name, "Gunhild");
  EXPECT_EQ(r.hits, 9);
  EXPECT_EQ(r.shots, 30);
  EXPECT_EQ(g_Session.slots[2].slotKind, kKindNone);
}

}  // namespace
