// Frame-video files (".zlf"): opened and checked, then the first frames read and decoded with
// the video's JPEG layer into a frame buffer of the player's size.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/jpeg/jpeg.h"
#include "tools/datakit/zlf_writer.h"
#include "tools/fuzz/fuzz_target.h"
#include "video/zlf_file.h"

// Writes the input to a scratch file, opens it as a clip and decodes at most four frames into one
// static buffer. A frame that cannot be read or set up is skipped and the next one is tried, so
// one bad frame does not hide those behind it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = zwfuzz::ScratchFolder() + "/clip.zlf";
  zwfuzz::WriteFile(path, data, size);
  ZlfFile file;
  if (file.Open(path.c_str()) != ZlfResult::kOk) return 0;
  static std::vector<uint32_t> frame(256 * 256);
  for (uint32_t p = 0; p < file.frameCount() && p < 4; ++p) {
    std::vector<uint8_t> bytes(file.entry(p).size);
    if (!file.ReadFrame(p, bytes.data())) continue;
    JpegProperties props;
    if (jpg_Init(&props) != JpegResult::kOk) continue;
    props.data = bytes.data();
    props.size = bytes.size();
    if (jpg_ReadParams(&props) == JpegResult::kOk) {
      props.pixels = reinterpret_cast<uint8_t*>(frame.data());
      // The header's size is cut to the buffer's: 256 rows of 256 * 4 = 1024 bytes fill the 65536
      // pixels exactly.
      props.outWidth = std::min(props.imageWidth, 256);
      props.outHeight = std::min(props.imageHeight, 256);
      props.outPitch = 256 * 4;
      (void)jpg_ReadImage(&props);
    }
    jpg_Free(&props);
  }
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  datakit::ZlfClip clip;
  clip.framesPerSecond = 12;
  std::vector<uint32_t> pixels(32 * 24);
  // The product is cut to 32 bits and its top byte set to FF: i = 1 gives 0xFF3779B1.
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u);
  clip.frames = {datakit::FlatJpegFrame(16, 16, 0xFF3366CCu),
                 datakit::JpegFrame(32, 24, pixels, 60)};
  clip.gaps = {0, 5};
  seeds.Add("two_frames.zlf", datakit::WriteZlf(clip));
  datakit::ZlfClip empty;
  seeds.Add("no_frames.zlf", datakit::WriteZlf(empty));
}
