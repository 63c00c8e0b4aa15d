// The data kit's writers for the presentation's files, read back through the game's readers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/world/day_cycle.h"
#include "game/world/level_terrain.h"
#include "platform/image/image.h"
#include "platform/jpeg/jpeg.h"
#include "tools/datakit/bmp_writer.h"
#include "tools/datakit/jpeg_writer.h"
#include "tools/datakit/level_terrain_writer.h"

using namespace world;

namespace {

// The values run past 16 bits on purpose and wrap: height 0 is -40000, stored as 25536 and read
// back as -25536, because the reader negates heights. Cells come back unchanged, so cell 5000
// stays 65000.
TEST(RoundTrip, PlnHeightsAndCells) {
  std::vector<int16_t> heights(128 * 128);
  std::vector<uint16_t> cells(128 * 128);
  for (int i = 0; i < 128 * 128; ++i) {
    heights[i] = static_cast<int16_t>(i * 7 - 40000);
    cells[i] = static_cast<uint16_t>(i * 13);
  }
  const auto bytes = datakit::WritePln(heights, cells);
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kPlnBytes));
  ASSERT_EQ(Terrain_ParsePln(bytes.data(), bytes.size()), 1);
  for (int i : {0, 1, 5000, 16383}) {
    EXPECT_EQ(g_LevelTerrain.heights[i], static_cast<int16_t>(-heights[i]));
    EXPECT_EQ(g_LevelTerrain.textureCells[i], cells[i]);
  }
}

// The parser writes into the global table, so the default table is copied back at the end. The
// comparisons are EXPECTs, which lets that copy run even after a mismatch.
TEST(RoundTrip, ShadingTable) {
  uint32_t colours[8][9];
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 9; ++c)
      colours[r][c] = 0x01020304u * (r + 1) + static_cast<uint32_t>(c) * 0x10203;
  }
  const auto text = datakit::WriteShadingTable(colours);
  Shading_Parse(std::string(text.begin(), text.end()));
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 9; ++c)
      EXPECT_EQ(g_ShadingTable[r].colours[c], colours[r][c]) << r << " " << c;
  }
  std::memcpy(g_ShadingTable, kDefaultShadingTable, sizeof g_ShadingTable);
}

// Three pixels of 24 bits make 9 bytes, which BMP pads to 12 a row, and two rows of different
// colours show up a flipped row order. The file holds no alpha; the decoder has to deliver 0xFF.
TEST(RoundTrip, Bmp) {
  std::vector<uint32_t> px = {0xFF102030, 0xFF405060, 0xFF708090,
                              0xFFA0B0C0, 0xFFD0E0F0, 0xFF010203};
  const auto bytes = datakit::WriteBmp24(3, 2, px);
  zw::image::ImageBuffer out;
  ASSERT_EQ(zw::image::DecodeFromMemory(bytes.data(), bytes.size(), "x.bmp", out),
            zw::image::ImageResult::kOk);
  ASSERT_EQ(out.image().width, 3);
  ASSERT_EQ(out.image().height, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      uint32_t v;
      // Rows are stepped by the decoder's own pitch, which need not equal width x 4.
      std::memcpy(&v, out.image().pixels + y * out.image().pitch + x * 4, 4);
      EXPECT_EQ(v, px[y * 3 + x]) << x << " " << y;
    }
  }
}

// One flat colour, so that lossy coding can still give the exact value back; pixel 37 is row 2,
// column 5.
TEST(RoundTrip, Jpeg) {
  std::vector<uint32_t> px(16 * 8, 0xFF4080C0u);
  const auto bytes = datakit::WriteJpeg(16, 8, px, 100, true);
  ASSERT_FALSE(bytes.empty());
  JpegProperties p;
  ASSERT_EQ(jpg_Init(&p), JpegResult::kOk);
  // The reader is given a pointer into `bytes`, which must outlive the reading.
  p.data = bytes.data();
  p.size = bytes.size();
  ASSERT_EQ(jpg_ReadParams(&p), JpegResult::kOk);
  EXPECT_EQ(p.imageWidth, 16);
  EXPECT_EQ(p.imageHeight, 8);
  std::vector<uint32_t> back(16 * 8);
  p.pixels = reinterpret_cast<uint8_t*>(back.data());
  p.outWidth = 16;
  p.outHeight = 8;
  // 16 pixels of 4 bytes.
  p.outPitch = 64;
  ASSERT_EQ(jpg_ReadImage(&p), JpegResult::kOk);
  jpg_Free(&p);
  EXPECT_EQ(back[37], 0xFF4080C0u);
  // A width of zero yields no file.
  EXPECT_TRUE(datakit::WriteJpeg(0, 8, px, 90, false).empty());
}

}  // namespace
