// Uncompressed 24-bit Windows bitmaps (bottom-up rows padded to four bytes), for sample
// pictures the game loads as ".bmp".
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datakit/byte_writer.h"

namespace datakit {

// argb holds width x height pixels row by row from the top; alpha is dropped.
Bytes WriteBmp24(int width, int height, const std::vector<uint32_t>& argb);

}  // namespace datakit
