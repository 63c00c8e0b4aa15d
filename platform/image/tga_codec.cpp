// Targa files: 24-bit and 32-bit true colour, uncompressed and run-length encoded.
#include <cstring>

#include "platform/image/image_codecs.h"

namespace zw::image::detail {
namespace {

constexpr size_t kHeaderSize = 18;
constexpr uint8_t kTrueColour = 2;
constexpr uint8_t kTrueColourRle = 10;

}  // namespace

// Checks the header and the least possible data size before anything is allocated. With a null out
// it stops there, which makes it a header reader. When both are given, info is already filled if
// the pixel data later proves bad.
ImageResult DecodeTga(const uint8_t* data, size_t size, ImageInfo* info, ImageBuffer* out) {
  if (size < kHeaderSize) return ImageResult::kTruncated;
  const uint8_t idLength = data[0];
  const uint8_t mapType = data[1];
  const uint8_t type = data[2];
  const uint16_t mapLength = Le16(data + 5);
  const uint8_t mapEntryBits = data[7];
  const int width = Le16(data + 12);
  const int height = Le16(data + 14);
  const uint8_t depth = data[16];
  const uint8_t descriptor = data[17];
  if (mapType > 1) return ImageResult::kBadHeader;
  // These are the colour-mapped and greyscale types of the format, reported as unsupported. A
  // number outside the format counts as a bad header.
  if (type == 1 || type == 3 || type == 9 || type == 11) return ImageResult::kUnsupported;
  if (type != kTrueColour && type != kTrueColourRle) return ImageResult::kBadHeader;
  if (depth != 24 && depth != 32)
    return depth == 16 || depth == 15 ? ImageResult::kUnsupported : ImageResult::kBadHeader;
  const ImageResult sized = CheckSize(width, height);
  if (sized != ImageResult::kOk) return sized;
  // A true-colour file may still carry a colour map; it is skipped.
  const size_t mapBytes =
      mapType == 1 ? static_cast<size_t>(mapLength) * ((mapEntryBits + 7) / 8) : 0;
  // Map entries are rounded up to whole bytes: 256 entries of 15 bits take 512 bytes, so with a
  // 4-byte id the pixels start at 18 + 4 + 512 = 534.
  const size_t pixelStart = kHeaderSize + idLength + mapBytes;
  if (pixelStart > size) return ImageResult::kTruncated;
  const size_t bpp = depth / 8;
  const size_t count = static_cast<size_t>(width) * height;
  // The subtraction cannot wrap, because pixelStart was compared with size just above.
  if (type == kTrueColour && count * bpp > size - pixelStart) return ImageResult::kTruncated;
  // A run-length packet covers at most 128 pixels with a count byte and one pixel at least.
  if (type == kTrueColourRle && (count + 127) / 128 * (1 + bpp) > size - pixelStart) {
    return ImageResult::kTruncated;
  }
  if (info != nullptr) {
    info->width = width;
    info->height = height;
    info->palettised = false;
  }
  if (out == nullptr) return ImageResult::kOk;

  ImageResult result = out->Create(width, height, kImageArgb8888);
  if (result != ImageResult::kOk) return result;
  Image& img = out->image();
  const bool topDown = (descriptor & 0x20) != 0;
  const bool rightToLeft = (descriptor & 0x10) != 0;
  // Turns a pixel's position in file order into its place in a top-down picture. In a 4x3 file
  // stored bottom-up, index 1 goes to column 1 of row 2, or to column 2 if rows also run right to
  // left. Three-byte pixels become opaque.
  auto store = [&](size_t index, const uint8_t* p) {
    const int x = static_cast<int>(index % width);
    const int y = static_cast<int>(index / width);
    const int dx = rightToLeft ? width - 1 - x : x;
    const int dy = topDown ? y : height - 1 - y;
    const uint32_t v = (bpp == 4 ? static_cast<uint32_t>(p[3]) << 24 : 0xFF000000u) |
                       (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) |
                       p[0];
    std::memcpy(img.pixels + static_cast<ptrdiff_t>(dy) * img.pitch + dx * 4, &v, 4);
  };

  const uint8_t* p = data + pixelStart;
  const uint8_t* end = data + size;
  if (type == kTrueColour) {
    for (size_t i = 0; i < count; ++i, p += bpp) store(i, p);
    return ImageResult::kOk;
  }
  size_t i = 0;
  while (i < count) {
    if (p >= end) return ImageResult::kTruncated;
    const uint8_t packet = *p++;
    // The low seven bits hold the length less one: 0x83 is one pixel repeated 4 times, and 0x03 is
    // 4 separate pixels.
    const size_t run = (packet & 0x7F) + 1u;
    // Keeps store inside the picture, since it does no bounds check itself. Positions are counted
    // over the whole picture, so a packet may cross from one row into the next.
    if (run > count - i) return ImageResult::kBadPixelData;
    if (packet & 0x80) {
      if (static_cast<size_t>(end - p) < bpp) return ImageResult::kTruncated;
      // The pointer stays on the same pixel for the whole run and moves past it afterwards.
      for (size_t k = 0; k < run; ++k) store(i++, p);
      p += bpp;
    } else {
      if (static_cast<size_t>(end - p) < run * bpp) return ImageResult::kTruncated;
      for (size_t k = 0; k < run; ++k, p += bpp) store(i++, p);
    }
  }
  // Bytes after the last pixel are ignored, so a file with a trailing footer still decodes.
  return ImageResult::kOk;
}

// Converts each row to ARGB first, so the writing code is the same for every source format. The
// bits argument must be 24 or 32, and out is replaced, not appended to.
ImageResult EncodeTga(const Image& src, int bits, bool runLength, std::vector<uint8_t>& out) {
  out.clear();
  // The header stores each edge in 16 bits.
  if (src.width > 0xFFFF || src.height > 0xFFFF) return ImageResult::kTooLarge;
  const size_t bpp = static_cast<size_t>(bits / 8);
  out.reserve(kHeaderSize + static_cast<size_t>(src.width) * src.height * bpp);
  out.push_back(0);  // no id
  out.push_back(0);  // no colour map
  out.push_back(runLength ? kTrueColourRle : kTrueColour);
  for (int i = 0; i < 5; ++i) out.push_back(0);  // colour map description
  PutLe16(out, 0);
  PutLe16(out, 0);
  PutLe16(out, static_cast<uint32_t>(src.width));
  PutLe16(out, static_cast<uint32_t>(src.height));
  out.push_back(static_cast<uint8_t>(bits));
  // Bit 0x20 is the one DecodeTga tests for top-down order, so rows can be written in memory order
  // without flipping.
  out.push_back(static_cast<uint8_t>(0x20 | (bits == 32 ? 8 : 0)));  // top-down, alpha bits

  std::vector<uint32_t> row(static_cast<size_t>(src.width));
  auto put = [&](uint32_t c) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(c >> 8));
    out.push_back(static_cast<uint8_t>(c >> 16));
    if (bpp == 4) out.push_back(static_cast<uint8_t>(c >> 24));
  };
  // Clearing alpha for 24-bit output lets pixels that differ only in alpha join one run, as their
  // written bytes are the same.
  const uint32_t mask = bpp == 4 ? 0xFFFFFFFFu : 0x00FFFFFFu;
  for (int y = 0; y < src.height; ++y) {
    const uint8_t* srow = src.pixels + static_cast<ptrdiff_t>(y) * src.pitch;
    for (int x = 0; x < src.width; ++x) row[x] = ReadArgb(srow, x, src.format, src.palette) & mask;
    if (!runLength) {
      for (uint32_t c : row) put(c);
      continue;
    }
    // Packets stay within a row, as most readers expect.
    size_t x = 0;
    const size_t w = row.size();
    while (x < w) {
      // A run is cut at 128 pixels because the packet has seven bits for the length less one.
      size_t run = 1;
      while (x + run < w && run < 128 && row[x + run] == row[x]) ++run;
      if (run >= 2) {
        out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
        put(row[x]);
        x += run;
        continue;
      }
      size_t raw = 1;
      // The raw packet ends just before two equal pixels, so that they can start a run. For A B C
      // C it writes A B raw and then C twice as a run. The check against w keeps the look-ahead
      // inside the row, so a last lone pixel is simply added.
      while (x + raw < w && raw < 128 && !(x + raw + 1 < w && row[x + raw] == row[x + raw + 1])) {
        ++raw;
      }
      out.push_back(static_cast<uint8_t>(raw - 1));
      for (size_t k = 0; k < raw; ++k) put(row[x + k]);
      x += raw;
    }
  }
  return ImageResult::kOk;
}

}  // namespace zw::image::detail
