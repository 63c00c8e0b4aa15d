/*
 * Keeps short timed texts in two rings, each pairing fixed slots with a shared character pool.
 * Both stores go through the same Add, which finds room at the write position and evicts from the
 * oldest entry until the text fits. Readers get pointers straight into the pool, so a later Add
 * can overwrite what they point to. Each store's reset must run before its first Add, because it
 * sets the capacity that Add falls back on.
 */
#include "game/ui/event_log.h"

#include <cstring>

namespace ui {

EventLog g_EventLog;
ChatTicker g_ChatTicker;

namespace {

template <int P>
void Clear(MessageRing<P>& r) {
  for (MessageEntry& e : r.entries) e = {-1, 0};
  for (int32_t& t : r.times) t = 0;
  r.oldest = 0;
  r.newest = 0;
}

template <int P>
void Evict(MessageRing<P>& r, int i) {
  if (r.entries[i].start < 0) return;
  // The length includes any tail charged to the entry, so skipped bytes come back together with
  // the text.
  r.freeBytes = static_cast<int16_t>(r.freeBytes + r.entries[i].length);
  r.entries[i] = {-1, 0};
  if (r.live > 0) --r.live;
}

int16_t Step(int16_t i) { return static_cast<int16_t>((i + 1) % kMessageEntries); }

// Returns the entry the text went to, -1 when it was not stored.
template <int P>
int Add(MessageRing<P>& r, const char* text, int32_t tick) {
  if (!text) return -1;
  int length = 0;
  while (length < kMessageMaxLength + 1 && text[length] != '\0') ++length;
  // The scan stops at 256 characters, so 255 are accepted and anything longer is refused whole,
  // not cut.
  if (length == 0 || length > kMessageMaxLength) return -1;
  const int size = length + 1;
  if (r.live == 0) {
    // Nothing is held: start the pool afresh, so no skipped tail stays charged to nobody.
    r.writePos = 0;
    r.freeBytes = r.capacity;
  }
  int pos = r.writePos;
  if (P - pos < size) {
    // The pool's tail is too short: charge it to the newest entry and start at 0.
    if (r.entries[r.newest].start >= 0) {
      // With 512 bytes, a write position of 500 and a size of 21, the 12 tail bytes are charged
      // here and the text goes to 0.
      r.entries[r.newest].length = static_cast<int16_t>(r.entries[r.newest].length + (P - pos));
    }
    r.freeBytes = static_cast<int16_t>(r.freeBytes - (P - pos));
    pos = 0;
  }
  // Evicting every live entry frees the whole pool, so this loop ends.
  while (r.freeBytes < size && r.live > 0) {
    Evict(r, r.oldest);
    r.oldest = Step(r.oldest);
  }
  r.newest = Step(r.newest);
  // All slots are in use when newest catches up with oldest: the old entry must return its bytes
  // before its slot is overwritten.
  if (r.newest == r.oldest) {
    Evict(r, r.oldest);
    r.oldest = Step(r.oldest);
  }
  r.freeBytes = static_cast<int16_t>(r.freeBytes - size);
  r.writePos = static_cast<int16_t>(pos + size);
  r.entries[r.newest] = {static_cast<int16_t>(pos), static_cast<int16_t>(size)};
  r.times[r.newest] = tick;
  std::memcpy(r.pool + pos, text, static_cast<size_t>(size));
  ++r.live;
  return r.newest;
}

template <int P>
const char* Text(const MessageRing<P>& r, int i) {
  if (i < 0 || i >= kMessageEntries) return "";
  const MessageEntry& e = r.entries[i];
  if (e.start < 0 || e.start >= P) return "";
  return r.pool + e.start;
}

}  // namespace

void EventLog_Reset() {
  Clear(g_EventLog);
  std::memset(g_EventLog.pool, 0, sizeof g_EventLog.pool);
  // The log starts with one live entry, an empty string of one byte, hence the write position of
  // 1.
  g_EventLog.entries[0] = {0, 1};
  g_EventLog.writePos = 1;
  g_EventLog.freeBytes = kEventLogPool - 1;
  g_EventLog.live = 1;
  g_EventLog.capacity = kEventLogPool;
}

void EventLog_Add(const char* text, int32_t tick) { Add(g_EventLog, text, tick); }

void ChatTicker_Reset() {
  Clear(g_ChatTicker);
  std::memset(g_ChatTicker.pool, 0, sizeof g_ChatTicker.pool);
  for (int32_t& c : g_ChatTicker.colours) c = 0;
  g_ChatTicker.writePos = 0;
  g_ChatTicker.freeBytes = kChatTickerPool - 1;
  g_ChatTicker.live = 0;
  g_ChatTicker.capacity = kChatTickerPool - 1;
}

void ChatTicker_Add(const char* text, int32_t tick, int32_t colour) {
  const int i = Add(g_ChatTicker, text, tick);
  if (i >= 0) g_ChatTicker.colours[i] = colour;
}

void ChatTicker_Expire(uint32_t currentTick) {
  // Lines are added in tick order: the first live one ends the walk.
  const int64_t limit = static_cast<int64_t>(currentTick) - static_cast<int64_t>(kChatLifetime);
  for (int n = 0; n < kMessageEntries && g_ChatTicker.live > 0; ++n) {
    const int i = g_ChatTicker.oldest;
    if (g_ChatTicker.entries[i].start >= 0 && g_ChatTicker.times[i] >= limit) break;
    const bool wasNewest = i == g_ChatTicker.newest;
    Evict(g_ChatTicker, i);
    // Oldest must not step past newest, since no later line exists.
    if (wasNewest) break;
    g_ChatTicker.oldest = Step(g_ChatTicker.oldest);
  }
}

const char* EventLog_Text(int i) { return Text(g_EventLog, i); }
const char* ChatTicker_Text(int i) { return Text(g_ChatTicker, i); }

int ChatTicker_Colour(int i) {
  if (i < 0 || i >= kMessageEntries) return 0;
  const int c = g_ChatTicker.colours[i];
  return c < 0 ? 0 : c >= kChatColourRows ? kChatColourRows - 1 : c;
}

}  // namespace ui
