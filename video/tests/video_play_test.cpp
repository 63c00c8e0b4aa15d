/*
 * Plays small generated clips through the exported video calls and checks return codes, texture
 * pixels and lock counts. Time comes from a test clock, so a render at a given millisecond asks
 * for a known frame, and the frame's colour tells which picture was drawn. Starting a video fills
 * the ring at once; frames beyond it come from the read-ahead thread, so tests poll for them with
 * WaitFor or let the render wait through ZLV_SetFrameWait.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "video/tests/video_fixture.h"
#include "video/video_object.h"

namespace videotest {
namespace {

// The handle from ZLV_InitVideo is a Video pointer, so the cast reaches ring fields that ZLV_Info
// does not carry.
const Video& Internals(void* v) { return *static_cast<Video*>(v); }

ZLV_Info Info(void* v) {
  ZLV_Info info{};
  EXPECT_EQ(ZLV_GetVideoInfos(v, &info), 0);
  return info;
}

TEST_F(VideoTest, RedFrameDecodesToRedAtTheTopLeft) {
  datakit::ZlfClip clip;
  clip.framesPerSecond = 10;
  clip.frames.push_back(datakit::FlatJpegFrame(16, 8, 0xFFFF0000));
  void* v = OpenAndStart(datakit::WriteZlf(clip), ZLV_FLAGS_GAME);
  ASSERT_EQ(RenderAt(v, 0), ZLV_FRAME_DRAWN);
  for (int y = 0; y < kTexHeight; ++y) {
    for (int x = 0; x < kTexPitchPixels; ++x) {
      const uint32_t want = (x < 16 && y < 8) ? 0xFFFF0000u : kUntouched;
      ASSERT_EQ(texture_[static_cast<size_t>(y) * kTexPitchPixels + x], want) << x << "," << y;
    }
  }
  EXPECT_EQ(lastFlags_(), PRS_LOCK_WRITE);
  EXPECT_EQ(lockCount_(), 1);
  EXPECT_EQ(unlockCount_(), 1);
}

TEST_F(VideoTest, FrameBiggerThanTheTextureIsClipped) {
  datakit::ZlfClip clip;
  clip.framesPerSecond = 10;
  clip.frames.push_back(datakit::FlatJpegFrame(64, 48, 0xFF0000FF));
  void* v = OpenAndStart(datakit::WriteZlf(clip), ZLV_FLAGS_GAME);
  ASSERT_EQ(RenderAt(v, 0), ZLV_FRAME_DRAWN);
  for (int y = 0; y < kTexHeight; ++y) {
    for (int x = 0; x < kTexPitchPixels; ++x) {
      // DecodeInto limits the width to the smaller of the lock's width and a quarter of its byte
      // pitch, so the row padding from kTexWidth on stays untouched.
      const uint32_t want = x < kTexWidth ? 0xFF0000FFu : kUntouched;
      ASSERT_EQ(Pixel(x, y), want) << x << "," << y;
    }
  }
}

TEST_F(VideoTest, RingSizeAndFrameTime) {
  // Slots round down before the limits apply: 1050 x 25 / 1000 = 26, 1050 x 2 / 1000 = 2 is raised
  // to 3, and a buffer of -5 counts as 250, giving 250 x 30 / 1000 = 7. The product 0x7FFFFFFF x
  // 120 does not fit in 32 bits.
  struct Case {
    uint32_t fps;
    int buffer;
    int32_t slots;
    int32_t msPerFrame;
  } cases[] = {
      {25, 1050, 26, 40},
      {2, 1050, 3, 500},
      {10, 1050, 10, 100},
      {1, 1050, 3, 1000},
      {25, 0, 6, 40},     // at least 250 ms
      {120, 250, 30, 8},  // 1000 / 120 rounds down
      {120, 0x7FFFFFFF, kMaxRingSlots, 8},
      {30, -5, 7, 33},
  };
  for (const Case& c : cases) {
    void* v = Open(Clip(2, c.fps), c.buffer);
    ASSERT_NE(v, nullptr) << c.fps;
    EXPECT_EQ(Internals(v).ringSize, c.slots) << c.fps << " " << c.buffer;
    EXPECT_EQ(Internals(v).msPerFrame, c.msPerFrame) << c.fps;
    EXPECT_EQ(Internals(v).ringDuration, c.slots * c.msPerFrame);
  }
}

TEST_F(VideoTest, FramesComeDueByElapsedTime) {
  // 10 frames a second, all in the ring from the start.
  void* v = OpenAndStart(Clip(8, 10), ZLV_FLAG_REDRAW);
  // Elapsed time is divided by 100 ms and rounded down, so 99 is frame 0 and 799 is frame 7. The
  // redraw flag matters at 99, where frame 0 is asked for a second time.
  struct Step {
    uint32_t ms;
    uint32_t frame;
  } steps[] = {{0, 0}, {99, 0}, {100, 1}, {250, 2}, {399, 3}, {400, 4}, {799, 7}};
  for (const Step& s : steps) {
    ClearTexture();
    ASSERT_EQ(RenderAt(v, s.ms), ZLV_FRAME_DRAWN) << s.ms;
    EXPECT_EQ(Pixel(0, 0), FrameColour(s.frame)) << s.ms;
    EXPECT_EQ(Info(v).currentFrame, static_cast<int32_t>(s.frame));
  }
}

TEST_F(VideoTest, SameFrameAgainDependsOnTheRedrawFlag) {
  void* plain = OpenAndStart(Clip(8, 10), 0);
  EXPECT_EQ(RenderAt(plain, 10), ZLV_FRAME_DRAWN);
  ClearTexture();
  // Frame 0 is already current, so skipped is 0 - 0 - 1 = -1, and without the redraw flag the
  // render returns before it locks. The count of 0 also relies on ClearTexture resetting the lock
  // counters.
  EXPECT_EQ(RenderAt(plain, 90), ZLV_FRAME_UNCHANGED);
  EXPECT_EQ(lockCount_(), 0);
  EXPECT_EQ(Pixel(0, 0), kUntouched);

  void* redraw = OpenAndStart(Clip(8, 10), ZLV_FLAGS_GAME);
  EXPECT_EQ(RenderAt(redraw, 10), ZLV_FRAME_DRAWN);
  ClearTexture();
  EXPECT_EQ(RenderAt(redraw, 90), ZLV_FRAME_DRAWN);
  EXPECT_EQ(lockCount_(), 1);
  EXPECT_EQ(Pixel(0, 0), FrameColour(0));
}

TEST_F(VideoTest, FallingBehindCountsDroppedFrames) {
  struct Case {
    uint32_t secondFrame;
    int32_t dropped;
  } cases[] = {{1, 0}, {2, 1}, {3, 2}, {7, 6}};
  for (const Case& c : cases) {
    void* v = OpenAndStart(Clip(10, 10), ZLV_FLAGS_GAME);
    ASSERT_EQ(RenderAt(v, 0), ZLV_FRAME_DRAWN);
    // Frame 7 after frame 0 drops 7 - 0 - 1 = 6. The first render drops none, as the current frame
    // starts at -1.
    ASSERT_EQ(RenderAt(v, 100 * c.secondFrame), ZLV_FRAME_DRAWN);
    EXPECT_EQ(Info(v).droppedFrames, c.dropped) << c.secondFrame;
    ZLV_CloseVideo(v);
    Forget(v);
  }
}

TEST_F(VideoTest, FrameNotLoadedYetLeavesTheTextureAndThenComes) {
  // 40 frames at 10 a second with a ring of 3: frame 10 needs the read-ahead thread, which
  // loads only once a render has asked for a later frame.
  void* v = OpenAndStart(Clip(40, 10), ZLV_FLAGS_GAME, 250);
  ASSERT_EQ(Internals(v).ringSize, 3);
  // Frame 10 belongs in slot 10 % 3 = 1, which the start loaded with frame 1. Its time of 100 is
  // not the due 1000, so the render fails before locking.
  EXPECT_EQ(RenderAt(v, 1000), ZLV_FRAME_FAILED);
  EXPECT_EQ(lockCount_(), 0);
  EXPECT_EQ(Pixel(0, 0), kUntouched);
  EXPECT_EQ(Info(v).currentFrame, 10);
  // The failed render already made 10 the current frame, so a retry asks for the same frame again
  // and reports it drawn only because the game flags include redraw.
  ASSERT_TRUE(WaitFor([&] { return RenderAt(v, 1000) == ZLV_FRAME_DRAWN; }));
  EXPECT_EQ(Pixel(0, 0), FrameColour(10));
  // The thread keeps up as the clock moves on.
  for (uint32_t f = 11; f < 40; ++f) {
    ASSERT_TRUE(WaitFor([&] { return RenderAt(v, 100 * f) == ZLV_FRAME_DRAWN; })) << f;
    EXPECT_EQ(Pixel(0, 0), FrameColour(f));
  }
}

// For replays a render can wait for the read-ahead thread: the frame that is due is drawn at
// once, however far ahead of the ring it lies, and so is the end of the video.
TEST_F(VideoTest, WaitingForTheDueFrameDrawsItAtOnce) {
  ZLV_SetFrameWait(1);
  void* v = OpenAndStart(Clip(40, 10), ZLV_FLAGS_GAME, 250);
  ASSERT_EQ(Internals(v).ringSize, 3);
  // No polling is needed: the render first makes f the current frame, which moves the reader's
  // window, then sleeps in 1 ms steps until the slot carries the due time.
  for (uint32_t f : {10u, 11u, 25u, 39u}) {
    EXPECT_EQ(RenderAt(v, 100 * f), ZLV_FRAME_DRAWN) << f;
    EXPECT_EQ(Pixel(0, 0), FrameColour(f)) << f;
  }
  EXPECT_EQ(RenderAt(v, 100 * 45), ZLV_FRAME_END);
  EXPECT_EQ(Pixel(0, 0), FrameColour(39));
  // The switch is one global for the whole process. Left on, it would make later tests that expect
  // ZLV_FRAME_FAILED for an unloaded frame wait and draw it instead.
  ZLV_SetFrameWait(0);
}

TEST_F(VideoTest, EndOfANonLoopingVideoKeepsTheLastFrame) {
  // Ring of 10 over 3 frames: the start already finds the end.
  void* game = OpenAndStart(Clip(3, 10), ZLV_FLAGS_GAME);
  EXPECT_EQ(RenderAt(game, 0), ZLV_FRAME_DRAWN);
  EXPECT_EQ(RenderAt(game, 250), ZLV_FRAME_DRAWN);
  ClearTexture();
  // 300 ms asks for frame 3 of a 3-frame video; as the end flag is set, the render falls back to
  // frame 2 and redraws it.
  EXPECT_EQ(RenderAt(game, 300), ZLV_FRAME_END);
  EXPECT_EQ(Pixel(0, 0), FrameColour(2));
  EXPECT_EQ(RenderAt(game, 60000), ZLV_FRAME_END);
  EXPECT_EQ(Info(game).currentFrame, 2);

  void* plain = OpenAndStart(Clip(3, 10), 0);
  EXPECT_EQ(RenderAt(plain, 200), ZLV_FRAME_DRAWN);
  ClearTexture();
  EXPECT_EQ(RenderAt(plain, 300), ZLV_FRAME_END);
  EXPECT_EQ(Pixel(0, 0), kUntouched);
}

TEST_F(VideoTest, EndFoundByTheThread) {
  void* v = OpenAndStart(Clip(6, 10), ZLV_FLAGS_GAME, 250);
  ASSERT_EQ(Internals(v).ringSize, 3);
  EXPECT_EQ(RenderAt(v, 0), ZLV_FRAME_DRAWN);
  ASSERT_TRUE(WaitFor([&] { return RenderAt(v, 500) == ZLV_FRAME_DRAWN; }));
  // Past the last frame: not loaded until the thread has found the end, then the end.
  ASSERT_TRUE(WaitFor([&] { return RenderAt(v, 900) == ZLV_FRAME_END; }));
  // Frame 5 sits in slot 5 % 3 = 2 and is still there, because reading past the end sets the flag
  // instead of loading a slot.
  EXPECT_EQ(Pixel(0, 0), FrameColour(5));
}

TEST_F(VideoTest, LoopingCountsOnAndReadsTheFileAgain) {
  void* v = OpenAndStart(Clip(3, 10), ZLV_FLAG_LOOP | ZLV_FLAG_REDRAW);
  // A ring longer than a looping video holds its pictures more than once: slots 0 to 9 get
  // pictures 0, 1, 2, 0, 1 and so on.
  ASSERT_EQ(Internals(v).ringSize, 10);
  EXPECT_EQ(RenderAt(v, 400), ZLV_FRAME_DRAWN);  // frame 4 is picture 1
  EXPECT_EQ(Pixel(0, 0), FrameColour(1));
  EXPECT_EQ(Info(v).currentFrame, 4);
  // Slot 15 % 10 = 5 was loaded with frame 5, due at 500 ms. Comparing times keeps a picture from
  // an earlier loop from passing as the due one.
  EXPECT_EQ(RenderAt(v, 1500), ZLV_FRAME_FAILED);  // frame 15 is not in the ring yet
  ASSERT_TRUE(WaitFor([&] { return RenderAt(v, 1500) == ZLV_FRAME_DRAWN; }));
  EXPECT_EQ(Pixel(0, 0), FrameColour(0));
  EXPECT_EQ(Info(v).currentFrame, 15);
}

TEST_F(VideoTest, RestartBeginsAgainFromTheFirstFrame) {
  void* v = OpenAndStart(Clip(6, 10), ZLV_FLAGS_GAME, 250);
  EXPECT_EQ(RenderAt(v, 0), ZLV_FRAME_DRAWN);
  ASSERT_TRUE(WaitFor([&] { return RenderAt(v, 900) == ZLV_FRAME_END; }));
  for (int round = 0; round < 3; ++round) {
    // ZLV_StartVideo takes its start time from this clock, so 5000 and 5200 are 0 and 200 ms into
    // the video.
    g_Now = 5000;
    ASSERT_EQ(ZLV_StartVideo(v, ZLV_FLAGS_GAME, 0), 0);
    const ZLV_Info info = Info(v);
    // A current frame left over from the last play would hold the video there, since a render
    // never goes back to a lower number.
    EXPECT_EQ(info.currentFrame, -1);
    EXPECT_EQ(info.droppedFrames, 0);
    EXPECT_FALSE(Internals(v).ended.load());
    ClearTexture();
    g_Now = 5000;
    EXPECT_EQ(ZLV_RenderVideoFrame(v, nullptr), ZLV_FRAME_DRAWN);
    EXPECT_EQ(Pixel(0, 0), FrameColour(0));
    g_Now = 5200;
    EXPECT_EQ(ZLV_RenderVideoFrame(v, nullptr), ZLV_FRAME_DRAWN);
    EXPECT_EQ(Pixel(0, 0), FrameColour(2));
  }
}

TEST_F(VideoTest, ClockGoingBackKeepsTheCurrentFrame) {
  void* v = OpenAndStart(Clip(8, 10), ZLV_FLAGS_GAME);
  EXPECT_EQ(RenderAt(v, 500), ZLV_FRAME_DRAWN);
  // The elapsed time turns negative, is raised to frame 0 and then to the current frame 5, whose
  // slot still holds its picture.
  g_Now = 100;  // before the start
  EXPECT_EQ(ZLV_RenderVideoFrame(v, nullptr), ZLV_FRAME_DRAWN);
  EXPECT_EQ(Pixel(0, 0), FrameColour(5));
}

// A failed lock draws nothing and touches nothing; the result is a frame's, as callers look only
// for the end.
TEST_F(VideoTest, FailedLockDrawsNothingAndStillReportsTheEnd) {
  void* v = OpenAndStart(Clip(3, 10), ZLV_FLAGS_GAME);
  failLock_(1);
  EXPECT_EQ(RenderAt(v, 0), ZLV_FRAME_DRAWN);
  EXPECT_EQ(Pixel(0, 0), kUntouched);
  EXPECT_EQ(unlockCount_(), 0);
  EXPECT_EQ(RenderAt(v, 500), ZLV_FRAME_END);  // the end still shows
  failLock_(0);
  EXPECT_EQ(RenderAt(v, 500), ZLV_FRAME_END);
  EXPECT_EQ(Pixel(0, 0), FrameColour(2));
}

TEST_F(VideoTest, UndecodableFrameFailsAndUnlocks) {
  datakit::ZlfClip clip;
  clip.framesPerSecond = 10;
  clip.frames.push_back(datakit::Bytes{'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'});
  auto half = datakit::FlatJpegFrame(8, 8, 0xFFFF0000);
  half.resize(half.size() / 2);
  clip.frames.push_back(half);
  void* v = OpenAndStart(datakit::WriteZlf(clip), ZLV_FLAGS_GAME);
  // Opening checks offsets and sizes but not JPEG content, so both bad frames reach the ring and
  // fail only in the decoder, after the texture is locked.
  EXPECT_EQ(RenderAt(v, 0), ZLV_FRAME_FAILED);
  EXPECT_EQ(RenderAt(v, 100), ZLV_FRAME_FAILED);
  EXPECT_EQ(lockCount_(), 2);
  EXPECT_EQ(unlockCount_(), 2);
}

TEST_F(VideoTest, FrameCutOffAfterOpeningIsNeverShown) {
  // Noisy frames, so that the cut frame lies well past what a read buffer holds.
  datakit::ZlfClip clip;
  clip.framesPerSecond = 10;
  uint32_t noise = 1;
  for (int i = 0; i < 3; ++i) {
    std::vector<uint32_t> pixels(64 * 64);
    for (uint32_t& p : pixels) p = noise = noise * 1664525u + 1013904223u;
    clip.frames.push_back(datakit::JpegFrame(64, 64, pixels, 100));
  }
  const datakit::Bytes bytes = datakit::WriteZlf(clip);
  ASSERT_GT(clip.frames[0].size() + clip.frames[1].size(), 16384u);
  const std::string path = Write(bytes);
  // The index is checked against the full length here, so the later cut shows up only when the
  // frame is read.
  void* v = ZLV_InitVideo(path.c_str(), 0, 1050);
  ASSERT_NE(v, nullptr);
  videos_.push_back(v);
  // The file loses its last frame between opening and starting.
  std::filesystem::resize_file(path, bytes.size() - 10);
  g_Now = kStart;
  ASSERT_EQ(ZLV_StartVideo(v, ZLV_FLAGS_GAME, 0), 0);
  EXPECT_EQ(RenderAt(v, 100), ZLV_FRAME_DRAWN);
  ClearTexture();
  // The short read leaves the slot's time at kSlotEmpty, which does not match the due 200.
  EXPECT_EQ(RenderAt(v, 200), ZLV_FRAME_FAILED);
  EXPECT_EQ(Pixel(0, 0), kUntouched);
  EXPECT_EQ(RenderAt(v, 900), ZLV_FRAME_FAILED);  // the end is the cut frame's, which never came
}

TEST_F(VideoTest, InfoReportsHeaderFlagsAndFrames) {
  datakit::ZlfClip clip;
  clip.framesPerSecond = 25;
  clip.otherWords[0] = 11;
  clip.otherWords[1] = 22;
  clip.otherWords[2] = 55;
  clip.otherWords[3] = 66;
  clip.otherWords[4] = 77;
  for (int i = 0; i < 4; ++i) clip.frames.push_back(datakit::FlatJpegFrame(8, 8, FrameColour(i)));
  void* v = OpenAndStart(datakit::WriteZlf(clip), ZLV_FLAG_REDRAW);
  EXPECT_EQ(RenderAt(v, 0), ZLV_FRAME_DRAWN);
  EXPECT_EQ(RenderAt(v, 120), ZLV_FRAME_DRAWN);  // frame 3, two dropped
  const ZLV_Info info = Info(v);
  // Words 3 and 4 hold the frame rate and count; the five otherWords fill words 1, 2, 5, 6 and 7
  // in that order.
  const uint32_t words[8] = {0x30314C5A, 11, 22, 25, 4, 55, 66, 77};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(info.header[i], words[i]) << i;
  EXPECT_EQ(info.flags, static_cast<uint32_t>(ZLV_FLAG_REDRAW | ZLV_FLAG_STARTED));
  EXPECT_EQ(info.currentFrame, 3);
  EXPECT_EQ(info.droppedFrames, 2);
  EXPECT_EQ(ZLV_GetVideoInfos(v, nullptr), 1);
}

TEST_F(VideoTest, NullHandlesAreHarmless) {
  ZLV_Info info{};
  EXPECT_EQ(ZLV_StartVideo(nullptr, 6, 0), 1);
  EXPECT_EQ(ZLV_RenderVideoFrame(nullptr, nullptr), ZLV_FRAME_FAILED);
  EXPECT_EQ(ZLV_GetVideoInfos(nullptr, &info), 1);
  ZLV_CloseVideo(nullptr);
  EXPECT_EQ(ZLV_InitVideo(nullptr, 0, 1050), nullptr);
  EXPECT_EQ(ZLV_InitVideo("", 0, 1050), nullptr);
  EXPECT_EQ(ZLV_InitVideo(scratch_.File("missing.zlf").c_str(), 0, 1050), nullptr);
}

TEST_F(VideoTest, ClosingWhileTheThreadWorks) {
  for (int i = 0; i < 20; ++i) {
    // Frames last 8 ms and the ring has 30 slots, so the renders range from frame 0 to frame 87
    // (703 ms), inside and beyond the ring. A looping video has no end at which reading stops, so
    // closing must join the thread before file and ring are deleted.
    void* v = OpenAndStart(Clip(30, 120), ZLV_FLAG_LOOP, 250);
    RenderAt(v, static_cast<uint32_t>(i * 37));
    ZLV_CloseVideo(v);
    Forget(v);
  }
}

}  // namespace
}  // namespace videotest
