// Bitmap font data files: parsed, then every character measured, queried and drawn.
#include <string>
#include <vector>

#include "renderer/core/bitmap_font.h"
#include "tools/datakit/font_data_writer.h"
#include "tools/fuzz/fuzz_target.h"
#include "tools/fuzz/targets/renderer_start.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zwfuzz::StartRendererOnce();
  // The pixels, both textures and the renderer are set up once and shared by all inputs; only the
  // font is new each time.
  static std::vector<uint32_t> pixels(32 * 8, 0xFFFFFFFFu);
  static TextureHandle glyphs = [] {
    TextureMemoryImage image{pixels.data(), nullptr, 32, 8, 32 * 4, PRS_TF_BLEND(1) | 3, 7};
    return prs_LoadTextureFromMem(&image);
  }();
  static TextureHandle target = prs_CreateMemoryTexture(64, 16, 0);
  prs::CGameFont font;
  font.texture = glyphs;
  if (!font.ParseFntDat(data, size)) return 0;
  prs_SetFont(reinterpret_cast<FontHandle>(&font));
  std::string text;
  // Starts at 1 because a zero byte would end the string, so the text holds every other byte value
  // once.
  for (int c = 1; c < 256; ++c) text.push_back(static_cast<char>(c));
  (void)prs_StrLen(text.c_str());
  // Pairs run from (0, 255) over (5, 250) to (255, 0), reaching both ends of the character map.
  for (int c = 0; c < 256; c += 5) {
    FontCharInfo info{8, static_cast<uint8_t>(c), static_cast<uint8_t>(255 - c), 0, 0};
    (void)prs_GetCharInfo(&info);
  }
  prs_SetRenderDest(target);
  prs_DrawText(0, 0, text.c_str());
  // The font is a local object, so the renderer must let go of it before the function returns.
  prs_SetFont(nullptr);
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  datakit::FontData font;
  // Every character maps to one of four glyphs, matching the four widths and the four 8-pixel
  // cells across the 32-pixel texture.
  for (int c = 0; c < 256; ++c) font.map[c] = static_cast<uint8_t>(c % 4);
  font.cellWidth = 8;
  font.cellHeight = 8;
  font.textureWidth = 32;
  font.textureHeight = 8;
  font.widths = {5, 6, 7, 8};
  seeds.Add("plain.dat", datakit::WriteFontData(font));
  // Sixteen values are one for each ordered pair of the four glyphs.
  font.kerning.assign(16, 4);
  seeds.Add("kerned.dat", datakit::WriteFontData(font));
}
