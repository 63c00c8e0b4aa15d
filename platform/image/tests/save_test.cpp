/*
 * Checks that encoded pictures can be read back and that saving to disk leaves the right files.
 * The memory tests pass a picture through EncodeToMemory with a numeric type, then through
 * DecodeFromMemory with a file name, and compare pixels exactly, or within a tolerance for JPEG.
 * The type number selects both file format and variant, and the tests also pin down which numbers
 * are refused. The disk test runs SaveBitmap in a scratch folder and reads the result back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "platform/image/image.h"
#include "platform/image/tests/image_fixtures.h"
#include "tools/testkit/scratch_folder.h"

namespace zw::image {
namespace {

using test::PixelAt;

// At width 7 each row holds three equal pixels and then four different ones, so a run-length
// encoder has to write both kinds of packet. The left part has alpha 0x80, which shows whether a
// type keeps alpha.
ImageBuffer Pattern(int width, int height) {
  ImageBuffer picture;
  picture.Create(width, height, kImageArgb8888);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Runs of equal pixels and single ones, with varied alpha.
      const uint32_t v = x < width / 2 ? 0x80112233u : (0xFF000000u | uint32_t(x * 37 + y * 11));
      std::memcpy(picture.image().pixels + y * picture.image().pitch + x * 4, &v, 4);
    }
  }
  return picture;
}

// Ties a save type to the name handed to the decoder and to whether alpha survives the trip.
struct RoundTrip {
  int type;
  const char* name;
  bool keepsAlpha;
};
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << "type_" << c.type << c.name; }

class SaveThenDecode : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(SaveThenDecode, GivesThePictureBack) {
  const RoundTrip& c = GetParam();
  ImageBuffer picture = Pattern(7, 3);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(EncodeToMemory(picture.image(), c.type, bytes), ImageResult::kOk);
  ImageBuffer back;
  ASSERT_EQ(DecodeFromMemory(bytes.data(), bytes.size(), c.name, back), ImageResult::kOk);
  ASSERT_EQ(back.image().width, 7);
  ASSERT_EQ(back.image().height, 3);
  ASSERT_EQ(back.image().format, kImageArgb8888);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 7; ++x) {
      // Types without alpha must come back opaque, so the expected alpha is forced to 0xFF for
      // them. The colour must match exactly in both cases.
      const uint32_t want = PixelAt(picture.image(), x, y) | (c.keepsAlpha ? 0 : 0xFF000000u);
      EXPECT_EQ(PixelAt(back.image(), x, y), want) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Types, SaveThenDecode,
                         ::testing::Values(RoundTrip{1, ".bmp", false}, RoundTrip{2, ".bmp", true},
                                           RoundTrip{3, ".tga", false}, RoundTrip{4, ".tga", true},
                                           RoundTrip{5, ".tga", false},
                                           RoundTrip{6, ".tga", true}));

// Type 1 writes true colour for an ARGB picture but keeps indices and palette for a palettised
// one. Entry 200 was not touched here, so it shows that unused entries are saved too.
TEST(Save, PalettisedBmpStaysPalettised) {
  ImageBuffer p8;
  ASSERT_EQ(p8.Create(3, 2, kImageP8), ImageResult::kOk);
  p8.image().palette[9] = 0xFF123456;
  p8.image().pixels[1] = 9;
  std::vector<uint8_t> bytes;
  ASSERT_EQ(EncodeToMemory(p8.image(), 1, bytes), ImageResult::kOk);
  ImageBuffer back;
  ASSERT_EQ(DecodeFromMemory(bytes.data(), bytes.size(), "p.bmp", back), ImageResult::kOk);
  EXPECT_EQ(back.image().format, kImageP8);
  EXPECT_EQ(PixelAt(back.image(), 1, 0), 9u);
  EXPECT_EQ(back.image().palette[9], 0xFF123456u);
  EXPECT_EQ(back.image().palette[200], 0xFFC8C8C8u);
}

TEST(Save, RunLengthTgaIsSmallerForRuns) {
  ImageBuffer flat;
  ASSERT_EQ(flat.Create(64, 4, kImageArgb8888), ImageResult::kOk);
  std::vector<uint8_t> raw, rle;
  ASSERT_EQ(EncodeToMemory(flat.image(), 4, raw), ImageResult::kOk);
  ASSERT_EQ(EncodeToMemory(flat.image(), 6, rle), ImageResult::kOk);
  // An 18-byte header and four bytes for each of the 256 pixels make 1042.
  EXPECT_EQ(raw.size(), 18u + 64 * 4 * 4);
  // A row of 64 equal pixels fits in one packet of a count byte and one four-byte pixel, so the
  // file takes 38 bytes.
  EXPECT_EQ(rle.size(), 18u + 4 * 5);  // one run packet per row
}

TEST(Save, JpegRoundTripIsClose) {
  ImageBuffer picture;
  ASSERT_EQ(picture.Create(16, 16, kImageRgb565), ImageResult::kOk);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Red rises with x to 30 of 31, green rises with y to 60 of 63, and blue stays at 16. A
      // smooth picture like this keeps the JPEG error small.
      const uint16_t v = uint16_t((x * 2) << 11 | (y * 4) << 5 | 16);
      std::memcpy(picture.image().pixels + y * picture.image().pitch + x * 2, &v, 2);
    }
  }
  std::vector<uint8_t> low, high;
  // JPEG types are the quality plus 100, so these two are quality 10 and quality 100.
  ASSERT_EQ(EncodeToMemory(picture.image(), 110, low), ImageResult::kOk);
  ASSERT_EQ(EncodeToMemory(picture.image(), 200, high), ImageResult::kOk);
  EXPECT_LT(low.size(), high.size());
  ImageBuffer back;
  ASSERT_EQ(DecodeFromMemory(high.data(), high.size(), "g.jpg", back), ImageResult::kOk);
  ImageBuffer expected;
  ASSERT_EQ(expected.Create(16, 16, kImageArgb8888), ImageResult::kOk);
  // The source is widened with ConvertRaw first, so the comparison measures the JPEG loss and not
  // the step from 565 to eight bits.
  ASSERT_EQ(ConvertRaw(picture.image(), expected.image()), ImageResult::kOk);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const uint32_t a = PixelAt(back.image(), x, y);
      const uint32_t b = PixelAt(expected.image(), x, y);
      EXPECT_EQ(a >> 24, 0xFFu);
      // Covers blue, green and red; alpha was compared exactly above, because JPEG has none and
      // must read as opaque.
      for (int shift = 0; shift < 24; shift += 8) {
        EXPECT_NEAR(int((a >> shift) & 0xFF), int((b >> shift) & 0xFF), 12) << x << "," << y;
      }
    }
  }
  // Reading the header alone is checked with the longer .jpeg ending, while the decode above used
  // .jpg.
  ImageInfo info;
  ASSERT_EQ(ReadInfoFromMemory(high.data(), high.size(), "g.jpeg", info), ImageResult::kOk);
  EXPECT_EQ(info.width, 16);
  EXPECT_FALSE(info.palettised);
}

TEST(Save, TypesOutsideTheTableAreRefused) {
  ImageBuffer picture = Pattern(2, 2);
  std::vector<uint8_t> bytes;
  // The values sit just outside the two accepted ranges, 1 to 6 and 110 to 200, with 100 and -1
  // added.
  for (int type : {0, 7, 100, 109, 201, -1}) {
    EXPECT_EQ(EncodeToMemory(picture.image(), type, bytes), ImageResult::kUnsupported) << type;
  }
  EXPECT_EQ(EncodeToMemory(picture.image(), 115, bytes), ImageResult::kOk);  // quality 15
}

TEST(Save, WritesFilesAndCreatesTheFolder) {
  testkit::ScratchFolder dir;
  // The test does not make the grabs folder itself, so the save succeeds only if SaveBitmap
  // creates it.
  const std::string name = dir.File("grabs/Grab_0000.tga");
  ImageBuffer picture = Pattern(4, 4);
  ASSERT_EQ(SaveBitmap(picture.image(), 3, name.c_str()), ImageResult::kOk);
  const std::string bytes = testkit::ReadAll(name);
  ImageBuffer back;
  ASSERT_EQ(DecodeFromMemory(bytes.data(), bytes.size(), name.c_str(), back), ImageResult::kOk);
  EXPECT_EQ(back.image().width, 4);
  // No temporary file may remain beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(name + ".tmp"));

  // A name that cannot be written leaves nothing behind and says so.
  const std::string blocked = dir.File("grabs/Grab_0000.tga/x.bmp");
  EXPECT_EQ(SaveBitmap(picture.image(), 1, blocked.c_str()), ImageResult::kIoError);
  EXPECT_EQ(SaveBitmap(picture.image(), 1, ""), ImageResult::kBadArgument);
  EXPECT_EQ(SaveBitmap(picture.image(), 1, nullptr), ImageResult::kBadArgument);
}

}  // namespace
}  // namespace zw::image
