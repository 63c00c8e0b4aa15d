// Test support for the video library: clips written with the data kit, the renderer stand-in
// with a texture the test owns, and a clock the test moves.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/library.h"
#include "platform/window/message_box.h"
#include "tools/datakit/zlf_writer.h"
#include "tools/testkit/scratch_folder.h"
#include "video/include/zelluva.h"

namespace videotest {

// Distinct flat colours, one per frame number.
inline uint32_t FrameColour(uint32_t p) {
  static const uint32_t kColours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00,
                                      0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF, 0xFF000000};
  return kColours[p % 8];
}

// A clip of frameCount flat frames of width x height, frame p in FrameColour(p).
inline datakit::Bytes Clip(uint32_t frameCount, uint32_t fps, int width = 8, int height = 8) {
  datakit::ZlfClip clip;
  clip.framesPerSecond = fps;
  for (uint32_t p = 0; p < frameCount; ++p) {
    clip.frames.push_back(datakit::FlatJpegFrame(width, height, FrameColour(p)));
  }
  return datakit::WriteZlf(clip);
}

inline std::atomic<uint32_t> g_Now{0};
inline uint32_t FakeNow() { return g_Now.load(); }

// Waits for the condition (the read-ahead thread's work), with a generous guard.
template <typename Condition>
bool WaitFor(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The renderer stand-in, bound, with a 32 x 16 texture whose rows have 8 pixels of padding.
class VideoTest : public ::testing::Test {
 protected:
  static constexpr int kTexWidth = 32;
  static constexpr int kTexHeight = 16;
  static constexpr int kTexPitchPixels = 40;
  static constexpr uint32_t kUntouched = 0x5A5A5A5A;
  static constexpr uint32_t kStart = 1000;  // the clock at every start

  void SetUp() override {
    library_ = win_LoadLibrary(ZW_VIDEO_RENDERER);
    ASSERT_NE(library_, nullptr);
    ASSERT_EQ(ZLV_Init(library_), 0);
    setTexture_ = reinterpret_cast<void (*)(uint8_t*, int, int, int)>(
        win_GetProcAddress(library_, "fake_SetTexture"));
    failLock_ = reinterpret_cast<void (*)(int)>(win_GetProcAddress(library_, "fake_FailLock"));
    lockCount_ = reinterpret_cast<int (*)()>(win_GetProcAddress(library_, "fake_LockCount"));
    unlockCount_ = reinterpret_cast<int (*)()>(win_GetProcAddress(library_, "fake_UnlockCount"));
    lastFlags_ = reinterpret_cast<int (*)()>(win_GetProcAddress(library_, "fake_LastLockFlags"));
    ASSERT_TRUE(setTexture_ && failLock_ && lockCount_ && unlockCount_ && lastFlags_);
    ClearTexture();
    g_Now = kStart;
    ZLV_SetClock(FakeNow);
  }
  void TearDown() override {
    for (void* v : videos_) ZLV_CloseVideo(v);
    ZLV_SetClock(nullptr);
    ZLV_ShutDown();
    if (setTexture_) setTexture_(nullptr, 0, 0, 0);
    win_FreeLibrary(library_);
  }

  void ClearTexture() {
    texture_.assign(static_cast<size_t>(kTexPitchPixels) * kTexHeight, kUntouched);
    setTexture_(reinterpret_cast<uint8_t*>(texture_.data()), kTexWidth, kTexHeight,
                kTexPitchPixels * 4);
  }
  uint32_t Pixel(int x, int y) const {
    return texture_[static_cast<size_t>(y) * kTexPitchPixels + x];
  }

  std::string Write(const datakit::Bytes& bytes, const std::string& name = "clip.zlf") {
    const std::string path = scratch_.File(name);
    std::string error;
    EXPECT_TRUE(datakit::WriteFileAtomic(path, bytes, &error)) << error;
    return path;
  }
  // Opens (and closes at the end of the test).
  void* Open(const datakit::Bytes& bytes, int bufferMilliseconds = 1050) {
    void* v = ZLV_InitVideo(Write(bytes).c_str(), 0, bufferMilliseconds);
    if (v != nullptr) videos_.push_back(v);
    return v;
  }
  void* OpenAndStart(const datakit::Bytes& bytes, int flags, int bufferMilliseconds = 1050) {
    void* v = Open(bytes, bufferMilliseconds);
    EXPECT_NE(v, nullptr);
    if (v != nullptr) {
      g_Now = kStart;
      EXPECT_EQ(ZLV_StartVideo(v, flags, 0), 0);
    }
    return v;
  }
  // Renders at the given milliseconds after the start.
  int RenderAt(void* v, uint32_t ms) {
    g_Now = kStart + ms;
    return ZLV_RenderVideoFrame(v, reinterpret_cast<TextureHandle>(0x100));
  }
  void Forget(void* v) { std::erase(videos_, v); }

  testkit::ScratchFolder scratch_;
  WinLibrary library_ = nullptr;
  std::vector<uint32_t> texture_;
  std::vector<void*> videos_;
  void (*setTexture_)(uint8_t*, int, int, int) = nullptr;
  void (*failLock_)(int) = nullptr;
  int (*lockCount_)() = nullptr;
  int (*unlockCount_)() = nullptr;
  int (*lastFlags_)() = nullptr;
};

}  // namespace videotest
