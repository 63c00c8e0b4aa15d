// The sound core on the null backend: output fall-backs, the bank, 3D provider, pause and resume.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/sim/sample_ids.h"
#include "game/sound/tests/sound_test_support.h"
#include "tools/datakit/sound_writer.h"
#include "tools/testkit/byte_mutations.h"
#include "tools/testkit/scratch_folder.h"

namespace {

using soundtest::SoundTest;

// Tests how the sound core starts, loads its bank, pauses and stops, with the null backend
// standing in for the audio device. The fixture has already started the core on default options,
// so a test needing another device shuts it down, installs its own AudioNullOptions and calls
// Sound_Init again, in that order. Results are read from the shared g_SoundCore and from the
// backend's log of AIL calls. This helper reduces that log to the parameters of each attempt to
// open an output, in the order they were made.
std::vector<std::string> OpenAttempts() {
  std::vector<std::string> out;
  for (const std::string& line : AudioNull_Log()) {
    // The call name is 15 characters long and a space follows it, so the parameters begin at
    // position 16.
    if (line.rfind("AIL_waveOutOpen", 0) == 0) out.push_back(line.substr(16));
  }
  return out;
}

TEST_F(SoundTest, OutputFallsBackInTheStatedOrderAndEndsWithoutADriver) {
  AudioNullOptions o;
  // Refusing every format forces Sound_Init through its whole list of fall-backs.
  o.refuseOutput = [](const AudioWaveFormat&, int) { return true; };
  snd::Sound_Shutdown();
  AudioNull_Install(o);
  snd::Sound_Init();
  // Kind 0 gets a single attempt, at the starting format. Kind 1 then goes through the rates
  // 44100, 22050 and 11025 at 16 bits, and through the same three at 8 bits. The comparison is
  // exact, so an extra, missing or reordered attempt fails.
  const std::vector<std::string> want = {
      "kind=0 rate=44100 bits=16 channels=2", "kind=1 rate=44100 bits=16 channels=2",
      "kind=1 rate=22050 bits=16 channels=2", "kind=1 rate=11025 bits=16 channels=2",
      "kind=1 rate=44100 bits=8 channels=2",  "kind=1 rate=22050 bits=8 channels=2",
      "kind=1 rate=11025 bits=8 channels=2"};
  EXPECT_EQ(OpenAttempts(), want);
  EXPECT_EQ(snd::g_SoundCore.driver, nullptr);
  // The game goes on silently: the bank is loaded, voices and 3D stay empty, calls are harmless.
  EXPECT_NE(snd::g_SoundCore.bank[68], nullptr);
  EXPECT_EQ(Voice2D(3), nullptr);
  EXPECT_EQ(Voice3D(0), nullptr);
  snd::Sound_PlaySample(68);
  snd::Sound_Update();
}

TEST_F(SoundTest, OutputThatOpensOnlyAtEightBitsKeepsThatFormat) {
  AudioNullOptions o;
  // Only the sample size decides here, so the first 8-bit attempt succeeds whatever its rate.
  o.refuseOutput = [](const AudioWaveFormat& f, int) { return f.bitsPerSample == 16; };
  snd::Sound_Shutdown();
  AudioNull_Install(o);
  snd::Sound_Init();
  EXPECT_NE(snd::g_SoundCore.driver, nullptr);
  EXPECT_EQ(snd::g_SoundCore.rate, 44100);
  EXPECT_EQ(snd::g_SoundCore.bits, 8);
  // Four 16-bit attempts are refused (one of kind 0, three of kind 1), and the fifth, kind 1 at
  // 44100 and 8 bits, opens.
  EXPECT_EQ(OpenAttempts().size(), 5u);
}

TEST_F(SoundTest, EmulatedFirstKindDeviceIsClosedForTheSecondKind) {
  AudioNullOptions o;
  // The device opens without trouble; it is its description, marked as emulated, that makes the
  // core give it up and try kind 1 at the same format.
  o.firstKindDescription = "Primary Sound Driver (Emulated)";
  snd::Sound_Shutdown();
  AudioNull_Install(o);
  snd::Sound_Init();
  const std::vector<std::string> want = {"kind=0 rate=44100 bits=16 channels=2",
                                         "kind=1 rate=44100 bits=16 channels=2"};
  EXPECT_EQ(OpenAttempts(), want);
  // Just the emulated device is closed; the kind 1 device that replaced it stays open as the
  // driver.
  EXPECT_EQ(AudioNull_Count("AIL_waveOutClose"), 1);
  EXPECT_NE(snd::g_SoundCore.driver, nullptr);
}

TEST_F(SoundTest, RateBelowTheMinimumOpensNothing) {
  snd::Sound_Shutdown();
  AudioNull_Install({});
  // Sound_Init takes its starting rate from this field, so it is set after the shutdown and before
  // the start. 8000 lies below 11025, the lowest rate in the fall-back list above. TearDown puts
  // 44100 back for the next test.
  snd::g_SoundCore.rate = 8000;
  snd::Sound_Init();
  EXPECT_TRUE(OpenAttempts().empty());
  EXPECT_EQ(snd::g_SoundCore.driver, nullptr);
}

TEST_F(SoundTest, RefusedOrMissingThreeDProviderLeavesNoThreeDVoices) {
  // Variant 0 has a provider that refuses to open, variant 1 has none to find; both must end in
  // the same state.
  for (int variant = 0; variant < 2; ++variant) {
    AudioNullOptions o;
    (variant == 0 ? o.refuse3D : o.hideProvider) = true;
    snd::Sound_Shutdown();
    AudioNull_Install(o);
    snd::Sound_Init();
    EXPECT_EQ(snd::g_SoundCore.listener, nullptr);
    EXPECT_TRUE(std::all_of(std::begin(snd::g_SoundCore.voices3D),
                            std::end(snd::g_SoundCore.voices3D),
                            [](AudioSample* v) { return v == nullptr; }));
    // The 2D voices do not depend on the 3D provider.
    EXPECT_NE(Voice2D(0), nullptr);
    snd::Sound_PlayLightning(100, 0, 100);  // positional sounds do nothing
    EXPECT_EQ(AudioNull_Count("AIL_set_3D_speaker_type 0 0"), 1);
  }
}

TEST_F(SoundTest, SampleBankHasEveryNamedSlotAndDecodesAdpcmAndMp3) {
  int loaded = 0;
  for (int i = 0; i < snd::kBankSlots; ++i) {
    const bool named = snd::kBankNames[i][0] != '\0';
    // Checked in both directions: a named slot must hold a sample, and a slot with an empty name
    // must stay null.
    EXPECT_EQ(snd::g_SoundCore.bank[i] != nullptr, named) << "slot " << i;
    loaded += named ? 1 : 0;
  }
  EXPECT_EQ(loaded, 98);
  // Slot 44 holds MP3 data under its ".wav" name, slot 7 IMA ADPCM: both decoded to PCM.
  for (int slot : {7, 44}) {
    const void* b = snd::g_SoundCore.bank[slot];
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(snd::g_SoundCore.bankDecoded[slot], 1) << slot;
    AudioSoundInfo info;
    ASSERT_EQ(AIL_WAV_info(b, 1 << 20, &info), 1);
    // Format 1 is plain PCM in a WAVE header, so neither the ADPCM nor the MP3 tag survives the
    // decoding.
    EXPECT_EQ(info.format, 1);
    EXPECT_EQ(AIL_set_sample_file(Voice2D(3), b, -1), 1);
  }
  // Slot 0 is the counter-example, a sample kept as loaded. The flag matters when memory is given
  // back, since decoded and undecoded samples are released by different calls.
  EXPECT_EQ(snd::g_SoundCore.bankDecoded[0], 0);
  // The code-page names reach the archive as their bytes.
  EXPECT_NE(snd::g_SoundCore.bank[kSampleWindmill], nullptr);  // windm\xFChle
  EXPECT_NE(snd::g_SoundCore.bank[kSampleStatue], nullptr);
}

// The samples the rules and the interface play by name are the bank members of those names.
TEST_F(SoundTest, NamedSamplesAreTheirBankMembers) {
  const struct {
    SampleId id;
    // Names are spelled in code-page bytes. A hex escape takes in every hex digit after it, so a
    // literal is split where the next letter is one, as in "\xDF" followed by "er"; "\xFChle"
    // needs no split because h is no hex digit.
    const char* member;
  } cases[] = {
      {kSampleCountdown, "umweltfx\\zeitpiepen"},
      {kSampleRefusal, "umweltfx\\env_maus_fehler"},
      {kSampleNotification, "umweltfx\\infomeldung_eingetroffen"},
      {kSampleCollapse, "umweltfx\\abreissen+einsturzsound"},
      {kSamplePieceAtWork, "umweltfx\\reparierensound"},
      {kSampleWindmill, "umweltfx\\windm\xFChle"},
      {kSampleSuperweapon, "weaponfx\\superwaffe"},
      {kSampleHover, "mousefx\\ingame_mouse-over"},
      {kSampleClick, "mousefx\\standardbutten_klick"},
      {kSampleMenuHover,
       "mousefx\\gro\xDF"
       "er_menuebutten_mouse_over"},
      {kSampleMenuClick,
       "mousefx\\gro\xDF"
       "er menuebutten klick"},
      {kSampleReadyButton,
       "mousefx\\gro\xDF"
       "er gruener bereitbutten"},
      {kSampleStartButton,
       "mousefx\\gro\xDF"
       "er gruener startbutten"},
      {kSampleInfoLine, "mousefx\\infozeile_auf_zu"},
      {kSamplePopupOpen,
       "mousefx\\popupmenue \xF6"
       "ffnen"},
      {kSamplePopupChoose, "mousefx\\popupmenue eintrag ausw\xE4hlen"},
      {kSampleInventor, "umweltfx\\universalgenie_tonal"},
      {kSampleFarmhouse, "umweltfx\\bauernhaus"},
      {kSampleStonemason, "umweltfx\\steinmetz"},
      {kSampleTavern, "umweltfx\\kneipe"},
      {kSampleTreasury, "umweltfx\\schatzkammer"},
      {kSampleWizardTower, "umweltfx\\magierturm"},
      {kSampleKeep, "umweltfx\\palast"},
      {kSampleSmithy, "umweltfx\\waffenschmiede"},
      {kSampleStatue, "umweltfx\\g\xF6tterstatue"},
      {kSamplePowderFactory, "umweltfx\\munitionsfabrik"},
  };
  for (const auto& c : cases) {
    // Asserted, not just expected, because the id indexes both bank tables on the next lines.
    ASSERT_LT(c.id, snd::kBankSlots);
    EXPECT_STREQ(snd::kBankNames[c.id], c.member) << c.id;
    EXPECT_NE(snd::g_SoundCore.bank[c.id], nullptr) << c.id;
  }
  // The "no sound" marker lies past every slot, so a control carrying it plays nothing.
  EXPECT_GE(kSampleNone, snd::kBankSlots);
}

TEST_F(SoundTest, MalformedBankMembersAreRefused) {
  testkit::ScratchFolder dir("sound");
  // Loads one member from a folder archive holding only it; null when refused.
  bool decoded = false;
  // Sets decoded for the latest load only, so a result must be released before the next call.
  auto load = [&](const datakit::Bytes& b) -> void* {
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before the archive is opened.
    std::ofstream(dir.File("sound/m.wav"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    ArcContainer* c = arc_CreateContainerEx("Test", 1);
    arc_AppendArchive(c, dir.Path().c_str());
    g_Game.archive = c;
    void* out = snd::Sound_LoadBankSample("sound\\m.wav", &decoded);
    // The fixture's archive goes back before the container is released, so the global does not
    // keep pointing at a released one.
    g_Game.archive = archive_;
    arc_ReleaseContainer(c);
    return out;
  };
  // A decoded sample lies in memory from the audio library, an undecoded one in memory from
  // malloc; each must go back to its own allocator.
  auto release = [&](void* out) {
    if (decoded) {
      AIL_mem_free_lock(out);
    } else {
      std::free(out);
    }
  };
  datakit::ToneSpec spec;
  const datakit::Bytes good = datakit::WavePcm(datakit::SynthTone(spec), 1, 22050);
  void* ok = load(good);
  EXPECT_NE(ok, nullptr);
  release(ok);
  datakit::Bytes cut = good;
  cut.resize(good.size() / 2);  // claims more than it holds
  EXPECT_EQ(load(cut), nullptr);
  EXPECT_EQ(load({}), nullptr);
  EXPECT_EQ(load({'h', 'e', 'l', 'l', 'o'}), nullptr);
  EXPECT_EQ(snd::Sound_LoadBankSample("sound\\.wav", &decoded), nullptr);  // an empty slot's name
  testkit::ByteMutator mutator(8);
  const datakit::Bytes adpcm = datakit::WaveAdpcm(datakit::SynthTone(spec), 1, 22050);
  // Odd steps change the PCM file and even steps the ADPCM file, 75 each, so both the direct and
  // the decoding path meet damaged input. A refusal is a valid outcome.
  for (int i = 0; i < 150; ++i) {
    void* out = load(mutator.Next(i % 2 ? good : adpcm, {16, 20, 36, 40}));
    if (out == nullptr) continue;
    // Whatever was accepted is a whole PCM file that a voice can take.
    EXPECT_EQ(AIL_set_sample_file(Voice2D(3), out, -1), 1);
    // Takes the voice off the buffer before the buffer is freed.
    AIL_init_sample(Voice2D(3));
    release(out);
  }
}

TEST_F(SoundTest, PauseStopsThePlayingVoicesOnceAndResumesExactlyThose) {
  snd::Sound_PlaySample(68);    // voice 3
  snd::Sound_PlaySample(61);    // voice 8
  snd::Sound_PlaySample(57);    // voice 6
  AIL_stop_sample(Voice2D(6));  // not playing when the pause comes
  snd::Sound_PlayLightning(0, 0, 0);
  g_Game.pauseFlag = 1;
  // Drops the test's own stop of voice 6 from the log, so the counts below hold just the stops
  // made by the pause.
  AudioNull_ClearLog();
  // Four paused frames, yet each playing voice is stopped once: the pause acts on its first frame
  // and not again.
  for (int frame = 0; frame < 4; ++frame) snd::Sound_Update();
  EXPECT_EQ(AudioNull_Count("AIL_stop_sample"), 2);
  EXPECT_EQ(AudioNull_Count("AIL_stop_3D_sample"), 1);
  EXPECT_EQ(AIL_sample_status(Voice2D(3)), kAudioStopped);
  g_Game.pauseFlag = 0;
  snd::Sound_Update();
  EXPECT_EQ(AudioNull_Count("AIL_resume_sample"), 2);
  EXPECT_EQ(AudioNull_Count("AIL_resume_3D_sample"), 1);
  EXPECT_EQ(AIL_sample_status(Voice2D(3)), kAudioPlaying);
  EXPECT_EQ(AIL_sample_status(Voice2D(8)), kAudioPlaying);
  // Voice 6 was stopped before the pause, so the resume must leave it alone.
  EXPECT_EQ(AIL_sample_status(Voice2D(6)), kAudioStopped);
  EXPECT_EQ(snd::g_SoundCore.paused, 0);
}

TEST_F(SoundTest, StopAllEndsEveryVoiceAndApplyVolumesSetsTheProfileValues) {
  snd::Sound_PlaySample(68);
  snd::Sound_PlayLightning(0, 0, 0);
  // Changed from the fixture's 200 while both voices are playing, so the new value can reach them
  // only through Sound_ApplyVolumes.
  g_Profile.effectVolume = 90;
  snd::Sound_ApplyVolumes();
  EXPECT_EQ(AIL_sample_volume(Voice2D(3)), 90);
  EXPECT_EQ(AIL_3D_sample_volume(Voice3D(0)), 90);
  snd::Sound_StopAll();
  EXPECT_NE(AIL_sample_status(Voice2D(3)), kAudioPlaying);
  EXPECT_EQ(AIL_3D_sample_status(Voice3D(0)), kAudioDone);
}

}  // namespace
