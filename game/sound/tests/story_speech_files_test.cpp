// The campaign's and the tutorial's spoken lines are in the generated sample set: every lesson
// step's instruction and reminders and every mission's briefing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "game/sound/sound_tables.h"
#include "platform/archive/path_resolver.h"

namespace snd {
namespace {

namespace fs = std::filesystem;

bool SpeechFileExists(const std::string& name) {
  return !zw::ResolveExistingPath(std::string(ZW_DATA_DIR) + "/Sound/Speech/" + name).empty();
}

TEST(StorySpeechFiles, EveryLessonLineAndEveryBriefingIsThere) {
  if (!fs::exists(fs::path(ZW_DATA_DIR) / "Data" / "Main.cpr")) GTEST_SKIP() << "no sample data";
  for (int entry = 0; entry < kTutorialEntries; ++entry) {
    char name[8];
    Speech_TutorialName(entry, name);
    EXPECT_TRUE(SpeechFileExists(std::string(name) + ".mp3")) << name;
  }
  // The briefing's key "Kampagne/K<chapter><mission>0", its one variant numbered 1.
  for (int chapter = 1; chapter <= 4; ++chapter) {
    for (int mission = 1; mission <= 8; ++mission) {
      char name[48];
      std::snprintf(name, sizeof name, "Kampagne/K%d%02d01.mp3", chapter, mission);
      EXPECT_TRUE(SpeechFileExists(name)) << name;
    }
  }
}

}  // namespace
}  // namespace snd
