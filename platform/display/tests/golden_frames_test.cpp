// Whole frames compared with golden images (see display_test_util.h for rewriting them), and the
// specialised pixel paths checked against the general one.
#include <gtest/gtest.h>

#include "platform/display/display_testing.h"
#include "platform/display/tests/display_test_util.h"

namespace zw::display {
namespace {

using test::Rig;
using test::Vertex;

uint32_t Checker(int, int x, int y) {
  // 16 x 16 texels: 4 x 4 squares of two colours, alpha falling off towards the corners.
  const bool light = ((x >> 2) ^ (y >> 2)) & 1;
  const int dx = x - 8, dy = y - 8;
  const uint32_t a = uint32_t(std::max(0, 255 - (dx * dx + dy * dy) * 4));
  return (a << 24) | (light ? 0xF0D070u : 0x3050A0u);
}

// The blend modes of the renderer's textures over a striped background.
void DrawBlendModes(Rig& rig) {
  rig.Clear(0xFF000000);
  rig.Stage(D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  rig.State(D3DRENDERSTATE_ZENABLE, 0);
  for (int i = 0; i < 8; ++i)
    rig.DrawQuad(float(i * 8), 0, float(i * 8 + 4), 64, 0.5f, 0xFF20A040 + uint32_t(i) * 0x101010);
  Ref<Surface> tex = test::MakeTexture(rig.dd.get(), 16, 16, test::ArgbFormat8888(), Checker);
  Ref<Texture> t = test::TextureOf(tex.get());
  rig.device->SetTexture(0, t.get());
  struct Mode {
    uint32_t src, dst, enable, op;
  };
  const Mode modes[] = {
      {D3DBLEND_ONE, D3DBLEND_ZERO, 0, D3DTOP_MODULATE},
      {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 1, D3DTOP_MODULATE},
      {D3DBLEND_DESTCOLOR, D3DBLEND_ZERO, 1, D3DTOP_MODULATE},
      {D3DBLEND_ONE, D3DBLEND_ONE, 1, D3DTOP_MODULATE},
      {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 1, D3DTOP_MODULATE2X},
      {D3DBLEND_DESTCOLOR, D3DBLEND_SRCCOLOR, 1, D3DTOP_MODULATE},
  };
  for (int i = 0; i < 6; ++i) {
    rig.State(D3DRENDERSTATE_SRCBLEND, modes[i].src);
    rig.State(D3DRENDERSTATE_DESTBLEND, modes[i].dst);
    rig.State(D3DRENDERSTATE_ALPHABLENDENABLE, modes[i].enable);
    rig.Stage(D3DTSS_COLOROP, modes[i].op);
    const float x = float((i % 3) * 21), y = float((i / 3) * 32);
    rig.DrawQuad(x + 0.5f, y + 2.5f, x + 20.5f, y + 30.5f, 0.5f, 0xFFC0C0C0, 0, 0, 1.25f, 1.5f);
  }
}

// A fogged perspective floor, a tilted wall cutting into it, an alpha-tested sprite, an additive
// triangle and lines.
void Draw3DScene(Rig& rig) {
  rig.Clear(0xFF102030, 1.0f);
  Ref<Surface> tex = test::MakeTexture(rig.dd.get(), 16, 16, test::ArgbFormat8888(), Checker);
  Ref<Texture> t = test::TextureOf(tex.get());
  rig.device->SetTexture(0, t.get());
  rig.State(D3DRENDERSTATE_ZENABLE, 1);
  rig.State(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
  rig.State(D3DRENDERSTATE_FOGCOLOR, 0xFF8090A0);
  rig.State(D3DRENDERSTATE_FOGENABLE, 1);
  rig.Stage(D3DTSS_MAGFILTER, D3DTFG_LINEAR);
  rig.Stage(D3DTSS_MINFILTER, D3DTFN_LINEAR);
  // Floor: near edge at the bottom (depth 1), far edge at the horizon (depth 8).
  std::vector<TLVertex> floor = {Vertex(20, 24, 0.9f, 1 / 8.f, 0xFFFFFFFF, 0, 0, 0x30000000),
                                 Vertex(44, 24, 0.9f, 1 / 8.f, 0xFFFFFFFF, 4, 0, 0x30000000),
                                 Vertex(70, 64, 0.1f, 1.f, 0xFFFFFFFF, 4, 4, 0xFF000000),
                                 Vertex(-6, 64, 0.1f, 1.f, 0xFFFFFFFF, 0, 4, 0xFF000000)};
  ASSERT_EQ(rig.Draw(D3DPT_TRIANGLELIST, floor, {0, 1, 2, 0, 2, 3}), DD_OK);
  rig.State(D3DRENDERSTATE_FOGENABLE, 0);
  rig.Stage(D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  std::vector<TLVertex> wall = {
      Vertex(8, 10, 0.2f, 1, 0xFFC04040), Vertex(40, 20, 0.2f, 1, 0xFF40C040),
      Vertex(40, 60, 0.8f, 1, 0xFF4040C0), Vertex(8, 50, 0.8f, 1, 0xFFC0C040)};
  ASSERT_EQ(rig.Draw(D3DPT_TRIANGLELIST, wall, {0, 1, 2, 0, 2, 3}), DD_OK);
  rig.Stage(D3DTSS_COLOROP, D3DTOP_MODULATE);
  rig.Stage(D3DTSS_MAGFILTER, D3DTFG_POINT);
  rig.State(D3DRENDERSTATE_ALPHATESTENABLE, 1);
  rig.State(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  rig.State(D3DRENDERSTATE_ALPHAREF, 128);
  rig.DrawQuad(36, 4, 60, 28, 0.3f, 0xFFFFFFFF);
  rig.State(D3DRENDERSTATE_ALPHATESTENABLE, 0);
  rig.State(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  rig.State(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
  rig.State(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
  rig.Stage(D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  std::vector<TLVertex> glow = {Vertex(2, 2, 0.05f, 1, 0xFF600000),
                                Vertex(30, 6, 0.05f, 1, 0xFF006000),
                                Vertex(14, 30, 0.05f, 1, 0xFF000060)};
  ASSERT_EQ(rig.Draw(D3DPT_TRIANGLELIST, glow, {0, 1, 2}), DD_OK);
  rig.State(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
  std::vector<TLVertex> lines = {
      Vertex(0, 63, 0.0f, 1, 0xFFFFFF00), Vertex(63, 40, 0.0f, 1, 0xFF00FFFF),
      Vertex(50, 0, 0.95f, 1, 0xFFFFFFFF), Vertex(58, 63, 0.95f, 1, 0xFFFF00FF)};
  ASSERT_EQ(rig.Draw(D3DPT_LINELIST, lines, {0, 1, 2, 3}), DD_OK);
}

// The blend modes and the 3D scene, each drawn with the device as it is set, against their
// golden pictures.
void ExpectBothGoldenScenes(uint32_t bits) {
  const std::string depth = std::to_string(bits);
  {
    Rig rig(64, 64, bits, 16);
    DrawBlendModes(rig);
    test::ExpectGolden("blend_modes_" + depth, 64, 64, rig.Pixels());
  }
  {
    Rig rig(64, 64, bits, 16);
    Draw3DScene(rig);
    test::ExpectGolden("scene_3d_" + depth, 64, 64, rig.Pixels());
  }
}

class GoldenFrames : public ::testing::TestWithParam<uint32_t> {
 protected:
  void SetUp() override { testing::Reset(); }
};

TEST_P(GoldenFrames, BlendModes) {
  Rig rig(64, 64, GetParam(), 16);
  DrawBlendModes(rig);
  test::ExpectGolden("blend_modes_" + std::to_string(GetParam()), 64, 64, rig.Pixels());
}

TEST_P(GoldenFrames, ZTestedFoggedAlphaTestedScene) {
  Rig rig(64, 64, GetParam(), 16);
  Draw3DScene(rig);
  test::ExpectGolden("scene_3d_" + std::to_string(GetParam()), 64, 64, rig.Pixels());
}

TEST_P(GoldenFrames, SameFrameTwiceIsIdentical) {
  Rig a(64, 64, GetParam(), 32), b(64, 64, GetParam(), 32);
  Draw3DScene(a);
  Draw3DScene(b);
  EXPECT_EQ(a.Pixels(), b.Pixels());
}

// Every golden scene on 1, 2, 3 and every core, in bands of the automatic height, of one row and
// of seven rows, with and without the AVX2 paths: each time exactly the golden picture.
TEST_P(GoldenFrames, GoldenAtEveryThreadCountAndBandHeight) {
  for (int threads : test::ThreadCounts()) {
    for (int rows : {0, 1, 7}) {
      SCOPED_TRACE("threads " + std::to_string(threads) + ", band rows " + std::to_string(rows));
      SetDeviceThreads(threads);
      testing::SetDeviceBandRows(rows);
      testing::SetDeviceAvx2(rows != 7);
      ExpectBothGoldenScenes(GetParam());
    }
  }
  testing::Reset();
}

// Each primitive drawn at once, without the bands: the same golden pictures.
TEST_P(GoldenFrames, GoldenWhenDrawnWithoutBands) {
  SetDeviceThreads(1);
  testing::SetDeviceDirect(true);
  ExpectBothGoldenScenes(GetParam());
  testing::Reset();
}

// Bands cut into tiles of 1, 5 and 24 columns: a span cut at a tile edge gives the pixels of the
// whole span, so each time exactly the golden picture.
TEST_P(GoldenFrames, GoldenInTilesOfAnyWidth) {
  SetDeviceThreads(3);
  for (int columns : {1, 5, 24}) {
    for (int rows : {0, 7}) {
      SCOPED_TRACE("tile columns " + std::to_string(columns) + ", band rows " +
                   std::to_string(rows));
      testing::SetDeviceBandColumns(columns);
      testing::SetDeviceBandRows(rows);
      testing::SetDeviceAvx2(rows == 0);
      ExpectBothGoldenScenes(GetParam());
    }
  }
  testing::Reset();
}

INSTANTIATE_TEST_SUITE_P(Depths, GoldenFrames, ::testing::Values(16u, 32u));

// The specialised spans (modulate, source-alpha blending) must give exactly what the general
// span gives; BOTHSRCALPHA is the same blend taken through the general span.
TEST(PixelPaths, FastAndGeneralSpansAgree) {
  testing::Reset();
  for (uint32_t bits : {16u, 32u}) {
    for (uint32_t fog : {0u, 1u}) {
      Rig fast(64, 64, bits, 16), general(64, 64, bits, 16);
      for (Rig* rig : {&fast, &general}) {
        rig->State(D3DRENDERSTATE_FOGCOLOR, 0xFF8090A0);
        rig->State(D3DRENDERSTATE_FOGENABLE, fog);
        Draw3DScene(*rig);
        rig->State(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
        Ref<Surface> tex =
            test::MakeTexture(rig->dd.get(), 16, 16, test::ArgbFormat8888(), Checker);
        Ref<Texture> t = test::TextureOf(tex.get());
        rig->device->SetTexture(0, t.get());
        rig->Stage(D3DTSS_COLOROP, D3DTOP_MODULATE);
        rig->State(D3DRENDERSTATE_FOGENABLE, fog);
        if (rig == &fast) {
          rig->State(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
          rig->State(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
        } else {
          rig->State(D3DRENDERSTATE_SRCBLEND, D3DBLEND_BOTHSRCALPHA);
          rig->State(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ZERO);
        }
        std::vector<TLVertex> v = {Vertex(3, 5, 0.01f, 1, 0x90FF8040, 0, 0, 0x40000000),
                                   Vertex(60, 12, 0.01f, 0.5f, 0xFF40FF80, 3, 0, 0xC0000000),
                                   Vertex(30, 62, 0.01f, 0.25f, 0x208040FF, 1, 2, 0xFF000000)};
        rig->Draw(D3DPT_TRIANGLELIST, v, {0, 1, 2});
      }
      const std::vector<uint32_t> a = fast.Pixels(), b = general.Pixels();
      size_t differ = 0, first = 0;
      for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && differ++ == 0) first = i;
      }
      EXPECT_EQ(differ, 0u) << bits << " bits, fog " << fog << ": first at (" << first % 64 << ", "
                            << first / 64 << ") " << std::hex << a[first] << " against "
                            << b[first];
    }
  }
}

}  // namespace
}  // namespace zw::display
