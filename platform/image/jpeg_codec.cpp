// JPEG through libjpeg-turbo.
#include <turbojpeg.h>

#include <climits>
#include <cstring>

#include "platform/image/image_codecs.h"

namespace zw::image::detail {
namespace {

struct TjHandle {
  explicit TjHandle(tjhandle h) : handle(h) {}
  ~TjHandle() {
    if (handle != nullptr) tjDestroy(handle);
  }
  TjHandle(const TjHandle&) = delete;
  TjHandle& operator=(const TjHandle&) = delete;
  tjhandle handle;
};

}  // namespace

ImageResult DecodeJpeg(const uint8_t* data, size_t size, ImageInfo* info, ImageBuffer* out) {
  if (size < 4) return ImageResult::kTruncated;
  if (data[0] != 0xFF || data[1] != 0xD8) return ImageResult::kBadHeader;
  if (size > ULONG_MAX) return ImageResult::kTooLarge;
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
  const ImageResult sized = CheckSize(width, height);
  if (sized != ImageResult::kOk) return sized;
  if (info != nullptr) {
    info->width = width;
    info->height = height;
    info->palettised = false;
  }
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
    uint8_t* row = img.pixels + static_cast<ptrdiff_t>(y) * img.pitch;
    for (int x = 0; x < width; ++x) row[x * 4 + 3] = 0xFF;
  }
  return ImageResult::kOk;
}

ImageResult EncodeJpeg(const Image& src, int quality, std::vector<uint8_t>& out) {
  out.clear();
  ImageBuffer argb;
  const Image* pixels = &src;
  if (src.format != kImageArgb8888) {
    const ImageResult converted = ToArgb(src, argb);
    if (converted != ImageResult::kOk) return converted;
    pixels = &argb.image();
  }
  TjHandle tj(tjInitCompress());
  if (tj.handle == nullptr) return ImageResult::kDecodeFailed;
  unsigned char* jpeg = nullptr;
  unsigned long jpegSize = 0;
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
