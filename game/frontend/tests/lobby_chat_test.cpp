/*
 * Drives the lobby chat against a recording renderer and a fake session, covering the history
 * list, the typed input line and the drawing of both. Lines enter through Lobby_AppendChatLine,
 * which cleans them, breaks wide ones and moves the view and the scroll thumb. Typed characters go
 * through g_Input into g_ChatInput when Lobby_HandleChatInput runs, and Enter hands the text to
 * the session and to the history. The code under test finds its state in the globals g_Setup,
 * g_Slots and g_ChatInput, so SetUp has to prepare them before the first call and TearDown has to
 * unhook them.
 */
#include "game/frontend/lobby_chat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/input_window.h"
#include "game/frontend/drop_down_list.h"
#include "game/frontend/setup_record.h"
#include "game/frontend/standalone_scroll_list.h"
#include "game/frontend/tests/fake_session.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/frontend/text_helpers.h"
#include "game/sim/session_hooks.h"
#include "game/sim/slot_table.h"
#include "game/widgets/widget_list.h"

namespace fe {
namespace {

// The recording renderer measures 10 pixels a character: "Gunhild" is 70 pixels wide.
class LobbyChatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Session_ClearSlots();
    // A fresh table leaves slot 0 as the own slot, so the name set next is the one put before
    // lines the player sends.
    g_Slots = SlotTable{};
    std::snprintf(g_Slots.slots[0].name, sizeof g_Slots.slots[0].name, "Gunhild");
    history = ChatHistory_Create();
    // The history moves a thumb it does not own. The fixture's widget stands in for the screen's,
    // placed at the origin because the tests read thumb.y as an absolute position.
    history->thumb = &thumb;
    thumb.y = kChatThumbOrigin;
    g_Setup.chatList = history;
    g_ChatInput[0] = '\0';
  }
  void TearDown() override {
    // The global pointer goes first, so nothing can reach the history once it is freed.
    g_Setup.chatList = nullptr;
    ChatHistory_Free(history);
  }
  void Fill(int lines) {
    // At 10 pixels a character these entries stay on one line, so n calls add n lines, "Ada: Zeile
    // 0" onwards.
    for (int i = 0; i < lines; ++i)
      Lobby_AppendChatLine("Ada", ("Zeile " + std::to_string(i)).c_str());
  }
  void Type(const std::string& text) {
    // The cast through uint8_t keeps characters above 127 from being sign-extended on their way
    // into the queue.
    for (char c : text) g_Input.typedChars.push_back(static_cast<uint8_t>(c));
  }

  fetest::Fixture fixture;
  fetest::FakeSession session;
  ScrollList* history = nullptr;
  UiWidget thumb;
};

// The thumb travels from 494 down 48 pixels, so 542 is its lowest position in the tests below.
TEST_F(LobbyChatTest, NewHistoryIsEmpty) {
  EXPECT_EQ(history->capacity, 100);
  EXPECT_EQ(history->count, 0);
  EXPECT_EQ(history->first, 0);
  EXPECT_EQ(history->visibleRows, 5);
  EXPECT_EQ(history->scrollRange, 48);
  EXPECT_EQ(history->thumbOrigin, 494);
  EXPECT_EQ(history->highlightedRow, -1);
}

// With five visible rows the sixth line makes 6 - 5 = 1 the last possible first row. The view was
// at the end and follows it, and the thumb lands at 494 + 48 * 1 / 1 = 542.
TEST_F(LobbyChatTest, SixthLineMovesTheViewAndTheThumbTo542) {
  Fill(5);
  EXPECT_EQ(history->first, 0);
  EXPECT_EQ(thumb.y, 494);
  Lobby_AppendChatLine("Ada", "sechs");
  EXPECT_EQ(history->count, 6);
  EXPECT_EQ(history->first, 1);
  EXPECT_EQ(thumb.y, 542);
  EXPECT_EQ(history->items[5], "Ada: sechs");
}

TEST_F(LobbyChatTest, ScrolledUpViewStaysAndTheThumbMovesUp) {
  Fill(10);
  // After ten lines the view stands at 5; setting 2 plays a user who has scrolled up, and new
  // lines must not pull that view down.
  history->first = 2;
  Lobby_AppendChatLine("Ada", "neu");
  EXPECT_EQ(history->first, 2);
  // Eleven lines allow a first row up to 6, giving 494 + 16 = 510; a twelfth raises that to 7 and
  // the integer division gives 507. The thumb rises although the view stands still.
  EXPECT_EQ(thumb.y, 494 + 48 * 2 / 6);
  Lobby_AppendChatLine("Ada", "neu");
  EXPECT_EQ(history->first, 2);
  EXPECT_EQ(thumb.y, 494 + 48 * 2 / 7);
}

// The sum compared with 435 is name plus text, without the ": " between them: 70 + 360 = 430 fits
// and 70 + 370 = 440 does not. Counting the separator's 20 pixels would already break the first
// entry.
TEST_F(LobbyChatTest, EntriesWiderThanTheLineTakeTwoLines) {
  // Name 70 pixels: a 36-character text (360) fits in 435, a 37-character one does not.
  Lobby_AppendChatLine("Gunhild", std::string(36, 'a').c_str());
  ASSERT_EQ(history->count, 1);
  EXPECT_EQ(history->items[0], "Gunhild: " + std::string(36, 'a'));
  Lobby_AppendChatLine("Gunhild", std::string(37, 'b').c_str());
  ASSERT_EQ(history->count, 3);
  EXPECT_EQ(history->items[1], "Gunhild: ");
  EXPECT_EQ(history->items[2], std::string(37, 'b'));
}

TEST_F(LobbyChatTest, FullHistoryDropsTheOldestLines) {
  struct Case {
    int before;
    int textLength;
    std::string firstAfter;
  };
  const Case cases[] = {
      {100, 3, "Ada: Zeile 1"},   // a 101st one-line entry drops one
      {99, 50, "Ada: Zeile 1"},   // a two-line entry into 99 lines drops one
      {100, 50, "Ada: Zeile 2"},  // and into 100 lines two
  };
  for (const Case& c : cases) {
    // The list is emptied by hand between cases. The thumb is not reset here, as Fill moves it
    // again once a sixth line arrives.
    history->items.clear();
    history->count = 0;
    history->first = 0;
    Fill(c.before);
    // Dropping lines at the top must leave both the view's index and the thumb where they were, so
    // both are noted before the append.
    const int first = history->first;
    const int thumbY = thumb.y;
    Lobby_AppendChatLine("Ada", std::string(static_cast<size_t>(c.textLength), 'x').c_str());
    EXPECT_EQ(history->count, 100) << c.before;
    EXPECT_EQ(history->items.front(), c.firstAfter) << c.before;
    EXPECT_EQ(history->items.back().back(), 'x') << c.before;
    EXPECT_EQ(history->first, first) << c.before;
    EXPECT_EQ(thumb.y, thumbY) << c.before;
  }
}

TEST_F(LobbyChatTest, ReceivedLinesAreBoundedAndLoseControlBytes) {
  // The name is split into two literals because a hex escape takes all hex digits after it:
  // "\x01a" would be the single byte 0x1a.
  Lobby_AppendChatLine(
      "Ad\x01"
      "a",
      "hallo\twelt\x1b!");
  EXPECT_EQ(history->items.back(), "Ada: hallowelt!");
  // A text without its terminator within 255 bytes keeps its first 255.
  std::string unterminated(400, 'z');
  char clean[kChatTextBytes + 1];
  Chat_CleanText(unterminated.c_str(), clean, sizeof clean);
  EXPECT_EQ(std::string(clean), std::string(255, 'z'));
  Chat_CleanText(nullptr, clean, sizeof clean);
  EXPECT_STREQ(clean, "");
}

// The width is tested before a character is added, so 430 pixels still admits one more and 440
// does not. Characters typed while the input is inactive stay queued, which is why the second call
// finds them without typing again. Two backspaces bring the line back to 420 pixels and make room
// for the "b".
TEST_F(LobbyChatTest, TypingStopsAt435PixelsAndBackspaceStillWorks) {
  Type(std::string(60, 'a'));
  Lobby_HandleChatInput();
  EXPECT_EQ(std::string(g_ChatInput), "");  // the input is not active
  g_Setup.chatInputActive = 1;
  Lobby_HandleChatInput();
  // 43 characters are 430 pixels: the 44th is still taken, then nothing more.
  EXPECT_EQ(std::string(g_ChatInput), std::string(44, 'a'));
  Type("\b\bb");
  Lobby_HandleChatInput();
  EXPECT_EQ(std::string(g_ChatInput), std::string(42, 'a') + "b");
}

TEST_F(LobbyChatTest, EnterSendsAndAddsTheOwnLineEvenWhenEmpty) {
  g_Setup.chatInputActive = 1;
  Type("Hallo\r");
  Lobby_HandleChatInput();
  ASSERT_EQ(session.chats.size(), 1u);
  EXPECT_EQ(session.chats[0], "Hallo");
  EXPECT_EQ(history->items.back(), "Gunhild: Hallo");
  EXPECT_EQ(std::string(g_ChatInput), "");
  // An empty line is sent and shown like any other; there is no check that skips it.
  Type("\r");
  Lobby_HandleChatInput();
  ASSERT_EQ(session.chats.size(), 2u);
  EXPECT_EQ(session.chats[1], "");
  EXPECT_EQ(history->items.back(), "Gunhild: ");
}

TEST_F(LobbyChatTest, CaretShowsForThe300MillisecondsOfEachPeriod) {
  g_Setup.chatInputActive = 1;
  std::snprintf(g_ChatInput, sizeof g_ChatInput, "abc");
  struct Case {
    uint32_t elapsed;
    bool drawn;
    bool restarted;
  };
  // The caret shows below 300 ms and is hidden from 300 to 500. Past 500 the stored time becomes
  // the current one, so 501 starts a new period with the caret visible.
  const Case cases[] = {{0, true, false},
                        {299, true, false},
                        {300, false, false},
                        {500, false, false},
                        {501, true, true}};
  for (const Case& c : cases) {
    // A restart overwrites the stored time and the log adds up across draws, so both are reset for
    // each case.
    g_Setup.chatCaretTime = 10000;
    fetest::g_Log = fetest::RendererLog{};
    Lobby_DrawChat(10000 + c.elapsed);
    EXPECT_EQ(fetest::g_Log.Count("Text 69 554 _"), c.drawn ? 1 : 0) << c.elapsed;
    EXPECT_EQ(g_Setup.chatCaretTime, c.restarted ? 10000 + c.elapsed : 10000u) << c.elapsed;
  }
}

TEST_F(LobbyChatTest, VisibleRowsAreDrawnFromTheFirstVisibleLine) {
  Fill(8);
  history->first = 2;
  fetest::g_Log = fetest::RendererLog{};
  Lobby_DrawChat(0);
  for (int i = 0; i < 5; ++i) {
    // Rows are 13 pixels apart from y 468: with the view at 2, row 0 shows "Zeile 2" and row 4, at
    // y 520, shows "Zeile 6".
    EXPECT_EQ(fetest::g_Log.Count("Text 44 " + std::to_string(468 + 13 * i) + " Ada: Zeile " +
                                  std::to_string(2 + i)),
              1)
        << i;
  }
}

}  // namespace
}  // namespace fe
