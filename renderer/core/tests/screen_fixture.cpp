/*
 * Runs the renderer fixture on a headless window and a resettable test display. The window is
 * created before the library starts and destroyed after it stops. The display is reset at both
 * ends, so adapters and failures set by one test do not reach the next.
 */
#include "renderer/core/tests/screen_fixture.h"

#include "platform/image/image.h"
#include "renderer/core/back_buffer.h"
#include "renderer/core/render_state.h"
#include "renderer/core/screen.h"

namespace prs_test {

void ScreenTest::SetUp() {
  zw::display::testing::Reset();
  win_UseHeadlessVideo();
  ASSERT_TRUE(win_Startup());
  window = win_CreateWindow("screen test", 640, 480);
  ASSERT_NE(window, nullptr);
  RendererTest::SetUp();
}

void ScreenTest::TearDown() {
  RendererTest::TearDown();
  if (window) win_DestroyWindow(window);
  window = nullptr;
  zw::display::testing::Reset();
}

ScreenHandle ScreenTest::Open(int width, int height, int bits, int fullScreen) {
  if (!fullScreen) win_MoveWindow(window, 0, 0, width, height);
  ScreenMode mode{width, height, bits, 60};
  return prs_InitScreen(window, fullScreen, nullptr, &mode);
}

std::vector<uint32_t> ScreenTest::ReadBackBuffer(int width, int height) {
  // Queued drawing must reach the back buffer before its pixels are read.
  prs::Batch_Flush();
  std::vector<uint32_t> out(static_cast<size_t>(width) * height, 0xDEADBEEF);
  prs::CMemoryTexture* back = prs::Screen_GetBackBuffer();
  zw::image::Image image;
  // On failure every pixel stays 0xDEADBEEF, while a successful read has alpha FF throughout.
  if (!back || !back->LockSurface(&image)) return out;
  zw::image::Image to;
  to.pixels = reinterpret_cast<uint8_t*>(out.data());
  to.width = width;
  to.height = height;
  to.bytesPerPixel = 4;
  to.format = zw::image::kImageArgb8888;
  to.pitch = width * 4;
  // Keeps the source no larger than the output vector.
  image.width = std::min(image.width, width);
  image.height = std::min(image.height, height);
  zw::image::ConvertRaw(image, to);
  back->UnlockSurface();
  // The back buffer has no meaningful alpha.
  for (uint32_t& p : out) p |= 0xFF000000u;
  return out;
}

// Reads the smallest rectangle from the origin that holds the pixel: (3, 3) reads 4 x 4 and takes
// index 15.
uint32_t ScreenTest::BackPixel(int x, int y) {
  const std::vector<uint32_t> all = ReadBackBuffer(x + 1, y + 1);
  return all[static_cast<size_t>(y) * (x + 1) + x];
}

}  // namespace prs_test
