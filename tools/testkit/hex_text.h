// Test support: bytes as the lowercase hex text the game's order log writes them in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace testkit {

inline std::string Hex(const void* data, size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  const auto* p = static_cast<const uint8_t*>(data);
  std::string s;
  s.reserve(2 * n);
  for (size_t i = 0; i < n; ++i) {
    s += kDigits[p[i] >> 4];
    s += kDigits[p[i] & 15];
  }
  return s;
}

}  // namespace testkit
