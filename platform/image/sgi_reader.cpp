// SGI image files (".rgb"): 8 bits per channel, 1 to 4 channels, verbatim or run-length.
#include <cstring>
#include <vector>

#include "platform/image/image_codecs.h"

namespace zw::image::detail {
namespace {

// The header has a fixed size; verbatim pixels or the run-length tables start right after it.
constexpr size_t kHeaderSize = 512;
constexpr uint16_t kMagic = 474;

// One run-length row: returns kOk when it fills exactly width bytes within its span.
ImageResult DecodeRow(const uint8_t* p, size_t length, uint8_t* row, int width) {
  const uint8_t* end = p + length;
  int x = 0;
  while (true) {
    // A row has to end with its own zero count inside the span, so running out of bytes is an
    // error even when the row is already full.
    if (p >= end) return ImageResult::kTruncated;
    const uint8_t c = *p++;
    // The low seven bits count pixels and the top bit picks the kind: 0x83 copies the next three
    // bytes, while 0x03 repeats the next byte three times.
    const int count = c & 0x7F;
    if (count == 0) break;
    // Tested before either write, which keeps x at or below width and the writes inside the row.
    if (count > width - x) return ImageResult::kBadPixelData;
    if (c & 0x80) {
      if (end - p < count) return ImageResult::kTruncated;
      std::memcpy(row + x, p, static_cast<size_t>(count));
      p += count;
    } else {
      if (p >= end) return ImageResult::kTruncated;
      std::memset(row + x, *p++, static_cast<size_t>(count));
    }
    x += count;
  }
  return x == width ? ImageResult::kOk : ImageResult::kBadPixelData;
}

}  // namespace

ImageResult DecodeSgi(const uint8_t* data, size_t size, ImageInfo* info, ImageBuffer* out) {
  if (size < kHeaderSize) return ImageResult::kTruncated;
  if (Be16(data) != kMagic) return ImageResult::kBadHeader;
  const uint8_t storage = data[2];
  const uint8_t bytesPerChannel = data[3];
  const uint16_t dimension = Be16(data + 4);
  int width = Be16(data + 6);
  int height = Be16(data + 8);
  int channels = Be16(data + 10);
  const uint32_t colourMap = Be32(data + 104);
  if (storage > 1 || dimension < 1 || dimension > 3) return ImageResult::kBadHeader;
  if (bytesPerChannel == 2) return ImageResult::kUnsupported;
  if (bytesPerChannel != 1) return ImageResult::kBadHeader;
  if (colourMap != 0) return ImageResult::kUnsupported;
  // Header fields beyond the stated dimension are overridden before the range checks, so leftover
  // values in them don't matter.
  if (dimension == 1) height = 1;
  if (dimension < 3) channels = 1;
  if (channels < 1 || channels > 4) return ImageResult::kUnsupported;
  const ImageResult sized = CheckSize(width, height);
  if (sized != ImageResult::kOk) return sized;
  // Counts the rows of all channels, since each channel is stored as a plane of its own: 3
  // channels of height 2 make 6 rows.
  const size_t rows = static_cast<size_t>(height) * channels;
  // The least data is checked before anything is allocated: one byte per pixel and channel when
  // verbatim, or two 4-byte table entries per row when run-length.
  if (storage == 0) {
    if (static_cast<size_t>(width) * rows > size - kHeaderSize) return ImageResult::kTruncated;
  } else if (rows * 8 > size - kHeaderSize) {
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
  // Scratch space for unpacked rows; verbatim rows are read straight from data.
  std::vector<uint8_t> row(static_cast<size_t>(width));
  for (int c = 0; c < channels; ++c) {
    for (int y = 0; y < height; ++y) {
      const size_t index = static_cast<size_t>(c) * height + y;
      const uint8_t* channelRow;
      if (storage == 0) {
        channelRow = data + kHeaderSize + index * width;
      } else {
        const uint32_t offset = Be32(data + kHeaderSize + index * 4);
        // The whole offset table comes first, so the lengths start rows * 4 bytes further on.
        const uint32_t length = Be32(data + kHeaderSize + rows * 4 + index * 4);
        // Row data may not overlap the header or tables. Testing offset against size first keeps
        // size - offset from wrapping.
        if (offset < kHeaderSize + rows * 8 || offset > size || length > size - offset) {
          return ImageResult::kBadHeader;
        }
        result = DecodeRow(data + offset, length, row.data(), width);
        if (result != ImageResult::kOk) return result;
        channelRow = row.data();
      }
      // Rows run bottom to top; channels are red, green, blue, alpha (or grey, alpha).
      uint8_t* drow = img.pixels + static_cast<ptrdiff_t>(height - 1 - y) * img.pitch;
      for (int x = 0; x < width; ++x) {
        uint8_t* px = drow + x * 4;  // bytes B, G, R, A
        const uint8_t v = channelRow[x];
        if (channels <= 2) {
          // The first channel makes the pixel opaque and the second, if present, overwrites that
          // alpha, so channels must be processed in order.
          if (c == 0) {
            px[0] = px[1] = px[2] = v;
            px[3] = 0xFF;
          } else {
            px[3] = v;
          }
        } else {
          static constexpr int kByte[4] = {2, 1, 0, 3};
          // Three-channel files keep this alpha; in four-channel files the last plane replaces it.
          if (c == 0) px[3] = 0xFF;
          px[kByte[c]] = v;
        }
      }
    }
  }
  return ImageResult::kOk;
}

}  // namespace zw::image::detail
