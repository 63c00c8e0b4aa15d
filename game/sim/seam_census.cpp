#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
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

struct CallCount {
  std::string entry;
  std::atomic<uint32_t> calls{0};
};

std::mutex g_CallsLock;
// A deque keeps each counter where it is while more are added.
std::deque<CallCount>& Calls() {
  static std::deque<CallCount> calls;
  return calls;
}

const char* CallsFile() {
  static const char* const file = [] {
    const char* f = std::getenv("ZW_SEAM_CALLS");
    return f != nullptr && *f != '\0' ? f : nullptr;
  }();
  return file;
}

// One write of every line, so that programs ending side by side do not mix their lines.
void WriteCalls() {
  std::string text;
  {
    const std::lock_guard<std::mutex> hold(g_CallsLock);
    for (const CallCount& c : Calls())
      text += c.entry + " " + std::to_string(c.calls.load(std::memory_order_relaxed)) + "\n";
  }
  if (std::FILE* f = std::fopen(CallsFile(), "a")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

}  // namespace

std::atomic<uint32_t>* SeamCensus_CallCounter(const char* seam, const char* entry) {
  if (CallsFile() == nullptr) return nullptr;
  const std::lock_guard<std::mutex> hold(g_CallsLock);
  // The list first, so that it still stands when the write at exit runs.
  std::deque<CallCount>& calls = Calls();
  static const bool written = (std::atexit(WriteCalls), true);
  (void)written;
  CallCount& c = calls.emplace_back();
  c.entry = std::string(seam) + "." + entry;
  return &c.calls;
}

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
