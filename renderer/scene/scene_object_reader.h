// Scene object files: a tagged chunk stream that carries a SceneObject record and the blocks
// its pointer fields stand for ("6qm"), or one Talvar mesh ("7qm"). Pointers in a file are
// presence flags only: every pointer the loaded record holds was set by the reader.
#pragma once

#include <cstddef>
#include <cstdint>

#include "renderer/scene/scene_memory.h"

namespace prs {

inline constexpr uint32_t kTagHeader = 0x80000001u;
inline constexpr uint32_t kTagPositions = 0x80000002u;
inline constexpr uint32_t kTagNormals = 0x80000003u;
inline constexpr uint32_t kTagReserved = 0x80000004u;
inline constexpr uint32_t kTagNodeList = 0x80000005u;
inline constexpr uint32_t kTagBspTree = 0x80000006u;
inline constexpr uint32_t kTagSubObjectTree = 0x80000007u;
inline constexpr uint32_t kTagSubObjectTable = 0x80000008u;
inline constexpr uint32_t kTagTextureList = 0x80000009u;
inline constexpr uint32_t kTagColorTable = 0x8000000Au;
inline constexpr uint32_t kTagEnd = 0x81111111u;

inline constexpr size_t kRecordBytesV0 = 324;
inline constexpr size_t kRecordBytesV1 = 328;
inline constexpr size_t kSubObjectBytes = 268;

// Whether the last three characters of the name are "7qm", in any case.
bool SceneObjectReader_IsMeshName(const char* name);
// Reads the named file (archive or disk) into a new block; null when it cannot be opened or
// is not a valid file of its layout.
SceneBlock* SceneObjectReader_Load(const char* name, bool asMesh);
// The same from bytes in memory.
SceneBlock* SceneObjectReader_Tagged(const uint8_t* data, size_t size);
SceneBlock* SceneObjectReader_Mesh(const uint8_t* data, size_t size);

// The number of palette slots an object's sub-objects address (0 without sub-objects).
int SceneObject_PaletteSlots(const SceneObject* object);

}  // namespace prs
