// The lobby's chat box: the history of chat lines (a scroll list of 100 lines with 5 visible
// rows), the input line with its caret, and the drawing of both.
#pragma once

#include <cstdint>

namespace fe {

struct ScrollList;

constexpr int kChatCapacity = 100;
constexpr int kChatVisibleRows = 5;
constexpr int kChatScrollRange = 48;
constexpr int kChatThumbOrigin = 494;
constexpr int kChatLineWidth = 435;
// A chat text keeps at most this many bytes.
constexpr int kChatTextBytes = 255;
constexpr uint32_t kCaretColour = 0xC8FFFFFFu;

// The chat input text of the lobby (bounded to kChatTextBytes).
extern char g_ChatInput[kChatTextBytes + 1];

// A new, empty history (capacity 100, 5 visible rows, range 48, first 0, no highlight).
ScrollList* ChatHistory_Create();
void ChatHistory_Free(ScrollList* history);

// The text of a chat line as it is kept: at most kChatTextBytes bytes up to its first NUL,
// bytes below 0x20 left out.
void Chat_CleanText(const char* text, char* out, int outSize);

// Adds one entry (one line, or two when name and text together exceed the line width) to the
// lobby's history.
void Lobby_AppendChatLine(const char* name, const char* text);
// The same on a given history (the lobby's is g_Setup.chatList).
void ChatHistory_Append(ScrollList* history, const char* name, const char* text);

// Consumes the typed characters while the input is active: Enter sends, Backspace removes.
void Lobby_HandleChatInput();
// Draws the visible lines, the input text and the caret (time now in milliseconds).
void Lobby_DrawChat(uint32_t now);

}  // namespace fe
