// The two MP3 streams: music or the landscape's ambience, and speech.
#pragma once

#include <cstdint>

struct AudioStream;

namespace snd {

constexpr int kTrackMenu = 28;
constexpr int kTrackFanfare = 29;
constexpr int kStreamBufferBytes = 64000;

struct MusicState {
  AudioStream* music = nullptr;
  int track = -1;
  uint8_t ambience = 0;  // 1 while the level's stream is the ambience
  AudioStream* speech = nullptr;
};
extern MusicState g_Music;

// The file of a track (the music column, or the ambience column when ambience is set); null
// for tracks outside 0-29.
const char* Music_FileName(int track, bool ambience);

void Music_Open(int track);
void Music_Play();
void Music_Close();
void Music_SetVolume(int volume);
void Speech_Open(const char* path);
void Speech_Start();
void Speech_SetVolume(int volume);
void Speech_Stop();

// Pauses (1) or resumes (0) the music stream with the game.
void Music_Pause(int onoff);
int Music_CurrentTrack();
int Music_AmbienceFlag();
void Music_SetAmbienceFlag(int flag);
// Drops the handles without calls (the sound layer is shut down with them).
void Music_Forget();
// The millisecond position in the day cycle at which a restarted stream continues.
int32_t Music_DayPosition(uint32_t tick);

}  // namespace snd
