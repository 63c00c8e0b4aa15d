// Drawing primitives the in-game panels and the menus share: word-wrapped text with inline
// colour, name and line-break codes, the tiled panel background with its frame, and the thin
// border frame.
#pragma once

#include <cstdint>

namespace widgets {

constexpr int kRichWordSize = 83;  // characters of one word; longer words are cut
constexpr uint32_t kRichShadowColour = 0xC4000000u;

// The colour of a code letter (B, G, R, S, W, Y); 0 for any other letter.
uint32_t RichText_CodeColour(char code);

void Text_DrawRich(const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
                   int32_t lineHeight, int32_t spaceWidth);
void Panel_DrawBackground(int32_t x, int32_t y, int32_t width, int32_t height);
void Panel_DrawBorder(int32_t x, int32_t y, int32_t width, int32_t height);
void Ui_FrameHook();

}  // namespace widgets
