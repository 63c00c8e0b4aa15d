// The data folder of the simrun commands: its archive and the tables every command needs.
// Inline, so that every binary compiling a simrun command gets them with it.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/sim/int_math.h"
#include "game/sim/level_record.h"
#include "platform/archive/archive.h"
#include "platform/archive/game_file.h"

namespace simrun {

// Why "<folder>/Data/Main.cpr" cannot be opened as an archive; empty when it can.
inline std::string DataArchiveProblem(const std::string& folder) {
  const std::string cpr = folder + "/Data/Main.cpr";
  std::FILE* f = std::fopen(cpr.c_str(), "rb");
  if (f == nullptr) return cpr + ": " + std::strerror(errno);
  std::fclose(f);
  ArcContainer* container = arc_CreateContainerEx("Talvar", 0);
  const bool ok = container != nullptr && arc_AppendArchive(container, cpr.c_str()) == 1;
  if (container != nullptr) arc_ReleaseContainer(container);
  return ok ? std::string() : cpr + ": damaged or not an archive";
}

// Opens "<folder>/Data/Main.cpr"; null with a message, under the program's name, on standard
// error.
inline ArcContainer* OpenDataArchive(const std::string& folder, const char* program = "simrun") {
  ArcContainer* container = arc_CreateContainerEx("Talvar", 0);
  const std::string cpr = folder + "/Data/Main.cpr";
  if (container == nullptr || arc_AppendArchive(container, cpr.c_str()) != 1) {
    if (container != nullptr) arc_ReleaseContainer(container);
    std::string why = DataArchiveProblem(folder);
    if (why.empty()) why = cpr + ": cannot be opened";
    std::fprintf(stderr, "%s: cannot open the data: %s\n", program, why.c_str());
    return nullptr;
  }
  return container;
}

// The message of a level record that cannot be read, naming its file.
inline void TellLevelError(const std::string& folder, int chapter, int level, int error,
                           int part = 1) {
  const std::string name = Level_RecordFileName(chapter, level, part);
  if (error == kLevelMissing) {
    std::fprintf(stderr, "simrun: level %d-%d: %s is not in %s/Data/Main.cpr (file missing)\n",
                 chapter, level, name.c_str(), folder.c_str());
  } else {
    std::fprintf(stderr, "simrun: level %d-%d: %s: %s\n", chapter, level, name.c_str(),
                 Level_ErrorText(error));
  }
}

// Fills the sine table from "Data/sinelist.dat"; false when it is missing or damaged.
inline bool LoadSineTable(ArcContainer* container) {
  CGameFile file(container);
  if (!file.Open("Data/sinelist.dat", kGameFileRead)) return false;
  std::vector<uint8_t> bytes(kSineEntries * 2);
  const int32_t n = file.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
  return SineTable_LoadBytes(bytes.data(), n) == 1;
}

}  // namespace simrun
