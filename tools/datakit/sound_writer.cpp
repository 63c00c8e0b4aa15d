/*
 * Synthesises tones and wraps samples as sound files. The PCM header is laid out here, while the
 * other two formats go to the sound layer's encoder. The channel count and rate passed to a file
 * function must match those the samples were made with.
 */
#include "tools/datakit/sound_writer.h"

#include <cmath>

#include "platform/audio/sound_encode.h"

namespace datakit {

std::vector<int16_t> SynthTone(const ToneSpec& spec) {
  std::vector<int16_t> out(static_cast<size_t>(spec.frames) * spec.channels);
  uint32_t noise = spec.seed;
  double phase = 0.0;
  for (int i = 0; i < spec.frames; ++i) {
    const double t = static_cast<double>(i) / spec.rate;
    // Adding up the phase step by step lets a sweep change the pitch without jumps in the wave.
    phase += 2.0 * M_PI * (spec.frequency + spec.sweep * t) / spec.rate;
    noise = noise * 1664525u + 1013904223u;
    // The shift leaves a signed 24-bit value, and dividing by 2^23 brings it into -1 up to just
    // under 1.
    const double n = static_cast<double>(static_cast<int32_t>(noise) >> 8) / 8388608.0;
    // With noise in 0..1 and decay not negative, the half keeps samples within half of the 16-bit
    // range.
    const double level = std::exp(-spec.decay * t) * 0.5;
    const double v = level * ((1.0 - spec.noise) * std::sin(phase) + spec.noise * n);
    for (int c = 0; c < spec.channels; ++c) {
      out[static_cast<size_t>(i) * spec.channels + c] =
          static_cast<int16_t>(std::lround(v * 32767.0));
    }
  }
  return out;
}

Bytes WavePcm(const std::vector<int16_t>& frames, int channels, int rate) {
  ByteWriter w;
  const uint32_t data = static_cast<uint32_t>(frames.size() * 2);
  w.Raw("RIFF", 4);
  // Counts everything after this field: 44100 data bytes give 44136.
  w.U32(36 + data);
  w.Raw("WAVEfmt ", 8);
  w.U32(16);
  w.U16(1);
  w.U16(static_cast<uint16_t>(channels));
  w.U32(static_cast<uint32_t>(rate));
  w.U32(static_cast<uint32_t>(rate * channels * 2));
  w.U16(static_cast<uint16_t>(channels * 2));
  w.U16(16);
  w.Raw("data", 4);
  w.U32(data);
  for (int16_t v : frames) w.I16(v);
  return w.Take();
}

Bytes WaveAdpcm(const std::vector<int16_t>& frames, int channels, int rate) {
  return Sound_EncodeMemory(frames, channels, rate, SoundFileKind::kAdpcmWave);
}

Bytes Mp3File(const std::vector<int16_t>& frames, int channels, int rate) {
  return Sound_EncodeMemory(frames, channels, rate, SoundFileKind::kMp3);
}

}  // namespace datakit
