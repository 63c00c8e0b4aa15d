/*
 * Makes a zeroed buffer of the record's size for the game's own routine to fill, and builds record
 * names with unpadded numbers.
 */
#include "tools/datakit/level_record_writer.h"

namespace datakit {

Bytes WriteLevelRecord(const LevelRecord& r) {
  Bytes bytes(kLevelRecordSize);
  LevelRecord_Write(r, bytes.data());
  return bytes;
}

std::string LevelRecordName(int chapter, int level, int partNumber) {
  return "Data/Kampagne/Lv" + std::to_string(chapter) + "_" + std::to_string(level) + "_" +
         std::to_string(partNumber) + ".tlv";
}

}  // namespace datakit
