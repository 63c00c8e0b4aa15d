// Frame-video files (".zlf"): the header of eight little-endian words (magic "ZL10", frames
// per second in word 3, frame count in word 4; words 1, 2, 5, 6 and 7 are kept as given and
// only reported by the player), the index of frame count + 1 {offset, size} entries (the last
// one the offset just past the final frame, size 0), then the frames, each a whole JPEG
// picture, from offset 8 x count + 40 on.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datakit/byte_writer.h"

namespace datakit {

struct ZlfClip {
  uint32_t framesPerSecond = 10;
  std::vector<Bytes> frames;  // whole JPEG pictures, in playing order
  // The header words the player does not interpret, in the order 1, 2, 5, 6, 7.
  uint32_t otherWords[5] = {};
  // Optional filler bytes after each frame (missing entries mean none); the index skips them.
  std::vector<uint32_t> gaps;
};

Bytes WriteZlf(const ZlfClip& clip);

// A JPEG frame of width x height 0xAARRGGBB pixels (alpha is dropped). exactColours keeps the
// RGB colour space without subsampling, so flat colours at quality 100 decode exactly. Empty
// when the pixels cannot be encoded.
Bytes JpegFrame(int width, int height, const std::vector<uint32_t>& argb, int quality = 90,
                bool exactColours = false);
// A frame of one colour that decodes exactly to that colour (alpha 0xFF).
Bytes FlatJpegFrame(int width, int height, uint32_t argb);

}  // namespace datakit
