// The spoken lines of the campaign and the tutorial, synthesised like the skirmish lines: the
// briefing of every mission ("Kampagne/K<chapter><mission>0"), the story comments the missions'
// rules and the narrator ask for, and the instruction and three reminders of every lesson step
// ("A01a" to "C11d").
#include <cstdio>
#include <string>

#include "tools/datakit/sound_writer.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {

namespace {

// The story comments by key; each has one variant.
constexpr const char* kStoryKeys[] = {
    "K1011", "K1012", "K1021", "K1022", "K1023", "K1031", "K1032", "K1041", "K1042", "K1051",
    "K1061", "K1062", "K1071", "K1072", "K1073", "K1081", "K1083", "K2011", "K2012", "K2013",
    "K2014", "K2021", "K2022", "K2031", "K2041", "K2042", "K2051", "K2052", "K2061", "K2062",
    "K2063", "K2064", "K2065", "K2071", "K2081", "K3011", "K3021", "K3022", "K3031", "K3041",
    "K3051", "K3061", "K3062", "K3071", "K3081", "K4011", "K4012", "K4013", "K4021", "K4031",
    "K4041", "K4051", "K4052", "K4061", "K4071", "K4081",
};

// A short line: a voice-like tone that falls, a little breath noise; seconds long.
datakit::Bytes Line(float frequency, float seconds, uint32_t seed) {
  datakit::ToneSpec spec;
  spec.rate = 22050;
  spec.frames = static_cast<int>(seconds * 22050.0f);
  spec.frequency = frequency;
  spec.sweep = -40.0f;
  spec.noise = 0.15f;
  spec.seed = seed;
  return datakit::Mp3File(datakit::SynthTone(spec), 1, spec.rate);
}

}  // namespace

void AddStorySpeech(SampleSet& set) {
  uint32_t seed = 5000;
  char name[96];
  for (int chapter = 1; chapter <= 4; ++chapter) {
    for (int mission = 1; mission <= 8; ++mission) {
      std::snprintf(name, sizeof name, "Sound/Speech/Kampagne/K%d%02d01.mp3", chapter, mission);
      set.loose[name] = Line(300.0f + 20.0f * static_cast<float>(chapter), 1.2f, ++seed);
    }
  }
  for (const char* key : kStoryKeys) {
    ++seed;
    set.loose[std::string("Sound/Speech/Kampagne/") + key + "1.mp3"] =
        Line(340.0f + static_cast<float>(seed % 40), 0.6f, seed);
  }
  for (int lesson = 0; lesson < 3; ++lesson) {
    for (int step = 1; step <= 11; ++step) {
      for (char variant = 'a'; variant <= 'd'; ++variant) {
        std::snprintf(name, sizeof name, "Sound/Speech/%c%02d%c.mp3", 'A' + lesson, step, variant);
        set.loose[name] = Line(260.0f + 15.0f * static_cast<float>(lesson), 0.5f, ++seed);
      }
    }
  }
}

}  // namespace sampledata
