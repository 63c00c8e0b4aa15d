// Test support: compares a grabbed TGA picture with a golden one kept beside the tests, pixel
// for pixel with alpha ignored. With ZW_UPDATE_GOLDEN set the golden picture is rewritten
// from the grab instead, for review after an intended change.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image/image.h"

namespace testkit {

// Decoded ARGB pixels of a TGA file, alpha set; empty when it cannot be read.
inline std::vector<uint32_t> TgaPixels(const std::filesystem::path& path, int* width, int* height) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  zw::image::ImageBuffer buffer;
  if (bytes.empty() || zw::image::DecodeFromMemory(bytes.data(), bytes.size(), "x.tga", buffer) !=
                           zw::image::ImageResult::kOk) {
    return {};
  }
  const zw::image::Image& image = buffer.image();
  *width = image.width;
  *height = image.height;
  std::vector<uint32_t> out(static_cast<size_t>(*width) * *height);
  for (int y = 0; y < *height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(image.pixels + y * image.pitch);
    for (int x = 0; x < *width; ++x)
      out[static_cast<size_t>(y) * *width + x] = row[x] | 0xFF000000u;
  }
  return out;
}

// Mean brightness ((r + g + b) / 3) of the square of side 2 r + 1 around (cx, cy) in pixels of
// the given width; -1 when the square does not fit in the picture.
inline double WindowBrightness(const std::vector<uint32_t>& px, int width, int cx, int cy, int r) {
  const int height = width > 0 ? static_cast<int>(px.size() / static_cast<size_t>(width)) : 0;
  if (r < 0 || cx - r < 0 || cy - r < 0 || cx + r >= width || cy + r >= height) return -1.0;
  double sum = 0;
  for (int y = cy - r; y <= cy + r; ++y) {
    for (int x = cx - r; x <= cx + r; ++x) {
      const uint32_t c = px[static_cast<size_t>(y) * width + x];
      sum += ((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3.0;
    }
  }
  return sum / ((2.0 * r + 1) * (2.0 * r + 1));
}

// Compares the grabbed picture with goldenFolder/golden (or rewrites that).
inline void ExpectMatchesGolden(const std::filesystem::path& grabbed,
                                const std::filesystem::path& goldenFolder,
                                const std::string& golden) {
  namespace fs = std::filesystem;
  int w = 0, h = 0;
  const std::vector<uint32_t> got = TgaPixels(grabbed, &w, &h);
  ASSERT_FALSE(got.empty());
  const fs::path path = goldenFolder / golden;
  if (std::getenv("ZW_UPDATE_GOLDEN")) {
    fs::create_directories(path.parent_path());
    fs::copy_file(grabbed, path, fs::copy_options::overwrite_existing);
    return;
  }
  int gw = 0, gh = 0;
  const std::vector<uint32_t> want = TgaPixels(path, &gw, &gh);
  ASSERT_FALSE(want.empty()) << "no golden picture " << path;
  ASSERT_EQ(w, gw);
  ASSERT_EQ(h, gh);
  size_t differing = 0, first = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i] != want[i] && differing++ == 0) first = i;
  }
  EXPECT_EQ(differing, 0u) << "first at (" << first % w << ", " << first / w << ")";
}

}  // namespace testkit
