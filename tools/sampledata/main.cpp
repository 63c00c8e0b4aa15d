// sampledata <data folder>: writes the free sample data set the game runs on.
#include <cstdio>
#include <string>

#include "tools/sampledata/sample_set.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sampledata <data folder>\n");
    return 2;
  }
  const std::string out = argv[1];
  sampledata::SampleSet set;
  sampledata::AddCoreTables(set);
  sampledata::AddPhraseTables(set);
  sampledata::AddLevels(set);
  sampledata::AddTutorialLessonOne(set);
  sampledata::AddRendererData(set);
  sampledata::AddWorldData(set);
  sampledata::AddWorldMeshes(set);
  sampledata::AddMapLevels(set);
  sampledata::AddInterfaceArt(set);
  sampledata::AddBriefingArt(set);
  sampledata::AddHudArt(set);
  sampledata::AddSounds(set);
  sampledata::AddTalkingHeads(set);
  sampledata::AddFrontendArt(set);
  sampledata::AddMapPreviews(set);
  sampledata::AddParticleAnimations(set);
  sampledata::AddSkyPictures(set);
  sampledata::AddSetupArt(set);
  sampledata::AddSetupScreensArt(set);
  sampledata::AddResultArt(set);
  sampledata::AddNetworkScreens(set);
  sampledata::AddCampaignMissions(set);
  sampledata::AddTutorialLessons(set);
  sampledata::AddStorySpeech(set);
  // Drawn art that takes the place of the plain stand-ins written above.
  sampledata::AddTitleArt(set);
  sampledata::AddHelpPicture(set);
  sampledata::AddCastleTextures(set);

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
