// Texture containers: loaded through the archive, every loaded picture drawn, then freed.
#include <vector>

#include "platform/image/image.h"
#include "tools/datakit/texture_container_writer.h"
#include "tools/datakit/tga_writer.h"
#include "tools/fuzz/targets/folder_archive.h"
#include "tools/fuzz/targets/renderer_start.h"

// Loads the input as a texture container, then tries the ids 0 to 2047 and draws an 8 by 8 piece
// of each texture found into one small target. The target is static: it is made on the first
// input, after the renderer has started, and reused. The container is freed by name on every
// input, so its pictures do not pile up.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zwfuzz::StartRendererOnce();
  static TextureHandle target = prs_CreateMemoryTexture(64, 16, 0);
  zwfuzz::FolderArchive archive("fuzz.tex", data, size);
  prs_SetArchive(archive.get());
  (void)prs_LoadTextureImage("fuzz.tex");
  prs_SetRenderDest(target);
  for (TextureId id = 0; id < 2048; ++id) {
    TextureHandle t = prs_GetTexture(id);
    if (t == nullptr) continue;
    prs_SetRenderSource(t);
    prs_DrawBitmapRect(0, 0, 0, 0, 8, 8);
  }
  prs_FreeTextureImage("fuzz.tex");
  prs_SetArchive(nullptr);
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  seeds.AddSampleMember("Graphics/Beispiele.tex");
  datakit::TextureContainer container;
  container.flagsMode = 1;
  container.entries.push_back({datakit::kContainerTga,
                               datakit::WriteTga32(4, 4, std::vector<uint32_t>(16, 0xFF336699u)), 3,
                               20});
  zw::image::ImageBuffer picture;
  picture.Create(8, 8, zw::image::kImageArgb8888);
  std::vector<uint8_t> jpeg;
  // An entry is added only when its encoder succeeds, so the seed can hold fewer than three
  // entries.
  if (zw::image::EncodeToMemory(picture.image(), 150, jpeg) == zw::image::ImageResult::kOk) {
    container.entries.push_back({datakit::kContainerJpeg, jpeg, 0, 22});
  }
  std::vector<uint8_t> bmp;
  if (zw::image::EncodeToMemory(picture.image(), 1, bmp) == zw::image::ImageResult::kOk) {
    container.entries.push_back({datakit::kContainerBmp, bmp, 0x200, 23});
  }
  // The TGA entry comes first and needs no encoder result, so the container is never empty.
  seeds.Add("three_entries.tex", datakit::WriteTextureContainer(container));
}
