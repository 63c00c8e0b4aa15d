/*
 * Checks the texture container, font data and TGA writers by reading their output back at fixed
 * offsets. Each test builds a tiny input whose parts differ in value or length, so a shifted field
 * or chunk lands on the wrong bytes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tools/datakit/font_data_writer.h"
#include "tools/datakit/texture_container_writer.h"
#include "tools/datakit/tga_writer.h"

namespace {

uint32_t U32(const datakit::Bytes& b, size_t at) {
  // The top byte is cast before the shift, since 0x80 or more shifted by 24 does not fit an int.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST(TextureContainerWriterTest, HeaderWordAndEntries) {
  datakit::TextureContainer c;
  c.flagsMode = 1;
  c.entries.push_back({datakit::kContainerTga, {1, 2, 3}, 0x01000007, 12});
  c.entries.push_back({datakit::kContainerJpeg, {9}, 0, 2047});
  const datakit::Bytes b = datakit::WriteTextureContainer(c);
  ASSERT_EQ(b.size(), 4u + 20 + 3 + 20 + 1);
  EXPECT_EQ(U32(b, 0), 2u | (1u << 24));
  EXPECT_EQ(U32(b, 4), 2u);            // format
  EXPECT_EQ(U32(b, 8), 3u);            // length
  EXPECT_EQ(U32(b, 16), 0x01000007u);  // flags
  EXPECT_EQ(U32(b, 20), 12u);          // id
  EXPECT_EQ(b[24], 1);
  // The second entry starts at 4 + 20 + 3 = 27, as images are not padded to a word boundary.
  EXPECT_EQ(U32(b, 27), 3u);
  EXPECT_EQ(U32(b, 27 + 16), 2047u);
}

TEST(FontDataWriterTest, ChunksInTheirOrder) {
  datakit::FontData f;
  f.map['A'] = 1;
  f.cellWidth = 8;
  f.cellHeight = 10;
  f.textureWidth = 16;
  f.textureHeight = 10;
  f.widths = {5, 6};
  f.kerning = {1, 2, 3, 4};
  const datakit::Bytes b = datakit::WriteFontData(f);
  EXPECT_EQ(std::memcmp(b.data(), "TNFS", 4), 0);
  EXPECT_EQ(U32(b, 4), 1u);
  EXPECT_EQ(std::memcmp(b.data() + 8, "BATF", 4), 0);
  EXPECT_EQ(b[12 + 'A'], 1);
  EXPECT_EQ(std::memcmp(b.data() + 268, "FNIF", 4), 0);
  // The 28 counts the size word itself: 272 + 28 = 300, where the next chunk starts. From there
  // each chunk is a 4-byte tag and its data, so two widths end at 306 and four kerning bytes at
  // 314.
  EXPECT_EQ(U32(b, 272), 28u);
  EXPECT_EQ(U32(b, 276), 2u);   // glyphs
  EXPECT_EQ(U32(b, 280), 10u);  // cell height
  EXPECT_EQ(U32(b, 284), 8u);   // cell width
  EXPECT_EQ(U32(b, 296), 1u);   // kerning present
  EXPECT_EQ(std::memcmp(b.data() + 300, "BATS", 4), 0);
  EXPECT_EQ(std::memcmp(b.data() + 306, "BATK", 4), 0);
  EXPECT_EQ(std::memcmp(b.data() + 314, "POTS", 4), 0);
  EXPECT_EQ(b.size(), 318u);
}

TEST(TgaWriterTest, TopLeftOriginWithAlpha) {
  const datakit::Bytes b = datakit::WriteTga32(2, 1, {0x80112233, 0xFF445566});
  ASSERT_EQ(b.size(), 18u + 8);
  EXPECT_EQ(b[2], 2);
  EXPECT_EQ(b[12], 2);
  EXPECT_EQ(b[16], 32);
  EXPECT_EQ(b[17], 0x28);
  // Stored little-endian, the pixel lies in the file as 33 22 11 80, that is blue, green, red,
  // alpha.
  EXPECT_EQ(U32(b, 18), 0x80112233u);
}

}  // namespace
