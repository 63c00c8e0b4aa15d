// Writes sound files into memory through libsndfile's virtual file interface.
#include "platform/audio/sound_encode.h"

#include <sndfile.h>

#include <cstring>

namespace {

// Encodes 16-bit samples into a sound file held in a byte vector. Sound_EncodeMemory checks the
// format, then gives libsndfile five callbacks that all receive the same GrowingFile; seeks, reads
// and writes share its position, and writes enlarge its bytes.
struct GrowingFile {
  std::vector<uint8_t> bytes;
  sf_count_t at = 0;
};

sf_count_t GLength(void* user) {
  return static_cast<sf_count_t>(static_cast<GrowingFile*>(user)->bytes.size());
}
sf_count_t GSeek(sf_count_t offset, int whence, void* user) {
  auto* g = static_cast<GrowingFile*>(user);
  sf_count_t to = offset;
  if (whence == SEEK_CUR) to = g->at + offset;
  if (whence == SEEK_END) to = static_cast<sf_count_t>(g->bytes.size()) + offset;
  // Only positions before the start are refused. A seek past the end is kept, and the next GWrite
  // fills the gap with zeros: with 10 bytes, seeking to 14 and writing 2 gives 16 bytes.
  if (to < 0) return -1;
  g->at = to;
  return to;
}
sf_count_t GRead(void* out, sf_count_t count, void* user) {
  auto* g = static_cast<GrowingFile*>(user);
  const sf_count_t have = static_cast<sf_count_t>(g->bytes.size()) - g->at;
  // After a seek past the end `have` is negative, so the read yields 0 bytes.
  const sf_count_t n = count < have ? count : (have > 0 ? have : 0);
  if (n > 0) std::memcpy(out, g->bytes.data() + g->at, static_cast<size_t>(n));
  g->at += n;
  return n;
}
sf_count_t GWrite(const void* in, sf_count_t count, void* user) {
  auto* g = static_cast<GrowingFile*>(user);
  if (count <= 0) return 0;
  const size_t end = static_cast<size_t>(g->at + count);
  if (g->bytes.size() < end) g->bytes.resize(end);
  std::memcpy(g->bytes.data() + g->at, in, static_cast<size_t>(count));
  g->at += count;
  return count;
}
sf_count_t GTell(void* user) { return static_cast<GrowingFile*>(user)->at; }

}  // namespace

std::vector<uint8_t> Sound_EncodeMemory(const std::vector<int16_t>& frames, int channels, int rate,
                                        SoundFileKind kind) {
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  switch (kind) {
    case SoundFileKind::kPcmWave: info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16; break;
    case SoundFileKind::kAdpcmWave: info.format = SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM; break;
    case SoundFileKind::kMp3: info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III; break;
  }
  // The channel test comes first because the remainder would otherwise divide by zero.
  if (channels < 1 || frames.size() % static_cast<size_t>(channels) != 0 ||
      !sf_format_check(&info)) {
    return {};
  }
  GrowingFile file;
  SF_VIRTUAL_IO io{GLength, GSeek, GRead, GWrite, GTell};
  SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
  if (sf == nullptr) return {};
  const sf_count_t count = static_cast<sf_count_t>(frames.size() / static_cast<size_t>(channels));
  const bool ok = sf_writef_short(sf, frames.data(), count) == count;
  // Closing lets libsndfile finish the file through the callbacks, so it must precede the use of
  // file.bytes.
  sf_close(sf);
  return ok ? file.bytes : std::vector<uint8_t>{};
}
