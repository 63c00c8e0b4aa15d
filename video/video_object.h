// One opened video: the checked file, the frame ring the read-ahead thread fills and the
// render call reads, and the play state.
//
// The ring needs no lock. A slot's time word is set to kSlotEmpty before its data is
// replaced and to the frame's time only once data and size are complete (release); the render
// call uses a slot only when its time word (acquire) equals the due frame's time. The thread
// loads at most up to current frame + ring size - 1, so it never refills the slot of a frame
// that is being decoded.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "video/zlf_file.h"

inline constexpr uint32_t kSlotEmpty = 0xFFFFFFFF;  // the time word -1: empty, filling or failed
inline constexpr int kMinRingMilliseconds = 250;
inline constexpr int kMinRingSlots = 3;
inline constexpr int kMaxRingSlots = 1024;
// How long a render on a caller's clock waits for the reader (a stuck file must not hang it).
inline constexpr int kFrameWaitSeconds = 2;

struct RingSlot {
  std::atomic<uint32_t> time{kSlotEmpty};
  uint32_t size = 0;
  std::unique_ptr<uint8_t[]> data;
};

struct Video {
  ZlfFile file;
  std::atomic<uint32_t> flags{0};
  std::atomic<int32_t> loadTarget{0};  // the thread loads up to this frame number
  std::atomic<int32_t> lastLoaded{-1};
  int32_t droppedFrames = 0;
  uint32_t startTime = 0;
  int32_t msPerFrame = 0;
  int32_t ringDuration = 0;
  int32_t ringSize = 0;
  std::unique_ptr<RingSlot[]> ring;
  std::atomic<bool> ended{false};         // a non-looping video was asked for a frame past its last
  std::atomic<int32_t> currentFrame{-1};  // the frame the last render call handled

  std::thread thread;
  std::atomic<bool> stop{false};
  std::mutex wakeMutex;  // only for the thread's timed sleep, so a stop ends it at once
  std::condition_variable wake;
};

// Ring size for a buffer of the given milliseconds: max(ms, 250) x fps / 1000, 3 to 1024.
int32_t Video_RingSize(int bufferMilliseconds, uint32_t framesPerSecond);

// Reads absolute frame number k (counting on across loops) into ring slot s. At the end of a
// non-looping video it sets the end flag instead.
void Video_ReadFrame(Video& v, int32_t s, int32_t k);

// Starts the read-ahead thread; false when it cannot be created.
bool Video_StartReader(Video& v);
// Stops and joins the read-ahead thread, if there is one.
void Video_StopReader(Video& v);
