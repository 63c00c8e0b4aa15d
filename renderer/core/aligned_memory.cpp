/*
 * Over-allocates with calloc, rounds up to a 32-byte boundary and keeps the raw start below the
 * result for the free routine.
 */
#include "renderer/core/aligned_memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace prs {

void* Mem_AllocAligned32(size_t size) {
  if (size > SIZE_MAX - 64) return nullptr;
  auto* raw = static_cast<uint8_t*>(std::calloc(1, size + 64));
  if (!raw) return nullptr;
  // Raw 0x1010 gives base 0x1030, rounded up to 0x1040.
  const uintptr_t base = reinterpret_cast<uintptr_t>(raw) + 32;
  auto* user = reinterpret_cast<uint8_t*>((base + 31) & ~static_cast<uintptr_t>(31));
  std::memcpy(user - 32, &raw, sizeof raw);
  return user;
}

void Mem_FreeAligned32(void* pointer) {
  if (!pointer) return;
  uint8_t* raw = nullptr;
  std::memcpy(&raw, static_cast<uint8_t*>(pointer) - 32, sizeof raw);
  std::free(raw);
}

}  // namespace prs
