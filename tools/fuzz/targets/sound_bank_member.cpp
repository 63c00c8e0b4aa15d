// A member of the sound bank: read from the archive and decoded as the sound core loads it at
// start-up (plain wave, ADPCM wave or MP3 data under a ".wav" name), then attached to a voice
// of the null backend and played, as the event sounds attach it.
#include <cstdlib>

#include "game/core/game_state.h"
#include "game/sound/sound_core.h"
#include "platform/audio/audio.h"
#include "tools/fuzz/fuzz_target.h"
#include "tools/fuzz/targets/folder_archive.h"

namespace {

constexpr const char* kMember = "sound/weaponfx/katapult_abschuss.wav";

AudioSample* Voice() {
  static AudioSample* voice = [] {
    Audio_UseBackend(AudioBackendKind::kNull);
    AIL_startup();
    std::atexit(AIL_shutdown);
    AudioWaveFormat format{1, 2, 44100, 44100 * 4, 4, 16};
    AudioDriver* driver = nullptr;
    if (AIL_waveOutOpen(&driver, nullptr, -1, &format) != 0) __builtin_trap();
    AudioSample* s = AIL_allocate_sample_handle(driver);
    if (s == nullptr) __builtin_trap();
    return s;
  }();
  return voice;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AudioSample* voice = Voice();
  zwfuzz::FolderArchive archive(kMember, data, size);
  g_Game.archive = archive.get();
  bool decoded = false;
  void* file = snd::Sound_LoadBankSample(kMember, &decoded);
  g_Game.archive = nullptr;
  if (file == nullptr) return 0;
  AIL_init_sample(voice);
  if (AIL_set_sample_file(voice, file, 0) != 0) {
    AIL_start_sample(voice);
    (void)AIL_sample_status(voice);
  }
  AIL_end_sample(voice);
  AIL_init_sample(voice);
  if (decoded) {
    AIL_mem_free_lock(file);
  } else {
    std::free(file);
  }
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  for (const char* name :
       {"sound/weaponfx/katapult_abschuss.wav", "sound/mousefx/standardbutten_klick.wav",
        "sound/umweltfx/hund.wav", "sound/zauberfx/blitz.wav"}) {
    seeds.AddSampleMember(name);
  }
}
