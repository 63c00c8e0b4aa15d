// Decoding through libjpeg-turbo's TurboJPEG interface.
#include <turbojpeg.h>

#include <climits>
#include <cstring>
#include <memory>
#include <new>

#include "platform/jpeg/jpeg.h"

namespace {

bool StartsLikeJpeg(const JpegProperties* props) {
  return props->data != nullptr && props->size >= 4 && props->data[0] == 0xFF &&
         props->data[1] == 0xD8;
}

void MakeOpaque(uint8_t* pixels, int width, int height, int pitch) {
  for (int y = 0; y < height; ++y) {
    uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width; ++x) row[x * 4 + 3] = 0xFF;
  }
}

}  // namespace

JpegResult jpg_Init(JpegProperties* props) {
  if (props == nullptr) return JpegResult::kBadArgument;
  *props = JpegProperties{};
  props->decoder = tjInitDecompress();
  return props->decoder != nullptr ? JpegResult::kOk : JpegResult::kNoMemory;
}

JpegResult jpg_ReadParams(JpegProperties* props) {
  if (props == nullptr || props->decoder == nullptr) return JpegResult::kBadArgument;
  props->imageWidth = props->imageHeight = props->imageChannels = 0;
  if (!StartsLikeJpeg(props)) return JpegResult::kBadData;
  if (props->size > ULONG_MAX) return JpegResult::kTooLarge;
  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colourspace = 0;
  if (tjDecompressHeader3(props->decoder, props->data, static_cast<unsigned long>(props->size),
                          &width, &height, &subsampling, &colourspace) != 0) {
    return JpegResult::kBadData;
  }
  if (width <= 0 || height <= 0) return JpegResult::kBadData;
  if (width > kJpegMaxEdge || height > kJpegMaxEdge ||
      static_cast<int64_t>(width) * height > kJpegMaxPixels) {
    return JpegResult::kTooLarge;
  }
  props->imageWidth = width;
  props->imageHeight = height;
  props->imageChannels = colourspace == TJCS_GRAY ? 1 : (colourspace == TJCS_CMYK || colourspace == TJCS_YCCK ? 4 : 3);
  return JpegResult::kOk;
}

JpegResult jpg_ReadImage(JpegProperties* props) {
  if (props == nullptr || props->decoder == nullptr || props->pixels == nullptr ||
      props->outWidth <= 0 || props->outHeight <= 0 ||
      props->outPitch / 4 < props->outWidth) {
    return JpegResult::kBadArgument;
  }
  if (props->imageWidth <= 0) {
    const JpegResult params = jpg_ReadParams(props);
    if (params != JpegResult::kOk) return params;
  }
  const int width = props->imageWidth;
  const int height = props->imageHeight;
  const unsigned long size = static_cast<unsigned long>(props->size);
  // A warning means a truncated or damaged stream: such a frame is refused.
  const int flags = TJFLAG_STOPONWARNING;

  if (width <= props->outWidth && height <= props->outHeight) {
    if (tjDecompress2(props->decoder, props->data, size, props->pixels, width, props->outPitch,
                      height, TJPF_BGRA, flags) != 0) {
      return JpegResult::kBadData;
    }
    MakeOpaque(props->pixels, width, height, props->outPitch);
    return JpegResult::kOk;
  }

  // Bigger than the output: decode aside (the size was checked against the limits) and copy
  // the part that fits.
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  std::unique_ptr<uint8_t[]> whole(new (std::nothrow) uint8_t[rowBytes * static_cast<size_t>(height)]);
  if (!whole) return JpegResult::kNoMemory;
  if (tjDecompress2(props->decoder, props->data, size, whole.get(), width,
                    static_cast<int>(rowBytes), height, TJPF_BGRA, flags) != 0) {
    return JpegResult::kBadData;
  }
  const int copyWidth = width < props->outWidth ? width : props->outWidth;
  const int copyHeight = height < props->outHeight ? height : props->outHeight;
  for (int y = 0; y < copyHeight; ++y) {
    std::memcpy(props->pixels + static_cast<ptrdiff_t>(y) * props->outPitch,
                whole.get() + static_cast<size_t>(y) * rowBytes, static_cast<size_t>(copyWidth) * 4);
  }
  MakeOpaque(props->pixels, copyWidth, copyHeight, props->outPitch);
  return JpegResult::kOk;
}

void jpg_Free(JpegProperties* props) {
  if (props == nullptr) return;
  if (props->decoder != nullptr) tjDestroy(props->decoder);
  props->decoder = nullptr;
}
