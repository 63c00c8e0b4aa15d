// The layer's own records and the interface its two backends implement. The front end
// (audio_core.cpp) keeps every voice's and stream's settings; a backend only renders them.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

struct Audio3DObject {
  float position[3] = {0, 0, 0};
  float face[3] = {0, 0, 1};
  float up[3] = {0, 1, 0};
  float velocity[3] = {0, 0, 0};
  float velocityMagnitude = 0;
  bool isListener = false;
  virtual ~Audio3DObject() = default;
};

// PCM data in playable form: 16-bit or 8-bit interleaved frames.
struct AudioPcm {
  const uint8_t* data = nullptr;  // inside the attached file
  uint32_t bytes = 0;
  uint32_t rate = 0;
  int bits = 16;
  int channels = 1;
  uint32_t blockAlign = 2;
};

struct AudioSample : Audio3DObject {
  bool is3D = false;
  int index = 0;  // voice number in allocation order (per kind)
  int status = kAudioFree;
  const void* file = nullptr;
  AudioPcm pcm;
  int loopCount = 1;
  int32_t loopStart = 0;
  int32_t loopEnd = -1;
  int volume = 255;
  int rate = 0;
  int pan = 64;
  float maxDistance = 0;
  float minDistance = 0;
  float effectsLevel = 0;
  int starts = 0;           // how often it was started (for tests)
  void* backend = nullptr;  // the backend's own data
};

struct AudioStream {
  std::string path;         // resolved file path
  int status = kAudioDone;  // kAudioDone until started
  int loopCount = 1;
  int volume = 255;
  int32_t positionMs = 0;  // where the next start continues (null backend's clock)
  int32_t lengthMs = 0;
  uint32_t rate = 0;
  int channels = 0;
  void* backend = nullptr;
};

struct AudioProvider {
  std::string name;
  bool open = false;
};

struct AudioDriver {
  AudioWaveFormat format{};
  std::string description;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // The output device for the format and the preference-15 value; the description of the
  // device on success.
  virtual bool OpenDevice(const AudioWaveFormat& format, int outputKind,
                          std::string* description) = 0;
  virtual void CloseDevice() = 0;
  virtual bool Open3D(const AudioProvider& provider) = 0;
  virtual void Close3D() = 0;

  virtual void CreateVoice(AudioSample* s) = 0;
  virtual void DestroyVoice(AudioSample* s) = 0;
  virtual void Attach(AudioSample* s) = 0;  // new data (s->pcm), voice stopped
  virtual void Start(AudioSample* s) = 0;   // from the beginning, with every setting
  virtual void Pause(AudioSample* s) = 0;
  virtual void Resume(AudioSample* s) = 0;
  virtual void End(AudioSample* s) = 0;
  virtual void Update(AudioSample* s) = 0;    // volume, rate, pan, loop count, 3D values
  virtual bool Finished(AudioSample* s) = 0;  // playing ran to its end by itself
  virtual void UpdateListener(const Audio3DObject& listener) = 0;

  // Streams; the stream's fields are read and written under StreamLock.
  virtual bool OpenStream(AudioStream* st) = 0;  // fills rate, channels, lengthMs
  virtual void CloseStream(AudioStream* st) = 0;
  virtual void StartStream(AudioStream* st) = 0;
  virtual void PauseStream(AudioStream* st, bool pause) = 0;
  virtual void SeekStream(AudioStream* st, int32_t ms) = 0;
  virtual void UpdateStream(AudioStream* st) = 0;  // volume and loop count
  virtual int32_t StreamPosition(AudioStream* st) = 0;
  virtual int StreamStatus(AudioStream* st) = 0;
};

std::unique_ptr<AudioBackend> Audio_MakeOpenALBackend();
std::unique_ptr<AudioBackend> Audio_MakeNullBackend();

// The null backend's recorder and controls (audio_null.cpp), used by the front end.
void AudioNull_Record(const std::string& line);

// Wave parsing shared by the front end and the decoders (wave_file.cpp). Fills pcm from a PCM
// wave file; false when the bytes are no PCM wave (format 1, 8 or 16 bits, 1 or 2 channels) or
// a chunk runs outside them.
bool Wave_ParsePcm(const void* file, uint32_t length, AudioPcm* pcm);
// The length the wave file claims for itself (its RIFF size + 8), 0 when it is no RIFF file.
uint32_t Wave_FileLength(const void* file);
// A PCM wave file of the given frames; allocated with malloc.
void* Wave_BuildPcm(const int16_t* frames, uint32_t frameCount, int channels, uint32_t rate,
                    uint32_t* size);
// Decodes a whole file in memory with libsndfile to 16-bit frames (sound_decode.cpp).
bool Sound_DecodeMemory(const void* data, uint32_t length, std::vector<int16_t>* frames,
                        int* channels, uint32_t* rate);
