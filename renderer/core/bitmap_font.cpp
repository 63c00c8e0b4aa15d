/*
 * Bitmap fonts whose glyphs sit side by side in one row of equal cells in a texture. The metrics
 * are either worked out from the texture's pixels or read from a tagged binary file, and end up in
 * the same tables: a map from character to glyph, one width per glyph and an optional glyph-pair
 * table of advances. Measuring and drawing both walk a string through those tables, and drawing
 * copies each glyph's cell to the texture cache's current target. The C functions at the end work
 * on one current font and one text mode shared by the whole module, so a font must be selected
 * before text is measured, drawn, saved or edited.
 */
#include "renderer/core/bitmap_font.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "renderer/core/clip_state.h"
#include "renderer/core/registry.h"
#include "renderer/core/resource_stream.h"
#include "renderer/core/texture.h"
#include "renderer/core/texture_cache.h"
#include "renderer/include/prismara.h"

namespace prs {
namespace {

CGameFont* g_current = nullptr;
// Decides what the x given to a draw call means: 2 makes it the right edge of the text, 3 the
// middle, and other values the left edge.
int g_textMode = 0;

// Characters whose glyphs are never kerned.
const char kUnkerned[] = "+-*/\\#~!\"\xa7$%&/()= ";

// strchr also finds the terminating zero of its string, so '\0' is ruled out first.
bool Unkerned(char c) { return c != '\0' && std::strchr(kUnkerned, c) != nullptr; }

// Puts the value together byte by byte, lowest first, so neither the alignment of p nor the byte
// order of the machine matters.
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// A locked picture of the font texture as 32-bit pixels (palette entries for 8-bit ones).
struct Picture {
  CMemoryTexture* texture = nullptr;
  bool locked = false;
  // The pitch counts bytes, so the row is found on a byte pointer before it is read as pixels. An
  // 8-bit texture without a palette reads as 0 everywhere.
  uint32_t At(int x, int y) const {
    const uint8_t* row = texture->pixels + static_cast<size_t>(y) * texture->pitch_;
    if (texture->bytesPerPixel == 1) return texture->palette ? texture->palette[row[x]] : 0;
    return reinterpret_cast<const uint32_t*>(row)[x];
  }
  // The lock lasts until the Picture is destroyed. When the lock succeeds but there are no pixels,
  // this returns false with locked still set, so the destructor gives the lock back.
  bool Lock(TextureHandle handle) {
    texture = Texture_FromHandleChecked(handle);
    if (!texture || texture == Texture_Null()) return false;
    locked = texture->Lock(nullptr, 1) != 0;
    return locked && texture->pixels;
  }
  ~Picture() {
    if (locked) texture->Unlock();
  }
};

}  // namespace

CGameFont*& Font_Current() { return g_current; }

// A handle is the font's own address, so it is looked up in the registry before use. Null and
// unregistered handles both give null.
CGameFont* Font_FromHandle(FontHandle handle) {
  auto* font = reinterpret_cast<CGameFont*>(handle);
  return font && Registry_HasFont(font) ? font : nullptr;
}

void Font_FreeAll() {
  // Takes the first entry each time because deleting a font shortens the list; the loop relies on
  // the destructor unregistering the font in order to end.
  while (GlobalFontList().Count() > 0) {
    auto* font = static_cast<CGameFont*>(GlobalFontList().At(0));
    delete font;
  }
  g_current = nullptr;
}

CGameFont::CGameFont() { Registry_AddFont(this); }

CGameFont::~CGameFont() {
  Registry_RemoveFont(this);
  // Without this the drawing and measuring calls would go on using a deleted font.
  if (g_current == this) g_current = nullptr;
}

// Gives each character of the set its position as glyph number. Characters outside the set stay at
// glyph 0, the same as the first character, and a repeated character keeps its last position.
// Characters beyond the texture's first row of cells are ignored: a texture 256 wide with cells of
// 16 takes 16 characters, and a 17th falls back to glyph 0.
bool CGameFont::CalcFontTable(const char* charset) {
  std::memset(map, 0, sizeof map);
  Picture picture;
  if (!picture.Lock(texture) || cellWidth <= 0) return false;
  const int perRow = picture.texture->width_ / cellWidth;
  for (int i = 0; i < perRow && charset[i] != '\0'; ++i) {
    map[static_cast<uint8_t>(charset[i])] = static_cast<uint8_t>(std::min(i, 255));
  }
  return true;
}

// Fills widths, and kerning when asked, from the map and cell size that must already be set.
// Measured widths come from the pixels; otherwise each glyph gets fixedAdvance. The glyph count is
// the highest mapped glyph plus one, so the tables can be indexed by any map entry.
bool CGameFont::Calculate(bool measured, bool kerned) {
  int largest = 0;
  for (uint8_t g : map) largest = std::max<int>(largest, g);
  glyphCount = largest + 1;
  widths.assign(static_cast<size_t>(glyphCount), 0);
  kerning.clear();
  Picture picture;
  if (!picture.Lock(texture)) return false;
  CMemoryTexture* t = picture.texture;
  const int rows = std::min<int>(cellHeight, t->height_);
  auto columnOf = [&](int g, int x) { return g * cellWidth + x; };
  // The second test keeps a cell that runs past the texture's right edge from being read outside
  // the row.
  auto inside = [&](int g, int x) { return x < cellWidth && columnOf(g, x) < t->width_; };
  if (measured) {
    for (int g = 0; g < glyphCount; ++g) {
      // Ends up as the last column in which a drawn pixel was found. One such pixel settles a
      // column, hence the break, while the scan over x goes on so that a later column can replace
      // it.
      int u = 0;
      for (int x = 0; inside(g, x); ++x) {
        for (int y = 0; y < rows; ++y) {
          const uint32_t p = picture.At(columnOf(g, x), y);
          const uint8_t sum =
              static_cast<uint8_t>(((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) + (p >> 24));
          if (sum != 0) {
            u = x;
            break;
          }
        }
      }
      widths[g] = static_cast<uint8_t>(u + spacing);
    }
    // A glyph with nothing drawn, such as a space, has u at 0 and so a width equal to spacing. It
    // takes emptyWidth instead, as does a glyph drawn in column 0 alone.
    for (uint8_t& w : widths) {
      if (w <= spacing) w = static_cast<uint8_t>(emptyWidth);
    }
  } else {
    std::fill(widths.begin(), widths.end(), static_cast<uint8_t>(fixedAdvance));
  }
  if (kerned) {
    const int n = glyphCount;
    // Glyph i shows character i of the set; some characters are never kerned.
    std::vector<bool> takesPart(static_cast<size_t>(n), true);
    for (int i = 0; i < n && i < static_cast<int>(charset.size()); ++i) {
      if (Unkerned(charset[static_cast<size_t>(i)])) takesPart[static_cast<size_t>(i)] = false;
    }
    std::vector<std::vector<int>> left(static_cast<size_t>(n)), gap(static_cast<size_t>(n));
    for (int g = 0; g < n; ++g) {
      // For each row, left is the first drawn column and gap the distance from the last drawn
      // column to the width. A blank row keeps the full width in both, so it does not limit how
      // close two glyphs may come.
      left[g].assign(static_cast<size_t>(rows), widths[g]);
      gap[g].assign(static_cast<size_t>(rows), widths[g]);
      for (int y = 0; y < rows; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x <= widths[g] && inside(g, x); ++x) {
          if (picture.At(columnOf(g, x), y) != 0) {
            if (first < 0) first = x;
            last = x;
          }
        }
        if (first >= 0) {
          left[g][y] = first;
          gap[g][y] = widths[g] - last;
        }
      }
    }
    kerning.assign(static_cast<size_t>(n) * n, 0);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        int advance = spacing + widths[i];
        if (takesPart[i] && takesPart[j]) {
          // d is the smallest free distance between the two glyphs over all rows, at most the
          // first glyph's width. Taking it off leaves exactly spacing blank columns in the
          // tightest row. With spacing 1, width 8 and a smallest gap plus left of 4, the advance
          // is 1 + 8 - 4 + 1 = 6; an unkerned pair of the same width gets 1 + 8 = 9.
          int d = widths[i];
          for (int y = 0; y < rows; ++y) d = std::min(d, (gap[i][y] + left[j][y]) & 0xFF);
          advance = spacing + widths[i] - d + 1;
        }
        kerning[static_cast<size_t>(i) * n + j] = static_cast<uint8_t>(advance);
      }
    }
  }
  // Until here a width was the last column's index plus spacing; one more makes it a column count.
  // Last column 7 with spacing 1 gives 8, then 9. This has to follow the kerning step, whose gaps
  // and advances are based on the smaller value.
  if (measured) {
    for (uint8_t& w : widths) ++w;
  }
  return true;
}

// Common path of the three memory constructors; a negative advance asks for measured widths. The
// fields are set first because CalcFontTable and Calculate read them, and they stay changed on
// failure, when MakeFont deletes the font.
bool CGameFont::BuildMemory(const char* charset, TextureHandle tex, int cellW, int cellH,
                            int advance, int space, int empty, bool kerned) {
  if (!charset || cellW <= 0 || cellH <= 0) return false;
  texture = tex;
  cellWidth = cellW;
  cellHeight = cellH;
  fixedAdvance = advance;
  spacing = space;
  emptyWidth = empty;
  {
    Picture check;
    if (!check.Lock(tex)) return false;
  }
  this->charset = charset;
  if (!CalcFontTable(charset)) return false;
  return Calculate(advance < 0, kerned);
}

bool CGameFont::CreateMemoryFixed(const char* charset, TextureHandle tex, int cellW, int cellH,
                                  int advance) {
  Trace(0, "->CGameFont::CreateMemoryFixed %d %d %d", cellW, cellH, advance);
  // Raising a negative advance to 0 keeps it from switching BuildMemory to measured widths.
  return BuildMemory(charset, tex, cellW, cellH, std::max(advance, 0), 0, 0, false);
}

bool CGameFont::CreateMemoryProportional(const char* charset, TextureHandle tex, int cellW,
                                         int cellH, int space, int empty) {
  return BuildMemory(charset, tex, cellW, cellH, -1, space, empty, false);
}

bool CGameFont::CreateMemoryKerning(const char* charset, TextureHandle tex, int cellW, int cellH,
                                    int space, int empty) {
  return BuildMemory(charset, tex, cellW, cellH, -1, space, empty, true);
}

// Reads a header (tag and version 1) followed by tagged blocks. The FNIF record must come before
// BATS and BATK, whose lengths depend on its glyph count; BATF has a fixed 256 bytes and may stand
// anywhere. Everything is collected in locals and stored at the end, so a rejected file leaves the
// font's tables as they were.
bool CGameFont::ParseFntDat(const uint8_t* data, size_t size) {
  CMemoryTexture* t = Texture_FromHandleChecked(texture);
  if (!t || !data || size < 8 || std::memcmp(data, "TNFS", 4) != 0 || ReadU32(data + 4) != 1) {
    return false;
  }
  size_t pos = 8;
  bool haveInfo = false, haveWidths = false;
  int kerningPresent = 0;
  std::vector<uint8_t> newWidths, newKerning;
  uint8_t newMap[256] = {};
  int n = 0, cw = 0, ch = 0;
  while (pos + 4 <= size) {
    const uint8_t* tag = data + pos;
    pos += 4;
    if (std::memcmp(tag, "FNIF", 4) == 0) {
      // pos never passes size, so this unsigned subtraction cannot wrap; the checks in the other
      // blocks rest on the same rule.
      if (size - pos < 28) return false;
      const uint8_t* info = data + pos;
      pos += 28;
      const int recordSize = static_cast<int>(ReadU32(info));
      n = static_cast<int>(ReadU32(info + 4));
      ch = static_cast<int>(ReadU32(info + 8));
      cw = static_cast<int>(ReadU32(info + 12));
      const int texW = static_cast<int>(ReadU32(info + 16));
      const int texH = static_cast<int>(ReadU32(info + 20));
      kerningPresent = static_cast<int>(ReadU32(info + 24));
      // The file must have been made for a texture of exactly this size, since glyph positions are
      // derived from the cell width alone.
      if (recordSize != 28 || texW != t->width_ || texH != t->height_) return false;
      // Every glyph cell must lie inside the texture.
      if (n < 1 || n > 256 || cw <= 0 || ch <= 0 || ch > texH ||
          static_cast<int64_t>(n) * cw > texW) {
        return false;
      }
      haveInfo = true;
    } else if (std::memcmp(tag, "BATF", 4) == 0) {
      if (size - pos < 256) return false;
      std::memcpy(newMap, data + pos, 256);
      pos += 256;
    } else if (std::memcmp(tag, "BATS", 4) == 0) {
      if (!haveInfo || size - pos < static_cast<size_t>(n)) return false;
      newWidths.assign(data + pos, data + pos + n);
      pos += static_cast<size_t>(n);
      haveWidths = true;
    } else if (std::memcmp(tag, "BATK", 4) == 0) {
      const size_t bytes = static_cast<size_t>(n) * n;
      if (!haveInfo || !kerningPresent || size - pos < bytes) return false;
      newKerning.assign(data + pos, data + pos + bytes);
      pos += bytes;
    } else {
      break;  // any other tag ends the file
    }
  }
  // Widths are required, and so is a pair table if the info record announces one. The character
  // map is not: without it every character shows glyph 0.
  if (!haveInfo || !haveWidths || (kerningPresent && newKerning.empty())) return false;
  // A later info record may change the glyph count: the tables read must match the last one.
  if (newWidths.size() != static_cast<size_t>(n) ||
      (!newKerning.empty() && newKerning.size() != static_cast<size_t>(n) * n)) {
    return false;
  }
  // Drawing indexes widths with map entries directly, so an entry at or above the glyph count must
  // not get in.
  for (uint8_t g : newMap) {
    if (g >= n) return false;
  }
  glyphCount = n;
  cellWidth = cw;
  cellHeight = ch;
  fixedAdvance = -1;
  widths = std::move(newWidths);
  kerning = std::move(newKerning);
  std::memcpy(map, newMap, sizeof map);
  return true;
}

bool CGameFont::CreateFromFntDat(const char* name, TextureHandle tex) {
  // Set before parsing, because ParseFntDat compares the file's texture size with this texture.
  texture = tex;
  std::vector<uint8_t> bytes;
  if (!Res_ReadAll(name, bytes)) return false;
  return ParseFntDat(bytes.data(), bytes.size());
}

// Writes what ParseFntDat reads, with FNIF ahead of the tables that depend on it. If the texture
// is gone its size is written as 0 by 0, which the parser refuses.
std::vector<uint8_t> CGameFont::WriteFntDat() const {
  std::vector<uint8_t> out;
  CMemoryTexture* t = Texture_FromHandleChecked(texture);
  PutTag(out, "TNFS");
  PutU32(out, 1);
  PutTag(out, "BATF");
  out.insert(out.end(), map, map + 256);
  PutTag(out, "FNIF");
  PutU32(out, 28);
  PutU32(out, static_cast<uint32_t>(glyphCount));
  PutU32(out, static_cast<uint32_t>(cellHeight));
  PutU32(out, static_cast<uint32_t>(cellWidth));
  PutU32(out, t ? t->width_ : 0);
  PutU32(out, t ? t->height_ : 0);
  PutU32(out, kerning.empty() ? 0 : 1);
  PutTag(out, "BATS");
  out.insert(out.end(), widths.begin(), widths.end());
  if (!kerning.empty()) {
    PutTag(out, "BATK");
    out.insert(out.end(), kerning.begin(), kerning.end());
  }
  // The reader has no case for this tag, so it ends its loop here.
  PutTag(out, "POTS");
  return out;
}

// Distance from the start of c to the start of next. The pair table has one row per first glyph:
// with 3 glyphs, the pair 1, 2 is entry 1 * 3 + 2 = 5. At the end of the text, or when next maps
// to glyph 0 (as characters outside the set do), the plain width is used.
int CGameFont::Advance(uint8_t c, uint8_t next) const {
  const int g = map[c];
  if (g >= static_cast<int>(widths.size())) return 0;
  const int h = next ? map[next] : 0;
  if (!kerning.empty() && h != 0 && h < glyphCount) {
    return kerning[static_cast<size_t>(g) * glyphCount + h];
  }
  return widths[g];
}

int CGameFont::TextWidth(const char* text) const {
  if (!text) return 0;
  int width = 0;
  for (const char* p = text; *p; ++p) {
    // For the last character p[1] is the terminator, so it counts with its full width.
    width += Advance(static_cast<uint8_t>(p[0]), static_cast<uint8_t>(p[1]));
  }
  return width;
}

std::string CGameFont::GetFontInfoString() const {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "Font %d glyphs %d x %d", glyphCount, cellWidth, cellHeight);
  return buffer;
}

namespace {

// Draws with the current font inside a temporary clip rectangle, then puts back both the clip
// state and the texture cache's source. Does nothing without a font, text, widths or a live
// texture.
void DrawTextClipped(int x, int y, const ClipRect* given, const char* text) {
  CGameFont* font = g_current;
  if (!font || !text || !*text || font->widths.empty()) return;
  CMemoryTexture* tex = Texture_FromHandleChecked(font->texture);
  if (!tex || tex == Texture_Null()) return;
  const int width = font->TextWidth(text);
  if (g_textMode == 2) x -= width;
  else if (g_textMode == 3) x -= width / 2;
  // Uses the shifted x, so the default box lies around the text where it will really appear.
  const ClipRect box = given ? *given : ClipRect{x, y, x + width, y + font->cellHeight};
  ClipState& clip = Clip_State();
  const ClipState saved = clip;
  // In modes 0 and 2 the box replaces the stored rectangle and the mode moves to 1 or 3. In other
  // modes the two are intersected, so text cannot leave a clip already in force: a box from 0 to
  // 100 within a clip from 50 to 200 leaves 50 to 100.
  switch (clip.mode) {
    case 0:
      clip.mode = 1;
      clip.rect = box;
      break;
    case 2:
      clip.mode = 3;
      clip.rect = box;
      break;
    default: clip.rect = Rect_Intersect(box, clip.rect); break;
  }
  if (Clip_IsRectVisible(clip.rect) && !Rect_IsEmpty(clip.rect)) {
    CMemoryTexture* previous = TextureCache().source;
    TextureCache().SetSource(tex);
    CMemoryTexture* target = TextureCache().target;
    for (const char* p = text; *p; ++p) {
      const uint8_t c = static_cast<uint8_t>(*p);
      const int g = font->map[c];
      const int w = font->widths[g];
      if (target)
        target->DrawBitmapRect(g * font->cellWidth, 0, x, y, w, font->cellHeight, w,
                               font->cellHeight);
      // The step may be smaller than the width just drawn. With width 9 and a kerned advance of 6,
      // the next glyph's cell starts 3 columns inside this one.
      x += font->Advance(c, static_cast<uint8_t>(p[1]));
    }
    TextureCache().SetSource(previous);
  }
  clip = saved;
}

// Runs the given build step on a new font and returns its address as the handle. A failed build
// deletes the font, which also unregisters it. The caller keeps the handle until prs_FreeFont or
// Font_FreeAll.
template <typename Build>
FontHandle MakeFont(TextureHandle texture, Build&& build) {
  if (!texture) return nullptr;
  auto* font = new (std::nothrow) CGameFont();
  if (!font) return nullptr;
  if (!build(*font)) {
    delete font;
    return nullptr;
  }
  return reinterpret_cast<FontHandle>(font);
}

}  // namespace
}  // namespace prs

using namespace prs;

extern "C" {

FontHandle prs_MemoryFont_CreateFixed(const char* charset, TextureHandle texture, int cellWidth,
                                      int cellHeight, int advance) {
  return MakeFont(texture, [&](CGameFont& f) {
    return f.CreateMemoryFixed(charset, texture, cellWidth, cellHeight, advance);
  });
}

FontHandle prs_MemoryFont_CreateProportional(const char* charset, TextureHandle texture,
                                             int cellWidth, int cellHeight, int spacing,
                                             int emptyWidth) {
  return MakeFont(texture, [&](CGameFont& f) {
    return f.CreateMemoryProportional(charset, texture, cellWidth, cellHeight, spacing, emptyWidth);
  });
}

FontHandle prs_MemoryFont_CreateKerning(const char* charset, TextureHandle texture, int cellWidth,
                                        int cellHeight, int spacing, int emptyWidth) {
  return MakeFont(texture, [&](CGameFont& f) {
    return f.CreateMemoryKerning(charset, texture, cellWidth, cellHeight, spacing, emptyWidth);
  });
}

FontHandle prs_CreateFont(const char* name, TextureHandle texture) {
  if (!name) return nullptr;
  return MakeFont(texture, [&](CGameFont& f) { return f.CreateFromFntDat(name, texture); });
}

// An unknown or already freed handle comes back as null, and deleting null does nothing.
void prs_FreeFont(FontHandle handle) { delete Font_FromHandle(handle); }

// Returns the handle it was given, not the previous one, even when that handle is not registered
// and the current font becomes null.
FontHandle prs_SetFont(FontHandle handle) {
  CGameFont* font = Font_FromHandle(handle);
  g_current = font;
  return handle;
}

int prs_SetTextMode(int mode) {
  g_textMode = mode;
  return mode;
}

// The result is the width in pixels, kerning included, not a number of characters.
int prs_StrLen(const char* text) {
  if (!g_current || !text) return 0;
  return g_current->TextWidth(text);
}

void prs_DrawText(int x, int y, const char* text) { DrawTextClipped(x, y, nullptr, text); }

void prs_DrawText_Rect(int x, int y, const ClipRect* clip, const char* text) {
  // A null rectangle would make DrawTextClipped use the text's own box, so it is refused here.
  if (!clip) return;
  DrawTextClipped(x, y, clip, text);
}

int prs_SaveFntDat(const char* name) {
  if (!g_current || !name) return 0;
  const std::vector<uint8_t> bytes = g_current->WriteFntDat();
  CGameFile file;
  if (!file.OpenFrom(nullptr, name, kGameFileCreate | kGameFileWrite)) return 0;
  // A short write counts as failure, but the file is still closed before returning.
  const bool ok = file.Write(bytes.data(), static_cast<int32_t>(bytes.size())) ==
                  static_cast<int32_t>(bytes.size());
  file.Close();
  return ok ? 1 : 0;
}

int prs_GetFontInf(FontInfo* out) {
  // The caller must set size to 28 beforehand; any other value is refused and nothing is filled
  // in.
  if (!g_current || !out || out->size != 28) return 0;
  CMemoryTexture* t = Texture_FromHandleChecked(g_current->texture);
  out->glyphCount = g_current->glyphCount;
  out->cellHeight = g_current->cellHeight;
  out->cellWidth = g_current->cellWidth;
  out->textureWidth = t ? t->width_ : 0;
  out->textureHeight = t ? t->height_ : 0;
  out->kerningPresent = g_current->kerning.empty() ? 0 : 1;
  return 1;
}

// pairAdvance is 0 for a font without a pair table, and the glyph's own width when no following
// character is given.
int prs_GetCharInfo(FontCharInfo* info) {
  if (!g_current || !info || info->size != 8) return 0;
  CGameFont& f = *g_current;
  if (f.widths.empty()) {
    info->advance = info->pairAdvance = 0;
    return 1;
  }
  const int g = f.map[info->character];
  info->advance = f.widths[g];
  if (f.kerning.empty()) {
    info->pairAdvance = 0;
  } else if (info->following) {
    info->pairAdvance = f.kerning[static_cast<size_t>(g) * f.glyphCount + f.map[info->following]];
  } else {
    info->pairAdvance = f.widths[g];
  }
  return 1;
}

// Changes the current font's tables in place, so later measuring, drawing and saving use the new
// values. The entry belongs to the glyph, so all characters mapped to it change together. The pair
// value is stored when the font has a pair table and a following character is given.
int prs_SetCharInfo(const FontCharInfo* info) {
  if (!g_current || !info || info->size != 8) return 0;
  CGameFont& f = *g_current;
  if (f.widths.empty()) return 1;
  const int g = f.map[info->character];
  f.widths[g] = info->advance;
  if (!f.kerning.empty() && info->following) {
    f.kerning[static_cast<size_t>(g) * f.glyphCount + f.map[info->following]] = info->pairAdvance;
  }
  return 1;
}

void prs_DrawShadedRect(void) {}
void prs_SetHardwareTextScale(void) {}
void prs_DrawHardwareText(void) {}

}  // extern "C"
