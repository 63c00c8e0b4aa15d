// Fill rate of the software 3D device: textured, Z-tested, alpha-blended triangles covering the
// screen several times over, on one core. The "pixels" counter is shaded pixels per second.
// Run the release build: cmake --preset release -B build/display-rel, then
// build/display-rel/bin/display_bench (pin it to one core with taskset for steadier figures).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/display/display.h"
#include "tools/bench/bench_main.h"

namespace {

using namespace zw::display;

// The constructor does the whole setup and sets ok as its last step, so a failed creation returns
// early with ok false and the other members must not be used. Members stand in creation order and
// are therefore destroyed in reverse: viewport and device before the surfaces, dd last.
struct Scene {
  Ref<DirectDraw> dd;
  Ref<Direct3D> d3d;
  Ref<Surface> target, zbuffer, texSurface;
  Ref<Texture> texture;
  Ref<Device> device;
  Ref<Viewport> viewport;
  std::vector<TLVertex> vertices;
  std::vector<uint16_t> indices;
  int width = 0, height = 0;
  bool ok = false;

  Scene(int w, int h, uint32_t bits, uint32_t zbits, int cell = 64) : width(w), height(h) {
    // Only the address matters, as a window handle; being static, it stays valid for the whole
    // run.
    static int window;
    if (DirectDrawCreate(nullptr, dd.put()) != DD_OK) return;
    dd->SetCooperativeLevel(&window, DDSCL_NORMAL);
    dd->QueryDirect3D(d3d.put());
    SurfaceDesc d;
    d.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    d.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_SYSTEMMEMORY;
    d.width = uint32_t(w);
    d.height = uint32_t(h);
    d.pixelFormat.flags = DDPF_RGB;
    d.pixelFormat.bitCount = bits;
    // 16 bits means 5-6-5 colour; any other depth gets the 8-8-8 masks.
    if (bits == 16) {
      d.pixelFormat.redMask = 0xF800;
      d.pixelFormat.greenMask = 0x07E0;
      d.pixelFormat.blueMask = 0x001F;
    } else {
      d.pixelFormat.redMask = 0xFF0000;
      d.pixelFormat.greenMask = 0xFF00;
      d.pixelFormat.blueMask = 0xFF;
    }
    if (dd->CreateSurface(d, target.put()) != DD_OK) return;
    SurfaceDesc z;
    z.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    z.caps = DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY;
    z.width = uint32_t(w);
    z.height = uint32_t(h);
    z.pixelFormat.flags = DDPF_ZBUFFER;
    z.pixelFormat.bitCount = zbits;
    if (dd->CreateSurface(z, zbuffer.put()) != DD_OK) return;
    // Attached before CreateDevice is given the target, so the device finds its depth buffer
    // there.
    target->AddAttachedSurface(zbuffer.get());

    SurfaceDesc t;
    t.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    t.caps = DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY;
    t.width = t.height = 256;
    t.pixelFormat.flags = DDPF_RGB | DDPF_ALPHAPIXELS;
    t.pixelFormat.bitCount = 32;
    t.pixelFormat.alphaMask = 0xFF000000;
    t.pixelFormat.redMask = 0xFF0000;
    t.pixelFormat.greenMask = 0xFF00;
    t.pixelFormat.blueMask = 0xFF;
    if (dd->CreateSurface(t, texSurface.put()) != DD_OK) return;
    SurfaceDesc lk;
    texSurface->Lock(nullptr, &lk, DDLOCK_WAIT);
    for (int y = 0; y < 256; ++y) {
      // The pitch is in bytes, so the row is located on a byte pointer before the cast to texels.
      // Texel (3, 5) becomes 0xC0030506: red is x, green is y, blue is x ^ y, and alpha stays at
      // 0xC0.
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lk.surface) + y * lk.pitch);
      for (int x = 0; x < 256; ++x)
        row[x] = 0xC0000000u | (uint32_t(x) << 16) | (uint32_t(y) << 8) | uint32_t((x ^ y) & 255);
    }
    texSurface->Unlock(nullptr);
    texSurface->QueryTexture(texture.put());

    if (d3d->CreateDevice(DeviceType::Hal, target.get(), device.put()) != DD_OK) return;
    d3d->CreateViewport(viewport.put());
    device->AddViewport(viewport.get());
    ViewportDesc vp;
    vp.width = uint32_t(w);
    vp.height = uint32_t(h);
    viewport->SetViewport2(vp);
    device->SetCurrentViewport(viewport.get());
    device->SetTexture(0, texture.get());
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, 1);
    device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, 1);
    device->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    // Texture times vertex colour, for alpha as well: 0xC0 times 0xA0 gives about 0.47, so both
    // the source and the pixel underneath contribute to each blend.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);

    // Four layers of a grid of quads (64 x 48 pixels, or cell x cell * 3/4), drawn back to front
    // so every pixel passes the Z test and is blended; depth and rhw vary across each layer (a
    // tilted plane).
    const int cw = cell, ch = cell * 3 / 4;
    // Rounded up so the grid reaches the right and bottom edges: 800 x 600 with 64 x 48 quads
    // needs 13 columns and 13 rows, the last of each cut short.
    const int cols = (w + cw - 1) / cw, rows = (h + ch - 1) / ch;
    for (int layer = 0; layer < 4; ++layer) {
      // Layers start at 0.8, 0.6, 0.4 and 0.2, and the tilt takes off at most 0.05, so they never
      // cross and each lies in front of the one before.
      const float baseZ = 0.8f - 0.2f * float(layer);
      for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= cols; ++c) {
          TLVertex v;
          // Corners past the edge are clamped to it: column 13 would be at 832 and lands on 800.
          // The texture coordinates below are not clamped, so the texture is squeezed in the edge
          // quads.
          v.x = std::min(float(c * cw), float(w));
          v.y = std::min(float(r * ch), float(h));
          // A plane tilted both ways: farther towards the bottom and the right.
          const float depth = 1.0f + 2.0f * v.y / float(h) + 0.5f * v.x / float(w);
          v.z = baseZ - 0.05f * v.y / float(h);
          // Runs from 1 at the top left to 1 / 3.5 at the bottom right; with a constant rhw the
          // texture mapping would need no perspective correction.
          v.rhw = 1.0f / depth;
          // The remainders keep red at 160 or more and green at 129 or more, and blue ends at
          // 0xF0, so no channel borrows from or carries into its neighbour.
          v.diffuse = 0xA0000000u | ((0xFFu - uint32_t(c * 5 % 96)) << 16) |
                      ((0xE0u - uint32_t(r * 7 % 96)) << 8) |
                      (0xC0u + uint32_t(layer) * 0x10u);  // Gouraud: colours differ at every corner
          v.u = float(c * cw) / 256.0f;
          v.v = float(r * ch) / 256.0f;
          vertices.push_back(v);
        }
      }
      // Each layer has its own vertices, and all indices must fit 16 bits. The densest registered
      // run, 800 x 600 with 16-pixel cells, has 4 * 51 * 51 = 10404 vertices.
      const uint16_t base = uint16_t(layer * (rows + 1) * (cols + 1));
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
          // i0 and i1 are the top corners, i2 and i3 the bottom ones. Both triangles share the
          // diagonal i0-i3 and wind the same way.
          const uint16_t i0 = uint16_t(base + r * (cols + 1) + c), i1 = uint16_t(i0 + 1);
          const uint16_t i2 = uint16_t(i0 + cols + 1), i3 = uint16_t(i2 + 1);
          indices.insert(indices.end(), {i0, i1, i3, i0, i3, i2});
        }
      }
    }
    ok = true;
  }
};

// The scene is built before the timed loop, so setup does not count. A cell argument of 0 selects
// 64.
void FillRate(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  Scene scene(w, h, uint32_t(state.range(2)), 16, state.range(3) ? int(state.range(3)) : 64);
  if (!scene.ok) {
    state.SkipWithError("could not set up the device");
    return;
  }
  const uint64_t before = scene.device->ShadedPixels();
  const Rect all{0, 0, w, h};
  for (auto _ : state) {
    // Depth must go back to 1.0 every time: left at about 0.2 by the last layer, it would reject
    // the next frame's first three layers.
    scene.viewport->Clear2(1, &all, D3DCLEAR_ZBUFFER | D3DCLEAR_TARGET, 0xFF203040, 1.0f, 0);
    scene.device->BeginScene();
    scene.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, scene.vertices.data(),
                                       uint32_t(scene.vertices.size()), scene.indices.data(),
                                       uint32_t(scene.indices.size()), 0);
    scene.device->EndScene();
    benchmark::ClobberMemory();
  }
  // ShadedPixels is treated as a running total, so the difference covers just the loop. Four full
  // layers at 800 x 600 come to about 1,920,000 pixels a frame.
  const double pixels = double(scene.device->ShadedPixels() - before);
  state.counters["pixels"] = benchmark::Counter(pixels, benchmark::Counter::kIsRate);
  state.counters["pixels_per_frame"] = pixels / double(state.iterations());
}

// The order of the arguments must match the state.range indices read in FillRate.
BENCHMARK(FillRate)
    ->ArgNames({"w", "h", "bits", "cell"})
    ->Args({800, 600, 32, 64})
    ->Args({1024, 768, 32, 64})
    ->Args({800, 600, 16, 64})
    ->Args({1024, 768, 16, 64})
    ->Args({800, 600, 32, 16})  // small triangles: per-span costs weigh more
    ->Args({800, 600, 16, 16})
    ->Unit(benchmark::kMillisecond);

}  // namespace

ZW_BENCH_MAIN(
    "display_bench",
    "Fill rate of the software 3D device on one core: textured, Z-tested, alpha-blended\n"
    "triangles covering the screen several times over; \"pixels\" counts shaded pixels a\n"
    "second.")
