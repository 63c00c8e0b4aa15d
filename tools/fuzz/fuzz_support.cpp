// Shared by every target in both builds: the seeds on request, the sample archive and a
// scratch folder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/archive/archive.h"
#include "tools/fuzz/fuzz_target.h"

#ifndef ZW_FUZZ_DATA_DIR
// Used when the build defines no folder; the environment variable read in SampleFolder still goes
// first.
#define ZW_FUZZ_DATA_DIR "data"
#endif

namespace zwfuzz {

std::string SampleFolder() {
  const char* dir = std::getenv("ZW_FUZZ_DATA");
  return dir != nullptr ? dir : ZW_FUZZ_DATA_DIR;
}

ArcContainer* SampleArchive() {
  // The lambda runs once per process, so a missing archive is reported once. The container is
  // returned even then, just without the archive in it.
  static ArcContainer* archive = [] {
    const std::string cpr = SampleFolder() + "/Data/Main.cpr";
    ArcContainer* c = arc_CreateContainerEx("Fuzz", 0);
    if (c != nullptr && arc_AppendArchive(c, cpr.c_str()) != 1) {
      std::fprintf(stderr, "fuzz: no sample data at %s\n", cpr.c_str());
    }
    return c;
  }();
  return archive;
}

Bytes SampleMember(const char* member) {
  Bytes bytes;
  ArcMember* m = arc_CreateFile(SampleArchive(), member);
  if (m == nullptr) return bytes;
  bytes.resize(static_cast<size_t>(arc_FileLength(m)));
  // The second resize cuts the buffer to the count arc_Read returned, so a short read leaves no
  // zero bytes at the end.
  if (!bytes.empty())
    bytes.resize(
        static_cast<size_t>(arc_Read(m, bytes.data(), static_cast<int32_t>(bytes.size()))));
  arc_ReleaseFile(m);
  return bytes;
}

void Seeds::AddSampleMember(const char* member) {
  Bytes bytes = SampleMember(member);
  if (bytes.empty()) return;
  std::string name = member;
  // Seeds are written as plain files in one folder, so "Data/Plateaus/Plateau.254" becomes
  // "Data_Plateaus_Plateau.254".
  for (char& c : name) {
    if (c == '/' || c == '\\') c = '_';
  }
  Add(std::move(name), std::move(bytes));
}

const std::string& ScratchFolder() {
  // Gone again when the process ends normally.
  struct Folder {
    Folder() {
      // The random number keeps processes that run side by side out of each other's files.
      path = std::filesystem::temp_directory_path() /
             ("zw-fuzz-" + std::to_string(std::random_device{}()));
      std::filesystem::create_directories(path);
      text = path.string();
    }
    ~Folder() {
      // The error_code overload is used because an exception leaving a destructor would end the
      // process.
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
    std::string text;
  };
  static const Folder folder;
  return folder.text;
}

std::string ScratchSubfolder(const char* name) {
  const std::string folder = ScratchFolder() + "/" + name;
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // An empty input may come with a null pointer, so nothing is written from it; opening with trunc
  // has already made the file empty.
  if (size > 0) out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

}  // namespace zwfuzz

// ZW_FUZZ_WRITE_SEEDS=<folder> makes a target write its seeds there and stop: scripts/fuzz
// starts every libFuzzer run from them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* out = std::getenv("ZW_FUZZ_WRITE_SEEDS");
  // Without the variable, start-up goes on as usual and the target runs its inputs.
  if (out == nullptr) return 0;
  zwfuzz::Seeds seeds;
  ZwFuzzSeeds(seeds);
  std::filesystem::create_directories(out);
  int written = 0;
  for (const auto& [name, bytes] : seeds.Files()) {
    if (zwfuzz::WriteFile(std::string(out) + "/" + name, bytes.data(), bytes.size())) ++written;
  }
  std::printf("%d seeds written to %s\n", written, out);
  std::fflush(stdout);
  // Ends the process before any input is run, without running static destructors. The status is 0
  // only if every seed was written, so a script can notice a partial set.
  std::_Exit(written == static_cast<int>(seeds.Files().size()) ? 0 : 1);
}
