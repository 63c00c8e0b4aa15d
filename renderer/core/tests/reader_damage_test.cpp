// The renderer's readers of file bytes under fixed-seed damage (cuts, changed bytes, boundary
// words) of valid files from the project's own writers: each damaged file is refused or
// taken, and what was taken is then used, without a read or write outside a buffer (the
// sanitizers watch).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "renderer/core/bitmap_font.h"
#include "renderer/core/lz_codec.h"
#include "renderer/core/renderer_settings.h"
#include "renderer/core/tests/renderer_fixture.h"
#include "tools/datakit/font_data_writer.h"
#include "tools/datakit/texture_container_writer.h"
#include "tools/datakit/tga_writer.h"
#include "tools/testkit/byte_mutations.h"

namespace {

using prs_test::Bmp8;
using prs_test::RendererTest;

class ReaderDamageTest : public RendererTest {
 protected:
  // A 32 x 8 font texture of four 8 x 8 glyph cells, and a target to draw text into.
  void SetUp() override {
    RendererTest::SetUp();
    pixels_.assign(32 * 8, 0xFFFFFFFFu);
    TextureMemoryImage image{pixels_.data(), nullptr, 32, 8, 32 * 4, PRS_TF_BLEND(1) | 3, 7};
    fontTexture_ = prs_LoadTextureFromMem(&image);
    ASSERT_NE(fontTexture_, nullptr);
    target_ = prs_CreateMemoryTexture(64, 16, 0);
    ASSERT_NE(target_, nullptr);
  }

  // A kerned font of four glyphs, as the data kit writes it.
  static datakit::Bytes FontFile() {
    datakit::FontData font;
    for (int c = 0; c < 256; ++c) font.map[c] = static_cast<uint8_t>(c % 4);
    font.cellWidth = 8;
    font.cellHeight = 8;
    font.textureWidth = 32;
    font.textureHeight = 8;
    font.widths = {5, 6, 7, 8};
    font.kerning.assign(16, 4);
    return datakit::WriteFontData(font);
  }

  // Parses the bytes; a font taken is measured, queried and drawn with every character.
  bool UseFontData(const datakit::Bytes& bytes) {
    prs::CGameFont font;
    font.texture = fontTexture_;
    if (!font.ParseFntDat(bytes.data(), bytes.size())) return false;
    prs_SetFont(reinterpret_cast<FontHandle>(&font));
    std::string text;
    for (int c = 1; c < 256; ++c) text.push_back(static_cast<char>(c));
    (void)prs_StrLen(text.c_str());
    for (int c = 0; c < 256; c += 17) {
      FontCharInfo info{8, static_cast<uint8_t>(c), static_cast<uint8_t>(255 - c), 0, 0};
      EXPECT_EQ(prs_GetCharInfo(&info), 1);
    }
    prs_SetRenderDest(target_);
    prs_DrawText(0, 0, text.c_str());
    prs_SetFont(nullptr);
    return true;
  }

  // A container of a TGA, an 8-bit BMP and a JPEG entry.
  static datakit::Bytes ContainerFile() {
    datakit::TextureContainer container;
    container.flagsMode = 1;
    const std::vector<uint32_t> argb(4 * 4, 0xFF336699u);
    container.entries.push_back({datakit::kContainerTga, datakit::WriteTga32(4, 4, argb), 3, 20});
    container.entries.push_back(
        {datakit::kContainerBmp, Bmp8(2, 2, {0, 1, 1, 0}, {0xFF000000u, 0xFFFFFFFFu}), 0, 21});
    zw::image::ImageBuffer picture;
    picture.Create(8, 8, zw::image::kImageArgb8888);
    std::vector<uint8_t> jpeg;
    EXPECT_EQ(zw::image::EncodeToMemory(picture.image(), 150, jpeg), zw::image::ImageResult::kOk);
    container.entries.push_back({datakit::kContainerJpeg, jpeg, 0, 22});
    return datakit::WriteTextureContainer(container);
  }

  // Loads the container through the archive, draws what loaded and frees it again.
  bool UseContainer(const datakit::Bytes& bytes) {
    AddFile("damaged.tex", bytes);
    const int loaded = prs_LoadTextureImage("damaged.tex");
    prs_SetRenderDest(target_);
    for (TextureId id = 0; id < 2048; ++id) {
      TextureHandle t = prs_GetTexture(id);
      if (t == nullptr || t == fontTexture_) continue;
      prs_SetRenderSource(t);
      prs_DrawBitmapRect(0, 0, 0, 0, 8, 8);
    }
    prs_FreeTextureImage("damaged.tex");
    return loaded == 3;
  }

  // A single picture read as a memory texture (tiled or not) and drawn.
  bool UsePicture(const datakit::Bytes& bytes) {
    AddFile("damaged.tga", bytes);
    TextureHandle t = prs_LoadMemoryTexture("damaged.tga", 0);
    if (t == nullptr) return false;
    prs_SetRenderDest(target_);
    prs_SetRenderSource(t);
    prs_DrawBitmapRect(0, 0, 0, 0, 16, 16);
    prs_FreeMemoryTexture(t);
    return true;
  }

  static datakit::Bytes LzStream() {
    std::vector<uint8_t> plain;
    for (int i = 0; i < 600; ++i) plain.push_back(static_cast<uint8_t>((i * i) % 13 + (i / 50)));
    return prs::Lz_Compress(plain.data(), plain.size());
  }

  static bool UseLzStream(const datakit::Bytes& bytes) {
    std::vector<uint8_t> out;
    const size_t n = prs::Lz_Decompress(bytes.data(), bytes.size(), out);
    EXPECT_EQ(n, out.size());
    return n > 0;
  }

  static datakit::Bytes SettingsText() {
    const std::string text =
        "D3D\r\n  WaitVBL = TRUE\r\n  TextureCacheSize = 1024\r\n  Driver = \"Some Card\"\r\n"
        "  TexelCenter = 3\r\n  CompressedTextureFormat = DXT5\r\n  nMaxTextureSizeX = 512\r\n"
        "END\r\n";
    return datakit::Bytes(text.begin(), text.end());
  }

  static bool UseSettings(const datakit::Bytes& bytes) {
    prs::RendererSettings s;
    return prs::Config_ParseText(std::string(bytes.begin(), bytes.end()), s);
  }

  std::vector<uint32_t> pixels_;
  TextureHandle fontTexture_ = nullptr;
  TextureHandle target_ = nullptr;
};

TEST_F(ReaderDamageTest, EveryReaderRefusesOrSurvivesDamagedFiles) {
  struct Format {
    const char* what;
    datakit::Bytes valid;
    int cases;       // files on disk cost more than bytes in memory
    bool refusable;  // damage can make the reader refuse (a text reader takes almost anything)
    std::function<bool(const datakit::Bytes&)> use;  // true when the file was taken
  };
  const std::vector<Format> formats = {
      {"font data", FontFile(), 3000, true,
       [this](const datakit::Bytes& b) { return UseFontData(b); }},
      {"texture container", ContainerFile(), 600, true,
       [this](const datakit::Bytes& b) { return UseContainer(b); }},
      {"memory texture", datakit::WriteTga32(24, 20, std::vector<uint32_t>(24 * 20, 0xFF102030u)),
       300, true, [this](const datakit::Bytes& b) { return UsePicture(b); }},
      {"lz stream", LzStream(), 3000, true, [](const datakit::Bytes& b) { return UseLzStream(b); }},
      {"settings text", SettingsText(), 3000, false,
       [](const datakit::Bytes& b) { return UseSettings(b); }},
  };
  for (const Format& format : formats) {
    SCOPED_TRACE(format.what);
    ASSERT_TRUE(format.use(format.valid));
    testkit::ByteMutator mutator(0x5EED0003u);
    int taken = 0;
    for (int i = 0; i < format.cases; ++i) taken += format.use(mutator.Next(format.valid)) ? 1 : 0;
    // Files are taken despite damage, so it reaches past the first checks.
    EXPECT_GT(taken, 0);
    if (format.refusable) {
      EXPECT_LT(taken, format.cases);
    }
  }
}

}  // namespace
