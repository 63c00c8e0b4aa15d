// Talvar meshes: loaded through the archive, their texture list copied, drawn with their own
// list and a caller's, loaded again as a single-mesh scene object, then freed.
#include <cstdint>

#include "renderer/include/prismara.h"
#include "tools/datakit/mesh_writer.h"
#include "tools/fuzz/targets/folder_archive.h"
#include "tools/fuzz/targets/renderer_start.h"

// Feeds the input to the renderer as a mesh file, once through the mesh calls and once through the
// object calls. Both loads go by the same member name, so the archive has to stay set until the
// objects are freed; it is taken away from the renderer before the local archive object ends.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zwfuzz::StartRendererOnce();
  zwfuzz::FolderArchive archive("fuzz.7qm", data, size);
  prs_SetArchive(archive.get());
  prs_3dTrans_LoadIdentityMatrix();
  prs_3dTrans_SetTranslation(0, 0, 5);
  if (TalvarMesh mesh = prs_LoadTalvarMesh("fuzz.7qm")) {
    uint32_t list[64] = {};
    (void)prs_GetLocalTextureList(mesh, list, sizeof list);
    prs_DrawTalvarMesh(mesh, nullptr);
    prs_DrawTalvarMesh(mesh, list);
    prs_FreeTalvarMesh(mesh);
  }
  prs_CreateWorld();
  if (ObjectHandle o = prs_LoadObject("fuzz.7qm", 1, 100.0)) {
    prs_3dTrans_FromObject(o);
    prs_FreeObject(o);
  }
  prs_FreeAllObjects();
  prs_SetArchive(nullptr);
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  datakit::MeshWriter a;
  // Short positions with a 0.01 scale: 100 becomes 1, inside the box. This seed pairs them with
  // 16-bit texture coordinates and palette colours, the next one uses floats and full colours.
  a.Palette({0xFF0000FFu, 0xFF00FF00u}).Box({-1, -1, -1}, {2, 2, 2});
  a.PositionsShort(0.01f, {{-100, -100, 0}, {100, -100, 0}, {-100, 100, 0}, {100, 100, 0}});
  a.TexCoords16({0, 0xFFFF, 0xFFFF0000u, 0xFFFFFFFFu}).PaletteColors({0, 1, 1, 0});
  a.NormalIndexes({0, 11, 100, 251}).Indices({0, 1, 2, 1, 3, 2});
  a.Primitives({{0, 1}, {1, 1}}).TextureList({4, 5}).NormalCone({0, 0, -1}, 0.5f).Draw();
  seeds.Add("short.7qm", a.Finish());
  datakit::MeshWriter b;
  // The target moves the mesh by 5 in z, so these corners at -6 and 1 land at -1 and 6 and the
  // triangle crosses z 0.
  b.Box({-1, -1, -6}, {2, 2, 8}).PositionsFloat({{-1, -1, -6}, {1, -1, 1}, {-1, 1, 1}});
  b.TexCoords({{0, 0}, {1, 0}, {0, 1}}).Colors({0xFFFFFFFFu, 0xFF808080u, 0xFF000000u});
  b.NormalsFloat({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}}).Indices({0, 1, 2}).Primitives({{0, 1}});
  b.Draw();
  seeds.Add("clipped.7qm", b.Finish());
}
