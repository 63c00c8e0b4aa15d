// One image decoder: the header read, the whole decode, and the decoded picture converted and
// mipmapped as the renderer does with it.
#pragma once

#include "platform/image/image.h"
#include "tools/fuzz/fuzz_target.h"

namespace zwfuzz {

inline void DecodeImage(const uint8_t* data, size_t size, const char* name) {
  using namespace zw::image;
  ImageInfo info;
  (void)ReadInfoFromMemory(data, size, name, info);
  ImageBuffer picture;
  if (DecodeFromMemory(data, size, name, picture) != ImageResult::kOk) return;
  const Image& img = picture.image();
  if (img.width != info.width || img.height != info.height) __builtin_trap();
  ImageBuffer small;
  if (small.Create(img.width / 2 + 1, img.height / 2 + 1, kImageRgb565) == ImageResult::kOk) {
    (void)ConvertRaw(img, small.image());
  }
  ImageBuffer mip;
  (void)GenMipmapLevel(img, mip);
}

}  // namespace zwfuzz
