// The picture buffer, result texts, format codes and the choice of a decoder by name.
#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "platform/image/image.h"
#include "platform/image/image_codecs.h"

namespace zw::image {

// Holds the picture buffer and the entry points that decode from memory. A name's extension picks
// the decoder, which fills the caller's ImageInfo and, when given a buffer, creates and fills the
// picture through ImageBuffer::Create. The size and description checks at the end are shared with
// the codecs, so the same limits hold for decoded and for created pictures.
int BytesPerPixel(int format) {
  switch (format) {
    case kImageP8: return 1;
    case kImageAbgr8888:
    case kImageArgb8888: return 4;
    case kImageBgr888:
    case kImageRgb888: return 3;
    case kImageRgb565:
    case kImageRgb555:
    case kImageArgb4444:
    case kImageArgb1555: return 2;
    default: return 0;
  }
}

// Drops the old picture first, so any failure leaves the buffer empty. Pointers taken from image()
// earlier are invalid after this call, whatever it returns.
ImageResult ImageBuffer::Create(int width, int height, int format) {
  Reset();
  const int bpp = BytesPerPixel(format);
  if (bpp == 0) return ImageResult::kBadArgument;
  const ImageResult sized = detail::CheckSize(width, height);
  if (sized != ImageResult::kOk) return sized;
  // Rounds up to a multiple of 4: 5 pixels of 3 bytes are 15, and (15 + 3) & ~3 gives 16.
  const int pitch = (width * bpp + 3) & ~3;
  const size_t bytes = static_cast<size_t>(pitch) * static_cast<size_t>(height);
  // The trailing parentheses zero the memory. The pixels stay in a local until the palette is
  // allocated too, so a failure there frees them and image_ is never half filled.
  std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[bytes]());
  if (!pixels) return ImageResult::kTooLarge;
  if (format == kImageP8) {
    palette_.reset(new (std::nothrow) uint32_t[256]);
    if (!palette_) return ImageResult::kTooLarge;
    for (uint32_t i = 0; i < 256; ++i) palette_[i] = 0xFF000000u | (i << 16) | (i << 8) | i;
  }
  pixels_ = std::move(pixels);
  image_.pixels = pixels_.get();
  image_.palette = palette_.get();
  image_.width = width;
  image_.height = height;
  image_.bytesPerPixel = bpp;
  image_.format = format;
  image_.pitch = pitch;
  return ImageResult::kOk;
}

// image_ only borrows the two arrays, so its pointers are cleared along with them.
void ImageBuffer::Reset() {
  image_ = Image{};
  pixels_.reset();
  palette_.reset();
}

FileFormat FileFormatFromName(const char* name) {
  if (name == nullptr) return FileFormat::kUnknown;
  std::string_view text(name);
  const size_t slash = text.find_last_of("/\\");
  const size_t dot = text.find_last_of('.');
  // A dot before the last slash belongs to a folder: "a.b/pic" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return FileFormat::kUnknown;
  }
  std::string ext;
  for (char c : text.substr(dot + 1)) {
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold.
    ext.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  if (ext == "bmp") return FileFormat::kBmp;
  if (ext == "tga") return FileFormat::kTga;
  if (ext == "jpg" || ext == "jpeg") return FileFormat::kJpeg;
  if (ext == "rgb" || ext == "rgba" || ext == "sgi" || ext == "bw") return FileFormat::kSgi;
  return FileFormat::kUnknown;
}

namespace {

// Shared by both calls below; a null out asks for the header only. Null data is let through when
// size is 0, so each decoder must check size before reading.
ImageResult Decode(const void* data, size_t size, const char* name, ImageInfo* info,
                   ImageBuffer* out) {
  if (data == nullptr && size != 0) return ImageResult::kBadArgument;
  const auto* bytes = static_cast<const uint8_t*>(data);
  switch (FileFormatFromName(name)) {
    case FileFormat::kBmp: return detail::DecodeBmp(bytes, size, info, out);
    case FileFormat::kTga: return detail::DecodeTga(bytes, size, info, out);
    case FileFormat::kJpeg: return detail::DecodeJpeg(bytes, size, info, out);
    case FileFormat::kSgi: return detail::DecodeSgi(bytes, size, info, out);
    case FileFormat::kUnknown: break;
  }
  return ImageResult::kUnknownFormat;
}

}  // namespace

// out is emptied before decoding starts, so data must not point into the pixels out owns.
ImageResult DecodeFromMemory(const void* data, size_t size, const char* name, ImageBuffer& out) {
  out.Reset();
  ImageInfo info;
  const ImageResult result = Decode(data, size, name, &info, &out);
  if (result != ImageResult::kOk) out.Reset();
  return result;
}

ImageResult ReadInfoFromMemory(const void* data, size_t size, const char* name, ImageInfo& out) {
  out = ImageInfo{};
  // Decoded into a local, so out stays zeroed if the decoder fails after filling in the info.
  ImageInfo info;
  const ImageResult result = Decode(data, size, name, &info, nullptr);
  if (result == ImageResult::kOk) out = info;
  return result;
}

namespace detail {

// The pixel limit is inclusive: 8192 x 2048 is exactly 16 * 1024 * 1024 and passes, 8192 x 2049
// does not.
ImageResult CheckSize(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) return ImageResult::kBadHeader;
  if (width > kMaxImageEdge || height > kMaxImageEdge || width * height > kMaxImagePixels) {
    return ImageResult::kTooLarge;
  }
  return ImageResult::kOk;
}

bool IsValidImage(const Image& image, bool paletteRequired) {
  const int bpp = BytesPerPixel(image.format);
  if (image.pixels == nullptr || bpp == 0 || image.bytesPerPixel != bpp) return false;
  if (image.width <= 0 || image.height <= 0) return false;
  // Compared in 64 bits so that a huge width cannot overflow. A negative pitch fails here as well,
  // since the right side is positive.
  if (static_cast<int64_t>(image.pitch) < static_cast<int64_t>(image.width) * bpp) return false;
  // Callers pass false where a kImageP8 picture may come without a palette.
  if (paletteRequired && image.format == kImageP8 && image.palette == nullptr) return false;
  return true;
}

}  // namespace detail
}  // namespace zw::image
