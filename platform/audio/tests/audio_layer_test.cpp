// The sound layer on its null backend: output, voices, loops, pauses, decoding and streams.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/audio/audio.h"
#include "platform/audio/audio_null.h"
#include "tools/datakit/sound_writer.h"
#include "tools/testkit/byte_mutations.h"
#include "tools/testkit/scratch_folder.h"

namespace {

// Exercises the AIL_ sound calls on the null backend, and the decoders on generated files. The
// NullLayer fixture opens a driver for each of its tests, which then set up voices or streams
// through the public calls and read the resulting state back through the AudioNull_ functions. The
// WaveDecoding tests need no driver: they pass file bytes straight to the type check and the
// decoders.
AudioWaveFormat Format(uint32_t rate, uint16_t bits, uint16_t channels) {
  return {
      1,   channels, rate, rate * channels * bits / 8, static_cast<uint16_t>(channels * bits / 8),
      bits};
}

// Rate and channels go both to the synthesis and to the wave header, so the two agree.
datakit::Bytes Tone(int frames, int rate = 22050, int channels = 1) {
  datakit::ToneSpec spec;
  spec.frames = frames;
  spec.rate = rate;
  spec.channels = channels;
  return datakit::WavePcm(datakit::SynthTone(spec), channels, rate);
}

class NullLayer : public ::testing::Test {
 protected:
  void SetUp() override { Start({}); }
  void TearDown() override { AIL_shutdown(); }
  void Start(const AudioNullOptions& options) {
    // The options are installed between shutdown and startup, so a test can call this again after
    // SetUp to restart the layer with other options.
    AIL_shutdown();
    AudioNull_Install(options);
    AIL_startup();
    // Works out to 44100 * 2 * 16 / 8 = 176400 bytes per second and 4 bytes per frame.
    const AudioWaveFormat f = Format(44100, 16, 2);
    // A failure here leaves only Start. gtest then skips the test body if SetUp was the caller,
    // but a test that called Start itself runs on.
    ASSERT_EQ(AIL_waveOutOpen(&driver_, nullptr, -1, &f), 0);
  }
  AudioDriver* driver_ = nullptr;
};

TEST_F(NullLayer, RefusedOutputLeavesNoDriverAndDescriptionFollowsTheKind) {
  AudioNullOptions o;
  o.refuseOutput = [](const AudioWaveFormat& f, int kind) { return kind == 0; };
  o.firstKindDescription = "Emulated";
  // Restarted by hand because Start asserts that the output opens, and here the first open has to
  // fail.
  AIL_shutdown();
  AudioNull_Install(o);
  AIL_startup();
  const AudioWaveFormat f = Format(22050, 8, 2);
  // A non-null start value, so the check below proves that a refused open clears the pointer.
  AudioDriver* d = reinterpret_cast<AudioDriver*>(1);
  EXPECT_NE(AIL_waveOutOpen(&d, nullptr, -1, &f), 0);
  EXPECT_EQ(d, nullptr);
  // The refusal matches kind 0 only, so the same format is expected to open once kind 1 is
  // preferred.
  AIL_set_preference(kAudioPreferOutputKind, 1);
  ASSERT_EQ(AIL_waveOutOpen(&d, nullptr, -1, &f), 0);
  char text[128] = "Device: ";
  int rate = 0;
  int bits = 0;
  AIL_digital_configuration(d, &rate, &bits, text);
  // The text already in the buffer must survive with the description after it, and "Emulated" must
  // not appear because it belongs to the first kind.
  EXPECT_STREQ(text, "Device: Null output");
  EXPECT_EQ(rate, 22050);
  EXPECT_EQ(bits, 8);
}

TEST_F(NullLayer, NullHandlesAreHarmless) {
  AIL_start_sample(nullptr);
  AIL_set_sample_volume(nullptr, 3);
  // The two status calls answer a null handle differently: 0 for a sample, -1 for a stream.
  EXPECT_EQ(AIL_sample_status(nullptr), 0);
  EXPECT_EQ(AIL_stream_status(nullptr), -1);
  EXPECT_EQ(AIL_allocate_sample_handle(nullptr), nullptr);
  EXPECT_EQ(AIL_open_stream(nullptr, "x.mp3", 64000), nullptr);
  AIL_set_3D_position(nullptr, 1, 2, 3);
}

TEST_F(NullLayer, StopIsAPauseThatResumeContinues) {
  const datakit::Bytes wav = Tone(2205);
  AudioSample* s = AIL_allocate_sample_handle(driver_);
  AIL_init_sample(s);
  ASSERT_EQ(AIL_set_sample_file(s, wav.data(), 0), 1);
  EXPECT_EQ(AIL_sample_playback_rate(s), 22050);
  AIL_start_sample(s);
  EXPECT_EQ(AIL_sample_status(s), kAudioPlaying);
  AIL_stop_sample(s);
  EXPECT_EQ(AIL_sample_status(s), kAudioStopped);
  AIL_resume_sample(s);
  EXPECT_EQ(AIL_sample_status(s), kAudioPlaying);
  // Still 1 after the resume: continuing a stopped voice must not count as a new start.
  EXPECT_EQ(AudioNull_Inspect(s).starts, 1);
  // Ends the voice on demand, so the test doesn't wait for the tone's 2205 / 22050 = 0.1 seconds.
  AudioNull_FinishSample(s);
  EXPECT_EQ(AIL_sample_status(s), kAudioDone);
  AIL_resume_sample(s);  // a finished voice does not come back
  EXPECT_EQ(AIL_sample_status(s), kAudioDone);
}

TEST_F(NullLayer, LoopSettingsAndVolumesAreKept) {
  const datakit::Bytes wav = Tone(4000);
  AudioSample* s = AIL_allocate_sample_handle(driver_);
  ASSERT_EQ(AIL_set_sample_file(s, wav.data(), 0), 1);
  AIL_set_sample_loop_count(s, 0);
  // The negative loop end is expected back as -2, not converted to an offset in the data.
  AIL_set_sample_loop_block(s, 100, -2);
  // Above the range on purpose: 300 must come back as 255.
  AIL_set_sample_volume(s, 300);
  AIL_set_sample_pan(s, 118);
  const AudioVoiceState v = AudioNull_Inspect(s);
  EXPECT_EQ(v.loopCount, 0);
  EXPECT_EQ(v.loopStart, 100);
  EXPECT_EQ(v.loopEnd, -2);
  EXPECT_EQ(v.volume, 255);
  EXPECT_EQ(v.pan, 118);
  // 4000 mono frames of 2 bytes each; the wave header is not counted.
  EXPECT_EQ(v.dataBytes, 8000u);
  EXPECT_FLOAT_EQ(Audio_VolumeToGain(255), 1.0f);
  EXPECT_FLOAT_EQ(Audio_VolumeToGain(0), 0.0f);
  // The gain is linear in the volume: 51 / 255 = 0.2.
  EXPECT_NEAR(Audio_VolumeToGain(51), 0.2f, 1e-6);
}

TEST_F(NullLayer, ThreeDProviderOpensOrIsRefused) {
  for (bool refuse : {false, true}) {
    AudioNullOptions o;
    o.refuse3D = refuse;
    // Replaces the driver opened by SetUp, or by the previous pass, with one that uses this pass's
    // options.
    Start(o);
    intptr_t cursor = 0;
    AudioProvider* p = nullptr;
    const char* name = nullptr;
    AudioProvider* wanted = nullptr;
    // The cursor starts at 0 and carries the place in the list from call to call. The provider
    // must be listed even when opening it will be refused.
    while (AIL_enumerate_3D_providers(&cursor, &p, &name)) {
      if (std::strcmp(name, "Miles Fast 2D Positional Audio") == 0) wanted = p;
    }
    ASSERT_NE(wanted, nullptr);
    EXPECT_EQ(AIL_open_3D_provider(wanted) == 0, !refuse);
    AudioSample* s = AIL_allocate_3D_sample_handle(wanted);
    EXPECT_EQ(s != nullptr, !refuse);
    // On the refusing pass a null handle is the expected result and there is no voice left to
    // examine.
    if (s == nullptr) continue;
    const datakit::Bytes wav = Tone(5512 * 3, 44100);
    ASSERT_EQ(AIL_set_3D_sample_file(s, wav.data()), 1);
    // The length is in bytes, not frames: 16536 mono frames give 33072.
    EXPECT_EQ(AIL_3D_sample_length(s), 5512 * 3 * 2);
    AIL_set_3D_sample_distances(s, 5664.0f, 78.0f);
    AIL_set_3D_position(Audio_3DObject(s), 1, 2, 3);
    AIL_start_3D_sample(s);
    const AudioVoiceState v = AudioNull_Inspect(s);
    EXPECT_EQ(v.status, kAudioPlaying);
    EXPECT_FLOAT_EQ(v.maxDistance, 5664.0f);
    EXPECT_FLOAT_EQ(v.position[2], 3.0f);
  }
}

TEST_F(NullLayer, HiddenProviderIsNotListed) {
  AudioNullOptions o;
  o.hideProvider = true;
  Start(o);
  intptr_t cursor = 0;
  AudioProvider* p = nullptr;
  const char* name = nullptr;
  int n = 0;
  while (AIL_enumerate_3D_providers(&cursor, &p, &name)) {
    ++n;
    EXPECT_STRNE(name, "Miles Fast 2D Positional Audio");
  }
  // Hiding the provider must leave one other in the list, so the loop above can't pass merely by
  // listing nothing.
  EXPECT_EQ(n, 1);
}

TEST(WaveDecoding, FileTypesAndDecoders) {
  datakit::ToneSpec spec;
  spec.frames = 4096;
  const std::vector<int16_t> frames = datakit::SynthTone(spec);
  const datakit::Bytes pcm = datakit::WavePcm(frames, 1, 22050);
  const datakit::Bytes adpcm = datakit::WaveAdpcm(frames, 1, 22050);
  const datakit::Bytes mp3 = datakit::Mp3File(frames, 1, 22050);
  ASSERT_FALSE(adpcm.empty());
  ASSERT_FALSE(mp3.empty());
  EXPECT_EQ(AIL_file_type(pcm.data(), static_cast<int32_t>(pcm.size())), kAudioFilePcmWave);
  EXPECT_EQ(AIL_file_type(adpcm.data(), static_cast<int32_t>(adpcm.size())), kAudioFileAdpcmWave);
  EXPECT_EQ(AIL_file_type(mp3.data(), static_cast<int32_t>(mp3.size())), kAudioFileMp3);

  AudioSoundInfo info;
  ASSERT_EQ(AIL_WAV_info(adpcm.data(), static_cast<int32_t>(adpcm.size()), &info), 1);
  // AIL_decompress_ADPCM refuses any other format value.
  EXPECT_EQ(info.format, 0x11);
  void* out = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(AIL_decompress_ADPCM(&info, &out, &size), 1);
  EXPECT_EQ(AIL_file_type(out, static_cast<int32_t>(size)), kAudioFilePcmWave);
  AIL_WAV_info(out, static_cast<int32_t>(size), &info);
  // ADPCM is stored in whole blocks, so decoding may return more samples than the 4096 that went
  // in.
  EXPECT_GE(info.samples, 4096u);
  EXPECT_EQ(info.rate, 22050u);
  // The decoded wave belongs to the caller and is released here before `out` is reused.
  AIL_mem_free_lock(out);

  ASSERT_EQ(AIL_decompress_ASI(mp3.data(), static_cast<int32_t>(mp3.size()), "x.wav", &out, &size,
                               nullptr),
            1);
  EXPECT_EQ(AIL_file_type(out, static_cast<int32_t>(size)), kAudioFilePcmWave);
  AIL_mem_free_lock(out);
  // The decoder goes by the bytes: a PCM wave is no MP3.
  EXPECT_EQ(AIL_decompress_ASI(pcm.data(), static_cast<int32_t>(pcm.size()), "x.mp3", &out, &size,
                               nullptr),
            0);
  // `out` still held the address of the freed MP3 result, so null here shows that a refused call
  // clears it.
  EXPECT_EQ(out, nullptr);
}

TEST(WaveDecoding, TruncatedOrDamagedFilesAreRefusedOrDecodedSafely) {
  datakit::ToneSpec spec;
  spec.frames = 2000;
  const std::vector<int16_t> frames = datakit::SynthTone(spec);
  const std::vector<datakit::Bytes> valid = {datakit::WavePcm(frames, 1, 22050),
                                             datakit::WaveAdpcm(frames, 1, 22050),
                                             datakit::Mp3File(frames, 1, 22050)};
  // A wave file that claims more than it holds is refused outright.
  datakit::Bytes cut = valid[0];
  // Drops the last 5 samples while the sizes in the header stay as they were.
  cut.resize(cut.size() - 10);
  EXPECT_EQ(AIL_file_type(cut.data(), static_cast<int32_t>(cut.size())), kAudioFileUnknown);
  testkit::ByteMutator mutator(21);
  for (int round = 0; round < 600; ++round) {
    // Cycles through PCM, ADPCM and MP3, giving each 200 of the 600 rounds; round 4, for example,
    // takes the ADPCM file.
    const datakit::Bytes& base = valid[static_cast<size_t>(round) % valid.size()];
    testkit::MutationBytes b = mutator.Next(base, {16, 36, 40, 44});
    const int32_t n = static_cast<int32_t>(b.size());
    // The type is taken from the changed bytes, not from the base file, since the damage may alter
    // it. Bytes seen as PCM or unknown are not decoded.
    const int type = AIL_file_type(b.data(), n);
    void* out = nullptr;
    uint32_t size = 0;
    AudioSoundInfo info;
    if (type == kAudioFileAdpcmWave && AIL_WAV_info(b.data(), n, &info) == 1) {
      AIL_decompress_ADPCM(&info, &out, &size);
    } else if (type == kAudioFileMp3) {
      AIL_decompress_ASI(b.data(), n, "m.wav", &out, &size, nullptr);
    }
    // Refusal is an accepted outcome and leaves `out` null. Whatever is decoded must be a
    // well-formed PCM wave.
    if (out != nullptr) {
      EXPECT_EQ(AIL_file_type(out, static_cast<int32_t>(size)), kAudioFilePcmWave);
      AIL_mem_free_lock(out);
    }
  }
}

TEST_F(NullLayer, StreamsOpenExistingFilesAndKeepTheirPosition) {
  testkit::ScratchFolder dir("Sound");
  datakit::ToneSpec spec;
  spec.frames = 22050;
  const datakit::Bytes mp3 = datakit::Mp3File(datakit::SynthTone(spec), 1, 22050);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is opened below.
  std::ofstream(dir.File("Sound/Menue.mp3"), std::ios::binary)
      .write(reinterpret_cast<const char*>(mp3.data()), static_cast<std::streamsize>(mp3.size()));
  EXPECT_EQ(AIL_open_stream(driver_, dir.File("Sound/Missing.mp3").c_str(), 64000), nullptr);
  // The letter case differs from the name written above, so the open must find the file regardless
  // of case, even on a case-sensitive file system.
  AudioStream* st = AIL_open_stream(driver_, dir.File("SOUND/menue.MP3").c_str(), 64000);
  ASSERT_NE(st, nullptr);
  // A stream that has been opened but not started reports done, not stopped.
  EXPECT_EQ(AIL_stream_status(st), kAudioDone);
  AIL_set_stream_loop_count(st, 0);
  AIL_set_stream_volume(st, 160);
  AIL_start_stream(st);
  EXPECT_EQ(AIL_stream_status(st), kAudioPlaying);
  AIL_set_stream_ms_position(st, 1234);
  // The position must come back exactly as set, although the tone lasts only about a second (22050
  // frames at 22050 Hz).
  EXPECT_EQ(AIL_stream_ms_position(st), 1234);
  AIL_pause_stream(st, 1);
  EXPECT_EQ(AIL_stream_status(st), kAudioStopped);
  AIL_pause_stream(st, 0);
  // The volume set before the start must survive the start, the seek and the pause.
  EXPECT_EQ(AudioNull_InspectStream(st).volume, 160);
  AIL_close_stream(st);
  // Closing must also remove the stream from the backend's count of open ones.
  EXPECT_EQ(AudioNull_OpenStreams(), 0);
}

}  // namespace
