// JPEG pictures.
#include <string>

#include "tools/fuzz/targets/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zwfuzz::DecodeImage(data, size, ".jpg");
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  using namespace zw::image;
  ImageBuffer argb;
  argb.Create(24, 17, kImageArgb8888);
  for (int i = 0; i < 24 * 17 * 4; ++i)
    argb.image().pixels[i] = static_cast<uint8_t>((i * 13) ^ (i >> 5));
  for (int quality : {110, 150, 190}) {
    zwfuzz::Bytes bytes;
    // Appended, not added up: GCC 12 warns of an overlap in "q" + std::string at -O2.
    std::string name = "q";
    name += std::to_string(quality);
    name += ".jpg";
    if (EncodeToMemory(argb.image(), quality, bytes) == ImageResult::kOk) seeds.Add(name, bytes);
  }
}
