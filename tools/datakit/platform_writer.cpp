/*
 * Packs platform objects into words and ends the list with a marker.
 */
#include "tools/datakit/platform_writer.h"

#include "game/sim/level_record.h"

namespace datakit {

uint32_t PlatformWord(const PlatformEntry& e) {
  // The masks wrap values that are too large; kind 2, x 3, z 5, rotation 1 give 0x20C51.
  return (static_cast<uint32_t>(e.kind & 63) << 16) | (static_cast<uint32_t>(e.x & 31) << 10) |
         (static_cast<uint32_t>(e.z & 31) << 4) | static_cast<uint32_t>(e.rotation & 3);
}

Bytes WritePlatform(const std::vector<PlatformEntry>& entries) {
  ByteWriter w;
  int n = 0;
  for (const PlatformEntry& e : entries) {
    // Surplus entries are dropped, but the end word still follows.
    if (++n > kPlatformMaxEntries) break;
    w.U32(PlatformWord(e));
  }
  w.U32(static_cast<uint32_t>(kPlatformEnd));
  return w.Take();
}

std::string PlatformName(int number) { return "Data/Plateaus/Plateau." + std::to_string(number); }

}  // namespace datakit
