// Helpers of the display tests: a device on an offscreen target, textures, reading pixels back
// and comparing frames with golden PNG files in tests/golden/.
//
// Rewriting the golden images after an intended change of the rasteriser:
//   ZW_UPDATE_GOLDEN=1 build/<dir>/bin/platform_display_tests --gtest_filter='*Golden*:*Filter*'
// On a mismatch the frame that was drawn is written beside the test binary
// (display_golden_actual/<name>.png) for a look.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/display_testing.h"

namespace zw::display::test {

PixelFormat RgbFormat(uint32_t bits);  // 16: 565, 32: XRGB 8888
PixelFormat ArgbFormat8888();
PixelFormat Format565();
PixelFormat Format1555();
PixelFormat Format4444();
PixelFormat ZFormat(uint32_t bits);

struct Rig {
  Ref<DirectDraw> dd;
  Ref<Direct3D> d3d;
  Ref<Surface> target, zbuffer;
  Ref<Device> device;
  Ref<Viewport> viewport;
  int width = 0, height = 0;

  // A device on a w x h offscreen target of the given depth, with a Z buffer when zbits != 0.
  Rig(int w, int h, uint32_t bits = 32, uint32_t zbits = 16);
  void Clear(uint32_t color, float z = 1.0f, uint32_t flags = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER);
  // Draws an indexed triangle or line list inside its own scene.
  DdResult Draw(uint32_t type, const std::vector<TLVertex>& v, const std::vector<uint16_t>& idx);
  DdResult DrawQuad(float x0, float y0, float x1, float y1, float z, uint32_t diffuse, float u0 = 0,
                    float v0 = 0, float u1 = 1, float v1 = 1, uint32_t specular = 0xFF000000);
  uint32_t Pixel(int x, int y);  // ARGB (the target's alpha byte as stored for 32 bits)
  uint32_t Depth(int x, int y);
  std::vector<uint32_t> Pixels();  // every pixel, as Pixel gives it
  void State(uint32_t state, uint32_t value) { device->SetRenderState(state, value); }
  void Stage(uint32_t state, uint32_t value) { device->SetTextureStageState(0, state, value); }
};

// A texture of the given format filled by fn(x, y) -> ARGB, with mip levels when levels > 1
// (level l filled by fn with l in the top byte of y: fnLevel(l, x, y)).
Ref<Surface> MakeTexture(DirectDraw* dd, int w, int h, const PixelFormat& pf,
                         uint32_t (*fn)(int level, int x, int y), uint32_t levels = 1);
Ref<Texture> TextureOf(Surface* s);

TLVertex Vertex(float x, float y, float z, float rhw, uint32_t diffuse, float u = 0, float v = 0,
                uint32_t specular = 0xFF000000);

// The device thread counts every picture is checked with: 1, 2, 3 and one per core.
std::vector<int> ThreadCounts();

// Compares the pixels with tests/golden/<name>.png, or writes it with ZW_UPDATE_GOLDEN=1.
void ExpectGolden(const std::string& name, int w, int h, const std::vector<uint32_t>& argb);

}  // namespace zw::display::test
