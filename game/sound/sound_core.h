// The sound core: the one digital output, the sample bank, the 17 2D and 15 3D voices, the
// listener, the pause bookkeeping and the per-frame sound pass.
#pragma once

#include <cstdint>

#include "game/sound/sound_tables.h"

struct AudioDriver;
struct AudioSample;
struct Audio3DObject;

namespace snd {

constexpr int kVoices2D = 17;
constexpr int kVoices3D = 15;

// Every volume the subsystem handles is 0-255 (the profile's bytes, the fades, the voices and
// the streams); the sound layer turns it into device gain in one place.
constexpr int kVolumeMax = 255;

struct SoundCore {
  int rate = 44100;
  int bits = 16;
  int channels = 2;
  AudioDriver* driver = nullptr;
  AudioSample* voices2D[kVoices2D] = {};
  AudioSample* voices3D[kVoices3D] = {};
  Audio3DObject* listener = nullptr;
  void* bank[kBankSlots] = {};
  uint8_t bankDecoded[kBankSlots] = {};  // 1: made by the decoder (freed by the layer)
  uint8_t paused = 0;
  uint8_t wasPlaying2D[kVoices2D] = {};
  uint8_t wasPlaying3D[kVoices3D] = {};
  uint8_t started = 0;
};
extern SoundCore g_SoundCore;

// A bank member is never longer than this; a longer one is refused.
constexpr int32_t kMaxBankMemberBytes = 16 * 1024 * 1024;

void Sound_Init();
void Sound_Shutdown();
int Sound_RegisterExitHook();
void Sound_ExitHook();
void Sound_LoadBank();
// One archive member as an in-memory PCM wave file, or null. (Owner: see bankDecoded.)
void* Sound_LoadBankSample(const char* member, bool* decoded);
void Sound_Update();
int Sound_ResetEmitters();
void Sound_StopAll();
void Sound_ApplyVolumes();

// Profile volumes, 0-255.
int Sound_EffectVolume();
int Sound_MusicVolume();
int Sound_SpeechVolume();

}  // namespace snd
