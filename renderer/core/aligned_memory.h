// Pixel stores and scene blocks are 32-byte aligned: the raw block's start is kept in the word
// 32 bytes in front of the pointer handed out.
#pragma once

#include <cstddef>

namespace prs {

// Zero-filled; null when out of memory.
void* Mem_AllocAligned32(size_t size);
void Mem_FreeAligned32(void* pointer);

}  // namespace prs
