/*
 * Loads fonts and textures from the generated sample container through the renderer's public
 * functions, then checks text widths, drawn pixels and texture ids. SetUp opens the container and
 * makes it the renderer's archive, so the file names in the tests are paths inside it. A font is
 * made from a loaded texture and must be selected with prs_SetFont before text is measured or
 * drawn. Without the data file the tests are skipped, not failed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "renderer/core/tests/renderer_fixture.h"

namespace {

using prs_test::PixelAt;

// The renderer's share of the generated sample data loads through the real container.
class SampleDataTest : public prs_test::RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    const std::string path = std::string(ZW_DATA_DIR) + "/Data/Main.cpr";
    // Skipping returns from SetUp before the container exists, yet TearDown still runs, which is
    // why it checks for null.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no sample data at " << path;
    container_ = arc_CreateContainerEx("Talvar", 0);
    ASSERT_EQ(arc_AppendArchive(container_, path.c_str()), 1);
    prs_SetArchive(container_);
  }
  void TearDown() override {
    // The base stops the library and detaches the archive first. This container is not the base's
    // own archive_, so it has to be released here.
    RendererTest::TearDown();
    if (container_) arc_ReleaseContainer(container_);
  }
  ArcContainer* container_ = nullptr;
};

TEST_F(SampleDataTest, InterfaceFontsMeasureText) {
  const std::string main =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,!?:;_+-*/=()[]<>\"'$%&#"
      "\xc4\xd6\xdc\xe4\xf6\xfc\xdf ";
  TextureHandle texture = prs_LoadMemoryTexture("images/Fonts/1024Font_12.tga", 0x1000003);
  ASSERT_NE(texture, nullptr);
  FontHandle kerned = prs_MemoryFont_CreateKerning(main.c_str(), texture, 20, 20, 1, 7);
  ASSERT_NE(kerned, nullptr);
  prs_SetFont(kerned);
  // Both texts have three characters, so a difference in length can only come from the glyphs.
  const int wide = prs_StrLen("WWW");
  const int narrow = prs_StrLen("iii");
  EXPECT_GT(wide, narrow);
  EXPECT_GT(narrow, 0);
  FontHandle fromFile = prs_CreateFont("images/Fonts/1024Font_12.fnt", texture);
  ASSERT_NE(fromFile, nullptr);
  prs_SetFont(fromFile);
  EXPECT_GT(prs_StrLen("Zinnwacht"), 40);
  TextureHandle digits = prs_LoadMemoryTexture("images/Fonts/1024FontNumber.tga", 0x1000003);
  FontHandle fixed = prs_MemoryFont_CreateFixed("0123456789", digits, 28, 40, 28);
  prs_SetFont(fixed);
  // A fixed font advances by the given 28 for each character, so four digits measure 112.
  EXPECT_EQ(prs_StrLen("2048"), 4 * 28);
}

// The level's text fonts as the game makes them at 640 and at wider screens: a space must
// draw as a gap with some width, whatever glyph it maps to.
TEST_F(SampleDataTest, LevelFontsDrawTheSpaceAsAGap) {
  const std::string main =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,!?:;_+-*/=()[]<>\"'$%&#"
      "\xc4\xd6\xdc\xe4\xf6\xfc\xdf ";
  std::string kerning;
  // Runs through printable ASCII in order with two replacements: the apostrophe becomes a
  // backquote and the backquote becomes byte B4. Starting at 33 leaves the space out of this set,
  // while the other set ends with one, so both situations are tested.
  for (int c = 33; c <= 126; ++c) kerning += c == '\'' ? '`' : c == '`' ? '\xb4' : char(c);
  kerning += "\xf6\xe4\xfc\xd6\xc4\xdc";
  const struct {
    const char* texture;
    // A reference to one of the two strings above, which must outlive the table.
    const std::string& set;
    bool kerned;
    int cellW, cellH, spacing, empty;
  } fonts[] = {
      {"images/Fonts/font_verdana_6_white_outline.tga", main, false, 18, 20, 0, 5},
      {"images/Fonts/font_verdana_8_blackborder.tga", main, false, 18, 20, 0, 5},
      {"images/Fonts/font_verdana_4_white.tga", kerning, true, 12, 12, 1, 3},
      {"images/Fonts/1024Font_14_outline.tga", main, true, 20, 20, 0, 7},
      {"images/Fonts/1024Font_18_outline.tga", main, true, 25, 25, 1, 8},
      {"images/Fonts/1024Font_12.tga", main, true, 20, 20, 1, 7},
      {"images/Fonts/Font640.tga", main, false, 18, 20, 1, 7},
  };
  // The tallest cell is 25, so the scan of cellH rows below stays inside the 32 rows.
  TextureHandle target = prs_CreateMemoryTexture(64, 32, 0);
  ASSERT_NE(target, nullptr);
  for (const auto& f : fonts) {
    TextureHandle texture = prs_LoadMemoryTexture(f.texture, 0x1000003);
    ASSERT_NE(texture, nullptr) << f.texture;
    FontHandle font = f.kerned ? prs_MemoryFont_CreateKerning(f.set.c_str(), texture, f.cellW,
                                                              f.cellH, f.spacing, f.empty)
                               : prs_MemoryFont_CreateProportional(f.set.c_str(), texture, f.cellW,
                                                                   f.cellH, f.spacing, f.empty);
    ASSERT_NE(font, nullptr) << f.texture;
    prs_SetFont(font);
    prs_SetTextMode(0);
    prs_SetRenderDest(target);
    // Clears the target to opaque black, draws the text and counts the pixels that are no longer
    // black over the full width and one cell height. A result of 0 means nothing visible was
    // drawn.
    const auto lit = [&](const char* text) {
      prs_ClearBuffer(1, 0xFF000000, 0);
      prs_DrawText(0, 0, text);
      int count = 0;
      for (int y = 0; y < f.cellH; ++y) {
        for (int x = 0; x < 64; ++x) count += PixelAt(target, x, y) != 0xFF000000u;
      }
      return count;
    };
    // Width and pixels are checked separately, because a space could be blank yet take up no room.
    EXPECT_GT(prs_StrLen(" "), 1) << f.texture;
    EXPECT_EQ(lit(" "), 0) << f.texture;
    EXPECT_GT(lit("A"), 0) << f.texture;
    // Each font is freed before the texture it was made from.
    prs_FreeFont(font);
    prs_FreeMemoryTexture(texture);
  }
}

TEST_F(SampleDataTest, TextureContainerLoads) {
  // The return value is the number of textures loaded, here the ids 1900 to 1903.
  EXPECT_EQ(prs_LoadTextureImage("Graphics/Beispiele.tex"), 4);
  for (int id = 1900; id < 1904; ++id) EXPECT_NE(prs_GetTexture(id), nullptr) << id;
}

}  // namespace
