// The expanders of interface texts: popup entry labels and descriptions with the numbers,
// names and statistics of the local player and the profiles, and game-event messages for the
// event log. Both fill static buffers and never write past them.
#pragma once

#include <cstdint>

namespace ui {

constexpr int kEntryTextSize = 512;
constexpr int kEventTextSize = 256;

// Copies src without its terminator; the count of characters copied.
int Text_Append(char* dest, const char* src);
// value in decimal without leading zeros and without a terminator; 0 and negatives write "0".
int Text_FormatInt(char* dest, int32_t value);

// which 0: the label of the entry at that position of the open popup; which 1: the description
// of the highlighted entry. The result is in the entry text buffer (also returned).
const char* Popup_ExpandText(int32_t position, int32_t which);
const char* Popup_EntryText();

// Expands the phrase with the arguments and adds it to the event log at the current tick, with
// the notification sound; nothing before the first tick.
void EventLog_Post(int32_t phrase, int32_t a, int32_t b);
const char* EventLog_LastPostText();

// The rank title index 0-7 of a profile's medal word.
int Profile_Rank(uint32_t medals);

}  // namespace ui
