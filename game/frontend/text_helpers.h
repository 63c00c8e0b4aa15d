// Small text helpers of the front end: drawing a text shortened to a pixel width or to a number
// of leading characters, and the copy of a name into a 24-byte name field.
#pragma once

namespace fe {

// Longest text the shortening helpers consider, in characters.
constexpr int kClipLimit = 1022;

// Draws the text with the current font, mode and colour, shortened from its end until it is at
// most maxWidth pixels wide. An empty result draws nothing.
void Text_DrawClipped(int x, int y, const char* text, int maxWidth);
// Draws the first count characters of the text (clamped to 0 and the text's length).
void Text_DrawPrefix(int x, int y, const char* text, int count);
// Copies a name into a 24-byte name field: at most 23 characters and the terminator.
void Text_Copy(const char* source, char* destination);

}  // namespace fe
