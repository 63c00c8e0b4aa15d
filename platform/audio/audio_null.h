// The null backend: plays nothing, needs no device, and records what was asked. Tests install
// it before AIL_startup, choose which output attempts and 3D provider it refuses, read the
// voices' and streams' settings, and end voices and streams as if they had played out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

struct AudioNullOptions {
  // Refuses an output attempt when it returns true (given the format and preference 15).
  std::function<bool(const AudioWaveFormat& format, int outputKind)> refuseOutput;
  std::string description = "Null output";
  // The description of outputs opened with preference 15 at 0 (empty: as above).
  std::string firstKindDescription;
  bool refuse3D = false;      // the provider does not open
  bool hideProvider = false;  // the provider the game looks for is not listed
};

// Selects the null backend for the next AIL_startup, with these options, and clears the log.
void AudioNull_Install(const AudioNullOptions& options = {});
AudioNullOptions& AudioNull_Options();

// Every call that changed something, one line each ("AIL_start_sample 3", ...).
const std::vector<std::string>& AudioNull_Log();
void AudioNull_ClearLog();
// How many log lines begin with the prefix.
int AudioNull_Count(const std::string& prefix);

struct AudioVoiceState {
  bool is3D;
  int index;
  int status;
  const void* file;
  uint32_t dataBytes;
  int loopCount;
  int32_t loopStart;
  int32_t loopEnd;
  int volume;
  int rate;
  int pan;
  float position[3];
  float maxDistance;
  float minDistance;
  int starts;
};
AudioVoiceState AudioNull_Inspect(AudioSample* s);

struct AudioStreamState {
  std::string path;
  int status;
  int loopCount;
  int volume;
  int32_t positionMs;
};
AudioStreamState AudioNull_InspectStream(AudioStream* st);
// The listener's position and facing.
void AudioNull_Listener(float position[3], float face[3]);

// Ends a playing voice or stream as if it had played to its end.
void AudioNull_FinishSample(AudioSample* s);
void AudioNull_FinishStream(AudioStream* st);
// The streams opened and not yet closed.
int AudioNull_OpenStreams();
