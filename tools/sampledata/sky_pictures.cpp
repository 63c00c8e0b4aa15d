// The sky's and the weather's pictures: quarter sprites of the sun and the lens flare (the
// sprite's centre at the picture's lower right corner, mirrored into four quarters when drawn),
// the snow flake, the lightning stroke and the smoke puff.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/datakit/bmp_writer.h"
#include "tools/datakit/tga_writer.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {
namespace {

enum class Shape { kDisc, kRing, kSoftDot };

// Brightness 0..1 of a point at distance d (0 at the centre, 1 at the edge).
double Profile(Shape shape, double d) {
  switch (shape) {
    case Shape::kDisc: return std::clamp(1.0 - d * d, 0.0, 1.0);
    case Shape::kRing: return std::clamp(1.0 - std::fabs(d - 0.75) * 6.0, 0.0, 1.0);
    case Shape::kSoftDot: return std::clamp(1.0 - d, 0.0, 1.0);
  }
  return 0.0;
}

// A picture whose centre is its lower right corner (quarter) or its middle (whole).
std::vector<uint32_t> Picture(int side, Shape shape, uint32_t rgb, bool quarter) {
  std::vector<uint32_t> px(static_cast<size_t>(side) * side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const double cx = quarter ? side : side / 2.0, cy = quarter ? side : side / 2.0;
      const double r = quarter ? side : side / 2.0;
      const double v = Profile(shape, std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r);
      const auto ch = [&](int shift) {
        return static_cast<uint32_t>(((rgb >> shift) & 0xFF) * v) << shift;
      };
      const uint32_t a = static_cast<uint32_t>(v * 255.0);
      px[static_cast<size_t>(y) * side + x] = a << 24 | ch(16) | ch(8) | ch(0);
    }
  }
  return px;
}

}  // namespace

void AddSkyPictures(SampleSet& set) {
  auto& a = set.archive;
  a["images/Special/ref1.tga"] =
      datakit::WriteTga32(32, 32, Picture(32, Shape::kDisc, 0xFFFFFF, true));
  a["images/Special/ref2.tga"] =
      datakit::WriteTga32(32, 32, Picture(32, Shape::kRing, 0xFFFFFF, true));
  a["images/Special/ref3.tga"] =
      datakit::WriteTga32(32, 32, Picture(32, Shape::kSoftDot, 0xFFFFFF, true));
  a["images/Special/ref4.tga"] =
      datakit::WriteTga32(16, 16, Picture(16, Shape::kDisc, 0xFFFFFF, true));
  a["images/Special/flocke2.tga"] =
      datakit::WriteTga32(16, 16, Picture(16, Shape::kSoftDot, 0xFFFFFF, false));
  a["images/Special/rauch.tga"] =
      datakit::WriteTga32(32, 32, Picture(32, Shape::kSoftDot, 0xB0B0B0, false));
  a["images/Special/blitzstroke.bmp"] = datakit::WriteBmp24(16, 64, [] {
    std::vector<uint32_t> px(16 * 64);
    for (int y = 0; y < 64; ++y) {
      const double centre = 8.0 + std::sin(y * 0.7) * 3.0;
      for (int x = 0; x < 16; ++x) {
        const double v = std::clamp(1.0 - std::fabs(x + 0.5 - centre) / 2.5, 0.0, 1.0);
        const uint32_t c = static_cast<uint32_t>(v * 255.0);
        px[static_cast<size_t>(y) * 16 + x] = 0xFF000000u | c << 16 | c << 8 | 255u;
      }
    }
    return px;
  }());
  a["images/Special/sonne.bmp"] =
      datakit::WriteBmp24(64, 64, Picture(64, Shape::kDisc, 0xFFF0C0, true));
}

}  // namespace sampledata
