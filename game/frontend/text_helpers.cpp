/*
 * Shortens texts in a local buffer before they reach the renderer, and skips the draw call when
 * nothing is left.
 */
#include "game/frontend/text_helpers.h"

#include <cstring>

#include "game/sim/player_records.h"
#include "renderer/include/prismara.h"

namespace fe {

namespace {

// Copies at most count (and at most kClipLimit) characters of the text into the buffer.
int CopyPrefix(char (&buffer)[kClipLimit + 2], const char* text, int count) {
  // strnlen stops at the limit, so a long text is neither read nor copied further; a negative
  // count becomes 0.
  int n = static_cast<int>(strnlen(text, kClipLimit));
  if (count < n) n = count < 0 ? 0 : count;
  std::memcpy(buffer, text, static_cast<size_t>(n));
  buffer[n] = '\0';
  return n;
}

}  // namespace

void Text_DrawClipped(int x, int y, const char* text, int maxWidth) {
  if (!text) return;
  // A text that fits is drawn directly, so kClipLimit affects only texts that are too wide.
  if (prs_StrLen(text) <= maxWidth) {
    prs_DrawText(x, y, text);
    return;
  }
  char buffer[kClipLimit + 2];
  int n = CopyPrefix(buffer, text, kClipLimit);
  while (n > 0 && prs_StrLen(buffer) > maxWidth) buffer[--n] = '\0';
  if (n > 0) prs_DrawText(x, y, buffer);
}

void Text_DrawPrefix(int x, int y, const char* text, int count) {
  if (!text) return;
  char buffer[kClipLimit + 2];
  if (CopyPrefix(buffer, text, count) > 0) prs_DrawText(x, y, buffer);
}

void Text_Copy(const char* source, char* destination) {
  if (!destination) return;
  Text_CopyName24(destination, source ? source : "");
}

}  // namespace fe
