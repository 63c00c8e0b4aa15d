#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "renderer/core/tests/renderer_fixture.h"

namespace {

// The renderer's share of the generated sample data loads through the real container.
class SampleDataTest : public prs_test::RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    const std::string path = std::string(ZW_DATA_DIR) + "/Data/Main.cpr";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no sample data at " << path;
    container_ = arc_CreateContainerEx("Talvar", 0);
    ASSERT_EQ(arc_AppendArchive(container_, path.c_str()), 1);
    prs_SetArchive(container_);
  }
  void TearDown() override {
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
  EXPECT_EQ(prs_StrLen("2048"), 4 * 28);
}

TEST_F(SampleDataTest, TextureContainerLoads) {
  EXPECT_EQ(prs_LoadTextureImage("Graphics/Beispiele.tex"), 4);
  for (int id = 1900; id < 1904; ++id) EXPECT_NE(prs_GetTexture(id), nullptr) << id;
}

}  // namespace
