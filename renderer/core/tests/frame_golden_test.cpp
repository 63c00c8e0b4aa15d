// Whole frames drawn through the batch into the back buffer of a headless screen, compared
// with golden pictures. After an intended change, rewrite and review them:
//   ZW_UPDATE_GOLDEN=1 build/<yours>/bin/renderer_tests --gtest_filter='FrameGolden*'
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "renderer/core/tests/screen_fixture.h"

namespace prs_test {
namespace {

class FrameGoldenTest : public ScreenTest {
 protected:
  TextureHandle Load(int id, int w, int h, uint32_t flags, uint32_t (*pixel)(int x, int y)) {
    pixels_.assign(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) pixels_[static_cast<size_t>(y) * w + x] = pixel(x, y);
    }
    TextureMemoryImage image{pixels_.data(), nullptr, w, h, w * 4, flags, id};
    return prs_LoadTextureFromMem(&image);
  }
  std::vector<uint32_t> pixels_;
};

uint32_t Gradient(int x, int y) {
  const uint32_t a = static_cast<uint32_t>(std::min(255, x * 4 + 3));
  return (a << 24) | (uint32_t(x * 4) << 16) | (uint32_t(y * 4) << 8) | uint32_t(255 - y * 4);
}

// Glyph cells of 6 x 8 for "ABC": a box, a bar and a cross.
uint32_t Glyph(int x, int y) {
  const int g = x / 6, cx = x % 6;
  bool lit = false;
  if (cx < 5 && y < 7) {
    if (g == 0) lit = cx == 0 || cx == 4 || y == 0 || y == 3;
    if (g == 1) lit = cx == 2 || y == 6;
    if (g == 2) lit = cx == y * 4 / 6 || cx == 4 - y * 4 / 6;
  }
  return lit ? 0xFFFFFFFFu : 0x00000000u;
}

uint32_t Holes(int x, int y) {
  const bool hole = ((x / 8) + (y / 8)) % 3 == 0;
  return hole ? 0x00000000u : (0xFF000000u | (uint32_t(x * 8) << 16) | 0x8000u | uint32_t(y * 8));
}

TEST_F(FrameGoldenTest, TwoDimensionalFrameAt800By600WithTheLogicalScale) {
  ASSERT_NE(Open(800, 600, 32, 1), nullptr);
  prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER_3D);
  prs_ClearBuffer(3, 0xFF102040u, 0);
  // Background stripes for the blend modes to mix with.
  const uint32_t stripes[4] = {0xFFC04020u, 0xFF20C040u, 0xFF4020C0u, 0xFFE0E0E0u};
  for (int i = 0; i < 4; ++i) {
    prs_SetConstantColor(stripes[i]);
    prs_FillSolidRect(0, 20 + i * 20, 640, 20);
  }
  // Every blend mode with a textured quad, then stretched.
  for (int mode = 0; mode <= 5; ++mode) {
    TextureHandle t = Load(100 + mode, 64, 64, PRS_TF_BLEND(mode) | PRS_TF_ALPHA, Gradient);
    ASSERT_NE(t, nullptr) << mode;
    prs_SetRenderSource(t);
    prs_SetConstantColor(0xFFFFFFFFu);
    prs_DrawBitmapRect(0, 0, 10 + mode * 104, 28, 64, 64);
    prs_SetConstantColor(0xC0FFC080u);
    prs_StretchBitmapRect(0, 0, 10 + mode * 104, 110, 64, 64, 96, 48);
  }
  prs_SetRenderSource(PRS_TEXTURE_NULL);
  // Fills with the clip rectangle, and lines.
  prs_SetBlendMode(1);
  prs_Set2dClippingMode(1);
  prs_SetClipRect(20, 180, 300, 260);
  prs_SetConstantColor(0x80FFFF00u);
  prs_FillSolidRect(0, 170, 200, 60);
  prs_SetConstantColor(0xFF00FFFFu);
  for (int i = 0; i < 12; ++i) prs_DrawLine(10.0f, 250.0f, 320.0f, 170.0f + i * 10.0f);
  prs_Set2dClippingMode(0);
  prs_SetConstantColor(0xFFFF8000u);
  prs_DrawLine(330.0f, 180.0f, 630.0f, 260.0f);
  prs_DrawLine(330.0f, 260.0f, 630.0f, 180.0f);
  // Text of a fixed font.
  TextureHandle glyphs = Load(120, 18, 8, PRS_TF_BLEND(1) | PRS_TF_ALPHA, Glyph);
  ASSERT_NE(glyphs, nullptr);
  FontHandle font = prs_MemoryFont_CreateFixed("ABC", glyphs, 6, 8, 6);
  ASSERT_NE(font, nullptr);
  prs_SetFont(font);
  prs_SetConstantColor(0xFFFFFFFFu);
  prs_DrawText(20, 280, "ABCCBA ABC");
  prs_SetConstantColor(0xFF60FF60u);
  prs_DrawText(200, 290, "CAB");
  // Polygons: Gouraud, constant colour and textured, plain and indexed.
  PolyVertexCOL tri[3] = {
      {40, 320, 1.0f, 0xFFFF0000u}, {200, 330, 1.0f, 0xFF00FF00u}, {100, 460, 1.0f, 0xFF0000FFu}};
  prs_2dPoly_COL(tri, 3);
  PolyVertex penta[5];
  for (int i = 0; i < 5; ++i) {
    penta[i] =
        PolyVertex{300 + 60 * std::cos(i * 1.2566371f), 390 + 60 * std::sin(i * 1.2566371f), 1.0f};
  }
  prs_SetConstantColor(0xA0FF40FFu);
  prs_2dPoly(penta, 5);
  TextureHandle t = Load(110, 64, 64, PRS_TF_BLEND(0), Gradient);
  prs_SetRenderSource(t);
  prs_SetConstantColor(0xFFFFFFFFu);
  PolyVertexUV quad[4] = {{420, 320, 1.0f, 0, 0},
                          {600, 340, 1.0f, 1, 0},
                          {580, 460, 1.0f, 1, 1},
                          {440, 440, 1.0f, 0, 1}};
  const int32_t order[4] = {0, 1, 2, 3};
  prs_2dPoly_UV_indexed_dw(quad, order, 4);
  prs_SetRenderSource(PRS_TEXTURE_NULL);
  prs_SetFont(nullptr);
  prs_FreeFont(font);
  const std::string diff = CompareGolden("frame_2d.tga", 800, 600, ReadBackBuffer(800, 600));
  EXPECT_TRUE(diff.empty()) << diff;
}

TEST_F(FrameGoldenTest, ThreeDimensionalFrameZTestedFoggedAlphaTested) {
  ASSERT_NE(Open(640, 480, 32, 1), nullptr);
  prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER_3D);
  prs_SetScreenDimensions(0, 0, 640, 480, 1.0f, 100.0f);
  prs_SetFogColor(0xFF8090A0u);
  prs_SetFogLinear(20.0f, 90.0f);
  prs_ClearBuffer(3, 0xFF8090A0u, 0);
  prs_SetZBufferMode(0);
  prs_SetZWrite(1);
  prs_SetBlendMode(0);
  prs_EnableFog(1);
  // A floor running into the fog, in strips of alternating colour.
  for (int i = 0; i < 8; ++i) {
    const float z0 = 4.0f + i * 12.0f, z1 = z0 + 12.0f;
    const uint32_t c = (i & 1) ? 0xFF40A040u : 0xFFA0A040u;
    PolyVertexCOL strip[4] = {
        {-200, -5, z0, c}, {200, -5, z0, c}, {200, -5, z1, c}, {-200, -5, z1, c}};
    prs_3dPoly_COL(strip, 4);
  }
  // Two walls cutting through each other: the Z test decides per pixel.
  PolyVertexCOL wallA[4] = {{-12, -5, 15, 0xFFC03030u},
                            {6, -5, 35, 0xFFC03030u},
                            {6, 8, 35, 0xFFFF8080u},
                            {-12, 8, 15, 0xFFFF8080u}};
  PolyVertexCOL wallB[4] = {{-8, -5, 35, 0xFF3030C0u},
                            {10, -5, 15, 0xFF3030C0u},
                            {10, 8, 15, 0xFF8080FFu},
                            {-8, 8, 35, 0xFF8080FFu}};
  prs_3dPoly_COL(wallA, 4);
  prs_3dPoly_COL(wallB, 4);
  // A textured fence with holes: alpha-tested, in front, and a far copy in the fog.
  TextureHandle fence = Load(130, 64, 64, PRS_TF_ONE_BIT_ALPHA | PRS_TF_ALPHA, Holes);
  ASSERT_NE(fence, nullptr);
  prs_SetRenderSource(fence);
  prs_SetConstantColor(0xFFFFFFFFu);
  for (float z : {10.0f, 70.0f}) {
    PolyVertexUV f[4] = {{-4, -5, z, 0, 1}, {4, -5, z, 1, 1}, {4, 3, z, 1, 0}, {-4, 3, z, 0, 0}};
    prs_3dPoly_UV(f, 4);
  }
  prs_SetRenderSource(PRS_TEXTURE_NULL);
  // A 3D line across the scene, cut at the left screen edge.
  prs_EnableFog(0);
  PolyVertexCOL a{-60, 6, 20, 0xFFFFFF00u}, b{10, -2, 12, 0xFFFF00FFu};
  prs_3dLine_COL(&a, &b);
  const std::string diff = CompareGolden("frame_3d.tga", 640, 480, ReadBackBuffer(640, 480));
  EXPECT_TRUE(diff.empty()) << diff;
}

}  // namespace
}  // namespace prs_test
