/*
 * Draws sample pictures into a buffer of 32-bit ARGB pixels and encodes them as TGA or JPEG bytes.
 * The shapes go down through Set, which drops pixels outside the picture, so they may overhang its
 * edges. Nothing is blended: later calls overwrite earlier ones, so drawing order decides what
 * shows.
 */
#include "tools/sampledata/menu_pictures.h"

#include <cstdio>
#include <cstdlib>

#include "platform/image/image.h"

namespace sampledata::menupictures {

uint32_t Rgb(int r, int g, int b, int a) {
  // Clamping keeps Block's shading inside its channel: 230 + 50 gives 255 and 40 - 60 gives 0.
  auto c = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

void Picture::Fill(int x0, int y0, int x1, int y1, uint32_t c) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) Set(x, y, c);
  }
}

void Picture::Disc(int cx, int cy, int r, uint32_t c) {
  for (int y = -r; y <= r; ++y) {
    for (int x = -r; x <= r; ++x) {
      if (x * x + y * y <= r * r) Set(cx + x, cy + y, c);
    }
  }
}

void Picture::Block(int x0, int y0, int x1, int y1, int r, int g, int b) {
  Fill(x0, y0, x1, y1, Rgb(r, g, b));
  Fill(x0, y0, x1, y0 + 2, Rgb(r + 50, g + 50, b + 50));
  Fill(x0, y0, x0 + 2, y1, Rgb(r + 40, g + 40, b + 40));
  // The dark edges come last, so they win the top right and bottom left corners.
  Fill(x0, y1 - 2, x1, y1, Rgb(r - 60, g - 60, b - 60));
  Fill(x1 - 2, y0, x1, y1, Rgb(r - 50, g - 50, b - 50));
}

void Picture::Frame(int x0, int y0, int x1, int y1, uint32_t light, uint32_t dark) {
  Fill(x0, y0, x1, y0 + 2, light);
  Fill(x0, y0, x0 + 2, y1, light);
  Fill(x0, y1 - 2, x1, y1, dark);
  Fill(x1 - 2, y0, x1, y1, dark);
}

datakit::Bytes Tga(const Picture& p) { return datakit::WriteTga32(p.width, p.height, p.px); }

datakit::Bytes Jpeg(const Picture& p) { return Jpeg(p.width, p.height, p.px); }

datakit::Bytes Jpeg(int width, int height, const std::vector<uint32_t>& argb) {
  zw::image::Image image;
  // The image borrows the caller's pixels, so argb must hold at least width * height values.
  image.pixels = reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(argb.data()));
  image.width = width;
  image.height = height;
  image.bytesPerPixel = 4;
  image.format = zw::image::kImageArgb8888;
  image.pitch = width * 4;
  std::vector<uint8_t> bytes;
  if (zw::image::EncodeToMemory(image, 190, bytes) != zw::image::ImageResult::kOk) {
    std::fprintf(stderr, "sampledata: a sample picture could not be encoded\n");
    std::exit(1);
  }
  return bytes;
}

}  // namespace sampledata::menupictures
