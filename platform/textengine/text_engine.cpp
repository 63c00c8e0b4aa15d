// The TrueType text library on FreeType: fonts from memory, sized faces that rasterise glyphs
// into caller-provided glyph textures, and the engine that lays a text out glyph by glyph.
#include "platform/textengine/text_engine.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <climits>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace zw::textengine {
namespace {

// Upper limits that CreateFace checks; the values themselves are still accepted.
constexpr int kMaxPixelHeight = 512;
constexpr int kMaxTextureEdge = 4096;
constexpr int kGlyphPadding = 1;  // keeps filtered blits from reading a neighbour

// Windows Latin-1 code points for the bytes 0x80..0x9F; the rest equal their byte.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

class Library;
class Face;

// Only remembers where the caller's bytes are. The data isn't copied, so it has to stay in place
// while the font or a face made from it lives.
class Font final : public FontHandle {
 public:
  Font(Library* library, const void* data, size_t size, int index)
      : library_(library), data_(data), size_(size), index_(index) {}
  void Release() override;
  void AddRef() { ++refs_; }
  Library* library() const { return library_; }
  const void* data() const { return data_; }
  size_t size() const { return size_; }
  int index() const { return index_; }

 private:
  Library* library_;
  const void* data_;
  size_t size_;
  int index_;
  int refs_ = 1;
};

// A glyph's picture and metrics, kept for the life of the face, together with its current place in
// a texture. The picture stays here after placement so that it can be written again when the
// textures start over.
struct CachedGlyph {
  std::vector<uint8_t> coverage;  // width x height, top row first
  int width = 0;
  int height = 0;
  int left = 0;             // from the pen to the picture's left edge
  int top = 0;              // from the baseline up to the picture's top edge
  FT_Pos advance = 0;       // 26.6
  unsigned generation = 0;  // atlas generation the placement belongs to (0 = not placed)
  int texture = 0;
  int x = 0;
  int y = 0;
};

// Packing state of one glyph texture. Glyphs fill a shelf from left to right; the next shelf
// starts below the tallest glyph of the last one, so only the open shelf can still grow.
struct Atlas {
  GlyphTextureProvider* provider = nullptr;
  bool created = false;
  // Set when Create fails. The texture is then skipped for the rest of the face's life, even after
  // a restart.
  bool failed = false;
  int cursorX = 0;
  int cursorY = 0;
  int shelfHeight = 0;
};

class Face final : public FaceHandle {
 public:
  Face(Font* font, FT_Face face, int pixelHeight, std::vector<Atlas> atlases, int texW, int texH);
  void Release() override;

  int ascender() const { return ascender_; }
  int lineHeight() const { return lineHeight_; }
  FT_Face ft() const { return face_; }
  // The glyph's picture and metrics, rasterised on first use; null when FreeType fails.
  const CachedGlyph* Glyph(FT_UInt index);
  // Places the glyph into a glyph texture (once per atlas generation); false when it fits
  // nowhere or the textures cannot be written.
  bool Place(CachedGlyph& glyph);

 private:
  bool TryPlace(CachedGlyph& glyph, int atlasIndex);

  Font* font_;
  FT_Face face_;
  int ascender_ = 0;
  int lineHeight_ = 0;
  std::vector<Atlas> atlases_;
  int textureWidth_;
  int textureHeight_;
  // Starts at 1 so that a new glyph, whose generation is 0, counts as not placed.
  unsigned generation_ = 1;
  std::unordered_map<FT_UInt, CachedGlyph> glyphs_;
};

class Engine final : public TextEngine {
 public:
  explicit Engine(Library* library) : library_(library) {}
  void Release() override;
  void SetTextWide(const char16_t* text, int wide, int reserved) override;
  void SetText(const char* text, int reserved) override;
  // Taken up by BeginLayout. In a layout already running, a new x shows at the next line break,
  // while a new y waits for the next BeginLayout.
  void SetPosition(int x, int y) override {
    x_ = x;
    y_ = y;
  }
  void SelectFace(FaceHandle* face) override {
    // The handle must come from CreateFace, as the cast isn't checked. Null deselects, and
    // BeginLayout then returns 0.
    face_ = static_cast<Face*>(face);
    active_ = false;
  }
  uint32_t BeginLayout(bool draw) override;
  int NextGlyph(GlyphRecord* out) override;
  void EndLayout() override { active_ = false; }

  void AddRef() { ++refs_; }
  // Called while a face is being released, so that the engine keeps no pointer to it. Another
  // selected face and its running layout are left alone.
  void Forget(Face* face) {
    if (face_ == face) {
      face_ = nullptr;
      active_ = false;
    }
  }

 private:
  Library* library_;
  int refs_ = 0;
  Face* face_ = nullptr;
  std::u32string text_;
  int x_ = 0;
  int y_ = 0;
  bool active_ = false;
  bool draw_ = false;
  size_t next_ = 0;
  FT_Pos pen_ = 0;  // 26.6, from x_
  int baseline_ = 0;
  FT_UInt previous_ = 0;
};

class Library final : public TextLibrary {
 public:
  explicit Library(FT_Library ft) : ft_(ft), engine_(this) {}
  FaceHandle* CreateFace(FontHandle* font, const int params[3], GlyphTextureProvider* providers[],
                         int providerCount, int textureWidth, int textureHeight) override;
  FontHandle* CreateFont(const void* data, size_t size, int option) override;
  void Release() override {
    // The caller owns one reference. The flag keeps a repeated call from taking away one that
    // belongs to a font, a face or the engine.
    if (released_) return;
    released_ = true;
    Drop();
  }
  TextEngine* GetTextEngine() override {
    // All engine references together hold a single library reference, taken with the first and
    // dropped by EngineReleased with the last.
    if (engineRefs_ == 0) AddRef();
    ++engineRefs_;
    engine_.AddRef();
    return &engine_;
  }

  void AddRef() { ++refs_; }
  // FreeType stays up until the caller's release and the last font, face and engine user.
  void Drop() {
    if (--refs_ == 0) {
      // FreeType must close after the fonts' and faces' own FreeType objects, so this waits for
      // the count to reach zero. The engine is a member and ends here too.
      FT_Done_FreeType(ft_);
      delete this;
    }
  }
  void EngineReleased() {
    if (--engineRefs_ == 0) Drop();
  }
  void FaceReleased(Face* face) { engine_.Forget(face); }
  FT_Library ft() const { return ft_; }

 private:
  FT_Library ft_;
  Engine engine_;
  int refs_ = 1;
  int engineRefs_ = 0;
  bool released_ = false;
};

void Font::Release() {
  if (--refs_ > 0) return;
  // Copied first because the member is gone after the delete. Drop comes last since it may destroy
  // the library.
  Library* library = library_;
  delete this;
  library->Drop();
}

Face::Face(Font* font, FT_Face face, int pixelHeight, std::vector<Atlas> atlases, int texW,
           int texH)
    : font_(font),
      face_(face),
      atlases_(std::move(atlases)),
      textureWidth_(texW),
      textureHeight_(texH) {
  // Needs the pixel size to be set on the FreeType face already. The metrics are in 1/64 pixel,
  // and adding 32 rounds to the nearest: 1184 (18.5 pixels) becomes 1216 >> 6 = 19.
  const FT_Size_Metrics& m = face_->size->metrics;
  ascender_ = static_cast<int>((m.ascender + 32) >> 6);
  lineHeight_ = static_cast<int>((m.height + 32) >> 6);
  if (lineHeight_ <= 0) lineHeight_ = pixelHeight;
}

// Destroys the face at once, as faces have no count of their own. The engine lets go first, then
// the textures and the FreeType face. The font and library references go last, because either may
// be the one that shuts FreeType down.
void Face::Release() {
  Library* library = font_->library();
  library->FaceReleased(this);
  for (Atlas& atlas : atlases_) {
    if (atlas.created) atlas.provider->Free();
  }
  FT_Done_Face(face_);
  Font* font = font_;
  delete this;
  font->Release();
  library->Drop();
}

const CachedGlyph* Face::Glyph(FT_UInt index) {
  auto found = glyphs_.find(index);
  if (found != glyphs_.end()) return &found->second;
  // Failures aren't cached, so the next request for this glyph tries again.
  if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) != 0) return nullptr;
  FT_GlyphSlot slot = face_->glyph;
  // A font can hold ready-made bitmaps for some sizes; those arrive already rendered, and possibly
  // with one bit per pixel.
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
    return nullptr;
  }
  CachedGlyph glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  glyph.advance = slot->advance.x;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  const bool gray = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
  const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
  // A glyph without a picture, such as a space, skips this and is cached with zero size and its
  // advance.
  if ((gray || mono) && bitmap.width > 0 && bitmap.rows > 0 && bitmap.buffer != nullptr) {
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
    // Stretches the grey levels to 0..255. With 256 greys the values stay as they are; with 5
    // greys, level 2 becomes 2 * 255 / 4 = 127.
    const int levels = gray && bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
    for (int r = 0; r < glyph.height; ++r) {
      // A negative pitch means the rows are stored bottom first.
      const ptrdiff_t step = bitmap.pitch;
      // With 3 rows and a pitch of -4, the top row is read at byte (3 - 1 - 0) * 4 = 8 and the
      // bottom row at byte 0.
      const uint8_t* row = bitmap.buffer + (step >= 0 ? r * step : (glyph.height - 1 - r) * -step);
      uint8_t* dst = glyph.coverage.data() + static_cast<size_t>(r) * glyph.width;
      for (int c = 0; c < glyph.width; ++c) {
        if (mono) {
          // One bit per pixel, highest bit first: column 10 is in byte 1 under the mask 0x80 >> 2
          // = 0x20.
          dst[c] = (row[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
        } else {
          dst[c] = static_cast<uint8_t>(row[c] * 255 / levels);
        }
      }
    }
  }
  // The pointer stays valid until the face is released: the map never erases, and growing doesn't
  // move its elements.
  return &glyphs_.emplace(index, std::move(glyph)).first->second;
}

bool Face::TryPlace(CachedGlyph& glyph, int atlasIndex) {
  Atlas& atlas = atlases_[atlasIndex];
  if (atlas.failed) return false;
  const int w = glyph.width + kGlyphPadding;
  const int h = glyph.height + kGlyphPadding;
  // In a 128-wide texture a 60-wide glyph takes 61 columns with its padding. Two use 122, so the
  // third opens a new shelf.
  if (atlas.cursorX + w > textureWidth_) {
    atlas.cursorY += atlas.shelfHeight;
    atlas.cursorX = 0;
    atlas.shelfHeight = 0;
  }
  if (atlas.cursorY + h > textureHeight_) return false;
  // Created only when a glyph is about to be written, so Release frees just the textures that came
  // into use.
  if (!atlas.created) {
    if (atlas.provider->Create(textureWidth_, textureHeight_) == 0) {
      atlas.failed = true;
      return false;
    }
    atlas.created = true;
  }
  const GlyphRect rect{atlas.cursorX, atlas.cursorY, atlas.cursorX + glyph.width,
                       atlas.cursorY + glyph.height};
  GlyphLockRecord lock;
  if (atlas.provider->Lock(&lock, &rect) == 0) return false;
  // The provider's answer is checked before writing: the area must hold the whole glyph, and a row
  // must have one or four bytes per pixel according to the kind.
  const bool usable = lock.pixels != nullptr && lock.width >= glyph.width &&
                      lock.height >= glyph.height &&
                      ((lock.kind == kGlyphPixels8 && lock.pitch >= glyph.width) ||
                       (lock.kind == kGlyphPixels32 && lock.pitch >= glyph.width * 4));
  if (usable) {
    for (int r = 0; r < glyph.height; ++r) {
      const uint8_t* src = glyph.coverage.data() + static_cast<size_t>(r) * glyph.width;
      uint8_t* dst = lock.pixels + static_cast<ptrdiff_t>(r) * lock.pitch;
      if (lock.kind == kGlyphPixels8) {
        std::memcpy(dst, src, static_cast<size_t>(glyph.width));
      } else {
        for (int c = 0; c < glyph.width; ++c) {
          const uint32_t v = 0x00FFFFFFu | (static_cast<uint32_t>(src[c]) << 24);
          std::memcpy(dst + c * 4, &v, 4);
        }
      }
    }
  }
  // Each successful lock is paired with this call, also when the record was unusable and nothing
  // was written.
  atlas.provider->Unlock();
  if (!usable) return false;
  // Placement and cursor change only after the write, so a failed attempt doesn't leave the glyph
  // marked as placed.
  glyph.texture = atlasIndex;
  glyph.x = rect.left;
  glyph.y = rect.top;
  glyph.generation = generation_;
  atlas.cursorX += w;
  if (h > atlas.shelfHeight) atlas.shelfHeight = h;
  return true;
}

bool Face::Place(CachedGlyph& glyph) {
  if (glyph.generation == generation_) return true;
  // A glyph too large for an empty texture is refused here; starting over would discard all
  // placements and gain nothing.
  if (glyph.width + kGlyphPadding > textureWidth_ ||
      glyph.height + kGlyphPadding > textureHeight_) {
    return false;
  }
  for (int i = 0; i < static_cast<int>(atlases_.size()); ++i) {
    if (TryPlace(glyph, i)) return true;
  }
  // Every texture is full: start them all again. Glyphs already handed out were drawn.
  ++generation_;
  for (Atlas& atlas : atlases_) {
    atlas.cursorX = atlas.cursorY = atlas.shelfHeight = 0;
  }
  for (int i = 0; i < static_cast<int>(atlases_.size()); ++i) {
    if (TryPlace(glyph, i)) return true;
  }
  return false;
}

void Engine::Release() {
  if (refs_ <= 0) return;
  if (--refs_ == 0) {
    face_ = nullptr;
    active_ = false;
    text_.clear();
  }
  // Has to be last: the engine is a member of the library, which this call may delete.
  library_->EngineReleased();
}

void Engine::SetTextWide(const char16_t* text, int, int) {
  text_.clear();
  active_ = false;
  if (text == nullptr) return;
  for (size_t i = 0; text[i] != 0; ++i) {
    char32_t c = text[i];
    // Looking one unit ahead stays inside the text, since the current unit isn't the terminator.
    // At the end the terminator fails the range test and the unit counts as lone.
    if (c >= 0xD800 && c <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // For 0xD83D 0xDE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate
    }
    text_.push_back(c);
  }
}

void Engine::SetText(const char* text, int) {
  text_.clear();
  active_ = false;
  if (text == nullptr) return;
  for (size_t i = 0; text[i] != 0; ++i) {
    // Plain char may be signed, and a negative value would miss the table range. Byte 0x80 reads
    // entry 0, the euro sign; 0xE4 stays as it is.
    const auto b = static_cast<unsigned char>(text[i]);
    text_.push_back(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : b);
  }
}

// Rewinds to the start of the stored text, so the same text can be laid out again, for instance
// first measured and then drawn.
uint32_t Engine::BeginLayout(bool draw) {
  active_ = face_ != nullptr;
  if (!active_) return 0;
  draw_ = draw;
  next_ = 0;
  pen_ = static_cast<FT_Pos>(x_) * 64;
  // With y = 5 and an ascender of 19 the first baseline is at 24, which puts the ascender line at
  // y.
  baseline_ = y_ + face_->ascender();
  previous_ = 0;
  return 1;
}

int Engine::NextGlyph(GlyphRecord* out) {
  if (!active_ || out == nullptr) return 0;
  while (next_ < text_.size()) {
    const char32_t c = text_[next_++];
    if (c == U'\n') {
      pen_ = static_cast<FT_Pos>(x_) * 64;
      baseline_ += face_->lineHeight();
      // No kerning across a line break.
      previous_ = 0;
      continue;
    }
    if (c == U'\r') continue;
    FT_Face ft = face_->ft();
    const FT_UInt index = FT_Get_Char_Index(ft, c);
    if (previous_ != 0 && FT_HAS_KERNING(ft)) {
      FT_Vector kern;
      // Kerning moves the pen before this glyph is positioned, so it changes the gap to the
      // previous one.
      if (FT_Get_Kerning(ft, previous_, index, FT_KERNING_DEFAULT, &kern) == 0) pen_ += kern.x;
    }
    previous_ = index;
    const CachedGlyph* cached = face_->Glyph(index);
    *out = GlyphRecord{};
    const int penX = static_cast<int>((pen_ + 32) >> 6);
    // A glyph FreeType can't deliver gives no record and doesn't move the pen; the loop goes on
    // with the next character.
    if (cached == nullptr) continue;
    if (cached->width > 0 && cached->height > 0) {
      // The picture's top is measured upwards from the baseline while y grows downwards, hence the
      // subtraction. Pen 10, left 1, top 14, size 12 x 14 and baseline 24 give 11, 10, 23, 24.
      out->dest = {penX + cached->left, baseline_ - cached->top,
                   penX + cached->left + cached->width, baseline_ - cached->top + cached->height};
      auto& glyph = const_cast<CachedGlyph&>(*cached);
      // If placing fails, the source stays empty but the destination and the advance still count,
      // so the layout is the same drawn or measured.
      if (draw_ && face_->Place(glyph)) {
        out->textureIndex = glyph.texture;
        out->source = {glyph.x, glyph.y, glyph.x + glyph.width, glyph.y + glyph.height};
      }
    } else {
      const int advance = static_cast<int>((cached->advance + 32) >> 6);
      out->dest = {penX, baseline_, penX + advance, baseline_};
    }
    // The pen keeps its fraction of a pixel; only the drawn position is rounded, so rounding
    // errors don't add up along the line.
    pen_ += cached->advance;
    return 1;
  }
  return 0;
}

FontHandle* Library::CreateFont(const void* data, size_t size, int option) {
  // FreeType takes the size as a signed long, so a larger one can't be passed on.
  if (data == nullptr || size == 0 || option < 0 || size > static_cast<size_t>(LONG_MAX)) {
    return nullptr;
  }
  FT_Face probe = nullptr;
  if (FT_New_Memory_Face(ft_, static_cast<const FT_Byte*>(data), static_cast<FT_Long>(size), option,
                         &probe) != 0) {
    return nullptr;
  }
  // Faces may ask for any height from 1 to 512 pixels, which a font with only fixed bitmap sizes
  // can't provide.
  const bool scalable = FT_IS_SCALABLE(probe);
  FT_Done_Face(probe);
  if (!scalable) return nullptr;
  AddRef();
  return new Font(this, data, size, option);
}

FaceHandle* Library::CreateFace(FontHandle* fontHandle, const int params[3],
                                GlyphTextureProvider* providers[], int providerCount,
                                int textureWidth, int textureHeight) {
  auto* font = static_cast<Font*>(fontHandle);
  // A font from another library object is refused, as its lifetime is tied to that library's
  // FreeType instance.
  if (font == nullptr || font->library() != this || params == nullptr || providers == nullptr ||
      providerCount < 1 || textureWidth < 1 || textureHeight < 1 ||
      textureWidth > kMaxTextureEdge || textureHeight > kMaxTextureEdge) {
    return nullptr;
  }
  const int pixelHeight = params[0];
  if (pixelHeight < 1 || pixelHeight > kMaxPixelHeight) return nullptr;
  std::vector<Atlas> atlases(static_cast<size_t>(providerCount));
  for (int i = 0; i < providerCount; ++i) {
    if (providers[i] == nullptr) return nullptr;
    atlases[i].provider = providers[i];
  }
  // Each face opens the font data for itself, so faces of one font can have different sizes.
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(ft_, static_cast<const FT_Byte*>(font->data()),
                         static_cast<FT_Long>(font->size()), font->index(), &face) != 0) {
    return nullptr;
  }
  // A width of 0 means the same as the height.
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  // References are taken only after the last step that can fail, so the early returns have none to
  // give back.
  AddRef();
  font->AddRef();
  return new Face(font, face, pixelHeight, std::move(atlases), textureWidth, textureHeight);
}

}  // namespace

int Initialize(TextLibrary** out, uint32_t version) {
  if (out == nullptr) return 0;
  *out = nullptr;
  if (version != kTextEngineVersion) return 0;
  FT_Library ft = nullptr;
  if (FT_Init_FreeType(&ft) != 0) return 0;
  *out = new Library(ft);
  return 1;
}

}  // namespace zw::textengine
