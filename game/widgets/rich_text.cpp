/*
 * Draws word-wrapped text with inline @ codes, and panels assembled from sprite pieces.
 * Text_DrawRich collects one word at a time, acting on the codes inside it, then measures, wraps
 * and draws it. The panel functions reset the 2D state, select one texture as the source and cut
 * all their pieces from it, so the records of a panel must share a slot. Both parts work through
 * the renderer's current state, so the order of colour, source and draw calls matters.
 */
#include "game/widgets/rich_text.h"

#include <algorithm>

#include "game/sim/profile_file.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "renderer/include/prismara.h"

namespace widgets {

namespace {

const char* CurrentProfileName() {
  // An index past the last slot falls back to slot 0 instead of reading outside the names.
  const int p = g_Profile.currentProfile < kProfileSlots ? g_Profile.currentProfile : 0;
  return g_Profile.names[p];
}

// The shadow goes first, two pixels right and down, so the word lands on top of it; the current
// colour is saved and put back in between.
void DrawWord(const char* word, int x, int y, bool shadow) {
  if (shadow) {
    const uint32_t colour = prs_GetConstantColor();
    prs_SetConstantColor(kRichShadowColour);
    prs_DrawText(x + 2, y + 2, word);
    prs_SetConstantColor(colour);
  }
  prs_DrawText(x, y, word);
}

// Draws at the sheet's own scale from the piece's top left corner; a smaller width or height cuts
// the piece off. The render source must already be set.
void DrawPiece(const SpriteRect& r, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  prs_DrawBitmapRect(r.left, r.top, x, y, width, height);
}

}  // namespace

uint32_t RichText_CodeColour(char code) {
  switch (code) {
    case 'B': return 0xFF0000FFu;
    case 'G': return 0xFF37FF37u;
    case 'R': return 0xFFFF0000u;
    case 'S': return 0xFF000000u;
    case 'W': return 0xFFF5F5FFu;
    case 'Y': return 0xFFFFC837u;
    // Zero means "not a colour code"; black stays distinct because its alpha is 0xFF.
    default: return 0;
  }
}

// The height is ignored, so long text runs on below the box. A colour code holds across words, and
// after the return, until @@ brings back the colour that was set on entry.
void Text_DrawRich(const char* text, int32_t x, int32_t y, int32_t width, int32_t /*height*/,
                   int32_t lineHeight, int32_t spaceWidth) {
  if (!text) return;
  const uint32_t entry = prs_GetConstantColor();
  prs_SetTextMode(1);
  int penX = x;
  int penY = y;
  const char* p = text;
  char word[kRichWordSize + 1];
  for (;;) {
    // A word starts at a character that is neither a space nor the terminator.
    while (*p == ' ') ++p;
    if (*p == '\0') return;
    int length = 0;
    bool nameShown = false;
    // A reset that ends a word takes effect once the word is drawn, so a word led by a colour
    // and ended by the reset shows in that colour; every other code colours the whole word.
    bool resetAfterWord = false;
    while (*p != '\0' && *p != ' ') {
      if (*p != '@') {
        // Letters past kRichWordSize are dropped, which leaves room for the terminator.
        if (!nameShown && length < kRichWordSize) word[length++] = *p;
        ++p;
        continue;
      }
      const char code = p[1];
      // A lone @ at the very end has no code letter; stepping over it alone keeps the pointer on
      // the terminator.
      if (code == '\0') {
        ++p;
        break;
      }
      p += 2;
      if (const uint32_t colour = RichText_CodeColour(code)) {
        prs_SetConstantColor(colour);
        // A later colour in the same word cancels the pending reset, so the new colour carries on
        // into the next word.
        resetAfterWord = false;
      } else if (code == '@') {
        // In "@Rfire@@ now" the reset arrives with four letters waiting, so "fire" is drawn red
        // first and "now" gets the entry colour. With no letters waiting it applies at once.
        if (length > 0) {
          resetAfterWord = true;
        } else {
          prs_SetConstantColor(entry);
        }
      } else if (code == 'V') {
        const char* name = CurrentProfileName();
        // The name replaces the letters gathered so far, and nameShown drops those that follow
        // until the word or line ends. Spaces within the name do not split it, so it wraps as one
        // word.
        length = 0;
        // The size bound covers a name that fills its field without a terminator.
        for (int i = 0; i < kProfileNameSize && name[i] && length < kRichWordSize; ++i) {
          word[length++] = name[i];
        }
        nameShown = true;
      } else if (code == 'n') {
        // Letters before the break are drawn on the current line first. With none waiting the pen
        // still moves down, so two breaks in a row leave a blank line.
        if (length > 0) {
          word[length] = '\0';
          if (penX + prs_StrLen(word) > x + width) {
            penX = x;
            penY += lineHeight;
          }
          DrawWord(word, penX, penY, false);
        }
        if (resetAfterWord) prs_SetConstantColor(entry);
        resetAfterWord = false;
        penX = x;
        penY += lineHeight;
        length = 0;
        nameShown = false;
      }
    }
    int wordWidth = 0;
    if (length > 0) {
      word[length] = '\0';
      wordWidth = prs_StrLen(word);
      // With x 100 and width 200, a 60-wide word at 250 would end at 310, past 300, so it starts
      // the next line. A word wider than the box is not split and overflows.
      if (penX + wordWidth > x + width) {
        penX = x;
        penY += lineHeight;
      }
      DrawWord(word, penX, penY, true);
    }
    if (resetAfterWord) prs_SetConstantColor(entry);
    if (*p == '\0') return;
    // Skips the space that ended the word; the loop's start skips the rest, so a run of spaces
    // counts as one. A word made of codes alone adds no gap.
    ++p;
    if (length > 0) penX += wordWidth + spaceWidth;
  }
}

void Panel_DrawBackground(int32_t x, int32_t y, int32_t w, int32_t h) {
  Render_Reset2D();
  const SpriteRect& tile = Sprite_ForScreen(39);
  prs_SetRenderSource(Sprite_Texture(tile));
  // An unknown record is all zero, and a zero step would never end these loops.
  if (tile.Width() > 0 && tile.Height() > 0) {
    for (int ry = 6; ry < h - 6; ry += tile.Height()) {
      for (int rx = 6; rx < w - 6; rx += tile.Width()) {
        // The last column and row are cut to stay inside the 6-pixel inset: with w 200 and a
        // 64-wide tile, columns start at 6, 70 and 134, and the last is 60 wide.
        DrawPiece(tile, x + rx, y + ry, std::min(tile.Width(), w - 6 - rx),
                  std::min(tile.Height(), h - 6 - ry));
      }
    }
  }
  const SpriteRect& tl = Sprite_ForScreen(40);
  const SpriteRect& tr = Sprite_ForScreen(41);
  const SpriteRect& bl = Sprite_ForScreen(42);
  const SpriteRect& br = Sprite_ForScreen(43);
  const SpriteRect& top = Sprite_ForScreen(44);
  const SpriteRect& bottom = Sprite_ForScreen(45);
  const SpriteRect& left = Sprite_ForScreen(46);
  const SpriteRect& right = Sprite_ForScreen(47);
  if (top.Width() > 0) {
    const int end = w - tr.Width();
    // The bottom edge advances by the top's width, and below, the right edge by the left's height,
    // so each pair must match in size to join without gaps.
    for (int o = tl.Width(); o < end; o += top.Width()) {
      DrawPiece(top, x + o, y, std::min(top.Width(), end - o), top.Height());
      DrawPiece(bottom, x + o, y + h - bottom.Height(), std::min(bottom.Width(), end - o),
                bottom.Height());
    }
  }
  if (left.Height() > 0) {
    const int end = h - bl.Height();
    for (int o = tl.Height(); o < end; o += left.Height()) {
      DrawPiece(left, x, y + o, left.Width(), std::min(left.Height(), end - o));
      DrawPiece(right, x + w - right.Width(), y + o, right.Width(),
                std::min(right.Height(), end - o));
    }
  }
  // The corners come last, over the fill and the edge ends.
  DrawPiece(tl, x, y, tl.Width(), tl.Height());
  DrawPiece(tr, x + w - tr.Width(), y, tr.Width(), tr.Height());
  DrawPiece(bl, x, y + h - bl.Height(), bl.Width(), bl.Height());
  DrawPiece(br, x + w - br.Width(), y + h - br.Height(), br.Width(), br.Height());
}

void Panel_DrawBorder(int32_t x, int32_t y, int32_t w, int32_t h) {
  Render_Reset2D();
  const SpriteRect& tl = Sprite_ForScreen(48);
  const SpriteRect& tr = Sprite_ForScreen(49);
  const SpriteRect& bl = Sprite_ForScreen(50);
  const SpriteRect& br = Sprite_ForScreen(51);
  const SpriteRect& hor = Sprite_ForScreen(52);
  const SpriteRect& ver = Sprite_ForScreen(53);
  prs_SetRenderSource(Sprite_Texture(tl));
  DrawPiece(tl, x, y, tl.Width(), tl.Height());
  DrawPiece(tr, x + w - tr.Width(), y, tr.Width(), tr.Height());
  DrawPiece(bl, x, y + h - bl.Height(), bl.Width(), bl.Height());
  DrawPiece(br, x + w - br.Width(), y + h - br.Height(), br.Width(), br.Height());
  // One piece is stretched between the corners instead of being repeated: w 300 with 20-wide
  // corners leaves 260. A panel too small for a gap gets corners alone.
  const int across = w - tl.Width() - tr.Width();
  if (across > 0) {
    prs_StretchBitmapRect(hor.left, hor.top, x + tl.Width(), y, hor.Width(), hor.Height(), across,
                          hor.Height());
    prs_StretchBitmapRect(hor.left, hor.top, x + tl.Width(), y + h - hor.Height(), hor.Width(),
                          hor.Height(), across, hor.Height());
  }
  const int down = h - tl.Height() - bl.Height();
  if (down > 0) {
    prs_StretchBitmapRect(ver.left, ver.top, x, y + tl.Height(), ver.Width(), ver.Height(),
                          ver.Width(), down);
    prs_StretchBitmapRect(ver.left, ver.top, x + w - tr.Width(), y + tl.Height(), ver.Width(),
                          ver.Height(), ver.Width(), down);
  }
}

void Ui_FrameHook() {}

}  // namespace widgets
