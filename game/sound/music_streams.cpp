/*
 * Plays one looping stream of music or landscape ambience and one stream of speech, both held in
 * g_Music. The stored music volume picks the file: at 0 the ambience takes the music's place, and
 * Music_SetVolume swaps a level's running stream once that setting has crossed 0. Music_Open only
 * prepares a stream, so Music_Play must follow it. Speech_Start lowers the music and Speech_Stop
 * raises it again, so the two belong in pairs.
 */
#include "game/sound/music_streams.h"

#include "game/sim/sim_state.h"
#include "game/sound/sound_core.h"
#include "platform/audio/audio.h"

namespace snd {

MusicState g_Music;

namespace {

// These tracks end the four groups of seven and share one pair of files, so Music_FileName must
// test them before it divides by 7.
bool IsAlien(int track) { return track == 6 || track == 13 || track == 20 || track == 27; }

// The ambience plays at a quarter of the effect volume: one divisor wherever it is set.
int AmbienceVolume() { return Sound_EffectVolume() / 4; }

bool Open(AudioStream* st) { return AIL_stream_status(st) != -1; }

}  // namespace

// Track 15 gives 15 / 7 = 2, hence Level1521 or eisatmo. Tracks 28 and 29 would give 4, past the
// end of both tables, so they are answered first.
const char* Music_FileName(int track, bool ambience) {
  if (track < 0 || track > 29) return nullptr;
  if (track == kTrackMenu) return "Sound/Menue.mp3";
  if (track == kTrackFanfare) return "Sound/MedaillenFanfare.mp3";
  if (IsAlien(track)) return ambience ? "Sound/atmos/alienatmo.mp3" : "Sound/Level2228.mp3";
  static constexpr const char* kMusic[4] = {"Sound/Level0107.mp3", "Sound/Level0814.mp3",
                                            "Sound/Level1521.mp3", "Sound/Level2228.mp3"};
  static constexpr const char* kAmbience[4] = {
      "Sound/atmos/waldatmo.mp3", "Sound/atmos/wuestenatmo.mp3", "Sound/atmos/eisatmo.mp3",
      "Sound/atmos/Vulkanatmo.mp3"};
  return ambience ? kAmbience[track / 7] : kMusic[track / 7];
}

// Tick 100 gives 6225 ms; at tick 8192 the position is back at 0, after about 510 seconds of
// stream.
int32_t Music_DayPosition(uint32_t tick) { return static_cast<int32_t>((tick % 8192) * 62.255); }

void Music_Open(int track) {
  g_Music.track = track;
  if (track < 0 || track > 29) return;
  const bool ambience = Sound_MusicVolume() == 0;
  g_Music.music =
      AIL_open_stream(g_SoundCore.driver, Music_FileName(track, ambience), kStreamBufferBytes);
  // A loop count of 0 repeats the stream without end; the fanfare plays once.
  AIL_set_stream_loop_count(g_Music.music, track == kTrackFanfare ? 1 : 0);
  int volume = Sound_MusicVolume();
  if (ambience && track != kTrackMenu) volume = AmbienceVolume();
  AIL_set_stream_volume(g_Music.music, volume);
}

void Music_Play() { AIL_start_stream(g_Music.music); }

void Music_Close() {
  if (!Open(g_Music.music)) return;
  AIL_pause_stream(g_Music.music, 1);
  AIL_close_stream(g_Music.music);
  g_Music.music = nullptr;
}

// Store the new music setting before calling: the branches here and the file Music_Open picks
// follow Sound_MusicVolume(), while v is the level to apply.
void Music_SetVolume(int v) {
  const int track = g_Music.track;
  if (g_Sim.tick == 0 || track == kTrackMenu) {
    AIL_set_stream_volume(g_Music.music, v);
    return;
  }
  const int32_t position = Music_DayPosition(g_Sim.tick);
  if (Sound_MusicVolume() == 0) {
    if (g_Music.ambience) {
      // The ambience follows the caller's value (already on its own scale), so fades fade it.
      AIL_set_stream_volume(g_Music.music, v);
      return;
    }
    Music_Close();
    Music_Open(track);
    Music_Play();
    // Set after the restart, since the reopened stream begins at 0.
    if (!IsAlien(track)) AIL_set_stream_ms_position(g_Music.music, position);
    AIL_set_stream_volume(g_Music.music, AmbienceVolume());
    g_Music.ambience = 1;
    return;
  }
  if (g_Music.ambience) {
    Music_Close();
    Music_Open(track);
    Music_Play();
    AIL_set_stream_ms_position(g_Music.music, position);
  }
  AIL_set_stream_volume(g_Music.music, v);
  g_Music.ambience = 0;
}

void Music_Pause(int onoff) { AIL_pause_stream(g_Music.music, onoff); }
int Music_CurrentTrack() { return g_Music.track; }
int Music_AmbienceFlag() { return g_Music.ambience; }
void Music_SetAmbienceFlag(int flag) { g_Music.ambience = static_cast<uint8_t>(flag); }

void Music_Forget() {
  g_Music.music = nullptr;
  g_Music.speech = nullptr;
}

void Speech_Open(const char* path) {
  if (Open(g_Music.speech)) AIL_close_stream(g_Music.speech);
  g_Music.speech = AIL_open_stream(g_SoundCore.driver, path, kStreamBufferBytes);
  AIL_set_stream_loop_count(g_Music.speech, 1);
  AIL_set_stream_volume(g_Music.speech, Sound_SpeechVolume());
}

void Speech_Start() {
  if (Sound_SpeechVolume() <= 0) return;
  if (Open(g_Music.speech)) AIL_start_stream(g_Music.speech);
  // Music drops to a fifth under speech, 100 to 20. With the setting at 0 the ambience keeps its
  // level.
  if (Sound_MusicVolume() > 0) AIL_set_stream_volume(g_Music.music, Sound_MusicVolume() / 5);
}

void Speech_SetVolume(int volume) {
  if (g_Music.speech != nullptr) AIL_set_stream_volume(g_Music.speech, volume);
}

void Speech_Stop() {
  if (Open(g_Music.speech)) AIL_pause_stream(g_Music.speech, 1);
  if (Sound_MusicVolume() > 0) AIL_set_stream_volume(g_Music.music, Sound_MusicVolume());
}

}  // namespace snd
