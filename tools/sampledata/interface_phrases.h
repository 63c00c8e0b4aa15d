// The interface's own words in the phrase table: names of the castle pieces, weapons and
// inventions, the head-up display's labels and messages, the result and statistics screens, the
// set-up screens' lists and tooltips and the computer opponents' names.
#pragma once

#include <map>
#include <string>

namespace sampledata {

// Phrase number to UTF-8 text; the phrase table adds them to its own.
const std::map<int, std::string>& InterfacePhrases();
// The name of spell 110-125 (UTF-8); empty for any other item.
const char* SpellName(int item);

}  // namespace sampledata
