/*
 * Builds the whole lobby as host or as client with a fake session and looks at the widgets, lists
 * and session calls that result. Lobby_Build reads the role and the slot table, creates the
 * controls and registers the handlers through which the session reports chat lines, joins and
 * leaving players. After that Lobby_FrameStep polls the session, sends changes and keeps the start
 * button, until Lobby_Leave or a lost session frees the lobby again. Slots and role have to be in
 * place before building, because they decide which controls exist and which can be edited.
 */
#include "game/frontend/lobby_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "game/core/game_clock.h"
#include "game/core/game_state.h"
#include "game/core/ui_services.h"
#include "game/frontend/drop_down_list.h"
#include "game/frontend/lan_browser.h"
#include "game/frontend/lobby_chat.h"
#include "game/frontend/setup_lists.h"
#include "game/frontend/setup_record.h"
#include "game/frontend/tests/fake_session.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/sim/phrase_table.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"
#include "game/sim/ui_hooks.h"
#include "game/widgets/widget_list.h"
#include "tools/testkit/screen_type.h"

namespace fe {
namespace {

// Starts each test with a human in slot 0 and nobody in the others. Tests add players with Human
// and then call Build.
class LobbyScreenTest : public ::testing::Test {
 protected:
  fetest::SessionRecord sessionRecord;
  void SetUp() override {
    sessionRecord.record = {};
    g_Slots = SlotTable{};
    g_Lobby = LobbyScreenState{};
    g_LobbyOpen = 0;
    Human(0, "Gunhild");
    for (int s = 1; s < kPlayerSlots; ++s) {
      std::snprintf(g_Slots.slots[s].name, sizeof g_Slots.slots[s].name, "Niemand");
      g_Slots.slots[s].slotKind = -1;
    }
  }
  void TearDown() override {
    // Tests that leave or lose the session have freed the lobby already, so it is freed here just
    // when it is still open.
    if (g_LobbyOpen) Lobby_Free();
    g_LobbyHost = 0;
  }
  void Human(int s, const char* name) {
    SetupSlot& slot = g_Slots.slots[s];
    std::snprintf(slot.name, sizeof slot.name, "%s", name);
    // Zero marks the connection as taken. Its state is left alone, so a player added this way is
    // connected but not yet ready.
    sessionRecord.record.slots[s].inUse = 0;
    slot.occupied = 1;
    slot.slotKind = -2;
  }
  void Build(bool host) {
    // The two role values must agree and be set first: the build and the frame step choose their
    // behaviour by them.
    g_LobbyHost = host ? 1 : 0;
    g_Sim.sessionRole = host ? 1 : 2;
    Lobby_Build();
  }
  static UiWidget* ById(int id) {
    // Takes the first widget with the id and gives null when there is none, which the client test
    // uses to prove that a control was not made.
    for (UiWidget* w = g_WidgetList.head; w; w = w->next) {
      if (w->id == id) return w;
    }
    return nullptr;
  }

  fetest::Fixture fixture;
  fetest::FakeSession session;
};

TEST_F(LobbyScreenTest, HostBuildHasOptionsTabsStartAndTheChatControls) {
  Build(true);
  EXPECT_EQ(g_LobbyOpen, 1u);
  EXPECT_EQ(g_Setup.active, 1);
  EXPECT_EQ(session.lobbyState, 10);
  ASSERT_NE(g_Setup.chatList, nullptr);
  // The chat history is the one list here that is not a drop-down, and it is registered as the
  // standalone list as well.
  EXPECT_EQ(g_StandaloneScrollList, g_Setup.chatList);
  struct Expected {
    int id, kind, x, y, w, h;
  };
  const Expected widgets[] = {
      {2020, kWidgetDragHandle, 491, 494, 19, 10},
      {2021, kWidgetHotArea, 488, 468, 26, 26},
      {2022, kWidgetHotArea, 32, 556, 466, 20},
      {2023, kWidgetHotArea, 488, 551, 26, 26},
      {2025, kWidgetHotArea, 658, 475, 109, 30},
      // The option controls are dead while the game type is not the custom one.
      {1000, kWidgetHotArea, 40, 341, 22, 22},
      {1012, kWidgetHotArea, 530, 276, 22, 22},
      {2004, kWidgetHotArea, 277, 226, 19, 22},
      {2018, kWidgetHotArea, 581, 251, 19, 22},
  };
  for (const Expected& e : widgets) {
    const UiWidget* w = ById(e.id);
    ASSERT_NE(w, nullptr) << e.id;
    EXPECT_EQ(w->kind, e.kind) << e.id;
    EXPECT_EQ(w->x, e.x) << e.id;
    EXPECT_EQ(w->y, e.y) << e.id;
    EXPECT_EQ(w->width, e.w) << e.id;
    EXPECT_EQ(w->height, e.h) << e.id;
  }
  ASSERT_NE(g_Setup.lobbyStartButton, nullptr);
  EXPECT_EQ(g_Setup.lobbyStartButton->x, 529);
  // The host is not ready yet, so the start button exists but cannot be pressed.
  EXPECT_EQ(g_Setup.lobbyStartButton->state, kWidgetDisabled);
  EXPECT_EQ(g_Setup.startOrReadyButton->x, 658);
  EXPECT_EQ(g_Setup.startOrReadyButton->y, 507);
  EXPECT_EQ(g_Setup.startOrReadyButton->pressSample, 79);
  for (int t = 0; t < 5; ++t) {
    ASSERT_NE(g_Setup.gameTypeButtons[t], nullptr);
    EXPECT_EQ(g_Setup.gameTypeButtons[t]->x, kLobbyTabs[t][0]);
  }
  // The 22 lists; slot row s has its lists at y 75 + 27 s.
  for (int id = 0; id < kSetupLists; ++id) EXPECT_EQ(SetupList_Exists(id), id != 18) << id;
  const auto* team3 = static_cast<const DropDownList*>(g_Setup.lists[TeamList(3)]);
  EXPECT_EQ(team3->x, 63);
  EXPECT_EQ(team3->y, 75 + 27 * 3);
  EXPECT_EQ(SetupList_Count(KindList(1)), 12);  // the slot's name, closed, ten computer levels
  // Slot 0 is the host's own, so its kind list has the one entry and offers neither closing nor a
  // computer.
  EXPECT_EQ(SetupList_Count(KindList(0)), 1);
}

TEST_F(LobbyScreenTest, ClientBuildHasNeitherOptionsNorTabsNorStart) {
  g_Slots.ownSlot = 1;
  Human(1, "Bertram");
  Build(false);
  EXPECT_EQ(g_Setup.lobbyStartButton, nullptr);
  EXPECT_EQ(ById(1000), nullptr);
  EXPECT_EQ(ById(2000), nullptr);
  for (int t = 0; t < 5; ++t) EXPECT_EQ(g_Setup.gameTypeButtons[t], nullptr);
  // A client can edit its own slot alone; the host's slot is shown but locked.
  EXPECT_EQ(g_Setup.slotEditable[0], 0u);
  EXPECT_EQ(g_Setup.slotEditable[1], 1u);
  EXPECT_EQ(SetupList_GetState(kMapList), kListDisabled);
}

TEST_F(LobbyScreenTest, StartNeedsAReadyHostAndEveryConnectedClientReady) {
  Build(true);
  EXPECT_FALSE(Lobby_StartAllowed());  // not ready
  // The host's readiness is read from its slot, a client's from the state of its connection, where
  // 3 means ready and 1 is merely connected.
  g_Slots.slots[0].ready = 1;
  EXPECT_FALSE(Lobby_StartAllowed());  // alone in the lobby
  Human(1, "Bertram");
  sessionRecord.record.slots[1].state = 1;
  EXPECT_FALSE(Lobby_StartAllowed());
  sessionRecord.record.slots[1].state = 3;
  EXPECT_TRUE(Lobby_StartAllowed());
  // The newcomer's state is not 3, so a start that was allowed a moment ago is blocked again until
  // she is ready as well.
  Human(2, "Cora");  // a new client connects
  EXPECT_FALSE(Lobby_StartAllowed());
  // The frame step keeps the button by the rule.
  g_Setup.lobbyStartButton->state = kWidgetNormal;
  // The button was set to normal by hand while the rule says no, so this step has to disable it;
  // the step after Cora is ready has to enable it again.
  Lobby_FrameStep();
  EXPECT_EQ(g_Setup.lobbyStartButton->state, kWidgetDisabled);
  sessionRecord.record.slots[2].state = 3;
  Lobby_FrameStep();
  EXPECT_EQ(g_Setup.lobbyStartButton->state, kWidgetNormal);
}

TEST_F(LobbyScreenTest, FrameStepAcceptsPollsAndSendsWhatChanged) {
  Build(true);
  session.lobbyState = 10;
  // Building makes session calls of its own; clearing them lets the counts below start at zero.
  session.calls.clear();
  g_Setup.changed = 0;
  // The lobby's own flag is 0, so the one lobby info sent must come from the session's flag. The
  // second step sends none, which shows that the flag was used up.
  session.setupChanged = 1;  // a client joined
  // Accepting runs on a timer that adds up the frame time: 0.3 s is not enough, 0.6 s after the
  // second step is. Polling does not wait for it.
  g_Clock.frameSeconds = 0.3f;
  Lobby_FrameStep();
  EXPECT_EQ(session.Count("Accept"), 0);
  EXPECT_EQ(session.Count("Poll"), 1);
  EXPECT_EQ(session.Count("LobbyInfo"), 1);
  EXPECT_EQ(g_Setup.changed, 0);
  Lobby_FrameStep();  // 0.6 s: one pending join is taken
  EXPECT_EQ(session.Count("Accept"), 1);
  EXPECT_EQ(session.Count("LobbyInfo"), 1);
}

TEST_F(LobbyScreenTest, LostSessionShowsTheMessageScreen) {
  Build(false);
  SetScreenTypeForTest(kScreenLobby);
  sessionRecord.record.sessionLost = 1;
  Lobby_FrameStep();
  EXPECT_EQ(g_LobbyOpen, 0u);
  EXPECT_EQ(Screen_CurrentType(), kScreenMessage);
  EXPECT_EQ(fe::g_MessageScreen.width, 300);
  EXPECT_EQ(fe::g_MessageScreen.height, 100);
  // The flag is cleared as it is handled, so the loss is reported once.
  EXPECT_EQ(sessionRecord.record.sessionLost, 0);
  EXPECT_EQ(g_Setup.chatList, nullptr);
}

TEST_F(LobbyScreenTest, LeavingEndsTheSessionAndFreesTheLobby) {
  Build(true);
  SetScreenTypeForTest(kScreenLobby);
  EXPECT_EQ(Lobby_Leave(nullptr), 1);
  // Ending the session is part of leaving, not of freeing the widgets, so the call is counted on
  // the fake session.
  EXPECT_EQ(session.Count("StopListening"), 1);
  EXPECT_EQ(g_LobbyOpen, 0u);
  EXPECT_EQ(g_Setup.active, 0);
  EXPECT_EQ(Screen_CurrentType(), kScreenMainMenu);
  EXPECT_EQ(g_Game.menuFlag, 1);
  for (int id = 0; id < kSetupLists; ++id) EXPECT_FALSE(SetupList_Exists(id)) << id;
  EXPECT_EQ(g_WidgetList.openDropList, nullptr);
}

TEST_F(LobbyScreenTest, ReceivedChatLinesReachTheHistory) {
  Build(false);
  ASSERT_NE(session.handlers, nullptr);
  ASSERT_NE(session.handlers->chatLine, nullptr);
  // The handler gets a slot number and looks the name up in the table when the line arrives, so a
  // name set after the build is used.
  std::snprintf(g_Slots.slots[1].name, sizeof g_Slots.slots[1].name, "Bertram");
  session.handlers->chatLine(1, "Hallo");
  const auto* history = static_cast<const ScrollList*>(g_Setup.chatList);
  ASSERT_EQ(history->count, 1);
  EXPECT_EQ(history->items[0], "Bertram: Hallo");
}

TEST_F(LobbyScreenTest, SlotOfALeavingPlayerOffersOpenAndClosedAgain) {
  Build(true);
  Human(2, "Cora");
  // Moves the team list off row 0, so the reset has something to undo.
  SetupList_Select(TeamList(2), 3);
  ASSERT_NE(session.handlers->openSlotReset, nullptr);
  g_Setup.changed = 0;
  session.handlers->openSlotReset(2);
  EXPECT_EQ(SetupList_Count(KindList(2)), 2);
  // Slot 1 has been free all along, so its second entry is the text for closed that slot 2 must
  // offer again.
  EXPECT_STREQ(SetupList_Entry(KindList(2), 1), SetupList_Entry(KindList(1), 1));
  EXPECT_EQ(SetupList_Selection(KindList(2)), 0);
  EXPECT_EQ(SetupList_Selection(TeamList(2)), 0);
  EXPECT_EQ(g_Setup.changed, 1);
}

// The session changes the slot table itself; the lobby's handlers change only its controls.
TEST_F(LobbyScreenTest, AJoinedPlayersSlotShowsTheNameAndIsNoLongerEditable) {
  Build(true);
  const widgets::LobbyHandlers& h = *session.handlers;
  EXPECT_EQ(g_Setup.slotEditable[1], 1);
  // Takes the place of the session, which updates the slot table before it tells the lobby; the
  // handler then reads the name from there.
  Slots_Take(1);
  Slots_JoinRemote(1);
  std::strcpy(g_Slots.slots[1].name, "Bertram");
  g_Setup.changed = 0;
  h.remoteSlotJoined(1);
  EXPECT_EQ(g_Setup.slotEditable[1], 0);
  EXPECT_STREQ(SetupList_Entry(KindList(1), 0), "Bertram");
  EXPECT_EQ(SetupList_Count(KindList(1)), 2);  // the host may kick
  EXPECT_EQ(g_Slots.slots[1].occupied, 1);
  EXPECT_EQ(g_Setup.changed, 1);
  // Nothing is checked after these two calls: numbers outside the table have to be ignored without
  // touching memory beyond it.
  h.remoteSlotJoined(7);  // no such slot
  h.remoteSlotJoined(-1);
}

// An open list's box covers the headers of the slot rows below it, whose lists were made later:
// its rows, not those headers, take the clicks.
TEST_F(LobbyScreenTest, TheRowsOfAnOpenListTakeClicksOverTheHeadersBelowIt) {
  Build(true);
  const auto* team0 = static_cast<const DropDownList*>(g_Setup.lists[TeamList(0)]);
  ASSERT_GE(team0->list.count, 3);
  // A click is recognised from the button's change between two passes, so the button is first seen
  // up, then down, then up at the same place.
  auto click = [](int x, int y) {
    g_UiMouse.x = x;
    g_UiMouse.y = y;
    g_UiMouse.buttons = 0;
    widgets::Widget_HandleMouse();
    g_UiMouse.buttons = 1;
    widgets::Widget_HandleMouse();
    g_UiMouse.buttons = 0;
    widgets::Widget_HandleMouse();
  };
  const int x = team0->x + 10;
  for (int row : {0, 1, 2}) {
    SCOPED_TRACE(row);
    // The header is 26 pixels high, so 13 is its middle and opens the list.
    click(x, team0->y + 13);
    ASSERT_EQ(OpenDropList(), team0);
    // Rows start below the header and are 15 pixels high, and 7 more aims at a row's middle. Rows
    // 0 and 1 lie at offsets 33 and 48, within slot 1's header at 27 to 52; row 2 lies at 63,
    // within slot 2's at 54 to 79.
    const int y = team0->y + 26 + 15 * row + 7;
    const auto* below = static_cast<const DropDownList*>(g_Setup.lists[TeamList(row < 2 ? 1 : 2)]);
    ASSERT_GE(y, below->y);  // on that slot's team header
    ASSERT_LT(y, below->y + 26);
    click(x, y);
    // A click that went to the header below would have opened that list; instead the row is chosen
    // and the open list folds up.
    EXPECT_EQ(OpenDropList(), nullptr);
    EXPECT_EQ(SetupList_Selection(TeamList(0)), row);
  }
}

}  // namespace
}  // namespace fe
