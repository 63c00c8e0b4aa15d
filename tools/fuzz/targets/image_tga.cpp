// Targa pictures, plain and run-length.
#include <cstring>

#include "tools/datakit/tga_writer.h"
#include "tools/fuzz/targets/image_decode.h"

// Whatever the decoder makes of the input, the target returns 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zwfuzz::DecodeImage(data, size, ".tga");
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  using namespace zw::image;
  std::vector<uint32_t> pixels(9 * 4);
  // The first 20 pixels are equal, two rows of nine and two pixels more; the other 16 all differ,
  // from 0x80000014 to 0x80000023, so the seeds hold both runs and changing pixels.
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = i < 20 ? 0xFF336699u : 0x80000000u + static_cast<uint32_t>(i);
  seeds.Add("datakit_32.tga", datakit::WriteTga32(9, 4, pixels));
  ImageBuffer argb;
  argb.Create(9, 4, kImageArgb8888);
  std::memcpy(argb.image().pixels, pixels.data(), pixels.size() * 4);
  for (int type : {3, 4, 5, 6}) {
    zwfuzz::Bytes bytes;
    // A type the encoder refuses just adds no seed.
    if (EncodeToMemory(argb.image(), type, bytes) == ImageResult::kOk)
      seeds.Add("encoded_" + std::to_string(type) + ".tga", bytes);
  }
}
