// The campaign's and the tutorial's texts in the phrase table: the briefing and mission text of
// every campaign mission and the hint and text of every lesson step.
#pragma once

#include <map>
#include <string>

namespace sampledata {

// Phrase number to UTF-8 text; the phrase table adds them to its own.
const std::map<int, std::string>& CampaignPhrases();

}  // namespace sampledata
