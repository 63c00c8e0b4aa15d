// Saving pictures by type: BMP, TGA or JPEG, written to a temporary file and renamed.
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/archive/file_replace.h"
#include "platform/image/image.h"
#include "platform/image/image_codecs.h"

namespace zw::image {

// Clearing first means a refused picture or an unknown type leaves bytes empty instead of holding
// an earlier result.
ImageResult EncodeToMemory(const Image& src, int type, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (!detail::IsValidImage(src)) return ImageResult::kBadArgument;
  switch (type) {
    // A kImageP8 source stays palettised here; types 2 to 6 write 24 or 32 bits per pixel whatever
    // the source format.
    case 1: return detail::EncodeBmp(src, src.format == kImageP8 ? 8 : 24, bytes);
    case 2: return detail::EncodeBmp(src, 32, bytes);
    case 3: return detail::EncodeTga(src, 24, false, bytes);
    case 4: return detail::EncodeTga(src, 32, false, bytes);
    case 5: return detail::EncodeTga(src, 24, true, bytes);
    case 6: return detail::EncodeTga(src, 32, true, bytes);
    default: break;
  }
  // JPEG types carry the quality as an offset from 100: type 150 encodes at quality 50, and the
  // accepted range gives qualities 10 to 100.
  if (type >= 110 && type <= 200) return detail::EncodeJpeg(src, type - 100, bytes);
  return ImageResult::kUnsupported;
}

ImageResult SaveBitmap(const Image& src, int type, const char* name) {
  if (name == nullptr || name[0] == '\0') return ImageResult::kBadArgument;
  std::vector<uint8_t> bytes;
  const ImageResult encoded = EncodeToMemory(src, type, bytes);
  if (encoded != ImageResult::kOk) return encoded;

  const std::filesystem::path path(name);
  std::error_code error;
  // The error_code form reports failure without throwing, so the result returned depends on the
  // write below.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  if (!File_ReplaceWholeAt(name, bytes.data(), bytes.size())) return ImageResult::kIoError;
  return ImageResult::kOk;
}

}  // namespace zw::image
