// Test support: damaged variants of a valid input, for running readers over inputs they must
// refuse or survive. The sequence is fixed by the seed, so a failing case can be replayed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

using MutationBytes = std::vector<uint8_t>;

class ByteMutator {
 public:
  explicit ByteMutator(uint32_t seed) : state_(seed != 0 ? seed : 1) {}

  uint32_t Random() {
    // xorshift32: small, fast and the same everywhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  uint32_t Below(uint32_t n) { return n == 0 ? 0 : Random() % n; }

  // One variant of valid: cut short, one or a few bytes changed (often to a boundary value),
  // a length or count field made huge or set just around one of the reader's own sizes
  // (limits the reader checks against), bytes added, or nothing but random bytes.
  MutationBytes Next(const MutationBytes& valid, const std::vector<uint32_t>& sizes = {}) {
    MutationBytes b = valid;
    const size_t n = b.size();
    switch (Below(6)) {
      case 0:  // truncation
        b.resize(Below(static_cast<uint32_t>(n + 1)));
        break;
      case 1:  // one byte, any value
        if (n > 0) b[Below(static_cast<uint32_t>(n))] = static_cast<uint8_t>(Random());
        break;
      case 2: {  // a few bytes set to boundary values
        static const uint8_t kEdges[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
        for (uint32_t k = 0, count = 1 + Below(4); k < count && n > 0; ++k) {
          b[Below(static_cast<uint32_t>(n))] = kEdges[Below(sizeof kEdges)];
        }
        break;
      }
      case 3: {  // a 32-bit field made extreme (lengths, counts, offsets)
        static const uint32_t kWords[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x00010000u, 0};
        if (n >= 4) {
          const size_t at = Below(static_cast<uint32_t>(n - 3));
          uint32_t w = kWords[Below(sizeof kWords / sizeof kWords[0])];
          if (!sizes.empty() && Below(2) == 0) {
            w = sizes[Below(static_cast<uint32_t>(sizes.size()))] + Below(3) - 1;
          }
          for (int i = 0; i < 4; ++i)
            b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(w >> (8 * i));
        }
        break;
      }
      case 4:  // random bytes appended
        for (uint32_t k = 0, count = 1 + Below(64); k < count; ++k)
          b.push_back(static_cast<uint8_t>(Random()));
        break;
      default:  // random bytes only, up to twice the valid length
        b.resize(Below(static_cast<uint32_t>(2 * n + 2)));
        for (uint8_t& v : b) v = static_cast<uint8_t>(Random());
        break;
    }
    return b;
  }

 private:
  uint32_t state_;
};

inline std::string AsText(const MutationBytes& b) { return std::string(b.begin(), b.end()); }

}  // namespace testkit
