// Little-endian fields of file bytes, for the scene object and mesh readers.
#pragma once

#include <cstdint>
#include <cstring>

namespace prs {

inline uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline float LeF32(const uint8_t* p) {
  const uint32_t bits = Le32(p);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

}  // namespace prs
