/*
 * Keeps the chat as a list of finished lines plus one buffer for the line being typed.
 * Lobby_HandleChatInput moves typed characters into g_ChatInput, and Enter sends that text and
 * appends it under the own name. ChatHistory_Append cleans, splits and stores a message, and
 * Lobby_DrawChat shows the rows from the list's first line on. The lobby's list hangs on
 * g_Setup.chatList; while that is null, appending and drawing the history do nothing.
 */
#include "game/frontend/lobby_chat.h"

#include <cstring>
#include <string>

#include "game/core/input_window.h"
#include "game/core/presentation_units.h"
#include "game/frontend/drop_down_list.h"
#include "game/frontend/setup_record.h"
#include "game/frontend/standalone_scroll_list.h"
#include "game/frontend/text_helpers.h"
#include "game/sim/session_hooks.h"
#include "game/sim/slot_table.h"
#include "game/widgets/frontend_session_services.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/widget_list.h"
#include "renderer/include/prismara.h"

namespace fe {

char g_ChatInput[kChatTextBytes + 1] = {};

namespace {

constexpr uint8_t kEnter = 13;
constexpr uint8_t kBackspace = 8;
// What one chat message carries besides its terminator; the input keeps no more, so the own
// line reads as the others receive it.
constexpr size_t kInputBytes = kChatTextBytes - 1;

// Measures in the medium font and leaves that font selected, so a caller that draws in another
// font has to set it again.
int Width(const std::string& text) {
  prs_SetFont(widgets::g_MenuFonts.medium);
  return text.empty() ? 0 : prs_StrLen(text.c_str());
}

ScrollList* History() { return static_cast<ScrollList*>(g_Setup.chatList); }

}  // namespace

ScrollList* ChatHistory_Create() {
  ScrollList* h = new ScrollList;
  h->capacity = kChatCapacity;
  h->count = 0;
  h->first = 0;
  h->visibleRows = kChatVisibleRows;
  h->scrollRange = kChatScrollRange;
  h->thumbOrigin = kChatThumbOrigin;
  h->highlightedRow = -1;
  return h;
}

void ChatHistory_Free(ScrollList* history) {
  // The scroll callbacks work on this shared pointer, so it must not outlive the list.
  if (g_StandaloneScrollList == history) g_StandaloneScrollList = nullptr;
  delete history;
}

void Chat_CleanText(const char* text, char* out, int outSize) {
  if (!out || outSize <= 0) return;
  int n = 0;
  if (text) {
    // The limit counts bytes read, so left-out control bytes use it up too. The last byte of out
    // is kept for the terminator: a 24-byte buffer takes 23 characters.
    for (int i = 0; i < kChatTextBytes && text[i] != '\0' && n < outSize - 1; ++i) {
      const auto c = static_cast<uint8_t>(text[i]);
      if (c >= 0x20) out[n++] = static_cast<char>(c);
    }
  }
  out[n] = '\0';
}

void ChatHistory_Append(ScrollList* h, const char* name, const char* text) {
  if (!h) return;
  char cleanName[24];
  Chat_CleanText(name, cleanName, sizeof cleanName);
  char cleanText[kChatTextBytes + 1];
  Chat_CleanText(text, cleanText, sizeof cleanText);
  const std::string n = cleanName;
  const std::string t = cleanText;
  std::vector<std::string> lines;
  // The separator is not measured: widths of 200 and 235 make exactly 435 and still share one
  // line.
  if (Width(t) + Width(n) > kChatLineWidth) {
    lines.push_back(n + ": ");
    lines.push_back(t);
  } else {
    lines.push_back(n + ": " + t);
  }
  const int need = static_cast<int>(lines.size());
  const int oldCount = h->count;
  if (oldCount + need <= h->capacity) {
    // Cut to count first, so that the new lines land at index count even if items was longer.
    h->items.resize(static_cast<size_t>(oldCount));
    for (std::string& line : lines) h->items.push_back(std::move(line));
    h->count = oldCount + need;
    if (h->count > h->visibleRows) {
      // A view that stood at the end follows the new line: with 5 rows, 8 lines and first 3, a
      // ninth line moves first to 4. A view scrolled further up stays put.
      if (h->first + h->visibleRows >= oldCount) h->first = h->count - h->visibleRows;
      if (h->thumb) {
        // The check above keeps the divisor over 0. Nine lines with first 4 give 494 + 48 * 4 / 4
        // = 542, the lower end.
        h->thumb->y = h->thumbOrigin + h->scrollRange * h->first / (h->count - h->visibleRows);
      }
    }
    return;
  }
  // Full: the oldest lines make room; the view and the thumb stay where they are.
  h->items.resize(static_cast<size_t>(oldCount));
  // With 99 of 100 lines taken, a two-line message drops one old line.
  const int drop = oldCount + need - h->capacity;
  h->items.erase(h->items.begin(), h->items.begin() + (drop < oldCount ? drop : oldCount));
  for (std::string& line : lines) h->items.push_back(std::move(line));
  h->count = static_cast<int32_t>(h->items.size());
}

void Lobby_AppendChatLine(const char* name, const char* text) {
  ChatHistory_Append(History(), name, text);
}

void Lobby_HandleChatInput() {
  if (!g_Setup.chatInputActive) return;
  for (uint8_t c = Input_PopTypedChar(); c != 0; c = Input_PopTypedChar()) {
    size_t length = std::strlen(g_ChatInput);
    if (c == kEnter) {
      widgets::Net_SendChat(g_ChatInput);
      const int own = g_Slots.ownSlot;
      char name[24] = {};
      if (own >= 0 && own < kPlayerSlots) {
        // Copying 23 bytes into a zeroed buffer keeps the name terminated.
        std::memcpy(name, g_Slots.slots[own].name, sizeof name - 1);
      }
      Lobby_AppendChatLine(name, g_ChatInput);
      g_ChatInput[0] = '\0';
    } else if (c == kBackspace) {
      if (length > 0) g_ChatInput[length - 1] = '\0';
    } else if (c >= 0x20 && length < kInputBytes && Width(g_ChatInput) < kChatLineWidth) {
      g_ChatInput[length] = static_cast<char>(c);
      g_ChatInput[length + 1] = '\0';
    }
  }
}

void Lobby_DrawChat(uint32_t now) {
  prs_SetFont(widgets::g_MenuFonts.medium);
  prs_SetTextMode(1);
  if (const ScrollList* h = History()) {
    for (int i = 0; i < kChatVisibleRows; ++i) {
      const int line = h->first + i;
      if (line < 0 || line >= h->count || line >= static_cast<int>(h->items.size())) continue;
      if (h->items[line].empty()) continue;
      Text_DrawClipped(44, 468 + 13 * i, h->items[line].c_str(), kChatLineWidth);
    }
  }
  if (g_ChatInput[0] != '\0') prs_DrawText(38, 554, g_ChatInput);
  if (!g_Setup.chatInputActive) return;
  const uint32_t t = now - g_Setup.chatCaretTime;
  // The caret shows for 300 ms, hides up to 500 ms and then starts over. The unsigned difference
  // stays right when the millisecond clock wraps.
  if (t < 300 || t > 500) {
    prs_SetConstantColor(kCaretColour);
    prs_DrawText(39 + Width(g_ChatInput), 554, "_");
    prs_SetConstantColor(kWhite);
    if (t > 500) g_Setup.chatCaretTime = now;
  }
}

}  // namespace fe
