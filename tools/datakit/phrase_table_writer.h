// The interface text files: a block of zero-terminated single-byte texts and a pointer file
// of little-endian u32 offsets into it. Phrases have one offset each ("Data/ml_phrasen.dat",
// "Data/ml_phrasenpointer.dat"); tooltips a pair, variant 0 first ("Data/ml_tooltips.dat",
// "Data/ml_tooltipspointer.dat").
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/datakit/byte_writer.h"

namespace datakit {

struct TextTableFiles {
  Bytes block;
  Bytes pointers;
};

// Fails when there are more texts than the game's table holds or the block outgrows what
// the game reads. Equal texts share one copy in the block.
bool BuildPhraseFiles(const std::vector<std::string>& phrases, TextTableFiles* out,
                      std::string* error);
bool BuildTooltipFiles(const std::vector<std::pair<std::string, std::string>>& tooltips,
                       TextTableFiles* out, std::string* error);

// The texts are single-byte (Windows-1252); this turns UTF-8 source text into it. Characters
// outside Latin-1 become '?'.
std::string SingleByteText(std::string_view utf8);

}  // namespace datakit
