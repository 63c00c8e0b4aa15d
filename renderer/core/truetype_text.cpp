// TrueType text through the text engine: the engine rasterises glyphs into two glyph
// textures per face (8-bit coverage with an alpha palette) and reports where each glyph goes;
// each one is drawn with the ordinary 2D blit, so the constant colour tints the text.
#include <new>

#include "platform/archive/archive.h"
#include "platform/textengine/text_engine.h"
#include "renderer/core/resource_stream.h"
#include "renderer/include/prismara.h"

namespace te = zw::textengine;

// Shared by its creator and its faces: references starts at 1 and each face adds one. The mapping
// is kept as long as the handle, which was created from the mapped bytes. Each font also holds one
// library reference.
struct TrueTypeFont {
  te::FontHandle* handle = nullptr;
  ArcMapping* mapping = nullptr;
  ArcContainer* archive = nullptr;
  int references = 1;
};

namespace prs {
namespace {

struct Library {
  int references = 0;
  te::TextLibrary* library = nullptr;
  te::TextEngine* engine = nullptr;
} g_library;

// The first user initialises the engine and later ones only count up. Nothing is counted on
// failure, so only a call that returned true may be paired with DropLibrary.
bool TakeLibrary() {
  if (g_library.references == 0) {
    te::TextLibrary* lib = nullptr;
    if (!te::Initialize(&lib, te::kTextEngineVersion) || !lib) return false;
    g_library.library = lib;
    g_library.engine = lib->GetTextEngine();
  }
  ++g_library.references;
  return true;
}

// The last user releases the engine before the library it came from. Resetting the record lets a
// later TakeLibrary initialise again.
void DropLibrary() {
  if (g_library.references <= 0) return;
  if (--g_library.references == 0) {
    if (g_library.engine) g_library.engine->Release();
    if (g_library.library) g_library.library->Release();
    g_library = Library{};
  }
}

// One glyph texture of a face, provided to the engine.
class GlyphTexture final : public te::GlyphTextureProvider {
 public:
  // May be called again on a live texture, since the old one is freed first.
  int Create(int w, int h) override {
    Free();
    texture = prs_CreateMemoryTexture(w, h, 35);
    if (!texture) return 0;
    uint32_t palette[256];
    // White with the index as alpha: 0 gives 0x00FFFFFF, 128 gives 0x80FFFFFF and 255 gives
    // 0xFFFFFFFF. Coverage thus becomes opacity, and the colour is left to the tint.
    for (uint32_t i = 0; i < 256; ++i) palette[i] = 0x00FFFFFFu + i * 0x01000000u;
    prs_ChangePalette(texture, palette);
    width = w;
    height = h;
    return 1;
  }
  void Free() override {
    if (texture) prs_FreeMemoryTexture(texture);
    texture = nullptr;
    width = height = 0;
  }
  // Locks the whole texture but hands out a pointer to the rectangle's top left pixel. right and
  // bottom are exclusive, so they may equal width and height. At left 16, top 2 and a pitch of
  // 256, 8-bit pixels start at byte 2 * 256 + 16 = 528. The kind tells the engine whether to write
  // one byte or four per pixel.
  int Lock(te::GlyphLockRecord* out, const te::GlyphRect* rect) override {
    if (!texture || !out || !rect) return 0;
    if (rect->left < 0 || rect->top < 0 || rect->right > width || rect->bottom > height ||
        rect->right < rect->left || rect->bottom < rect->top) {
      return 0;
    }
    TextureLockInfo info{};
    if (!prs_LockTexture(texture, &info, 3) || !info.pixels) return 0;
    const bool indexed = info.palette != nullptr;
    out->width = rect->right - rect->left;
    out->height = rect->bottom - rect->top;
    out->pitch = info.pitch;
    out->pixels = info.pixels + static_cast<size_t>(rect->top) * info.pitch +
                  static_cast<size_t>(rect->left) * (indexed ? 1 : 4);
    out->kind = indexed ? te::kGlyphPixels8 : te::kGlyphPixels32;
    return 1;
  }
  void Unlock() override {
    if (texture) prs_UnlockTexture(texture);
  }

  TextureHandle texture = nullptr;
  int width = 0;
  int height = 0;
};

}  // namespace
}  // namespace prs

// providers points into this same object, so a face must not be copied or moved. The textures have
// no destructor that frees them; Free has to be called before a face is deleted.
struct TrueTypeFace {
  TrueTypeFont* font = nullptr;
  te::FaceHandle* handle = nullptr;
  prs::GlyphTexture textures[2];
  te::GlyphTextureProvider* providers[2] = {&textures[0], &textures[1]};
};

namespace {

// Drops one reference. At the last one the handle goes before the mapping it was created from, and
// the font's library reference goes last.
void ReleaseFont(TrueTypeFont* font) {
  if (!font || --font->references > 0) return;
  if (font->handle) font->handle->Release();
  if (font->mapping) arc_ReleaseMemMapped(font->archive, font->mapping);
  delete font;
  prs::DropLibrary();
}

// Measures the text, and draws it too when bit 0 of flag is set. setText passes the string to the
// engine, which is the only difference between the two exports. bounds becomes the union of the
// glyph rectangles: {10,5,18,20} and {19,7,30,24} give {10,5,30,24}. If there are no glyphs it is
// left untouched.
template <typename SetText>
int Layout(TrueTypeFace* face, int x, int y, ClipRect* bounds, int flag, SetText&& setText) {
  te::TextEngine* engine = prs::g_library.engine;
  if (!face || !engine) return 0;
  const bool draw = (flag & 1) != 0;
  engine->SetPosition(x, y);
  setText(engine);
  engine->SelectFace(face->handle);
  ClipRect local{};
  ClipRect* box = bounds ? bounds : &local;
  TextureHandle previous = prs_GetRenderSource();
  if (!(engine->BeginLayout(draw) & 0xFF)) return 0;
  te::GlyphRecord glyph;
  bool first = true;
  int lastIndex = -1;
  while (engine->NextGlyph(&glyph)) {
    const te::GlyphRect& d = glyph.dest;
    if (first) {
      *box = ClipRect{d.left, d.top, d.right, d.bottom};
      first = false;
    } else {
      if (d.left < box->left) box->left = d.left;
      if (d.top < box->top) box->top = d.top;
      if (d.right > box->right) box->right = d.right;
      if (d.bottom > box->bottom) box->bottom = d.bottom;
    }
    if (!draw || glyph.textureIndex < 0 || glyph.textureIndex > 1) continue;
    // The render source changes only when the glyph texture does. lastIndex starts at -1, so the
    // first drawn glyph always selects its texture.
    if (glyph.textureIndex != lastIndex) {
      prs_SetRenderSource(face->textures[glyph.textureIndex].texture);
      lastIndex = glyph.textureIndex;
    }
    const te::GlyphRect& s = glyph.source;
    if (s.right > s.left && s.bottom > s.top) {
      prs_DrawBitmapRect(s.left, s.top, d.left, d.top, s.right - s.left, s.bottom - s.top);
    }
  }
  engine->EndLayout();
  if (draw) prs_SetRenderSource(previous);
  return 1;
}

}  // namespace

extern "C" {

// Takes the library twice: once for the duration of this call, dropped at the end, and once for
// the font, which ReleaseFont gives back. A failure therefore leaves the count as it was, and
// success leaves it one higher.
TrueTypeFont* prs_CreateTrueTypeFont(const char* name, int option, int, int, int, int, int, int,
                                     int) {
  if (!name || !prs::TakeLibrary()) return nullptr;
  TrueTypeFont* result = nullptr;
  ArcContainer* archive = prs::Res_Archive();
  const void* data = nullptr;
  int32_t size = 0;
  if (ArcMapping* mapping = arc_CreateMemMapped(archive, name, &data, &size)) {
    te::FontHandle* handle =
        size > 0 ? prs::g_library.library->CreateFont(data, static_cast<size_t>(size), option)
                 : nullptr;
    if (handle && prs::TakeLibrary()) {
      result = new (std::nothrow) TrueTypeFont{handle, mapping, archive, 1};
      if (!result) {
        handle->Release();
        arc_ReleaseMemMapped(archive, mapping);
        prs::DropLibrary();
      }
    } else {
      if (handle) handle->Release();
      arc_ReleaseMemMapped(archive, mapping);
    }
  }
  prs::DropLibrary();
  return result;
}

void prs_FreeTrueTypeFont(TrueTypeFont* font) { ReleaseFont(font); }

// A face holds one reference to the font and one to the library, so the caller may free the font
// while faces still use it.
TrueTypeFace* prs_CreateTrueTypeFontFace(TrueTypeFont* font, int param1, int param2, int param3,
                                         int, int, int, int, int, int, int) {
  if (!font || !font->handle) return nullptr;
  auto* face = new (std::nothrow) TrueTypeFace();
  if (!face) return nullptr;
  if (!prs::TakeLibrary()) {
    delete face;
    return nullptr;
  }
  const int params[3] = {param1, param2, param3};
  face->handle =
      prs::g_library.library->CreateFace(font->handle, params, face->providers, 2, 256, 256);
  if (!face->handle) {
    // The engine may already have created glyph textures through the providers before it failed.
    face->textures[0].Free();
    face->textures[1].Free();
    delete face;
    prs::DropLibrary();
    return nullptr;
  }
  face->font = font;
  ++font->references;
  return face;
}

void prs_FreeTrueTypeFontFace(TrueTypeFace* face) {
  if (!face) return;
  // Saved first, because the face is deleted before its font is released. The engine's handle goes
  // before the textures it was given, and the library reference goes last.
  TrueTypeFont* font = face->font;
  if (face->handle) face->handle->Release();
  face->textures[0].Free();
  face->textures[1].Free();
  delete face;
  ReleaseFont(font);
  prs::DropLibrary();
}

int prs_DrawTrueTypeText(TrueTypeFace* face, int x, int y, const char* text, ClipRect* bounds,
                         int flag) {
  if (!text) return 0;
  return Layout(face, x, y, bounds, flag, [&](te::TextEngine* e) { e->SetText(text, 0); });
}

int prs_DrawTrueTypeTextUnicode(TrueTypeFace* face, int x, int y, const PrsWideChar* text,
                                ClipRect* bounds, int flag) {
  if (!text) return 0;
  return Layout(face, x, y, bounds, flag, [&](te::TextEngine* e) { e->SetTextWide(text, 1, 0); });
}

}  // extern "C"
