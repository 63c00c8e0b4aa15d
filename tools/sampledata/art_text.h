// Text for the sample pictures: DejaVu faces rendered by FreeType straight onto a canvas, with
// the coverage blended over what is there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tools/sampledata/canvas.h"

namespace sampledata::art {

enum class Face { kSans, kSansBold, kSerif, kSerifBold, kMono, kMonoBold };

// The width in pixels of UTF-8 text at the given pixel height.
int TextWidth(Face face, int pixels, const std::string& text);

// Draws UTF-8 text with its baseline at y, starting at x; colourAt gives each pixel's colour
// (its alpha scales the coverage). Returns false when the font cannot be read.
bool DrawText(Canvas& c, Face face, int pixels, int x, int y, const std::string& text,
              const std::function<uint32_t(int, int)>& colourAt);
bool DrawText(Canvas& c, Face face, int pixels, int x, int y, const std::string& text,
              uint32_t argb);
// Centred on cx, with a dark shadow offset by `shadow` pixels (0: none).
void DrawCentred(Canvas& c, Face face, int pixels, int cx, int y, const std::string& text,
                 uint32_t argb, int shadow = 0);

}  // namespace sampledata::art
