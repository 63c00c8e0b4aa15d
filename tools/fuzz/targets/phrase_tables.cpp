// The phrase and tooltip files: the first byte chooses which of the four files (phrase block,
// phrase offsets, tooltip block, tooltip offsets) the rest of the input replaces; the other
// three are the sample set's. Every text is then looked up and read to its end.
#include <cstring>
#include <string>
#include <vector>

#include "game/sim/phrase_table.h"
#include "tools/fuzz/fuzz_target.h"
#include "tools/fuzz/targets/folder_archive.h"

namespace {

const char* const kNames[4] = {kPhraseBlockName, kPhrasePointerName, kTooltipBlockName,
                               kTooltipPointerName};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::vector<zwfuzz::Bytes> sample = [] {
    std::vector<zwfuzz::Bytes> files;
    for (const char* name : kNames) files.push_back(zwfuzz::SampleMember(name));
    return files;
  }();
  // The folder keeps its files between inputs: only the replaced file and the one the last
  // input replaced are written.
  static int replaced = -1;
  const int which = data[0] & 3;
  std::vector<zwfuzz::FolderArchive::File> files;
  for (int i = 0; i < 4; ++i) {
    if (i == which) {
      files.push_back({kNames[i], {data + 1, size - 1}});
    } else if (replaced < 0 || i == replaced) {
      files.push_back({kNames[i], {sample[i].data(), sample[i].size()}});
    }
  }
  replaced = which;
  zwfuzz::FolderArchive archive(files);
  Phrases_Load(archive.get());
  size_t total = 0;
  for (int n = -1; n <= kPhraseCount; ++n) total += std::strlen(Phrase_Get(n));
  for (int t = -1; t <= kTooltipCount; ++t)
    total += std::strlen(Tooltip_Get(t, 0)) + std::strlen(Tooltip_Get(t, 1));
  (void)total;
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  for (int i = 0; i < 4; ++i) {
    zwfuzz::Bytes bytes = zwfuzz::SampleMember(kNames[i]);
    bytes.insert(bytes.begin(), static_cast<uint8_t>(i));
    std::string name = kNames[i];
    seeds.Add(name.substr(name.rfind('/') + 1), bytes);
  }
}
