/*
 * Builds frame-video files and the JPEG frames that go into them. WriteZlf computes the whole
 * index from the frame sizes before it writes a frame, so the index loop and the frame loop must
 * add the same sizes and gaps.
 */
#include "tools/datakit/zlf_writer.h"

#include "platform/jpeg/jpeg.h"

namespace datakit {

namespace {

constexpr uint32_t kHeaderSize = 32;

}  // namespace

Bytes WriteZlf(const ZlfClip& clip) {
  const uint32_t count = static_cast<uint32_t>(clip.frames.size());
  auto gapAfter = [&](uint32_t i) { return i < clip.gaps.size() ? clip.gaps[i] : 0u; };

  ByteWriter w;
  w.Text("ZL10");
  w.U32(clip.otherWords[0]);
  w.U32(clip.otherWords[1]);
  w.U32(clip.framesPerSecond);
  w.U32(count);
  w.U32(clip.otherWords[2]);
  w.U32(clip.otherWords[3]);
  w.U32(clip.otherWords[4]);

  // With three 100-byte frames and gaps {0, 5} the offsets are 64, 164 and 269, and the closing
  // entry is 369.
  uint32_t offset = kHeaderSize + 8 * (count + 1);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t size = static_cast<uint32_t>(clip.frames[i].size());
    w.U32(offset);
    w.U32(size);
    offset += size + gapAfter(i);
  }
  w.U32(offset);
  w.U32(0);

  for (uint32_t i = 0; i < count; ++i) {
    w.Raw(clip.frames[i]);
    w.Zeros(gapAfter(i));
  }
  return w.Take();
}

Bytes JpegFrame(int width, int height, const std::vector<uint32_t>& argb, int quality,
                bool exactColours) {
  Bytes jpeg;
  if (width <= 0 || height <= 0 ||
      argb.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return jpeg;
  }
  // The rows are packed, hence a pitch of width * 4. Output from a failed encode is dropped, so
  // callers need only test for empty.
  if (jpg_Encode(reinterpret_cast<const uint8_t*>(argb.data()), width, height, width * 4, quality,
                 exactColours, &jpeg) != JpegResult::kOk) {
    jpeg.clear();
  }
  return jpeg;
}

Bytes FlatJpegFrame(int width, int height, uint32_t argb) {
  // Checked before the casts below, where a negative size would turn into a huge pixel count.
  if (width <= 0 || height <= 0) return {};
  const std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height),
                                     argb);
  return JpegFrame(width, height, pixels, 100, true);
}

}  // namespace datakit
