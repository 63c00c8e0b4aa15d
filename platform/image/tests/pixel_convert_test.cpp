/*
 * Checks pixel conversion, mipmap generation and buffer creation on pictures small enough to work
 * out by hand. Two parameterised suites convert single pixels out of and into 32-bit ARGB, and the
 * plain tests cover palettes, scaling, sub-rectangles and refusals. Most tests build a source,
 * call Create on a target to fix its size and format, run ConvertRaw between the two and compare
 * raw values through PixelAt. GenMipmapLevel differs in that it sizes and formats its own target.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/image/image.h"
#include "platform/image/tests/image_fixtures.h"

namespace zw::image {
namespace {

using test::Argb;
using test::PixelAt;

// One ARGB pixel and the value PixelAt must return once it is stored in the given format.
struct ConvertCase {
  uint32_t argb;
  int format;
  uint32_t expected;  // the pixel's bytes, little-endian
};
// gtest names a case by these instead of the record's bytes.
void PrintTo(const ConvertCase& c, std::ostream* os) {
  *os << std::hex << c.argb << std::dec << "_to_format_" << c.format;
}

class ConvertFromArgb : public ::testing::TestWithParam<ConvertCase> {};

// A one-pixel source and target rule out scaling and pitch, so a failure here points at the
// channel layout alone.
TEST_P(ConvertFromArgb, WritesTheTargetLayout) {
  const ConvertCase& c = GetParam();
  ImageBuffer src = Argb(1, 1, {c.argb});
  ImageBuffer dst;
  ASSERT_EQ(dst.Create(1, 1, c.format), ImageResult::kOk);
  ASSERT_EQ(ConvertRaw(src.image(), dst.image()), ImageResult::kOk);
  EXPECT_EQ(PixelAt(dst.image(), 0, 0), c.expected) << std::hex << c.argb << " to " << c.format;
}

// Narrowing keeps the high bits of each channel and does not round: 0x12345678 in four bits per
// channel becomes 1, 3, 5, 7. The one-bit alpha is the top bit of the source alpha, so 0x80 sets
// it and 0x7F does not. The 8888 swap exchanges red and blue and leaves alpha in place.
INSTANTIATE_TEST_SUITE_P(
    Formats, ConvertFromArgb,
    ::testing::Values(ConvertCase{0xFFFFFFFF, kImageRgb565, 0xFFFF},
                      ConvertCase{0xFFFF0000, kImageRgb565, 0xF800},
                      ConvertCase{0xFF00FF00, kImageRgb565, 0x07E0},
                      ConvertCase{0xFF0000FF, kImageRgb565, 0x001F},
                      ConvertCase{0xFFFFFFFF, kImageRgb555, 0x7FFF},
                      ConvertCase{0xFF00FF00, kImageRgb555, 0x03E0},
                      ConvertCase{0x80FFFFFF, kImageArgb1555, 0xFFFF},
                      ConvertCase{0x7FFFFFFF, kImageArgb1555, 0x7FFF},
                      ConvertCase{0x12345678, kImageArgb4444, 0x1357},
                      ConvertCase{0x11223344, kImageArgb8888, 0x11223344},
                      ConvertCase{0x11223344, kImageAbgr8888, 0x11443322},
                      ConvertCase{0x11223344, kImageRgb888, 0x223344},    // bytes 44 33 22
                      ConvertCase{0x11223344, kImageBgr888, 0x443322}));  // bytes 22 33 44

// The opposite direction to ConvertCase: raw is the stored pixel, low byte first, and argb is what
// it must widen to.
struct ReadCase {
  int format;
  uint32_t raw;
  uint32_t argb;
};
// It has to stay in the namespace of ReadCase, because gtest finds it by argument-dependent
// lookup.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << "format_" << c.format << "_raw_" << std::hex << c.raw << std::dec;
}

class ConvertToArgb : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ConvertToArgb, WidensChannels) {
  const ReadCase& c = GetParam();
  ImageBuffer src;
  ASSERT_EQ(src.Create(1, 1, c.format), ImageResult::kOk);
  // The source bytes are set by hand and not with ConvertRaw, so an error in the writing direction
  // cannot cancel out one in reading.
  for (int i = 0; i < src.image().bytesPerPixel; ++i) {
    src.image().pixels[i] = static_cast<uint8_t>(c.raw >> (8 * i));
  }
  ImageBuffer dst;
  ASSERT_EQ(dst.Create(1, 1, kImageArgb8888), ImageResult::kOk);
  ASSERT_EQ(ConvertRaw(src.image(), dst.image()), ImageResult::kOk);
  EXPECT_EQ(PixelAt(dst.image(), 0, 0), c.argb) << std::hex << c.raw << " from " << c.format;
}

// Widening repeats the high bits in the low ones, so full scale reaches 0xFF. For 0x8410 in 565
// the five-bit 16 gives 128 + 4 = 0x84 and the six-bit 32 gives 128 + 2 = 0x82. Formats without
// alpha read as opaque, while a clear 1555 alpha bit gives alpha 0.
INSTANTIATE_TEST_SUITE_P(Formats, ConvertToArgb,
                         ::testing::Values(ReadCase{kImageRgb565, 0xFFFF, 0xFFFFFFFF},
                                           ReadCase{kImageRgb565, 0x0000, 0xFF000000},
                                           ReadCase{kImageRgb565, 0x8410, 0xFF848284},
                                           ReadCase{kImageRgb555, 0x7FFF, 0xFFFFFFFF},
                                           ReadCase{kImageRgb555, 0xFFFF,
                                                    0xFFFFFFFF},  // top bit ignored
                                           ReadCase{kImageArgb1555, 0x7C00, 0x00FF0000},
                                           ReadCase{kImageArgb1555, 0x801F, 0xFF0000FF},
                                           ReadCase{kImageArgb4444, 0xF0A5, 0xFF00AA55},
                                           ReadCase{kImageAbgr8888, 0x11443322, 0x11223344},
                                           ReadCase{kImageRgb888, 0x223344, 0xFF223344},
                                           ReadCase{kImageBgr888, 0x443322, 0xFF223344}));

// Entry 3 is half transparent, which shows that alpha comes from the palette and is not forced to
// opaque.
TEST(ConvertRaw, PalettisedSourceGoesThroughItsPalette) {
  ImageBuffer src;
  ASSERT_EQ(src.Create(2, 1, kImageP8), ImageResult::kOk);
  src.image().palette[3] = 0x80FF0000;
  src.image().palette[7] = 0xFF00FF00;
  src.image().pixels[0] = 3;
  src.image().pixels[1] = 7;
  ImageBuffer dst;
  ASSERT_EQ(dst.Create(2, 1, kImageArgb8888), ImageResult::kOk);
  ASSERT_EQ(ConvertRaw(src.image(), dst.image()), ImageResult::kOk);
  EXPECT_EQ(PixelAt(dst.image(), 0, 0), 0x80FF0000u);
  EXPECT_EQ(PixelAt(dst.image(), 1, 0), 0xFF00FF00u);
}

// Indices 10 to 13 grow from 2x2 to 4x4, so each fills a 2x2 block: (3, 0) falls in the block of
// source (1, 0), which holds 11. Indices are copied as they are, which is right only because the
// palette travels with them.
TEST(ConvertRaw, PalettisedToPalettisedCopiesIndicesAndPalette) {
  ImageBuffer src;
  ASSERT_EQ(src.Create(2, 2, kImageP8), ImageResult::kOk);
  // The row offset goes through the pitch because a row of two one-byte pixels may be padded.
  for (int i = 0; i < 4; ++i)
    src.image().pixels[(i / 2) * src.image().pitch + i % 2] = uint8_t(i + 10);
  src.image().palette[12] = 0x12345678;
  ImageBuffer dst;
  ASSERT_EQ(dst.Create(4, 4, kImageP8), ImageResult::kOk);
  ASSERT_EQ(ConvertRaw(src.image(), dst.image()), ImageResult::kOk);
  EXPECT_EQ(dst.image().palette[12], 0x12345678u);
  EXPECT_EQ(PixelAt(dst.image(), 0, 0), 10u);
  EXPECT_EQ(PixelAt(dst.image(), 3, 0), 11u);
  EXPECT_EQ(PixelAt(dst.image(), 1, 3), 12u);
  EXPECT_EQ(PixelAt(dst.image(), 2, 2), 13u);

  // A palettised target without a palette of its own takes only the indices.
  Image noPalette = dst.image();
  // The copied description still points at the pixels of dst. Clearing its palette pointer leaves
  // the buffer's own palette alone.
  noPalette.palette = nullptr;
  EXPECT_EQ(ConvertRaw(src.image(), noPalette), ImageResult::kOk);
}

TEST(ConvertRaw, TrueColourIntoPalettisedIsRefused) {
  ImageBuffer src = Argb(1, 1, {0xFFFFFFFF});
  ImageBuffer dst;
  ASSERT_EQ(dst.Create(1, 1, kImageP8), ImageResult::kOk);
  // Both descriptions are valid by themselves. It is the pair that is refused, since ConvertRaw
  // does not search a palette for the nearest colour, hence kUnsupported and not kBadArgument.
  EXPECT_EQ(ConvertRaw(src.image(), dst.image()), ImageResult::kUnsupported);
}

TEST(ConvertRaw, ScalesByNearestPixel) {
  // Source and target share a format, so these small numbers come through unchanged and serve as
  // labels for the source pixels.
  ImageBuffer src = Argb(2, 2, {1, 2, 3, 4});
  ImageBuffer up;
  ASSERT_EQ(up.Create(4, 4, kImageArgb8888), ImageResult::kOk);
  ASSERT_EQ(ConvertRaw(src.image(), up.image()), ImageResult::kOk);
  const uint32_t expectUp[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(up.image(), x, y), expectUp[y][x]);
  }

  ImageBuffer wide = Argb(5, 1, {1, 2, 3, 4, 5});
  ImageBuffer down;
  ASSERT_EQ(down.Create(2, 1, kImageArgb8888), ImageResult::kOk);
  ASSERT_EQ(ConvertRaw(wide.image(), down.image()), ImageResult::kOk);
  // Step 2.5: positions 0 and 2.5.
  EXPECT_EQ(PixelAt(down.image(), 0, 0), 1u);
  // Position 2.5 is cut down to index 2, which holds 3.
  EXPECT_EQ(PixelAt(down.image(), 1, 0), 3u);

  // Odd factors never step past the last source pixel.
  ImageBuffer three = Argb(3, 1, {7, 8, 9});
  ImageBuffer seven;
  ASSERT_EQ(seven.Create(7, 1, kImageRgb565), ImageResult::kOk);
  // The last target pixel maps to 6 * 3 / 7, about 2.57, and so to index 2, the last one in the
  // source. The target is also 565, which combines scaling with a format change.
  EXPECT_EQ(ConvertRaw(three.image(), seven.image()), ImageResult::kOk);
}

TEST(ConvertRaw, RespectsPitchAndSubRectangles) {
  ImageBuffer src = Argb(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  Image rect = src.image();
  // One pitch moves down a row and 4 bytes move right by one ARGB pixel. The rectangle keeps the
  // pitch of the whole picture, so stepping down from it still lands in the right column.
  rect.pixels += rect.pitch + 4;  // from (1, 1)
  rect.width = 2;
  rect.height = 2;
  ImageBuffer dst;
  ASSERT_EQ(dst.Create(2, 2, kImageArgb8888), ImageResult::kOk);
  ASSERT_EQ(ConvertRaw(rect, dst.image()), ImageResult::kOk);
  EXPECT_EQ(PixelAt(dst.image(), 0, 0), 5u);
  EXPECT_EQ(PixelAt(dst.image(), 1, 1), 9u);
}

// Each case starts again from a valid description and spoils one aspect of it, so a refusal can be
// traced to that aspect.
TEST(ConvertRaw, RefusesBadDescriptions) {
  ImageBuffer good = Argb(2, 2, {0, 0, 0, 0});
  Image bad = good.image();
  // Two ARGB pixels need 8 bytes.
  bad.pitch = 4;  // less than a row
  EXPECT_EQ(ConvertRaw(bad, good.image()), ImageResult::kBadArgument);
  bad = good.image();
  // The format number 2 is refused even when paired with a plausible pixel size.
  // ImageBuffer::Create turns down the same number below.
  bad.format = 2;
  bad.bytesPerPixel = 2;
  EXPECT_EQ(ConvertRaw(bad, good.image()), ImageResult::kBadArgument);
  bad = good.image();
  bad.pixels = nullptr;
  // Here the broken description is the target; in the other cases it is the source.
  EXPECT_EQ(ConvertRaw(good.image(), bad), ImageResult::kBadArgument);
  ImageBuffer p8;
  ASSERT_EQ(p8.Create(2, 2, kImageP8), ImageResult::kOk);
  bad = p8.image();
  bad.palette = nullptr;  // a palettised source needs its palette
  EXPECT_EQ(ConvertRaw(bad, good.image()), ImageResult::kBadArgument);
}

TEST(GenMipmapLevel, AveragesTwoByTwoBlocks) {
  ImageBuffer src = Argb(4, 2,
                         {0xFF000000, 0xFFFFFFFF, 0x00000000, 0x00000004,  //
                          0xFFFFFFFF, 0xFF000000, 0x00000004, 0x00000004});
  ImageBuffer mip;
  ASSERT_EQ(GenMipmapLevel(src.image(), mip), ImageResult::kOk);
  ASSERT_EQ(mip.image().width, 2);
  ASSERT_EQ(mip.image().height, 1);
  EXPECT_EQ(mip.image().format, kImageArgb8888);
  // Each colour channel of the left block is (0 + 255 + 255 + 0 + 2) / 4 = 128, or 0x80. Without
  // the added 2 it would be 127. Alpha is averaged in the same way and stays at 255.
  EXPECT_EQ(PixelAt(mip.image(), 0, 0), 0xFF808080u);
  EXPECT_EQ(PixelAt(mip.image(), 1, 0), 0x00000003u);  // (0 + 4 + 4 + 4 + 2) / 4
}

TEST(GenMipmapLevel, StopsAtOnePixelAndReadsAnyFormat) {
  struct Case {
    int width, height, mipWidth, mipHeight;
  };
  // Each edge is halved and rounded down but held at 1 or more: 5x3 gives 2x1 and 1x8 gives 1x4.
  for (const Case c :
       {Case{1, 1, 1, 1}, Case{1, 8, 1, 4}, Case{256, 64, 128, 32}, Case{5, 3, 2, 1}}) {
    ImageBuffer src;
    ASSERT_EQ(src.Create(c.width, c.height, kImageRgb565), ImageResult::kOk);
    ImageBuffer mip;
    ASSERT_EQ(GenMipmapLevel(src.image(), mip), ImageResult::kOk);
    EXPECT_EQ(mip.image().width, c.mipWidth);
    EXPECT_EQ(mip.image().height, c.mipHeight);
    // The source pixels were not written after Create, so this relies on a new buffer being
    // zeroed. Zero in 565 is opaque black.
    EXPECT_EQ(PixelAt(mip.image(), 0, 0), 0xFF000000u);
  }
  ImageBuffer p8;
  ASSERT_EQ(p8.Create(2, 2, kImageP8), ImageResult::kOk);
  ImageBuffer mip;
  ASSERT_EQ(GenMipmapLevel(p8.image(), mip), ImageResult::kOk);
  EXPECT_EQ(PixelAt(mip.image(), 0, 0), 0xFF000000u);  // grey ramp entry 0
}

TEST(ImageBuffer, CreatesAlignedRowsAndRefusesBadSizes) {
  ImageBuffer b;
  ASSERT_EQ(b.Create(3, 2, kImageRgb888), ImageResult::kOk);
  // Three pixels of three bytes make 9, rounded up to a multiple of four. The five-byte row below
  // becomes 8 in the same way.
  EXPECT_EQ(b.image().pitch, 12);
  ASSERT_EQ(b.Create(5, 1, kImageP8), ImageResult::kOk);
  EXPECT_EQ(b.image().pitch, 8);
  // A new palettised buffer starts with a grey ramp, where entry 200 is 0xC8 in every colour
  // channel and opaque.
  EXPECT_EQ(b.image().palette[200], 0xFFC8C8C8u);
  EXPECT_EQ(b.Create(0, 1, kImageArgb8888), ImageResult::kBadHeader);
  EXPECT_EQ(b.Create(kMaxImageEdge + 1, 1, kImageArgb8888), ImageResult::kTooLarge);
  EXPECT_EQ(b.Create(1, 1, 2), ImageResult::kBadArgument);
  // The buffer held a picture before the refused calls, so a failed Create must not leave the old
  // one in place.
  EXPECT_TRUE(b.empty());
}

}  // namespace
}  // namespace zw::image
