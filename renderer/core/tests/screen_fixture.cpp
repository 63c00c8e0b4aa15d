#include "renderer/core/tests/screen_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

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
  prs::Batch_Flush();
  std::vector<uint32_t> out(static_cast<size_t>(width) * height, 0xDEADBEEF);
  prs::CMemoryTexture* back = prs::Screen_GetBackBuffer();
  zw::image::Image image;
  if (!back || !back->LockSurface(&image)) return out;
  zw::image::Image to;
  to.pixels = reinterpret_cast<uint8_t*>(out.data());
  to.width = width;
  to.height = height;
  to.bytesPerPixel = 4;
  to.format = zw::image::kImageArgb8888;
  to.pitch = width * 4;
  image.width = std::min(image.width, width);
  image.height = std::min(image.height, height);
  zw::image::ConvertRaw(image, to);
  back->UnlockSurface();
  // The back buffer has no meaningful alpha.
  for (uint32_t& p : out) p |= 0xFF000000u;
  return out;
}

uint32_t ScreenTest::BackPixel(int x, int y) {
  const std::vector<uint32_t> all = ReadBackBuffer(x + 1, y + 1);
  return all[static_cast<size_t>(y) * (x + 1) + x];
}

std::string CompareGolden(const std::string& name, int width, int height,
                          const std::vector<uint32_t>& argb) {
  const std::string path = std::string(ZW_TEST_SOURCE_DIR) + "/golden/" + name;
  zw::image::Image image;
  image.pixels = reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(argb.data()));
  image.width = width;
  image.height = height;
  image.bytesPerPixel = 4;
  image.format = zw::image::kImageArgb8888;
  image.pitch = width * 4;
  const char* update = std::getenv("ZW_UPDATE_GOLDEN");
  if (update && *update == '1') {
    std::vector<uint8_t> bytes;
    if (zw::image::EncodeToMemory(image, 6, bytes) != zw::image::ImageResult::kOk) {
      return "cannot encode " + name;
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return "";
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return "missing " + path + " (run with ZW_UPDATE_GOLDEN=1 to create it)";
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
  zw::image::ImageBuffer expected;
  if (zw::image::DecodeFromMemory(file.data(), file.size(), name.c_str(), expected) !=
      zw::image::ImageResult::kOk) {
    return "cannot decode " + path;
  }
  const zw::image::Image& e = expected.image();
  if (e.width != width || e.height != height) return "size differs from " + path;
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(e.pixels + static_cast<size_t>(y) * e.pitch);
    for (int x = 0; x < width; ++x) {
      if ((row[x] | 0xFF000000u) != (argb[static_cast<size_t>(y) * width + x] | 0xFF000000u)) {
        if (differing++ == 0) {
          firstX = x;
          firstY = y;
        }
      }
    }
  }
  if (differing) {
    return std::to_string(differing) + " pixels differ from " + path + ", first at (" +
           std::to_string(firstX) + ", " + std::to_string(firstY) + ")";
  }
  return "";
}

}  // namespace prs_test
