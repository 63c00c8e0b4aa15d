// The image library the renderer uses: decodes pictures held in memory (BMP, TGA, JPEG, SGI
// RGB), converts and scales raw pixels between the renderer's pixel formats, builds the next
// mip level and saves pictures as BMP, TGA or JPEG.
//
// Pictures are described by an `Image` (pixels not owned). Decoders and the mip builder fill an
// `ImageBuffer`, which owns its pixels and palette. Decoded pictures are either 8-bit palette
// indices with their 256-entry palette (`kImageP8`) or 32-bit ARGB with alpha in the top byte
// (`kImageArgb8888`). Every reader checks sizes, counts and offsets and refuses bad input with
// a result code; nothing reads or writes outside the given buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zw::image {

// Pixel format codes. They equal the renderer's device format ids, so a device format id can
// be handed over as it is; the renderer's own stores use 1 (palettised) and 4 (ARGB), which
// also equal their bytes per pixel.
enum ImageFormat : int {
  kImageP8 = 1,         // 8-bit palette indices, palette of 256 ARGB values
  kImageAbgr8888 = 3,   // 32-bit, alpha 0xFF000000, red 0x000000FF (bytes R, G, B, A)
  kImageArgb8888 = 4,   // 32-bit, alpha 0xFF000000, red 0x00FF0000 (bytes B, G, R, A)
  kImageBgr888 = 5,     // 24-bit, red 0x000000FF (bytes R, G, B)
  kImageRgb888 = 6,     // 24-bit, red 0xFF0000 (bytes B, G, R)
  kImageRgb565 = 7,     // 16-bit, green 0x07E0
  kImageRgb555 = 8,     // 16-bit, green 0x03E0, top bit 0
  kImageArgb4444 = 9,   // 16-bit, alpha 0xF000
  kImageArgb1555 = 10,  // 16-bit, alpha 0x8000, green 0x03E0
};

// Bytes per pixel of a format code; 0 for a code that is none of the above.
int BytesPerPixel(int format);

// A described picture. pixels points at the top-left pixel, rows are pitch bytes apart (pitch
// >= width x bytes per pixel). A rectangle of a bigger picture is described by moving pixels
// and keeping the pitch. palette is 256 ARGB values, present for kImageP8 only.
struct Image {
  uint8_t* pixels = nullptr;
  uint32_t* palette = nullptr;
  int width = 0;
  int height = 0;
  int bytesPerPixel = 0;
  int format = 0;
  int pitch = 0;
};

enum class ImageResult {
  kOk = 0,
  kBadArgument,    // a null pointer, a size of 0, an unknown format, a pitch too small
  kUnknownFormat,  // the name's extension names no format this library reads
  kTruncated,      // the data ends before the header or the pixels it announces
  kBadHeader,      // a header field out of range (magic, sizes, offsets, counts)
  kUnsupported,    // a valid variant this library does not read or write
  kTooLarge,       // width, height or pixel count above kMaxImageEdge / kMaxImagePixels
  kBadPixelData,   // run-length runs past the end, palette index beyond the palette
  kDecodeFailed,   // the JPEG decoder or encoder refused the data
  kIoError,        // the file could not be written
};

// Limits for decoded and created pictures: well above the largest screen (2048 x 1536), the
// largest texture and the largest video frame the game uses.
inline constexpr int kMaxImageEdge = 8192;
inline constexpr int64_t kMaxImagePixels = 16LL * 1024 * 1024;

// A picture that owns its pixels (rows 4-byte aligned) and, for kImageP8, its palette.
class ImageBuffer {
 public:
  ImageBuffer() = default;
  ImageBuffer(ImageBuffer&&) noexcept = default;
  ImageBuffer& operator=(ImageBuffer&&) noexcept = default;
  ImageBuffer(const ImageBuffer&) = delete;
  ImageBuffer& operator=(const ImageBuffer&) = delete;

  // Allocates a zero-filled picture (a grey-ramp palette for kImageP8); pitch = width x bytes
  // per pixel rounded up to a multiple of 4.
  ImageResult Create(int width, int height, int format);
  void Reset();

  const Image& image() const { return image_; }
  Image& image() { return image_; }
  bool empty() const { return image_.pixels == nullptr; }

 private:
  Image image_;
  std::unique_ptr<uint8_t[]> pixels_;
  std::unique_ptr<uint32_t[]> palette_;
};

// The file formats, chosen by a name's extension (case-insensitive): ".bmp"; ".tga"; ".jpg",
// ".jpeg"; ".rgb", ".rgba", ".sgi", ".bw".
enum class FileFormat { kUnknown, kBmp, kTga, kJpeg, kSgi };
FileFormat FileFormatFromName(const char* name);

// Width, height and whether the pixels are palettised, read from the header only.
struct ImageInfo {
  int width = 0;
  int height = 0;
  bool palettised = false;
};

// Decodes data (size bytes) as the format named by name's extension into out: kImageP8 for
// palettised BMP, kImageArgb8888 for everything else (alpha 255 where the file has none). out
// is left empty unless the result is kOk. Serves both of the renderer's decoding calls (the
// header-and-pixels decode and the memory-file conversion).
ImageResult DecodeFromMemory(const void* data, size_t size, const char* name, ImageBuffer& out);

// Reads only the header of the picture (same checks on the header as DecodeFromMemory).
ImageResult ReadInfoFromMemory(const void* data, size_t size, const char* name, ImageInfo& out);

// Converts src into dst, both described; dst.pixels must already hold dst.height rows of
// dst.pitch bytes. When the sizes differ the picture is scaled (nearest pixel, 16.16 steps).
// A kImageP8 source converts to any format through its palette; into a kImageP8 target only
// from a kImageP8 source (indices copied; the palette is copied too when dst.palette is given
// and differs; a kImageP8 target may come without a palette). Formats without alpha read as alpha
// 255; alpha is dropped where the target has none; 5- and 6-bit channels widen by repeating their
// top bits (0x1F -> 0xFF).
ImageResult ConvertRaw(const Image& src, const Image& dst);

// The next mip level of src: max(1, width / 2) x max(1, height / 2), kImageArgb8888, each
// pixel the rounded mean of its 2 x 2 (or 2 x 1, 1 x 2) source block per channel.
ImageResult GenMipmapLevel(const Image& src, ImageBuffer& out);

// Saves src under name (written as given; a missing parent folder is created). The type picks
// the file: 1 BMP (24-bit; palettised pictures stay 8-bit with their palette), 2 BMP 32-bit
// with alpha, 3 TGA 24-bit, 4 TGA 32-bit, 5 TGA 24-bit run-length, 6 TGA 32-bit run-length,
// 110..200 JPEG of quality type - 100. Any other type is kUnsupported. The file is written
// to a temporary name first and renamed, so a failed save leaves an older file intact.
ImageResult SaveBitmap(const Image& src, int type, const char* name);

// The same encoders into memory, for callers that store the bytes themselves.
ImageResult EncodeToMemory(const Image& src, int type, std::vector<uint8_t>& bytes);

}  // namespace zw::image
