// A level's shading table and light maps: the first byte picks which one the rest is. The
// shading table is read from the game's folder as the level's assets read it; the light
// picture is loaded from the archive through the renderer and unpacked into the 256 terrain
// light maps, with and without the double blend.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/core/renderer_binding.h"
#include "game/world/day_cycle.h"
#include "game/world/level_terrain.h"
#include "renderer/include/prismara.h"
#include "tools/fuzz/fuzz_target.h"
#include "tools/fuzz/targets/folder_archive.h"

using namespace world;

namespace {

constexpr const char* kLightPicture = "Level/Level00.jpg";

void ReadShading(const uint8_t* data, size_t size) {
  // The table is a loose file beside the program: the scratch folder stands for its folder.
  static const std::string folder = [] {
    const std::string f = zwfuzz::ScratchSubfolder("game");
    (void)zwfuzz::ScratchSubfolder("game/Data");
    std::filesystem::current_path(f);
    return f;
  }();
  zwfuzz::WriteFile(folder + "/Data/Shading07.dat", data, size);
  Shading_Load(7);
  Shading_DoubleLightColumns();
}

// The renderer library bound as the game binds it (beside this program), its hardware started.
void BindRendererOnce() {
  static const bool bound = Renderer_Load("libprismara.so") != nullptr && prs_InitHardware() != 0;
  if (!bound) __builtin_trap();
}

void ReadLightPicture(const uint8_t* data, size_t size, bool doubleBlend) {
  BindRendererOnce();
  zwfuzz::FolderArchive archive(kLightPicture, data, size);
  prs_SetArchive(archive.get());
  TextureHandle picture = prs_LoadMemoryTexture(kLightPicture, 0x1000003);
  if (picture != nullptr) {
    TextureLockInfo lock{};
    if (prs_LockTexture(picture, &lock, PRS_LOCK_READ) == 1) {
      Terrain_UnpackLightMaps(lock, doubleBlend);
      prs_UnlockTexture(picture);
    }
    prs_FreeMemoryTexture(picture);
  }
  prs_SetArchive(nullptr);
}

zwfuzz::Bytes Tagged(uint8_t tag, zwfuzz::Bytes bytes) {
  bytes.insert(bytes.begin(), tag);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if ((data[0] & 1) == 0) {
    ReadShading(data + 1, size - 1);
  } else {
    ReadLightPicture(data + 1, size - 1, (data[0] & 2) != 0);
  }
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  std::ifstream in(zwfuzz::SampleFolder() + "/Data/Shading00.dat", std::ios::binary);
  zwfuzz::Bytes table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (table.empty()) table = zwfuzz::SampleMember("Data/Shading00.dat");
  if (!table.empty()) seeds.Add("shading", Tagged(0, table));
  seeds.Add("shading_short", Tagged(0, {'0', 'x', 'F', 'F', ' ', '1', '2', ' ', '3'}));
  const zwfuzz::Bytes picture = zwfuzz::SampleMember(kLightPicture);
  if (!picture.empty()) {
    seeds.Add("light_picture", Tagged(1, picture));
    seeds.Add("light_picture_double_blend", Tagged(3, picture));
  }
}
