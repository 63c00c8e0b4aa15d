// RIFF wave files in memory: finding the format and data chunks, and building PCM files.
#include <cstdlib>
#include <cstring>

#include "platform/audio/audio_internal.h"

namespace {

// Assembled byte by byte, so the pointer needs no alignment and the host's byte order does not
// matter: 24 08 00 00 gives 0x0824, 2084.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

struct WaveChunks {
  const uint8_t* fmt = nullptr;
  uint32_t fmtSize = 0;
  const uint8_t* data = nullptr;
  uint32_t dataSize = 0;
};

// Walks the chunks of a RIFF/WAVE file of the given length; false when it is not one or a
// needed chunk is missing.
bool FindChunks(const uint8_t* b, uint32_t length, WaveChunks* c) {
  if (b == nullptr || length < 12 || std::memcmp(b, "RIFF", 4) != 0 ||
      std::memcmp(b + 8, "WAVE", 4) != 0) {
    return false;
  }
  // Compared before adding 8, so a huge size field cannot wrap; the length check above keeps
  // length - 8 positive. A file that claims more than it holds is walked to the end of the buffer:
  // a claim of 2084 in 1000 bytes gives 1000.
  const uint32_t riffEnd = U32(b + 4) <= length - 8 ? U32(b + 4) + 8 : length;
  uint32_t at = 12;
  while (at + 8 <= riffEnd) {
    const uint32_t size = U32(b + at + 4);
    const uint32_t body = at + 8;
    // body is at most riffEnd here, so the subtraction cannot wrap. One chunk running past the end
    // refuses the file, even when fmt and data were already found.
    if (size > riffEnd - body) return false;
    // The first chunk of each kind wins; later duplicates are passed over.
    if (std::memcmp(b + at, "fmt ", 4) == 0 && c->fmt == nullptr) {
      c->fmt = b + body;
      c->fmtSize = size;
    } else if (std::memcmp(b + at, "data", 4) == 0 && c->data == nullptr) {
      c->data = b + body;
      c->dataSize = size;
    }
    // Chunk bodies are padded to an even length: a 5-byte body at 20 puts the next header at 26.
    at = body + size + (size & 1);
  }
  // Callers read the format fields up to byte 16 without checking again. An empty data chunk is
  // accepted.
  return c->fmt != nullptr && c->fmtSize >= 16 && c->data != nullptr;
}

}  // namespace

// Takes the length from the header alone, so the caller must have at least 8 readable bytes. The
// limit keeps the result within a positive int32_t.
uint32_t Wave_FileLength(const void* file) {
  const auto* b = static_cast<const uint8_t*>(file);
  if (b == nullptr || std::memcmp(b, "RIFF", 4) != 0) return 0;
  const uint32_t size = U32(b + 4);
  return size > 0x7FFFFFF0u ? 0 : size + 8;
}

// Leaves pcm untouched on failure. On success pcm->data points into the file, which must outlive
// it.
bool Wave_ParsePcm(const void* file, uint32_t length, AudioPcm* pcm) {
  WaveChunks c;
  if (!FindChunks(static_cast<const uint8_t*>(file), length, &c)) return false;
  const int tag = U16(c.fmt);
  const int channels = U16(c.fmt + 2);
  const uint32_t rate = U32(c.fmt + 4);
  const int bits = U16(c.fmt + 14);
  if (tag != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate == 0 ||
      rate > 384000) {
    return false;
  }
  pcm->data = c.data;
  pcm->channels = channels;
  pcm->bits = bits;
  pcm->rate = rate;
  pcm->blockAlign = static_cast<uint32_t>(channels * bits / 8);
  // Cuts a partial last frame: 16-bit stereo has 4-byte frames, so 1003 bytes become 1000. The
  // checks above keep blockAlign between 1 and 4.
  pcm->bytes = c.dataSize - c.dataSize % pcm->blockAlign;
  return true;
}

// The caller owns the malloc'ed result, which AIL_mem_free_lock can release. 100 stereo frames
// make 400 data bytes, a total of 444 and a RIFF size of 436. On a failed allocation *size is left
// alone.
void* Wave_BuildPcm(const int16_t* frames, uint32_t frameCount, int channels, uint32_t rate,
                    uint32_t* size) {
  const uint32_t dataBytes = frameCount * static_cast<uint32_t>(channels) * 2;
  const uint32_t total = 44 + dataBytes;
  auto* b = static_cast<uint8_t*>(std::malloc(total));
  if (b == nullptr) return nullptr;
  std::memcpy(b, "RIFF", 4);
  Put32(b + 4, total - 8);
  std::memcpy(b + 8, "WAVEfmt ", 8);
  Put32(b + 16, 16);
  Put16(b + 20, 1);
  Put16(b + 22, static_cast<uint16_t>(channels));
  Put32(b + 24, rate);
  Put32(b + 28, rate * static_cast<uint32_t>(channels) * 2);
  Put16(b + 32, static_cast<uint16_t>(channels * 2));
  Put16(b + 34, 16);
  std::memcpy(b + 36, "data", 4);
  Put32(b + 40, dataBytes);
  if (dataBytes > 0) std::memcpy(b + 44, frames, dataBytes);
  if (size != nullptr) *size = total;
  return b;
}

int AIL_file_type(const void* data, int32_t length) {
  const auto* b = static_cast<const uint8_t*>(data);
  if (b == nullptr || length < 4) return kAudioFileUnknown;
  const uint32_t len = static_cast<uint32_t>(length);
  WaveChunks c;
  if (len >= 12 && std::memcmp(b, "RIFF", 4) == 0) {
    // A wave file must hold all it claims to hold: a truncated one is refused here.
    if (Wave_FileLength(b) == 0 || Wave_FileLength(b) > len || !FindChunks(b, len, &c)) {
      return kAudioFileUnknown;
    }
    const int tag = U16(c.fmt);
    if (tag == 1) {
      AudioPcm pcm;
      // Plain PCM must also pass the channel, depth and rate limits, so a 24-bit file is unknown
      // here.
      return Wave_ParsePcm(b, len, &pcm) ? kAudioFilePcmWave : kAudioFileUnknown;
    }
    if (tag == 0x11) return kAudioFileAdpcmWave;
    return kAudioFileUnknown;
  }
  if (std::memcmp(b, "ID3", 3) == 0) return kAudioFileMp3;
  // An MPEG frame header: eleven set sync bits, then layer bits 01 for Layer III. FF FB passes, as
  // 0xFB >> 1 ends in 01.
  if (b[0] == 0xFF && (b[1] & 0xE0) == 0xE0 && ((b[1] >> 1) & 3) == 1) return kAudioFileMp3;
  return kAudioFileUnknown;
}

// Looser than AIL_file_type: it takes any format tag and a file shorter than its header claims.
// The pointers in info refer to the caller's memory.
int AIL_WAV_info(const void* data, int32_t length, AudioSoundInfo* info) {
  if (info == nullptr || length <= 0) return 0;
  const auto* b = static_cast<const uint8_t*>(data);
  WaveChunks c;
  if (!FindChunks(b, static_cast<uint32_t>(length), &c)) return 0;
  *info = {};
  info->format = U16(c.fmt);
  info->channels = U16(c.fmt + 2);
  info->rate = U32(c.fmt + 4);
  info->blockSize = U16(c.fmt + 12);
  info->bits = U16(c.fmt + 14);
  info->data = c.data;
  info->dataLength = c.dataSize;
  info->file = b;
  info->fileLength = static_cast<uint32_t>(length);
  const uint32_t frameBytes = static_cast<uint32_t>(info->channels * info->bits / 8);
  // Integer division makes frameBytes 0 for 4-bit mono, which would otherwise divide by zero.
  info->samples = frameBytes > 0 ? c.dataSize / frameBytes : 0;
  return 1;
}

void AIL_mem_free_lock(void* memory) { std::free(memory); }
