/*
 * Exercises TrueType text drawing through the public prs_ calls, using a real font copied into the
 * fixture's files. The first test goes from font to face to a memory texture, then locks the
 * texture and counts pixels to tell measuring from drawing. The second checks that unusable input
 * is refused with null or 0.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "renderer/core/tests/renderer_fixture.h"

namespace {

using prs_test::RendererTest;

constexpr char kFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TrueTypeTextTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    std::ifstream in(kFont, std::ios::binary);
    // A skip in SetUp also keeps the test body from running, so a machine without this font
    // reports both tests as skipped, not failed.
    if (!in) GTEST_SKIP() << "no DejaVu font installed";
    AddFile("Fonts/sans.ttf", std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                                   std::istreambuf_iterator<char>()));
  }
};

TEST_F(TrueTypeTextTest, MeasuresWithoutDrawingAndDrawsTinted) {
  TrueTypeFont* font = prs_CreateTrueTypeFont("Fonts/sans.ttf", 0, 0, 0, 0, 0, 0, 0, 0);
  ASSERT_NE(font, nullptr);
  TrueTypeFace* face = prs_CreateTrueTypeFontFace(font, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  ASSERT_NE(face, nullptr);
  // Freeing the font while the face uses it keeps it until the face is freed.
  prs_FreeTrueTypeFont(font);

  TextureHandle target = prs_CreateMemoryTexture(128, 32, 0);
  prs_SetRenderDest(target);
  // The clear leaves red, green and blue at zero, so the 0xFFFFFF mask below picks out the pixels
  // that text has coloured.
  prs_ClearBuffer(1, 0xFF000000, 0);
  ClipRect bounds{};
  EXPECT_EQ(prs_DrawTrueTypeText(face, 4, 4, "Wall", &bounds, 0), 1);
  EXPECT_GT(bounds.right - bounds.left, 20);
  EXPECT_LT(bounds.right, 128);
  EXPECT_GE(bounds.left, 4);
  TextureLockInfo info{};
  ASSERT_TRUE(prs_LockTexture(target, &info, 1));
  int lit = 0;
  for (int y = 0; y < info.height; ++y)
    for (int x = 0; x < info.width; ++x)
      lit += (reinterpret_cast<const uint32_t*>(info.pixels + y * info.pitch)[x] & 0xFFFFFF) != 0;
  prs_UnlockTexture(target);
  EXPECT_EQ(lit, 0);  // measuring drew nothing

  prs_SetConstantColor(0xFFFF0000);
  EXPECT_EQ(prs_DrawTrueTypeText(face, 4, 4, "Wall", nullptr, 1), 1);  // null bounds draws
  ASSERT_TRUE(prs_LockTexture(target, &info, 1));
  int red = 0, other = 0;
  for (int y = 0; y < info.height; ++y) {
    for (int x = 0; x < info.width; ++x) {
      const uint32_t p = reinterpret_cast<const uint32_t*>(info.pixels + y * info.pitch)[x];
      // Untouched pixels are skipped. A partly covered edge such as 0xFF800000 still counts as
      // red, because its low 16 bits, green and blue, are zero; 0xFF800001 would count as other.
      if ((p & 0xFFFFFF) == 0) continue;
      ((p & 0xFFFF) == 0 ? red : other)++;
    }
  }
  prs_UnlockTexture(target);
  EXPECT_GT(red, 30);
  EXPECT_EQ(other, 0);  // the constant colour tints every glyph pixel

  const char16_t wide[] = u"\u00c4rger";
  ClipRect wideBounds{};
  EXPECT_EQ(prs_DrawTrueTypeTextUnicode(face, 0, 0, wide, &wideBounds, 0), 1);
  EXPECT_GT(wideBounds.right, wideBounds.left);
  prs_FreeTrueTypeFontFace(face);
  prs_FreeTrueTypeFontFace(nullptr);
  prs_FreeTrueTypeFont(nullptr);
}

TEST_F(TrueTypeTextTest, MissingAndBrokenFontsGiveNull) {
  EXPECT_EQ(prs_CreateTrueTypeFont("Fonts/none.ttf", 0, 0, 0, 0, 0, 0, 0, 0), nullptr);
  // This file exists but its eight bytes hold no usable font, so the failure comes from reading
  // the font and not from finding the file.
  AddFile("Fonts/broken.ttf", {0, 1, 0, 0, 9, 9, 9, 9});
  EXPECT_EQ(prs_CreateTrueTypeFont("Fonts/broken.ttf", 0, 0, 0, 0, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(prs_CreateTrueTypeFontFace(nullptr, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(prs_DrawTrueTypeText(nullptr, 0, 0, "x", nullptr, 1), 0);
}

}  // namespace
