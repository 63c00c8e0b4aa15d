// Shared set-up of the screen tests: a started library, a headless window, and helpers to open
// a screen on it and read back what the 3D back buffer shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/display_testing.h"
#include "platform/window/window.h"
#include "renderer/core/tests/renderer_fixture.h"

namespace prs_test {

class ScreenTest : public RendererTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens a screen on the test window; full-screen opens exactly width x height.
  ScreenHandle Open(int width, int height, int bits, int fullScreen);
  // The back buffer's pixels as 32-bit ARGB (after a flush), width x height from (0, 0).
  std::vector<uint32_t> ReadBackBuffer(int width, int height);
  uint32_t BackPixel(int x, int y);

  WinHandle window = nullptr;
};

}  // namespace prs_test
