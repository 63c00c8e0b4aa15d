// The data folder of the simrun commands: its archive and the tables every command needs.
// Inline, so that every binary compiling a simrun command gets them with it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "game/sim/int_math.h"
#include "platform/archive/archive.h"
#include "platform/archive/game_file.h"

namespace simrun {

// Opens "<folder>/Data/Main.cpr"; null with a message on standard error.
inline ArcContainer* OpenDataArchive(const std::string& folder) {
  ArcContainer* container = arc_CreateContainerEx("Talvar", 0);
  const std::string cpr = folder + "/Data/Main.cpr";
  if (container == nullptr || arc_AppendArchive(container, cpr.c_str()) != 1) {
    std::fprintf(stderr, "simrun: cannot open %s\n", cpr.c_str());
    if (container != nullptr) arc_ReleaseContainer(container);
    return nullptr;
  }
  return container;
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
