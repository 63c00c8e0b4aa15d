// What every fuzz target file has: the libFuzzer entry point, which takes one input and must
// survive it, and the seeds it starts from, written with the data kit's writers or taken from
// the sample data set.
//
// A target file defines
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)  (returns 0)
//   ZW_FUZZ_SEEDS(seeds) { seeds.Add("name", bytes); ... }
// and gets one line in tools/fuzz/CMakeLists.txt. The same file builds two ways: with clang and
// libFuzzer for scripts/fuzz, and with the normal compiler into a replay driver that ctest runs
// over the seeds and the saved reproducers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ArcContainer;

namespace zwfuzz {

using Bytes = std::vector<uint8_t>;

class Seeds {
 public:
  void Add(std::string name, Bytes bytes) {
    files_.emplace_back(std::move(name), std::move(bytes));
  }
  void AddText(std::string name, const std::string& text) {
    Add(std::move(name), Bytes(text.begin(), text.end()));
  }
  // A member of the sample data set's archive, under the member's file name; skipped when the
  // set or the member is missing.
  void AddSampleMember(const char* member);
  const std::vector<std::pair<std::string, Bytes>>& Files() const { return files_; }

 private:
  std::vector<std::pair<std::string, Bytes>> files_;
};

// The sample data set's folder (ZW_FUZZ_DATA, else the build's data folder).
std::string SampleFolder();
// The sample data set's archive, opened on first use and kept; null when it is not there.
ArcContainer* SampleArchive();
// A member of the sample archive (empty when missing).
Bytes SampleMember(const char* member);
// A folder of this process for the files a target writes (created on first use, removed at
// exit), and a folder inside it.
const std::string& ScratchFolder();
std::string ScratchSubfolder(const char* name);
// Writes bytes to a file (replacing it); false when it cannot.
bool WriteFile(const std::string& path, const uint8_t* data, size_t size);

}  // namespace zwfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

#define ZW_FUZZ_SEEDS(seeds) void ZwFuzzSeeds(zwfuzz::Seeds& seeds)
void ZwFuzzSeeds(zwfuzz::Seeds& seeds);
