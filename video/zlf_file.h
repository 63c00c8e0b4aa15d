// A ".zlf" frame-video file: a 32-byte header of eight little-endian words (magic "ZL10",
// frames per second in word 3, frame count n in word 4), an index of n + 1 entries {offset,
// size} and the frames, each one whole JPEG picture, from offset 8n + 40 on. Entry n gives
// the offset just past the last frame.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

inline constexpr uint32_t kZlfMagic = 0x30314C5A;  // "ZL10" as a little-endian word
inline constexpr int kZlfHeaderSize = 32;
inline constexpr int kZlfHeaderWords = 8;
inline constexpr int kZlfWordFramesPerSecond = 3;
inline constexpr int kZlfWordFrameCount = 4;

// What a file may hold; anything beyond is refused when it is opened.
inline constexpr uint32_t kZlfMinFramesPerSecond = 1;
inline constexpr uint32_t kZlfMaxFramesPerSecond = 120;
inline constexpr uint32_t kZlfMaxFrames = 65536;
// A ring of a few dozen frames stays small.
inline constexpr uint32_t kZlfMaxFrameBytes = 2u * 1024 * 1024;

struct ZlfIndexEntry {
  uint32_t offset;
  uint32_t size;
};

enum class ZlfResult {
  kOk,
  kNotFound,   // no such file, or it cannot be opened for reading
  kTruncated,  // the file ends inside the header or the index
  kBadMagic,
  kBadHeader,  // frames per second or frame count out of range
  kBadIndex,   // frame 0 not behind the index, offsets going back or overlapping, sizes out
               // of range, or frames beyond the end of the file
};

// An open, checked file. Every frame it reports lies inside the file.
class ZlfFile {
 public:
  ZlfFile() = default;
  ~ZlfFile() { Close(); }
  ZlfFile(const ZlfFile&) = delete;
  ZlfFile& operator=(const ZlfFile&) = delete;

  // Opens path (a game-relative name in any case, or an absolute path) and checks header and
  // index. On failure nothing stays open.
  ZlfResult Open(const char* path);
  void Close();

  const uint32_t* header() const { return header_; }
  uint32_t framesPerSecond() const { return header_[kZlfWordFramesPerSecond]; }
  uint32_t frameCount() const { return header_[kZlfWordFrameCount]; }
  const ZlfIndexEntry& entry(uint32_t frame) const { return index_[frame]; }

  // Reads frame p (below frameCount) into buffer, which must hold entry(p).size bytes. False
  // on a short read.
  bool ReadFrame(uint32_t p, uint8_t* buffer);

 private:
  std::FILE* file_ = nullptr;
  uint32_t header_[kZlfHeaderWords] = {};
  std::vector<ZlfIndexEntry> index_;
};
