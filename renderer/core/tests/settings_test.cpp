/*
 * Checks how configuration text is read into the renderer's settings, which start from built-in
 * values. The parsing tests feed a literal block into a fresh settings object, so a value that
 * cannot be used shows up as the untouched default. The last test also catches the message box
 * through a replaced box function.
 */
#include <gtest/gtest.h>

#include <string>

#include "renderer/core/messages.h"
#include "renderer/core/renderer_settings.h"

namespace {

TEST(RendererSettingsTest, DefaultsAreTheBuiltInValues) {
  const prs::RendererSettings s;
  EXPECT_EQ(s.VideoMemorySize, 16777216);
  EXPECT_EQ(s.TextureCacheSize, 16777216);
  EXPECT_EQ(s.MipMapMode, 1);
  EXPECT_TRUE(s.AllowTextureTiling);
  EXPECT_FALSE(s.ForceSquareTextures);
  EXPECT_FALSE(s.Allow8BitTextures);
  EXPECT_TRUE(s.Driver.empty());
}

TEST(RendererSettingsTest, ReaderTakesKeysOfTheD3DBlock) {
  prs::RendererSettings s;
  const std::string text =
      "D3D\n  waitvbl = TRUE\n  TextureCacheSize = 1024\n  NoMMX = maybe\n  Driver = \"My "
      "Card - drv\"\n  TexelCenter = 1\n  CompressedTextureFormat = DXT5x\n  Unknown = 7\n"
      "  ForceSquareTextures\nEND\n";
  EXPECT_TRUE(prs::Config_ParseText(text, s));
  EXPECT_TRUE(s.WaitVBL);
  EXPECT_EQ(s.TextureCacheSize, 1024);
  EXPECT_FALSE(s.NoMMX);  // neither TRUE nor FALSE: the default stays
  EXPECT_EQ(s.Driver, "My Card - drv");
  // The text says 1 but 0.25 is stored: this key is converted, not copied.
  EXPECT_FLOAT_EQ(s.TexelCenter, 0.25f);
  EXPECT_STREQ(s.CompressedTextureFormat, "DXT5");
  EXPECT_FALSE(s.ForceSquareTextures);  // a key without "=" changes nothing
}

TEST(RendererSettingsTest, NumbersOutsideIntKeepTheSetting) {
  prs::RendererSettings s;
  const std::string text =
      "D3D\n  TextureCacheSize = 4294967296\n  VideoMemorySize = -99999999999999999999\n"
      "  ScreenWidth = 2147483647\n  ScreenHeight = -2147483648\nEND\n";
  EXPECT_TRUE(prs::Config_ParseText(text, s));
  // 4294967296 is 2 to the power 32 and would become 0 if cut to 32 bits, so the default proves a
  // range check.
  EXPECT_EQ(s.TextureCacheSize, 16777216);
  EXPECT_EQ(s.VideoMemorySize, 16777216);
  EXPECT_EQ(s.ScreenWidth, 2147483647);
  EXPECT_EQ(s.ScreenHeight, -2147483647 - 1);
}

TEST(RendererSettingsTest, BeginWithoutEndShowsMessage19) {
  std::vector<std::string> boxes;
  prs::Msg_SetBoxFunction([&](const char* t, const char*, int) {
    boxes.emplace_back(t);
    return 1;
  });
  prs::RendererSettings s;
  EXPECT_FALSE(prs::Config_ParseText("D3D\nBEGIN\n", s));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Error in gl.cfg\nBEGIN without matching END");
  // The installed function refers to the local vector, so it must be removed before the test
  // returns.
  prs::Msg_SetBoxFunction(nullptr);
}

}  // namespace
