// Uncompressed 32-bit TGA pictures with alpha (top-left origin), for sample artwork.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datakit/byte_writer.h"

namespace datakit {

// argb holds width x height pixels row by row from the top, alpha in the top byte.
Bytes WriteTga32(int width, int height, const std::vector<uint32_t>& argb);

}  // namespace datakit
