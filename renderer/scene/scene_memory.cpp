/*
 * Hands out 32-byte aligned memory and groups it into blocks, so that one call frees a record with
 * all the memory taken for it. A block is created with its zeroed record, joins a linked list at
 * the head, and notes the pointer and size of each later allocation. Finding, counting and freeing
 * blocks walk that list. The list and the byte total are plain globals without a lock, so calls
 * must not overlap between threads.
 */
#include "renderer/scene/scene_memory.h"

#include <cstdlib>
#include <cstring>

#include "renderer/core/texture_cache.h"

namespace prs {
namespace {

int64_t g_bytes = 0;
// The list ends at a sentinel rather than at null.
SceneBlock g_sentinel{};
SceneBlock* g_head = &g_sentinel;

}  // namespace

// The 64 extra bytes cover a 32-byte header and up to 31 bytes of alignment. With raw at 0x1010
// the caller gets 0x1040 and the header sits at 0x1020, holding the raw pointer that the free
// needs and the size that the byte total needs.
void* SceneMem_Alloc(size_t size) {
  auto* raw = static_cast<uint8_t*>(std::malloc(size + 64));
  if (!raw) return nullptr;
  uintptr_t user = (reinterpret_cast<uintptr_t>(raw) + 32 + 31) & ~uintptr_t{31};
  auto** words = reinterpret_cast<void**>(user - 32);
  words[0] = raw;
  words[1] = reinterpret_cast<void*>(size);
  g_bytes += static_cast<int64_t>(size) + 64;
  Mem_SetGeometry(g_bytes);
  return reinterpret_cast<void*>(user);
}

void SceneMem_Free(void* p) {
  if (!p) return;
  auto** words = reinterpret_cast<void**>(reinterpret_cast<uintptr_t>(p) - 32);
  g_bytes -= static_cast<int64_t>(reinterpret_cast<uintptr_t>(words[1])) + 64;
  Mem_SetGeometry(g_bytes);
  std::free(words[0]);
}

int64_t SceneMem_Bytes() { return g_bytes; }

SceneBlock* SceneBlock_Create() {
  auto* block = static_cast<SceneBlock*>(std::calloc(1, sizeof(SceneBlock)));
  if (!block) return nullptr;
  block->record = static_cast<SceneObject*>(SceneBlock_Alloc(block, sizeof(SceneObject)));
  if (!block->record) {
    std::free(block);
    return nullptr;
  }
  block->geometry = block;
  block->next = g_head;
  g_head = block;
  return block;
}

void* SceneBlock_Alloc(SceneBlock* block, size_t n) {
  if (!block) return nullptr;
  void* p = SceneMem_Alloc(n);
  if (!p) return nullptr;
  std::memset(p, 0, n);
  // The arrays grow by one entry per allocation: loading makes only a handful.
  auto** list = static_cast<void**>(std::malloc(sizeof(void*) * (block->count + 1)));
  auto* sizes = static_cast<size_t*>(std::malloc(sizeof(size_t) * (block->count + 1)));
  if (!list || !sizes) {
    std::free(list);
    std::free(sizes);
    SceneMem_Free(p);
    return nullptr;
  }
  if (block->count) {
    std::memcpy(list, block->allocations, sizeof(void*) * block->count);
    std::memcpy(sizes, block->sizes, sizeof(size_t) * block->count);
  }
  // The old arrays go only after both new ones exist, so a failed allocation leaves the block as
  // it was.
  std::free(block->allocations);
  std::free(block->sizes);
  list[block->count] = p;
  sizes[block->count] = n;
  block->allocations = list;
  block->sizes = sizes;
  ++block->count;
  return p;
}

void SceneBlock_FreeAlloc(SceneBlock* block, void* p) {
  if (!block || !p) return;
  for (int i = 0; i < block->count; ++i) {
    if (block->allocations[i] != p) continue;
    SceneMem_Free(p);
    // Both arrays close the gap together, since a pointer and its size share one index.
    for (int j = i + 1; j < block->count; ++j) {
      block->allocations[j - 1] = block->allocations[j];
      block->sizes[j - 1] = block->sizes[j];
    }
    --block->count;
    return;
  }
}

size_t SceneBlock_SizeOf(const SceneBlock* block, const void* p) {
  if (!block) return 0;
  for (int i = 0; i < block->count; ++i) {
    if (block->allocations[i] == p) return block->sizes[i];
  }
  return 0;
}

SceneBlock* SceneBlock_Find(const SceneObject* record) {
  for (SceneBlock* b = g_head; b != &g_sentinel; b = b->next) {
    if (b->record == record) return b;
  }
  return nullptr;
}

void SceneBlock_Free(SceneBlock* block) {
  if (!block) return;
  // Walking the address of each link lets the head be removed like any other block. A block that
  // is not in the list ends the walk at the sentinel and is still freed.
  SceneBlock** link = &g_head;
  while (*link != &g_sentinel && *link != block) link = &(*link)->next;
  if (*link == block) *link = block->next;
  for (int i = 0; i < block->count; ++i) SceneMem_Free(block->allocations[i]);
  std::free(block->allocations);
  std::free(block->sizes);
  std::free(block);
}

void SceneBlock_FreeAll() {
  while (g_head != &g_sentinel) SceneBlock_Free(g_head);
}

int SceneBlock_Count() {
  int n = 0;
  for (SceneBlock* b = g_head; b != &g_sentinel; b = b->next) ++n;
  return n;
}

}  // namespace prs
