// Talvar meshes: the chunked model format, kept in memory as it lies in the file and walked
// at draw time. A loaded mesh is validated once, so the walk can trust its streams.
#pragma once

#include <cstddef>
#include <cstdint>

namespace prs {

inline constexpr uint32_t kMeshEnd = 0xFFFFFFFFu;
inline constexpr int kMeshMaxVertices = 256;

// Mesh visibility: -1 hidden, 0 inside the screen, else the OR of the corner flags.
inline constexpr int kMeshHidden = -1;
inline constexpr int kClipMask = 0x3C3;

// Whether the chunk chain ends inside the bytes and every draw chunk's streams, indexes,
// texture slots, palette and normal indexes are in range.
bool Mesh_Validate(const uint8_t* mesh, size_t size);
bool Mesh_FindTextureList(const uint8_t* mesh, size_t size, const uint8_t** payload,
                          uint32_t* length);
void Mesh_FindBoundingBox(const uint8_t* mesh, size_t size, float box[6]);
// The size of a mesh that prs_LoadTalvarMesh returned; 0 for anything else.
size_t Mesh_LoadedSize(const void* mesh);

// The box test with the current object transform (min x, y, z, size x, y, z).
int BoundingBox_Test(const float* box);

// Walks a validated mesh and draws it with the current object transform. The caller's
// texture list, when given, is read only up to the mesh's own list's length.
void Mesh_Draw(const uint8_t* mesh, size_t size, const uint32_t* textureList);

struct MeshStats {
  uint32_t litVertices = 0, drawn = 0, skipped = 0, refinements = 0;
};
MeshStats& Mesh_Stats();
void Mesh_ResetStats();

}  // namespace prs
