// Damaged copies of a valid file for the readers' robustness tests: cuts, single bytes set to
// random or boundary values, runs of random bytes and boundary 32-bit words. A fixed seed
// gives the same cases on every run, so a failure repeats. Header-only, so that any module's
// tests can use it without linking the data kit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace datakit {

class ByteMutator {
 public:
  // headerBytes: how much of the start is header; half of the changes land there, where a
  // reader keeps its sizes and counts.
  ByteMutator(const std::vector<uint8_t>& original, uint32_t seed, size_t headerBytes = 64)
      : original_(original), rng_(seed), header_(headerBytes) {}

  // The next damaged copy (a changed byte may keep its value, so now and then a copy equals
  // the original).
  std::vector<uint8_t> Next() {
    std::vector<uint8_t> bytes = original_;
    if (bytes.empty()) return bytes;
    switch (Below(5)) {
      case 0:  // cut short
        bytes.resize(Below(bytes.size()));
        break;
      case 1:  // one byte, any value
        bytes[Position(bytes.size())] = static_cast<uint8_t>(Below(256));
        break;
      case 2: {  // one byte, a boundary value
        static constexpr uint8_t kValues[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
        bytes[Position(bytes.size())] = kValues[Below(sizeof kValues)];
        break;
      }
      case 3: {  // a few bytes anywhere
        const size_t count = 2 + Below(7);
        for (size_t i = 0; i < count; ++i) {
          bytes[Position(bytes.size())] = static_cast<uint8_t>(Below(256));
        }
        break;
      }
      default: {  // a boundary little-endian word, maybe cut short after it
        static constexpr uint32_t kWords[] = {0u,          1u,          0xFFu,      0xFFFFu,
                                              0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0x10000u};
        const uint32_t word = kWords[Below(sizeof kWords / sizeof kWords[0])];
        const size_t at = Position(bytes.size());
        for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i) {
          bytes[at + i] = static_cast<uint8_t>(word >> (8 * i));
        }
        if (Below(4) == 0) bytes.resize(at + Below(bytes.size() - at));
        break;
      }
    }
    return bytes;
  }

 private:
  size_t Below(size_t n) {
    return n == 0 ? 0 : static_cast<size_t>(rng_() % static_cast<uint64_t>(n));
  }
  size_t Position(size_t size) {
    const bool inHeader = Below(2) == 0 && header_ > 0;
    return Below(inHeader && header_ < size ? header_ : size);
  }

  const std::vector<uint8_t> original_;
  std::mt19937_64 rng_;
  size_t header_;
};

}  // namespace datakit
