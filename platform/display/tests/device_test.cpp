// The 3D device: blend pairs, Z functions, fog, alpha test, stage operations, filtering,
// addressing, perspective, mip levels, lines, clears and the fill rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/display/display_testing.h"
#include "platform/display/tests/display_test_util.h"

namespace zw::display {
namespace {

using test::Rig;
using test::Vertex;

// For example 0x20 * 127 = 4064 gives (8128 + 255) / 510 = 16, the nearest whole number to 15.94.
uint32_t Div255(uint32_t x) { return (x * 2 + 255) / 510; }  // round(x / 255)
uint32_t Chan(uint32_t c, int shift) { return (c >> shift) & 255; }

// A 1 x 1 texture of 8-bit palette indices.
Ref<Surface> OnePalettedTexel(Rig& rig) {
  // The texel starts as index 0 and no palette is set, so callers supply both. A failed creation
  // is reported by EXPECT, since ASSERT cannot be used in a function that returns a value; callers
  // therefore check the result before using it.
  SurfaceDesc d;
  d.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  d.caps = DDSCAPS_TEXTURE;
  d.width = d.height = 1;
  d.pixelFormat.flags = DDPF_RGB | DDPF_PALETTEINDEXED8;
  d.pixelFormat.bitCount = 8;
  Ref<Surface> tex;
  EXPECT_EQ(rig.dd->CreateSurface(d, tex.put()), DD_OK);
  return tex;
}

// Resets on both sides, so a test starts from a known state even if the one before stopped early
// at an ASSERT: TearDown still runs then.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::Reset(); }
  void TearDown() override { testing::Reset(); }
};

// The blend modes of the renderer: source and destination factors for a source pixel S (alpha
// 0x80) over a destination D.
TEST_F(DeviceTest, BlendFactorPairs) {
  // The three colour channels differ in both values, so a mix-up of channels would show. The
  // source alpha 0x80 makes its inverse 127, the factor used in the expectations below.
  const uint32_t S = 0x80C04020, D = 0xFF2060A0;
  struct Case {
    uint32_t src, dst;
    // A plain function pointer, so the lambdas below cannot capture S and have its alpha written
    // in as 0x80.
    uint32_t (*expect)(uint32_t s, uint32_t d, int shift);
  };
  const Case cases[] = {
      {D3DBLEND_ONE, D3DBLEND_ZERO, [](uint32_t s, uint32_t, int sh) { return Chan(s, sh); }},
      {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA,
       [](uint32_t s, uint32_t d, int sh) {
         // For red this is 192 * 128 + 32 * 127 = 28640, which divided by 255 gives 112.
         return Div255(Chan(s, sh) * 0x80 + Chan(d, sh) * (255 - 0x80));
       }},
      {D3DBLEND_DESTCOLOR, D3DBLEND_ZERO,
       [](uint32_t s, uint32_t d, int sh) { return Div255(Chan(s, sh) * Chan(d, sh)); }},
      {D3DBLEND_ONE, D3DBLEND_ONE,
       [](uint32_t s, uint32_t d, int sh) { return std::min(255u, Chan(s, sh) + Chan(d, sh)); }},
      {D3DBLEND_DESTCOLOR, D3DBLEND_SRCCOLOR,
       [](uint32_t s, uint32_t d, int sh) {
         // Source times destination is added to destination times source, hence the 2. Green gives
         // 2 * 64 * 96 = 12288, or 48 after the division.
         return std::min(255u, Div255(2 * Chan(s, sh) * Chan(d, sh)));
       }},
      {D3DBLEND_INVSRCALPHA, D3DBLEND_INVSRCALPHA,
       [](uint32_t s, uint32_t d, int sh) {
         return std::min(255u, Div255((Chan(s, sh) + Chan(d, sh)) * 127));
       }},
  };
  for (const Case& c : cases) {
    Rig rig(4, 4, 32, 0);
    rig.Clear(D);
    // Selecting the second argument passes the vertex colour through, so S reaches the blending
    // unchanged.
    rig.Stage(D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    rig.Stage(D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    rig.State(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    rig.State(D3DRENDERSTATE_SRCBLEND, c.src);
    rig.State(D3DRENDERSTATE_DESTBLEND, c.dst);
    ASSERT_EQ(rig.DrawQuad(0, 0, 4, 4, 0.5f, S), DD_OK);
    const uint32_t got = rig.Pixel(1, 1);
    // Only blue, green and red are compared; the alpha left in the target is not part of this
    // test.
    for (int sh : {0, 8, 16})
      EXPECT_EQ(Chan(got, sh), c.expect(S, D, sh)) << c.src << "/" << c.dst << " shift " << sh;
  }
}

TEST_F(DeviceTest, ModulateTwiceAndSelectOperations) {
  Rig rig(4, 4, 32, 0);
  // All four texels are equal, so neither texture coordinates nor filtering can affect the result.
  Ref<Surface> tex = test::MakeTexture(rig.dd.get(), 2, 2, test::ArgbFormat8888(),
                                       [](int, int, int) { return 0x80604020u; });
  Ref<Texture> t = test::TextureOf(tex.get());
  rig.device->SetTexture(0, t.get());
  struct Case {
    uint32_t colorOp, alphaOp;
    uint32_t expected;
  };
  const uint32_t diffuse = 0xFF808080;
  // Red shows the difference: 0x60 * 0x80 / 255 is 0x30 for a plain product and 0x60 when doubled.
  // The diffuse alpha of 0xFF leaves the texture's 0x80 as it is.
  const Case cases[] = {
      {D3DTOP_MODULATE, D3DTOP_MODULATE, 0x80302010},
      {D3DTOP_MODULATE2X, D3DTOP_MODULATE, 0x80604020},
      {D3DTOP_SELECTARG1, D3DTOP_SELECTARG1, 0x80604020},
      {D3DTOP_SELECTARG2, D3DTOP_SELECTARG2, 0xFF808080},
  };
  for (const Case& c : cases) {
    rig.Stage(D3DTSS_COLOROP, c.colorOp);
    rig.Stage(D3DTSS_ALPHAOP, c.alphaOp);
    rig.Clear(0);
    ASSERT_EQ(rig.DrawQuad(0, 0, 4, 4, 0.5f, diffuse), DD_OK);
    EXPECT_EQ(rig.Pixel(2, 2), c.expected) << c.colorOp;
  }
}

// Z functions against a buffer cleared to 0.5: a quad nearer, equal and farther.
TEST_F(DeviceTest, ZCompareFunctionsAndWrites) {
  struct Case {
    uint32_t func;
    bool nearer, equal, farther;
  };
  const Case cases[] = {
      {D3DCMP_NEVER, false, false, false},      {D3DCMP_LESS, true, false, false},
      {D3DCMP_EQUAL, false, true, false},       {D3DCMP_LESSEQUAL, true, true, false},
      {D3DCMP_GREATER, false, false, true},     {D3DCMP_NOTEQUAL, true, false, true},
      {D3DCMP_GREATEREQUAL, false, true, true}, {D3DCMP_ALWAYS, true, true, true},
  };
  // Each function is tried at both depth sizes, since equality at 0.5 depends on the clear and the
  // quad arriving at the same stored number.
  for (uint32_t zbits : {16u, 32u}) {
    for (const Case& c : cases) {
      Rig rig(6, 2, 32, zbits);
      rig.Clear(0xFF000000, 0.5f);
      rig.Stage(D3DTSS_COLOROP, D3DTOP_SELECTARG2);
      rig.State(D3DRENDERSTATE_ZENABLE, 1);
      rig.State(D3DRENDERSTATE_ZFUNC, c.func);
      // With writes off the cleared depth survives all three quads, which lets the check after
      // them prove that none was stored.
      rig.State(D3DRENDERSTATE_ZWRITEENABLE, 0);
      rig.DrawQuad(0, 0, 2, 2, 0.25f, 0xFFFF0000);
      rig.DrawQuad(2, 0, 4, 2, 0.5f, 0xFF00FF00);
      rig.DrawQuad(4, 0, 6, 2, 0.75f, 0xFF0000FF);
      // The quads lie side by side and use colours other than the black background, so a changed
      // pixel means that the depth test passed.
      EXPECT_EQ(rig.Pixel(0, 0) != 0xFF000000, c.nearer) << c.func << " " << zbits;
      EXPECT_EQ(rig.Pixel(2, 0) != 0xFF000000, c.equal) << c.func << " " << zbits;
      EXPECT_EQ(rig.Pixel(4, 0) != 0xFF000000, c.farther) << c.func << " " << zbits;
      // Half of the range is 0x8000 in 16 bits and 0x80000000 in 32.
      EXPECT_EQ(rig.Depth(0, 0), zbits == 16 ? 0x8000u : 0x80000000u);  // no writes
    }
  }
  Rig rig(2, 2, 32, 16);
  rig.Clear(0, 1.0f);
  rig.State(D3DRENDERSTATE_ZENABLE, 1);
  rig.State(D3DRENDERSTATE_ZWRITEENABLE, 1);
  rig.DrawQuad(0, 0, 2, 2, 0.25f, 0xFFFFFFFF);
  // This time writing is on, and 0.25 is stored as a quarter of the 16-bit range.
  EXPECT_EQ(rig.Depth(1, 1), 0x4000u);
  rig.State(D3DRENDERSTATE_ZENABLE, 0);
  rig.DrawQuad(0, 0, 2, 2, 0.75f, 0xFFFFFFFF);
  EXPECT_EQ(rig.Depth(1, 1), 0x4000u);  // Z disabled: neither test nor write
}

// The alpha of the specular colour is the share of the pixel's own colour that remains: 0 gives
// pure fog and 0xFF none.
TEST_F(DeviceTest, VertexFogFromTheSpecularAlpha) {
  Rig rig(6, 2, 32, 0);
  rig.Stage(D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  rig.State(D3DRENDERSTATE_FOGCOLOR, 0xFF2040C0);
  // The pass with fog off draws the same quads, to show that a specular alpha of 0 has no effect
  // then.
  for (uint32_t fog : {0u, 1u}) {
    rig.State(D3DRENDERSTATE_FOGENABLE, fog);
    rig.Clear(0);
    rig.DrawQuad(0, 0, 2, 2, 0.5f, 0xFFFFFFFF, 0, 0, 1, 1, 0x00000000);
    rig.DrawQuad(2, 0, 4, 2, 0.5f, 0xFFFFFFFF, 0, 0, 1, 1, 0xFF000000);
    // Black leaves only the fog's share, so the expected pixel comes to 0xFF102060: 0x20, 0x40 and
    // 0xC0 times 127/255 round to 16, 32 and 96.
    rig.DrawQuad(4, 0, 6, 2, 0.5f, 0xFF000000, 0, 0, 1, 1, 0x80000000);
    if (!fog) {
      EXPECT_EQ(rig.Pixel(0, 0), 0xFFFFFFFFu);
      continue;
    }
    EXPECT_EQ(rig.Pixel(0, 0), 0xFF2040C0u);
    EXPECT_EQ(rig.Pixel(2, 0), 0xFFFFFFFFu);
    // Black at factor 0x80: the fog colour times 127/255.
    EXPECT_EQ(rig.Pixel(4, 0), 0xFF000000u | (Div255(0x20 * 127) << 16) |
                                   (Div255(0x40 * 127) << 8) | Div255(0xC0 * 127));
  }
}

TEST_F(DeviceTest, AlphaTestModesOfTheRenderer) {
  struct Case {
    uint32_t func, ref, alpha;
    bool drawn;
  };
  // Each function is tried on both sides of its limit: 239 fails and 240 passes for "greater or
  // equal", 4 fails and 5 passes for "greater".
  const Case cases[] = {
      {D3DCMP_GREATEREQUAL, 240, 239, false},
      {D3DCMP_GREATEREQUAL, 240, 240, true},
      {D3DCMP_GREATER, 4, 4, false},
      {D3DCMP_GREATER, 4, 5, true},
  };
  for (const Case& c : cases) {
    Rig rig(2, 2, 32, 16);
    rig.Clear(0, 1.0f);
    rig.Stage(D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    rig.Stage(D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    rig.State(D3DRENDERSTATE_ZENABLE, 1);
    rig.State(D3DRENDERSTATE_ALPHATESTENABLE, 1);
    rig.State(D3DRENDERSTATE_ALPHAFUNC, c.func);
    rig.State(D3DRENDERSTATE_ALPHAREF, c.ref);
    // The colour is white whatever the alpha, so over a target cleared to 0 any drawn pixel is
    // non-zero.
    rig.DrawQuad(0, 0, 2, 2, 0.5f, (c.alpha << 24) | 0xFFFFFF);
    EXPECT_EQ(rig.Pixel(0, 0) != 0, c.drawn) << c.func << " " << c.alpha;
    // The clear to 1.0 stores 0xFFFF, and the quad at 0.5 would replace it, so an unchanged value
    // shows that the pixel was dropped before the depth write.
    EXPECT_EQ(rig.Depth(0, 0) != 0xFFFF, c.drawn);  // a rejected pixel writes no depth
  }
}

// Texels (0,0) and (1,1) are black, the other two white.
uint32_t Checker2x2(int, int x, int y) { return ((x + y) & 1) ? 0xFFFFFFFFu : 0xFF000000u; }

TEST_F(DeviceTest, PointAndLinearFilteringMagnifyA2x2Texture) {
  // The same checks and the same golden picture are used for each thread count, so dividing the
  // work among threads must not change a pixel.
  for (int threads : test::ThreadCounts()) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    SetDeviceThreads(threads);
    Rig rig(8, 8, 32, 0);
    Ref<Surface> tex = test::MakeTexture(rig.dd.get(), 2, 2, test::ArgbFormat8888(), Checker2x2);
    Ref<Texture> t = test::TextureOf(tex.get());
    rig.device->SetTexture(0, t.get());
    rig.Stage(D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    rig.Stage(D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    // Pixel centres at integer coordinates: the quad's corners sit half a pixel off.
    rig.DrawQuad(-0.5f, -0.5f, 7.5f, 7.5f, 0.5f, 0xFFFFFFFF);
    // Eight pixels cover two texels, and pixel x samples (x + 0.5) / 4. Pixel 3 gives 0.875, still
    // texel 0, and pixel 4 gives 1.125, texel 1, so the step falls between them.
    EXPECT_EQ(rig.Pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(rig.Pixel(3, 3), 0xFF000000u);
    EXPECT_EQ(rig.Pixel(4, 3), 0xFFFFFFFFu);
    rig.Stage(D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    rig.Stage(D3DTSS_MINFILTER, D3DTFN_LINEAR);
    rig.DrawQuad(-0.5f, -0.5f, 7.5f, 7.5f, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(rig.Pixel(0, 0), 0xFF000000u);  // clamped corner texel
    EXPECT_EQ(rig.Pixel(7, 0), 0xFFFFFFFFu);
    // Pixel 4 lies at 0.625 between the texel centres in both directions. White has the weight 2 *
    // 0.375 * 0.625 = 0.47, or about 120 of 255, and the limits below leave room for coarser
    // filter weights.
    const uint32_t mid = rig.Pixel(4, 4);  // between all four texels
    EXPECT_GT(Chan(mid, 0), 100u);
    EXPECT_LT(Chan(mid, 0), 155u);
    test::ExpectGolden("filter_linear_2x2", rig.width, rig.height, rig.Pixels());
  }
}

// Blue is 10, 70, 130 or 190, so a pixel tells which texel it came from.
uint32_t Ramp4(int, int x, int) { return 0xFF000000u | uint32_t(x * 60 + 10); }

TEST_F(DeviceTest, WrapMirrorAndClampAddressing) {
  struct Case {
    uint32_t mode;
    uint32_t texelAt[8];  // texel index sampled by pixels 0..7 for u from 0 to 2
  };
  const Case cases[] = {
      {D3DTADDRESS_WRAP, {0, 1, 2, 3, 0, 1, 2, 3}},
      {D3DTADDRESS_MIRROR, {0, 1, 2, 3, 3, 2, 1, 0}},
      {D3DTADDRESS_CLAMP, {0, 1, 2, 3, 3, 3, 3, 3}},
  };
  for (const Case& c : cases) {
    Rig rig(8, 1, 32, 0);
    Ref<Surface> tex = test::MakeTexture(rig.dd.get(), 4, 1, test::ArgbFormat8888(), Ramp4);
    Ref<Texture> t = test::TextureOf(tex.get());
    rig.device->SetTexture(0, t.get());
    rig.Stage(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    rig.Stage(D3DTSS_ADDRESSU, c.mode);
    // Running u from 0 to 2 over eight pixels moves one texel per pixel. Pixel 5 has its centre at
    // 5.5 texels, which wraps to texel 1, mirrors to 2 and clamps to 3.
    rig.DrawQuad(-0.5f, -0.5f, 7.5f, 0.5f, 0.5f, 0xFFFFFFFF, 0, 0, 2, 1);
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(Chan(rig.Pixel(x, 0), 0), c.texelAt[x] * 60 + 10) << c.mode << " x " << x;
  }
}

// Blue holds the column number, so the sampled column can be read straight from a pixel.
uint32_t Columns256(int, int x, int) { return 0xFF000000u | uint32_t(x); }

// A quad whose right edge is four times as far as its left: texture columns follow 1/z.
TEST_F(DeviceTest, PerspectiveCorrectTextureOnAKnownQuad) {
  Rig rig(64, 8, 32, 0);
  Ref<Surface> tex = test::MakeTexture(rig.dd.get(), 256, 1, test::ArgbFormat8888(), Columns256);
  Ref<Texture> t = test::TextureOf(tex.get());
  rig.device->SetTexture(0, t.get());
  rig.Stage(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  // The last coordinate that perspective needs is one over the distance, so 0.25 on the right
  // means four times as far as 1 on the left.
  const float rhwL = 1.0f, rhwR = 0.25f;
  std::vector<TLVertex> v = {
      Vertex(0, 0, 0.5f, rhwL, 0xFFFFFFFF, 0, 0), Vertex(64, 0, 0.5f, rhwR, 0xFFFFFFFF, 1, 0),
      Vertex(64, 8, 0.5f, rhwR, 0xFFFFFFFF, 1, 1), Vertex(0, 8, 0.5f, rhwL, 0xFFFFFFFF, 0, 1)};
  // The two triangles share the diagonal from vertex 0 to vertex 2, and the tested row crosses it,
  // so both have to agree on the mapping.
  ASSERT_EQ(rig.Draw(D3DPT_TRIANGLELIST, v, {0, 1, 2, 0, 2, 3}), DD_OK);
  for (int x : {0, 8, 16, 32, 48, 63}) {
    const double s = x / 64.0;
    // u times rhw and rhw itself change evenly across the screen, and their quotient is the true
    // u. At x = 32 that is 0.125 / 0.625 = 0.2, column 51, which is why the later limit of 60
    // rules out an even mapping.
    const double u = (s * rhwR) / ((1 - s) * rhwL + s * rhwR);
    const int expected = int(std::floor(u * 256));
    const int got = int(Chan(rig.Pixel(x, 3), 0));
    EXPECT_NEAR(got, expected, 1) << "x " << x;
  }
  // Affine mapping would put column 128 at x = 32; perspective puts it far to the right.
  EXPECT_LT(Chan(rig.Pixel(32, 3), 0), 60u);
  // With perspective off, the same vertices have to give the even mapping, with column 128 in the
  // middle.
  rig.State(D3DRENDERSTATE_TEXTUREPERSPECTIVE, 0);
  rig.Draw(D3DPT_TRIANGLELIST, v, {0, 1, 2, 0, 2, 3});
  EXPECT_NEAR(int(Chan(rig.Pixel(32, 3), 0)), 128, 1);
}

// One plain colour per level, so a pixel's colour names the level it was sampled from. The table
// ends at level 6, and larger textures would need more entries.
uint32_t LevelColours(int level, int, int) {
  static const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00,
                                     0xFF00FFFF, 0xFFFF00FF, 0xFF808080};
  return colours[level];
}

TEST_F(DeviceTest, PointMipSelectionAndMaxLevel) {
  Rig rig(64, 64, 32, 0);
  Ref<Surface> tex =
      test::MakeTexture(rig.dd.get(), 32, 32, test::ArgbFormat8888(), LevelColours, 6);
  Ref<Texture> t = test::TextureOf(tex.get());
  rig.device->SetTexture(0, t.get());
  rig.Stage(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  rig.Stage(D3DTSS_MIPFILTER, D3DTFP_POINT);
  struct Case {
    float size;  // on-screen size of the 32 x 32 texture
    uint32_t maxLevel, colour;
  };
  // Shrinking 32 texels to 16 pixels skips two texels per pixel and selects level 1, green; each
  // further halving goes one level down. A maxLevel of 2 forbids the finer levels, so a quad at
  // full size shows blue. A maxLevel of 9 is past the end and gives the last of the six levels,
  // magenta.
  const Case cases[] = {
      {64, 0, 0xFFFF0000}, {32, 0, 0xFFFF0000}, {16, 0, 0xFF00FF00}, {8, 0, 0xFF0000FF},
      {4, 0, 0xFFFFFF00},  {32, 2, 0xFF0000FF}, {2, 9, 0xFFFF00FF},
  };
  for (const Case& c : cases) {
    rig.Stage(D3DTSS_MAXMIPLEVEL, c.maxLevel);
    rig.Clear(0);
    rig.DrawQuad(0, 0, c.size, c.size, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(rig.Pixel(0, 0), c.colour) << c.size << " " << c.maxLevel;
  }
  // Without a mip filter the full-sized level is used, even for a quad of 4 pixels that chose
  // level 3 above.
  rig.Stage(D3DTSS_MIPFILTER, D3DTFP_NONE);
  rig.Stage(D3DTSS_MAXMIPLEVEL, 0);
  rig.DrawQuad(0, 0, 4, 4, 0.5f, 0xFFFFFFFF);
  EXPECT_EQ(rig.Pixel(0, 0), 0xFFFF0000u);
}

TEST_F(DeviceTest, TextureFormatsSampleAsArgb) {
  struct Case {
    PixelFormat pf;
    uint32_t in, out;
  };
  // Short channels are widened by repeating their top bits. In 565, green 0x80 is kept as 32 and
  // returns as 128 + 2 = 0x82; in 4444, 0x4 returns as 0x44. A format without alpha reads as
  // opaque, and the single alpha bit of 1555 gives 0 here.
  const Case cases[] = {
      {test::Format565(), 0xFFFF8040, 0xFFFF8242},
      {test::Format1555(), 0x00FF8040, 0x00FF8442},
      {test::Format4444(), 0x80FF8040, 0x88FF8844},
      {test::ArgbFormat8888(), 0x12345678, 0x12345678},
  };
  for (const Case& c : cases) {
    Rig rig(2, 2, 32, 0);
    // A static variable can be read by the lambda below without a capture. It must be set before
    // MakeTexture asks for the texel.
    static uint32_t value;
    value = c.in;
    Ref<Surface> tex =
        test::MakeTexture(rig.dd.get(), 1, 1, c.pf, [](int, int, int) { return value; });
    Ref<Texture> t = test::TextureOf(tex.get());
    rig.device->SetTexture(0, t.get());
    rig.Stage(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    rig.Stage(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    rig.DrawQuad(0, 0, 2, 2, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(rig.Pixel(0, 0), c.out) << std::hex << c.in;
  }
  // Palette indices through the palette set on the surface.
  {
    Rig rig(2, 2, 32, 0);
    Ref<Surface> tex = OnePalettedTexel(rig);
    ASSERT_TRUE(tex);
    PaletteEntry entries[256] = {};
    // Only entry 7 has a colour, with red first, so sampling any other index would give black
    // instead of 0x123456.
    entries[7] = {0x12, 0x34, 0x56, 0};
    Ref<Palette> pal;
    rig.dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, pal.put());
    tex->SetPalette(pal.get());
    SurfaceDesc lk;
    tex->Lock(nullptr, &lk, DDLOCK_WAIT);
    *static_cast<uint8_t*>(lk.surface) = 7;
    tex->Unlock(nullptr);
    Ref<Texture> t = test::TextureOf(tex.get());
    rig.device->SetTexture(0, t.get());
    rig.Stage(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    rig.DrawQuad(0, 0, 2, 2, 0.5f, 0xFFFFFFFF);
    // The alpha is masked off because only the palette's colour is being checked.
    EXPECT_EQ(rig.Pixel(0, 0) & 0xFFFFFF, 0x123456u);
  }
  // The device offers the formats the texture classes look for.
  Rig rig(2, 2, 32, 0);
  int offered = 0;
  // Returning true asks for the next format, so the callback sees the whole list. Adding a format
  // to the device means changing the count below.
  rig.device->EnumTextureFormats([&](const PixelFormat&) {
    ++offered;
    return true;
  });
  EXPECT_EQ(offered, 6);
}

// A texture changed between two draws of one frame: the first draw keeps the picture it was
// drawn with and the second samples the new one, whether the texels, the palette set on the
// surface or that palette's entries changed.
TEST_F(DeviceTest, ATextureChangedBetweenDrawsIsSampledAsItIsAtEachDraw) {
  // The sampled colour can change in three ways: another index in the texel, another colour in the
  // same palette, or another palette on the surface.
  enum class Change { Texels, PaletteEntries, Palette };
  const struct {
    Change change;
    uint32_t second;
  } cases[] = {
      {Change::Texels, 0x654321},
      {Change::PaletteEntries, 0x998877},
      {Change::Palette, 0xAABBCC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.change));
    Rig rig(4, 2, 32, 0);
    Ref<Surface> tex = OnePalettedTexel(rig);
    ASSERT_TRUE(tex);
    PaletteEntry entries[256] = {};
    entries[7] = {0x12, 0x34, 0x56, 0};
    entries[9] = {0x65, 0x43, 0x21, 0};
    Ref<Palette> pal, other;
    rig.dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, pal.put());
    // The array is reused for the second palette, so the test relies on CreatePalette having
    // copied the entries for the first; entry 7 of that one must stay 0x123456.
    entries[7] = {0xAA, 0xBB, 0xCC, 0};
    rig.dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, other.put());
    tex->SetPalette(pal.get());
    // ASSERT leaves only this lambda, not the test, when the lock fails. Unlock is what marks the
    // surface as changed.
    const auto setTexel = [&tex](uint8_t index) {
      SurfaceDesc lk;
      ASSERT_EQ(tex->Lock(nullptr, &lk, DDLOCK_WAIT), DD_OK);
      *static_cast<uint8_t*>(lk.surface) = index;
      tex->Unlock(nullptr);
    };
    setTexel(7);
    Ref<Texture> t = test::TextureOf(tex.get());
    rig.device->SetTexture(0, t.get());
    rig.Stage(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // Twice: the second draw finds the picture current without looking at it again.
    rig.DrawQuad(0, 0, 2, 2, 0.5f, 0xFFFFFFFF);
    rig.DrawQuad(0, 0, 2, 2, 0.5f, 0xFFFFFFFF);
    switch (c.change) {
      case Change::Texels: setTexel(9); break;
      case Change::PaletteEntries: {
        const PaletteEntry e{0x99, 0x88, 0x77, 0};
        // This change goes through the palette and calls no method of the surface, so the device
        // has to notice it by way of the palette.
        ASSERT_EQ(pal->SetEntries(7, 1, &e), DD_OK);
        break;
      }
      case Change::Palette: tex->SetPalette(other.get()); break;
    }
    // Drawn to the right of the earlier quads, so both pictures are in the target when the pixels
    // are read.
    rig.DrawQuad(2, 0, 4, 2, 0.5f, 0xFFFFFFFF);
    // Read only after the change and the last draw, so a first draw that sampled late would show
    // the new colour here.
    EXPECT_EQ(rig.Pixel(0, 0) & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(rig.Pixel(2, 0) & 0xFFFFFF, c.second);
  }
}

TEST_F(DeviceTest, SharedEdgesAreDrawnOnceAndCullingFollowsWinding) {
  Rig rig(16, 16, 32, 0);
  rig.Clear(0);
  rig.Stage(D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  rig.State(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  rig.State(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
  // Adding source and destination makes a pixel drawn twice come out as 0x80 per channel and one
  // drawn once as 0x40, so overlap along shared edges is visible.
  rig.State(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
  // A fan of triangles around an inner point at fractional coordinates.
  std::vector<TLVertex> v = {
      Vertex(7.3f, 6.6f, 0.5f, 1, 0xFF404040), Vertex(1.2f, 0.7f, 0.5f, 1, 0xFF404040),
      Vertex(14.5f, 2.25f, 0.5f, 1, 0xFF404040), Vertex(13.9f, 15.1f, 0.5f, 1, 0xFF404040),
      Vertex(0.6f, 12.8f, 0.5f, 1, 0xFF404040)};
  // The last triangle returns to vertex 1 and closes the ring, so each edge at the inner point is
  // shared by two triangles.
  ASSERT_EQ(rig.Draw(D3DPT_TRIANGLELIST, v, {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1}), DD_OK);
  int covered = 0;
  for (uint32_t p : rig.Pixels()) {
    EXPECT_TRUE(p == 0 || p == 0xFF404040) << std::hex << p;
    covered += p != 0;
  }
  // Guards against an empty picture, which the loop above would accept.
  EXPECT_GT(covered, 100);
  // Winding: (0,0) (8,0) (0,8) is clockwise on the screen.
  std::vector<TLVertex> tri = {Vertex(0, 0, 0.5f, 1, 0xFFFFFFFF), Vertex(8, 0, 0.5f, 1, 0xFFFFFFFF),
                               Vertex(0, 8, 0.5f, 1, 0xFFFFFFFF)};
  rig.State(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
  for (uint32_t cull : {D3DCULL_CW, D3DCULL_CCW}) {
    rig.Clear(0);
    rig.State(D3DRENDERSTATE_CULLMODE, cull);
    rig.Draw(D3DPT_TRIANGLELIST, tri, {0, 1, 2});
    // The triangle is clockwise, so culling CW removes it and culling CCW leaves it.
    EXPECT_EQ(rig.Pixel(1, 1) != 0, cull == D3DCULL_CCW);
  }
}

TEST_F(DeviceTest, LineListsAndTheLastPixel) {
  Rig rig(16, 16, 32, 0);
  rig.Stage(D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  std::vector<TLVertex> v = {Vertex(2, 3, 0.5f, 1, 0xFFFF0000), Vertex(10, 3, 0.5f, 1, 0xFF0000FF),
                             Vertex(5, 5, 0.5f, 1, 0xFFFFFFFF), Vertex(5, 12, 0.5f, 1, 0xFFFFFFFF)};
  // The render state decides whether a line's end point is drawn, so pixels 10 and 12 at the two
  // ends are the only expectations that depend on it.
  for (uint32_t last : {1u, 0u}) {
    rig.Clear(0);
    rig.State(D3DRENDERSTATE_LASTPIXEL, last);
    ASSERT_EQ(rig.Draw(D3DPT_LINELIST, v, {0, 1, 2, 3}), DD_OK);
    EXPECT_EQ(rig.Pixel(1, 3), 0u);
    EXPECT_EQ(rig.Pixel(2, 3), 0xFFFF0000u);
    // Pixel 6 is 4 of 8 steps along the line, so red and blue are both 127.5, cut to 0x7F.
    EXPECT_EQ(rig.Pixel(6, 3), 0xFF7F007Fu);  // halfway: red and blue mixed
    EXPECT_EQ(rig.Pixel(10, 3) != 0, last == 1);
    EXPECT_EQ(rig.Pixel(5, 11), 0xFFFFFFFFu);
    EXPECT_EQ(rig.Pixel(5, 12) != 0, last == 1);
    EXPECT_EQ(rig.Pixel(6, 8), 0u);
  }
  // A line from far outside the guard band only walks its visible part.
  rig.Clear(0);
  std::vector<TLVertex> far = {Vertex(-1000000, 7, 0.5f, 1, 0xFFFFFFFF),
                               Vertex(1000000, 7, 0.5f, 1, 0xFFFFFFFF)};
  rig.Draw(D3DPT_LINELIST, far, {0, 1});
  for (int x = 0; x < 16; ++x) EXPECT_EQ(rig.Pixel(x, 7), 0xFFFFFFFFu) << x;
  // Strips, fans and points.
  rig.Clear(0);
  std::vector<TLVertex> q = {Vertex(0, 0, 0.5f, 1, 0xFF00FF00), Vertex(4, 0, 0.5f, 1, 0xFF00FF00),
                             Vertex(0, 4, 0.5f, 1, 0xFF00FF00), Vertex(4, 4, 0.5f, 1, 0xFF00FF00)};
  // DrawPrimitive is called directly here and works only inside a scene, so the test opens and
  // closes one itself.
  rig.device->BeginScene();
  EXPECT_EQ(rig.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, q.data(), 4, 0), DD_OK);
  std::vector<TLVertex> fan = {
      Vertex(8, 8, 0.5f, 1, 0xFFFF0000), Vertex(12, 8, 0.5f, 1, 0xFFFF0000),
      Vertex(12, 12, 0.5f, 1, 0xFFFF0000), Vertex(8, 12, 0.5f, 1, 0xFFFF0000)};
  EXPECT_EQ(rig.device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_TLVERTEX, fan.data(), 4, 0), DD_OK);
  std::vector<TLVertex> pts = {Vertex(14.2f, 1.7f, 0.5f, 1, 0xFF0000FF)};
  EXPECT_EQ(rig.device->DrawPrimitive(D3DPT_POINTLIST, D3DFVF_TLVERTEX, pts.data(), 1, 0), DD_OK);
  rig.device->EndScene();
  // The strip and the fan each cover a 4 x 4 square. Counting over the whole target shows that
  // right and bottom edges are left out and that the inner diagonals leave no gaps.
  int green = 0, red = 0;
  for (uint32_t p : rig.Pixels()) {
    green += p == 0xFF00FF00u;
    red += p == 0xFFFF0000u;
  }
  EXPECT_EQ(green, 16);
  EXPECT_EQ(red, 16);
  // The point at (14.2, 1.7) lands on the nearest pixel, as pixel centres are at whole
  // coordinates.
  EXPECT_EQ(rig.Pixel(14, 2), 0xFF0000FFu);
  // A diagonal line steps one pixel in each direction.
  rig.Clear(0);
  std::vector<TLVertex> d = {Vertex(0, 0, 0.5f, 1, 0xFFFFFFFF), Vertex(8, 8, 0.5f, 1, 0xFFFFFFFF)};
  rig.Draw(D3DPT_LINELIST, d, {0, 1});
  // Stops at 7 because the last-pixel state is still 0 from the loop above, which leaves the end
  // point (8,8) undrawn.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(rig.Pixel(i, i), 0xFFFFFFFFu) << i;
  EXPECT_EQ(rig.Pixel(1, 0), 0u);
}

TEST_F(DeviceTest, ClearsCutToTheViewport) {
  // A 16-bit target is enough for the colours compared on it, because channels of 0 or 255 come
  // back exactly.
  Rig rig(8, 8, 16, 16);
  rig.Clear(0xFF0000FF, 0.9999f);
  // Multiplied by 65536 the depth is 65529.4, while 65535 with rounding to nearest would give
  // 65528, so this check reacts to a change in how depth is scaled or rounded.
  EXPECT_EQ(rig.Depth(3, 3), 65529u);  // 0.9999 of the 16-bit range
  EXPECT_EQ(rig.Pixel(3, 3), 0xFF0000FFu);
  ViewportDesc vp;
  vp.x = 2;
  vp.y = 2;
  vp.width = 4;
  vp.height = 4;
  rig.viewport->SetViewport2(vp);
  // Covers the whole target, so whatever stays blue was kept by the viewport, which spans pixels 2
  // to 5 in both directions.
  const Rect all{0, 0, 8, 8};
  ASSERT_EQ(rig.viewport->Clear2(1, &all, D3DCLEAR_TARGET, 0xFFFF0000, 0, 0), DD_OK);
  EXPECT_EQ(rig.Pixel(1, 1), 0xFF0000FFu);
  EXPECT_EQ(rig.Pixel(2, 2), 0xFFFF0000u);
  EXPECT_EQ(rig.Pixel(6, 6), 0xFF0000FFu);
  // Drawing is cut to the viewport too.
  rig.Stage(D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  rig.State(D3DRENDERSTATE_ZENABLE, 0);
  rig.DrawQuad(-100, -100, 100, 100, 0.5f, 0xFF00FF00);
  EXPECT_EQ(rig.Pixel(1, 1), 0xFF0000FFu);
  EXPECT_EQ(rig.Pixel(5, 5), 0xFF00FF00u);
  Rig noZ(4, 4, 32, 0);
  // Asking for a depth clear without a depth buffer is an error, even though the request includes
  // the colour as well.
  EXPECT_EQ(noZ.viewport->Clear2(1, &all, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0),
            D3DERR_ZBUFFER_NOTPRESENT);
  // The 8 x 8 rectangle is larger than this 4 x 4 target and is accepted; the clear is cut to fit.
  EXPECT_EQ(noZ.viewport->Clear2(1, &all, D3DCLEAR_TARGET, 0xFF112233, 1, 0), DD_OK);
  EXPECT_EQ(noZ.Pixel(0, 0), 0xFF112233u);
}

TEST_F(DeviceTest, BadInputIsRefusedOrDroppedSafely) {
  Rig rig(8, 8, 32, 16);
  rig.Clear(0);
  std::vector<TLVertex> v = {Vertex(0, 0, 0.5f, 1, 0xFFFFFFFF), Vertex(8, 0, 0.5f, 1, 0xFFFFFFFF),
                             Vertex(0, 8, 0.5f, 1, 0xFFFFFFFF)};
  // Three vertices allow the indices 0 to 2, so index 3 refuses the whole call, and the pixel
  // check after it shows that nothing was drawn.
  EXPECT_EQ(rig.Draw(D3DPT_TRIANGLELIST, v, {0, 1, 3}), DDERR_INVALIDPARAMS);
  EXPECT_EQ(rig.Pixel(1, 1), 0u);
  // Vertices far outside, infinite or not a number draw nothing and touch no memory.
  std::vector<TLVertex> wild = {Vertex(-1e30f, 0, 0.5f, 1, 0xFFFFFFFF),
                                Vertex(NAN, 5, 0.5f, 1, 0xFFFFFFFF),
                                Vertex(INFINITY, 8, 0.5f, 1, 0xFFFFFFFF)};
  EXPECT_EQ(rig.Draw(D3DPT_TRIANGLELIST, wild, {0, 1, 2}), DD_OK);
  // Within the guard band the triangle is cut to the target.
  std::vector<TLVertex> big = {Vertex(-5000, -5000, 0.5f, 1, 0xFFFFFFFF),
                               Vertex(9000, -10, 2.0f, 1, 0xFFFFFFFF),
                               Vertex(-10, 9000, -3.0f, 1, 0xFFFFFFFF)};
  EXPECT_EQ(rig.Draw(D3DPT_TRIANGLELIST, big, {0, 1, 2}), DD_OK);
  // The corners reach far beyond the target on all sides, and two of the depths lie outside 0 to
  // 1, yet the target's last pixel must be covered.
  EXPECT_EQ(rig.Pixel(7, 7), 0xFFFFFFFFu);
  // Called without BeginScene, so a valid list is refused for that reason alone. The temporary
  // index vector lives until the call returns.
  EXPECT_EQ(rig.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v.data(), 3,
                                             std::vector<uint16_t>{0, 1, 2}.data(), 3, 0),
            D3DERR_SCENE_NOT_IN_SCENE);
  // This too runs outside a scene, but the vertex format is reported, so the device must check the
  // format before the scene.
  EXPECT_EQ(rig.device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_XYZRHW, v.data(), 3, 0),
            D3DERR_INVALIDVERTEXFORMAT);
}

TEST_F(DeviceTest, SceneAndDeviceFailurePaths) {
  Rig rig(4, 4, 32, 0);
  // A lost target blocks BeginScene until Restore, and the failed attempt must not leave a scene
  // open, or the next BeginScene would not return DD_OK.
  testing::LoseSurface(rig.target.get());
  EXPECT_EQ(rig.device->BeginScene(), DDERR_SURFACELOST);
  rig.target->Restore();
  ASSERT_EQ(rig.device->BeginScene(), DD_OK);
  // The refused second call leaves the first scene open, so one EndScene succeeds and the next
  // fails.
  EXPECT_EQ(rig.device->BeginScene(), D3DERR_SCENE_IN_SCENE);
  EXPECT_EQ(rig.device->EndScene(), DD_OK);
  EXPECT_EQ(rig.device->EndScene(), D3DERR_SCENE_NOT_IN_SCENE);
  testing::InjectFailure(testing::Op::BeginScene, DDERR_GENERIC);
  EXPECT_EQ(rig.device->BeginScene(), DDERR_GENERIC);
  // Device creation: a failing first type, a surface without the 3D caps, a palettised one.
  testing::InjectFailure(testing::Op::CreateDevice, DDERR_GENERIC);
  Ref<Device> dev;
  EXPECT_EQ(rig.d3d->CreateDevice(DeviceType::Hal, rig.target.get(), dev.put()), DDERR_GENERIC);
  // The same call succeeds with another device type because the injected failure was used up by
  // the attempt before it.
  EXPECT_EQ(rig.d3d->CreateDevice(DeviceType::Rgb, rig.target.get(), dev.put()), DD_OK);
  SurfaceDesc d;
  d.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.caps = DDSCAPS_OFFSCREENPLAIN;
  d.width = d.height = 4;
  Ref<Surface> plain;
  rig.dd->CreateSurface(d, plain.put());
  Ref<Device> none;
  EXPECT_EQ(rig.d3d->CreateDevice(DeviceType::Hal, plain.get(), none.put()), DDERR_INVALIDPARAMS);
  DeviceDesc hal;
  rig.device->GetCaps(&hal, nullptr);
  EXPECT_TRUE(hal.textureOpCaps & D3DTEXOPCAPS_MODULATE2X);
  EXPECT_EQ(hal.triangleTextureCaps & D3DPTEXTURECAPS_SQUAREONLY, 0u);
  // A viewport outliving its device clears nothing.
  Ref<Viewport> vp;
  rig.d3d->CreateViewport(vp.put());
  dev->AddViewport(vp.get());
  // Drops the device while vp still holds the viewport, which must then report the missing device
  // rather than use it.
  dev.reset();
  const Rect all{0, 0, 4, 4};
  EXPECT_EQ(vp->Clear2(1, &all, D3DCLEAR_TARGET, 0, 0, 0), DDERR_INVALIDOBJECT);
}

}  // namespace
}  // namespace zw::display

namespace zw::display {
namespace {

uint32_t Noise(int, int x, int y) {
  // The multiplication wraps at 32 bits and scatters neighbouring values. The shift by 8 leaves 24
  // bits, so the alpha stays 0xFF.
  return 0xFF000000u | uint32_t((x * 73 + y * 151) * 2654435761u >> 8);
}

// With pixel centres at integer coordinates, a quad whose corners sit half a pixel up and left
// of the pixel grid maps texels 1:1, filtered or not (the renderer calibrates this offset).
TEST(DeviceMapping, HalfPixelOffsetMapsTexelsOneToOne) {
  // These tests use no fixture, so they reset the state themselves.
  testing::Reset();
  for (uint32_t filter : {D3DTFG_POINT, D3DTFG_LINEAR}) {
    test::Rig rig(256, 64, 32, 0);
    Ref<Surface> tex = test::MakeTexture(rig.dd.get(), 256, 256, test::ArgbFormat8888(), Noise);
    Ref<Texture> t = test::TextureOf(tex.get());
    rig.device->SetTexture(0, t.get());
    rig.Stage(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    rig.Stage(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    rig.Stage(D3DTSS_MAGFILTER, filter);
    rig.Stage(D3DTSS_MINFILTER, filter);
    const float rw = 1.0f / 256;
    // The quad shows the top 64 rows of the texture, with v ending at a quarter. The corner offset
    // puts pixel x at x + 0.5 texels, the centre of a texel, where linear filtering gives its
    // neighbours no weight.
    rig.DrawQuad(-0.5f, -0.5f, 255.5f, 63.5f, 0.5f, 0xFFFFFFFF, 0, 0, 256 * rw, 64 * rw);
    // Mismatches are counted, so a wrong offset gives one message per filter instead of thousands.
    int wrong = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 256; ++x) wrong += rig.Pixel(x, y) != (Noise(0, x, y) | 0xFF000000u);
    EXPECT_EQ(wrong, 0) << "filter " << filter;
  }
}

}  // namespace
}  // namespace zw::display

namespace zw::display {
namespace {

// A linear congruential generator whose state belongs to the caller, so a seed fixes the whole
// sequence. It returns the upper 31 bits, because the low bits of such a generator repeat quickly;
// bit 31 of the result is therefore always 0.
uint32_t Lcg(uint64_t& s) {
  s = s * 6364136223846793005ull + 1442695040888963407ull;
  return uint32_t(s >> 33);
}

// Level, column and row each get a channel of their own. With at most 4 levels and 8 columns the
// values stay below 256 and do not spill into the next channel.
uint32_t Mips(int level, int x, int y) {
  return 0x80000000u | uint32_t(level * 40) << 16 | uint32_t(x * 7) << 8 | uint32_t(y * 5);
}

// Random primitives in random states on odd-sized targets: every pixel written lies inside the
// buffers (the sanitizers watch), and the same seed gives the same picture.
TEST(DeviceRobustness, RandomPrimitivesStayInsideTheirBuffers) {
  testing::Reset();
  // Holds the two pictures of the first run one after the other, the 16-bit one first, for the
  // second run to compare with.
  std::vector<uint32_t> first;
  for (int run = 0; run < 2; ++run) {
    for (uint32_t bits : {16u, 32u}) {
      // Colour and depth sizes are crossed, 16-bit colour with 32-bit depth and the reverse, so a
      // mistaken pixel size in one buffer would not be hidden by the other. The odd sides make row
      // padding matter.
      test::Rig rig(37, 23, bits, bits == 16 ? 32 : 16);
      Ref<Surface> tex = test::MakeTexture(rig.dd.get(), 8, 4, test::ArgbFormat8888(), Mips, 4);
      Ref<Surface> npot = test::MakeTexture(rig.dd.get(), 5, 3, test::Format4444(), Mips);
      Ref<Texture> t1 = test::TextureOf(tex.get()), t2 = test::TextureOf(npot.get());
      // Seeded again for each target, so both runs draw the same sequence of primitives.
      uint64_t seed = 12345;
      auto coord = [&](float range) {
        // The random part runs from 0 to 2, so the result lies between -0.5 and 1.5 times the
        // range: a range of 120 gives -60 to 180, around and across a 37 x 23 target.
        return (float(Lcg(seed) % 20001) / 10000.0f - 0.5f) * range;
      };
      for (int i = 0; i < 300; ++i) {
        const uint32_t r = Lcg(seed);
        // One number supplies all the states through its bit fields. A quarter of the draws have
        // no texture, a quarter use the 5 x 3 one and half use the one with mip levels.
        rig.device->SetTexture(0, (r & 3) == 0 ? nullptr : ((r & 3) == 1 ? t2.get() : t1.get()));
        rig.State(D3DRENDERSTATE_ZENABLE, (r >> 2) & 1);
        // The 1 added here and below keeps the values within Direct3D's enumerations, which start
        // at 1; the remainder 0 to 7 becomes one of the eight compare functions.
        rig.State(D3DRENDERSTATE_ZFUNC, 1 + (r >> 3) % 8);
        rig.State(D3DRENDERSTATE_ZWRITEENABLE, (r >> 6) & 1);
        rig.State(D3DRENDERSTATE_ALPHABLENDENABLE, (r >> 7) & 1);
        rig.State(D3DRENDERSTATE_SRCBLEND, 1 + (r >> 8) % 14);
        rig.State(D3DRENDERSTATE_DESTBLEND, 1 + (r >> 12) % 14);
        rig.State(D3DRENDERSTATE_FOGENABLE, (r >> 16) & 1);
        rig.State(D3DRENDERSTATE_ALPHATESTENABLE, (r >> 17) & 1);
        rig.State(D3DRENDERSTATE_ALPHAREF, (r >> 18) & 255);
        rig.State(D3DRENDERSTATE_SHADEMODE, 1 + ((r >> 26) & 1));
        rig.Stage(D3DTSS_COLOROP, 1 + (r >> 27) % 7);
        rig.Stage(D3DTSS_ADDRESSU, 1 + (r >> 21) % 3);
        rig.Stage(D3DTSS_ADDRESSV, 1 + (r >> 23) % 3);
        rig.Stage(D3DTSS_MAGFILTER, 1 + ((r >> 25) & 1));
        rig.Stage(D3DTSS_MINFILTER, 1 + ((r >> 24) & 1));
        rig.Stage(D3DTSS_MIPFILTER, 1 + (r >> 28) % 3);
        // Bit 30 is the highest the generator can set, so about half the primitives lie near the
        // target and half spread over thousands of pixels, which exercises the cutting at its
        // edges.
        const float range = (r >> 30) ? 120.0f : 5000.0f;
        std::vector<TLVertex> v;
        for (int k = 0; k < 3; ++k) {
          // About one vertex in eight gets a value from -3 to 1, often negative, as for points
          // behind the viewer. The others lie between 0.05 and about 2.05.
          const float rhw =
              (Lcg(seed) % 8 == 0) ? -coord(2.0f) : 0.05f + float(Lcg(seed) % 1000) / 500.0f;
          // C++ leaves the order in which arguments are evaluated open, so the primitives may
          // differ between compilers. The test compares two runs of one build and stores no
          // picture.
          v.push_back(test::Vertex(coord(range), coord(range), coord(3.0f), rhw, Lcg(seed),
                                   coord(40.0f), coord(40.0f), Lcg(seed)));
        }
        // A line list uses the first two of the three vertices, so its index list is shorter.
        const uint32_t type = (r % 5 == 0) ? D3DPT_LINELIST : D3DPT_TRIANGLELIST;
        ASSERT_EQ(rig.Draw(type, v,
                           type == D3DPT_LINELIST ? std::vector<uint16_t>{0, 1}
                                                  : std::vector<uint16_t>{0, 1, 2}),
                  DD_OK);
      }
      const std::vector<uint32_t> pixels = rig.Pixels();
      // The second run compares instead of storing: its 16-bit picture starts at 0 and its 32-bit
      // one after the 37 * 23 = 851 pixels before it.
      if (run == 0) first.insert(first.end(), pixels.begin(), pixels.end());
      else
        EXPECT_TRUE(
            std::equal(pixels.begin(), pixels.end(), first.begin() + (bits == 16 ? 0 : 37 * 23)))
            << bits;
    }
  }
}

}  // namespace
}  // namespace zw::display
