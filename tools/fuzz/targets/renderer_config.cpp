// The renderer's configuration text ("gl.cfg"): parsed into a settings record.
#include <string>

#include "renderer/core/renderer_settings.h"
#include "tools/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A new record for each input, so no setting carries over from the last one.
  prs::RendererSettings settings;
  (void)prs::Config_ParseText(std::string(reinterpret_cast<const char*>(data), size), settings);
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  // This seed has CRLF line ends, numbers, a bare word and a quoted text; the next has plain LF,
  // two sections and an empty quoted text.
  seeds.AddText(
      "d3d_section.cfg",
      "D3D\r\n  WaitVBL = TRUE\r\n  TextureCacheSize = 1024\r\n  Driver = \"Some Card\"\r\n"
      "  TexelCenter = 3\r\n  CompressedTextureFormat = DXT5\r\n  nMaxTextureSizeX = 512\r\n"
      "  nMaxTextureSizeY = 256\r\nEND\r\n");
  seeds.AddText("two_sections.cfg", "Global\n  WaitVBL = FALSE\nEND\nD3D\n  Driver = \"\"\nEND\n");
}
