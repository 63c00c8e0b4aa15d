#include "platform/display/draw_queue.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/display/display_internal.h"
#include "platform/display/display_testing.h"
#include "platform/display/span_avx2.h"
#include "platform/display/worker_pool.h"

namespace zw::display {

namespace {

constexpr int kMaxThreads = 64;
// Past this many queued primitives the work is drawn before more is queued (bounds memory).
constexpr size_t kMaxQueued = size_t(1) << 18;
// One thread draws band after band: a band whose colour and depth rows take about this much
// stays in the core's cache while its triangles are drawn.
constexpr int64_t kOneThreadBandBytes = 384 * 1024;
// Triangles past this many in a frame that reach several bands are set up in each (bounds
// memory).
constexpr uint32_t kMaxSlots = uint32_t(1) << 15;
// A scene of fewer primitives is left queued at its end: waking every worker for a handful of
// triangles costs more than the drawing (a frame ends many small scenes, one per object flush).
constexpr size_t kKickAtSceneEnd = 4096;

std::atomic<int> gThreadSetting{0};
std::atomic<int> gBandRows{0};
std::atomic<int> gBandColumns{0};
std::atomic<bool> gDirect{false};
std::atomic<uint64_t> gWorkerStarts{0};

std::vector<DrawQueue*>& Pending() {
  static std::vector<DrawQueue*> pending;
  return pending;
}

int MachineThreads() {
  static const int threads = [] {
    const int env = ThreadsFromEnvironment(std::getenv("ZW_DEVICE_THREADS"));
    if (env > 0) return env;
    const unsigned hw = std::thread::hardware_concurrency();
    return std::clamp(hw == 0 ? 1 : static_cast<int>(hw), 1, kMaxThreads);
  }();
  return threads;
}

std::unique_ptr<WorkerPool>& PoolSlot() {
  static std::unique_ptr<WorkerPool> pool;
  return pool;
}

WorkerPool& Pool() {
  auto& pool = PoolSlot();
  const int workers = ResolvedDeviceThreads() - 1;
  if (!pool || pool->Workers() != workers) {
    if (pool) pool->Wait();
    pool = std::make_unique<WorkerPool>(workers);
  }
  return *pool;
}

}  // namespace

int ThreadsFromEnvironment(const char* value) {
  if (!value || !*value) return 0;
  char* end = nullptr;
  const long n = std::strtol(value, &end, 10);
  if (*end != '\0' || n < 1) return 0;
  return static_cast<int>(std::min<long>(n, kMaxThreads));
}

int ResolvedDeviceThreads() {
  const int set = gThreadSetting.load(std::memory_order_relaxed);
  return set > 0 ? std::min(set, kMaxThreads) : MachineThreads();
}

void SetDeviceThreads(int count) {
  FinishDrawing();
  gThreadSetting.store(std::max(count, 0), std::memory_order_relaxed);
}

int DeviceThreads() { return ResolvedDeviceThreads(); }

namespace testing {
void SetDeviceBandRows(int rows) {
  FinishDrawing();
  gBandRows.store(std::max(rows, 0), std::memory_order_relaxed);
}
void SetDeviceBandColumns(int columns) {
  FinishDrawing();
  gBandColumns.store(std::max(columns, 0), std::memory_order_relaxed);
}
void SetDeviceDirect(bool on) {
  FinishDrawing();
  gDirect.store(on, std::memory_order_relaxed);
}
void SetDeviceAvx2(bool on) {
  FinishDrawing();
  raster::EnableAvx2(on);
}
uint64_t DeviceWorkerStarts() { return gWorkerStarts.load(std::memory_order_relaxed); }
}  // namespace testing

void RunClear(const ClearJob& j, int32_t top, int32_t bottom) {
  if (j.color) {
    const int32_t y0 = std::max(top, j.rc.top), y1 = std::min(bottom, j.rc.bottom);
    for (int32_t y = y0; y < y1; ++y) {
      uint8_t* p = j.pixels + static_cast<std::ptrdiff_t>(y) * j.pitch +
                   static_cast<std::ptrdiff_t>(j.rc.left) * j.bpp;
      if (j.bpp == 2) {
        auto* q = reinterpret_cast<uint16_t*>(p);
        std::fill(q, q + (j.rc.right - j.rc.left), static_cast<uint16_t>(j.raw));
      } else {
        auto* q = reinterpret_cast<uint32_t*>(p);
        std::fill(q, q + (j.rc.right - j.rc.left), j.raw);
      }
    }
  }
  if (j.depth) {
    const int32_t y0 = std::max(top, j.zrc.top), y1 = std::min(bottom, j.zrc.bottom);
    for (int32_t y = y0; y < y1; ++y) {
      uint8_t* p = j.zpixels + static_cast<std::ptrdiff_t>(y) * j.zpitch;
      if (j.zbits == 16) {
        auto* q = reinterpret_cast<uint16_t*>(p);
        std::fill(q + j.zrc.left, q + j.zrc.right, static_cast<uint16_t>(j.zfix >> 16));
      } else {
        auto* q = reinterpret_cast<uint32_t*>(p);
        std::fill(q + j.zrc.left, q + j.zrc.right, j.zfix);
      }
    }
  }
}

DrawQueue::~DrawQueue() { Finish(); }

bool DrawQueue::Enabled() { return !gDirect.load(std::memory_order_relaxed); }

void DrawQueue::Use(Surface* target, Surface* zbuffer, int32_t height) {
  if (kicked_ ||
      (!prims_.empty() && (target != target_ || zbuffer != zbuffer_ || height != height_)))
    Finish();
  if (prims_.size() >= kMaxQueued) Finish();
  if (!prims_.empty()) return;
  target_ = target;
  zbuffer_ = zbuffer;
  height_ = std::max<int32_t>(height, 1);
  const int rows = gBandRows.load(std::memory_order_relaxed);
  const int threads = ResolvedDeviceThreads();
  // Only one thread shares set-ups: a set-up made on another core costs more to fetch than to
  // make again.
  shareSetUps_ = threads == 1;
  if (rows > 0) {
    bandRows_ = rows;
  } else if (threads == 1) {
    int64_t rowBytes = 0;
    if (target) rowBytes += std::abs(target->InternalState()->pitch);
    if (zbuffer) rowBytes += std::abs(zbuffer->InternalState()->pitch);
    bandRows_ = static_cast<int32_t>(
        std::clamp<int64_t>(kOneThreadBandBytes / std::max<int64_t>(rowBytes, 1), 16, 64));
  } else {
    // About eight bands per thread, so that uneven bands still keep every thread busy; a
    // triangle set up again in each band it reaches costs less than threads waiting.
    bandRows_ = std::clamp<int32_t>(height_ / (threads * 8), 4, 32);
  }
  const size_t bands = static_cast<size_t>((height_ + bandRows_ - 1) / bandRows_);
  if (bins_.size() < bands) bins_.resize(bands);
  bandPixels_.assign(bands, 0);
  if (!registered_) {
    Pending().push_back(this);
    registered_ = true;
  }
}

uint32_t DrawQueue::AddDraw(const raster::Context& c) {
  draws_.push_back(c);
  draws_.back().pixels = 0;
  // The caller's rounding mode goes with the draw: the arithmetic of its spans rounds the same
  // on whichever thread draws it.
  roundings_.push_back(std::fegetround());
  return static_cast<uint32_t>(draws_.size() - 1);
}

void DrawQueue::Add(Prim&& p, int32_t top, int32_t bottom) {
  top = std::max(top, 0);
  bottom = std::min(bottom, height_);
  if (top >= bottom) return;
  const uint32_t index = static_cast<uint32_t>(prims_.size());
  const int32_t first = top / bandRows_, last = (bottom - 1) / bandRows_;
  p.shared = kNoSlot;
  if (shareSetUps_ && p.kind == Kind::Triangle && first != last && slotCount_ < kMaxSlots)
    p.shared = slotCount_++;
  prims_.push_back(std::move(p));
  for (int32_t b = first; b <= last; ++b) bins_[static_cast<size_t>(b)].push_back(index);
}

void DrawQueue::AddTriangle(uint32_t draw, const TLVertex& a, const TLVertex& b,
                            const TLVertex& d) {
  int32_t top, bottom;
  if (!raster::TriangleRows(draws_[draw], a, b, d, top, bottom)) return;
  Add(Prim{draw, Kind::Triangle, kNoSlot, {a, b, d}}, top, bottom);
}

void DrawQueue::AddLine(uint32_t draw, const TLVertex& a, const TLVertex& b) {
  int32_t top, bottom;
  if (!raster::LineRows(draws_[draw], a, b, top, bottom)) return;
  Add(Prim{draw, Kind::Line, kNoSlot, {a, b, b}}, top, bottom);
}

void DrawQueue::AddPoint(uint32_t draw, const TLVertex& a) {
  int32_t top, bottom;
  if (!raster::PointRows(draws_[draw], a, top, bottom)) return;
  Add(Prim{draw, Kind::Point, kNoSlot, {a, a, a}}, top, bottom);
}

void DrawQueue::AddClear(const ClearJob& job) {
  clears_.push_back(job);
  int32_t top = INT32_MAX, bottom = INT32_MIN;
  if (job.color) {
    top = std::min(top, job.rc.top);
    bottom = std::max(bottom, job.rc.bottom);
  }
  if (job.depth) {
    top = std::min(top, job.zrc.top);
    bottom = std::max(bottom, job.zrc.bottom);
  }
  Add(Prim{static_cast<uint32_t>(clears_.size() - 1), Kind::Clear, kNoSlot, {}}, top, bottom);
}

void DrawQueue::RunBand(int band) {
  const int32_t top = band * bandRows_, bottom = std::min(height_, top + bandRows_);
  const int32_t columns = gBandColumns.load(std::memory_order_relaxed);
  const std::vector<uint32_t>& bin = bins_[static_cast<size_t>(band)];
  uint64_t pixels = 0;
  if (columns <= 0) {
    pixels = RunTile(bin, top, bottom, INT32_MIN, INT32_MAX);
  } else {
    // Tiles of the given width across everything the band draws into.
    int32_t right = 0;
    for (const uint32_t index : bin) {
      const Prim& p = prims_[index];
      if (p.kind == Kind::Clear) {
        right = std::max({right, clears_[p.index].rc.right, clears_[p.index].zrc.right});
      } else {
        right = std::max(right, draws_[p.index].buf.clip.right);
      }
    }
    for (int32_t left = 0; left < right; left += columns)
      pixels += RunTile(bin, top, bottom, left, left + columns);
  }
  bandPixels_[static_cast<size_t>(band)] = pixels;
}

uint64_t DrawQueue::RunTile(const std::vector<uint32_t>& bin, int32_t top, int32_t bottom,
                            int32_t left, int32_t right) {
  raster::Context c;
  uint32_t current = UINT32_MAX;
  uint64_t pixels = 0;
  const int ownRounding = std::fegetround();
  int rounding = ownRounding;
  for (const uint32_t index : bin) {
    const Prim& p = prims_[index];
    if (p.kind == Kind::Clear) {
      ClearJob job = clears_[p.index];
      job.rc.left = std::max(job.rc.left, left);
      job.rc.right = std::min(job.rc.right, right);
      job.zrc.left = std::max(job.zrc.left, left);
      job.zrc.right = std::min(job.zrc.right, right);
      job.color = job.color && job.rc.left < job.rc.right;
      job.depth = job.depth && job.zrc.left < job.zrc.right;
      RunClear(job, top, bottom);
      continue;
    }
    if (p.index != current) {
      pixels += c.pixels;
      current = p.index;
      c = draws_[current];
      c.pixels = 0;
      c.buf.clip.top = std::max(c.buf.clip.top, top);
      c.buf.clip.bottom = std::min(c.buf.clip.bottom, bottom);
      c.winLeft = left;
      c.winRight = right;
      if (roundings_[current] != rounding) {
        rounding = roundings_[current];
        std::fesetround(rounding);
      }
    }
    switch (p.kind) {
      case Kind::Triangle:
        if (p.shared == kNoSlot) raster::DrawTriangle(c, p.v[0], p.v[1], p.v[2]);
        else DrawShared(c, p);
        break;
      case Kind::Line: raster::DrawLine(c, p.v[0], p.v[1]); break;
      default: raster::DrawPoint(c, p.v[0]); break;
    }
  }
  if (rounding != ownRounding) std::fesetround(ownRounding);
  return pixels + c.pixels;
}

void DrawQueue::DrawShared(raster::Context& c, const Prim& p) {
  Slot& slot = slots_[p.shared];
  if (slot.round != round_) {
    slot.draws = raster::SetUpTriangle(c, p.v[0], p.v[1], p.v[2], slot.p);
    slot.round = round_;
  }
  if (slot.draws) raster::DrawPreparedTriangle(c, slot.p);
}

void DrawQueue::Ready() {
  if (slotCount_ == 0) return;
  ++round_;
  if (slotCapacity_ < slotCount_) {
    slotCapacity_ = std::max(slotCount_, slotCapacity_ * 2);
    slots_ = std::make_unique<Slot[]>(slotCapacity_);
    round_ = 1;
  } else if (round_ == 0) {
    // The rounds came round: a slot of long ago could pass for this frame's.
    for (uint32_t i = 0; i < slotCapacity_; ++i) slots_[i].round = 0;
    round_ = 1;
  }
}

void DrawQueue::Kick() {
  if (kicked_ || prims_.empty()) return;
  // Without workers the bands are drawn by Finish, on the caller's thread.
  if (Pool().Workers() == 0) return;
  kicked_ = true;
  Ready();
  const int bands = static_cast<int>(bandPixels_.size());
  gWorkerStarts.fetch_add(1, std::memory_order_relaxed);
  Pool().Start(bands, [this](int band) { RunBand(band); });
}

void DrawQueue::SceneEnded() {
  if (prims_.size() >= kKickAtSceneEnd) Kick();
}

uint64_t DrawQueue::Finish() {
  if (registered_) {
    auto& pending = Pending();
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
    registered_ = false;
  }
  if (prims_.empty() && !kicked_) {
    draws_.clear();
    roundings_.clear();
    clears_.clear();
    return 0;
  }
  Kick();
  if (kicked_) {
    Pool().Wait();
    kicked_ = false;
  } else {
    Ready();
    for (size_t band = 0; band < bandPixels_.size(); ++band) RunBand(static_cast<int>(band));
  }
  uint64_t pixels = 0;
  for (uint64_t p : bandPixels_) pixels += p;
  shaded_ += pixels;
  draws_.clear();
  roundings_.clear();
  clears_.clear();
  prims_.clear();
  slotCount_ = 0;
  for (auto& bin : bins_) bin.clear();
  if (pixels) {
    if (target_) target_->Touch();
    if (zbuffer_) zbuffer_->Touch();
  }
  return pixels;
}

void FinishDrawing() {
  auto& pending = Pending();
  while (!pending.empty()) pending.back()->Finish();
}

bool DrawingInto(const Surface* s) {
  for (const DrawQueue* q : Pending()) {
    if (q->Writes(s)) return true;
  }
  return false;
}

void FinishDrawingInto(const Surface* s) {
  if (DrawingInto(s)) FinishDrawing();
}

bool DrawingPending() { return !Pending().empty(); }

}  // namespace zw::display
