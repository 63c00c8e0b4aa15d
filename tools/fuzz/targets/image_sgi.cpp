// SGI RGB pictures, verbatim and run-length.
#include "tools/fuzz/targets/image_decode.h"

namespace {

void Be16(zwfuzz::Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}
void Be32(zwfuzz::Bytes& b, uint32_t v) {
  Be16(b, v >> 16);
  Be16(b, v);
}

// A 512-byte header: magic, storage, 1 byte per channel, dimension, size, channels.
zwfuzz::Bytes Header(int storage, int dimension, int width, int height, int channels) {
  zwfuzz::Bytes b;
  Be16(b, 474);
  b.push_back(static_cast<uint8_t>(storage));
  b.push_back(1);
  Be16(b, static_cast<uint32_t>(dimension));
  Be16(b, static_cast<uint32_t>(width));
  Be16(b, static_cast<uint32_t>(height));
  Be16(b, static_cast<uint32_t>(channels));
  Be32(b, 0);
  Be32(b, 255);
  b.resize(512, 0);
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zwfuzz::DecodeImage(data, size, ".rgb");
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  zwfuzz::Bytes verbatim = Header(0, 3, 3, 2, 4);
  for (int i = 0; i < 3 * 2 * 4; ++i) verbatim.push_back(static_cast<uint8_t>(i * 11));
  seeds.Add("verbatim_rgba.rgb", verbatim);
  // Run-length, one channel of 3 x 1: start table, length table, then the row's packets.
  zwfuzz::Bytes rle = Header(1, 3, 3, 1, 1);
  Be32(rle, 520);
  Be32(rle, 3);
  rle.insert(rle.end(), {0x82, 1, 2, 0});
  seeds.Add("rle_grey.rgb", rle);
}
