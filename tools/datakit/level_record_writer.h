// Level records ("Data/Kampagne/Lv%d_%d_%d.tlv", 324 bytes): written field by field,
// little-endian, from the game's record.
#pragma once

#include <string>

#include "game/sim/level_record.h"
#include "game/sim/level_record_bytes.h"
#include "tools/datakit/byte_writer.h"

namespace datakit {

constexpr size_t kLevelRecordSize = kLevelRecordBytes;

Bytes WriteLevelRecord(const LevelRecord& record);
// "Data/Kampagne/Lv<chapter>_<level>_<part>.tlv" (part number 1 or 2).
std::string LevelRecordName(int chapter, int level, int partNumber);

}  // namespace datakit
