/*
 * Tests the LAN browser from the raw search buffer to the lobby. A search leaves blocks of game
 * descriptions in a buffer; LanBrowser_ReadResults turns them into names, the browser lists those,
 * and join, host and back lead on to the lobby, the message screen or the main menu. FakeSession
 * plays the network: it supplies the buffer, the game count and the results of join and host, and
 * counts the calls made. Browser, lobby and slot state are globals, so the fixture resets them
 * before each of its tests, and search results must be prepared before the browser is built.
 */
#include "game/frontend/lan_browser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/ui_services.h"
#include "game/frontend/drop_down_list.h"
#include "game/frontend/lobby_screen.h"
#include "game/frontend/setup_record.h"
#include "game/frontend/standalone_scroll_list.h"
#include "game/frontend/tests/fake_session.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/frontend/text_helpers.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/screen_switch.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/widget_list.h"
#include "tools/testkit/screen_type.h"

namespace fe {
namespace {

using fetest::PutEndMark;
using fetest::PutInfoBlock;

class LanBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_LanBrowser = LanBrowserState{};
    g_Lobby = LobbyScreenState{};
    g_LanBrowserOpen = 0;
    g_LobbyOpen = 0;
    g_LobbyHost = 0;
    Session_ClearSlots();
    g_Slots = SlotTable{};
  }
  void TearDown() override {
    // Runs before the members are destroyed, so the fake session is still there while the screens
    // are freed.
    LanBrowser_Free();
    Lobby_Free();
  }
  // Search results holding the given descriptions, one 100-byte block each.
  void Games(int count) {
    // The running offset: a block takes 20 bytes of header plus its 100 bytes, so three games
    // start at 0, 120 and 240 and the end mark goes to 360.
    int at = 0;
    for (int i = 0; i < count; ++i) at = PutInfoBlock(session.results, at, 100, Name(i));
    PutEndMark(session.results, at);
    session.gamesFound = count;
  }
  static std::string Name(int i) { return "Spiel von Nr" + std::to_string(i); }
  static UiWidget* ById(int id) {
    for (UiWidget* w = g_WidgetList.head; w; w = w->next) {
      if (w->id == id) return w;
    }
    return nullptr;
  }

  fetest::Fixture fixture;
  fetest::FakeSession session;
};

// The reader of the search results, on blocks of n = 0, 100, 2048, -1 and a truncated one.
TEST(LanSearchResults, WalksBlocksUpToTheEndMarkAndRefusesBadLengths) {
  struct Case {
    const char* what;
    std::vector<int32_t> lengths;  // one block per entry, then the end mark
    int gamesFound;
    int bufferSize;
    std::vector<std::string> expected;
  };
  const std::string name = "Gunhilds Spiel";
  // A block needs 20 bytes of header, its n bytes and 4 more for the end mark: 2024 fills 2048
  // exactly, 2025 is one too many. In 150 bytes the first block ends at 120 and the second header
  // at 140, but only 10 of its 100 bytes remain, so just the first name is returned. A bad block
  // ends the reading without dropping the names before it.
  const Case cases[] = {
      {"empty result", {}, 0, 2048, {}},
      {"n = 0", {0}, 1, 2048, {""}},
      {"n = 100", {100}, 1, 2048, {name}},
      {"two blocks of 100", {100, 100}, 2, 2048, {name, name}},
      {"count above the blocks stops at the mark", {100}, 5, 2048, {name}},
      {"count below the blocks", {100, 100, 100}, 2, 2048, {name, name}},
      {"n = 2048 does not fit", {2048}, 1, 2048, {}},
      {"n = -1", {-1}, 1, 2048, {}},
      {"a good block, then n = -1", {100, -1}, 2, 2048, {name}},
      {"n = 2048 after a good block", {100, 2048}, 2, 2048, {name}},
      {"n = 2024 fills the buffer up to the mark", {2024}, 1, 2048, {name}},
      {"n = 2025 runs into the mark", {2025}, 1, 2048, {}},
      {"truncated: the second block is cut by the buffer end", {100, 100}, 2, 150, {name}},
  };
  for (const Case& c : cases) {
    // Filled with 0xFF rather than zero, so that bytes no block wrote cannot pass for the NUL
    // ending a name.
    std::vector<uint8_t> buffer(static_cast<size_t>(c.bufferSize), 0xFF);
    int at = 0;
    for (int32_t n : c.lengths) {
      if (at + 20 > c.bufferSize) break;
      at = PutInfoBlock(buffer, at, n, n >= 0 ? name : std::string());
      // A negative length gives no usable place for a next block, and a block that leaves under 4
      // bytes has no room for the mark.
      if (n < 0 || at + 4 > c.bufferSize) break;
    }
    // Left out when it does not fit, as after n = 2048, so the reader must then stop by the buffer
    // size alone.
    if (at >= 0 && at + 4 <= c.bufferSize) PutEndMark(buffer, at);
    const std::vector<std::string> got =
        LanBrowser_ReadResults(buffer.data(), c.bufferSize, c.gamesFound);
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST(LanSearchResults, LargestBlockThatLeavesRoomForTheMarkIsTaken) {
  std::vector<uint8_t> buffer(2048, 0);
  PutInfoBlock(buffer, 0, 2048 - 24, "x");
  PutEndMark(buffer, 2044);
  EXPECT_EQ(LanBrowser_ReadResults(buffer.data(), 2048, 1), std::vector<std::string>{"x"});
  // One byte more would run into the mark.
  PutInfoBlock(buffer, 0, 2048 - 23, "x");
  EXPECT_TRUE(LanBrowser_ReadResults(buffer.data(), 2048, 1).empty());
}

TEST(LanSearchResults, NamesStopAtTheirNulAndAtNinetyNineBytes) {
  std::vector<uint8_t> buffer(2048, 0);
  const std::string longName(150, 'A');
  int at = PutInfoBlock(buffer, 0, 200, longName);  // no NUL within 150 bytes
  // The explicit length 9 keeps the NUL and the letters after it; built from the bare literal, the
  // string would end at kurz.
  at = PutInfoBlock(buffer, at, 100, std::string("kurz\0rest", 9));
  // Only the block length ends this name, so the reader must not run on into the mark that follows
  // at 363.
  at = PutInfoBlock(buffer, at, 3, "abc");  // unterminated, 3 bytes
  PutEndMark(buffer, at);
  const std::vector<std::string> got = LanBrowser_ReadResults(buffer.data(), 2048, 3);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], std::string(kGameNameBytes, 'A'));
  EXPECT_EQ(got[1], "kurz");
  EXPECT_EQ(got[2], "abc");
  // A null or zero-sized buffer gives an empty result even though the count still claims three
  // games.
  EXPECT_TRUE(LanBrowser_ReadResults(nullptr, 2048, 3).empty());
  EXPECT_TRUE(LanBrowser_ReadResults(buffer.data(), 0, 3).empty());
}

TEST_F(LanBrowserTest, BuildSearchesAndListsTheGamesFound) {
  Games(3);
  LanBrowser_Build();
  EXPECT_EQ(session.Count("Search"), 1);
  EXPECT_EQ(g_LanBrowserOpen, 1u);
  ScrollList* list = g_LanBrowser.list;
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(g_StandaloneScrollList, list);
  EXPECT_EQ(list->count, 3);
  EXPECT_EQ(list->visibleRows, 3);
  EXPECT_EQ(list->first, 0);
  EXPECT_EQ(list->highlightedRow, -1);
  // The thumb is 10 high and travels between the areas 4003 and 4004, from 271 down to 311, where
  // it meets the lower one at 321; with both ends counted that is 41 positions.
  EXPECT_EQ(list->scrollRange, 41);
  EXPECT_EQ(list->thumbOrigin, 271);
  EXPECT_EQ(list->items[2], Name(2));
  // The widgets of the table, the newest first.
  struct Expected {
    int id, kind, x, y, w, h;
  };
  const Expected widgets[] = {
      {0, kWidgetDragHandle, 491, 271, 19, 10}, {4000, kWidgetHotArea, 284, 355, 74, 30},
      {4001, kWidgetHotArea, 363, 355, 74, 30}, {4002, kWidgetHotArea, 442, 355, 74, 30},
      {4003, kWidgetHotArea, 488, 245, 26, 26}, {4004, kWidgetHotArea, 488, 321, 26, 26},
  };
  for (const Expected& e : widgets) {
    // The thumb is taken from the list itself because id 0 also belongs to the first row.
    const UiWidget* w = e.id == 0 ? list->thumb : ById(e.id);
    ASSERT_NE(w, nullptr) << e.id;
    EXPECT_EQ(w->kind, e.kind) << e.id;
    EXPECT_EQ(w->x, e.x) << e.id;
    EXPECT_EQ(w->y, e.y) << e.id;
    EXPECT_EQ(w->width, e.w) << e.id;
    EXPECT_EQ(w->height, e.h) << e.id;
    EXPECT_EQ(w->hoverSample, kSampleHover);
    EXPECT_EQ(w->pressSample, kSampleClick);
  }
  EXPECT_EQ(list->thumb->sourceX, 116);
  EXPECT_EQ(list->thumb->sourceY, 124);
  // Three row areas, 13 pixels apart, and the six widgets above.
  EXPECT_EQ(widgets::Widget_Count(), 6 + 3);
  int rows = 0;
  for (UiWidget* w = g_WidgetList.head; w; w = w->next) {
    if (w->press != LanBrowser_OnRowClick) continue;
    EXPECT_EQ(w->x, 300);
    EXPECT_EQ(w->y, 245 + 13 * w->id);
    EXPECT_EQ(w->width, 174);
    EXPECT_EQ(w->height, 13);
    ++rows;
  }
  EXPECT_EQ(rows, 3);
  // The browser hands the session its lobby handlers before any join.
  ASSERT_NE(session.handlers, nullptr);
  EXPECT_NE(session.handlers->chatLine, nullptr);
}

TEST_F(LanBrowserTest, EightGamesShowSevenRows) {
  Games(8);
  LanBrowser_Build();
  // The list keeps all eight names but makes row areas for no more than seven, so the eighth is
  // reached by scrolling.
  EXPECT_EQ(g_LanBrowser.list->count, 8);
  EXPECT_EQ(g_LanBrowser.list->visibleRows, 7);
  EXPECT_EQ(widgets::Widget_Count(), 6 + 7);
}

TEST_F(LanBrowserTest, WithoutNetworkNothingIsSearched) {
  session.netMode = 0;
  Games(2);
  LanBrowser_Build();
  EXPECT_EQ(session.Count("Search"), 0);
  EXPECT_EQ(g_LanBrowser.list->count, 0);
  EXPECT_EQ(g_LanBrowser.list->visibleRows, 0);
  EXPECT_EQ(widgets::Widget_Count(), 6);
}

TEST_F(LanBrowserTest, RowClickSelectsAndJoinNeedsASelection) {
  Games(9);
  LanBrowser_Build();
  g_LanBrowser.list->first = 2;
  // A bare widget is enough here: the handler takes the id as a row within the view, so first 2
  // plus row 3 selects game 5.
  UiWidget row;
  row.id = 3;
  EXPECT_EQ(LanBrowser_OnRowClick(&row), 0);
  EXPECT_EQ(g_LanBrowser.list->highlightedRow, 5);
  // With -1 no game is selected, and join must do nothing and return 0.
  g_LanBrowser.list->highlightedRow = -1;
  EXPECT_EQ(LanBrowser_OnJoin(nullptr), 0);
  EXPECT_EQ(session.Count("Join 5"), 0);
}

TEST_F(LanBrowserTest, AcceptedJoinOpensTheLobbyAsClient) {
  Games(2);
  // Left as if this player had hosted before; joining must clear it.
  g_LobbyHost = 1;
  LanBrowser_Build();
  g_LanBrowser.list->highlightedRow = 1;
  // Makes the browser the current screen, so that the switch to the lobby runs its leave step and
  // frees it.
  SetScreenTypeForTest(12);
  EXPECT_EQ(LanBrowser_OnJoin(nullptr), 1);
  EXPECT_EQ(session.Count("Join 1"), 1);
  EXPECT_EQ(g_LobbyHost, 0u);
  EXPECT_EQ(session.hostFlag, 0);
  EXPECT_EQ(Screen_CurrentType(), kScreenLobby);
  EXPECT_EQ(g_LobbyOpen, 1u);
  EXPECT_EQ(g_LanBrowserOpen, 0u);  // the browser's leave step released it
}

TEST_F(LanBrowserTest, FailedJoinSaysSoOnTheMessageScreen) {
  Games(2);
  LanBrowser_Build();
  g_LanBrowser.list->highlightedRow = 0;
  SetScreenTypeForTest(12);
  // A join result of 1 stands for failure. The click still returns 1, but the message screen opens
  // in place of the lobby.
  session.joinResult = 1;
  EXPECT_EQ(LanBrowser_OnJoin(nullptr), 1);
  EXPECT_EQ(Screen_CurrentType(), kScreenMessage);
  EXPECT_STREQ(fe::g_MessageScreen.text, kJoinFailedText);
  EXPECT_EQ(g_LobbyOpen, 0u);
  EXPECT_EQ(g_LanBrowserOpen, 0u);
  ASSERT_NE(g_MessageOk, nullptr);
}

TEST_F(LanBrowserTest, RefreshSearchesAgainAndBackLeavesForTheMenu) {
  Games(1);
  LanBrowser_Build();
  EXPECT_EQ(LanBrowser_OnRefresh(nullptr), 1);
  EXPECT_EQ(session.Count("Search"), 2);
  EXPECT_EQ(g_LanBrowserOpen, 1u);
  SetScreenTypeForTest(12);
  EXPECT_EQ(LanBrowser_OnBack(nullptr), 1);
  EXPECT_EQ(g_LanBrowserOpen, 0u);
  EXPECT_EQ(g_LanBrowser.list, nullptr);
  EXPECT_EQ(Screen_CurrentType(), kScreenMainMenu);
  EXPECT_EQ(session.Count("StopListening"), 0);  // a client only ends its session
}

TEST_F(LanBrowserTest, HostEntryListensAndOpensTheLobby) {
  SetScreenTypeForTest(kScreenMainMenu);
  // Type 14 is only a way in: it opens the game, starts listening and moves on, so the current
  // type ends as the lobby's.
  ui::Screen_SetType(14);
  EXPECT_EQ(session.Count("HostGame"), 1);
  EXPECT_EQ(session.Count("StartListening"), 1);
  EXPECT_EQ(session.netMode, 3);
  EXPECT_EQ(session.hostFlag, 1);
  EXPECT_EQ(g_LobbyHost, 1u);
  EXPECT_EQ(Screen_CurrentType(), kScreenLobby);
  EXPECT_EQ(g_LobbyOpen, 1u);
  EXPECT_EQ(session.lobbyState, 10);
}

TEST_F(LanBrowserTest, HostThatCouldNotOpenItsGameSaysSo) {
  session.hostResult = 1;
  ui::Screen_SetType(14);
  EXPECT_EQ(session.Count("StartListening"), 0);
  EXPECT_EQ(session.netMode, 0);
  EXPECT_EQ(Screen_CurrentType(), kScreenMessage);
  EXPECT_STREQ(fe::g_MessageScreen.text, kHostFailedText);
  EXPECT_EQ(g_LobbyOpen, 0u);
}

// The front end's own row of the screen table: the switch to the browser starts the client,
// empties the lobby's slots and searches; leaving it frees the list.
TEST_F(LanBrowserTest, TheSwitchToTheBrowserStartsTheClientAndLeavingItFreesTheList) {
  struct Session : UiSessionNeighbours {
    std::vector<std::string> calls;
    // The comma operator lets the one-line function record its name and still return 1; the order
    // of the records is checked below.
    int Net_StartClient() override { return calls.push_back("Net_StartClient"), 1; }
    void Net_ResetLobbySlots() override { calls.push_back("Net_ResetLobbySlots"); }
  } client;
  UiSessionNeighbours_Install(&client);
  Games(2);
  SetScreenTypeForTest(kScreenMainMenu);
  ui::Screen_SetType(kScreenLanBrowser);
  EXPECT_EQ(client.calls, std::vector<std::string>({"Net_StartClient", "Net_ResetLobbySlots"}));
  EXPECT_EQ(session.Count("Search"), 1);
  EXPECT_EQ(g_LanBrowserOpen, 1u);
  ASSERT_NE(g_LanBrowser.list, nullptr);
  EXPECT_EQ(g_LanBrowser.list->count, 2);

  ui::Screen_SetType(kScreenLanBrowser);  // again: leave, then build
  // Two calls for each entry, so the second switch makes four; leaving for the menu below adds
  // none.
  EXPECT_EQ(client.calls.size(), 4u);
  EXPECT_EQ(session.Count("Search"), 2);
  EXPECT_EQ(g_LanBrowserOpen, 1u);

  ui::Screen_SetType(kScreenMainMenu);
  EXPECT_EQ(g_LanBrowserOpen, 0u);
  EXPECT_EQ(g_LanBrowser.list, nullptr);
  EXPECT_EQ(client.calls.size(), 4u);
  // client is a local, so the hook must be removed before it goes out of scope.
  UiSessionNeighbours_Install(nullptr);
}

TEST_F(LanBrowserTest, MessageScreenLayoutForTheLostSession) {
  MessageScreen_Open("Verloren", 300, 100);
  ASSERT_EQ(Screen_CurrentType(), kScreenMessage);
  ASSERT_NE(g_MessageOk, nullptr);
  EXPECT_EQ(g_MessageOk->id, 9999);
  // Centred on the 800-wide screen: (800 - 74) / 2 = 363. The 300-wide panel checked below starts
  // at 250 by the same rule.
  EXPECT_EQ(g_MessageOk->x, 363);
  EXPECT_EQ(g_MessageOk->y, 342);
  EXPECT_EQ(g_MessageOk->width, 74);
  EXPECT_EQ(g_MessageOk->height, 30);
  fetest::g_Log = fetest::RendererLog{};
  MessageScreen_Draw();
  const std::vector<std::string>& calls = fetest::g_Log.calls;
  auto has = [&](const std::string& call) {
    for (const std::string& c : calls) {
      if (c == call) return true;
    }
    return false;
  };
  EXPECT_TRUE(has("Fill 0 0 800 600"));
  EXPECT_TRUE(has("Fill 250 231 300 100"));      // the text panel
  EXPECT_TRUE(has("Draw 0 104 363 342 17 30"));  // OK: left cap, middle, right cap
  EXPECT_TRUE(has("Stretch 16 104 380 342 2 30 40 30"));
  EXPECT_TRUE(has("Draw 18 104 420 342 16 30"));
  EXPECT_TRUE(has("Text 400 345 Weiter") || fetest::g_Log.Count("Text 400 345 ") == 1);
}

TEST_F(LanBrowserTest, DrawShowsRowsWithTheSelectionInView) {
  Games(10);
  LanBrowser_Build();
  g_LanBrowser.list->first = 2;
  g_LanBrowser.list->highlightedRow = 4;
  fetest::g_Log = fetest::RendererLog{};
  LanBrowser_Draw();
  const std::vector<std::string>& calls = fetest::g_Log.calls;
  int rows = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    // A match at position 0 means the call begins with this text, which picks out the rows by
    // their x of 312.
    if (calls[i].rfind("Text 312 ", 0) != 0) continue;
    const int row = rows++;
    EXPECT_EQ(calls[i], "Text 312 " + std::to_string(245 + 13 * row) + " " + Name(2 + row));
    // The colour call must come directly before its text. With first at 2, the selected game 4 is
    // row 2, at y 271, and only that row has the other colour.
    EXPECT_EQ(calls[i - 1], row == 2 ? "Colour FFFFFF69" : "Colour FFFFFFFF");
  }
  EXPECT_EQ(rows, 7);
  // The three buttons: caps at 284, 363, 442; captions 37 pixels right of them.
  for (int x : {284, 363, 442}) {
    int found = 0;
    for (const std::string& c : calls)
      found += c == "Draw 0 104 " + std::to_string(x) + " 355 17 30";
    EXPECT_EQ(found, 1) << x;
  }
  EXPECT_EQ(fetest::g_Log.Count("Text 321 358 "), 1);
  EXPECT_EQ(fetest::g_Log.Count("Text 400 358 "), 1);
  EXPECT_EQ(fetest::g_Log.Count("Text 479 358 "), 1);
}

}  // namespace
}  // namespace fe
