// sampledata <data folder>: writes the free sample data set the game runs on.
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "tools/sampledata/sample_set.h"

namespace {

struct Step {
  const char* name;
  void (*add)(sampledata::SampleSet&);
};

// Where each member's bytes are: a member written again from a new buffer moves them.
using Written = std::map<std::string, std::pair<const void*, size_t>>;

Written WrittenMembers(const sampledata::SampleSet& set) {
  Written w;
  for (const auto& [name, bytes] : set.archive)
    w["Data/Main.cpr:" + name] = {bytes.data(), bytes.size()};
  for (const auto& [name, bytes] : set.loose) w[name] = {bytes.data(), bytes.size()};
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sampledata <data folder>\n");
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
  for (const Step& step : kSteps) {
    const Written before = WrittenMembers(set);
    step.add(set);
    const Written after = WrittenMembers(set);
    for (const auto& [name, data] : before) {
      const auto now = after.find(name);
      if (now == after.end() || now->second != data) {
        std::fprintf(stderr, "sampledata: %s writes %s again\n", step.name, name.c_str());
        return 1;
      }
    }
  }

  std::string error;
  for (const auto& [name, bytes] : set.loose) {
    if (!datakit::WriteFileAtomic(out + "/" + name, bytes, &error)) {
      std::fprintf(stderr, "sampledata: %s\n", error.c_str());
      return 1;
    }
  }
  if (!datakit::WriteContainer(set.archive, out + "/Data/Main.cpr", &error)) {
    std::fprintf(stderr, "sampledata: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
