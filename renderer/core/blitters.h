// The CPU blitters: the shared parameter block and the routine choice of the 2D operations
// on memory textures.
#pragma once

#include <cstdint>

namespace prs {

struct BlitParams {
  const uint8_t* source = nullptr;
  uint8_t* target = nullptr;
  int sourcePitch = 0;
  int targetPitch = 0;
  const uint32_t* palette = nullptr;
  const uint8_t* mask = nullptr;
  uint32_t colorKey = 0;
  int clipLeft = 0, clipTop = 0, clipWidth = 0, clipHeight = 0, clipRight = 0, clipBottom = 0;
  int srcX = 0, srcY = 0, dstX = 0, dstY = 0;
  int srcW = 0, srcH = 0, dstW = 0, dstH = 0;
  int32_t stepX = 0, stepY = 0;
  uint8_t blend = 0;
};

// The routine index for a source's blend byte and flags under the constant colour; 11 is
// added for a palettised source (the modulate-twice routines then use the plain lookup).
int Blit_SelectRoutine(int blend, uint32_t flags, uint32_t constantColor, bool palettised);
// One pixel of routine g (0..10, the palette lookup done by the caller).
uint32_t Blit_Pixel(int g, uint32_t s, uint32_t d, uint32_t colorKey, uint32_t c, bool& write);

}  // namespace prs
