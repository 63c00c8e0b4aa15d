/*
 * Checks the picture's size, then passes the pixels to the encoder as rows of width * 4 bytes.
 */
#include "tools/datakit/jpeg_writer.h"

#include "platform/jpeg/jpeg.h"

namespace datakit {

Bytes WriteJpeg(int width, int height, const std::vector<uint32_t>& argb, int quality,
                bool exactColours) {
  // The encoder is given no pixel count, so a short argb must stop here.
  if (width <= 0 || height <= 0 ||
      argb.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return {};
  }
  Bytes out;
  if (jpg_Encode(reinterpret_cast<const uint8_t*>(argb.data()), width, height, width * 4, quality,
                 exactColours, &out) != JpegResult::kOk) {
    return {};
  }
  return out;
}

}  // namespace datakit
