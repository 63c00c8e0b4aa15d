// The renderer's share of the sample data: the interface's bitmap fonts (glyph cells in one
// row, white with coverage as alpha, some with a dark outline), rendered from the DejaVu
// TrueType font at generation time, each with a font data file of its advances; and a texture
// container of procedural pictures.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/datakit/font_data_writer.h"
#include "tools/datakit/texture_container_writer.h"
#include "tools/datakit/tga_writer.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {
namespace {

constexpr char kFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr char kBoldFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The character sets, in the game's 8-bit code page (Latin-1 letters).
std::string MainSet() {
  // The order here is the order of the cells: RenderFont puts character i into cell i, so 'A' is
  // cell 0, 'a' cell 26 and '0' cell 52.
  std::string s;
  for (char c = 'A'; c <= 'Z'; ++c) s += c;
  for (char c = 'a'; c <= 'z'; ++c) s += c;
  for (char c = '0'; c <= '9'; ++c) s += c;
  s += ".,!?:;_+-*/=()[]<>\"'$%&#";
  // Latin-1 bytes equal their Unicode code points, so RenderFont can pass them to FreeType
  // unchanged.
  s += "\xc4\xd6\xdc\xe4\xf6\xfc\xdf ";
  return s;
}

std::string KerningSet() {
  std::string s;
  for (int c = 33; c <= 126; ++c) {
    // Both swaps still add one character per code, so a cell's index stays code minus 33: the
    // backtick sits in cell 6 and the acute accent in cell 63.
    if (c == '\'') s += '`';
    else if (c == '`') s += '\xb4';
    else s += static_cast<char>(c);
  }
  s += "\xf6\xe4\xfc\xd6\xc4\xdc";
  return s;
}

std::string DigitSet() { return "0123456789"; }

enum class Style { kPlain, kOutline };

struct FontSpec {
  const char* texture;  // member name of the font texture
  std::string charset;
  int cellWidth;
  int cellHeight;
  int pixelHeight;  // of the rendered glyphs
  bool bold;
  Style style;
  // A text font whose set has no space: every character outside the set (the space among
  // them) draws glyph 0, so that cell stays empty and reads as a gap.
  bool blankFirst = false;
};

// An empty file counts as a failure too, so true means there are bytes to parse.
bool ReadFile(const char* path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

// Renders a font texture and its font data file.
bool RenderFont(FT_Library library, const std::vector<uint8_t>& file, const FontSpec& spec,
                SampleSet& set) {
  FT_Face face = nullptr;
  // FreeType reads from this buffer without copying it, so file must outlive the face. Its calls
  // return 0 on success, hence the failure branch on a nonzero result.
  if (FT_New_Memory_Face(library, file.data(), static_cast<FT_Long>(file.size()), 0, &face)) {
    return false;
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(spec.pixelHeight));
  const int glyphs = static_cast<int>(spec.charset.size());
  const int width = glyphs * spec.cellWidth;
  const int height = spec.cellHeight;
  std::vector<uint8_t> coverage(static_cast<size_t>(width) * height, 0);
  // The baseline sits so that the ascender fits the cell.
  const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
  // Font metrics are in 1/64 pixel, and the descender is negative below the baseline: -200 >> 6 is
  // -4, which becomes 4 rows.
  const int descender = static_cast<int>(-(face->size->metrics.descender >> 6));
  // With a 20-pixel cell, ascender 13 and descender 4 this is max(13, 15) = 15: letters standing
  // on the baseline end in row 14, and rows 15 to 19 are left for descenders. The minimum keeps
  // the baseline inside the cell.
  const int baseline = std::min(height - 1, std::max(ascender, height - descender - 1));
  // An outline reaches one pixel beyond the glyph, so a column is kept free on either side and the
  // advance grows by two.
  const int margin = spec.style == Style::kOutline ? 1 : 0;
  datakit::FontData data;
  data.cellWidth = spec.cellWidth;
  data.cellHeight = spec.cellHeight;
  data.textureWidth = width;
  data.textureHeight = height;
  for (int g = 0; g < glyphs; ++g) {
    const uint8_t code = static_cast<uint8_t>(spec.charset[static_cast<size_t>(g)]);
    // Cell numbers are stored in a byte, so a set can hold at most 256 characters.
    data.map[code] = static_cast<uint8_t>(g);
    // This advance stays for a blank first cell or a glyph that fails to load; a 12-pixel cell
    // gives 4.
    int advance = spec.cellWidth / 3;
    if (!(spec.blankFirst && g == 0) && !FT_Load_Char(face, code, FT_LOAD_RENDER)) {
      const FT_GlyphSlot slot = face->glyph;
      advance = static_cast<int>(slot->advance.x >> 6) + 2 * margin;
      const FT_Bitmap& bm = slot->bitmap;
      // A negative left bearing is cut to 0, otherwise the glyph would start in the cell before
      // it.
      const int left = std::max(0, slot->bitmap_left) + margin;
      const int top = baseline - slot->bitmap_top;
      for (unsigned y = 0; y < bm.rows; ++y) {
        const int cy = top + static_cast<int>(y);
        if (cy < 0 || cy >= height) continue;
        for (unsigned x = 0; x < bm.width; ++x) {
          const int cx = left + static_cast<int>(x);
          // Columns too far right are dropped, which protects the next cell and keeps the
          // outline's margin empty.
          if (cx >= spec.cellWidth - margin) continue;
          // Source rows are stepped by pitch, because FreeType's rows may be longer than the glyph
          // is wide.
          coverage[static_cast<size_t>(cy) * width + g * spec.cellWidth + cx] =
              bm.buffer[static_cast<int>(y) * bm.pitch + static_cast<int>(x)];
        }
      }
    }
    // One width is pushed per glyph even when rendering failed, so widths stay in step with the
    // cell numbers.
    data.widths.push_back(static_cast<uint8_t>(std::clamp(advance, 1, spec.cellWidth)));
  }
  FT_Done_Face(face);

  std::vector<uint32_t> argb(coverage.size(), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * width + x;
      const uint32_t a = coverage[i];
      if (spec.style == Style::kOutline) {
        // The darkest cover of the neighbours inside the same cell becomes a black outline.
        uint32_t around = 0;
        const int cell = x / spec.cellWidth;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            // The cell test stops a glyph's outline from leaking into its neighbour: with 20-pixel
            // cells, x 19 and 20 belong to cells 0 and 1. The nx < 0 test must stay as well, since
            // -1 / 20 is 0 and would pass as cell 0.
            if (ny < 0 || ny >= height || nx < 0 || nx >= width || nx / spec.cellWidth != cell)
              continue;
            around = std::max<uint32_t>(around, coverage[static_cast<size_t>(ny) * width + nx]);
          }
        }
        const uint32_t alpha = std::max(a, around);
        // Skipping empty pixels also prevents a division by zero below.
        if (alpha == 0) continue;
        // The glyph's share of the combined alpha sets the brightness: coverage 64 beside a full
        // neighbour gives alpha 255 and grey 64, while coverage 0 there gives solid black.
        const uint32_t grey = (a * 255) / alpha;
        argb[i] = (alpha << 24) | (grey << 16) | (grey << 8) | grey;
      } else if (a != 0) {
        argb[i] = (a << 24) | 0xFFFFFF;
      }
    }
  }
  set.archive[spec.texture] = datakit::WriteTga32(width, height, argb);
  std::string dataName = spec.texture;
  // The last four characters are replaced, so a texture name must end in an extension of that
  // length: Font640.tga gets Font640.fnt.
  dataName.replace(dataName.size() - 4, 4, ".fnt");
  set.archive[dataName] = datakit::WriteFontData(data);
  return true;
}

void AddFonts(SampleSet& set) {
  std::vector<uint8_t> regular, bold;
  // Missing fonts are not fatal: nothing is added here, and AddRendererData goes on to the texture
  // container.
  if (!ReadFile(kFontFile, regular) || !ReadFile(kBoldFontFile, bold)) {
    std::fprintf(stderr, "sampledata: %s missing, interface fonts left out\n", kFontFile);
    return;
  }
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library)) return;
  const FontSpec specs[] = {
      {"images/Fonts/Font640.tga", MainSet(), 18, 20, 13, false, Style::kPlain},
      {"images/Fonts/1024Font_12.tga", MainSet(), 20, 20, 13, false, Style::kPlain},
      {"images/Fonts/1024Font_14.tga", MainSet(), 20, 20, 15, true, Style::kPlain},
      {"images/Fonts/1024Font_14_outline.tga", MainSet(), 20, 20, 14, true, Style::kOutline},
      {"images/Fonts/1024Font_18_outline.tga", MainSet(), 25, 25, 18, true, Style::kOutline},
      {"images/Fonts/1024FontNumber.tga", DigitSet(), 28, 40, 36, true, Style::kOutline},
      {"images/Fonts/0640FontNumber.tga", DigitSet(), 17, 24, 22, true, Style::kOutline},
      {"images/Fonts/font_verdana_6_white_outline.tga", MainSet(), 18, 20, 12, false,
       Style::kOutline},
      {"images/Fonts/font_verdana_8_blackborder.tga", MainSet(), 18, 20, 14, true, Style::kOutline},
      {"images/Fonts/font_verdana_4_white.tga", KerningSet(), 12, 12, 10, false, Style::kPlain,
       true},
  };
  // A font that fails is reported and the others are still made. RenderFont releases its own face,
  // so the library can be closed after the loop.
  for (const FontSpec& spec : specs) {
    if (!RenderFont(library, spec.bold ? bold : regular, spec, set)) {
      std::fprintf(stderr, "sampledata: could not render %s\n", spec.texture);
    }
  }
  FT_Done_FreeType(library);
}

// Procedural pictures for the texture container: checker, gradient, bricks and a keyed ring.
std::vector<uint32_t> Picture(int kind, int size) {
  std::vector<uint32_t> px(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      uint32_t c = 0;
      switch (kind) {
        case 0: c = ((x / 8 + y / 8) & 1) ? 0xFFC8C8B4 : 0xFF50463C; break;
        case 1:
          // Red grows to the right and green downwards, reaching 255 at the last pixel; size must
          // be above 1 for the division.
          c = 0xFF000000u | (static_cast<uint32_t>(x * 255 / (size - 1)) << 16) |
              (static_cast<uint32_t>(y * 255 / (size - 1)) << 8) | 0x60;
          break;
        case 2: {
          const int row = y / 8;
          // Odd rows shift their joints by half a brick: row 0 has them at x = 0 and 16, row 1 at
          // 8 and 24.
          const bool mortar = y % 8 == 0 || (x + (row & 1) * 8) % 16 == 0;
          // The variation adds 0 to 8 to the green byte, at most 0x3C + 8 = 0x44, so it cannot
          // carry into red.
          c = mortar ? 0xFFA09890 : 0xFF8C3C28 + static_cast<uint32_t>(((x * 7 + y * 13) % 9) << 8);
          break;
        }
        default: {
          const int dx = x - size / 2, dy = y - size / 2;
          const int d2 = dx * dx + dy * dy;
          const int r = size / 2 - 2;
          // Squared distances avoid a root: at size 64, r is 30 and the ring covers d2 from 226 to
          // 899. Everything else is opaque magenta.
          c = (d2 < r * r && d2 > (r / 2) * (r / 2)) ? 0xFFE0C040 : 0xFFFF00FF;
          break;
        }
      }
      px[static_cast<size_t>(y) * size + x] = c;
    }
  }
  return px;
}

void AddTextureContainer(SampleSet& set) {
  datakit::TextureContainer container;
  container.flagsMode = 1;
  for (int kind = 0; kind < 4; ++kind) {
    datakit::TextureContainerEntry entry;
    entry.format = datakit::kContainerTga;
    // The size given to Picture must match the writer's width and height, as the pixels carry no
    // dimensions.
    entry.image = datakit::WriteTga32(64, 64, Picture(kind, 64));
    entry.flags = kind == 3 ? 0x01000007u : 0x01000000u;
    entry.textureId = 1900 + kind;
    container.entries.push_back(std::move(entry));
  }
  set.archive["Graphics/Beispiele.tex"] = datakit::WriteTextureContainer(container);
}

}  // namespace

void AddRendererData(SampleSet& set) {
  AddFonts(set);
  AddTextureContainer(set);
}

}  // namespace sampledata
