// What the front end reaches of the session through its seams, with the session installed over
// the test's transport: the lobby's start, kick and ready calls, the statistics screen's result
// records and the host's back-to-menu message that starts a client's countdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/core/session_services.h"
#include "game/frontend/frontend_install.h"
#include "game/session/tests/fake_transport.h"
#include "game/sim/level_record.h"
#include "game/sim/match_setup.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/session_hooks.h"
#include "game/sim/slot_table.h"
#include "game/widgets/frontend_neighbours.h"
#include "game/widgets/frontend_session_services.h"

using namespace session;

namespace {

class FrontendSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { fake::Reset(); }
  void TearDown() override { fake::TearDown(); }
};

// What the session told the lobby, one line per call.
std::vector<std::string> g_Told;

void Tell(const std::string& line) { g_Told.push_back(line); }
std::string N(int v) { return std::to_string(v); }

const widgets::LobbyHandlers kRecording = {
    [](int slot, const char* text) { Tell("chat " + N(slot) + " " + text); },
    [](int slot) { Tell("joined " + N(slot)); },
    [](int slot) { Tell("open " + N(slot)); },
    [] { Tell("closed"); },
};

std::vector<std::string> TakeTold() {
  std::vector<std::string> told;
  told.swap(g_Told);
  return told;
}

using Lines = std::vector<std::string>;

TEST_F(FrontendSessionTest, HostStartsAndKicksThroughTheLobbyCalls) {
  fake::HostWithClients(2);
  g_Net.lobbyState = kLobbyOpen;
  widgets::Lobby_KickSlot(2);
  EXPECT_EQ(g_Session.slots[2].inUse, 0xFF);
  EXPECT_EQ(g_Slots.slots[2].occupied, 0);
  widgets::Lobby_CloseForStart();
  EXPECT_EQ(g_Net.lobbyState, kLobbyClosed);
  EXPECT_EQ(fake::SentTypes(1).back(), 19);
}

TEST_F(FrontendSessionTest, ClientSendsItsReadyStateAndAsksTheHost) {
  fake::AcceptedClient(1);
  widgets::Lobby_SendSlotState(kSlotReady);
  const fake::Frame& state = fake::PeerOf(0).sent.back();
  EXPECT_EQ(state[8], 2);
  EXPECT_EQ(Net_Read32(state.data() + 12), static_cast<uint32_t>(kSlotReady));
  EXPECT_EQ(widgets::Lobby_QueryHostState(), -1);  // the host never answers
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
  EXPECT_EQ(g_Slots.slots[2].slotKind, kKindNone);
}

// The session changes the one slot table itself on every join, drop and reset; the lobby hears
// only of what its controls must show.
TEST_F(FrontendSessionTest, TheHostsSessionKeepsTheSlotTableAndTellsTheLobbyWhatItShows) {
  g_Told.clear();
  widgets::Net_SetLobbyHandlers(&kRecording);
  std::strcpy(g_Slots.slots[1].name, "alt");
  g_Slots.slots[1].slotKind = 3;
  Net_HostGame("Quendel", 2);
  EXPECT_EQ(TakeTold(), Lines{});
  EXPECT_EQ(g_Slots.ownSlot, 0);
  EXPECT_EQ(g_Slots.slots[0].nameSource, 2);
  EXPECT_STREQ(g_Slots.slots[1].name, "");
  EXPECT_EQ(g_Slots.slots[1].slotKind, kKindNone);
  widgets::Net_SetHostFlag(1);
  Net_SessionResetLobbySlots("Quendel", 2, "offen");
  EXPECT_EQ(TakeTold(), Lines{});
  EXPECT_STREQ(g_Slots.slots[0].name, "Quendel");
  EXPECT_EQ(g_Slots.slots[0].slotKind, kKindHuman);
  EXPECT_EQ(g_Slots.slots[0].occupied, 1);
  for (int s = 0; s < kPlayerSlots; ++s) EXPECT_EQ(g_Slots.slots[s].team, s) << s;
  for (int s = 1; s < kPlayerSlots; ++s) EXPECT_STREQ(g_Slots.slots[s].name, "offen") << s;
  // Slot 1 is closed in the lobby: the joiner takes slot 2.
  g_Slots.slots[1].computerNameChoice = -1;
  g_Net.netMode = 3;
  fake::S().joiners.push_back(0x0200007Fu);
  Net_AcceptClient();
  EXPECT_EQ(TakeTold(), Lines{});
  EXPECT_EQ(g_Session.slots[2].inUse, 0);
  EXPECT_EQ(g_Slots.slots[2].slotKind, kKindHuman);
  EXPECT_EQ(g_Slots.slots[2].occupied, 1);
  fake::Deliver(2, fake::Message32(27, 3));
  Net_Poll();
  EXPECT_EQ(TakeTold(), Lines{"joined 2"});
  EXPECT_EQ(g_Slots.slots[2].nameSource, -2);
  EXPECT_STREQ(g_Slots.slots[2].name, "");
  fake::Deliver(2, fake::Message32(2, kSlotReady));
  Net_Poll();
  EXPECT_EQ(TakeTold(), Lines{});
  EXPECT_EQ(g_Slots.slots[2].ready, 1);
  fake::Frame chat = fake::Message(20, 16 + 6);
  Net_Write32(chat.data() + 12, 6);
  std::memcpy(chat.data() + 16, "hallo", 6);
  fake::Deliver(2, chat);
  Net_Poll();
  EXPECT_EQ(TakeTold(), Lines{"chat 2 hallo"});
  // The joiner leaves the lobby: its slot is open again.
  fake::Deliver(2, fake::Message(6, 12));
  Net_Poll();
  EXPECT_EQ(TakeTold(), Lines{"open 2"});
  EXPECT_EQ(g_Slots.slots[2].slotKind, kKindNone);
  EXPECT_EQ(g_Slots.slots[2].occupied, 0);
  EXPECT_STREQ(g_Slots.slots[2].name, Phrase_Get(393));
  Net_SessionEnd();
  EXPECT_EQ(TakeTold(), Lines{});
  for (int s = 0; s < kPlayerSlots; ++s) {
    EXPECT_STREQ(g_Slots.slots[s].name, "") << s;
    EXPECT_EQ(g_Slots.slots[s].slotKind, kKindNone) << s;
    EXPECT_EQ(g_Slots.slots[s].ready, 0) << s;
    EXPECT_EQ(g_Slots.slots[s].team, s) << s;  // kept for the next lobby
  }
  EXPECT_EQ(g_Slots.ownSlot, 0);
  widgets::Net_SetLobbyHandlers(nullptr);
}

// The lobby's own readers of the lobby messages, behind the session's hooks.
class LobbyOrderTest : public FrontendSessionTest {
 protected:
  void SetUp() override {
    FrontendSessionTest::SetUp();
    Frontend_InstallSubsystem();
  }
  void TearDown() override {
    Frontend_Install(nullptr);
    Frontend_InstallHooks(nullptr);
    UiFrontendNeighbours_Install(nullptr);
    FrontendSessionTest::TearDown();
  }
};

// A client's lobby data (type 10): its name and faction, a human slot.
fake::Frame LobbyData(const char* name, uint8_t faction) {
  fake::Frame f = fake::Message(10, 48);
  std::memcpy(f.data() + 12, name, std::strlen(name) + 1);
  f[41] = faction;
  f[43] = static_cast<uint8_t>(-2);
  return f;
}

// The host's lobby info (type 11) with every slot's ready word 0, as a host that has not yet
// heard a client's ready sends it.
fake::Frame LobbyInfoWithNobodyReady() {
  fake::Frame f = fake::Message(11, 196);
  for (int s = 0; s < kPlayerSlots; ++s) f[12 + 36 * s + 28] = static_cast<uint8_t>(s);  // team
  Net_Write32(f.data() + 184, 5);  // a time limit of the counter's steps
  return f;
}

// The ready word comes with the slot state message only; the lobby data, in whatever order and
// poll it arrives, leaves it as it stands, so the host counts the client ready and lets the
// match start.
TEST_F(LobbyOrderTest, TheHostKeepsAClientsReadyWhicheverOrderItsReadyAndLobbyDataCome) {
  enum Order { kReadyFirst, kDataFirst, kDataReadyData, kReadyThenDataNextPoll };
  for (Order order : {kReadyFirst, kDataFirst, kDataReadyData, kReadyThenDataNextPoll}) {
    SCOPED_TRACE(order);
    fake::Reset();
    Frontend_InstallSubsystem();
    fake::HostWithClients(1);
    const fake::Frame ready = fake::Message32(2, kSlotReady);
    const fake::Frame data = LobbyData("guest", 2);
    switch (order) {
      case kReadyFirst:
        fake::Deliver(1, ready);
        fake::Deliver(1, data);
        break;
      case kDataFirst:
        fake::Deliver(1, data);
        fake::Deliver(1, ready);
        break;
      case kDataReadyData:
        fake::Deliver(1, data);
        fake::Deliver(1, ready);
        fake::Deliver(1, data);
        break;
      case kReadyThenDataNextPoll:
        fake::Deliver(1, ready);
        Net_Poll();
        fake::Deliver(1, data);
        break;
    }
    Net_Poll();
    EXPECT_EQ(g_Net.refusedMessages, 0);
    EXPECT_EQ(g_Slots.slots[1].ready, 1);
    EXPECT_EQ(g_Session.slots[1].state, kSlotReady);
    EXPECT_STREQ(g_Slots.slots[1].name, "guest");
    EXPECT_EQ(g_Slots.slots[1].factionChoice, 2);
    EXPECT_EQ(g_Slots.slots[1].slotKind, kKindHuman);
    // A later lobby data (the client changed its faction) keeps the ready too.
    fake::Deliver(1, LobbyData("guest", 3));
    Net_Poll();
    EXPECT_EQ(g_Slots.slots[1].ready, 1);
    EXPECT_EQ(g_Slots.slots[1].factionChoice, 3);
  }
}

// On the client the own slot's ready is its own word: the host's lobby info, which says nobody is
// ready when the host has not heard it yet, leaves it, before or after the ready.
TEST_F(LobbyOrderTest, AClientKeepsItsOwnReadyWhicheverOrderItAndTheHostsLobbyInfoCome) {
  for (bool infoFirst : {false, true}) {
    SCOPED_TRACE(infoFirst);
    fake::Reset();
    Frontend_InstallSubsystem();
    fake::AcceptedClient(1);
    ASSERT_EQ(g_Slots.ownSlot, 1);
    if (infoFirst) {
      fake::Deliver(0, LobbyInfoWithNobodyReady());
      Net_Poll();
    }
    widgets::Lobby_SendSlotState(kSlotReady);
    Slots_SetReady(1, 1);  // as the lobby's ready button does after sending it
    if (!infoFirst) {
      fake::Deliver(0, LobbyInfoWithNobodyReady());
      Net_Poll();
    }
    EXPECT_EQ(g_Net.refusedMessages, 0);
    EXPECT_EQ(g_Slots.slots[1].ready, 1);
    EXPECT_EQ(g_Slots.slots[1].slotKind, kKindHuman);
    EXPECT_STREQ(g_Slots.slots[1].name, "Talvar");
    const std::vector<int> sent = fake::SentTypes(0);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 2), 1);
  }
}

TEST_F(FrontendSessionTest, AJoiningClientTakesItsOwnSlotInTheTable) {
  fake::AcceptedClient(3);
  EXPECT_EQ(g_Slots.ownSlot, 3);
  EXPECT_EQ(::Net_OwnSlot(), 3);
  const SetupSlot& own = g_Slots.slots[3];
  EXPECT_STREQ(own.name, "Talvar");
  EXPECT_EQ(own.nameSource, 1);
  EXPECT_EQ(own.slotKind, kKindHuman);
  EXPECT_EQ(own.occupied, 1);
}

TEST_F(FrontendSessionTest, TheMatchTakesItsPlayersFromTheHandedSetUp) {
  fake::HostWithClients(1);
  const auto slot = [](int kind, int team, int faction, int computer, int multiplier,
                       const char* name, int nameSource) {
    SetupSlot s;
    s.slotKind = static_cast<int8_t>(kind);
    s.team = static_cast<uint8_t>(team);
    s.factionChoice = static_cast<uint8_t>(faction);
    s.computerNameChoice = static_cast<int8_t>(computer);
    s.startMultiplier = static_cast<uint8_t>(multiplier);
    std::strncpy(s.name, name, sizeof s.name - 1);
    s.nameSource = static_cast<int8_t>(nameSource);
    return s;
  };
  MatchSetup setup;
  setup.slots[0] = slot(kSetupHuman, 1, 2, 0, 3, "Quendel", 4);
  setup.slots[1] = slot(kSetupHuman, 0, 1, 0, 0, "Gast", -2);
  setup.slots[2] = slot(5, 1, 0, 2, 1, "", -3);
  widgets::Lobby_TakeMatchSetup(setup);
  EXPECT_EQ(g_Session.setup.slots[0].startMultiplier, 3);
  const SetupSlot* s = g_Slots.slots;
  EXPECT_STREQ(s[0].name, "Quendel");
  EXPECT_EQ(s[0].nameSource, 4);
  EXPECT_EQ(s[0].team, 1);
  EXPECT_STREQ(s[1].name, "Gast");
  EXPECT_EQ(s[1].nameSource, -2);
  EXPECT_EQ(s[1].slotKind, kSetupHuman);
  EXPECT_EQ(g_Session.slots[1].inUse, 0);  // the connection stays
  EXPECT_EQ(s[2].slotKind, 5);
  EXPECT_EQ(s[2].computerNameChoice, 2);
  EXPECT_EQ(s[2].nameSource, -3);
  EXPECT_EQ(s[3].slotKind, kSetupEmpty);
  // The level start names the players from there.
  Net_TakeSlotPlayers(setup);
  Players_FillNames(s, g_Session.slots);
  const int guest = g_Session.slots[1].playerIndex;
  ASSERT_GE(guest, 0);
  EXPECT_STREQ(g_PlayerNames[guest], "Gast");
}

}  // namespace
