#include <cstring>
#include <vector>

#include "game/sim/seam.h"

namespace {

// Filled while the program starts, so it must exist before any seam's source counts itself.
std::vector<SeamCensusRow>& Rows() {
  static std::vector<SeamCensusRow> rows;
  return rows;
}

SeamCensusRow* Find(const char* seam) {
  for (SeamCensusRow& row : Rows())
    if (std::strcmp(row.seam, seam) == 0) return &row;
  return nullptr;
}

}  // namespace

void SeamCensus_Register(const char* seam, const char* const* entries, int count) {
  if (Find(seam)) return;
  Rows().push_back(SeamCensusRow{seam, entries, count, 0, false, nullptr});
}

void SeamCensus_Installed(const char* seam, bool installed, const bool* answered, int count) {
  SeamCensusRow* row = Find(seam);
  if (!row) return;
  // A typed install follows its untyped one: it only adds what the type answers.
  if (!answered && installed) ++row->installs;
  row->installed = installed;
  row->answered = answered && count == row->count ? answered : nullptr;
}

int SeamCensus_Count() { return static_cast<int>(Rows().size()); }

const SeamCensusRow& SeamCensus_Row(int index) { return Rows()[static_cast<size_t>(index)]; }
