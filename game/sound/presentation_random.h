// Random numbers that serve only what is heard and seen locally: event-sound pitches and
// variants, animal calls, the narrator's gate and variants, and talking-head clips. They never
// come from the shared simulation generator: their calls depend on local volumes, screens and
// frame rates, and a shared draw would let network peers drift apart.
#pragma once

#include <cstdint>

namespace snd {

// A 15-bit generator: seed = seed x 214013 + 2531011, result bits 16-30 of the new seed.
class PresentationRandom {
 public:
  explicit PresentationRandom(uint32_t seed = 1) : seed_(seed) {}
  int Next() {
    seed_ = seed_ * 214013u + 2531011u;
    return static_cast<int>((seed_ >> 16) & 0x7FFF);
  }
  void Seed(uint32_t seed) { seed_ = seed; }
  uint32_t State() const { return seed_; }

 private:
  uint32_t seed_;
};

// The event sounds' generator and the narrator's (which also picks the talking-head clips).
PresentationRandom& Sound_Random();
PresentationRandom& Comment_Random();

}  // namespace snd
