// The replay driver of the normal build: runs a target over its seeds (--seeds) and over the
// files and folders named, so that a reader that regresses on a known input fails the tests
// without a fuzzing compiler. Every input must come back; the sanitizers end the run otherwise.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

bool RunFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
    return false;
  }
  const zwfuzz::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  LLVMFuzzerInitialize(&argc, &argv);
  int inputs = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seeds") == 0) {
      zwfuzz::Seeds seeds;
      ZwFuzzSeeds(seeds);
      for (const auto& [name, bytes] : seeds.Files()) {
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        ++inputs;
      }
      continue;
    }
    const std::filesystem::path path = argv[i];
    if (std::filesystem::is_directory(path)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
          files.push_back(entry.path());
      }
      std::sort(files.begin(), files.end());
      for (const auto& f : files) {
        if (!RunFile(f)) return 1;
        ++inputs;
      }
    } else if (std::filesystem::exists(path)) {
      if (!RunFile(path)) return 1;
      ++inputs;
    } else {
      std::fprintf(stderr, "replay: no such file or folder %s\n", argv[i]);
      return 1;
    }
  }
  std::printf("%d inputs replayed\n", inputs);
  return 0;
}
