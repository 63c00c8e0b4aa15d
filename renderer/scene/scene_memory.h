// Scene memory: every world, object, clone, null object and z-object owns one block that
// holds every allocation made for it (meshes, node lists, texture lists, sub-objects), so
// freeing the record frees everything it loaded. Allocations are 32-byte aligned for the
// block-of-four vertex loops.
#pragma once

#include <cstddef>
#include <cstdint>

#include "renderer/include/prs_scene_types.h"

namespace prs {

void* SceneMem_Alloc(size_t size);
void SceneMem_Free(void* p);
// Bytes taken by scene memory (each allocation counts its size + 64).
int64_t SceneMem_Bytes();

struct SceneBlock {
  SceneBlock* next;
  SceneObject* record;
  int count;
  void** allocations;
  size_t* sizes;
  // A clone shares its source's geometry: the block that holds it, how many live clones use
  // this block's geometry, and whether its own record was freed while clones still needed it.
  SceneBlock* geometry;
  int sharers;
  bool released;
};

// A new block whose zeroed SceneObject is its first allocation; at the head of the list.
SceneBlock* SceneBlock_Create();
// n zeroed bytes in the block.
void* SceneBlock_Alloc(SceneBlock* block, size_t n);
void SceneBlock_FreeAlloc(SceneBlock* block, void* p);
// The size of one of the block's allocations; 0 when it is not one.
size_t SceneBlock_SizeOf(const SceneBlock* block, const void* p);
SceneBlock* SceneBlock_Find(const SceneObject* record);
void SceneBlock_Free(SceneBlock* block);
void SceneBlock_FreeAll();
int SceneBlock_Count();

}  // namespace prs
