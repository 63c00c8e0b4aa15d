// Decoding of compressed sounds in memory (IMA ADPCM waves, MP3) to PCM wave files, through
// libsndfile's virtual file interface.
#include <sndfile.h>

#include <cstring>
#include <vector>

#include "platform/audio/audio_internal.h"

namespace {

// A decoded sample never exceeds this many 16-bit values (about six minutes of stereo at
// 44.1 kHz): a damaged header cannot make the decoder fill memory.
constexpr sf_count_t kMaxDecodedValues = 32 * 1024 * 1024;

struct MemoryFile {
  const uint8_t* data;
  sf_count_t length;
  sf_count_t at;
};

sf_count_t MemLength(void* user) { return static_cast<MemoryFile*>(user)->length; }
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  sf_count_t to = offset;
  if (whence == SEEK_CUR) to = m->at + offset;
  if (whence == SEEK_END) to = m->length + offset;
  if (to < 0 || to > m->length) return -1;
  m->at = to;
  return m->at;
}
sf_count_t MemRead(void* out, sf_count_t count, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  if (count < 0) return 0;
  const sf_count_t n = count < m->length - m->at ? count : m->length - m->at;
  std::memcpy(out, m->data + m->at, static_cast<size_t>(n));
  m->at += n;
  return n;
}
sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemTell(void* user) { return static_cast<MemoryFile*>(user)->at; }

}  // namespace

bool Sound_DecodeMemory(const void* data, uint32_t length, std::vector<int16_t>* frames,
                        int* channels, uint32_t* rate) {
  if (data == nullptr || length == 0) return false;
  MemoryFile file{static_cast<const uint8_t*>(data), static_cast<sf_count_t>(length), 0};
  SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
  SF_INFO info{};
  SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
  if (sf == nullptr) return false;
  bool ok =
      info.channels >= 1 && info.channels <= 2 && info.samplerate > 0 && info.samplerate <= 384000;
  frames->clear();
  if (ok) {
    // Read in blocks: the frame count of a stream without an index is only an estimate.
    std::vector<int16_t> block(4096 * static_cast<size_t>(info.channels));
    for (;;) {
      const sf_count_t got = sf_readf_short(sf, block.data(), 4096);
      if (got <= 0) break;
      if (static_cast<sf_count_t>(frames->size()) + got * info.channels > kMaxDecodedValues) {
        ok = false;
        break;
      }
      frames->insert(frames->end(), block.begin(), block.begin() + got * info.channels);
    }
    ok = ok && !frames->empty();
  }
  *channels = info.channels;
  *rate = static_cast<uint32_t>(info.samplerate);
  sf_close(sf);
  return ok;
}

int AIL_decompress_ADPCM(const AudioSoundInfo* info, void** out, uint32_t* size) {
  if (out == nullptr) return 0;
  *out = nullptr;
  if (info == nullptr || info->file == nullptr || info->format != 0x11) return 0;
  std::vector<int16_t> frames;
  int channels = 0;
  uint32_t rate = 0;
  if (!Sound_DecodeMemory(info->file, info->fileLength, &frames, &channels, &rate)) return 0;
  *out = Wave_BuildPcm(frames.data(), static_cast<uint32_t>(frames.size() / channels), channels,
                       rate, size);
  return *out != nullptr ? 1 : 0;
}

int AIL_decompress_ASI(const void* data, int32_t length, const char* name, void** out,
                       uint32_t* size, AudioProgressCallback progress) {
  if (out == nullptr) return 0;
  *out = nullptr;
  // The decoder is told by the bytes, not the name: members named ".wav" may hold MP3 data.
  if (length <= 0 || AIL_file_type(data, length) != kAudioFileMp3) return 0;
  std::vector<int16_t> frames;
  int channels = 0;
  uint32_t rate = 0;
  if (!Sound_DecodeMemory(data, static_cast<uint32_t>(length), &frames, &channels, &rate)) {
    return 0;
  }
  *out = Wave_BuildPcm(frames.data(), static_cast<uint32_t>(frames.size() / channels), channels,
                       rate, size);
  return *out != nullptr ? 1 : 0;
}
