// The device on several threads: the same picture, depth and pixel count as drawing each
// primitive at once, for every thread count and band height, with and without the AVX2 paths,
// and queued drawing finished before anything else reads or writes a surface.
#include <gtest/gtest.h>

#include <atomic>
#include <cfenv>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/display_testing.h"
#include "platform/display/draw_queue.h"
#include "platform/display/tests/display_test_util.h"
#include "platform/display/worker_pool.h"

namespace zw::display {
namespace {

using test::Rig;
using test::Vertex;

class ThreadedDevice : public ::testing::Test {
 protected:
  void SetUp() override { testing::Reset(); }
  void TearDown() override { testing::Reset(); }
};

uint32_t Lcg(uint64_t& s) {
  s = s * 6364136223846793005ull + 1442695040888963407ull;
  return uint32_t(s >> 33);
}

// A plain surface in system memory of w x h at the given depth, the kind a frame is copied to.
SurfaceDesc SystemMemoryDesc(int w, int h, uint32_t bits) {
  SurfaceDesc d;
  d.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  d.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  d.width = w;
  d.height = h;
  d.pixelFormat = test::RgbFormat(bits);
  return d;
}

// Triangles of a colour each with the given alpha, their corners within spread / 2 of a centre
// on a width x height area, at random depths.
void RandomTriangles(uint64_t& seed, int count, int width, int height, int spread, uint32_t alpha,
                     std::vector<TLVertex>* v, std::vector<uint16_t>* idx) {
  const float half = float(spread) / 2.0f;
  for (int t = 0; t < count; ++t) {
    const float cx = float(Lcg(seed) % uint32_t(width * 100)) / 100.0f,
                cy = float(Lcg(seed) % uint32_t(height * 100)) / 100.0f;
    const uint32_t colour = (Lcg(seed) & 0x00FFFFFFu) | alpha;
    for (int k = 0; k < 3; ++k) {
      v->push_back(Vertex(cx + float(Lcg(seed) % uint32_t(spread * 100)) / 100.0f - half,
                          cy + float(Lcg(seed) % uint32_t(spread * 100)) / 100.0f - half,
                          float(Lcg(seed) % 1000) / 999.0f, 1.0f, colour));
      idx->push_back(uint16_t(idx->size()));
    }
  }
}

uint32_t Mips(int level, int x, int y) {
  return 0x80000000u | uint32_t(level * 40) << 16 | uint32_t(x * 7) << 8 | uint32_t(y * 5);
}
uint32_t Stripes(int, int x, int y) { return ((x / 2 + y) & 1) ? 0xC0FFE0A0u : 0x4020A0F0u; }

struct Frame {
  std::vector<uint32_t> pixels;
  std::vector<uint8_t> depth;
  uint64_t shaded = 0;
};

std::vector<uint8_t> DepthBytes(Rig& rig) {
  SurfaceDesc d;
  EXPECT_EQ(rig.zbuffer->Lock(nullptr, &d, DDLOCK_READONLY), DD_OK);
  std::vector<uint8_t> out;
  const size_t row = size_t(rig.width) * (d.pixelFormat.bitCount / 8);
  for (int y = 0; y < rig.height; ++y) {
    const uint8_t* p = static_cast<const uint8_t*>(d.surface) + size_t(y) * d.pitch;
    out.insert(out.end(), p, p + row);
  }
  rig.zbuffer->Unlock(nullptr);
  return out;
}

// What the rig's device drew: its pixels, depths and shaded-pixel count.
Frame Capture(Rig& rig) {
  Frame f;
  f.shaded = rig.device->ShadedPixels();
  f.pixels = rig.Pixels();
  f.depth = DepthBytes(rig);
  return f;
}

// Random primitives of every type in random states, with clears and viewport changes between
// them and a texture rewritten halfway.
Frame RandomFrame(uint32_t bits, uint32_t zbits) {
  Rig rig(151, 97, bits, zbits);
  Ref<Surface> mips = test::MakeTexture(rig.dd.get(), 16, 8, test::ArgbFormat8888(), Mips, 4);
  Ref<Surface> npot = test::MakeTexture(rig.dd.get(), 5, 3, test::Format4444(), Mips);
  Ref<Texture> t1 = test::TextureOf(mips.get()), t2 = test::TextureOf(npot.get());
  rig.Clear(0xFF204060, 1.0f);
  uint64_t seed = 777;
  auto coord = [&](float range) { return (float(Lcg(seed) % 20001) / 10000.0f - 0.5f) * range; };
  const uint32_t types[] = {D3DPT_TRIANGLELIST, D3DPT_TRIANGLELIST, D3DPT_TRIANGLESTRIP,
                            D3DPT_TRIANGLEFAN,  D3DPT_LINELIST,     D3DPT_LINESTRIP,
                            D3DPT_POINTLIST};
  for (int i = 0; i < 240; ++i) {
    const uint32_t r = Lcg(seed);
    if (i == 120) {
      // New texels between draws: the draws before see the old picture, the ones after the new.
      SurfaceDesc lk;
      EXPECT_EQ(mips->Lock(nullptr, &lk, DDLOCK_WAIT), DD_OK);
      for (uint32_t y = 0; y < lk.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lk.surface) + y * lk.pitch);
        for (uint32_t x = 0; x < lk.width; ++x) row[x] = Stripes(0, int(x), int(y));
      }
      mips->Unlock(nullptr);
    }
    if (r % 17 == 0) {
      const Rect rc{int32_t(Lcg(seed) % 151), int32_t(Lcg(seed) % 97), int32_t(Lcg(seed) % 152),
                    int32_t(Lcg(seed) % 98)};
      rig.viewport->Clear2(1, &rc,
                           (Lcg(seed) & 1) ? D3DCLEAR_TARGET : (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER),
                           Lcg(seed), float(Lcg(seed) % 100) / 100.0f, 0);
      continue;
    }
    if (r % 23 == 0) {
      ViewportDesc vp;
      vp.x = Lcg(seed) % 60;
      vp.y = Lcg(seed) % 40;
      vp.width = 1 + Lcg(seed) % 120;
      vp.height = 1 + Lcg(seed) % 80;
      rig.viewport->SetViewport2(vp);
    }
    rig.device->SetTexture(0, (r & 3) == 0 ? nullptr : ((r & 3) == 1 ? t2.get() : t1.get()));
    rig.State(D3DRENDERSTATE_ZENABLE, (r >> 2) & 1);
    rig.State(D3DRENDERSTATE_ZFUNC, 1 + (r >> 3) % 8);
    rig.State(D3DRENDERSTATE_ZWRITEENABLE, (r >> 6) & 1);
    rig.State(D3DRENDERSTATE_ALPHABLENDENABLE, (r >> 7) & 1);
    rig.State(D3DRENDERSTATE_SRCBLEND, (r >> 8) & 1 ? D3DBLEND_SRCALPHA : 1 + (r >> 8) % 13);
    rig.State(D3DRENDERSTATE_DESTBLEND, (r >> 8) & 1 ? D3DBLEND_INVSRCALPHA : 1 + (r >> 12) % 13);
    rig.State(D3DRENDERSTATE_FOGENABLE, (r >> 16) & 1);
    rig.State(D3DRENDERSTATE_FOGCOLOR, 0xFF808890);
    rig.State(D3DRENDERSTATE_ALPHATESTENABLE, (r >> 17) & 1);
    rig.State(D3DRENDERSTATE_ALPHAREF, (r >> 18) & 255);
    rig.State(D3DRENDERSTATE_SHADEMODE, 1 + ((r >> 26) & 1));
    rig.State(D3DRENDERSTATE_CULLMODE, 1 + (r >> 9) % 3);
    rig.State(D3DRENDERSTATE_LASTPIXEL, (r >> 10) & 1);
    rig.Stage(D3DTSS_COLOROP, (r >> 27) & 1 ? D3DTOP_MODULATE : 1 + (r >> 27) % 7);
    rig.Stage(D3DTSS_ADDRESSU, 1 + (r >> 21) % 3);
    rig.Stage(D3DTSS_ADDRESSV, 1 + (r >> 23) % 3);
    rig.Stage(D3DTSS_MAGFILTER, 1 + ((r >> 25) & 1));
    rig.Stage(D3DTSS_MINFILTER, 1 + ((r >> 24) & 1));
    rig.Stage(D3DTSS_MIPFILTER, 1 + (r >> 28) % 3);
    const float range = (r >> 30) == 3 ? 900.0f : 180.0f;
    const uint32_t type = types[Lcg(seed) % 7];
    const int count = 3 + int(Lcg(seed) % 9);
    std::vector<TLVertex> v;
    std::vector<uint16_t> idx;
    const float cx = coord(200.0f) + 75.0f, cy = coord(140.0f) + 48.0f;
    for (int k = 0; k < count; ++k) {
      const float rhw = 0.05f + float(Lcg(seed) % 1000) / 400.0f;
      v.push_back(Vertex(cx + coord(range * 0.3f), cy + coord(range * 0.3f),
                         float(Lcg(seed) % 1000) / 999.0f, rhw, Lcg(seed), coord(6.0f), coord(6.0f),
                         Lcg(seed)));
      idx.push_back(uint16_t(k));
    }
    EXPECT_EQ(rig.Draw(type, v, idx), DD_OK);
  }
  return Capture(rig);
}

// Many small and thin triangles in the states the one-pass AVX2 runs draw (16- or 32-bit
// target, modulated wrapped texture, point-sampled or bilinear, or plain colour, source alpha
// or additive blending or none, any depth test, fog from each vertex's own factor, the alpha
// test with any comparison), some reaching past the target's right edge or outside the depth
// range.
Frame CommonStatesFrame(uint32_t bits, uint32_t zbits) {
  Rig rig(151, 97, bits, zbits);
  Ref<Surface> tex = test::MakeTexture(rig.dd.get(), 16, 8, test::ArgbFormat8888(), Mips);
  Ref<Texture> t = test::TextureOf(tex.get());
  rig.Clear(0xFF204060, 1.0f);
  rig.State(D3DRENDERSTATE_FOGCOLOR, 0xFF70A0D0);
  uint64_t seed = 4242;
  for (int i = 0; i < 400; ++i) {
    const uint32_t r = Lcg(seed), q = Lcg(seed);
    const bool additive = q % 3 == 0;
    rig.device->SetTexture(0, (r & 3) == 0 ? nullptr : t.get());
    rig.Stage(D3DTSS_COLOROP, (r & 3) == 0 ? D3DTOP_SELECTARG2 : D3DTOP_MODULATE);
    rig.Stage(D3DTSS_ALPHAOP, (r & 3) == 0 ? D3DTOP_SELECTARG2 : D3DTOP_MODULATE);
    rig.State(D3DRENDERSTATE_ZENABLE, (r >> 2) % 5 != 0);
    rig.State(D3DRENDERSTATE_ZFUNC, 1 + (r >> 5) % 8);
    rig.State(D3DRENDERSTATE_ZWRITEENABLE, (r >> 8) & 1);
    rig.State(D3DRENDERSTATE_ALPHABLENDENABLE, (r >> 9) & 1);
    rig.State(D3DRENDERSTATE_SRCBLEND, additive ? D3DBLEND_ONE : D3DBLEND_SRCALPHA);
    rig.State(D3DRENDERSTATE_DESTBLEND, additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
    rig.State(D3DRENDERSTATE_FOGENABLE, (r >> 10) % 3 == 0);
    rig.State(D3DRENDERSTATE_ALPHATESTENABLE, (r >> 14) % 4 == 0);
    rig.State(D3DRENDERSTATE_ALPHAFUNC, 1 + (q >> 3) % 8);
    rig.State(D3DRENDERSTATE_ALPHAREF, (q >> 6) % 5 == 0 ? 300 : (q >> 9) % 256);
    rig.State(D3DRENDERSTATE_SHADEMODE, 1 + ((r >> 18) & 1));
    rig.Stage(D3DTSS_MAGFILTER, 1 + ((q >> 17) & 1));
    rig.Stage(D3DTSS_MINFILTER, 1 + ((q >> 18) & 1));
    const float cx = float(Lcg(seed) % 170), cy = float(Lcg(seed) % 97);
    const float size = (r >> 19) % 3 == 0 ? 40.0f : 9.0f;
    std::vector<TLVertex> v;
    for (int k = 0; k < 3; ++k) {
      const float dx = (float(Lcg(seed) % 1001) / 1000.0f - 0.3f) * size;
      const float dy =
          (float(Lcg(seed) % 1001) / 1000.0f - 0.5f) * size * ((r >> 21) & 1 ? 0.2f : 1);
      // Depths a little outside 0..1 too: the spans clamp them.
      v.push_back(Vertex(cx + dx, cy + dy, float(Lcg(seed) % 1400) / 999.0f - 0.2f,
                         0.2f + float(Lcg(seed) % 1000) / 400.0f, Lcg(seed),
                         float(Lcg(seed) % 100) / 10.0f, float(Lcg(seed) % 100) / 10.0f,
                         Lcg(seed)));
    }
    EXPECT_EQ(rig.Draw(D3DPT_TRIANGLELIST, v, {0, 1, 2}), DD_OK);
  }
  return Capture(rig);
}

TEST_F(ThreadedDevice, CommonStatesAreIdenticalWithAndWithoutAvx2) {
  for (uint32_t bits : {16u, 32u}) {
    for (uint32_t zbits : {16u, 32u}) {
      SetDeviceThreads(1);
      testing::SetDeviceDirect(true);
      testing::SetDeviceAvx2(false);
      const Frame one = CommonStatesFrame(bits, zbits);
      EXPECT_GT(one.shaded, 5000u);
      testing::SetDeviceAvx2(true);
      testing::SetDeviceDirect(false);
      for (int threads : {1, 3}) {
        for (int columns : {0, 5}) {
          SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(zbits) +
                       " depth bits, threads " + std::to_string(threads) + ", columns " +
                       std::to_string(columns));
          SetDeviceThreads(threads);
          testing::SetDeviceBandColumns(columns);
          const Frame f = CommonStatesFrame(bits, zbits);
          EXPECT_EQ(f.shaded, one.shaded);
          EXPECT_TRUE(f.pixels == one.pixels);
          EXPECT_TRUE(f.depth == one.depth);
        }
      }
      testing::Reset();
    }
  }
}

TEST_F(ThreadedDevice, RandomFramesAreIdenticalForEveryThreadCountAndBandHeight) {
  for (uint32_t bits : {16u, 32u}) {
    const uint32_t zbits = bits == 16 ? 32 : 16;
    SetDeviceThreads(1);
    testing::SetDeviceDirect(true);
    testing::SetDeviceAvx2(false);
    const Frame one = RandomFrame(bits, zbits);
    EXPECT_GT(one.shaded, 3000u);  // the frame really draws
    testing::SetDeviceAvx2(true);
    testing::SetDeviceDirect(false);
    for (int threads : test::ThreadCounts()) {
      for (int rows : {0, 1, 3, 16}) {
        SCOPED_TRACE(std::to_string(bits) + " bits, threads " + std::to_string(threads) +
                     ", rows " + std::to_string(rows));
        SetDeviceThreads(threads);
        testing::SetDeviceBandRows(rows);
        const Frame f = RandomFrame(bits, zbits);
        EXPECT_EQ(f.shaded, one.shaded);
        size_t differ = 0, first = 0;
        for (size_t i = 0; i < f.pixels.size(); ++i) {
          if (f.pixels[i] != one.pixels[i] && differ++ == 0) first = i;
        }
        EXPECT_EQ(differ, 0u) << "first at (" << first % 151 << ", " << first / 151 << ")";
        EXPECT_TRUE(f.depth == one.depth);
      }
    }
  }
}

// Bands cut into tiles of columns: spans cut at tile edges (perspective runs cut inside their
// segments included), lines, points and clears give the same colour, depth and pixel count.
TEST_F(ThreadedDevice, RandomFramesAreIdenticalForAnyTileWidth) {
  for (uint32_t bits : {16u, 32u}) {
    const uint32_t zbits = bits == 16 ? 16 : 32;
    SetDeviceThreads(1);
    testing::SetDeviceDirect(true);
    const Frame one = RandomFrame(bits, zbits);
    testing::SetDeviceDirect(false);
    for (int threads : {1, 2, 5}) {
      for (int columns : {1, 3, 17, 40}) {
        SCOPED_TRACE(std::to_string(bits) + " bits, threads " + std::to_string(threads) +
                     ", columns " + std::to_string(columns));
        SetDeviceThreads(threads);
        testing::SetDeviceBandColumns(columns);
        testing::SetDeviceAvx2(columns != 3);
        const Frame f = RandomFrame(bits, zbits);
        EXPECT_EQ(f.shaded, one.shaded);
        EXPECT_TRUE(f.pixels == one.pixels);
        EXPECT_TRUE(f.depth == one.depth);
      }
    }
    testing::Reset();
  }
}

// More triangles reaching several bands than there are set-up slots for: those past the slots are
// set up in each band they reach, and the frame comes out as when each is drawn at once.
Frame ManyBlendedTriangles() {
  Rig rig(64, 48, 32, 16);
  rig.Clear(0xFF204060, 1.0f);
  rig.Stage(D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  rig.State(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  rig.State(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
  rig.State(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
  uint64_t seed = 31;
  for (int draw = 0; draw < 6; ++draw) {
    std::vector<TLVertex> v;
    std::vector<uint16_t> idx;
    for (int i = 0; i < 7000; ++i) {
      const float cx = float(Lcg(seed) % 6400) / 100.0f, cy = float(Lcg(seed) % 4800) / 100.0f;
      const uint32_t colour = (Lcg(seed) & 0x00FFFFFFu) | 0x80000000u;
      for (int k = 0; k < 3; ++k) {
        v.push_back(Vertex(cx + float(Lcg(seed) % 500) / 100.0f - 2.5f,
                           cy + float(Lcg(seed) % 500) / 100.0f - 2.5f, 0.5f, 1.0f, colour));
        idx.push_back(uint16_t(idx.size()));
      }
    }
    EXPECT_EQ(rig.Draw(D3DPT_TRIANGLELIST, v, idx), DD_OK);
  }
  return Capture(rig);
}

TEST_F(ThreadedDevice, MoreTrianglesInSeveralBandsThanSetUpSlotsDrawTheSame) {
  SetDeviceThreads(1);
  testing::SetDeviceDirect(true);
  const Frame one = ManyBlendedTriangles();
  EXPECT_GT(one.shaded, 50000u);
  testing::SetDeviceDirect(false);
  for (int threads : {1, 3}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    SetDeviceThreads(threads);
    testing::SetDeviceBandRows(1);
    const Frame f = ManyBlendedTriangles();
    EXPECT_EQ(f.shaded, one.shaded);
    EXPECT_TRUE(f.pixels == one.pixels);
    EXPECT_TRUE(f.depth == one.depth);
  }
}

// Large perspective triangles, point-sampled from a wrapped texture of distinct texels, with
// colour and fog gradients: texel and colour steps fall where the last bit of a sum does, so the
// frame changes with the floating-point rounding mode of whoever draws it.
Frame PerspectiveFrame() {
  Rig rig(200, 150, 32, 16);
  Ref<Surface> tex = test::MakeTexture(rig.dd.get(), 32, 32, test::ArgbFormat8888(), Mips);
  Ref<Texture> t = test::TextureOf(tex.get());
  rig.Clear(0xFF204060, 1.0f);
  rig.device->SetTexture(0, t.get());
  rig.Stage(D3DTSS_COLOROP, D3DTOP_MODULATE);
  rig.Stage(D3DTSS_ADDRESS, D3DTADDRESS_WRAP);
  rig.Stage(D3DTSS_MAGFILTER, D3DTFG_POINT);
  rig.Stage(D3DTSS_MINFILTER, D3DTFN_POINT);
  rig.State(D3DRENDERSTATE_ZENABLE, 1);
  rig.State(D3DRENDERSTATE_FOGENABLE, 1);
  rig.State(D3DRENDERSTATE_FOGCOLOR, 0xFF808890);
  rig.State(D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD);
  uint64_t seed = 99;
  auto unit = [&] { return float(Lcg(seed) % 100003) / 100003.0f; };
  for (int i = 0; i < 80; ++i) {
    std::vector<TLVertex> v;
    for (int k = 0; k < 3; ++k) {
      v.push_back(Vertex(unit() * 260.0f - 30.0f, unit() * 200.0f - 25.0f, unit(),
                         0.01f + unit() * 3.0f, Lcg(seed) | 0xFF000000u, unit() * 37.0f - 11.0f,
                         unit() * 29.0f - 7.0f, Lcg(seed)));
    }
    EXPECT_EQ(rig.Draw(D3DPT_TRIANGLELIST, v, {0, 1, 2}), DD_OK);
  }
  return Capture(rig);
}

// The workers draw in the rounding mode of the thread that asks for the drawing (the game
// truncates), whatever mode they were started in, so no band comes out a shade apart for having
// been drawn by another thread than the one before.
TEST_F(ThreadedDevice, PerspectiveFramesAreIdenticalForEveryThreadCountInTheCallersRounding) {
  struct Rounding {
    int mode, other;
    const char* name;
  };
  for (const Rounding r : {Rounding{FE_TOWARDZERO, FE_TONEAREST, "truncating"},
                           Rounding{FE_TONEAREST, FE_TOWARDZERO, "to nearest"}}) {
    ASSERT_EQ(std::fesetround(r.mode), 0);
    SetDeviceThreads(1);
    testing::SetDeviceDirect(true);
    const Frame one = PerspectiveFrame();
    testing::SetDeviceDirect(false);
    for (int threads : test::ThreadCounts()) {
      for (int rows : {0, 1}) {
        SCOPED_TRACE(std::string(r.name) + ", threads " + std::to_string(threads) + ", rows " +
                     std::to_string(rows));
        // The workers start, and draw a frame, in the other mode.
        std::fesetround(r.other);
        SetDeviceThreads(threads);
        testing::SetDeviceBandRows(rows);
        PerspectiveFrame();
        std::fesetround(r.mode);
        const Frame f = PerspectiveFrame();
        EXPECT_EQ(f.shaded, one.shaded);
        size_t differ = 0, first = 0;
        for (size_t i = 0; i < f.pixels.size(); ++i) {
          if (f.pixels[i] != one.pixels[i] && differ++ == 0) first = i;
        }
        EXPECT_EQ(differ, 0u) << "first at (" << first % 200 << ", " << first / 200 << ")";
        EXPECT_TRUE(f.depth == one.depth);
        testing::Reset();
      }
    }
  }
  std::fesetround(FE_TONEAREST);
}

// The frame above rounds differently in the two modes, so it tells them apart.
TEST_F(ThreadedDevice, ThePerspectiveFrameDependsOnTheRoundingMode) {
  SetDeviceThreads(1);
  std::fesetround(FE_TOWARDZERO);
  const Frame truncating = PerspectiveFrame();
  std::fesetround(FE_TONEAREST);
  const Frame nearest = PerspectiveFrame();
  EXPECT_FALSE(truncating.pixels == nearest.pixels);
}

// A blit reads the target only after the queued drawing is done (one thread queues too), and a
// draw counts as a change of the target's version.
TEST_F(ThreadedDevice, BlitAndVersionSeeQueuedDrawing) {
  for (int threads : {1, 4}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    SetDeviceThreads(threads);
    Rig rig(40, 30, 32, 16);
    rig.Clear(0xFF000000, 1.0f);
    const uint32_t before = rig.target->Version();
    rig.Stage(D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    rig.DrawQuad(0, 0, 40, 30, 0.5f, 0xFF3366CC);
    EXPECT_GT(rig.target->Version(), before);
    const SurfaceDesc d = SystemMemoryDesc(40, 30, 32);
    Ref<Surface> copy;
    ASSERT_EQ(rig.dd->CreateSurface(d, copy.put()), DD_OK);
    rig.DrawQuad(10, 10, 20, 20, 0.25f, 0xFFFF0000);
    ASSERT_EQ(copy->Blt(nullptr, rig.target.get(), nullptr, 0, nullptr), DD_OK);
    SurfaceDesc lk;
    ASSERT_EQ(copy->Lock(nullptr, &lk, DDLOCK_READONLY), DD_OK);
    auto at = [&](int x, int y) {
      uint32_t c;
      std::memcpy(&c, static_cast<const uint8_t*>(lk.surface) + y * lk.pitch + x * 4, 4);
      return c & 0xFFFFFF;
    };
    EXPECT_EQ(at(0, 0), 0x3366CCu);
    EXPECT_EQ(at(15, 15), 0xFF0000u);
    copy->Unlock(nullptr);
    // A draw that covers nothing leaves the version alone.
    const uint32_t drawn = rig.target->Version();
    rig.DrawQuad(50, 50, 60, 60, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(rig.target->Version(), drawn);
  }
}

// Queued draws keep sampling a texture that the caller lets go of, and a device released with
// queued work leaves its drawing in the target.
TEST_F(ThreadedDevice, ReleasedTextureAndDeviceFinishTheirWork) {
  for (int threads : {1, 3}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    SetDeviceThreads(threads);
    Rig rig(32, 32, 32, 0);
    {
      Ref<Surface> tex = test::MakeTexture(rig.dd.get(), 4, 4, test::ArgbFormat8888(), Stripes);
      Ref<Texture> t = test::TextureOf(tex.get());
      rig.device->SetTexture(0, t.get());
      rig.DrawQuad(-0.5f, -0.5f, 31.5f, 31.5f, 0.5f, 0xFFFFFFFF);
      rig.device->SetTexture(0, nullptr);
    }
    rig.Stage(D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    rig.DrawQuad(0, 0, 4, 4, 0.5f, 0xFF00FF00);
    rig.viewport = Ref<Viewport>();
    rig.device = Ref<Device>();
    EXPECT_EQ(rig.Pixel(1, 1) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(rig.Pixel(8, 8), Stripes(0, 1, 1));
    EXPECT_EQ(rig.Pixel(16, 8), Stripes(0, 2, 1));
  }
}

TEST(DeviceThreadSetting, EnvironmentValues) {
  struct Case {
    const char* value;
    int threads;
  };
  const Case cases[] = {{nullptr, 0}, {"", 0},   {"1", 1},  {"8", 8},     {"0", 0},
                        {"-2", 0},    {"4x", 0}, {" 3", 3}, {"1000", 64}, {"two", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(ThreadsFromEnvironment(c.value), c.threads) << (c.value ? c.value : "null");
}

TEST(DeviceThreadSetting, SettingOverridesTheMachine) {
  testing::Reset();
  EXPECT_GE(display::DeviceThreads(), 1);
  SetDeviceThreads(3);
  EXPECT_EQ(display::DeviceThreads(), 3);
  SetDeviceThreads(1);
  EXPECT_EQ(display::DeviceThreads(), 1);
  // One thread queues too, and draws the bands itself when the work is finished.
  EXPECT_TRUE(DrawQueue::Enabled());
  testing::SetDeviceDirect(true);
  EXPECT_FALSE(DrawQueue::Enabled());
  testing::Reset();
  EXPECT_TRUE(DrawQueue::Enabled());
}

// A frame of many small scenes, as the renderer ends one at every flush of its batch: the
// workers start only once enough is queued (or when the picture is read), and the frame is the
// one each primitive drawn at once gives. A big scene still starts them at its end.
Frame SmallScenes(int scenes, int trianglesEach, uint64_t* starts) {
  Rig rig(96, 64, 16, 16);
  rig.Clear(0xFF102030, 1.0f);
  rig.State(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  rig.State(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
  rig.State(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
  uint64_t seed = 99;
  const uint64_t before = testing::DeviceWorkerStarts();
  for (int scene = 0; scene < scenes; ++scene) {
    std::vector<TLVertex> v;
    std::vector<uint16_t> idx;
    RandomTriangles(seed, trianglesEach, 96, 64, 16, 0xA0000000u, &v, &idx);
    EXPECT_EQ(rig.Draw(D3DPT_TRIANGLELIST, v, idx), DD_OK);
  }
  *starts = testing::DeviceWorkerStarts() - before;
  Frame f = Capture(rig);
  return f;
}

TEST_F(ThreadedDevice, SmallScenesWaitForEachOtherAndDrawTheSame) {
  uint64_t starts = 0;
  SetDeviceThreads(1);
  testing::SetDeviceDirect(true);
  const Frame one = SmallScenes(300, 2, &starts);
  EXPECT_GT(one.shaded, 5000u);
  testing::SetDeviceDirect(false);
  for (int threads : {2, 4}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    SetDeviceThreads(threads);
    const Frame f = SmallScenes(300, 2, &starts);
    EXPECT_EQ(starts, 0u);  // 600 triangles: drawn when the picture is read
    EXPECT_EQ(f.shaded, one.shaded);
    EXPECT_TRUE(f.pixels == one.pixels);
    EXPECT_TRUE(f.depth == one.depth);
  }
  // 3 x 2000 triangles: the second and third scenes' ends find enough queued.
  SetDeviceThreads(1);
  testing::SetDeviceDirect(true);
  const Frame big = SmallScenes(3, 2000, &starts);
  testing::SetDeviceDirect(false);
  SetDeviceThreads(4);
  const Frame f = SmallScenes(3, 2000, &starts);
  EXPECT_GE(starts, 1u);
  EXPECT_LE(starts, 2u);
  EXPECT_TRUE(f.pixels == big.pixels);
  EXPECT_TRUE(f.depth == big.depth);
}

// A frame of big scenes (each starts the workers at its end while the next is queued) and a
// small last one, then copied out as a frame is shown: whole, and a part of it to another
// place. What each copy holds is what drawing at once and copying gives, and the copy itself
// starts the workers no more than finishing the frame does.
struct ShownFrame {
  std::vector<uint8_t> whole, part, target;
  uint64_t copyStarts = 0;
};

std::vector<uint8_t> SurfaceBytes(Surface* s, int w, int h, uint32_t bpp) {
  SurfaceDesc lk;
  EXPECT_EQ(s->Lock(nullptr, &lk, DDLOCK_READONLY), DD_OK);
  std::vector<uint8_t> out;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(lk.surface) + size_t(y) * lk.pitch;
    out.insert(out.end(), row, row + size_t(w) * bpp);
  }
  s->Unlock(nullptr);
  return out;
}

ShownFrame ShowFrame(uint32_t bits) {
  constexpr int kW = 160, kH = 120;
  Rig rig(kW, kH, bits, 16);
  const SurfaceDesc d = SystemMemoryDesc(kW, kH, bits);
  Ref<Surface> whole, part;
  EXPECT_EQ(rig.dd->CreateSurface(d, whole.put()), DD_OK);
  EXPECT_EQ(rig.dd->CreateSurface(d, part.put()), DD_OK);
  BltFx fill;
  fill.fillColor = 0;
  EXPECT_EQ(part->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fill), DD_OK);
  rig.Clear(0xFF102030, 1.0f);
  rig.State(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  rig.State(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
  rig.State(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
  uint64_t seed = 4242;
  for (int triangles : {5000, 4500, 6000, 40}) {
    std::vector<TLVertex> v;
    std::vector<uint16_t> idx;
    RandomTriangles(seed, triangles, 160, 120, 24, 0x90000000u, &v, &idx);
    EXPECT_EQ(rig.Draw(D3DPT_TRIANGLELIST, v, idx), DD_OK);
  }
  ShownFrame f;
  const uint64_t before = testing::DeviceWorkerStarts();
  const Rect from{7, 5, 107, 85}, to{50, 33, 150, 113};
  EXPECT_EQ(part->Blt(&to, rig.target.get(), &from, 0, nullptr), DD_OK);
  f.copyStarts = testing::DeviceWorkerStarts() - before;
  EXPECT_EQ(whole->Blt(nullptr, rig.target.get(), nullptr, 0, nullptr), DD_OK);
  const uint32_t bpp = bits / 8;
  f.whole = SurfaceBytes(whole.get(), kW, kH, bpp);
  f.part = SurfaceBytes(part.get(), kW, kH, bpp);
  f.target = SurfaceBytes(rig.target.get(), kW, kH, bpp);
  return f;
}

TEST_F(ThreadedDevice, AFrameCopiedOutAsItIsDrawnIsTheFrameDrawnAtOnce) {
  for (uint32_t bits : {16u, 32u}) {
    SetDeviceThreads(1);
    testing::SetDeviceDirect(true);
    const ShownFrame one = ShowFrame(bits);
    testing::SetDeviceDirect(false);
    EXPECT_TRUE(one.whole == one.target);
    // The part: target rows 5..84, columns 7..106 at rows 33..112, columns 50..149; black
    // elsewhere.
    const size_t bpp = bits / 8, pitch = 160 * bpp;
    size_t wrong = 0;
    for (size_t y = 0; y < 120; ++y) {
      for (size_t x = 0; x < 160; ++x) {
        const bool inside = y >= 33 && y < 113 && x >= 50 && x < 150;
        for (size_t k = 0; k < bpp; ++k) {
          const uint8_t want = inside ? one.target[(y - 28) * pitch + (x - 43) * bpp + k] : 0;
          wrong += one.part[y * pitch + x * bpp + k] != want;
        }
      }
    }
    EXPECT_EQ(wrong, 0u);
    for (int threads : {1, 2, 4}) {
      for (int columns : {0, 24}) {
        SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(threads) + " threads, " +
                     std::to_string(columns) + " columns");
        SetDeviceThreads(threads);
        testing::SetDeviceBandColumns(columns);
        const ShownFrame f = ShowFrame(bits);
        EXPECT_TRUE(f.target == one.target);
        EXPECT_TRUE(f.whole == one.whole);
        EXPECT_TRUE(f.part == one.part);
        EXPECT_EQ(f.copyStarts, threads == 1 ? 0u : 1u);
      }
    }
    testing::SetDeviceBandColumns(0);
  }
}

// Frames of two big scenes each, shown one after another by copying them to one surface, as a
// game's frames are: a frame's work starts while the one before it is still drawn, and the
// last frame shown, the target and its depth are those of drawing everything at once.
struct ShownFrames {
  std::vector<uint8_t> shown, target, depth;
  uint64_t following = 0;
};

ShownFrames ShowFrames(uint32_t bits, int frames) {
  constexpr int kW = 128, kH = 96;
  Rig rig(kW, kH, bits, 16);
  const SurfaceDesc d = SystemMemoryDesc(kW, kH, bits);
  Ref<Surface> shown;
  EXPECT_EQ(rig.dd->CreateSurface(d, shown.put()), DD_OK);
  rig.State(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  rig.State(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  rig.State(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
  rig.State(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
  const uint64_t before = testing::DeviceFollowingStarts();
  uint64_t seed = 777;
  for (int frame = 0; frame < frames; ++frame) {
    // Only the first frame clears: each later one blends over the one before it, so a band
    // drawn out of order shows.
    if (frame == 0) rig.Clear(0xFF102030, 1.0f);
    // Two scenes big enough to start the workers and a small one queued with the copy.
    for (int triangles : {4200, 4200, 30}) {
      std::vector<TLVertex> v;
      std::vector<uint16_t> idx;
      RandomTriangles(seed, triangles, 128, 96, 20, 0x70000000u, &v, &idx);
      EXPECT_EQ(rig.Draw(D3DPT_TRIANGLELIST, v, idx), DD_OK);
    }
    EXPECT_EQ(shown->Blt(nullptr, rig.target.get(), nullptr, 0, nullptr), DD_OK);
  }
  ShownFrames f;
  f.following = testing::DeviceFollowingStarts() - before;
  const uint32_t bpp = bits / 8;
  f.shown = SurfaceBytes(shown.get(), kW, kH, bpp);
  f.target = SurfaceBytes(rig.target.get(), kW, kH, bpp);
  f.depth = DepthBytes(rig);
  return f;
}

TEST_F(ThreadedDevice, FramesShownOneAfterAnotherStartBeforeTheLastIsDrawnAndDrawTheSame) {
  for (uint32_t bits : {16u, 32u}) {
    SetDeviceThreads(1);
    testing::SetDeviceDirect(true);
    const ShownFrames one = ShowFrames(bits, 6);
    testing::SetDeviceDirect(false);
    EXPECT_TRUE(one.shown == one.target);
    for (int threads : {2, 3, 8}) {
      for (int rows : {0, 1, 5}) {
        SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(threads) + " threads, " +
                     std::to_string(rows) + " rows a band");
        SetDeviceThreads(threads);
        testing::SetDeviceBandRows(rows);
        const ShownFrames f = ShowFrames(bits, 6);
        EXPECT_GE(f.following, 6u);  // every frame's second scene at least
        EXPECT_LE(f.following, 18u);
        EXPECT_TRUE(f.shown == one.shown);
        EXPECT_TRUE(f.target == one.target);
        EXPECT_TRUE(f.depth == one.depth);
      }
    }
    testing::SetDeviceBandRows(0);
  }
}

TEST(WorkerPoolTest, BatchesStartedBeforeTheLastEndsRunEveryJobOnceInOrder) {
  for (int workers : {1, 2, 6}) {
    WorkerPool pool(workers);
    std::vector<std::atomic<int>> runs(WorkerPool::kInFlight * 200 * 29);
    std::vector<uint64_t> batches;
    for (int batch = 0; batch < WorkerPool::kInFlight * 200; ++batch) {
      // A job of each batch sees every job of the batches kInFlight and more before it done.
      batches.push_back(pool.Start(29, [&runs, batch](int i) {
        constexpr int kBefore = WorkerPool::kInFlight;
        if (batch >= kBefore) {
          int done = 0;
          for (int j = 0; j < 29; ++j) done += runs[size_t((batch - kBefore) * 29 + j)].load();
          ASSERT_EQ(done, 29);
        }
        runs[size_t(batch * 29 + i)].fetch_add(1);
      }));
      if (batch % 7 == 3) {
        pool.WaitFor(batches[size_t(batch - 1)]);
        EXPECT_TRUE(pool.Done(batches[size_t(batch - 1)]));
        for (int j = 0; j < 29; ++j) ASSERT_EQ(runs[size_t((batch - 1) * 29 + j)].load(), 1);
      }
    }
    pool.Wait();
    EXPECT_FALSE(pool.Busy());
    for (auto& r : runs) ASSERT_EQ(r.load(), 1) << workers << " workers";
  }
}

TEST(WorkerPoolTest, EveryJobRunsOnceInEveryBatch) {
  for (int workers : {0, 1, 5}) {
    WorkerPool pool(workers);
    for (int batch = 0; batch < 50; ++batch) {
      std::vector<std::atomic<int>> runs(37);
      pool.Start(37, [&](int i) { runs[size_t(i)].fetch_add(1); });
      pool.Wait();
      for (auto& r : runs) ASSERT_EQ(r.load(), 1) << workers << " workers, batch " << batch;
    }
    pool.Start(0, [](int) {});
    pool.Wait();
  }
}

}  // namespace
}  // namespace zw::display
