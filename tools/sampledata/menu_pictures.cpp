#include "tools/sampledata/menu_pictures.h"

#include <cstdio>
#include <cstdlib>

#include "platform/image/image.h"

namespace sampledata::menupictures {

uint32_t Rgb(int r, int g, int b, int a) {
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

Picture Landscape(int n, int width, int height) {
  Picture p(width, height);
  const int hue = (n * 53) % 200;
  for (int y = 0; y < height; ++y) {
    p.Fill(0, y, width, y + 1, Rgb(40 + hue / 2, 70 + y * 120 / height, 170 - hue / 3));
  }
  for (int x = 0; x < width; ++x) {
    const int wave = ((x * (3 + n % 5) + n * 31) % 97) - 48;
    const int top = height * 3 / 5 + wave * height / 900;
    p.Fill(x, top, x + 1, height, Rgb(50 + (n * 11) % 60, 100 + (x % 9), 40 + (n * 7) % 50));
  }
  const int towers = 2 + n % 4;
  for (int t = 0; t < towers; ++t) {
    const int x = width / 6 + t * width / (towers + 2) + (n * 17) % (width / 8 + 1);
    const int w = width / 14 + 2;
    p.Block(x, height / 3 + (t % 2) * height / 12, x + w, height * 3 / 5 + 4, 140, 130, 120);
  }
  p.Disc(width * 4 / 5, height / 6, height / 14 + 2, Rgb(250, 230, 150));
  return p;
}

}  // namespace sampledata::menupictures
