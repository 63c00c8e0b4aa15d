// Windows bitmap files: 8-bit palettised (kept palettised), 24-bit and 32-bit, uncompressed.
#include <cstring>

#include "platform/image/image_codecs.h"

namespace zw::image::detail {
namespace {

// Turns uncompressed Windows bitmaps into an ImageBuffer and writes an Image back out as one.
// Decoding reads the header fields, settles where masks, palette and pixels lie, and checks that
// they fit in the input before any pixel is read. Rows are then copied into top-down order as
// 8-bit indices or 32-bit ARGB. Encoding appends the same layout to a byte vector, with rows
// bottom-up. The two directions share only these constants.
constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kRgb = 0;
constexpr uint32_t kBitfields = 3;

}  // namespace

// A null out stops after the checks, which is how a header-only read works. On kBadPixelData out
// is already created and partly filled, so the caller has to reset it, as DecodeFromMemory does.
ImageResult DecodeBmp(const uint8_t* data, size_t size, ImageInfo* info, ImageBuffer* out) {
  // 18 bytes cover the file header and the size field that opens the next header, so the reads at
  // offsets 10 and 14 stay inside the data.
  if (size < kFileHeaderSize + 4) return ImageResult::kTruncated;
  if (data[0] != 'B' || data[1] != 'M') return ImageResult::kBadHeader;
  const uint32_t pixelOffset = Le32(data + 10);
  const uint32_t headerSize = Le32(data + 14);
  if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
      headerSize != 124) {
    return headerSize < 40 ? ImageResult::kUnsupported : ImageResult::kBadHeader;
  }
  if (size < kFileHeaderSize + headerSize) return ImageResult::kTruncated;
  const uint8_t* h = data + kFileHeaderSize;
  const int64_t width = static_cast<int32_t>(Le32(h + 4));
  // A negative height marks rows stored top to bottom. Widening to 64 bits before negating keeps
  // -2147483648 in range; CheckSize then refuses it as too large.
  const int64_t rawHeight = static_cast<int32_t>(Le32(h + 8));
  const uint16_t planes = Le16(h + 12);
  const uint16_t bits = Le16(h + 14);
  const uint32_t compression = Le32(h + 16);
  const uint32_t colorsUsed = Le32(h + 32);
  const bool topDown = rawHeight < 0;
  const int64_t height = topDown ? -rawHeight : rawHeight;
  if (planes != 1) return ImageResult::kBadHeader;
  const ImageResult sized = CheckSize(width, height);
  if (sized != ImageResult::kOk) return sized;

  // Where the masks of a bitfield picture are: inside a longer header, else after it.
  size_t tableStart = kFileHeaderSize + headerSize;
  bool alphaFromMask = false;
  if (bits == 8) {
    if (compression != kRgb) return ImageResult::kUnsupported;
  } else if (bits == 24) {
    if (compression != kRgb) return ImageResult::kUnsupported;
  } else if (bits == 32) {
    if (compression == kBitfields) {
      const uint8_t* masks = h + 40;
      if (headerSize == 40) {
        if (size < tableStart + 12) return ImageResult::kTruncated;
        masks = data + tableStart;
        // The palette starts after these three masks: for a 40-byte header it moves from offset 54
        // to 66.
        tableStart += 12;
      }
      // Only this channel order is accepted, because the pixel loop copies each 32-bit word
      // unchanged as ARGB.
      if (Le32(masks) != 0x00FF0000u || Le32(masks + 4) != 0x0000FF00u ||
          Le32(masks + 8) != 0x000000FFu) {
        return ImageResult::kUnsupported;
      }
      // A 52-byte header ends right after the blue mask, so the alpha mask exists only from 56
      // bytes on. A zero mask declares no alpha.
      if (headerSize >= 56) {
        const uint32_t alphaMask = Le32(h + 52);
        if (alphaMask != 0 && alphaMask != 0xFF000000u) return ImageResult::kUnsupported;
        alphaFromMask = alphaMask != 0;
      }
    } else if (compression != kRgb) {
      return ImageResult::kUnsupported;
    }
  } else {
    return ImageResult::kUnsupported;
  }

  // The palette follows the header (and masks); the pixels follow both.
  uint32_t paletteCount = 0;
  if (bits == 8) {
    // Zero means the full 256 entries. The cap below also keeps paletteCount * 4 small enough not
    // to wrap.
    paletteCount = colorsUsed == 0 ? 256 : colorsUsed;
    if (paletteCount > 256) return ImageResult::kBadHeader;
    if (size < tableStart + paletteCount * 4) return ImageResult::kTruncated;
  }
  // A gap before the pixels is allowed, an overlap with the headers or palette is not.
  if (pixelOffset < tableStart + paletteCount * 4) return ImageResult::kBadHeader;
  // Rows are padded to 4 bytes: 5 pixels of 24 bits give (120 + 31) / 32 = 4 words, so 16 bytes
  // for 15 used.
  const uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
  // The offset is compared first, since size - pixelOffset is unsigned and would wrap if the
  // offset were larger.
  if (pixelOffset > size || stride * static_cast<uint64_t>(height) > size - pixelOffset) {
    return ImageResult::kTruncated;
  }
  if (info != nullptr) {
    info->width = static_cast<int>(width);
    info->height = static_cast<int>(height);
    info->palettised = bits == 8;
  }
  // A header-only read has passed the length checks too, so a file with missing pixel rows fails
  // here as it does in a full decode.
  if (out == nullptr) return ImageResult::kOk;

  const int w = static_cast<int>(width);
  const int hgt = static_cast<int>(height);
  ImageResult result = out->Create(w, hgt, bits == 8 ? kImageP8 : kImageArgb8888);
  if (result != ImageResult::kOk) return result;
  Image& img = out->image();
  const uint8_t* pixels = data + pixelOffset;
  if (bits == 8) {
    for (uint32_t i = 0; i < 256; ++i) {
      if (i < paletteCount) {
        // Entries are stored blue, green, red; the fourth byte is ignored and the colour made
        // opaque.
        const uint8_t* e = data + tableStart + i * 4;
        img.palette[i] = 0xFF000000u | (static_cast<uint32_t>(e[2]) << 16) |
                         (static_cast<uint32_t>(e[1]) << 8) | e[0];
      } else {
        img.palette[i] = 0xFF000000u;
      }
    }
  }
  bool anyAlpha = false;
  for (int y = 0; y < hgt; ++y) {
    // For a bottom-up file of 3 rows, output row 0 reads stored row 2.
    const uint8_t* srow = pixels + stride * static_cast<uint64_t>(topDown ? y : hgt - 1 - y);
    uint8_t* drow = img.pixels + static_cast<ptrdiff_t>(y) * img.pitch;
    if (bits == 8) {
      for (int x = 0; x < w; ++x) {
        // Indices are checked against the file's own count, not 256: with 16 colours, index 16 is
        // refused although the output palette has an opaque black entry there.
        if (srow[x] >= paletteCount) return ImageResult::kBadPixelData;
      }
      std::memcpy(drow, srow, static_cast<size_t>(w));
    } else if (bits == 24) {
      for (int x = 0; x < w; ++x) {
        const uint32_t v = 0xFF000000u | (static_cast<uint32_t>(srow[x * 3 + 2]) << 16) |
                           (static_cast<uint32_t>(srow[x * 3 + 1]) << 8) | srow[x * 3];
        std::memcpy(drow + x * 4, &v, 4);
      }
    } else {
      for (int x = 0; x < w; ++x) {
        const uint32_t v = Le32(srow + x * 4);
        if (v >> 24) anyAlpha = true;
        std::memcpy(drow + x * 4, &v, 4);
      }
    }
  }
  // A plain 32-bit bitmap calls its fourth byte reserved; many writers leave it 0. Only a
  // picture that uses it, or declares an alpha mask, keeps it as alpha.
  if (bits == 32 && !alphaFromMask && !anyAlpha) {
    // This needs a second pass, as only after the last pixel is it known that no alpha was set.
    // Byte 3 is the top byte of the little-endian word.
    for (int y = 0; y < hgt; ++y) {
      uint8_t* drow = img.pixels + static_cast<ptrdiff_t>(y) * img.pitch;
      for (int x = 0; x < w; ++x) drow[x * 4 + 3] = 0xFF;
    }
  }
  return ImageResult::kOk;
}

// Takes bits as 8, 24 or 32. With 8 the source must be kImageP8 with a 256-entry palette, because
// its indices and palette are read directly.
ImageResult EncodeBmp(const Image& src, int bits, std::vector<uint8_t>& out) {
  out.clear();
  const int w = src.width;
  const int h = src.height;
  const bool palettised = bits == 8;
  // The 108-byte header has room for the alpha mask, which makes DecodeBmp keep the alpha even
  // when every pixel's is 0.
  const uint32_t headerSize = bits == 32 ? 108 : 40;
  const uint32_t paletteBytes = palettised ? 1024 : 0;
  const uint32_t stride = ((static_cast<uint32_t>(w) * bits + 31) / 32) * 4;
  const uint32_t pixelOffset = 14 + headerSize + paletteBytes;
  // Computed in 64 bits so that a large picture is refused by the limit below instead of wrapping
  // in the 32-bit size field.
  const uint64_t fileSize = pixelOffset + static_cast<uint64_t>(stride) * h;
  if (fileSize > 0x7FFFFFFF) return ImageResult::kTooLarge;
  out.reserve(static_cast<size_t>(fileSize));
  out.push_back('B');
  out.push_back('M');
  PutLe32(out, static_cast<uint32_t>(fileSize));
  PutLe32(out, 0);
  PutLe32(out, pixelOffset);
  PutLe32(out, headerSize);
  PutLe32(out, static_cast<uint32_t>(w));
  PutLe32(out, static_cast<uint32_t>(h));  // bottom-up rows
  PutLe16(out, 1);
  PutLe16(out, static_cast<uint32_t>(bits));
  PutLe32(out, bits == 32 ? kBitfields : kRgb);
  PutLe32(out, stride * static_cast<uint32_t>(h));
  PutLe32(out, 2835);  // 72 dpi
  PutLe32(out, 2835);
  PutLe32(out, palettised ? 256 : 0);
  PutLe32(out, 0);
  if (bits == 32) {
    PutLe32(out, 0x00FF0000u);
    PutLe32(out, 0x0000FF00u);
    PutLe32(out, 0x000000FFu);
    PutLe32(out, 0xFF000000u);
    PutLe32(out, 0x73524742u);                     // 'sRGB'
    // These 48 bytes complete the header: 40 + 16 for masks + 4 for the colour space + 48 = 108,
    // matching headerSize and so pixelOffset.
    for (int i = 0; i < 12; ++i) PutLe32(out, 0);  // end points and gamma, unused for sRGB
  }
  if (palettised) {
    for (int i = 0; i < 256; ++i) {
      const uint32_t c = src.palette[i];
      out.push_back(static_cast<uint8_t>(c));
      out.push_back(static_cast<uint8_t>(c >> 8));
      out.push_back(static_cast<uint8_t>(c >> 16));
      out.push_back(0);
    }
  }
  for (int y = h - 1; y >= 0; --y) {
    const uint8_t* row = src.pixels + static_cast<ptrdiff_t>(y) * src.pitch;
    const size_t start = out.size();
    for (int x = 0; x < w; ++x) {
      if (palettised) {
        out.push_back(row[x]);
        continue;
      }
      const uint32_t c = ReadArgb(row, x, src.format, src.palette);
      out.push_back(static_cast<uint8_t>(c));
      out.push_back(static_cast<uint8_t>(c >> 8));
      out.push_back(static_cast<uint8_t>(c >> 16));
      if (bits == 32) out.push_back(static_cast<uint8_t>(c >> 24));
    }
    // Zero padding brings the row to the stride: 5 pixels of 24 bits wrote 15 bytes and get one
    // more.
    out.resize(start + stride, 0);
  }
  return ImageResult::kOk;
}

}  // namespace zw::image::detail
