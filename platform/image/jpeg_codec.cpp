// JPEG through libjpeg-turbo.
#include <turbojpeg.h>

#include <climits>
#include <cstring>

#include "platform/image/image_codecs.h"

namespace zw::image::detail {
namespace {

// Owns one TurboJPEG handle so that each early return below releases it. Copying is deleted
// because two owners would destroy the same handle. The handle may be null, which callers test
// right after construction.
struct TjHandle {
  explicit TjHandle(tjhandle h) : handle(h) {}
  ~TjHandle() {
    if (handle != nullptr) tjDestroy(handle);
  }
  TjHandle(const TjHandle&) = delete;
  TjHandle& operator=(const TjHandle&) = delete;
  tjhandle handle;
};

// What the marker walk learnt of a stream before its first scan.
struct JpegHeaders {
  int width = 0;
  int height = 0;
  bool baseline = false;  // Huffman-coded sequential: every block costs at least two bits
  int components = 0;
  int hMax = 1;
  int vMax = 1;
  size_t scanData = 0;  // bytes from the first scan's data to the end of the stream
};

// Of the range 0xC0 to 0xCF, 0xC4 defines Huffman tables, 0xC8 is reserved and 0xCC sets
// arithmetic conditioning; the rest start a frame.
bool IsFrameMarker(uint8_t m) {
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Walks the markers up to the first scan: every segment lies inside the data, a frame header
// comes first, and every component of the first scan has its quantisation table. Only a
// stream that passes gets pixels allocated for it.
ImageResult WalkJpegHeaders(const uint8_t* data, size_t size, JpegHeaders* out) {
  bool quantDefined[4] = {false, false, false, false};
  uint8_t componentId[4] = {0, 0, 0, 0};
  uint8_t componentTable[4] = {0, 0, 0, 0};
  bool frameSeen = false;
  // Skips the start-of-image marker, which DecodeJpeg has already matched.
  size_t at = 2;
  for (;;) {
    if (at + 2 > size) return ImageResult::kBadHeader;
    if (data[at] != 0xFF) return ImageResult::kBadHeader;
    const uint8_t marker = data[at + 1];
    // Advancing by one byte, not two, lets the second 0xFF begin the marker: FF FF DB is read as
    // marker DB.
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    at += 2;
    // Restart markers and 0x01 stand alone. Reading a length after them would take the next marker
    // for a segment size.
    if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
    if (marker == 0xD8 || marker == 0xD9) return ImageResult::kBadHeader;
    if (at + 2 > size) return ImageResult::kBadHeader;
    const size_t length = Be16(data + at);
    // The length counts its own two bytes, so a value below 2 would make n wrap. The check before
    // it keeps size - at from wrapping too.
    if (length < 2 || length > size - at) return ImageResult::kBadHeader;
    const uint8_t* seg = data + at + 2;
    const size_t n = length - 2;
    if (IsFrameMarker(marker)) {
      // Six fixed bytes (precision, height, width, component count) come before three bytes per
      // component, so a three-component frame needs n of at least 15.
      if (frameSeen || n < 6) return ImageResult::kBadHeader;
      frameSeen = true;
      out->height = Be16(seg + 1);
      out->width = Be16(seg + 3);
      out->components = seg[5];
      if (out->components < 1 || out->components > 4 || n < 6 + 3u * out->components) {
        return ImageResult::kBadHeader;
      }
      for (int c = 0; c < out->components; ++c) {
        const uint8_t* comp = seg + 6 + 3 * c;
        const int h = comp[1] >> 4, v = comp[1] & 15;
        // Limiting the table number to 3 here keeps the later lookup in quantDefined inside its
        // four entries.
        if (h < 1 || h > 4 || v < 1 || v > 4 || comp[2] > 3) return ImageResult::kBadHeader;
        componentId[c] = comp[0];
        componentTable[c] = comp[2];
        if (h > out->hMax) out->hMax = h;
        if (v > out->vMax) out->vMax = v;
      }
      // Other frame types leave this false, which makes DecodeJpeg skip its minimum-data estimate
      // for them.
      out->baseline = marker == 0xC0 || marker == 0xC1;
    } else if (marker == 0xDB) {
      // One segment may hold several tables back to back, each a selector byte followed by 64
      // entries of one or two bytes. Since q < n, the subtraction n - q - 1 can't wrap.
      size_t q = 0;
      while (q < n) {
        const int precision = seg[q] >> 4, table = seg[q] & 15;
        const size_t bytes = precision == 0 ? 64 : 128;
        if (precision > 1 || table > 3 || n - q - 1 < bytes) return ImageResult::kBadHeader;
        quantDefined[table] = true;
        q += 1 + bytes;
      }
    } else if (marker == 0xDA) {
      if (!frameSeen || n < 1) return ImageResult::kBadHeader;
      const int count = seg[0];
      // After the count come two bytes per component and three closing bytes: three components
      // need n of at least 10.
      if (count < 1 || count > 4 || n < 1 + 2u * count + 3) return ImageResult::kBadHeader;
      for (int s = 0; s < count; ++s) {
        int c = 0;
        while (c < out->components && componentId[c] != seg[1 + 2 * s]) ++c;
        // The table is looked up at the scan, not at the frame header, because a table segment may
        // legally come between the two.
        if (c == out->components || !quantDefined[componentTable[c]])
          return ImageResult::kBadHeader;
      }
      // at still points to the scan header's length field, so that header is subtracted as well.
      out->scanData = size - at - length;
      return ImageResult::kOk;
    }
    at += length;
  }
}

}  // namespace

ImageResult DecodeJpeg(const uint8_t* data, size_t size, ImageInfo* info, ImageBuffer* out) {
  if (size < 4) return ImageResult::kTruncated;
  if (data[0] != 0xFF || data[1] != 0xD8) return ImageResult::kBadHeader;
  // TurboJPEG takes the size as unsigned long, which is 32 bits wide on some platforms; this keeps
  // the casts below from cutting it short.
  if (size > ULONG_MAX) return ImageResult::kTooLarge;
  JpegHeaders headers;
  const ImageResult walked = WalkJpegHeaders(data, size, &headers);
  if (walked != ImageResult::kOk) return walked;
  const ImageResult announced = CheckSize(headers.width, headers.height);
  if (announced != ImageResult::kOk) return announced;
  if (headers.baseline) {
    // Rounds up to whole MCUs: with hMax 2 an MCU is 16 pixels wide, so a width of 17 gives (17 +
    // 15) / 16 = 2 columns.
    const uint64_t mcuColumns =
        (static_cast<uint64_t>(headers.width) + 8 * headers.hMax - 1) / (8 * headers.hMax);
    const uint64_t mcuRows =
        (static_cast<uint64_t>(headers.height) + 8 * headers.vMax - 1) / (8 * headers.vMax);
    // Counts one block per component per MCU, a lower bound, since larger sampling factors add
    // blocks.
    const uint64_t blocks = mcuColumns * mcuRows * static_cast<uint64_t>(headers.components);
    // At two bits or more per block, a byte holds at most four blocks. A 4000 x 4000 grey picture
    // has 250,000 blocks and so needs at least 62,500 bytes of scan data.
    if (static_cast<uint64_t>(headers.scanData) * 4 < blocks) return ImageResult::kTruncated;
  }
  TjHandle tj(tjInitDecompress());
  if (tj.handle == nullptr) return ImageResult::kDecodeFailed;
  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colourspace = 0;
  if (tjDecompressHeader3(tj.handle, data, static_cast<unsigned long>(size), &width, &height,
                          &subsampling, &colourspace) != 0) {
    return ImageResult::kBadHeader;
  }
  // The size used for the allocation is the one TurboJPEG reports, so it is checked in its own
  // right and not assumed equal to the walked one.
  const ImageResult sized = CheckSize(width, height);
  if (sized != ImageResult::kOk) return sized;
  if (info != nullptr) {
    info->width = width;
    info->height = height;
    info->palettised = false;
  }
  // Without out only the headers are examined, so this can succeed for a stream whose pixels would
  // fail to decode.
  if (out == nullptr) return ImageResult::kOk;

  ImageResult result = out->Create(width, height, kImageArgb8888);
  if (result != ImageResult::kOk) return result;
  Image& img = out->image();
  // A warning (a truncated or damaged stream) stops the decode: such a picture is refused
  // rather than shown half grey.
  if (tjDecompress2(tj.handle, data, static_cast<unsigned long>(size), img.pixels, width, img.pitch,
                    height, TJPF_BGRA, TJFLAG_STOPONWARNING) != 0) {
    return ImageResult::kDecodeFailed;
  }
  // The decoder leaves the fourth byte as it fills it; make every pixel opaque.
  for (int y = 0; y < height; ++y) {
    // Widening y first keeps the row offset from being computed in int.
    uint8_t* row = img.pixels + static_cast<ptrdiff_t>(y) * img.pitch;
    for (int x = 0; x < width; ++x) row[x * 4 + 3] = 0xFF;
  }
  return ImageResult::kOk;
}

ImageResult EncodeJpeg(const Image& src, int quality, std::vector<uint8_t>& out) {
  out.clear();
  // Declared outside the branch because pixels may point into it until the compression is done.
  ImageBuffer argb;
  const Image* pixels = &src;
  if (src.format != kImageArgb8888) {
    const ImageResult converted = ToArgb(src, argb);
    if (converted != ImageResult::kOk) return converted;
    pixels = &argb.image();
  }
  TjHandle tj(tjInitCompress());
  if (tj.handle == nullptr) return ImageResult::kDecodeFailed;
  // A null buffer with size 0 makes TurboJPEG allocate the output itself, so it must go back
  // through tjFree on both paths, after the copy on success.
  unsigned char* jpeg = nullptr;
  unsigned long jpegSize = 0;
  // BGRX ignores the fourth byte, so alpha is dropped and not blended in. Colour is stored at half
  // resolution both ways (4:2:0).
  if (tjCompress2(tj.handle, pixels->pixels, pixels->width, pixels->pitch, pixels->height,
                  TJPF_BGRX, &jpeg, &jpegSize, TJSAMP_420, quality, 0) != 0) {
    if (jpeg != nullptr) tjFree(jpeg);
    return ImageResult::kDecodeFailed;
  }
  out.assign(jpeg, jpeg + jpegSize);
  tjFree(jpeg);
  return ImageResult::kOk;
}

}  // namespace zw::image::detail
