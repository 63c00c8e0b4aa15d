// The event log and the chat ticker: reset entry, ring eviction, the pool's end, refused texts,
// chat expiry.
#include <gtest/gtest.h>

#include <string>

#include "game/ui/event_log.h"
#include "game/ui/tests/ui_test_support.h"

namespace ui {
namespace {

class EventLogTest : public ::testing::Test {
 protected:
  uitest::Fixture fixture;
};

TEST_F(EventLogTest, ResetLeavesTheEmptyTextAtOffsetZero) {
  EXPECT_EQ(g_EventLog.newest, 0);
  EXPECT_EQ(g_EventLog.oldest, 0);
  EXPECT_EQ(g_EventLog.entries[0].start, 0);
  EXPECT_EQ(g_EventLog.entries[0].length, 1);
  EXPECT_EQ(g_EventLog.writePos, 1);
  EXPECT_EQ(g_EventLog.freeBytes, 511);
  EXPECT_STREQ(EventLog_Text(0), "");
  EXPECT_EQ(g_ChatTicker.freeBytes, 1023);
  EXPECT_EQ(g_ChatTicker.writePos, 0);
}

TEST_F(EventLogTest, TheTenthTextEvictsTheResetEntryAndTheEleventhTheFirstText) {
  for (int i = 1; i <= 9; ++i) EventLog_Add(("text " + std::to_string(i)).c_str(), i);
  EXPECT_EQ(g_EventLog.newest, 9);
  EXPECT_EQ(g_EventLog.oldest, 0);
  EXPECT_EQ(g_EventLog.entries[0].start, 0);  // the reset entry is still there
  EventLog_Add("text 10", 10);
  EXPECT_EQ(g_EventLog.newest, 0);
  EXPECT_EQ(g_EventLog.oldest, 1);
  EXPECT_STREQ(EventLog_Text(0), "text 10");
  EventLog_Add("text 11", 11);
  EXPECT_EQ(g_EventLog.oldest, 2);
  EXPECT_STREQ(EventLog_Text(1), "text 11");
  EXPECT_STREQ(EventLog_Text(2), "text 2");
}

TEST_F(EventLogTest, LongTextsEvictUntilThereIsRoomAndWrapToTheStart) {
  const std::string t255(255, 'a');
  EventLog_Add(t255.c_str(), 1);                   // 1..256
  EventLog_Add(std::string(200, 'b').c_str(), 2);  // 257..457, 54 bytes behind it
  // 101 bytes do not fit behind: the tail goes to the newest entry and the text starts at 0.
  EventLog_Add(std::string(100, 'c').c_str(), 3);
  EXPECT_EQ(g_EventLog.newest, 3);
  EXPECT_EQ(g_EventLog.entries[3].start, 0);
  EXPECT_EQ(g_EventLog.oldest, 2);  // the reset entry and the first text went
  EXPECT_EQ(g_EventLog.entries[2].length, 201 + 54);
  EXPECT_EQ(g_EventLog.freeBytes, 512 - 101 - 255);
  // A 255-character text frees the entry before it together with the skipped tail.
  EventLog_Add(t255.c_str(), 4);
  EXPECT_EQ(g_EventLog.entries[2].start, -1);
  EXPECT_EQ(g_EventLog.entries[4].start, 101);
  EXPECT_EQ(g_EventLog.freeBytes, 512 - 101 - 256);
  EXPECT_EQ(std::string(EventLog_Text(4)), t255);
}

TEST_F(EventLogTest, EmptyAndOverlongTextsAreNotStored) {
  const std::string t256(256, 'x');
  const std::string t300(300, 'x');
  for (const std::string& t : {std::string(), t256, t300}) {
    EventLog_Add(t.c_str(), 5);
    ChatTicker_Add(t.c_str(), 5, 1);
  }
  EventLog_Add(nullptr, 5);
  EXPECT_EQ(g_EventLog.newest, 0);
  EXPECT_EQ(g_EventLog.freeBytes, 511);
  EXPECT_EQ(g_ChatTicker.live, 0);
}

TEST_F(EventLogTest, AChatLineIsShownAtTPlus150AndGoneAtTPlus151) {
  ChatTicker_Add("hallo", 1000, 3);
  ChatTicker_Add("später", 1010, 99);
  ChatTicker_Expire(1150);
  EXPECT_STREQ(ChatTicker_Text(1), "hallo");
  ChatTicker_Expire(1151);
  EXPECT_STREQ(ChatTicker_Text(1), "");
  EXPECT_EQ(g_ChatTicker.live, 1);
  EXPECT_EQ(ChatTicker_Colour(2), kChatColourRows - 1);  // colour held inside the table
  ChatTicker_Expire(5000);
  EXPECT_EQ(g_ChatTicker.live, 0);
  ChatTicker_Expire(6000);  // nothing left: the walk stops at once
  // An emptied ticker starts its pool afresh.
  ChatTicker_Add("neu", 6000, 0);
  EXPECT_EQ(g_ChatTicker.entries[g_ChatTicker.newest].start, 0);
  EXPECT_EQ(g_ChatTicker.freeBytes, 1023 - 4);
}

}  // namespace
}  // namespace ui
