/*
 * Writes a small clip and walks its index as a player would, decoding each frame at the offset and
 * size it finds there. The frames are flat colours encoded without loss, so a single decoded pixel
 * tells whether an entry leads to the right picture. A second test covers the sizes for which no
 * frame is made.
 */
#include "tools/datakit/zlf_writer.h"

#include <gtest/gtest.h>

#include "platform/jpeg/jpeg.h"

namespace {

uint32_t U32At(const datakit::Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Asks the decoder for a 1 x 1 output, so the four bytes of pixel are the whole target buffer. A
// failed decode gives 0, which cannot pass for an expected colour because those have alpha 0xFF.
uint32_t FirstPixel(const uint8_t* jpeg, size_t size) {
  uint32_t pixel = 0;
  JpegProperties props;
  jpg_Init(&props);
  props.data = jpeg;
  props.size = size;
  props.pixels = reinterpret_cast<uint8_t*>(&pixel);
  props.outWidth = 1;
  props.outHeight = 1;
  props.outPitch = 4;
  const bool ok =
      jpg_ReadParams(&props) == JpegResult::kOk && jpg_ReadImage(&props) == JpegResult::kOk;
  jpg_Free(&props);
  return ok ? pixel : 0;
}

TEST(ZlfWriter, HeaderIndexAndFramesRoundTrip) {
  datakit::ZlfClip clip;
  clip.framesPerSecond = 25;
  clip.otherWords[0] = 64;
  clip.otherWords[4] = 7;
  const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  for (uint32_t c : colours) clip.frames.push_back(datakit::FlatJpegFrame(16, 16, c));
  clip.gaps = {0, 5};  // five filler bytes after the second frame only
  const datakit::Bytes b = datakit::WriteZlf(clip);

  ASSERT_GE(b.size(), 64u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "ZL10");
  EXPECT_EQ(U32At(b, 4), 64u);
  EXPECT_EQ(U32At(b, 12), 25u);
  EXPECT_EQ(U32At(b, 16), 3u);
  EXPECT_EQ(U32At(b, 28), 7u);
  // Frame 0 right behind the index of n + 1 entries.
  EXPECT_EQ(U32At(b, 32), 8u * 3 + 40);
  // Three frames need four index entries, so the first frame starts at 32 + 4 * 8 = 64.
  uint32_t expected = 8u * 3 + 40;
  for (uint32_t i = 0; i < 3; ++i) {
    const uint32_t offset = U32At(b, 32 + 8 * i);
    const uint32_t size = U32At(b, 36 + 8 * i);
    EXPECT_EQ(offset, expected);
    EXPECT_EQ(size, clip.frames[i].size());
    ASSERT_LE(static_cast<size_t>(offset) + size, b.size());
    EXPECT_EQ(FirstPixel(&b[offset], size), colours[i]) << i;
    // The index does not record the filler, so the next offset has to include it.
    expected = offset + size + (i == 1 ? 5 : 0);
  }
  // The closing entry points just past the last frame, which is the end of the file.
  EXPECT_EQ(U32At(b, 32 + 8 * 3), expected);
  EXPECT_EQ(expected, b.size());
}

TEST(ZlfWriter, FramesFromPixels) {
  std::vector<uint32_t> pixels(8 * 4, 0xFF808080);
  EXPECT_FALSE(datakit::JpegFrame(8, 4, pixels).empty());
  // 8 x 5 needs 40 pixels and the vector holds 32.
  EXPECT_TRUE(datakit::JpegFrame(8, 5, pixels).empty());  // fewer pixels than the size needs
  EXPECT_TRUE(datakit::JpegFrame(0, 4, pixels).empty());
  EXPECT_TRUE(datakit::FlatJpegFrame(0, 0, 0).empty());
}

}  // namespace
