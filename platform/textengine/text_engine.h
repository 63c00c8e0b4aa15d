// The TrueType text library the renderer draws fonts with, on FreeType. It is linked into the
// renderer; `Initialize` stands in for the library's entry.
//
// The library rasterises glyphs into glyph textures that the caller provides (through
// `GlyphTextureProvider`) and reports glyph by glyph which rectangle of which glyph texture
// goes where; the caller draws each one with its own blit. Objects are reference counted and
// given back with Release(); a face keeps its font alive, a released face is deselected.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zw::textengine {

// The version word the caller passes to Initialize: the four characters "0010".
inline constexpr uint32_t kTextEngineVersion = 0x30313030;

struct GlyphRect {
  int left = 0;
  int top = 0;
  int right = 0;   // exclusive
  int bottom = 0;  // exclusive
};

// Filled by the provider's Lock for the library.
struct GlyphLockRecord {
  int width = 0;  // of the locked rectangle
  int height = 0;
  int pitch = 0;              // bytes from one row to the next
  uint8_t* pixels = nullptr;  // first pixel of the rectangle
  int kind = 0;               // kGlyphPixels8 or kGlyphPixels32
};
inline constexpr int kGlyphPixels8 = 1;   // 8-bit index = coverage 0..255
inline constexpr int kGlyphPixels32 = 2;  // 32-bit ARGB, white with coverage as alpha

// One glyph texture, implemented by the caller. The library calls Create(width, height) once
// before it first writes into the texture, Lock/Unlock around each glyph it writes, and Free
// when the face is released.
class GlyphTextureProvider {
 public:
  virtual int Create(int width, int height) = 0;  // nonzero on success
  virtual void Free() = 0;
  virtual int Lock(GlyphLockRecord* out, const GlyphRect* rect) = 0;  // nonzero on success
  virtual void Unlock() = 0;

 protected:
  ~GlyphTextureProvider() = default;
};

// Per glyph: where its picture lies in glyph texture textureIndex (empty when the glyph has
// no picture, e.g. a space, or while only measuring), and where it goes on the target. The
// destination has the source's size; for an empty glyph it is the advance along the baseline.
struct GlyphRecord {
  int textureIndex = 0;
  GlyphRect source;
  GlyphRect dest;
};

class FontHandle {
 public:
  virtual void Release() = 0;

 protected:
  ~FontHandle() = default;
};

class FaceHandle {
 public:
  virtual void Release() = 0;

 protected:
  ~FaceHandle() = default;
};

// Lays out one text at a time with the selected face.
class TextEngine {
 public:
  virtual void Release() = 0;
  // UTF-16 text, zero-terminated (surrogate pairs allowed). wide and reserved are not read.
  virtual void SetTextWide(const char16_t* text, int wide, int reserved) = 0;
  // 8-bit text in the Windows Latin-1 code page (cp1252), zero-terminated.
  virtual void SetText(const char* text, int reserved) = 0;
  // Top-left corner of the first line: the first line's ascender touches y. A '\n' starts a
  // new line one line height below, at x again.
  virtual void SetPosition(int x, int y) = 0;
  virtual void SelectFace(FaceHandle* face) = 0;
  // Starts delivering the glyphs of the text; with draw, their pictures are written into the
  // glyph textures. Returns 1 in the low byte on success (a face selected), 0 otherwise.
  virtual uint32_t BeginLayout(bool draw) = 0;
  // Fills out with the next glyph; returns nonzero while a glyph is delivered.
  virtual int NextGlyph(GlyphRecord* out) = 0;
  virtual void EndLayout() = 0;

 protected:
  ~TextEngine() = default;
};

class TextLibrary {
 public:
  // A face of font at the given parameters: params[0] is the pixel height (1..512); params[1]
  // and params[2] are not used. providers holds providerCount glyph textures (1 or more) that
  // the face fills, each textureWidth x textureHeight. Null on failure.
  virtual FaceHandle* CreateFace(FontHandle* font, const int params[3],
                                 GlyphTextureProvider* providers[], int providerCount,
                                 int textureWidth, int textureHeight) = 0;
  // A font from a TrueType file held in memory; option is the face index inside a font
  // collection (0 for a plain font file). The data must stay valid until the font and all its
  // faces are released. Null when FreeType refuses the data.
  virtual FontHandle* CreateFont(const void* data, size_t size, int option) = 0;
  // Gives the library back (in place of unloading it). Fonts, faces and engine references
  // still held keep it alive until they are released too.
  virtual void Release() = 0;
  // The text engine (one per library); each call takes a reference.
  virtual TextEngine* GetTextEngine() = 0;

 protected:
  ~TextLibrary() = default;
};

// The library's entry: *out receives a new library object, or null when version is not
// kTextEngineVersion or FreeType cannot start. Returns nonzero on success.
int Initialize(TextLibrary** out, uint32_t version);

}  // namespace zw::textengine
