/*
 * Checks which files the opening code accepts and which it refuses. Valid clips are built in
 * memory, then given gaps, trailing bytes, one targeted edit or mutated bytes, written out and
 * opened through ZLV_InitVideo, which returns null for a refused file. Those that open are also
 * started and rendered, so the index is tested by the pictures it leads to.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tools/testkit/byte_mutations.h"
#include "video/tests/video_fixture.h"
#include "video/zlf_file.h"

namespace videotest {
namespace {

void PutU32(datakit::Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
// The top byte is widened to unsigned before the shift, because a byte promotes to int and
// shifting it by 24 could reach the sign bit.
uint32_t GetU32(const datakit::Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
// The index follows the 32-byte header with 8 bytes per entry, offset first and size 4 bytes on.
// In a 3-frame clip Entry(3) = 56 is the closing entry and frame 0 starts at 64.
size_t Entry(uint32_t i) { return 32 + 8 * static_cast<size_t>(i); }

TEST_F(VideoTest, WellFormedVariantsOpen) {
  struct Case {
    const char* what;
    std::function<datakit::Bytes()> make;
  } cases[] = {
      {"one frame", [] { return Clip(1, 10); }},
      {"slowest", [] { return Clip(3, 1); }},
      {"fastest", [] { return Clip(3, 120); }},
      {"gaps between frames",
       [] {
         datakit::ZlfClip clip;
         clip.framesPerSecond = 10;
         for (int i = 0; i < 3; ++i)
           clip.frames.push_back(datakit::FlatJpegFrame(8, 8, FrameColour(i)));
         // A gap is valid because a frame only has to end at or before the next entry's offset;
         // frame 0 alone must start exactly behind the index.
         clip.gaps = {7, 0, 13};
         return datakit::WriteZlf(clip);
       }},
      {"bytes after the last frame",
       [] {
         auto b = Clip(2, 10);
         // The closing entry may lie before the end of the file, just not beyond it.
         b.insert(b.end(), 100, 0xEE);
         return b;
       }},
  };
  for (const Case& c : cases) {
    void* v = Open(c.make());
    ASSERT_NE(v, nullptr) << c.what;
    ASSERT_EQ(ZLV_StartVideo(v, ZLV_FLAGS_GAME, 0), 0) << c.what;
    ClearTexture();
    EXPECT_EQ(RenderAt(v, 0), ZLV_FRAME_DRAWN) << c.what;
    EXPECT_EQ(Pixel(0, 0), FrameColour(0)) << c.what;
  }
}

TEST_F(VideoTest, GapsAreSkipped) {
  datakit::ZlfClip clip;
  clip.framesPerSecond = 10;
  for (int i = 0; i < 4; ++i) clip.frames.push_back(datakit::FlatJpegFrame(8, 8, FrameColour(i)));
  clip.gaps = {5, 0, 300};
  void* v = OpenAndStart(datakit::WriteZlf(clip), ZLV_FLAGS_GAME);
  for (uint32_t f = 0; f < 4; ++f) {
    ASSERT_EQ(RenderAt(v, 100 * f), ZLV_FRAME_DRAWN) << f;
    EXPECT_EQ(Pixel(0, 0), FrameColour(f)) << f;
  }
}

TEST_F(VideoTest, MalformedFilesAreRefused) {
  using Edit = std::function<void(datakit::Bytes&)>;
  // Each edit is applied to a fresh valid clip of 3 frames, so a row tests its own damage alone.
  // The count 0x20000000 times 8 bytes is 2^32, which would wrap to 0 in 32 bits; the frame cap
  // refuses it before the index size is computed.
  struct Case {
    const char* what;
    Edit edit;
  } cases[] = {
      {"empty", [](datakit::Bytes& b) { b.clear(); }},
      {"short header", [](datakit::Bytes& b) { b.resize(31); }},
      {"bad magic", [](datakit::Bytes& b) { b[3] = '1'; }},
      {"magic reversed", [](datakit::Bytes& b) { PutU32(b, 0, 0x5A4C3130); }},
      {"no frames per second", [](datakit::Bytes& b) { PutU32(b, 12, 0); }},
      {"too many frames per second", [](datakit::Bytes& b) { PutU32(b, 12, 121); }},
      {"huge frames per second", [](datakit::Bytes& b) { PutU32(b, 12, 0xFFFFFFFF); }},
      {"no frames", [](datakit::Bytes& b) { PutU32(b, 16, 0); }},
      {"frame count above the cap", [](datakit::Bytes& b) { PutU32(b, 16, kZlfMaxFrames + 1); }},
      {"frame count wraps the index size", [](datakit::Bytes& b) { PutU32(b, 16, 0x20000000); }},
      {"index beyond the file", [](datakit::Bytes& b) { PutU32(b, 16, 200); }},
      {"index cut short", [](datakit::Bytes& b) { b.resize(Entry(3) + 4); }},
      {"first frame not behind the index",
       [](datakit::Bytes& b) { PutU32(b, Entry(0), GetU32(b, Entry(0)) + 1); }},
      {"first frame inside the index", [](datakit::Bytes& b) { PutU32(b, Entry(0), 32); }},
      {"offsets going back",
       [](datakit::Bytes& b) { PutU32(b, Entry(2), GetU32(b, Entry(1)) - 1); }},
      {"frames overlapping",
       [](datakit::Bytes& b) { PutU32(b, Entry(1) + 4, GetU32(b, Entry(1) + 4) + 1); }},
      {"frame of no bytes", [](datakit::Bytes& b) { PutU32(b, Entry(0) + 4, 0); }},
      {"frame above the size cap",
       [](datakit::Bytes& b) { PutU32(b, Entry(2) + 4, kZlfMaxFrameBytes + 1); }},
      {"last frame beyond the end", [](datakit::Bytes& b) { b.pop_back(); }},
      {"closing entry beyond the end", [](datakit::Bytes& b) { PutU32(b, Entry(3), 0xFFFFFFF0); }},
  };
  for (const Case& c : cases) {
    datakit::Bytes b = Clip(3, 10);
    c.edit(b);
    EXPECT_EQ(Open(b), nullptr) << c.what;
  }
}

TEST_F(VideoTest, DamagedFilesNeverCrash) {
  const datakit::Bytes valid = Clip(4, 25, 16, 8);
  testkit::ByteMutator mutator(2101);
  int opened = 0;
  for (int i = 0; i < 300; ++i) {
    // The listed values fit this format: 4 frames, 25 frames a second, 72 = 8 x 4 + 40 as the
    // offset of frame 0, and the two upper limits.
    const datakit::Bytes bad =
        mutator.Next(valid, {4, 25, 72, kZlfMaxFrames, kZlfMaxFramesPerSecond});
    void* v = ZLV_InitVideo(Write(bad).c_str(), 0, 1050);
    if (v == nullptr) continue;
    ++opened;
    ASSERT_EQ(ZLV_StartVideo(v, ZLV_FLAG_LOOP | ZLV_FLAG_REDRAW, 0), 0);
    for (uint32_t ms = 0; ms < 400; ms += 40) {
      const int r = RenderAt(v, ms);
      // ZLV_FRAME_UNCHANGED is left out because the redraw flag rules it out, even when damage to
      // the frame rate makes two steps fall on the same frame.
      EXPECT_TRUE(r == ZLV_FRAME_DRAWN || r == ZLV_FRAME_FAILED || r == ZLV_FRAME_END) << r;
    }
    ZLV_CloseVideo(v);
  }
  // Damage inside the frames leaves the file well formed; some variants must have opened.
  EXPECT_GT(opened, 0);
}

TEST_F(VideoTest, GameNamesFindTheFileInAnyCase) {
  const std::string path = Write(Clip(2, 10), "Head_0001.zlf");
  // Only the file name changes case. Open passes the path through zw::ResolveExistingPath before
  // fopen, which is what finds the file on a case-sensitive file system.
  const std::string upper = scratch_.Path().string() + "/HEAD_0001.ZLF";
  void* v = ZLV_InitVideo(upper.c_str(), 0, 1050);
  ASSERT_NE(v, nullptr) << path;
  ZLV_CloseVideo(v);
}

}  // namespace
}  // namespace videotest
