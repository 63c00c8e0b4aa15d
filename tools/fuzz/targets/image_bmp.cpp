// BMP pictures.
#include "tools/fuzz/targets/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The name has only an extension, as the bytes come from memory and no file is opened.
  zwfuzz::DecodeImage(data, size, ".bmp");
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  using namespace zw::image;
  ImageBuffer argb;
  argb.Create(7, 5, kImageArgb8888);
  // The 140 bytes all differ, since 37 is odd and the product wraps at 256.
  for (int i = 0; i < 7 * 5 * 4; ++i) argb.image().pixels[i] = static_cast<uint8_t>(i * 37);
  ImageBuffer p8;
  p8.Create(6, 3, kImageP8);
  // Both pixel formats are tried with each type, and a combination the encoder refuses adds no
  // seed.
  for (int type : {1, 2}) {
    zwfuzz::Bytes bytes;
    if (EncodeToMemory(argb.image(), type, bytes) == ImageResult::kOk)
      seeds.Add("argb_" + std::to_string(type) + ".bmp", bytes);
    if (EncodeToMemory(p8.image(), type, bytes) == ImageResult::kOk)
      seeds.Add("p8_" + std::to_string(type) + ".bmp", bytes);
  }
}
