// JPEG pictures for the sample set (light maps, help picture), through the JPEG layer's
// encoder.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datakit/byte_writer.h"

namespace datakit {

// argb holds width x height pixels row by row from the top. exactColours stores RGB without
// subsampling (flat colours come back exactly at quality 100). Empty on failure.
Bytes WriteJpeg(int width, int height, const std::vector<uint32_t>& argb, int quality,
                bool exactColours);

}  // namespace datakit
