// sampledata <data folder>: writes the free sample data set the game runs on.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "tools/sampledata/sample_set.h"

namespace {

constexpr const char* kUsage =
    "usage: sampledata <data folder>\n"
    "Writes the free sample data set the game runs on into the folder: the archive\n"
    "Data/Main.cpr and the loose files beside it. The same program always writes the same\n"
    "bytes.\n"
    "Exit codes: 0 written, 1 a file could not be written, 2 a bad command line.\n";

// One stage of building the set. The name serves only the error message that tells which stage
// clashed with an earlier one.
struct Step {
  const char* name;
  void (*add)(sampledata::SampleSet&);
};

// Where each member's bytes are: a member written again from a new buffer moves them.
using Written = std::map<std::string, std::pair<const void*, size_t>>;

// Notes the address and size of each member's buffer, not its contents, so a snapshot copies no
// file data. Archive members get the prefix "Data/Main.cpr:", which keeps an archive member and a
// loose file of the same name as two entries.
Written WrittenMembers(const sampledata::SampleSet& set) {
  Written w;
  for (const auto& [name, bytes] : set.archive)
    w["Data/Main.cpr:" + name] = {bytes.data(), bytes.size()};
  for (const auto& [name, bytes] : set.loose) w[name] = {bytes.data(), bytes.size()};
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  // Help is looked for in a pass of its own, so it wins wherever it stands: "--bad --help" prints
  // the usage and returns 0.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i) {
    // A lone "-" is not taken as an option and goes on as the folder name.
    if (argv[i][0] == '-' && argv[i][1] != '\0') {
      std::fprintf(stderr, "sampledata: unknown option %s (sampledata --help)\n", argv[i]);
      return 2;
    }
  }
  if (argc != 2) {
    std::fprintf(stderr,
                 "sampledata: %d argument%s given, it takes the data folder (sampledata --help)\n",
                 argc - 1, argc == 2 ? "" : "s");
    return 2;
  }
  const std::string out = argv[1];
  // Each member is written by one step: a step that replaces what an earlier one wrote would
  // be work done twice, or art lost to a stand-in.
  static constexpr Step kSteps[] = {
      {"AddCoreTables", sampledata::AddCoreTables},
      {"AddPhraseTables", sampledata::AddPhraseTables},
      {"AddLevels", sampledata::AddLevels},
      {"AddTutorialLessonOne", sampledata::AddTutorialLessonOne},
      {"AddRendererData", sampledata::AddRendererData},
      {"AddWorldData", sampledata::AddWorldData},
      {"AddWorldMeshes", sampledata::AddWorldMeshes},
      {"AddMapLevels", sampledata::AddMapLevels},
      {"AddInterfaceArt", sampledata::AddInterfaceArt},
      {"AddBriefingArt", sampledata::AddBriefingArt},
      {"AddHudArt", sampledata::AddHudArt},
      {"AddSounds", sampledata::AddSounds},
      {"AddTalkingHeads", sampledata::AddTalkingHeads},
      {"AddFrontendArt", sampledata::AddFrontendArt},
      {"AddMapPreviews", sampledata::AddMapPreviews},
      {"AddParticleAnimations", sampledata::AddParticleAnimations},
      {"AddSkyPictures", sampledata::AddSkyPictures},
      {"AddSetupArt", sampledata::AddSetupArt},
      {"AddSetupScreensArt", sampledata::AddSetupScreensArt},
      {"AddResultArt", sampledata::AddResultArt},
      {"AddNetworkScreens", sampledata::AddNetworkScreens},
      {"AddCampaignMissions", sampledata::AddCampaignMissions},
      {"AddTutorialLessons", sampledata::AddTutorialLessons},
      {"AddStorySpeech", sampledata::AddStorySpeech},
      {"AddTitleArt", sampledata::AddTitleArt},
      {"AddHelpPicture", sampledata::AddHelpPicture},
      {"AddCastleTextures", sampledata::AddCastleTextures},
  };
  sampledata::SampleSet set;
  // The steps run in table order on one shared set, held in memory. Nothing reaches the disk until
  // the last step has passed its check.
  for (const Step& step : kSteps) {
    const Written before = WrittenMembers(set);
    step.add(set);
    const Written after = WrittenMembers(set);
    // Only names present before the step are compared, so new members pass freely. A member that
    // vanished, or whose buffer or size differs, stops the run, even if the new buffer holds equal
    // bytes.
    for (const auto& [name, data] : before) {
      const auto now = after.find(name);
      if (now == after.end() || now->second != data) {
        std::fprintf(stderr, "sampledata: %s writes %s again\n", step.name, name.c_str());
        return 1;
      }
    }
  }

  std::string error;
  // Loose files go first and the archive last. The first failure ends the run with code 1: loose
  // files written by then stay, and the archive is not begun.
  for (const auto& [name, bytes] : set.loose) {
    if (!datakit::WriteFileAtomic(out + "/" + name, bytes, &error)) {
      std::fprintf(stderr, "sampledata: %s\n", error.c_str());
      return 1;
    }
  }
  // Reached only when every loose file was written, so code 0 means that both parts of the set are
  // in place.
  if (!datakit::WriteContainer(set.archive, out + "/Data/Main.cpr", &error)) {
    std::fprintf(stderr, "sampledata: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
