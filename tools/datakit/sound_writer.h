// Sound files for the sample data and the tests: synthesised tones, PCM and IMA ADPCM waves,
// and MP3 files (encoded by the sound layer's libsndfile).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datakit/byte_writer.h"

namespace datakit {

struct ToneSpec {
  int frames = 4410;
  int rate = 22050;
  int channels = 1;
  float frequency = 440.0f;  // Hz
  float sweep = 0.0f;        // Hz per second
  float noise = 0.0f;        // 0..1 share of noise
  float decay = 0.0f;        // per second; 0 keeps the level
  uint32_t seed = 1;
};

// Interleaved 16-bit frames of the tone; the same spec gives the same frames.
std::vector<int16_t> SynthTone(const ToneSpec& spec);

// A PCM wave file (format 1, 16 bits).
Bytes WavePcm(const std::vector<int16_t>& frames, int channels, int rate);
// An IMA ADPCM wave file (format 0x11); empty when the encoder refuses.
Bytes WaveAdpcm(const std::vector<int16_t>& frames, int channels, int rate);
// An MP3 file (MPEG layer III); empty when the encoder has no MP3 support.
Bytes Mp3File(const std::vector<int16_t>& frames, int channels, int rate);

}  // namespace datakit
