// Encoding of 16-bit frames into sound files in memory, for the tools that make sample data.
#pragma once

#include <cstdint>
#include <vector>

enum class SoundFileKind { kPcmWave, kAdpcmWave, kMp3 };

// The encoded file, or empty when the encoder refused the format (e.g. no MP3 support).
std::vector<uint8_t> Sound_EncodeMemory(const std::vector<int16_t>& frames, int channels, int rate,
                                        SoundFileKind kind);
