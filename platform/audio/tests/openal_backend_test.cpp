// The OpenAL backend on OpenAL Soft's null device: a sample, a 3D voice and a stream play to
// their end. The null device mixes in real time, so each wait is on the voice's own status with
// a generous guard.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "platform/audio/audio.h"
#include "tools/datakit/sound_writer.h"
#include "tools/testkit/scratch_folder.h"

namespace {

template <typename F>
bool WaitUntil(F done) {
  // Only a hang reaches the guard, however loaded the machine.
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!done()) {
    if (std::chrono::steady_clock::now() > guard) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(OpenALBackend, PlaysASampleAThreeDVoiceAndAStreamToTheirEnd) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  AIL_shutdown();
  Audio_UseBackend(AudioBackendKind::kOpenAL);
  AIL_startup();
  ASSERT_FALSE(Audio_IsNull());
  const AudioWaveFormat f = {1, 2, 44100, 44100 * 4, 4, 16};
  AudioDriver* d = nullptr;
  ASSERT_EQ(AIL_waveOutOpen(&d, nullptr, -1, &f), 0) << "OpenAL Soft's null device did not open";
  char text[128] = "Device: ";
  AIL_digital_configuration(d, nullptr, nullptr, text);
  EXPECT_EQ(std::strncmp(text, "Device: ", 8), 0);

  datakit::ToneSpec spec;
  spec.frames = 2205;
  const datakit::Bytes wav = datakit::WavePcm(datakit::SynthTone(spec), 1, 22050);
  AudioSample* s = AIL_allocate_sample_handle(d);
  AIL_init_sample(s);
  ASSERT_EQ(AIL_set_sample_file(s, wav.data(), 0), 1);
  AIL_set_sample_loop_count(s, 1);
  AIL_set_sample_loop_block(s, 0, -1);
  AIL_set_sample_volume(s, 200);
  AIL_start_sample(s);
  EXPECT_EQ(AIL_sample_status(s), kAudioPlaying);
  EXPECT_TRUE(WaitUntil([&] { return AIL_sample_status(s) == kAudioDone; }));

  intptr_t cursor = 0;
  AudioProvider* p = nullptr;
  AudioProvider* wanted = nullptr;
  const char* name = nullptr;
  while (AIL_enumerate_3D_providers(&cursor, &p, &name)) {
    if (std::strcmp(name, "Miles Fast 2D Positional Audio") == 0) wanted = p;
  }
  ASSERT_EQ(AIL_open_3D_provider(wanted), 0);
  Audio3DObject* listener = AIL_open_3D_listener(wanted);
  ASSERT_NE(listener, nullptr);
  AudioSample* v = AIL_allocate_3D_sample_handle(wanted);
  const datakit::Bytes stereo = datakit::WavePcm(datakit::SynthTone({2205, 22050, 2}), 2, 22050);
  ASSERT_EQ(AIL_set_3D_sample_file(v, stereo.data()), 1);
  AIL_set_3D_sample_loop_count(v, 1);
  AIL_set_3D_sample_distances(v, 5664.0f, 78.0f);
  AIL_set_3D_position(listener, 0, 0, 0);
  AIL_set_3D_orientation(listener, 0, 0, 1, 0, 1, 0);
  AIL_set_3D_position(Audio_3DObject(v), 100, 0, 0);
  AIL_start_3D_sample(v);
  EXPECT_TRUE(WaitUntil([&] { return AIL_3D_sample_status(v) == kAudioDone; }));

  testkit::ScratchFolder dir;
  spec.frames = 6615;
  const datakit::Bytes mp3 = datakit::Mp3File(datakit::SynthTone(spec), 1, 22050);
  std::ofstream(dir.File("speech.mp3"), std::ios::binary)
      .write(reinterpret_cast<const char*>(mp3.data()), static_cast<std::streamsize>(mp3.size()));
  AudioStream* st = AIL_open_stream(d, dir.File("speech.mp3").c_str(), 64000);
  ASSERT_NE(st, nullptr);
  EXPECT_GT(AIL_stream_ms_length(st), 200);
  AIL_set_stream_loop_count(st, 1);
  AIL_start_stream(st);
  EXPECT_TRUE(WaitUntil([&] { return AIL_stream_status(st) == kAudioDone; }));
  AIL_close_stream(st);
  AIL_waveOutClose(d);
  AIL_shutdown();
  AIL_shutdown();  // a second shutdown is harmless
}

}  // namespace

// The device probe says nothing, whether a device opens or not: on a machine without sound,
// ALSA and the sound servers would print dozens of lines (the game tries seven formats).
TEST(OpenALBackend, ProbingTheDevicesWritesNothingToStandardError) {
  const char* before = std::getenv("ALSOFT_DRIVERS");
  const std::string saved = before != nullptr ? before : "";
  setenv("ALSOFT_DRIVERS", "alsa,pulse", 1);
  unsetenv("ALSOFT_LOGLEVEL");
  AIL_shutdown();
  Audio_UseBackend(AudioBackendKind::kOpenAL);
  AIL_startup();
  const AudioWaveFormat f = {1, 2, 44100, 44100 * 4, 4, 16};
  AudioDriver* d = nullptr;
  testing::internal::CaptureStderr();
  if (AIL_waveOutOpen(&d, nullptr, -1, &f) == 0) AIL_waveOutClose(d);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  AIL_shutdown();
  Audio_UseBackend(AudioBackendKind::kFromEnvironment);
  if (before != nullptr) {
    setenv("ALSOFT_DRIVERS", saved.c_str(), 1);
  } else {
    unsetenv("ALSOFT_DRIVERS");
  }
}
