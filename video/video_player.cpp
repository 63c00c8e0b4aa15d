// The exported calls of one video: open, start, render, close, report.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <thread>

#include "platform/jpeg/jpeg.h"
#include "video/include/zelluva.h"
#include "video/renderer_names.h"
#include "video/video_clock.h"
#include "video/video_object.h"

namespace {

Video* AsVideo(void* handle) { return static_cast<Video*>(handle); }

// Decodes the slot's picture into the locked pixels, clipped to the lock. True when decoded.
bool DecodeInto(const RingSlot& slot, const TextureLockInfo& lock) {
  JpegProperties props;
  if (jpg_Init(&props) != JpegResult::kOk) {
    jpg_Free(&props);
    return false;
  }
  props.data = slot.data.get();
  props.size = slot.size;
  bool ok = jpg_ReadParams(&props) == JpegResult::kOk;
  if (ok) {
    props.pixels = lock.pixels;
    props.outWidth = std::min(lock.width, lock.pitch / 4);
    props.outHeight = lock.height;
    props.outPitch = lock.pitch;
    ok = lock.pixels != nullptr && props.outWidth > 0 && props.outHeight > 0 &&
         jpg_ReadImage(&props) == JpegResult::kOk;
  }
  jpg_Free(&props);
  return ok;
}

// On a replay's clock the frame shown must not depend on how far the read-ahead thread has
// come: wait, up to a limit, until it has read the due frame or the end.
void WaitForFrame(Video* v, int32_t f) {
  const int32_t n = static_cast<int32_t>(v->file.frameCount());
  const uint32_t due = static_cast<uint32_t>(f) * static_cast<uint32_t>(v->msPerFrame);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(kFrameWaitSeconds);
  if (f > v->currentFrame.load()) v->currentFrame.store(f);  // the reader reads ahead of it
  while (std::chrono::steady_clock::now() < limit) {
    if (v->ring[f % v->ringSize].time.load(std::memory_order_acquire) == due) return;
    if (f >= n && v->ended.load(std::memory_order_acquire)) return;
    v->wake.notify_all();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

extern "C" {

ZELLUVA_API void* ZLV_InitVideo(const char* path, int unused, int bufferMilliseconds) {
  Video* v = new (std::nothrow) Video;
  if (v == nullptr) return nullptr;
  if (v->file.Open(path) != ZlfResult::kOk) {
    delete v;
    return nullptr;
  }
  const uint32_t fps = v->file.framesPerSecond();
  v->ringSize = Video_RingSize(bufferMilliseconds, fps);
  v->msPerFrame = static_cast<int32_t>(1000 / fps);
  v->ringDuration = v->msPerFrame * v->ringSize;
  v->ring.reset(new (std::nothrow) RingSlot[static_cast<size_t>(v->ringSize)]);
  if (!v->ring) {
    delete v;
    return nullptr;
  }
  v->ended.store(false);
  return v;
}

ZELLUVA_API int ZLV_StartVideo(void* video, int flags, int unused) {
  Video* v = AsVideo(video);
  if (v == nullptr) return 1;
  // A restart begins from nothing: the old reader ends before the ring is loaded again.
  Video_StopReader(*v);
  v->ended.store(false);
  for (int32_t s = 0; s < v->ringSize; ++s) v->ring[s].time.store(kSlotEmpty);
  // The flags come first: loading the ring already needs the loop flag when the ring is
  // longer than the video.
  v->flags.store(static_cast<uint32_t>(flags) | ZLV_FLAG_STARTED);
  for (int32_t s = 0; s < v->ringSize; ++s) Video_ReadFrame(*v, s, s);
  v->lastLoaded.store(v->ringSize - 1);
  v->loadTarget.store(0);
  v->currentFrame.store(-1);
  v->droppedFrames = 0;
  if (!Video_StartReader(*v)) return 1;
  v->startTime = Video_Now();
  return 0;
}

ZELLUVA_API int ZLV_RenderVideoFrame(void* video, TextureHandle texture) {
  Video* v = AsVideo(video);
  if (v == nullptr) return ZLV_FRAME_FAILED;
  const int32_t elapsed = static_cast<int32_t>(Video_Now() - v->startTime);
  int32_t f = std::max(0, elapsed / v->msPerFrame);
  const int32_t current = v->currentFrame.load();
  // A clock that went back never asks for a frame before the current one: the reader may
  // already be refilling its slot.
  f = std::max(f, current);
  if (Video_WaitsForFrames()) WaitForFrame(v, f);
  const int32_t n = static_cast<int32_t>(v->file.frameCount());
  bool atEnd = false;
  if (f >= n && v->ended.load(std::memory_order_acquire)) {
    atEnd = true;
    f = n - 1;
  }

  const RingSlot& slot = v->ring[f % v->ringSize];
  if (slot.time.load(std::memory_order_acquire) !=
      static_cast<uint32_t>(f) * static_cast<uint32_t>(v->msPerFrame)) {
    v->currentFrame.store(f);
    return ZLV_FRAME_FAILED;
  }
  const int32_t skipped = f - current - 1;
  if (skipped > 0) v->droppedFrames += skipped;
  const int done = atEnd ? ZLV_FRAME_END : ZLV_FRAME_DRAWN;
  if (skipped < 0 && (v->flags.load() & ZLV_FLAG_REDRAW) == 0) {
    v->currentFrame.store(f);
    return atEnd ? ZLV_FRAME_END : ZLV_FRAME_UNCHANGED;
  }

  TextureLockInfo lock{};
  if (!Video_LockTexture(texture, &lock, PRS_LOCK_WRITE)) {
    // Callers keep the last picture; they look only for the end.
    v->currentFrame.store(f);
    return done;
  }
  const bool decoded = DecodeInto(slot, lock);
  Video_UnlockTexture(texture);
  v->currentFrame.store(f);
  return decoded ? done : ZLV_FRAME_FAILED;
}

ZELLUVA_API void ZLV_CloseVideo(void* video) {
  Video* v = AsVideo(video);
  if (v == nullptr) return;
  Video_StopReader(*v);
  v->file.Close();
  delete v;
}

ZELLUVA_API int ZLV_GetVideoInfos(void* video, ZLV_Info* info) {
  const Video* v = AsVideo(video);
  if (v == nullptr || info == nullptr) return 1;
  std::memcpy(info->header, v->file.header(), sizeof info->header);
  info->flags = v->flags.load();
  info->currentFrame = v->currentFrame.load();
  info->droppedFrames = v->droppedFrames;
  return 0;
}

}  // extern "C"
