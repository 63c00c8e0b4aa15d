// A started sound subsystem on the null backend, with the generated sample bank or a folder of
// test members, and the game values the sound code reads set to a quiet start.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/core/game_state.h"
#include "game/core/sound_services.h"
#include "game/sim/action_pool.h"
#include "game/sim/player_records.h"
#include "game/sim/profile_file.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/sound/event_sounds.h"
#include "game/sound/music_streams.h"
#include "game/sound/narrator.h"
#include "game/sound/sound_core.h"
#include "game/sound/sound_install.h"
#include "game/sound/speech_lines.h"
#include "platform/archive/archive.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_null.h"
#include "tools/testkit/screen_type.h"

namespace soundtest {

inline ArcContainer* SampleArchive() {
  ArcContainer* c = arc_CreateContainerEx("Talvar", 1);
  const std::string cpr = std::string(ZW_DATA_DIR) + "/Data/Main.cpr";
  arc_AppendArchive(c, cpr.c_str());
  arc_AppendArchive(c, ZW_DATA_DIR);
  return c;
}

// The real sound subsystem, installed as the program installs it, started on the null backend
// with the sample bank and a loud profile; returns the archive it plays from.
inline ArcContainer* InstallOnSampleBank() {
  ArcContainer* archive = SampleArchive();
  g_Game.archive = archive;
  g_Profile.musicVolume = 160;
  g_Profile.effectVolume = 200;
  g_Profile.speechVolume = 200;
  g_Profile.commentaryLevel = 4;
  AudioNull_Install({});
  Sound_InstallSubsystem();
  Sound_Init();
  return archive;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    archive_ = SampleArchive();
    g_Game = GameState{};
    g_Game.archive = archive_;
    g_Sim = SimState{};
    g_Sim.tick = 100;
    g_Profile.musicVolume = 160;
    g_Profile.effectVolume = 200;
    g_Profile.speechVolume = 180;
    g_Profile.commentaryLevel = 4;
    SetScreenTypeForTest(kScreenCastleView);
    Action_ResetPool();
    Castle_ResetPools();
    snd::g_SoundView = snd::SoundView{};
    Start(options_);
  }
  void TearDown() override {
    snd::Speech_SetVideo(nullptr);
    snd::Sound_Shutdown();
    snd::g_SoundCore.rate = 44100;
    snd::g_SoundCore.bits = 16;
    g_Game.archive = nullptr;
    arc_ReleaseContainer(archive_);
  }
  void Start(const AudioNullOptions& options) {
    snd::g_SoundCore.rate = 44100;
    snd::g_SoundCore.bits = 16;
    snd::g_SoundCore.channels = 2;
    AudioNull_Install(options);
    snd::Sound_Init();
    snd::Sound_ResetEmitters();
    snd::Comment_Reset();
    snd::g_Speech = snd::SpeechState{};
    snd::g_Music = snd::MusicState{};
    AudioNull_ClearLog();
  }
  AudioSample* Voice2D(int i) { return snd::g_SoundCore.voices2D[i]; }
  AudioSample* Voice3D(int i) { return snd::g_SoundCore.voices3D[i]; }

  AudioNullOptions options_;
  ArcContainer* archive_ = nullptr;
};

}  // namespace soundtest
