// Text files read line by line with CGameFile, as the game reads them without a container; the
// first byte chooses the line buffer's size (2 to 41 bytes).
#include <cstring>
#include <string>
#include <vector>

#include "platform/archive/game_file.h"
#include "tools/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int32_t bufferSize = 2 + data[0] % 40;
  static const std::string path = zwfuzz::ScratchFolder() + "/lines.txt";
  zwfuzz::WriteFile(path, data + 1, size - 1);
  CGameFile file;
  if (!file.Open(path.c_str(), kGameFileRead)) return 0;
  std::vector<char> line(static_cast<size_t>(bufferSize));
  size_t lines = 0;
  while (char* got = file.ReadLine(line.data(), bufferSize)) {
    if (std::strlen(got) >= static_cast<size_t>(bufferSize) || ++lines > size) __builtin_trap();
  }
  if (!file.IsEof()) __builtin_trap();
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  seeds.AddText(
      "mixed_ends.txt",
      std::string("\x10") + "erste Zeile\r\nzweite\n\n\rdritte Zeile, die l\xe4nger ist\nende");
  seeds.AddText(
      "settings.txt",
      std::string("\x28") + "ResolutionX = 1024\r\nResolutionY = 768\r\nScreenDepth = 16\r\n");
  seeds.AddText("tiny_buffer.txt", std::string("\x01") + "a\nbc\r\n");
}
