/*
 * Tests the rules that link the drop-down lists to the slot table, for the network lobby, the
 * hotseat set-up and the scenario set-up. A chosen row goes through Setup_OnListRowChosen into
 * g_Slots and g_Setup, Setup_SlotsFromLists copies all lists at once, and Lobby_SyncControls goes
 * the other way and shows the slots in the lists. The flags g_LobbyHost, g_ScenarioSetupOpen and
 * g_HotseatSetupOpen select the screen's rules, so each test sets them first and the fixture
 * clears them afterwards. The ready, cancel and start buttons are called directly with widgets
 * that live on the test's stack.
 */
#include "game/frontend/lobby_slots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/core/game_state.h"
#include "game/core/ui_services.h"
#include "game/frontend/setup_lists.h"
#include "game/frontend/setup_record.h"
#include "game/frontend/tests/fake_session.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/sim/phrase_table.h"
#include "game/sim/session_hooks.h"
#include "game/sim/slot_table.h"
#include "game/widgets/frontend_session_services.h"
#include "game/widgets/widget_list.h"

namespace fe {
namespace {

// The session as the lobby sees it: what it was asked to send, and the host's answer.
struct LobbySession : widgets::FrontendSessionServices {
  fetest::SessionRecord connections;
  std::vector<std::string> calls;
  // What the host replies when a client asks to take back its ready state; 1 means that the lobby
  // is still open.
  int hostAnswer = 1;
  // The services are reached through one global pointer, so the object installs itself and takes
  // itself out again before it is gone.
  LobbySession() { widgets::FrontendSession_Install(this); }
  ~LobbySession() override { widgets::FrontendSession_Install(nullptr); }
  void Lobby_SendSlotState(int state) override {
    calls.push_back("state " + std::to_string(state));
  }
  int Lobby_QueryHostState() override {
    calls.push_back("query");
    return hostAnswer;
  }
  void Lobby_CloseForStart() override { calls.push_back("close lobby"); }
  void Lobby_KickSlot(int slot) override {
    calls.push_back("kick " + std::to_string(slot));
    // The connection is dropped first and the slot cleared second, so the lobby sees a slot with
    // nobody behind it.
    connections.record.slots[slot] = PlayerSlot{};
    Slots_Clear(slot);  // as the session's reset tells the lobby
  }
};

class LobbySlotsTest : public ::testing::Test {
 protected:
  fetest::Fixture fixture;
  LobbySession session;
  const char* saved[3];
  UiWidget row;

  LobbySlotsTest() {
    session.connections.record = {};
    g_Slots = SlotTable{};
    // The phrase table is global and holds pointers. These three entries are swapped for short
    // texts that the tests can compare, and the destructor puts the old pointers back.
    saved[0] = g_PhraseTable[387], saved[1] = g_PhraseTable[393], saved[2] = g_PhraseTable[468];
    g_PhraseTable[387] = "kick";
    g_PhraseTable[393] = "open";
    g_PhraseTable[468] = "human";
    // Lists as the screens give them: 2 rules bases, 29 maps, 4 teams, 12 kinds, 5 names, 5
    // factions, 5 multipliers.
    SetupList_MakeBare(kRulesBaseList, 2);
    SetupList_MakeBare(kMapList, 29);
    for (int s = 0; s < 4; ++s) {
      SetupList_MakeBare(TeamList(s), 4);
      SetupList_MakeBare(KindList(s), 12);
      SetupList_MakeBare(NameList(s), 5);
      SetupList_MakeBare(FactionList(s), 5);
      SetupList_MakeBare(MultiplierList(s), 5);
    }
  }
  ~LobbySlotsTest() override {
    SetupList_FreeAll();
    g_PhraseTable[387] = saved[0], g_PhraseTable[393] = saved[1], g_PhraseTable[468] = saved[2];
    // A screen flag left set would make the next test run by the wrong screen's rules.
    g_ScenarioSetupOpen = g_HotseatSetupOpen = g_LobbyHost = 0;
    session.connections.record = {};
    g_Slots = SlotTable{};
  }

  // Opens a list and chooses its row `r`.
  int Choose(int id, int r) {
    // The handler is told just the row, through the widget's id, and takes the list from the open
    // drop-down. So the list must be both registered as open and in the open state before the
    // call.
    g_WidgetList.openDropList = g_Setup.lists[id];
    SetupList_SetState(id, kListOpen);
    row.id = r;
    return Setup_OnListRowChosen(&row);
  }
};

// The lobby has two rows before the computer levels, open and closed, so its level is the row
// minus 2: row 11 gives 9. The set-up screens have the single row for none, so theirs is the row
// minus 1: row 5 gives 4.
TEST_F(LobbySlotsTest, KindRowsBecomeSlotKindsByTheScreensRules) {
  struct Case {
    const char* what;
    bool local;
    int32_t row;
    int8_t kind;
    int8_t computer;
  };
  const Case cases[] = {
      {"lobby open", false, 0, -1, 0},
      {"lobby closed", false, 1, -1, -1},
      {"lobby level 0", false, 2, 0, 0},
      {"lobby level 9", false, 11, 9, 0},
      {"set-up none", true, 0, -1, 0},
      {"set-up level 0", true, 1, 0, 0},
      {"set-up level 4 (entry 5)", true, 5, 4, 0},
      {"set-up level 9", true, 10, 9, 0},
  };
  for (const Case& c : cases) {
    session.connections.record = {};
    g_Slots = SlotTable{};
    g_ScenarioSetupOpen = c.local ? 1 : 0;
    SetupList_Select(KindList(3), c.row);
    // The name list stands at row 2, yet the cases expect 0: a slot that only now becomes a
    // computer starts with the first opponent, whatever its name list shows.
    SetupList_Select(NameList(3), 2);
    g_Setup.changed = 0;
    Setup_SlotsFromLists();
    EXPECT_EQ(g_Slots.slots[3].slotKind, c.kind) << c.what;
    EXPECT_EQ(g_Slots.slots[3].computerNameChoice, c.computer) << c.what;
    EXPECT_EQ(g_Setup.changed, 1) << c.what;
  }
  // A slot that already was a computer keeps its opponent.
  g_ScenarioSetupOpen = 0;
  // The slot is a computer before the copy this time, so row 2 of the name list counts. Kind row 4
  // gives level 4 - 2 = 2 again.
  g_Slots.slots[3].slotKind = 2;
  SetupList_Select(KindList(3), 4);
  SetupList_Select(NameList(3), 2);
  Setup_SlotsFromLists();
  EXPECT_EQ(g_Slots.slots[3].slotKind, 2);
  EXPECT_EQ(g_Slots.slots[3].computerNameChoice, 2);
}

TEST_F(LobbySlotsTest, ListsCopyIntoTheSlotsAndTheRecord) {
  SetupList_Select(kRulesBaseList, 1);
  SetupList_Select(kMapList, 17);
  for (int s = 0; s < 4; ++s) {
    // Each slot gets other values in each list, so a copy from the wrong slot or the wrong list is
    // noticed.
    SetupList_Select(TeamList(s), 3 - s);
    SetupList_Select(FactionList(s), s + 1);
    SetupList_Select(MultiplierList(s), 4 - s);
  }
  g_Slots.slots[1].occupied = 1;
  g_Slots.slots[1].slotKind = -2;
  // For a free slot row 7 would mean level 5; the slot is occupied, so the row must be ignored.
  SetupList_Select(KindList(1), 7);
  Setup_SlotsFromLists();
  EXPECT_EQ(g_Setup.rulesBase, 1u);
  EXPECT_EQ(g_Setup.mapChoice, 17u);
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(g_Slots.slots[s].team, 3 - s);
    EXPECT_EQ(g_Slots.slots[s].factionChoice, s + 1);
    EXPECT_EQ(g_Slots.slots[s].startMultiplier, 4 - s);
  }
  // The slots' choices are what a match started now is set up with.
  MatchSetup setup;
  // Goes one step further, from the slots to the match set-up, to show that the copied choices are
  // the ones a match starts with.
  Setup_FillMatchSetup(&setup);
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(setup.slots[s].team, 3 - s);
    EXPECT_EQ(setup.slots[s].factionChoice, s + 1);
    EXPECT_EQ(setup.slots[s].startMultiplier, 4 - s);
  }
  EXPECT_EQ(g_Slots.slots[1].slotKind, -2);  // an occupied slot keeps its kind
  // On the hotseat set-up an occupied slot is a human whose choice is its name list's row.
  g_HotseatSetupOpen = 1;
  SetupList_Select(NameList(1), 3);
  // A wrong kind is planted on purpose: the hotseat rules must set it back to human for an
  // occupied slot.
  g_Slots.slots[1].slotKind = 5;
  Setup_SlotsFromLists();
  EXPECT_EQ(g_Slots.slots[1].slotKind, -2);
  EXPECT_EQ(g_Slots.slots[1].computerNameChoice, 3);
}

TEST_F(LobbySlotsTest, ARowChoiceNeedsAnOpenList) {
  row.id = 0;
  // Without an open list there is nothing the row could belong to, and 0 reports that nothing was
  // done.
  EXPECT_EQ(Setup_OnListRowChosen(&row), 0);
}

TEST_F(LobbySlotsTest, ClosingAFreeLobbySlot) {
  g_LobbyHost = 1;
  // The slot holds a computer, not a player: occupied is 0, so row 1 closes it instead of kicking
  // anyone.
  g_Slots.slots[2].slotKind = 3;
  session.connections.record.slots[2].inUse = 0;
  EXPECT_EQ(Choose(KindList(2), 1), 1);
  EXPECT_EQ(g_Slots.slots[2].slotKind, -1);
  EXPECT_EQ(g_Slots.slots[2].computerNameChoice, -1);
  // The value set above must survive: closing changes the slot table and leaves the connection
  // record alone.
  EXPECT_EQ(session.connections.record.slots[2].inUse, 0);  // the connections are the session's
  EXPECT_EQ(g_Slots.slots[2].nameSource, -1);
  EXPECT_EQ(SetupList_GetState(TeamList(2)), kListEmpty);
  EXPECT_EQ(SetupList_GetState(NameList(2)), kListDisabled);
  EXPECT_EQ(SetupList_Selection(NameList(2)), 3);
  // The list state kListClosed means folded up and ready to be opened; it says nothing about the
  // slot being closed. The host can therefore open the slot again from this list.
  EXPECT_EQ(SetupList_GetState(KindList(2)), kListClosed);
  EXPECT_EQ(SetupList_Selection(KindList(2)), 1);
  EXPECT_EQ(SetupList_OpenId(), -1);
  EXPECT_TRUE(session.calls.empty());
}

TEST_F(LobbySlotsTest, TheHostKicksAJoinedPlayerThroughTheKindList) {
  g_LobbyHost = 1;
  std::strcpy(g_Slots.slots[2].name, "Gast");
  g_Slots.slots[2].occupied = 1;
  g_Slots.slots[2].slotKind = -2;
  // On an occupied slot row 1 is the kick entry. The result is 0 here, where an ordinary choice
  // gives 1, because the kick has already reset the slot and its lists and the row must not be
  // applied on top.
  EXPECT_EQ(Choose(KindList(2), 1), 0);
  ASSERT_EQ(session.calls, std::vector<std::string>{"kick 2"});
  EXPECT_STREQ(g_Slots.slots[2].name, "open");
  EXPECT_EQ(g_Setup.slotEditable[2], 1u);
  // The reset shrinks the kind list to its one entry, so the row index 1 that was chosen no longer
  // exists in it.
  EXPECT_EQ(SetupList_Count(KindList(2)), 1);
  EXPECT_STREQ(SetupList_Entry(KindList(2), 0), "open");
  EXPECT_EQ(SetupList_Selection(KindList(2)), 0);
  EXPECT_EQ(SetupList_GetState(KindList(2)), kListDisabled);
  for (int id : {TeamList(2), NameList(2), FactionList(2), MultiplierList(2)}) {
    EXPECT_EQ(SetupList_GetState(id), kListEmpty) << id;
  }
  EXPECT_EQ(SetupList_OpenId(), -1);
  // The flag gets the emptied slot sent to the remaining clients.
  EXPECT_EQ(g_Setup.changed, 1);
}

TEST_F(LobbySlotsTest, OtherChoicesOfAnOccupiedKindListOnlyMoveTheSelection) {
  g_LobbyHost = 1;
  g_Slots.slots[2].occupied = 1;
  g_Slots.slots[2].slotKind = -2;
  SetupList_SetState(TeamList(2), kListClosed);
  // Row 0 is the player's own name. Choosing it must not turn the human into an open slot or touch
  // the other lists.
  EXPECT_EQ(Choose(KindList(2), 0), 1);
  EXPECT_EQ(g_Slots.slots[2].slotKind, -2);
  EXPECT_EQ(SetupList_GetState(TeamList(2)), kListClosed);
  EXPECT_TRUE(session.calls.empty());
}

TEST_F(LobbySlotsTest, AComputerOnTheScenarioSetupTakesItsLevelAndName) {
  g_ScenarioSetupOpen = 1;
  g_Slots.slots[3].factionChoice = 2;
  EXPECT_EQ(Choose(KindList(3), 5), 1);
  // The set-up offset again: row 5 minus 1 is level 4. The name source takes the same number.
  EXPECT_EQ(g_Slots.slots[3].slotKind, 4);
  EXPECT_EQ(g_Slots.slots[3].nameSource, 4);
  for (int id : {TeamList(3), NameList(3), FactionList(3), MultiplierList(3)}) {
    EXPECT_EQ(SetupList_GetState(id), kListClosed) << id;
  }
  // The list had not been moved; it is set from the slot's faction when the computer appears.
  EXPECT_EQ(SetupList_Selection(FactionList(3)), 2);
  // None again.
  EXPECT_EQ(Choose(KindList(3), 0), 1);
  EXPECT_EQ(g_Slots.slots[3].slotKind, -1);
  EXPECT_EQ(g_Slots.slots[3].nameSource, -1);
  EXPECT_EQ(SetupList_GetState(NameList(3)), kListDisabled);
}

TEST_F(LobbySlotsTest, TheCustomRulesBaseAppliesItsPresetBeforeTheChoice) {
  g_ScenarioSetupOpen = 1;
  g_Setup.gameType = kTypeCustom;
  // For a custom game a rules base brings its preset counters along. Going to 1 and back to 0
  // shows that the start gold is replaced both times, and that rulesBase holds the chosen row
  // afterwards.
  EXPECT_EQ(Choose(kRulesBaseList, 1), 1);
  EXPECT_EQ(g_Setup.rulesBase, 1u);
  EXPECT_EQ(g_Setup.counters[5], 500);  // the strategy preset's start gold
  EXPECT_EQ(Choose(kRulesBaseList, 0), 1);
  EXPECT_EQ(g_Setup.rulesBase, 0u);
  EXPECT_EQ(g_Setup.counters[5], 1500);
}

TEST_F(LobbySlotsTest, AChoiceBeyondTheEntriesTakesTheLast) {
  // The list has two entries, so row 4 is brought down to index 1. It still counts as a choice,
  // and the list folds up.
  EXPECT_EQ(Choose(kRulesBaseList, 4), 1);
  EXPECT_EQ(SetupList_Selection(kRulesBaseList), 1);
  EXPECT_EQ(SetupList_GetState(kRulesBaseList), kListClosed);
}

TEST_F(LobbySlotsTest, ARemoteSlotGetsItsKickListOnTheHost) {
  g_LobbyHost = 1;
  // An empty name is accepted: the entry is still made, so the kick entry stays at index 1, where
  // the row handler expects it.
  Setup_SetRemoteSlotName(1, "");
  EXPECT_EQ(g_Setup.slotEditable[1], 0u);
  EXPECT_EQ(SetupList_Count(KindList(1)), 2);
  EXPECT_STREQ(SetupList_Entry(KindList(1), 1), "kick");
  EXPECT_EQ(g_Slots.slots[1].occupied, 1);
  EXPECT_EQ(SetupList_GetState(TeamList(1)), kListDisabled);
  // A client may not kick, so the same call gives it the name alone.
  g_LobbyHost = 0;
  Setup_SetRemoteSlotName(2, "Gast");
  EXPECT_EQ(SetupList_Count(KindList(2)), 1);
  EXPECT_STREQ(SetupList_Entry(KindList(2), 0), "Gast");
}

TEST_F(LobbySlotsTest, SyncShowsEachSlotKindOnHostAndClient) {
  SetupSlot* s = g_Slots.slots;
  // One slot of each sort: a human in 0, closed in 1, open in 2 and a computer of level 7 in 3.
  std::strcpy(s[0].name, "Wirt");
  s[0].slotKind = -2, s[0].team = 1, s[0].startMultiplier = 2, s[0].factionChoice = 3;
  s[1].slotKind = -1, s[1].computerNameChoice = -1;
  s[2].slotKind = -1, s[2].computerNameChoice = 0;
  s[3].slotKind = 7, s[3].computerNameChoice = 2;
  g_Setup.mapChoice = 9;
  g_Setup.rulesBase = 1;
  for (bool host : {true, false}) {
    g_LobbyHost = host ? 1 : 0;
    // The client's own slot is 2, so slot 0 is its own on the host and a stranger's on the client.
    // The same slot is thus expected editable once and locked once.
    g_Slots.ownSlot = host ? 0 : 2;
    // Starts from locked lists, so a list found folded and usable afterwards was unlocked by the
    // sync.
    for (int id = 0; id < kSetupLists; ++id) SetupList_SetState(id, kListDisabled);
    Lobby_SyncControls();
    const char* who = host ? "host" : "client";
    EXPECT_EQ(SetupList_Selection(kMapList), 9) << who;
    EXPECT_EQ(SetupList_Selection(kRulesBaseList), 1) << who;
    EXPECT_EQ(SetupList_GetState(kMapList), kListDisabled) << who;
    EXPECT_STREQ(SetupList_Entry(KindList(0), 0), "human");
    // A human's name goes into the last of the five name entries, which is then selected; the four
    // before it stay for the computer opponents.
    EXPECT_STREQ(SetupList_Entry(NameList(0), 4), "Wirt");
    EXPECT_EQ(SetupList_Selection(NameList(0)), 4);
    EXPECT_EQ(SetupList_Selection(TeamList(0)), 1);
    EXPECT_EQ(SetupList_Selection(MultiplierList(0)), 2);
    EXPECT_EQ(SetupList_Selection(FactionList(0)), 3);
    EXPECT_EQ(SetupList_GetState(TeamList(0)), host ? kListClosed : kListDisabled) << who;
    EXPECT_EQ(SetupList_Selection(KindList(1)), 1);
    EXPECT_EQ(SetupList_GetState(TeamList(1)), kListEmpty);
    EXPECT_STREQ(SetupList_Entry(KindList(2), 0), "open");
    EXPECT_EQ(SetupList_GetState(FactionList(2)), kListEmpty);
    // The lobby's offset in reverse: level 7 is shown at row 7 + 2 = 9.
    EXPECT_EQ(SetupList_Selection(KindList(3)), 9);
    EXPECT_EQ(SetupList_Selection(NameList(3)), 2);
    EXPECT_EQ(SetupList_GetState(NameList(3)), host ? kListClosed : kListDisabled) << who;
  }
  // A ready host can no longer change a computer's team.
  g_LobbyHost = 1;
  g_Slots.ownSlot = 0;
  // The ready flag of the own slot locks that slot's lists and, on the host, the computers' as
  // well.
  s[0].ready = 1;
  SetupList_SetState(TeamList(3), kListClosed);
  Lobby_SyncControls();
  EXPECT_EQ(SetupList_GetState(TeamList(3)), kListDisabled);
  EXPECT_EQ(SetupList_GetState(TeamList(0)), kListDisabled);
}

TEST_F(LobbySlotsTest, SyncShowsTheSwitchesOnTheHost) {
  UiWidget controls[15];
  // The controls are numbered like the bits of the lobby message, not like the switches: control 0
  // shows switch 5 and control 14 switch 4.
  for (int b = 0; b < 15; ++b) g_Setup.switchControls[b] = &controls[b];
  g_Setup.switches[5] = 1;  // behind the first control
  g_Setup.switches[4] = 1;  // behind the last
  g_LobbyHost = 1;
  Lobby_SyncControls();
  for (int b = 0; b < 15; ++b) {
    // Source row 0 is the picture of a switch that is on, and 66 the one for off.
    EXPECT_EQ(controls[b].sourceY, b == 0 || b == 14 ? 0 : 66) << b;
  }
}

TEST_F(LobbySlotsTest, CancellingReadyUndoesEveryStepOfReady) {
  UiWidget ready, back, start, types[5];
  g_Setup.startOrReadyButton = &ready;
  g_Setup.backArea = &back;
  g_Setup.lobbyStartButton = &start;
  for (int t = 0; t < 5; ++t) g_Setup.gameTypeButtons[t] = &types[t];
  g_LobbyHost = 1;
  g_Sim.sessionRole = 1;
  g_Setup.gameType = kTypeCustom;
  // All lists start usable, so those found locked after the ready step were locked by it, and the
  // cancel has to bring them all back.
  for (int id = 0; id < kSetupLists; ++id) SetupList_SetState(id, kListClosed);
  UiWidget plus;
  g_Setup.plusControls[0] = &plus;
  // The kind is set so the test can see that locking works through the state alone; a control that
  // lost its kind would no longer repeat after the cancel.
  plus.kind = kWidgetRepeatButton;
  Lobby_OnReady(&ready);
  EXPECT_EQ(ready.state, kWidgetDisabled);
  // While ready, the back button takes back the ready state instead of leaving. The cancel must
  // restore Lobby_Leave, or the player could not get out of the lobby.
  EXPECT_EQ(back.click, &Lobby_OnCancelReady);
  EXPECT_EQ(g_Slots.slots[0].ready, 1);
  EXPECT_EQ(plus.state, kWidgetDisabled);
  for (int id : {kRulesBaseList, kMapList, TeamList(0), KindList(0), FactionList(0), TeamList(2),
                 NameList(2), KindList(2), FactionList(2)}) {
    EXPECT_EQ(SetupList_GetState(id), kListDisabled) << id;
  }
  for (const UiWidget& t : types) EXPECT_EQ(t.state, kWidgetDisabled);
  EXPECT_TRUE(session.calls.empty());  // the host sends nothing
  Lobby_OnCancelReady(&back);
  EXPECT_EQ(ready.state, kWidgetNormal);
  // Start stays locked after the cancel, unlike the other buttons, because a host who is not ready
  // may not start.
  EXPECT_EQ(start.state, kWidgetDisabled);
  EXPECT_EQ(back.click, &Lobby_Leave);
  EXPECT_EQ(g_Slots.slots[0].ready, 0);
  EXPECT_EQ(plus.state, kWidgetNormal);
  EXPECT_EQ(plus.kind, kWidgetRepeatButton);
  for (int id = 0; id < kSetupLists; ++id) {
    // No list exists under id 18, so it has no state to compare.
    if (id == 18) continue;
    EXPECT_EQ(SetupList_GetState(id), kListClosed) << id;
  }
  for (const UiWidget& t : types) EXPECT_EQ(t.state, kWidgetNormal);
}

TEST_F(LobbySlotsTest, AClientStaysReadyUnlessTheHostAnswersOpen) {
  UiWidget ready, back;
  g_Setup.startOrReadyButton = &ready;
  g_Setup.backArea = &back;
  g_Slots.ownSlot = 2;
  g_Sim.sessionRole = 2;
  Lobby_OnReady(&ready);
  // Unlike the host, a client has to announce that it is ready; 3 is the state that the start rule
  // looks for.
  EXPECT_EQ(session.calls, std::vector<std::string>{"state 3"});
  // Neither a refusal nor a failed query, here 0 and -1, may release the client: the host could be
  // starting with it counted as ready.
  for (int answer : {0, -1}) {
    session.hostAnswer = answer;
    Lobby_OnCancelReady(&back);
    EXPECT_EQ(g_Slots.slots[2].ready, 1) << answer;
    EXPECT_EQ(ready.state, kWidgetDisabled) << answer;
  }
  session.hostAnswer = 1;
  Lobby_OnCancelReady(&back);
  EXPECT_EQ(g_Slots.slots[2].ready, 0);
  EXPECT_EQ(ready.state, kWidgetNormal);
  // The client's own lists can be used again once the cancel went through.
  EXPECT_EQ(SetupList_GetState(FactionList(2)), kListClosed);
}

TEST_F(LobbySlotsTest, StartClosesTheLobbyAndEndsTheMenuPhase) {
  g_LobbyHost = 1;
  g_Setup.gameType = kTypeCustom;
  // A custom game's settings must be kept when the match starts, so a value is planted here and
  // looked for in g_CustomStore.
  g_Setup.counters[5] = 7500;
  g_Game.menuFlag = 1;
  EXPECT_EQ(Lobby_OnStart(nullptr), 0);
  // Clearing the flag ends the menu phase. It was set to 1 above so that the change can be seen.
  EXPECT_EQ(g_Game.menuFlag, 0);
  EXPECT_EQ(session.calls, std::vector<std::string>{"close lobby"});
  EXPECT_EQ(g_CustomStore.counters[5], 7500);
}

}  // namespace
}  // namespace fe
