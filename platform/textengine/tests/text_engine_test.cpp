/*
 * Drives the text library end to end with a real DejaVu Sans file and glyph textures kept in plain
 * memory. The fixture opens the library, takes its engine and one font, and gives them back after
 * the test. Its Layout helper makes the engine calls in the order they need (face, position, text,
 * begin, glyphs, end) and joins the destination rectangles. The tests then judge the library by
 * its glyph records, the joined bounds, the pixels written and the call counters of the textures,
 * for ordinary text as well as full or failing textures, bad parameters and damaged fonts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/textengine/text_engine.h"
#include "tools/testkit/byte_mutations.h"

namespace zw::textengine {
namespace {

constexpr int kDamagedFontCases = 600;
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Opens at the end so that tellg() gives the size, then rewinds to read. A missing file gives an
// empty vector, which the callers assert on before using the data.
std::vector<uint8_t> ReadFontFile() {
  std::ifstream in(kFontPath, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// A glyph texture in memory that records what the library does with it.
class MemoryProvider final : public GlyphTextureProvider {
 public:
  explicit MemoryProvider(int kind = kGlyphPixels8) : kind_(kind) {}
  int Create(int w, int h) override {
    // Counted before the refusal, as in Lock, so the counters show attempts and not successes.
    ++creates;
    if (refuseCreate) return 0;
    width = w;
    height = h;
    // Zero filling makes untouched pixels read as no coverage, which the 32-bit test relies on for
    // the area beside its glyph.
    pixels.assign(static_cast<size_t>(w) * h * (kind_ == kGlyphPixels8 ? 1 : 4), 0);
    return 1;
  }
  void Free() override { ++frees; }
  int Lock(GlyphLockRecord* out, const GlyphRect* rect) override {
    ++locks;
    if (refuseLock) return 0;
    // These bounds run at each lock in all tests, so a placement outside the texture fails
    // whichever test caused it.
    EXPECT_GE(rect->left, 0);
    EXPECT_GE(rect->top, 0);
    EXPECT_LE(rect->right, width);
    EXPECT_LE(rect->bottom, height);
    const int bpp = kind_ == kGlyphPixels8 ? 1 : 4;
    out->width = rect->right - rect->left;
    out->height = rect->bottom - rect->top;
    // The pitch spans the whole texture row, not the locked rectangle, so the library has to step
    // by it. For a 256-wide 8-bit texture, a rectangle at left 10, top 2 starts at byte 2 * 256 +
    // 10 = 522.
    out->pitch = width * bpp;
    out->pixels = pixels.data() + rect->top * out->pitch + rect->left * bpp;
    out->kind = kind_;
    // Raised only by a lock that succeeded. A missing Unlock leaves it above zero, and an Unlock
    // after a refused Lock takes it below.
    ++lockedNow;
    return 1;
  }
  void Unlock() override {
    ++unlocks;
    --lockedNow;
  }
  uint32_t At(int x, int y) const {
    if (kind_ == kGlyphPixels8) return pixels[static_cast<size_t>(y) * width + x];
    uint32_t v;
    std::memcpy(&v, pixels.data() + (static_cast<size_t>(y) * width + x) * 4, 4);
    return v;
  }

  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  int creates = 0, frees = 0, locks = 0, unlocks = 0, lockedNow = 0;
  bool refuseCreate = false;
  bool refuseLock = false;

 private:
  int kind_;
};

class TextEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fontData = ReadFontFile();
    // A fatal failure here skips the test body but not TearDown, which is why the release code
    // below checks each pointer.
    ASSERT_FALSE(fontData.empty()) << kFontPath << " (package fonts-dejavu-core)";
    ASSERT_EQ(Initialize(&library, kTextEngineVersion), 1);
    ASSERT_NE(library, nullptr);
    engine = library->GetTextEngine();
    ASSERT_NE(engine, nullptr);
    font = library->CreateFont(fontData.data(), fontData.size(), 0);
    ASSERT_NE(font, nullptr);
  }
  void TearDown() override {
    // The face goes first because its release calls Free on the providers it was given. A test
    // that releases an object itself sets the pointer to null so that it isn't released twice
    // here.
    if (face) face->Release();
    if (font) font->Release();
    if (engine) engine->Release();
    if (library) library->Release();
  }

  // The order of a and b matters: the face tries a first, and textureIndex 0 and 1 refer to them
  // in that order.
  FaceHandle* MakeFace(int pixelHeight, MemoryProvider& a, MemoryProvider& b, int size = 256) {
    const int params[3] = {pixelHeight, 0, 0};
    GlyphTextureProvider* providers[2] = {&a, &b};
    return library->CreateFace(font, params, providers, 2, size, size);
  }

  // Runs the layout loop and returns the glyph records and their bounds.
  std::vector<GlyphRecord> Layout(FaceHandle* f, const char* text, bool draw, GlyphRect* bounds,
                                  int x = 0, int y = 0) {
    engine->SelectFace(f);
    engine->SetPosition(x, y);
    engine->SetText(text, 0);
    std::vector<GlyphRecord> records;
    // Only the low byte of the result carries the success flag.
    if ((engine->BeginLayout(draw) & 0xFF) != 0) {
      GlyphRecord r;
      while (engine->NextGlyph(&r)) {
        // The first record sets the bounds and later ones widen them. With no records the caller's
        // rectangle stays as it was passed in.
        if (records.empty()) {
          *bounds = r.dest;
        } else {
          bounds->left = std::min(bounds->left, r.dest.left);
          bounds->top = std::min(bounds->top, r.dest.top);
          bounds->right = std::max(bounds->right, r.dest.right);
          bounds->bottom = std::max(bounds->bottom, r.dest.bottom);
        }
        records.push_back(r);
      }
    }
    engine->EndLayout();
    return records;
  }

  std::vector<uint8_t> fontData;
  TextLibrary* library = nullptr;
  TextEngine* engine = nullptr;
  FontHandle* font = nullptr;
  FaceHandle* face = nullptr;
  MemoryProvider p0, p1;
};

TEST(TextEngineEntry, RefusesOtherVersions) {
  // The non-null start value shows that Initialize clears the output even when it refuses the
  // version.
  TextLibrary* library = reinterpret_cast<TextLibrary*>(1);
  EXPECT_EQ(Initialize(&library, 0x30303130), 0);
  EXPECT_EQ(library, nullptr);
  EXPECT_EQ(Initialize(nullptr, kTextEngineVersion), 0);
}

TEST_F(TextEngineTest, MeasuringDeliversBoundsWithoutTouchingTextures) {
  face = MakeFace(20, p0, p1);
  ASSERT_NE(face, nullptr);
  GlyphRect abc, abd;
  // Both texts start at the same point and share their first two letters, so any difference in the
  // bounds comes from the third.
  const auto r1 = Layout(face, "ABC", false, &abc, 10, 5);
  const auto r2 = Layout(face, "ABD", false, &abd, 10, 5);
  ASSERT_EQ(r1.size(), 3u);
  ASSERT_EQ(r2.size(), 3u);
  // Textures are created at the first placement, and measuring places nothing.
  EXPECT_EQ(p0.creates + p1.creates + p0.locks, 0);
  for (const GlyphRecord& r : r1) {
    EXPECT_EQ(r.source.right - r.source.left, 0);
  }
  // Same first two glyphs, then C and D differ in width.
  EXPECT_EQ(r1[0].dest.left, r2[0].dest.left);
  EXPECT_EQ(r1[1].dest.left, r2[1].dest.left);
  EXPECT_EQ(r1[2].dest.left, r2[2].dest.left);
  EXPECT_NE(abc.right, abd.right);
  // The text starts at x = 10. The picture may begin a little to the right of the pen, by the
  // letter's own left margin, here less than 3 pixels.
  EXPECT_GE(abc.left, 10);
  EXPECT_LT(abc.left, 13);
  // Capitals of a 20-pixel face stand on a shared baseline below the top of the line.
  EXPECT_GT(abc.top, 5);
  EXPECT_EQ(r1[0].dest.bottom, r1[1].dest.bottom);
  EXPECT_GT(abc.bottom - abc.top, 10);
  EXPECT_LT(abc.bottom - abc.top, 20);
}

TEST_F(TextEngineTest, WidthsAreProportional) {
  face = MakeFace(24, p0, p1);
  ASSERT_NE(face, nullptr);
  GlyphRect narrow, wide, one;
  Layout(face, "iiii", false, &narrow);
  Layout(face, "WWWW", false, &wide);
  Layout(face, "W", false, &one);
  // Four letters against four letters: equal widths would mean a fixed advance for each glyph.
  EXPECT_GT(wide.right - wide.left, 2 * (narrow.right - narrow.left));
  // Four letters span three advances plus one picture, so asking for more than three pictures
  // leaves room for rounding and narrow margins.
  EXPECT_GT(wide.right - wide.left, 3 * (one.right - one.left));
}

TEST_F(TextEngineTest, DrawingWritesCoverageIntoTheGlyphTexture) {
  face = MakeFace(32, p0, p1);
  ASSERT_NE(face, nullptr);
  GlyphRect bounds;
  const auto records = Layout(face, "Ho", true, &bounds, 0, 0);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(p0.creates, 1);
  EXPECT_EQ(p0.width, 256);
  EXPECT_EQ(p1.creates, 0);
  // One lock for each newly placed glyph. Both fit into the first texture, so the second is never
  // created.
  EXPECT_EQ(p0.locks, 2);
  EXPECT_EQ(p0.unlocks, 2);
  EXPECT_EQ(p0.lockedNow, 0);
  for (const GlyphRecord& r : records) {
    EXPECT_EQ(r.textureIndex, 0);
    ASSERT_GT(r.source.right, r.source.left);
    EXPECT_EQ(r.source.right - r.source.left, r.dest.right - r.dest.left);
    EXPECT_EQ(r.source.bottom - r.source.top, r.dest.bottom - r.dest.top);
  }
  // The H's left stem is solid coverage in the first column of its picture.
  const GlyphRect& h = records[0].source;
  EXPECT_EQ(p0.At(h.left + 1, (h.top + h.bottom) / 2), 255u);
  // Drawing again uses the placed glyphs.
  Layout(face, "oH", true, &bounds);
  // Placement is remembered by glyph, not by position in the text, so the swapped order needs no
  // new lock.
  EXPECT_EQ(p0.locks, 2);
}

TEST_F(TextEngineTest, ThirtyTwoBitTexturesGetWhiteWithCoverageAlpha) {
  MemoryProvider a(kGlyphPixels32), b(kGlyphPixels32);
  face = MakeFace(32, a, b);
  ASSERT_NE(face, nullptr);
  GlyphRect bounds;
  const auto records = Layout(face, "H", true, &bounds);
  ASSERT_EQ(records.size(), 1u);
  const GlyphRect& h = records[0].source;
  // Full coverage 255 shifted into the top byte over white 0x00FFFFFF gives 0xFFFFFFFF.
  EXPECT_EQ(a.At(h.left + 1, (h.top + h.bottom) / 2), 0xFFFFFFFFu);
  // Two columns beyond the right edge lies outside the only picture drawn, so the zero fill must
  // still be there.
  EXPECT_EQ(a.At(h.right + 2, h.top) >> 24, 0u);
  face->Release();  // before its glyph textures go
  face = nullptr;
}

TEST_F(TextEngineTest, SpacesAdvanceAlongTheBaseline) {
  face = MakeFace(20, p0, p1);
  ASSERT_NE(face, nullptr);
  GlyphRect bounds;
  const auto records = Layout(face, "A B", true, &bounds);
  ASSERT_EQ(records.size(), 3u);
  const GlyphRecord& space = records[1];
  EXPECT_EQ(space.source.right - space.source.left, 0);
  EXPECT_EQ(space.dest.top, space.dest.bottom);
  // For a glyph without a picture the destination width is its rounded advance, while its height
  // is zero.
  EXPECT_GT(space.dest.right - space.dest.left, 3);
  EXPECT_GT(records[2].dest.left, records[0].dest.right);
}

TEST_F(TextEngineTest, NewLinesStartOneLineLower) {
  face = MakeFace(20, p0, p1);
  ASSERT_NE(face, nullptr);
  GlyphRect bounds;
  const auto records = Layout(face, "H\nH", false, &bounds, 7, 0);
  ASSERT_EQ(records.size(), 2u);
  // Both lines start with the same letter, so equal left edges show that the pen went back to x =
  // 7.
  EXPECT_EQ(records[0].dest.left, records[1].dest.left);
  const int step = records[1].dest.top - records[0].dest.top;
  // The line height comes from the font's metrics and may be larger than the pixel height, hence a
  // range.
  EXPECT_GE(step, 20);
  EXPECT_LE(step, 26);
}

TEST_F(TextEngineTest, WideAndCodePageTextMeetInTheSameGlyphs) {
  face = MakeFace(20, p0, p1);
  ASSERT_NE(face, nullptr);
  GlyphRect a, b;
  const auto eight = Layout(face, "\x80\xE4", false, &a);  // euro sign, a umlaut
  // Layout takes only 8-bit text, so the same steps are made by hand, from the same position 0, 0.
  engine->SelectFace(face);
  engine->SetPosition(0, 0);
  engine->SetTextWide(u"\u20AC\u00E4", 1, 0);
  ASSERT_EQ(engine->BeginLayout(false) & 0xFF, 1u);
  std::vector<GlyphRecord> wide;
  GlyphRecord r;
  while (engine->NextGlyph(&r)) wide.push_back(r);
  engine->EndLayout();
  ASSERT_EQ(eight.size(), 2u);
  ASSERT_EQ(wide.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(eight[i].dest.left, wide[i].dest.left);
    EXPECT_EQ(eight[i].dest.right, wide[i].dest.right);
    EXPECT_EQ(eight[i].dest.top, wide[i].dest.top);
  }
  // A lone surrogate becomes one replacement glyph; a pair is one character.
  engine->SetTextWide(u"\xD800x\U0001F600", 1, 0);
  ASSERT_EQ(engine->BeginLayout(false) & 0xFF, 1u);
  int count = 0;
  while (engine->NextGlyph(&r)) ++count;
  engine->EndLayout();
  // Four UTF-16 units give three characters: the replacement for the lone surrogate, the x, and
  // the pair joined into U+1F600. A character the font lacks still delivers a record, through the
  // font's glyph 0.
  EXPECT_EQ(count, 3);
}

TEST_F(TextEngineTest, FullTexturesMoveOnAndStartAgain) {
  // At 90 pixels only a few capitals fit into a 128 x 128 texture, so 26 of them fill both
  // textures and force a restart.
  face = MakeFace(90, p0, p1, 128);
  ASSERT_NE(face, nullptr);
  GlyphRect bounds;
  const auto records = Layout(face, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", true, &bounds);
  ASSERT_EQ(records.size(), 26u);
  bool usedSecond = false;
  for (const GlyphRecord& r : records) {
    // Checks only that each glyph received a picture inside the texture. After a restart later
    // glyphs may overwrite earlier ones, so the pixels of old records can't be compared here.
    ASSERT_GT(r.source.right, r.source.left);
    EXPECT_LE(r.source.right, 128);
    EXPECT_LE(r.source.bottom, 128);
    usedSecond |= r.textureIndex == 1;
  }
  EXPECT_TRUE(usedSecond);
  EXPECT_EQ(p1.creates, 1);
  // Starting again resets the packing positions and keeps the textures, so Create isn't called a
  // second time.
  EXPECT_EQ(p0.creates, 1);
}

TEST_F(TextEngineTest, TextureFailuresLeaveGlyphsUndrawnButMeasured) {
  // Covers both ways to fail: the first texture can't be created, the second is created but
  // refuses each lock.
  p0.refuseCreate = true;
  p1.refuseLock = true;
  face = MakeFace(20, p0, p1);
  ASSERT_NE(face, nullptr);
  GlyphRect bounds;
  const auto records = Layout(face, "Ab", true, &bounds);
  ASSERT_EQ(records.size(), 2u);
  for (const GlyphRecord& r : records) {
    EXPECT_EQ(r.source.right - r.source.left, 0);
    EXPECT_GT(r.dest.right, r.dest.left);
  }
  // A refused lock must not be followed by Unlock, which would make this -1.
  EXPECT_EQ(p1.lockedNow, 0);
}

TEST_F(TextEngineTest, FacesKeepTheirFontAndReleaseTheirTextures) {
  face = MakeFace(20, p0, p1);
  ASSERT_NE(face, nullptr);
  font->Release();  // the face still holds it
  font = nullptr;
  GlyphRect bounds;
  EXPECT_EQ(Layout(face, "x", true, &bounds).size(), 1u);
  engine->SelectFace(face);
  face->Release();
  face = nullptr;
  // The single glyph fitted into the first texture, so that is the only one created and the only
  // one to free.
  EXPECT_EQ(p0.frees, 1);
  EXPECT_EQ(p1.frees, 0);  // never created
  // The released face is no longer selected.
  EXPECT_EQ(engine->BeginLayout(false) & 0xFF, 0u);
  GlyphRecord r;
  EXPECT_EQ(engine->NextGlyph(&r), 0);
}

TEST_F(TextEngineTest, BadFaceParametersAreRefused) {
  const int tooSmall[3] = {0, 0, 0};
  // One above the accepted maximum of 512.
  const int tooLarge[3] = {513, 0, 0};
  GlyphTextureProvider* providers[2] = {&p0, &p1};
  GlyphTextureProvider* missing[2] = {&p0, nullptr};
  // Each refused call below differs from a valid one in a single argument, so no other check can
  // hide the one meant.
  EXPECT_EQ(library->CreateFace(font, tooSmall, providers, 2, 256, 256), nullptr);
  EXPECT_EQ(library->CreateFace(font, tooLarge, providers, 2, 256, 256), nullptr);
  const int ok[3] = {16, 0, 0};
  EXPECT_EQ(library->CreateFace(nullptr, ok, providers, 2, 256, 256), nullptr);
  EXPECT_EQ(library->CreateFace(font, nullptr, providers, 2, 256, 256), nullptr);
  EXPECT_EQ(library->CreateFace(font, ok, missing, 2, 256, 256), nullptr);
  EXPECT_EQ(library->CreateFace(font, ok, providers, 0, 256, 256), nullptr);
  EXPECT_EQ(library->CreateFace(font, ok, providers, 2, 0, 256), nullptr);
  EXPECT_EQ(engine->BeginLayout(true) & 0xFF, 0u);  // nothing selected
}

TEST_F(TextEngineTest, MalformedFontDataIsRefusedOrSurvived) {
  EXPECT_EQ(library->CreateFont(nullptr, 10, 0), nullptr);
  EXPECT_EQ(library->CreateFont(fontData.data(), 0, 0), nullptr);
  EXPECT_EQ(library->CreateFont(fontData.data(), fontData.size(), 3), nullptr);  // no 4th face
  const std::string garbage = "not a font at all, just some bytes";
  EXPECT_EQ(library->CreateFont(garbage.data(), garbage.size(), 0), nullptr);
  for (size_t cut : {size_t{4}, size_t{12}, size_t{200}, size_t{5000}, fontData.size() / 2}) {
    // The copy is exactly as long as the cut, so a read past it would leave the allocation instead
    // of finding the rest of the font. It has to outlive the font and the face, which read from it
    // without a copy.
    std::vector<uint8_t> part(fontData.begin(), fontData.begin() + cut);
    FontHandle* f = library->CreateFont(part.data(), part.size(), 0);
    if (f == nullptr) continue;
    const int params[3] = {16, 0, 0};
    GlyphTextureProvider* providers[2] = {&p0, &p1};
    FaceHandle* cutFace = library->CreateFace(f, params, providers, 2, 64, 64);
    if (cutFace != nullptr) {
      GlyphRect bounds;
      Layout(cutFace, "Hello \xE4", true, &bounds);
      cutFace->Release();
    }
    f->Release();
  }
}

// Fixed-seed damage of the font file, half of it in the table directory and the first
// tables: refused, or laid out and drawn without a read outside the data.
TEST_F(TextEngineTest, DamagedFontDataIsRefusedOrSurvived) {
  testkit::ByteMutator mutator(0x5EED0002u);
  const size_t headSize = std::min<size_t>(1024, fontData.size());
  const std::vector<uint8_t> head(fontData.begin(), fontData.begin() + headSize);
  const int params[3] = {14, 0, 0};
  GlyphTextureProvider* providers[2] = {&p0, &p1};
  int refused = 0;
  int laidOut = 0;
  for (int i = 0; i < kDamagedFontCases; ++i) {
    std::vector<uint8_t> bytes;
    if (i % 2 == 0) {
      bytes = mutator.Next(fontData);
    } else {
      // The damaged directory, followed by the rest of the file as it was.
      bytes = mutator.Next(head);
      // The tail is added only if the damage kept the length. Then the offsets in the directory
      // still point to the right places; otherwise the case stays a short, truncated file.
      if (bytes.size() == headSize) {
        bytes.insert(bytes.end(), fontData.begin() + static_cast<ptrdiff_t>(headSize),
                     fontData.end());
      }
    }
    FontHandle* f = library->CreateFont(bytes.data(), bytes.size(), 0);
    // A font that opens may still fail when the face is made; both count as refused.
    FaceHandle* damaged = f ? library->CreateFace(f, params, providers, 2, 64, 64) : nullptr;
    if (damaged != nullptr) {
      GlyphRect bounds;
      Layout(damaged, "Wg \xE4\x80", true, &bounds);
      damaged->Release();
      ++laidOut;
    } else {
      ++refused;
    }
    if (f != nullptr) f->Release();
  }
  // Both outcomes occur: the damage reaches the reader's checks and the drawing alike.
  EXPECT_GT(refused, 0);
  EXPECT_GT(laidOut, 0);
}

}  // namespace
}  // namespace zw::textengine

namespace zw::textengine {
namespace {

// Works without the fixture because it releases the objects in another order than TearDown does.
TEST(TextEngineLifetime, LibraryOutlivesItsCallersRelease) {
  const std::vector<uint8_t> data = ReadFontFile();
  ASSERT_FALSE(data.empty());
  TextLibrary* library = nullptr;
  ASSERT_EQ(Initialize(&library, kTextEngineVersion), 1);
  TextEngine* engine = library->GetTextEngine();
  FontHandle* font = library->CreateFont(data.data(), data.size(), 0);
  ASSERT_NE(font, nullptr);
  MemoryProvider a, b;
  const int params[3] = {12, 0, 0};
  GlyphTextureProvider* providers[2] = {&a, &b};
  FaceHandle* face = library->CreateFace(font, params, providers, 2, 64, 64);
  ASSERT_NE(face, nullptr);
  // Caller, engine, font and face each hold one library reference, four in all. This release
  // leaves three, so everything below still works.
  library->Release();
  library->Release();  // a second release is ignored
  engine->SelectFace(face);
  engine->SetText("ok", 0);
  ASSERT_EQ(engine->BeginLayout(true) & 0xFF, 1u);
  GlyphRecord r;
  EXPECT_EQ(engine->NextGlyph(&r), 1);
  // Ends the layout after one of two glyphs, so the engine is given back with text left over.
  engine->EndLayout();
  font->Release();
  // Here the font loses its last user too, so two library references go and only the engine's
  // remains.
  face->Release();
  engine->Release();  // the last user: FreeType goes down here
}

}  // namespace
}  // namespace zw::textengine
