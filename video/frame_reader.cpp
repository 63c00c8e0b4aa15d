// The frame reader and the read-ahead thread that keeps the ring filled.
#include <algorithm>
#include <chrono>
#include <new>
#include <system_error>

#include "video/include/zelluva.h"
#include "video/video_object.h"

// The product is formed in 64 bits and rounds down: 1050 ms at 10 frames per second gives 10
// slots. A buffer of 0 is raised to 250 ms, which gives 2, and the clamp makes it 3.
int32_t Video_RingSize(int bufferMilliseconds, uint32_t framesPerSecond) {
  const int64_t ms = std::max(bufferMilliseconds, kMinRingMilliseconds);
  const int64_t slots = ms * framesPerSecond / 1000;
  return static_cast<int32_t>(std::clamp<int64_t>(slots, kMinRingSlots, kMaxRingSlots));
}

// k keeps counting across loops while p is the picture in the file: with 4 pictures, k = 5 reads
// picture 1. A failed allocation or read leaves the slot marked empty.
void Video_ReadFrame(Video& v, int32_t s, int32_t k) {
  if (v.ended.load(std::memory_order_acquire)) return;
  const uint32_t n = v.file.frameCount();
  const uint32_t p = static_cast<uint32_t>(k) % n;
  if (p == 0 && k != 0 && (v.flags.load(std::memory_order_relaxed) & ZLV_FLAG_LOOP) == 0) {
    v.ended.store(true, std::memory_order_release);
    return;
  }
  RingSlot& slot = v.ring[s];
  slot.time.store(kSlotEmpty, std::memory_order_release);
  const uint32_t size = v.file.entry(p).size;
  slot.size = 0;
  slot.data.reset(new (std::nothrow) uint8_t[size]);
  if (!slot.data || !v.file.ReadFrame(p, slot.data.get())) return;
  slot.size = size;
  // Stored last, with release, so a thread that acquires this time also sees the size and bytes.
  slot.time.store(static_cast<uint32_t>(k) * static_cast<uint32_t>(v.msPerFrame),
                  std::memory_order_release);
}

namespace {

void ReadAhead(Video* v) {
  const auto halfFrame = std::chrono::milliseconds(v->msPerFrame / 2);
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(v->wakeMutex);
      v->wake.wait_for(lock, halfFrame, [v] { return v->stop.load(); });
    }
    if (v->stop.load()) return;
    // With 10 slots and frame 5 current the target is 14, so frames 5 to 14 fill the ring without
    // overwriting slot 5.
    const int32_t target = std::max(0, v->currentFrame.load() + v->ringSize - 1);
    v->loadTarget.store(target);
    while (v->lastLoaded.load() < target) {
      if (v->stop.load()) return;
      const int32_t k = v->lastLoaded.load() + 1;
      // Advanced before the read, so a frame that fails is passed over, not retried.
      v->lastLoaded.store(k);
      Video_ReadFrame(*v, k % v->ringSize, k);
    }
  }
}

}  // namespace

bool Video_StartReader(Video& v) {
  v.stop.store(false);
  try {
    v.thread = std::thread(ReadAhead, &v);
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void Video_StopReader(Video& v) {
  if (!v.thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(v.wakeMutex);
    // Set under the mutex so the notify cannot fall between the thread's check and its sleep.
    v.stop.store(true);
  }
  v.wake.notify_all();
  v.thread.join();
  v.stop.store(false);
}
