/*
 * Hands out two lazily built static generators, so draws from one never shift the other.
 */
#include "game/sound/presentation_random.h"

namespace snd {

PresentationRandom& Sound_Random() {
  static PresentationRandom generator(1);
  return generator;
}

PresentationRandom& Comment_Random() {
  static PresentationRandom generator(0x5EED);
  return generator;
}

}  // namespace snd
