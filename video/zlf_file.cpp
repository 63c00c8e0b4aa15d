#include "video/zlf_file.h"

#include <string>

#include "platform/archive/path_resolver.h"

namespace {

uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The file's length in bytes, or -1.
int64_t FileLength(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long length = std::ftell(file);
  if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) return -1;
  return length;
}

}  // namespace

ZlfResult ZlfFile::Open(const char* path) {
  Close();
  if (path == nullptr || *path == '\0') return ZlfResult::kNotFound;
  const std::string resolved = zw::ResolveExistingPath(path);
  if (resolved.empty()) return ZlfResult::kNotFound;
  std::FILE* file = std::fopen(resolved.c_str(), "rb");
  if (file == nullptr) return ZlfResult::kNotFound;

  const ZlfResult result = [&] {
    const int64_t length = FileLength(file);
    uint8_t raw[kZlfHeaderSize];
    if (length < kZlfHeaderSize || std::fread(raw, 1, sizeof raw, file) != sizeof raw) {
      return ZlfResult::kTruncated;
    }
    for (int i = 0; i < kZlfHeaderWords; ++i) header_[i] = Le32(raw + 4 * i);
    if (header_[0] != kZlfMagic) return ZlfResult::kBadMagic;
    const uint32_t fps = framesPerSecond();
    const uint32_t n = frameCount();
    if (fps < kZlfMinFramesPerSecond || fps > kZlfMaxFramesPerSecond || n < 1 ||
        n > kZlfMaxFrames) {
      return ZlfResult::kBadHeader;
    }
    const int64_t firstFrame = kZlfHeaderSize + 8 * (static_cast<int64_t>(n) + 1);
    if (firstFrame > length) return ZlfResult::kTruncated;

    std::vector<uint8_t> rawIndex(static_cast<size_t>(n + 1) * 8);
    if (std::fread(rawIndex.data(), 1, rawIndex.size(), file) != rawIndex.size()) {
      return ZlfResult::kTruncated;
    }
    index_.resize(n + 1);
    for (uint32_t i = 0; i <= n; ++i) {
      index_[i].offset = Le32(&rawIndex[i * 8]);
      index_[i].size = Le32(&rawIndex[i * 8 + 4]);
    }
    // Frames are read one after the other from behind the index, skipping the gap up to the
    // next entry's offset, so each frame must end at or before the next one starts.
    if (index_[0].offset != firstFrame) return ZlfResult::kBadIndex;
    for (uint32_t i = 0; i < n; ++i) {
      const ZlfIndexEntry& e = index_[i];
      if (e.size == 0 || e.size > kZlfMaxFrameBytes) return ZlfResult::kBadIndex;
      if (static_cast<int64_t>(e.offset) + e.size > index_[i + 1].offset)
        return ZlfResult::kBadIndex;
    }
    if (index_[n].offset > length) return ZlfResult::kBadIndex;
    return ZlfResult::kOk;
  }();

  if (result != ZlfResult::kOk) {
    std::fclose(file);
    index_.clear();
    return result;
  }
  file_ = file;
  return ZlfResult::kOk;
}

void ZlfFile::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  index_.clear();
}

bool ZlfFile::ReadFrame(uint32_t p, uint8_t* buffer) {
  if (file_ == nullptr || p >= frameCount() || p >= index_.size()) return false;
  const ZlfIndexEntry& e = index_[p];
  // Seeking to the frame's own offset is the same as reading on and skipping the gaps, and
  // stays right after a short read.
  if (std::fseek(file_, static_cast<long>(e.offset), SEEK_SET) != 0) return false;
  return std::fread(buffer, 1, e.size, file_) == e.size;
}
