// "Data/sinelist.dat": the game's sine table.
#pragma once

#include "tools/datakit/byte_writer.h"

namespace datakit {

constexpr int kSineListEntries = 4096;

// 4096 signed 16-bit little-endian values sin(2*pi*a/4096) * 4096, each rounded to the
// nearest integer with halves away from zero (std::lround); 4096 itself is kept as it is, so
// the quarter turn reads 4096.
Bytes MakeSineList();

}  // namespace datakit
