/*
 * Round-trips flat-coloured pictures through jpg_Encode and the decoder, then checks pixels,
 * clipping, limits and refusals. Encode makes the input, and Decode runs the whole init,
 * parameters, image and free sequence into a buffer prefilled with kMarker, so untouched pixels
 * can be told from written ones. Tests of bad input start from a valid picture and edit its
 * header, cut it short or mutate its bytes. Two tests drive the record by hand to look at its
 * fields and at single calls.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/jpeg/jpeg.h"
#include "tools/testkit/byte_mutations.h"

namespace {

// Returns a picture filled with one colour. The cast to bytes relies on a little-endian machine:
// 0xFFFF0000 lies in memory as 00 00 FF FF, which is the B, G, R, A order the encoder reads.
std::vector<uint8_t> Encode(int width, int height, uint32_t argb, bool exact, int quality = 100) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, argb);
  std::vector<uint8_t> jpeg;
  EXPECT_EQ(jpg_Encode(reinterpret_cast<const uint8_t*>(pixels.data()), width, height, width * 4,
                       quality, exact, &jpeg),
            JpegResult::kOk);
  return jpeg;
}

// Decodes into an output of outWidth x outHeight pixels, rows pitchPixels apart, prefilled
// with a marker.
struct Decoded {
  JpegResult result;
  std::vector<uint32_t> pixels;
};
// Its top byte is 0x12 while decoded pixels have alpha 0xFF, so no decoded pixel can equal it.
constexpr uint32_t kMarker = 0x12345678;

// The result is that of the first step that failed; when jpg_ReadParams refuses the picture,
// jpg_ReadImage is not called and the pixels all keep the marker.
Decoded Decode(const std::vector<uint8_t>& jpeg, int outWidth, int outHeight, int pitchPixels) {
  Decoded d;
  d.pixels.assign(static_cast<size_t>(pitchPixels) * outHeight, kMarker);
  JpegProperties props;
  EXPECT_EQ(jpg_Init(&props), JpegResult::kOk);
  // The source is set after jpg_Init, which resets the whole record and would wipe it.
  props.data = jpeg.data();
  props.size = jpeg.size();
  d.result = jpg_ReadParams(&props);
  if (d.result == JpegResult::kOk) {
    props.pixels = reinterpret_cast<uint8_t*>(d.pixels.data());
    props.outWidth = outWidth;
    props.outHeight = outHeight;
    props.outPitch = pitchPixels * 4;
    d.result = jpg_ReadImage(&props);
  }
  jpg_Free(&props);
  return d;
}

// Finds the baseline frame header and sets its height and width.
void SetFrameSize(std::vector<uint8_t>& jpeg, int width, int height) {
  // Starts after the two-byte start marker; the bound keeps i + 8, the last byte written, inside
  // the vector.
  for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      // After the marker come two length bytes and one precision byte, then height and width, high
      // byte first. A height of 8193 (0x2001) is stored as 0x20, 0x01.
      jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<uint8_t>(height);
      jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<uint8_t>(width);
      return;
    }
  }
  FAIL() << "no frame header";
}

TEST(Jpeg, ExactColoursComeBackExactly) {
  struct Case {
    uint32_t argb;
  } cases[] = {{0xFFFF0000}, {0xFF00FF00}, {0xFF0000FF}, {0xFFFFFFFF}, {0xFF000000}};
  for (const Case& c : cases) {
    const auto jpeg = Encode(16, 8, c.argb, true);
    const Decoded d = Decode(jpeg, 16, 8, 16);
    ASSERT_EQ(d.result, JpegResult::kOk);
    for (uint32_t p : d.pixels) ASSERT_EQ(p, c.argb) << std::hex << c.argb;
  }
}

// The input alpha is 0, so an opaque result shows that the decoder supplies the alpha and the file
// does not carry it.
TEST(Jpeg, AlphaIsDroppedAndComesBackOpaque) {
  const auto jpeg = Encode(8, 8, 0x00FF0000, true);
  const Decoded d = Decode(jpeg, 8, 8, 8);
  ASSERT_EQ(d.result, JpegResult::kOk);
  EXPECT_EQ(d.pixels[0], 0xFFFF0000u);
}

TEST(Jpeg, SubsampledPictureIsClose) {
  const auto jpeg = Encode(16, 16, 0xFF4080C0, false, 90);
  const Decoded d = Decode(jpeg, 16, 16, 16);
  ASSERT_EQ(d.result, JpegResult::kOk);
  const uint32_t p = d.pixels[5 * 16 + 5];
  EXPECT_EQ(p >> 24, 0xFFu);
  // Colour conversion and quantisation at quality 90 both round, so each channel may be off by up
  // to 3.
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x40, 3);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0x80, 3);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 0xC0, 3);
}

TEST(Jpeg, ParamsGiveSizeAndChannels) {
  const auto jpeg = Encode(24, 10, 0xFF102030, false);
  JpegProperties props;
  ASSERT_EQ(jpg_Init(&props), JpegResult::kOk);
  props.data = jpeg.data();
  props.size = jpeg.size();
  ASSERT_EQ(jpg_ReadParams(&props), JpegResult::kOk);
  EXPECT_EQ(props.imageWidth, 24);
  EXPECT_EQ(props.imageHeight, 10);
  // Counts the components stored in the file, not the four bytes per pixel of the output.
  EXPECT_EQ(props.imageChannels, 3);
  jpg_Free(&props);
  EXPECT_EQ(props.decoder, nullptr);
  jpg_Free(&props);  // twice is harmless
}

// Uses three different widths: picture 8, output 16, pitch 20. The marker must survive both in the
// uncovered part of the output and in the row padding.
TEST(Jpeg, SmallerPictureLeavesTheRestAlone) {
  const auto jpeg = Encode(8, 8, 0xFFFF0000, true);
  const Decoded d = Decode(jpeg, 16, 12, 20);
  ASSERT_EQ(d.result, JpegResult::kOk);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 20; ++x) {
      const uint32_t want = (x < 8 && y < 8) ? 0xFFFF0000u : kMarker;
      ASSERT_EQ(d.pixels[static_cast<size_t>(y) * 20 + x], want) << x << "," << y;
    }
  }
}

TEST(Jpeg, BiggerPictureIsClippedToTheOutput) {
  // Wider and taller than the output, whose rows have padding that must stay untouched.
  const auto jpeg = Encode(32, 24, 0xFF0000FF, true);
  // A width of 32 against 10 takes the decoder through its row buffer, of which 40 bytes per row
  // are copied. Decoding stops after 6 of the 24 rows, and this still counts as success.
  const Decoded d = Decode(jpeg, 10, 6, 12);
  ASSERT_EQ(d.result, JpegResult::kOk);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 12; ++x) {
      const uint32_t want = x < 10 ? 0xFF0000FFu : kMarker;
      ASSERT_EQ(d.pixels[static_cast<size_t>(y) * 12 + x], want) << x << "," << y;
    }
  }
}

TEST(Jpeg, OversizedHeaderIsRefusedBeforeDecoding) {
  // The first two cases break the edge limit by one. 8192 x 4096 has allowed edges but 33554432
  // pixels, twice the pixel limit. 60000 x 60000 breaks both.
  struct Case {
    int width, height;
  } cases[] = {{kJpegMaxEdge + 1, 8}, {8, kJpegMaxEdge + 1}, {8192, 4096}, {60000, 60000}};
  for (const Case& c : cases) {
    // Only the header is changed; the data still describes 8 x 8 pixels, so kTooLarge has to come
    // from the header check.
    auto jpeg = Encode(8, 8, 0xFFFFFFFF, true);
    SetFrameSize(jpeg, c.width, c.height);
    EXPECT_EQ(Decode(jpeg, 8, 8, 8).result, JpegResult::kTooLarge) << c.width << "x" << c.height;
  }
}

TEST(Jpeg, BadArgumentsAndNonPicturesAreRefused) {
  const auto jpeg = Encode(8, 8, 0xFFFFFFFF, true);
  EXPECT_EQ(jpg_Init(nullptr), JpegResult::kBadArgument);
  EXPECT_EQ(jpg_ReadParams(nullptr), JpegResult::kBadArgument);
  EXPECT_EQ(jpg_ReadImage(nullptr), JpegResult::kBadArgument);
  jpg_Free(nullptr);

  JpegProperties props;
  ASSERT_EQ(jpg_Init(&props), JpegResult::kOk);
  // A null source counts as bad data here, not as a bad argument, and leaves the record usable for
  // the calls below.
  EXPECT_EQ(jpg_ReadParams(&props), JpegResult::kBadData);  // no data
  const uint8_t text[] = "not a picture at all";
  props.data = text;
  props.size = sizeof text;
  EXPECT_EQ(jpg_ReadParams(&props), JpegResult::kBadData);
  props.data = jpeg.data();
  props.size = jpeg.size();
  ASSERT_EQ(jpg_ReadParams(&props), JpegResult::kOk);
  std::vector<uint32_t> out(64);
  props.pixels = reinterpret_cast<uint8_t*>(out.data());
  props.outWidth = 8;
  props.outHeight = 8;
  // 31 / 4 is 7, less than the 8 pixels of a row, so the call is refused before anything is
  // decoded.
  props.outPitch = 8 * 4 - 1;  // below one row
  EXPECT_EQ(jpg_ReadImage(&props), JpegResult::kBadArgument);
  jpg_Free(&props);

  std::vector<uint8_t> none;
  EXPECT_EQ(jpg_Encode(nullptr, 8, 8, 32, 90, false, &none), JpegResult::kBadArgument);
  EXPECT_EQ(jpg_Encode(reinterpret_cast<const uint8_t*>(out.data()), 8, 8, 31, 90, false, &none),
            JpegResult::kBadArgument);
  EXPECT_EQ(jpg_Encode(reinterpret_cast<const uint8_t*>(out.data()), 8, 8, 32, 0, false, &none),
            JpegResult::kBadArgument);
}

// The picture fills the output exactly, so decoding runs to the last row and on through
// jpeg_finish_decompress, which looks for the end marker.
TEST(Jpeg, TruncatedPictureIsRefused) {
  const auto jpeg = Encode(64, 64, 0xFF808080, false, 90);
  // 3 bytes fail the minimum size of 4, 20 end within the headers, half the file ends in the
  // picture data, and the last case lacks only the two-byte end marker.
  for (size_t keep : {size_t{3}, size_t{20}, jpeg.size() / 2, jpeg.size() - 2}) {
    std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<ptrdiff_t>(keep));
    EXPECT_NE(Decode(cut, 64, 64, 64).result, JpegResult::kOk) << keep;
  }
}

// The output is smaller than the undamaged picture in both directions and has no row padding, so a
// write past the last row leaves the vector.
TEST(Jpeg, DamagedPicturesNeverWriteOutsideTheOutput) {
  const auto jpeg = Encode(24, 16, 0xFF336699, false, 80);
  testkit::ByteMutator mutator(21);
  for (int i = 0; i < 400; ++i) {
    const auto bad = mutator.Next(jpeg, {24, 16});
    // The sanitizers watch the buffer; any result is fine.
    (void)Decode(bad, 20, 12, 20);
  }
}

}  // namespace
