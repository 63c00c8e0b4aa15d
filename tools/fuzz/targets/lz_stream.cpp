// The renderer's LZ stream: decompressed, and what decoded compressed and decoded again.
#include "renderer/core/lz_codec.h"
#include "tools/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out;
  const size_t n = prs::Lz_Decompress(data, size, out);
  // Holds for refused input too: the count returned must match what was left in the vector.
  if (n != out.size()) __builtin_trap();
  // The size limit bounds the cost of the second round. The recompressed bytes may differ from the
  // input; only what they decode to is compared.
  if (n > 0 && n < 4096) {
    const std::vector<uint8_t> again = prs::Lz_Compress(out.data(), out.size());
    std::vector<uint8_t> back;
    if (prs::Lz_Decompress(again.data(), again.size(), back) != n || back != out) __builtin_trap();
  }
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  std::vector<uint8_t> text;
  // The ten-character phrase repeats 30 times, then each byte goes up by one at 300 and again at
  // 600, so 'Z' becomes '['.
  for (int i = 0; i < 900; ++i)
    text.push_back(static_cast<uint8_t>("Zinnwacht "[i % 10] + i / 300));
  seeds.Add("repetitive.lz", prs::Lz_Compress(text.data(), text.size()));
  seeds.Add("short_stored.lz", prs::Lz_Compress(text.data(), 9));
  std::vector<uint8_t> noise;
  for (uint32_t i = 0, x = 1; i < 300; ++i)
    noise.push_back(static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24));
  seeds.Add("noise_stored.lz", prs::Lz_Compress(noise.data(), noise.size()));
  seeds.Add("empty.lz", {0, 0, 0, 0});
}
