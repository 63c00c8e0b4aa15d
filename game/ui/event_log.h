// The two message stores of a match: the event log of game messages and the chat ticker of a
// network match. Each is a ring of 10 entries over a text pool used as a ring buffer.
#pragma once

#include <cstdint>

namespace ui {

constexpr int kMessageEntries = 10;
constexpr int kEventLogPool = 512;
constexpr int kChatTickerPool = 1024;
constexpr int kMessageMaxLength = 255;
constexpr uint32_t kChatLifetime = 150;  // ticks
constexpr int kChatColourRows = 17;

struct MessageEntry {
  int16_t start;   // offset in the pool, -1 empty
  int16_t length;  // bytes including the terminator and any pool tail charged to it
};

template <int PoolSize>
struct MessageRing {
  char pool[PoolSize];
  MessageEntry entries[kMessageEntries];
  int32_t times[kMessageEntries];
  int16_t oldest;
  int16_t newest;
  int16_t writePos;
  int16_t freeBytes;
  int16_t live;      // live entries, so the expiry never walks empty slots
  int16_t capacity;  // the free count of an empty store
};

struct EventLog : MessageRing<kEventLogPool> {};
struct ChatTicker : MessageRing<kChatTickerPool> {
  int32_t colours[kMessageEntries];  // the sender's colour row
};

extern EventLog g_EventLog;
extern ChatTicker g_ChatTicker;

void EventLog_Reset();
void EventLog_Add(const char* text, int32_t tick);
void ChatTicker_Reset();
void ChatTicker_Add(const char* text, int32_t tick, int32_t colour);
// Drops the lines older than 150 ticks at the current tick.
void ChatTicker_Expire(uint32_t currentTick);

// The text of entry i (0-9); "" for an empty entry.
const char* EventLog_Text(int i);
const char* ChatTicker_Text(int i);
// A chat line's colour row, held inside the colour table.
int ChatTicker_Colour(int i);

}  // namespace ui
