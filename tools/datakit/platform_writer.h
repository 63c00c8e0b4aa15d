// Castle platforms ("Data/Plateaus/Plateau.%d"): 32-bit little-endian words, one per object
// (rotation bits 0-1, cell z bits 4-8, cell x bits 10-14, kind bits 16-21), ended by -1.
#pragma once

#include <string>
#include <vector>

#include "tools/datakit/byte_writer.h"

namespace datakit {

struct PlatformEntry {
  int kind;
  int x;
  int z;
  int rotation;
};

uint32_t PlatformWord(const PlatformEntry& e);
// The words of the entries and the end word; at most 255 entries are written.
Bytes WritePlatform(const std::vector<PlatformEntry>& entries);
std::string PlatformName(int number);

}  // namespace datakit
