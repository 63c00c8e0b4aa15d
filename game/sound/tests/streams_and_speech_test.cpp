// Music and ambience streams, speech lowering the music, the speech entries, paths, the talking
// head and its mask copy.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/core/display_modes.h"
#include "game/core/game_clock.h"
#include "game/sound/tests/sound_test_support.h"
#include "tools/testkit/screen_type.h"
#include "video/include/zelluva.h"

namespace {

// Runs in the data folder, where the loose music and speech files lie.
class Streams : public soundtest::SoundTest {
 protected:
  // Music and speech are opened by paths relative to the data folder, such as
  // "Sound/Level2228.mp3", so the working folder changes before the base class starts the sound.
  // The old folder is kept first, as the whole test process shares this setting.
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(ZW_DATA_DIR);
    SoundTest::SetUp();
  }
  // Undoes SetUp in reverse: the music stream is closed while the sound core still runs, then the
  // base class shuts the core down, and the working folder comes back last.
  void TearDown() override {
    snd::Music_Close();
    SoundTest::TearDown();
    std::filesystem::current_path(old_);
  }
  // Returns a copy of the stream's state at this moment, so tests call it again after each change.
  AudioStreamState Music() { return AudioNull_InspectStream(snd::g_Music.music); }
  std::filesystem::path old_;
};

TEST_F(Streams, EveryTrackHasItsFilesInTheSampleData) {
  for (int track = 0; track <= 29; ++track) {
    for (bool ambience : {false, true}) {
      snd::Music_Open(track);
      (void)ambience;
      ASSERT_NE(snd::g_Music.music, nullptr) << track;
      snd::Music_Close();
      // Switches between music on and off, so each track is opened once with volume 160 and once
      // with 0. Two passes bring the value back to 160 for the next track.
      g_Profile.musicVolume = g_Profile.musicVolume ? 0 : 160;
    }
  }
  // Track 30 is one past the last and has no name, not an empty one.
  EXPECT_EQ(snd::Music_FileName(30, false), nullptr);
  EXPECT_STREQ(snd::Music_FileName(10, true), "Sound/atmos/wuestenatmo.mp3");
  EXPECT_STREQ(snd::Music_FileName(27, false), "Sound/Level2228.mp3");
  EXPECT_STREQ(snd::Music_FileName(21, true), "Sound/atmos/Vulkanatmo.mp3");
}

TEST_F(Streams, FanfarePlaysOnceAndOtherTracksLoop) {
  snd::Music_Open(29);
  // A loop count of 1 plays the stream once; 0 repeats it without end.
  EXPECT_EQ(Music().loopCount, 1);
  snd::Music_Close();
  snd::Music_Open(5);
  EXPECT_EQ(Music().loopCount, 0);
  EXPECT_EQ(Music().volume, 160);
}

TEST_F(Streams, MusicOffDuringALevelSwitchesToTheAmbienceAtTheDayPosition) {
  // Chosen above 8192, so the position has to come from the tick within the day and not from the
  // whole tick count.
  g_Sim.tick = 9000;
  snd::Music_Open(10);
  snd::Music_Play();
  g_Profile.musicVolume = 0;
  // The profile value is set first, because the switch to the ambience depends on it and happens
  // inside this call.
  snd::Music_SetVolume(0);
  EXPECT_NE(Music().path.find("wuestenatmo.mp3"), std::string::npos);
  EXPECT_EQ(Music().volume, 200 / 4);
  // The position follows the time of day: 9000 % 8192 = 808 ticks, times 62.255 ms, gives 50302
  // after truncation.
  EXPECT_EQ(Music().positionMs, static_cast<int32_t>((9000 % 8192) * 62.255));
  EXPECT_EQ(Music().status, kAudioPlaying);
  EXPECT_EQ(snd::g_Music.ambience, 1);
  // The ambience follows the caller's values (a fade), with no second divisor.
  snd::Music_SetVolume(20);
  EXPECT_EQ(Music().volume, 20);
  g_Profile.musicVolume = 160;
  g_Sim.tick = 9100;
  snd::Music_SetVolume(160);
  EXPECT_NE(Music().path.find("Level0814.mp3"), std::string::npos);
  // The music comes back at the current time of day, not where it was left: 9100 % 8192 = 908
  // ticks give 56527 ms.
  EXPECT_EQ(Music().positionMs, static_cast<int32_t>((9100 % 8192) * 62.255));
  EXPECT_EQ(Music().volume, 160);
  EXPECT_EQ(snd::g_Music.ambience, 0);
}

TEST_F(Streams, AlienTracksRestartTheirAmbienceFromTheBeginning) {
  g_Sim.tick = 5000;
  snd::Music_Open(13);
  g_Profile.musicVolume = 0;
  snd::Music_SetVolume(0);
  EXPECT_NE(Music().path.find("alienatmo.mp3"), std::string::npos);
  // By the rule of the other tracks tick 5000 would give 311275 ms; this track's ambience starts
  // at 0 instead.
  EXPECT_EQ(Music().positionMs, 0);
}

TEST_F(Streams, InTheMenuAVolumeOfZeroOnlySilencesTheMusic) {
  g_Sim.tick = 500;
  // Track 28 is the menu's music. It has no ambience to change to, so the same file stays open at
  // volume 0, even with a running tick.
  snd::Music_Open(28);
  g_Profile.musicVolume = 0;
  snd::Music_SetVolume(0);
  EXPECT_NE(Music().path.find("Menue.mp3"), std::string::npos);
  EXPECT_EQ(Music().volume, 0);
  EXPECT_EQ(snd::g_Music.ambience, 0);
}

TEST_F(Streams, ApplyVolumesDuringTheAmbienceSetsAQuarterOfTheEffectVolume) {
  g_Sim.tick = 400;
  // With the music already off, Music_Open takes the ambience at once, without a switch by
  // Music_SetVolume.
  g_Profile.musicVolume = 0;
  snd::Sound_ResetEmitters();
  snd::Music_Open(3);
  snd::Music_Play();
  EXPECT_EQ(Music().volume, 50);
  g_Profile.effectVolume = 120;
  snd::Sound_ApplyVolumes();
  // The ambience hangs on the effect volume: 200 / 4 = 50 before the change, 120 / 4 = 30 after
  // it.
  EXPECT_EQ(Music().volume, 30);
}

TEST_F(Streams, SpeechLowersTheMusicToAFifthAndStopRestoresIt) {
  snd::Music_Open(28);
  snd::Music_Play();
  snd::Speech_Open("Sound/Speech/GENIE/U1011.mp3");
  ASSERT_NE(snd::g_Music.speech, nullptr);
  snd::Speech_Start();
  // 160 / 5 = 32. The music is lowered by Speech_Start and raised again by Speech_Stop, so each
  // start needs its stop.
  EXPECT_EQ(Music().volume, 32);
  EXPECT_EQ(AudioNull_InspectStream(snd::g_Music.speech).status, kAudioPlaying);
  EXPECT_EQ(AudioNull_InspectStream(snd::g_Music.speech).loopCount, 1);
  snd::Speech_Stop();
  EXPECT_EQ(Music().volume, 160);
  EXPECT_EQ(AudioNull_InspectStream(snd::g_Music.speech).status, kAudioStopped);
}

TEST_F(Streams, WithSpeechVolumeZeroTheSpeechIsOpenedButNeverStarted) {
  snd::Music_Open(28);
  g_Profile.speechVolume = 0;
  snd::Speech_Open("Sound/Speech/GENIE/U1011.mp3");
  snd::Speech_Start();
  EXPECT_NE(snd::g_Music.speech, nullptr);
  EXPECT_EQ(AudioNull_InspectStream(snd::g_Music.speech).status, kAudioDone);
  // A speech that does not start must not lower the music either, since nothing would be heard
  // over it.
  EXPECT_EQ(Music().volume, 160);
}

TEST(SpeechTables, EntriesNamesAndSpeakers) {
  EXPECT_EQ(snd::Speech_Entry(0).duration, 928);
  EXPECT_EQ(snd::Speech_Entry(4).duration, 592);
  char name[8];
  struct Case {
    int index;
    const char* name;
  };
  // Four lines make a step and eleven steps a letter, so a letter covers 44 entries. Entry 131 is
  // 2 * 44 + 43: letter C, step 43 / 4 + 1 = 11, and 43 % 4 = 3 gives d.
  for (const Case& c :
       {Case{0, "A01a"}, Case{3, "A01d"}, Case{4, "A02a"}, Case{44, "B01a"}, Case{131, "C11d"}}) {
    snd::Speech_TutorialName(c.index, name);
    EXPECT_STREQ(name, c.name);
  }
  for (int e = 0; e < snd::kSpeechEntries; ++e) {
    const snd::SpeechEntry& s = snd::Speech_Entry(e);
    if (e < snd::kTutorialEntries) {
      EXPECT_EQ(s.speaker, 1);
      // Of a step's four lines, a and b have mood 0, c and d mood 1.
      EXPECT_EQ(s.mood, e % 4 < 2 ? 0 : 1);
      EXPECT_GE(s.duration, 48);
      EXPECT_LE(s.duration, 1152);
    } else {
      EXPECT_GE(s.duration, 32);
      EXPECT_LE(s.duration, 496);
    }
  }
  // Comment lines follow the 132 tutorial entries, so a comment's index is added to 132. The
  // highest one used here, 132 + 498, is entry 630.
  EXPECT_EQ(snd::Speech_Entry(132 + 5).mood, 0);
  EXPECT_EQ(snd::Speech_Entry(132 + 10).speaker, 6);
  EXPECT_EQ(snd::Speech_Entry(132 + 498).speaker, 7);
  EXPECT_EQ(snd::Speech_Entry(132 + 200).speaker, 1);
}

TEST(SpeechTables, PathsAndHeadPlacement) {
  char path[64];
  snd::Speech_ClipPath(800, 1, 6, path, sizeof path);
  // Both the width and the clip number are padded to four digits, and the speaker's number becomes
  // a three-letter code.
  EXPECT_STREQ(path, "Videos/0800/DIK_0006.zlf");
  const snd::HeadPlacement small = snd::Speech_HeadPlacement(640, 0);
  EXPECT_EQ(small.size, 80);
  // The terms give x = 528 and y = 32 here, and x = 845 and y = 46 for the wide screen below.
  EXPECT_EQ(small.x, 568 - 43 + 3);
  EXPECT_EQ(small.y, 72 - 43 + 3);
  const snd::HeadPlacement wide = snd::Speech_HeadPlacement(1024, 2);
  EXPECT_EQ(wide.size, 128);
  EXPECT_EQ(wide.x, 909 - 68 + 4);
  EXPECT_EQ(wide.y, 111 - 68 + 3);
}

TEST(SpeechTables, MaskCopyIsClippedToTheSmallerPicture) {
  std::vector<uint8_t> head(16 * 16 * 4, 0x11);
  std::vector<uint8_t> mask(8 * 4 * 4, 0xAB);
  TextureLockInfo h{head.data(), nullptr, 16, 16, 16 * 4, 4, PRS_PIXEL_ARGB8888};
  TextureLockInfo m{mask.data(), nullptr, 8, 4, 8 * 4, 4, PRS_PIXEL_ARGB8888};
  // 128 is larger than either picture, so the copy has to stop at the mask's 8 by 4 pixels or it
  // would run past both buffers.
  snd::Speech_CopyMask(h, m, 128);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Byte 3 of an ARGB8888 pixel is its alpha, the one byte the mask may change. Pixel 7,3
      // takes 0xAB, while 8,3 and 7,4 keep 0x11.
      EXPECT_EQ(head[(y * 16 + x) * 4 + 3], (x < 8 && y < 4) ? 0xAB : 0x11) << x << "," << y;
      EXPECT_EQ(head[(y * 16 + x) * 4], 0x11);
    }
  }
}

// A clip that ends after a given number of frames.
struct FakeClip {
  // Frames rendered so far, counted for each clip on its own, so a replacement starts again at 0.
  int frames = 0;
};
// These counters outlive a test, so a test that checks them sets them to 0 first.
int g_Opened = 0;
int g_Closed = 0;
int g_FramesPerClip = 3;
std::vector<std::string> g_Paths;
// The caller owns the new clip and must hand it back through FakeClose, which deletes it; equal
// open and close counts therefore mean that no clip was leaked.
void* FakeOpen(const char* path, int, int) {
  ++g_Opened;
  g_Paths.push_back(path);
  return new FakeClip;
}
int FakeStart(void*, int flags, int) { return flags == 6 ? 0 : 1; }
int FakeRender(void* v, TextureHandle) {
  auto* c = static_cast<FakeClip*>(v);
  // With three frames per clip the first two calls return 0 and the third reports the end.
  return ++c->frames >= g_FramesPerClip ? snd::kClipEnded : 0;
}
void FakeClose(void* v) {
  ++g_Closed;
  delete static_cast<FakeClip*>(v);
}
// The speech code is given the address of this table, so it must outlive every line played with
// it.
constexpr snd::TalkingHeadVideo kFake = {FakeOpen, FakeStart, FakeRender, FakeClose};

TEST_F(Streams, ALineRunsItsTimeRestartingClipsAndStopsTheSpeechOnceAtItsEnd) {
  g_Opened = g_Closed = 0;
  g_Paths.clear();
  snd::Speech_SetVideo(&kFake);
  g_Display.width = 800;
  g_Sim.chapter = 6;
  snd::Music_Open(28);
  snd::Music_Play();
  // A line the sample set lacks: its time and its head still run, until the next line cuts it.
  snd::Speech_PlayComment(0, 0, "Kampagne/K9990");
  EXPECT_EQ(AudioNull_Count("AIL_open_stream Sound/Speech/Kampagne/K99901.mp3 missing"), 1);
  EXPECT_EQ(snd::g_Speech.remaining, snd::Speech_Entry(snd::kCommentEntryBase).duration);
  snd::Speech_Play(1);  // a tutorial line, which the sample set has
  // The last digit is left out of the comparison, because the clip number may differ from run to
  // run.
  EXPECT_EQ(g_Paths.back().rfind("Videos/0800/DIK_000", 0), 0u);
  EXPECT_EQ(AudioNull_Count("AIL_open_stream Sound/Speech/A01b.mp3"), 1);
  // The file name alone would also fit the log line of a failed open, so this check shows that the
  // file was found.
  EXPECT_EQ(AudioNull_Count("AIL_open_stream Sound/Speech/A01b.mp3 missing"), 0);
  snd::Speech_PlayComment(0, 0, "GENIE/U101");  // cuts it; speaker ERF
  EXPECT_EQ(g_Paths.back().rfind("Videos/0800/ERF_000", 0), 0u);
  // Shortens the line to a length that the loop below can count out exactly.
  snd::g_Speech.remaining = 160;
  SetScreenTypeForTest(kScreenPlacement);  // the head is not drawn here, but time runs
  g_Clock.ticksOfFrame = 20;
  int frames = 0;
  // The line still runs at 0 and ends only below it; the limit of 100 keeps a line that never ends
  // from hanging the test.
  while (snd::g_Speech.remaining > -1 && frames < 100) {
    snd::Speech_UpdateClip();
    ++frames;
  }
  // Eight frames bring 160 down to 0, which is still above -1, so a ninth is needed.
  EXPECT_EQ(frames, 9);    // 160 ticks in frames of 20 reach -20
  EXPECT_GE(g_Opened, 3);  // clips of three frames came to their end and were replaced
  AudioNull_ClearLog();
  snd::Speech_UpdateClip();  // the end: the speech stops, the music comes back
  EXPECT_EQ(AudioNull_Count("AIL_pause_stream 1"), 1);
  EXPECT_EQ(Music().volume, 160);
  AudioNull_ClearLog();
  // A fade of the music is not undone by frames without a line.
  snd::Music_SetVolume(40);
  for (int i = 0; i < 5; ++i) snd::Speech_UpdateClip();
  EXPECT_EQ(Music().volume, 40);
  EXPECT_EQ(AudioNull_Count("AIL_pause_stream"), 0);
  // Holds over all the lines above, including the clips of lines that were cut short.
  EXPECT_EQ(g_Opened, g_Closed);
}

TEST_F(Streams, ANewLineCutsTheRunningOne) {
  g_Opened = g_Closed = 0;
  snd::Speech_SetVideo(&kFake);
  snd::Speech_PlayComment(10, 1, "MAGIER/M101");
  AudioNull_ClearLog();
  snd::Speech_PlayComment(132, 0, "Kugelschlepper/H101");
  EXPECT_EQ(g_Closed, 1);
  EXPECT_EQ(AudioNull_Count("AIL_pause_stream 1"), 1);
  EXPECT_NE(AudioNull_InspectStream(snd::g_Music.speech).path.find("Kugelschlepper/H1011.mp3"),
            std::string::npos);
  // The second line's index is 132, so its entry is 264; the first was 132 + 10 + 1 = 143.
  EXPECT_EQ(snd::g_Speech.entry, 132 + 132);
  EXPECT_EQ(snd::g_Speech.commentEndTick, g_Sim.tick + snd::Speech_Entry(264).duration);
  snd::Speech_PlayComment(498, 1, "x");  // entry 631: ignored
  EXPECT_EQ(snd::g_Speech.entry, 264);
  // Closes the clip while the fake video is still bound, so that FakeClose can delete it.
  snd::Speech_CloseClip();
}

TEST_F(Streams, AMissingClipLeavesTheSpeechRunning) {
  snd::Speech_SetVideo(nullptr);
  snd::Speech_Play(2);
  // Without a video there is no head, but the line keeps its full time, so the lines after it are
  // not affected.
  EXPECT_EQ(snd::g_Speech.remaining, snd::Speech_Entry(2).duration);
  EXPECT_EQ(snd::g_Speech.clipShown, 0);
  EXPECT_EQ(snd::g_Speech.clip, nullptr);
  snd::Speech_CloseClip();
}

}  // namespace

namespace {

TEST_F(Streams, TheVideoLibraryPlaysTheSampleClipOfTheSpeaker) {
  snd::Speech_BindVideo();
  g_Display.width = 800;
  snd::Speech_PlayComment(10, 0, "MAGIER/M101");  // speaker ZAU, mood 1: clip 6 or 7
  EXPECT_NE(snd::g_Speech.clip, nullptr);
  EXPECT_EQ(snd::g_Speech.clipShown, 1);
  // Either number is right, as the choice between a mood's clips is not fixed.
  EXPECT_TRUE(snd::g_Speech.clipNumber == 6 || snd::g_Speech.clipNumber == 7);
  // Every clip a line can pick lies in the sample data for every screen width.
  for (int width : {640, 800, 1024, 1280, 1600, 2048}) {
    for (int speaker = 0; speaker < 8; ++speaker) {
      for (int clip : {1, 2, 3, 6, 7}) {
        char path[64];
        snd::Speech_ClipPath(width, speaker, clip, path, sizeof path);
        void* v = ZLV_InitVideo(path, 0, 1050);
        EXPECT_NE(v, nullptr) << path;
        ZLV_CloseVideo(v);
      }
    }
  }
  // The clip belongs to the video library, so it is closed before the library is unbound.
  snd::Speech_CloseClip();
  snd::Speech_UnbindVideo();
}

}  // namespace
