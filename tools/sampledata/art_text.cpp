/*
 * Turns UTF-8 text into glyphs and blends their coverage onto a canvas. A single walk over the
 * text decodes, kerns and renders, handing each glyph to a callback, so measuring and drawing
 * agree on positions. Opened fonts are shared by all calls and carry the last size set, so use
 * them from one thread at a time.
 */
#include "tools/sampledata/art_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <map>

#include "tools/sampledata/art_paint.h"

namespace sampledata::art {

namespace {

const char* FontFile(Face face) {
  switch (face) {
    case Face::kSans: return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    case Face::kSansBold: return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    case Face::kSerif: return "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
    case Face::kSerifBold: return "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
    case Face::kMono: return "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    default: return "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
  }
}

// One library and one face per font for the whole generation; they live until the program ends.
FT_Face Load(Face face) {
  static FT_Library library = nullptr;
  static std::map<Face, FT_Face> faces;
  if (library == nullptr && FT_Init_FreeType(&library) != 0) return nullptr;
  auto it = faces.find(face);
  if (it != faces.end()) return it->second;
  FT_Face f = nullptr;
  if (FT_New_Face(library, FontFile(face), 0, &f) != 0) {
    std::fprintf(stderr, "sampledata: cannot read %s\n", FontFile(face));
    f = nullptr;
  }
  // A failed load is stored as null too, so the message appears once per font and later calls fail
  // at once.
  faces[face] = f;
  return f;
}

// The next code point of UTF-8 text; a stray byte stands for itself.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
  // Needs i below the text's size, and moves it past the bytes used.
  const auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80 || i >= s.size()) return b;
  int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  // Keeps the lead byte's payload bits; each following byte adds six. E2 82 AC gives 2, then 0x82,
  // then 0x20AC.
  uint32_t cp = b & (0x3Fu >> more);
  while (more-- > 0 && i < s.size()) cp = cp << 6 | (static_cast<unsigned char>(s[i++]) & 0x3F);
  return cp;
}

// Walks the glyphs of the text; each is handed over rendered, with its pen position.
template <typename Glyph>
bool Walk(Face face, int pixels, const std::string& text, Glyph glyph) {
  FT_Face f = Load(face);
  if (f == nullptr) return false;
  // Set on each walk, because the shared face may still have another caller's size.
  FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixels));
  // Counts in 64ths of a pixel, so fractions add up over the text; the shift by 6 yields whole
  // pixels.
  long pen = 0;
  FT_UInt previous = 0;
  for (size_t i = 0; i < text.size();) {
    const FT_UInt index = FT_Get_Char_Index(f, NextCodePoint(text, i));
    if (previous != 0 && index != 0 && FT_HAS_KERNING(f)) {
      FT_Vector k;
      if (FT_Get_Kerning(f, previous, index, FT_KERNING_DEFAULT, &k) == 0) pen += k.x;
    }
    // The face has one glyph slot, overwritten by the next load, so the callback must finish with
    // it before returning.
    if (FT_Load_Glyph(f, index, FT_LOAD_RENDER) == 0) {
      glyph(f->glyph, static_cast<int>(pen >> 6));
      pen += f->glyph->advance.x;
    }
    previous = index;
  }
  // A last call without a glyph reports the total advance, which TextWidth takes as the width.
  glyph(nullptr, static_cast<int>(pen >> 6));
  return true;
}

}  // namespace

// Gives 0 if the font cannot be read, as the callback is then not called.
int TextWidth(Face face, int pixels, const std::string& text) {
  int width = 0;
  Walk(face, pixels, text, [&](FT_GlyphSlot g, int pen) {
    if (g == nullptr) width = pen;
  });
  return width;
}

bool DrawText(Canvas& c, Face face, int pixels, int x, int y, const std::string& text,
              const std::function<uint32_t(int, int)>& colourAt) {
  return Walk(face, pixels, text, [&](FT_GlyphSlot g, int pen) {
    if (g == nullptr) return;
    const FT_Bitmap& bm = g->bitmap;
    // bitmap_top counts upwards from the baseline while canvas rows grow downwards, hence the
    // subtraction.
    const int left = x + pen + g->bitmap_left, top = y - g->bitmap_top;
    for (unsigned row = 0; row < bm.rows; ++row) {
      for (unsigned col = 0; col < bm.width; ++col) {
        // Rows are pitch bytes apart, which may differ from the width.
        const int cover = bm.buffer[static_cast<long>(row) * bm.pitch + col];
        if (cover == 0) continue;
        const int px = left + static_cast<int>(col), py = top + static_cast<int>(row);
        const uint32_t colour = colourAt(px, py);
        // Coverage 128 with colour alpha 160 blends at 80.
        Blend(c, px, py, colour | 0xFF000000u, cover * static_cast<int>(colour >> 24) / 255);
      }
    }
  });
}

bool DrawText(Canvas& c, Face face, int pixels, int x, int y, const std::string& text,
              uint32_t argb) {
  return DrawText(c, face, pixels, x, y, text, [argb](int, int) { return argb; });
}

void DrawCentred(Canvas& c, Face face, int pixels, int cx, int y, const std::string& text,
                 uint32_t argb, int shadow) {
  const int x = cx - TextWidth(face, pixels, text) / 2;
  // The shadow is drawn first so that the text lies over it.
  if (shadow > 0) DrawText(c, face, pixels, x + shadow, y + shadow, text, 0xA0000000u);
  DrawText(c, face, pixels, x, y, text, argb);
}

}  // namespace sampledata::art
