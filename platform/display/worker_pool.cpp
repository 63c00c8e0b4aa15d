#include "platform/display/worker_pool.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>

namespace zw::display {

namespace {

// Sleeps while the word still holds the value (returns at once when it does not, or on a
// signal: callers check again).
void FutexWait(std::atomic<uint32_t>& word, uint32_t value) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, value, nullptr,
          nullptr, 0);
}

void FutexWake(std::atomic<uint32_t>& word, int count) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, count, nullptr,
          nullptr, 0);
}

uint32_t Handed(uint64_t w) { return static_cast<uint32_t>(w >> 32); }
uint32_t Taken(uint64_t w) { return static_cast<uint32_t>(w); }
// The index of job number at in a batch's range, or at least the count when it is not in it.
uint32_t IndexIn(uint64_t range, uint32_t at) { return at - static_cast<uint32_t>(range >> 32); }
uint32_t CountOf(uint64_t range) { return static_cast<uint32_t>(range); }

}  // namespace

WorkerPool::WorkerPool(int workers) {
  threads_.reserve(static_cast<size_t>(workers > 0 ? workers : 0));
  for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Loop(); });
}

WorkerPool::~WorkerPool() {
  Wait();
  stop_.store(true, std::memory_order_seq_cst);
  epoch_.fetch_add(1, std::memory_order_seq_cst);
  FutexWake(epoch_, INT_MAX);
  for (std::thread& t : threads_) t.join();
}

uint64_t WorkerPool::Start(int count, std::function<void(int)> job) {
  if (count <= 0) return started_;
  if (started_ - retired_ >= static_cast<uint64_t>(kInFlight)) WaitFor(started_ - kInFlight + 1);
  const uint64_t batch = started_ + 1;
  Slot& s = slots_[batch % kInFlight];
  s.job = std::move(job);
  s.finished.store(0, std::memory_order_relaxed);
  s.range.store((uint64_t(Handed(work_.load(std::memory_order_relaxed))) << 32) |
                    static_cast<uint32_t>(count),
                std::memory_order_relaxed);
  started_ = batch;
  // Only this thread hands out jobs, so the high half changes only here (the carry out of the
  // top is dropped: the count wraps).
  work_.fetch_add(uint64_t(static_cast<uint32_t>(count)) << 32, std::memory_order_release);
  epoch_.fetch_add(1, std::memory_order_seq_cst);
  // One sleeping worker is woken here and wakes the others: each wake-up costs its waker a
  // system call and the scheduler's work, which this thread would otherwise pay for each one.
  if (sleepers_.load(std::memory_order_seq_cst) > 0) FutexWake(epoch_, 1);
  return batch;
}

bool WorkerPool::RunOne(const Slot* only) {
  uint64_t w = work_.load(std::memory_order_acquire);
  uint32_t at;
  do {
    at = Taken(w);
    if (at == Handed(w)) return false;
    if (only) {
      const uint64_t range = only->range.load(std::memory_order_relaxed);
      if (IndexIn(range, at) >= CountOf(range)) return false;
    }
  } while (!work_.compare_exchange_weak(w, (w & ~uint64_t(UINT32_MAX)) | uint32_t(at + 1),
                                        std::memory_order_acq_rel, std::memory_order_acquire));
  // The job's batch is unfinished while its job is taken, so its slot holds it; the other
  // slots may be filled for later batches meanwhile, which do not cover this job.
  for (Slot& s : slots_) {
    const uint64_t range = s.range.load(std::memory_order_relaxed);
    const uint32_t i = IndexIn(range, at), count = CountOf(range);
    if (i >= count) continue;
    s.job(static_cast<int>(i));
    if (s.finished.fetch_add(1, std::memory_order_seq_cst) + 1 == count &&
        waiting_.load(std::memory_order_seq_cst))
      FutexWake(s.finished, 1);
    return true;
  }
  return true;
}

void WorkerPool::WaitFor(uint64_t batch) {
  if (batch > started_) batch = started_;
  while (retired_ < batch) {
    Slot& s = slots_[(retired_ + 1) % kInFlight];
    while (RunOne(&s)) {
    }
    const uint32_t count = CountOf(s.range.load(std::memory_order_relaxed));
    for (;;) {
      uint32_t done = s.finished.load(std::memory_order_acquire);
      if (done == count) break;
      waiting_.store(true, std::memory_order_seq_cst);
      done = s.finished.load(std::memory_order_seq_cst);
      if (done != count) FutexWait(s.finished, done);
      waiting_.store(false, std::memory_order_relaxed);
    }
    s.job = nullptr;
    ++retired_;
  }
}

bool WorkerPool::Done(uint64_t batch) {
  for (uint64_t b = retired_ + 1; b <= batch && b <= started_; ++b) {
    const Slot& s = slots_[b % kInFlight];
    if (s.finished.load(std::memory_order_acquire) !=
        CountOf(s.range.load(std::memory_order_relaxed)))
      return false;
  }
  return true;
}

void WorkerPool::Loop() {
  uint32_t seen = 0;
  for (;;) {
    uint32_t now = epoch_.load(std::memory_order_acquire);
    bool slept = false;
    while (now == seen) {
      sleepers_.fetch_add(1, std::memory_order_seq_cst);
      if (epoch_.load(std::memory_order_seq_cst) == seen) FutexWait(epoch_, seen);
      sleepers_.fetch_sub(1, std::memory_order_seq_cst);
      now = epoch_.load(std::memory_order_acquire);
      slept = true;
    }
    seen = now;
    if (stop_.load(std::memory_order_acquire)) return;
    // Woken by the start: the rest of the sleepers are this worker's to wake.
    if (slept && sleepers_.load(std::memory_order_seq_cst) > 0) FutexWake(epoch_, INT_MAX);
    while (RunOne(nullptr)) {
    }
  }
}

}  // namespace zw::display
