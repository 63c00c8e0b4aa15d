// Node lists as scene object files hold them (entries of size byte n and n bytes, 32-bit next
// fields) turned into the in-memory chain, and the checks that make a loaded object safe to
// draw: every count, cursor, slot, vertex number and texture index inside what it addresses.
#pragma once

#include <cstddef>
#include <cstdint>

#include "renderer/scene/scene_memory.h"

namespace prs {

inline constexpr size_t kBlockBytes = 1536;  // one vertex block: 128 slots of x, y, z
inline constexpr size_t kNodeHeadFileBytes = 8;

// The in-memory size of an entry's data (the bytes after its head).
inline uint8_t* NodeData(NodeEntry* e) { return reinterpret_cast<uint8_t*>(e + 1); }
inline const uint8_t* NodeData(const NodeEntry* e) {
  return reinterpret_cast<const uint8_t*>(e + 1);
}
inline int NodeCorners(const NodeEntry* e) { return e->corners & 7; }

// Reads the entries of a chain from its start up to the entry whose next field is zero;
// taken receives the file bytes used. False when an entry is malformed or runs past size.
bool NodeList_ReadPrefix(SceneBlock* block, const uint8_t* data, size_t size, NodeEntry** first,
                         size_t* taken);
bool NodeList_Read(SceneBlock* block, const uint8_t* data, size_t size, NodeEntry** first);

// The cross checks of a loaded object (arrays, slots, vertex numbers, texture indexes, the
// weighted runs of objects with sub-objects).
bool NodeList_ValidateObject(const SceneObject* object, const SceneBlock* block);

}  // namespace prs
