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

// A hint to the core that this thread waits on a value another core writes.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

std::atomic<int> gThreadSetting{0};
std::atomic<int> gBandRows{0};
std::atomic<int> gBandColumns{0};
std::atomic<bool> gDirect{false};
std::atomic<uint64_t> gWorkerStarts{0};
std::atomic<uint64_t> gFollowingStarts{0};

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
uint64_t DeviceFollowingStarts() { return gFollowingStarts.load(std::memory_order_relaxed); }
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

void RunRowCopy(const RowCopyJob& j, int32_t top, int32_t bottom, int32_t left, int32_t right) {
  const int32_t y0 = std::max(top, j.top), y1 = std::min(bottom, j.bottom);
  const int32_t x0 = std::max(left, j.left), x1 = std::min(right, j.right);
  if (x0 >= x1) return;
  const size_t bytes = size_t(x1 - x0) * j.bpp;
  for (int32_t y = y0; y < y1; ++y) {
    std::memcpy(j.dst + static_cast<std::ptrdiff_t>(y + j.rowShift) * j.dstPitch +
                    static_cast<std::ptrdiff_t>(x0 + j.columnShift) * j.bpp,
                j.src + static_cast<std::ptrdiff_t>(y) * j.srcPitch +
                    static_cast<std::ptrdiff_t>(x0) * j.bpp,
                bytes);
  }
}

DrawQueue::~DrawQueue() { Finish(); }

bool DrawQueue::Queued() const { return !fill_->prims.empty(); }

bool DrawQueue::Enabled() { return !gDirect.load(std::memory_order_relaxed); }

bool DrawQueue::Writes(const Surface* s) const {
  if (!s) return false;
  const auto writes = [s](const Batch& b) {
    return !b.prims.empty() &&
           (s == b.target || s == b.zbuffer ||
            std::find(b.copiedInto.begin(), b.copiedInto.end(), s) != b.copiedInto.end());
  };
  if (writes(*fill_)) return true;
  for (int i = 0; i < running_; ++i) {
    if (writes(*run_[i])) return true;
  }
  return false;
}

void DrawQueue::Use(Surface* target, Surface* zbuffer, int32_t height) {
  Batch& f = *fill_;
  // Work for another target is drawn after what is queued: starting that now keeps the order.
  if (!f.prims.empty() && (target != f.target || zbuffer != f.zbuffer || height != f.height)) {
    Kick();
    if (!fill_->prims.empty()) Finish();
  }
  if (fill_->prims.size() >= kMaxQueued) Finish();
  if (!registered_) {
    Pending().push_back(this);
    registered_ = true;
  }
  Batch& b = *fill_;
  if (!b.prims.empty()) return;
  b.target = target;
  b.zbuffer = zbuffer;
  b.height = std::max<int32_t>(height, 1);
  const int rows = gBandRows.load(std::memory_order_relaxed);
  const int threads = ResolvedDeviceThreads();
  // Only one thread shares set-ups: a set-up made on another core costs more to fetch than to
  // make again.
  shareSetUps_ = threads == 1;
  if (rows > 0) {
    b.bandRows = rows;
  } else if (threads == 1) {
    int64_t rowBytes = 0;
    if (target) rowBytes += std::abs(target->InternalState()->pitch);
    if (zbuffer) rowBytes += std::abs(zbuffer->InternalState()->pitch);
    b.bandRows = static_cast<int32_t>(
        std::clamp<int64_t>(kOneThreadBandBytes / std::max<int64_t>(rowBytes, 1), 16, 64));
  } else {
    // About four bands per thread, so that uneven bands still keep every thread busy while a
    // triangle is set up again in few of them (with eight, the set-ups cost more than threads
    // waiting).
    b.bandRows = std::clamp<int32_t>(b.height / (threads * 4), 4, 32);
  }
  const size_t bands = static_cast<size_t>((b.height + b.bandRows - 1) / b.bandRows);
  if (b.bins.size() < bands) b.bins.resize(bands);
  b.bandPixels.assign(bands, 0);
  if (b.tableRows != b.bandRows || b.bandOfRow.size() != static_cast<size_t>(b.height)) {
    b.bandOfRow.resize(static_cast<size_t>(b.height));
    for (int32_t y = 0; y < b.height; ++y)
      b.bandOfRow[static_cast<size_t>(y)] = static_cast<uint32_t>(y / b.bandRows);
    b.tableRows = b.bandRows;
  }
}

uint32_t DrawQueue::AddDraw(const raster::Context& c) {
  Batch& b = *fill_;
  b.draws.push_back(c);
  b.draws.back().pixels = 0;
  // The caller's rounding mode goes with the draw: the arithmetic of its spans rounds the same
  // on whichever thread draws it.
  b.roundings.push_back(std::fegetround());
  return static_cast<uint32_t>(b.draws.size() - 1);
}

bool DrawQueue::Add(uint32_t index, Kind kind, int32_t top, int32_t bottom, const TLVertex& a,
                    const TLVertex& b, const TLVertex& d) {
  Batch& f = *fill_;
  top = std::max(top, 0);
  bottom = std::min(bottom, f.height);
  if (top >= bottom) return false;
  const uint32_t at = static_cast<uint32_t>(f.prims.size());
  if (at == 0) NoteSurfaceChange();  // the work now writes its target and Z buffer
  const uint32_t first = f.bandOfRow[static_cast<size_t>(top)];
  const uint32_t last = f.bandOfRow[static_cast<size_t>(bottom - 1)];
  uint32_t shared = kNoSlot;
  if (shareSetUps_ && kind == Kind::Triangle && first != last && slotCount_ < kMaxSlots)
    shared = slotCount_++;
  // Built in place from its corners: a primitive cleared first and then filled costs about as
  // much again.
  f.prims.push_back(Prim{index, kind, shared, {a, b, d}});
  for (uint32_t band = first; band <= last; ++band) f.bins[band].push_back(at);
  return true;
}

void DrawQueue::AddTriangle(uint32_t draw, const TLVertex& a, const TLVertex& b,
                            const TLVertex& d) {
  int32_t top, bottom;
  if (raster::TriangleRows(fill_->draws[draw], a, b, d, top, bottom))
    Add(draw, Kind::Triangle, top, bottom, a, b, d);
}

void DrawQueue::AddLine(uint32_t draw, const TLVertex& a, const TLVertex& b) {
  int32_t top, bottom;
  if (raster::LineRows(fill_->draws[draw], a, b, top, bottom))
    Add(draw, Kind::Line, top, bottom, a, b, TLVertex{});
}

void DrawQueue::AddPoint(uint32_t draw, const TLVertex& a) {
  int32_t top, bottom;
  if (raster::PointRows(fill_->draws[draw], a, top, bottom))
    Add(draw, Kind::Point, top, bottom, a, TLVertex{}, TLVertex{});
}

void DrawQueue::AddClear(const ClearJob& job) {
  std::vector<ClearJob>& clears = fill_->clears;
  clears.push_back(job);
  int32_t top = INT32_MAX, bottom = INT32_MIN;
  if (job.color) {
    top = std::min(top, job.rc.top);
    bottom = std::max(bottom, job.rc.bottom);
  }
  if (job.depth) {
    top = std::min(top, job.zrc.top);
    bottom = std::max(bottom, job.zrc.bottom);
  }
  Add(static_cast<uint32_t>(clears.size() - 1), Kind::Clear, top, bottom, TLVertex{}, TLVertex{},
      TLVertex{});
}

bool DrawQueue::AddRowCopy(const Surface* source, const Surface* dest, const RowCopyJob& job) {
  Batch& b = *fill_;
  if (b.prims.empty() || !source || source != b.target) return false;
  b.copies.push_back(job);
  b.copiedInto.push_back(dest);
  NoteSurfaceChange();
  Add(static_cast<uint32_t>(b.copies.size() - 1), Kind::Copy, job.top, job.bottom, TLVertex{},
      TLVertex{}, TLVertex{});
  return true;
}

void DrawQueue::RunBand(Batch& b, int band) {
  const int32_t top = band * b.bandRows, bottom = std::min(b.height, top + b.bandRows);
  const int32_t columns = gBandColumns.load(std::memory_order_relaxed);
  const std::vector<uint32_t>& bin = b.bins[static_cast<size_t>(band)];
  uint64_t pixels = 0;
  if (columns <= 0) {
    pixels = RunTile(b, bin, top, bottom, INT32_MIN, INT32_MAX);
  } else {
    // Tiles of the given width across everything the band draws into.
    int32_t right = 0;
    for (const uint32_t index : bin) {
      const Prim& p = b.prims[index];
      if (p.kind == Kind::Clear) {
        right = std::max({right, b.clears[p.index].rc.right, b.clears[p.index].zrc.right});
      } else if (p.kind == Kind::Copy) {
        right = std::max(right, b.copies[p.index].right);
      } else {
        right = std::max(right, b.draws[p.index].buf.clip.right);
      }
    }
    for (int32_t left = 0; left < right; left += columns)
      pixels += RunTile(b, bin, top, bottom, left, left + columns);
  }
  b.bandPixels[static_cast<size_t>(band)] = pixels;
}

uint64_t DrawQueue::RunTile(const Batch& b, const std::vector<uint32_t>& bin, int32_t top,
                            int32_t bottom, int32_t left, int32_t right) {
  raster::Context c;
  uint32_t current = UINT32_MAX;
  uint64_t pixels = 0;
  const int ownRounding = std::fegetround();
  int rounding = ownRounding;
  for (const uint32_t index : bin) {
    const Prim& p = b.prims[index];
    if (p.kind == Kind::Clear) {
      ClearJob job = b.clears[p.index];
      job.rc.left = std::max(job.rc.left, left);
      job.rc.right = std::min(job.rc.right, right);
      job.zrc.left = std::max(job.zrc.left, left);
      job.zrc.right = std::min(job.zrc.right, right);
      job.color = job.color && job.rc.left < job.rc.right;
      job.depth = job.depth && job.zrc.left < job.zrc.right;
      RunClear(job, top, bottom);
      continue;
    }
    if (p.kind == Kind::Copy) {
      RunRowCopy(b.copies[p.index], top, bottom, left, right);
      continue;
    }
    if (p.index != current) {
      pixels += c.pixels;
      current = p.index;
      c = b.draws[current];
      c.pixels = 0;
      c.buf.clip.top = std::max(c.buf.clip.top, top);
      c.buf.clip.bottom = std::min(c.buf.clip.bottom, bottom);
      c.winLeft = left;
      c.winRight = right;
      if (b.roundings[current] != rounding) {
        rounding = b.roundings[current];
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

void DrawQueue::Reset(Batch& b) {
  b.draws.clear();
  b.roundings.clear();
  b.clears.clear();
  b.copies.clear();
  b.copiedInto.clear();
  b.prims.clear();
  for (auto& bin : b.bins) bin.clear();
}

void DrawQueue::RetireOldest() {
  if (running_ == 0) return;
  Batch& b = *run_[0];
  Pool().WaitFor(b.ticket);
  for (int i = 1; i < running_; ++i) run_[i - 1] = run_[i];
  run_[--running_] = nullptr;
  uint64_t pixels = 0;
  for (uint64_t p : b.bandPixels) pixels += p;
  shaded_ += pixels;
  if (pixels) {
    if (b.target) b.target->Touch();
    if (b.zbuffer) b.zbuffer->Touch();
  }
  Reset(b);
}

void DrawQueue::RetireAll() {
  while (running_ > 0) RetireOldest();
}

bool DrawQueue::MayFollow(const Batch& b, const Batch& before) const {
  if (b.target != before.target || b.zbuffer != before.zbuffer || b.height != before.height ||
      b.bandRows != before.bandRows || b.bandPixels.size() != before.bandPixels.size())
    return false;
  // Copies of one band's rows land in one band's rows of their destination only when every
  // copy in flight maps rows the same way.
  const RowCopyJob* first = nullptr;
  const auto same = [&first](const Batch& x) {
    for (const RowCopyJob& c : x.copies) {
      if (!first) first = &c;
      else if (c.dst != first->dst || c.dstPitch != first->dstPitch ||
               c.rowShift != first->rowShift || c.columnShift != first->columnShift ||
               c.bpp != first->bpp)
        return false;
    }
    return true;
  };
  for (int i = 0; i < running_; ++i) {
    if (!same(*run_[i])) return false;
  }
  return same(b);
}

void DrawQueue::Kick() {
  if (fill_->prims.empty()) return;
  // Without workers the bands are drawn by Finish, on the caller's thread. Set-ups are shared
  // only then, so the slots never serve two batches at once.
  WorkerPool& pool = Pool();
  if (pool.Workers() == 0 || shareSetUps_) return;
  Batch& b = *fill_;
  // A batch follows the one before it only when that is the last the pool was handed (another
  // device's work in between is finished first).
  const bool follows = running_ > 0 && pool.Newest() == run_[running_ - 1]->ticket &&
                       MayFollow(b, *run_[running_ - 1]);
  if (!follows) {
    RetireAll();
    pool.Wait();
  } else if (running_ == kInFlight) {
    RetireOldest();
  }
  const size_t bands = b.bandPixels.size();
  if (running_ == 0 && bandTurns_ < bands) {
    // Nothing runs: the turns may be made anew.
    bandTurn_ = std::make_unique<std::atomic<uint64_t>[]>(bands);
    bandTurns_ = bands;
  }
  b.follows = running_ > 0;
  if (b.follows) gFollowingStarts.fetch_add(1, std::memory_order_relaxed);
  b.turn = ++turn_;
  // The next batch is queued into storage no running batch holds.
  for (Batch& free : batches_) {
    if (&free == fill_) continue;
    bool busy = false;
    for (int i = 0; i < running_; ++i) busy = busy || run_[i] == &free;
    if (!busy) {
      fill_ = &free;
      break;
    }
  }
  run_[running_++] = &b;
  gWorkerStarts.fetch_add(1, std::memory_order_relaxed);
  b.ticket = pool.Start(static_cast<int>(bands), [this, &b](int band) {
    std::atomic<uint64_t>& turn = bandTurn_[static_cast<size_t>(band)];
    if (b.follows) {
      // The batch before draws these rows first; it took this band's job earlier, so it is
      // drawing it or about to.
      for (int spins = 0; turn.load(std::memory_order_acquire) < b.turn - 1; ++spins) {
        if (spins < 256) CpuRelax();
        else std::this_thread::yield();
      }
    }
    RunBand(b, band);
    turn.store(b.turn, std::memory_order_release);
  });
}

void DrawQueue::SceneEnded() {
  if (fill_->prims.size() < kKickAtSceneEnd) return;
  // With every slot of the pool taken the batch grows instead: waiting for the workers here
  // would stop the caller queueing.
  if (running_ == kInFlight && !Pool().Done(run_[0]->ticket)) return;
  Kick();
}

uint64_t DrawQueue::Finish() {
  if (registered_) {
    auto& pending = Pending();
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
    registered_ = false;
  }
  const uint64_t before = shaded_;
  Kick();
  RetireAll();
  Batch& b = *fill_;
  if (!b.prims.empty()) {
    Ready();
    for (size_t band = 0; band < b.bandPixels.size(); ++band) RunBand(b, static_cast<int>(band));
    uint64_t pixels = 0;
    for (uint64_t p : b.bandPixels) pixels += p;
    shaded_ += pixels;
    slotCount_ = 0;
    if (pixels) {
      if (b.target) b.target->Touch();
      if (b.zbuffer) b.zbuffer->Touch();
    }
  }
  Reset(b);
  return shaded_ - before;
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

bool QueuedOnlyWith(const Surface* dest, const Surface* src) {
  for (const DrawQueue* q : Pending()) {
    if (q->Writes(dest) && !q->Writes(src)) return false;
  }
  return true;
}

void FinishDrawingInto(const Surface* s) {
  if (DrawingInto(s)) FinishDrawing();
}

bool DrawingPending() { return !Pending().empty(); }

bool CopyRowsAfterDrawing(const Surface* source, const Surface* dest, const RowCopyJob& job) {
  auto& pending = Pending();
  // Work of two queues for one surface is finished in the order of the queues, not of the work.
  if (std::count_if(pending.begin(), pending.end(),
                    [source](const DrawQueue* q) { return q->Writes(source); }) > 1)
    FinishDrawing();
  for (DrawQueue* q : pending) {
    if (q->AddRowCopy(source, dest, job)) {
      // Without workers nothing starts: the work is drawn here.
      q->Kick();
      if (q->Queued()) q->Finish();
      return true;
    }
  }
  return false;
}

}  // namespace zw::display
