/*
 * Brings the audio library up and down, fills the sample bank, and pauses, resumes and sets the
 * volume of the voices. The voices, bank buffers and pause marks live in g_SoundCore. Sound_Init
 * starts the library, opens the output, loads the bank and allocates the 2D and then the 3D
 * voices; Sound_Shutdown closes the output before it frees the bank, so no voice still reads those
 * buffers. In between, Sound_Update either holds the voices still or runs the sound updates in a
 * fixed order.
 */
#include "game/sound/sound_core.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/core/game_state.h"
#include "game/sim/profile_file.h"
#include "game/sound/event_sounds.h"
#include "game/sound/music_streams.h"
#include "game/sound/sound_view.h"
#include "platform/archive/archive.h"
#include "platform/audio/audio.h"

namespace snd {

SoundCore g_SoundCore;

int Sound_EffectVolume() { return g_Profile.effectVolume; }
int Sound_MusicVolume() { return g_Profile.musicVolume; }
int Sound_SpeechVolume() { return g_Profile.speechVolume; }

namespace {

// Halving from 44100 gives 22050, then 11025, which is still tried; 5512 falls below this floor.
constexpr int kMinRate = 11025;
constexpr const char* kProviderName = "Miles Fast 2D Positional Audio";

bool g_ExitHookRegistered = false;

// At 44100 Hz, 16 bits and 2 channels, blockAlign is 4 bytes and avgBytesPerSec is 176400.
AudioWaveFormat MakeFormat(int rate, int bits, int channels) {
  AudioWaveFormat f{};
  f.formatTag = 1;
  f.channels = static_cast<uint16_t>(channels);
  f.samplesPerSec = static_cast<uint32_t>(rate);
  f.avgBytesPerSec = static_cast<uint32_t>((bits / 8) * channels * rate);
  f.blockAlign = static_cast<uint16_t>((bits / 8) * channels);
  f.bitsPerSample = static_cast<uint16_t>(bits);
  return f;
}

// Opens the output, lowering the format step by step; the driver stays null when nothing opens.
void OpenOutput(SoundCore& c) {
  for (;;) {
    if (c.rate < kMinRate) return;
    const AudioWaveFormat format = MakeFormat(c.rate, c.bits, c.channels);
    if (AIL_waveOutOpen(&c.driver, nullptr, -1, &format) == 0) {
      char text[128] = "Device: ";
      AIL_digital_configuration(c.driver, nullptr, nullptr, text);
      // A non-zero preference means the second kind is already in use, so it is accepted even when
      // emulated; this also keeps the loop from switching kinds forever.
      if (AIL_get_preference(kAudioPreferOutputKind) != 0) return;
      if (std::strstr(text, "Emulated") == nullptr) return;
      // An emulated first-kind device: the second kind serves better.
      AIL_waveOutClose(c.driver);
      c.driver = nullptr;
      AIL_set_preference(kAudioPreferOutputKind, 1);
      continue;
    }
    c.driver = nullptr;
    // The first failure changes the output kind and retries the same format. The preference is not
    // set back here, so lower formats are tried with the second kind only.
    if (AIL_get_preference(kAudioPreferOutputKind) == 0) {
      AIL_set_preference(kAudioPreferOutputKind, 1);
      continue;
    }
    // With both kinds refused, the rate halves; once it drops under the floor, 16 bits gives way
    // to 8 and the rate restarts at 44100. When 8 bits runs out too, the search ends.
    c.rate /= 2;
    if (c.rate >= kMinRate) continue;
    if (c.bits == 16) {
      c.bits = 8;
      c.rate = 44100;
      continue;
    }
    return;
  }
}

void Open3D(SoundCore& c) {
  intptr_t cursor = 0;
  AudioProvider* provider = nullptr;
  AudioProvider* found = nullptr;
  const char* name = nullptr;
  while (AIL_enumerate_3D_providers(&cursor, &provider, &name)) {
    // The 31 bytes cover the name's 30 characters and its closing zero, so a longer name that
    // merely begins the same does not match.
    if (std::memcmp(name, kProviderName, 31) == 0) {
      found = provider;
      break;
    }
  }
  // Without the provider there is no 3D sound; the game goes on with 2D voices only.
  if (found != nullptr && AIL_open_3D_provider(found) == 0) {
    c.listener = AIL_open_3D_listener(found);
    for (AudioSample*& v : c.voices3D) {
      v = AIL_allocate_3D_sample_handle(found);
      AIL_set_3D_sample_effects_level(v, 0.0f);
    }
    AIL_set_3D_speaker_type(found, 0);
    return;
  }
  if (found != nullptr) AIL_close_3D_provider(found);
  AIL_set_3D_speaker_type(nullptr, 0);
}

// Decoded slots go back through AIL_mem_free_lock, while the others came from malloc. Slots are
// cleared as they are freed, so a second call finds nothing to release.
void FreeBank(SoundCore& c) {
  for (int i = 0; i < kBankSlots; ++i) {
    if (c.bank[i] == nullptr) continue;
    if (c.bankDecoded[i]) {
      AIL_mem_free_lock(c.bank[i]);
    } else {
      std::free(c.bank[i]);
    }
    c.bank[i] = nullptr;
    c.bankDecoded[i] = 0;
  }
}

}  // namespace

void Sound_ExitHook() { AIL_shutdown(); }

int Sound_RegisterExitHook() {
  if (!g_ExitHookRegistered) {
    g_ExitHookRegistered = true;
    std::atexit(Sound_ExitHook);
  }
  return 0;
}

void Sound_Init() {
  SoundCore& c = g_SoundCore;
  // A restart has to release the old bank and output first, since the reset below overwrites the
  // pointers to them.
  if (c.started) Sound_Shutdown();
  // The output format is kept: start-up may have lowered it, and it is what stays in use.
  const int rate = c.rate;
  const int bits = c.bits;
  const int channels = c.channels;
  c = SoundCore{};
  c.rate = rate;
  c.bits = bits;
  c.channels = channels;
  AIL_set_redist_directory("miles");
  Sound_RegisterExitHook();
  AIL_startup();
  AIL_set_preference(kAudioPreferOutputKind, 0);
  OpenOutput(c);
  Sound_LoadBank();
  for (AudioSample*& v : c.voices2D) {
    v = AIL_allocate_sample_handle(c.driver);
    AIL_init_sample(v);
  }
  Open3D(c);
  c.started = 1;
}

void Sound_Shutdown() {
  SoundCore& c = g_SoundCore;
  Music_Forget();
  AIL_waveOutClose(c.driver);
  AIL_shutdown();
  FreeBank(c);
  c.driver = nullptr;
  c.listener = nullptr;
  for (AudioSample*& v : c.voices2D) v = nullptr;
  for (AudioSample*& v : c.voices3D) v = nullptr;
  c.started = 0;
}

void* Sound_LoadBankSample(const char* member, bool* decoded) {
  *decoded = false;
  ArcMember* m = arc_CreateFile(g_Game.archive, member);
  if (m == nullptr) return nullptr;
  const int32_t length = arc_FileLength(m);
  // The whole member must fit the cap and be read to its end; a short read is refused.
  if (length < 1 || length > kMaxBankMemberBytes) {
    arc_ReleaseFile(m);
    return nullptr;
  }
  auto* buffer = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(length)));
  if (buffer == nullptr) {
    arc_ReleaseFile(m);
    return nullptr;
  }
  const int32_t got = arc_Read(m, buffer, length);
  arc_ReleaseFile(m);
  if (got != length) {
    std::free(buffer);
    return nullptr;
  }
  void* out = nullptr;
  switch (AIL_file_type(buffer, length)) {
    // PCM needs no conversion: the malloc buffer itself is handed over with *decoded still false,
    // so it must be released with free.
    case kAudioFilePcmWave: return buffer;
    case kAudioFileAdpcmWave: {
      AudioSoundInfo info;
      if (AIL_WAV_info(buffer, length, &info) == 0) {
        std::free(buffer);
        return nullptr;
      }
      if (AIL_decompress_ADPCM(&info, &out, nullptr) == 0) out = nullptr;
      break;
    }
    case kAudioFileMp3:
      if (AIL_decompress_ASI(buffer, length, member, &out, nullptr, nullptr) == 0) out = nullptr;
      break;
    default: break;
  }
  // Decoded sound has its own memory, so the file bytes can go. An unknown type or a failed decode
  // also ends here, with out null and *decoded false.
  std::free(buffer);
  *decoded = out != nullptr;
  return out;
}

void Sound_LoadBank() {
  SoundCore& c = g_SoundCore;
  for (int i = 0; i < kBankSlots; ++i) {
    char name[128];
    std::snprintf(name, sizeof name, "sound\\%s.wav", kBankNames[i]);
    bool decoded = false;
    c.bank[i] = Sound_LoadBankSample(name, &decoded);
    c.bankDecoded[i] = decoded ? 1 : 0;
  }
}

void Sound_Update() {
  SoundCore& c = g_SoundCore;
  if (g_Game.pauseFlag) {
    // Only the first paused frame stops the voices; later ones return at once, without calling
    // Music_Pause again.
    if (c.paused) return;
    for (int i = 0; i < kVoices2D; ++i) {
      // Marking only the voices that are playing now keeps finished or idle ones from being
      // resumed later.
      if (AIL_sample_status(c.voices2D[i]) == kAudioPlaying) {
        AIL_stop_sample(c.voices2D[i]);
        c.wasPlaying2D[i] = 1;
      }
    }
    for (int i = 0; i < kVoices3D; ++i) {
      if (AIL_3D_sample_status(c.voices3D[i]) == kAudioPlaying) {
        AIL_stop_3D_sample(c.voices3D[i]);
        c.wasPlaying3D[i] = 1;
      }
    }
    Music_Pause(1);
    c.paused = 1;
    return;
  }
  // The first frame after a pause resumes the marked voices, clears the marks and then carries on
  // with the full update pass.
  if (c.paused) {
    for (int i = 0; i < kVoices2D; ++i) {
      if (c.wasPlaying2D[i]) AIL_resume_sample(c.voices2D[i]);
      c.wasPlaying2D[i] = 0;
    }
    for (int i = 0; i < kVoices3D; ++i) {
      if (c.wasPlaying3D[i]) AIL_resume_3D_sample(c.voices3D[i]);
      c.wasPlaying3D[i] = 0;
    }
    Music_Pause(0);
    c.paused = 0;
  }
  Sound_ReadCamera();
  Sound_ReadRules();
  Sound_UpdateFlightSounds();
  Sound_UpdateWeatherLoops();
  Sound_UpdateFireLoop();
  Sound_UpdateConstructionLoop();
  Sound_UpdateVolcanoLoop();
  Sound_UpdateShieldLoop();
  Sound_UpdateSandstormLoop();
  Sound_UpdatePlagueSound();
  Sound_EmptyHook();
  Sound_UpdateZeppelin();
  Sound_UpdateAmbience();
}

// Drops the pause marks without resuming anything, so voices a pause had stopped are not restarted
// by the next Sound_Update.
int Sound_ResetEmitters() {
  SoundCore& c = g_SoundCore;
  Sound_ResetEventState();
  for (uint8_t& f : c.wasPlaying2D) f = 0;
  for (uint8_t& f : c.wasPlaying3D) f = 0;
  c.paused = 0;
  Music_SetAmbienceFlag(Sound_MusicVolume() == 0 ? 1 : 0);
  return 0;
}

void Sound_StopAll() {
  SoundCore& c = g_SoundCore;
  for (AudioSample* v : c.voices2D) {
    if (AIL_sample_status(v) == kAudioPlaying) AIL_stop_sample(v);
  }
  for (AudioSample* v : c.voices3D) {
    if (AIL_3D_sample_status(v) == kAudioPlaying) AIL_end_3D_sample(v);
  }
}

void Sound_ApplyVolumes() {
  SoundCore& c = g_SoundCore;
  for (AudioSample* v : c.voices2D) {
    if (AIL_sample_status(v) == kAudioPlaying) AIL_set_sample_volume(v, Sound_EffectVolume());
  }
  for (AudioSample* v : c.voices3D) {
    if (AIL_3D_sample_status(v) == kAudioPlaying) AIL_set_3D_sample_volume(v, Sound_EffectVolume());
  }
  // With the ambience flag set, outside the menu track, the stream follows a quarter of the effect
  // volume: 200 gives 50, and 3 or less gives 0.
  if (!Music_AmbienceFlag() || Music_CurrentTrack() == kTrackMenu) {
    Music_SetVolume(Sound_MusicVolume());
  } else {
    Music_SetVolume(Sound_EffectVolume() / 4);
  }
  Speech_SetVolume(Sound_SpeechVolume());
}

}  // namespace snd
