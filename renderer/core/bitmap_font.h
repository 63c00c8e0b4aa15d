// Bitmap fonts: a texture of glyph cells side by side in one row, a map from 8-bit character
// codes to glyphs, an advance per glyph and, optionally, pair advances (kerning). Built from a
// texture and the characters it shows, or read from a font data file ("TNFS" chunks).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "renderer/include/prs_types.h"

namespace prs {

class CGameFont {
 public:
  CGameFont();
  ~CGameFont();
  CGameFont(const CGameFont&) = delete;
  CGameFont& operator=(const CGameFont&) = delete;

  bool CreateMemoryFixed(const char* charset, TextureHandle texture, int cellW, int cellH,
                         int advance);
  bool CreateMemoryProportional(const char* charset, TextureHandle texture, int cellW, int cellH,
                                int spacing, int emptyWidth);
  bool CreateMemoryKerning(const char* charset, TextureHandle texture, int cellW, int cellH,
                           int spacing, int emptyWidth);
  // Reads a font data file for texture; false when it is missing or malformed.
  bool CreateFromFntDat(const char* name, TextureHandle texture);
  // Parses font data file bytes (the same checks).
  bool ParseFntDat(const uint8_t* data, size_t size);
  std::vector<uint8_t> WriteFntDat() const;

  // Advance of c followed by next (0: none).
  int Advance(uint8_t c, uint8_t next) const;
  int TextWidth(const char* text) const;
  std::string GetFontInfoString() const;

  int cellWidth = 0;
  int cellHeight = 0;
  int fixedAdvance = -1;
  int glyphCount = 0;
  std::vector<uint8_t> widths;   // glyphCount entries
  std::vector<uint8_t> kerning;  // glyphCount x glyphCount, empty without kerning
  TextureHandle texture = nullptr;
  uint8_t map[256] = {};
  int spacing = 0;
  int emptyWidth = 0;
  std::string charset;  // of a memory font: glyph i shows charset[i]

 private:
  bool CalcFontTable(const char* charset);
  bool Calculate(bool measured, bool kerned);
  bool BuildMemory(const char* charset, TextureHandle texture, int cellW, int cellH, int advance,
                   int spacing, int emptyWidth, bool kerned);
};

CGameFont*& Font_Current();
// The font a handle names when it is live; null otherwise.
CGameFont* Font_FromHandle(FontHandle handle);
void Font_FreeAll();

}  // namespace prs
