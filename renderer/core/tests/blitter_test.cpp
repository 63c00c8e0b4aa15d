/*
 * Checks the software blitter from the rule that picks a routine down to whole pictures. The rule
 * tests call the selection and pixel functions directly, while the others draw through the exports
 * into memory textures and read the pixels back. Source, destination, constant colour, blend mode
 * and clipping are global state, so a test sets them before the draw they are meant for. One test
 * composes a sheet of many draws and compares it with a stored picture, so the order of its draws
 * is part of the expected result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "renderer/core/blitters.h"
#include "renderer/core/tests/renderer_fixture.h"

namespace {

using prs_test::PixelAt;
using prs_test::RendererTest;

// Target makes its texture the current destination as a side effect, so a second call redirects
// all later drawing. Source only creates a texture; the test still has to select it.
class BlitterTest : public RendererTest {
 protected:
  // A memory texture as render target, cleared to clear.
  TextureHandle Target(int w, int h, uint32_t clear) {
    TextureHandle t = prs_CreateMemoryTexture(w, h, 0);
    // Must come before the clear, which works on the current destination.
    prs_SetRenderDest(t);
    prs_ClearBuffer(1, clear, 0);
    return t;
  }
  // A 32-bit source texture of one colour.
  TextureHandle Source(int id, int w, int h, uint32_t color, uint32_t flags) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h, color);
    // The pixel vector ends with this method, so the helper relies on the load not keeping a
    // pointer into it. The pitch is in bytes, four for each pixel.
    TextureMemoryImage image{px.data(), nullptr, w, h, w * 4, flags, id};
    return prs_LoadTextureFromMem(&image);
  }
};

// Runs the selected routine on one pixel, so a wrong choice shows up as a wrong colour.
TEST(BlitRuleTest, BlendValuesOfTheRules) {
  struct Case {
    int blend;
    uint32_t flags, constant, source, target, expected;
  };
  // Additive: 128 + 160 = 288 is held at 255, and a constant of 0x80 halves the source, giving 64
  // + 160 = 224 = 0xE0. Multiply: (0x40 x 0x80) >> 8 = 0x20. Mode 5 doubles that product, back to
  // 0x40, and also stops at 255. For the alpha blend, (128 x 255) >> 8 = 127 is the weight that
  // gives red 126 and blue 127. Mode 0 ignores the constant and copies the source, alpha included.
  const Case cases[] = {
      {3, 0, 0xFFFFFFFF, 0xFF808080, 0xFFA0A0A0, 0xFFFFFFFF},
      {3, 0, 0xFF808080, 0xFF808080, 0xFFA0A0A0, 0xFFE0E0E0},
      {1, 0, 0x80FFFFFF, 0x80102030, 0xFF000000, 0xFF0F1F2F},  // tinted copy: (S x 255) >> 8
      {1, 0, 0xFFFFFFFF, 0x80102030, 0xFF000000, 0x80102030},  // plain copy keeps alpha
      {2, 0, 0xFFFFFFFF, 0xFF808080, 0xFF402010, 0xFF201008},
      {5, 0, 0xFFFFFFFF, 0xFF808080, 0xFF402010, 0xFF402010},
      {5, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFC0C0C0, 0xFFFFFFFF},
      {1, 3, 0xFFFFFFFF, 0x80FF0000, 0xFF0000FF, 0xFF7E007F},
      {0, 0, 0x12345678, 0x11223344, 0xFFFFFFFF, 0x11223344},
  };
  for (const Case& c : cases) {
    const int g = prs::Blit_SelectRoutine(c.blend, c.flags, c.constant, false);
    bool write = false;
    EXPECT_EQ(prs::Blit_Pixel(g, c.source, c.target, 0, c.constant, write), c.expected)
        << "blend " << c.blend << " routine " << g;
  }
}

// Pins the routine number for each mix of blend mode, flags and constant colour.
TEST(BlitRuleTest, RoutineSelection) {
  struct Case {
    int blend;
    uint32_t flags, constant;
    bool palettised;
    int g;
  };
  // A white constant mostly leads to a cheaper untinted routine: with blend 1 and flags 7 it is 1,
  // otherwise 2. Blend 3 looks at the constant's colour and not its alpha, so 0x00FFFFFF still
  // counts as untinted and gives 6. Palettised sources use higher numbers: the tinted additive 5
  // becomes 16. Blend 5, which is 9 for a 32-bit source, becomes the palettised copy 11.
  const Case cases[] = {
      {1, 7, 0xFFFFFFFF, false, 1},      {1, 7, 0xFF808080, false, 2}, {1, 3, 0xFFFFFFFF, false, 4},
      {1, 0x8000, 0x80FFFFFF, false, 2}, {1, 1, 0xFFFFFFFF, false, 0}, {1, 1, 0xFF808080, false, 3},
      {1, 1, 0x80FFFFFF, false, 4},      {1, 1, 0x80808080, false, 2}, {1, 0, 0x80FFFFFF, false, 3},
      {3, 0, 0x00FFFFFF, false, 6},      {3, 0, 0xFF808080, false, 5}, {2, 0, 0xFFFFFFFF, false, 8},
      {2, 0, 0xFF00FF00, false, 7},      {5, 0, 0xFF000000, false, 9}, {4, 0, 0xFF000000, false, 0},
      {1, 0, 0xFFFFFFFF, true, 11},      {3, 0, 0xFF808080, true, 16}, {5, 0, 0xFFFFFFFF, true, 11},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(prs::Blit_SelectRoutine(c.blend, c.flags, c.constant, c.palettised), c.g)
        << c.blend << " " << c.flags << " " << std::hex << c.constant;
  }
}

// The first draw has no tint, so 128 + 160 is held at 255. The second scales the source to 64
// first and ends at 224, or 0xE0. The pixel at (3, 0) lies outside both rectangles and must keep
// the clear colour.
TEST_F(BlitterTest, AdditiveBlitOfTheWorkedValue) {
  TextureHandle target = Target(4, 4, 0xFFA0A0A0);
  TextureHandle src = Source(1, 4, 4, 0xFF808080, PRS_TF_BLEND(3));
  prs_SetRenderSource(src);
  prs_DrawBitmapRect(0, 0, 0, 0, 2, 2);
  EXPECT_EQ(PixelAt(target, 1, 1), 0xFFFFFFFFu);
  prs_SetConstantColor(0xFF808080);
  prs_DrawBitmapRect(0, 0, 2, 2, 2, 2);
  EXPECT_EQ(PixelAt(target, 3, 3), 0xFFE0E0E0u);
  EXPECT_EQ(PixelAt(target, 3, 0), 0xFFA0A0A0u);
}

// When the clip cuts the left and top of a 1:1 blit, the source start has to move by the same
// amount, or the picture would slide instead of being cut.
TEST_F(BlitterTest, OneToOneBlitHalfOutsideTheClipMovesTheSource) {
  TextureHandle target = Target(8, 8, 0xFF000000);
  std::vector<uint32_t> px(16);
  // Each pixel stores its own index, so the colour read back tells which source pixel was drawn:
  // (2, 2) is 2 x 4 + 2 = 10 = 0x0A.
  for (int i = 0; i < 16; ++i) px[i] = 0xFF000000u + i;
  TextureMemoryImage image{px.data(), nullptr, 4, 4, 16, PRS_TF_BLEND(1), 3};
  prs_SetRenderSource(prs_LoadTextureFromMem(&image));
  prs_SetClipRect_4i(2, 2, 8, 8);
  prs_Set2dClippingMode(1);
  prs_DrawBitmapRect(0, 0, 0, 0, 4, 4);
  EXPECT_EQ(PixelAt(target, 1, 1), 0xFF000000u);  // clipped away
  EXPECT_EQ(PixelAt(target, 2, 2), 0xFF00000Au);  // source (2, 2)
  EXPECT_EQ(PixelAt(target, 3, 3), 0xFF00000Fu);
  // Off the target's edge and beyond the source: nothing is read or written outside.
  prs_Set2dClippingMode(0);
  // Asks for 8 x 8 pixels, but only 2 x 2 remain both in the source from (2, 2) and in the target
  // from (6, 6).
  prs_DrawBitmapRect(2, 2, 6, 6, 8, 8);
  EXPECT_EQ(PixelAt(target, 7, 7), 0xFF00000Fu);  // source (3, 3)
  // Has no expectation of its own; it exercises a negative destination and a source rectangle far
  // larger than the texture.
  prs_StretchBitmapRect(0, 0, -4, -4, 100, 100, 50, 50);
}

// A palettised source has no modulate-twice routine and is copied instead. Modulating would give
// red 2 x ((0x40 x 0x10) >> 8) = 8, while the copy keeps 0x10.
TEST_F(BlitterTest, PalettisedModulateTwiceIsCopied) {
  TextureHandle target = Target(2, 2, 0xFF404040);
  const std::vector<uint8_t> indices = {1, 1, 1, 1};
  std::vector<uint32_t> palette(256, 0xFF000000);
  palette[1] = 0xFF102030;
  TextureMemoryImage image{indices.data(), palette.data(), 2, 2, 2, PRS_TF_BLEND(5), 4};
  prs_SetRenderSource(prs_LoadTextureFromMem(&image));
  prs_DrawBitmapRect(0, 0, 0, 0, 2, 2);
  EXPECT_EQ(PixelAt(target, 0, 0), 0xFF102030u);
}

// The source has a black column and a white one. Stretched from 2 to 4 pixels, the second pixel
// must be a mixture; shrunk to a single pixel it must be pure black, where filtering would have
// given grey.
TEST_F(BlitterTest, FilteringOnlyWhenMagnifying) {
  std::vector<uint32_t> px = {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF};
  TextureMemoryImage image{px.data(), nullptr, 2, 2, 8, PRS_TF_FILTERED, 5};
  prs_SetRenderSource(prs_LoadTextureFromMem(&image));
  TextureHandle big = Target(4, 2, 0);
  prs_StretchBitmapRect(0, 0, 0, 0, 2, 2, 4, 2);
  const uint32_t between = PixelAt(big, 1, 0) & 0xFF;
  EXPECT_GT(between, 0u);  // filtered: between black and white
  EXPECT_LT(between, 255u);
  TextureHandle small = Target(1, 1, 0);
  prs_StretchBitmapRect(0, 0, 0, 0, 2, 2, 1, 1);
  EXPECT_EQ(PixelAt(small, 0, 0), 0xFF000000u);  // nearest sampling
}

// Fills and lines have no texture flags to take a blend mode from, so prs_SetBlendMode decides. In
// mode 3 red becomes 0x10 + ((0x40 x 255) >> 8) = 0x10 + 0x3F = 0x4F.
TEST_F(BlitterTest, LinesAndFillsUseTheGlobalBlendMode) {
  TextureHandle target = Target(8, 8, 0xFF102030);
  prs_SetConstantColor(0xFF405060);
  prs_FillSolidRect(0, 0, 2, 2);
  EXPECT_EQ(PixelAt(target, 1, 1), 0xFF405060u);
  prs_SetBlendMode(3);
  prs_FillSolidRect(2, 0, 2, 2);
  EXPECT_EQ(PixelAt(target, 2, 0), 0xFF4F6F8Fu);  // D + (c x 255) >> 8
  prs_SetBlendMode(0);
  prs_SetConstantColor(0xFFFFFFFF);
  prs_DrawLine(0.0f, 7.0f, 7.0f, 7.0f);
  EXPECT_EQ(PixelAt(target, 4, 7), 0xFFFFFFFFu);
  prs_DrawLine(-100.0f, -100.0f, 100.0f, 100.0f);  // clipped to the target
  EXPECT_EQ(PixelAt(target, 5, 5), 0xFFFFFFFFu);
}

// The golden picture: one source drawn into a memory texture in every blend mode, with tint,
// key, alpha, a palettised source, scaled, filtered, through a mask, and lines and fills.
// ZW_UPDATE_GOLDEN=1 rewrites the picture after an intended change.
TEST_F(BlitterTest, EveryBlendModeMatchesTheGoldenPicture) {
  // The sheet has 8 x 3 cells of 16 pixels. Cells 0 to 18 come from the table, 19 and 20 use the
  // mask, 21 the clip region and 22 the lines and fills; the last cell shows just the stripes.
  constexpr int kCell = 16;
  TextureHandle target = Target(8 * kCell, 3 * kCell, 0xFF202020);
  // Background stripes so that blending shows.
  for (int i = 0; i < 8 * kCell; i += 4) {
    prs_SetConstantColor(0xFF000000u | static_cast<uint32_t>(i * 0x010203));
    prs_FillSolidRect(i, 0, 2, 3 * kCell);
  }
  std::vector<uint32_t> px(kCell * kCell);
  for (int y = 0; y < kCell; ++y) {
    for (int x = 0; x < kCell; ++x) {
      // Alpha grows along the diagonal up to 30 x 8 = 240, red with x and green with y, so a
      // swapped axis or channel would be visible. Pixel (1, 2) is 0x18102080.
      const uint32_t a = static_cast<uint32_t>((x + y) * 8);
      px[y * kCell + x] = (a << 24) | (static_cast<uint32_t>(x * 16) << 16) |
                          (static_cast<uint32_t>(y * 16) << 8) | 0x80;
    }
  }
  px[5 * kCell + 5] = 0x00FF00FF;  // the key colour
  prs_SetColorKey(0xFF00FF);
  TextureMemoryImage image{px.data(), nullptr, kCell, kCell, kCell * 4, 0, 10};
  TextureHandle src = prs_LoadTextureFromMem(&image);
  std::vector<uint8_t> indices(64);
  std::vector<uint32_t> palette(256);
  for (int i = 0; i < 64; ++i) indices[i] = static_cast<uint8_t>(i * 4);
  // A grey ramp, so an index is also its grey level; the mask below uses the same palette, and its
  // columns rise from 0 to 7 x 36 = 252.
  for (int i = 0; i < 256; ++i) palette[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010101);
  TextureMemoryImage p8{indices.data(), palette.data(), 8, 8, 8, 0, 11};
  TextureHandle pal = prs_LoadTextureFromMem(&p8);
  std::vector<uint8_t> maskBytes(64);
  for (int i = 0; i < 64; ++i) maskBytes[i] = static_cast<uint8_t>((i % 8) * 36);
  TextureMemoryImage m8{maskBytes.data(), palette.data(), 8, 8, 8, 0, 12};
  TextureHandle mask = prs_LoadTextureFromMem(&m8);

  struct Draw {
    TextureHandle source;
    uint32_t flags;
    uint32_t color;
    int srcW, srcH, dstW, dstH;
  };
  const uint32_t kTint = 0xC0FF8040;
  const Draw draws[] = {
      {src, PRS_TF_BLEND(0), 0xFFFFFFFF, 16, 16, 16, 16},
      {src, PRS_TF_BLEND(1), 0xFFFFFFFF, 16, 16, 16, 16},
      {src, PRS_TF_BLEND(1), kTint, 16, 16, 16, 16},
      {src, PRS_TF_BLEND(1) | 7, 0xFFFFFFFF, 16, 16, 16, 16},
      {src, PRS_TF_BLEND(1) | 7, kTint, 16, 16, 16, 16},
      {src, PRS_TF_BLEND(1) | 3, 0xFFFFFFFF, 16, 16, 16, 16},
      {src, PRS_TF_BLEND(1) | 3, kTint, 16, 16, 16, 16},
      {src, PRS_TF_BLEND(1) | 1, 0x80FFFFFF, 16, 16, 16, 16},
      {src, PRS_TF_BLEND(2), 0xFFFFFFFF, 16, 16, 16, 16},
      {src, PRS_TF_BLEND(2), kTint, 16, 16, 16, 16},
      {src, PRS_TF_BLEND(3), 0xFFFFFFFF, 16, 16, 16, 16},
      {src, PRS_TF_BLEND(3), kTint, 16, 16, 16, 16},
      {src, PRS_TF_BLEND(5), 0xFFFFFFFF, 16, 16, 16, 16},
      {pal, PRS_TF_BLEND(1), 0xFFFFFFFF, 8, 8, 16, 16},
      {pal, PRS_TF_BLEND(3), kTint, 8, 8, 16, 16},
      {src, PRS_TF_BLEND(0), 0xFFFFFFFF, 8, 8, 16, 16},
      {src, PRS_TF_BLEND(0) | PRS_TF_FILTERED, 0xFFFFFFFF, 8, 8, 16, 16},
      {src, PRS_TF_BLEND(2) | PRS_TF_FILTERED, 0xFFFFFFFF, 4, 4, 16, 16},
      {src, PRS_TF_BLEND(1) | 3, 0xFFFFFFFF, 16, 16, 8, 8},
  };
  int cell = 0;
  for (const Draw& d : draws) {
    // The same two textures serve all the rows, so the flags are set again before each draw. Cell
    // 13 lands in column 5 of row 1, at (80, 16).
    prs_ChangeTextureFlags(d.source, d.flags);
    prs_SetRenderSource(d.source);
    prs_SetConstantColor(d.color);
    prs_StretchBitmapRect(0, 0, (cell % 8) * kCell, (cell / 8) * kCell, d.srcW, d.srcH, d.dstW,
                          d.dstH);
    ++cell;
  }
  // Through a mask, with and without tint.
  prs_SetRenderSource(pal);
  prs_SetConstantColor(0xFFFFFFFF);
  prs_DrawBitmapRectWithAlphaMask(mask, 0, 0, (cell % 8) * kCell, (cell / 8) * kCell, 8, 8);
  ++cell;
  prs_SetConstantColor(kTint);
  prs_DrawBitmapRectWithAlphaMask(mask, 0, 0, (cell % 8) * kCell, (cell / 8) * kCell, 8, 8);
  ++cell;
  // Clipped to a region with a hole.
  ClipperHandle region = prs_CreateClipper();
  prs_SetActiveClipper(region);
  const int cx = (cell % 8) * kCell, cy = (cell / 8) * kCell;
  // The region is the whole cell without the 8 x 8 square in its middle, so the draw leaves a
  // frame four pixels wide with the stripes showing inside.
  prs_AddClipRect_4i(cx, cy, cx + kCell, cy + kCell);
  prs_SubClipRect_4i(cx + 4, cy + 4, cx + 12, cy + 12);
  prs_Set2dClippingMode(2);
  prs_ChangeTextureFlags(src, PRS_TF_BLEND(0));
  prs_SetRenderSource(src);
  prs_SetConstantColor(0xFFFFFFFF);
  prs_DrawBitmapRect(0, 0, cx, cy, kCell, kCell);
  prs_Set2dClippingMode(0);
  // The region is deselected before it is freed, so the active clipper doesn't refer to a freed
  // object.
  prs_SetActiveClipper(nullptr);
  prs_FreeClipper(region);
  ++cell;
  // Lines and fills in three blend modes.
  const int lx = (cell % 8) * kCell, ly = (cell / 8) * kCell;
  prs_SetConstantColor(0x80FFFF00);
  // The fills take the upper half of the cell and the two crossing lines the lower half, so no
  // line blends with a fill.
  prs_FillSolidRect(lx, ly, 8, 8);
  prs_SetBlendMode(3);
  prs_SetConstantColor(0xFF404040);
  prs_FillSolidRect(lx + 8, ly, 8, 8);
  prs_SetBlendMode(2);
  prs_DrawLine(static_cast<float>(lx), static_cast<float>(ly + 15), static_cast<float>(lx + 15),
               static_cast<float>(ly + 8));
  prs_SetBlendMode(0);
  prs_SetConstantColor(0xFF00FFFF);
  prs_DrawLine(static_cast<float>(lx), static_cast<float>(ly + 8), static_cast<float>(lx + 15),
               static_cast<float>(ly + 15));

  TextureLockInfo info{};
  ASSERT_TRUE(prs_LockTexture(target, &info, 1));
  // Rows are copied one by one because the pitch may be larger than the width, while the
  // comparison gets tightly packed pixels.
  std::vector<uint32_t> pixels(static_cast<size_t>(info.width) * info.height);
  for (int y = 0; y < info.height; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(info.pixels + static_cast<size_t>(y) * info.pitch);
    for (int x = 0; x < info.width; ++x) pixels[static_cast<size_t>(y) * info.width + x] = row[x];
  }
  const int width = info.width, height = info.height;
  prs_UnlockTexture(target);

  // An empty string means the pictures match; otherwise the text becomes the failure message.
  const std::string diff = prs_test::CompareGolden("blend_modes.tga", width, height, pixels, true);
  EXPECT_TRUE(diff.empty()) << diff;
}

}  // namespace
namespace {
// Flags 7 with a white constant select routine 1. The first pixel equals the key and leaves the
// black target as it was, and the second is copied unchanged.
TEST_F(BlitterTest, ColourKeyCopySkipsKeyPixels) {
  TextureHandle target = Target(2, 1, 0xFF000000);
  prs_SetColorKey(0xFF00FF);
  std::vector<uint32_t> px = {0x00FF00FF, 0xFF123456};
  TextureMemoryImage image{px.data(), nullptr, 2, 1, 8, PRS_TF_BLEND(1) | 7, 13};
  prs_SetRenderSource(prs_LoadTextureFromMem(&image));
  prs_DrawBitmapRect(0, 0, 0, 0, 2, 1);
  EXPECT_EQ(PixelAt(target, 0, 0), 0xFF000000u);
  EXPECT_EQ(PixelAt(target, 1, 0), 0xFF123456u);
}
}  // namespace
namespace {
// The whole source has one colour, so the pixels that change trace the diamond itself: the top
// corners stay black while the middle of the first row and the centre turn green.
TEST_F(BlitterTest, IsoTileDrawsADiamondFromAPalettisedSource) {
  TextureHandle target = Target(32, 16, 0xFF000000);
  std::vector<uint8_t> indices(32 * 16, 1);
  std::vector<uint32_t> palette(256, 0xFF000000);
  palette[1] = 0xFF00FF00;
  TextureMemoryImage image{indices.data(), palette.data(), 32, 16, 32, 0, 14};
  prs_SetRenderSource(prs_LoadTextureFromMem(&image));
  prs_DrawIsoTile(0, 0, 0, 0, 32, 16, 14);
  EXPECT_EQ(PixelAt(target, 15, 0), 0xFF00FF00u);  // the first row spans start .. start + 4
  EXPECT_EQ(PixelAt(target, 0, 0), 0xFF000000u);
  EXPECT_EQ(PixelAt(target, 31, 0), 0xFF000000u);
  EXPECT_EQ(PixelAt(target, 15, 8), 0xFF00FF00u);
  // A 32-bit source draws nothing.
  TextureHandle plain = Target(8, 8, 0xFF000000);
  prs_SetRenderSource(Source(15, 8, 8, 0xFFFFFFFF, 0));
  // Besides the result 0, pixel (3, 0) is checked because it is near the middle of the top row,
  // where a diamond would begin.
  EXPECT_EQ(prs_DrawIsoTile(0, 0, 0, 0, 8, 8, 2), 0);
  EXPECT_EQ(PixelAt(plain, 3, 0), 0xFF000000u);
}

// These handles have no pixels behind them here, so the lock returns 0, and a caller has to test
// that before it uses the info.
TEST_F(BlitterTest, LockingTheNullBackBufferGivesNoPixels) {
  TextureLockInfo info{};
  EXPECT_EQ(prs_LockTexture(PRS_TEXTURE_BACK_BUFFER, &info, 2), 0);
  EXPECT_EQ(prs_LockTexture(PRS_TEXTURE_NULL, &info, 2), 0);
}
}  // namespace
