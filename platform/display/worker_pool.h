// A fixed set of worker threads that run numbered jobs: the device's tiles are drawn on them.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace zw::display {

class WorkerPool {
 public:
  // Batches that may be started and not yet finished at once.
  static constexpr int kInFlight = 3;

  explicit WorkerPool(int workers);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int Workers() const { return static_cast<int>(threads_.size()); }
  // Hands jobs 0..count-1 to the workers and returns the batch's number at once; the jobs may
  // run in any order and at the same time, and the jobs of a batch are taken after those of the
  // batches started before it. With kInFlight batches unfinished, Start first waits for the
  // oldest. The calls of one batch's jobs may overlap those of the batch before it.
  uint64_t Start(int count, std::function<void(int)> job);
  // Takes part in the batch and the ones before it and returns once every job of them has
  // finished.
  void WaitFor(uint64_t batch);
  // Waits for every started batch.
  void Wait() { WaitFor(started_); }
  bool Busy() const { return retired_ != started_; }
  // True when every job of the batch (and so of the ones before it) has finished.
  bool Done(uint64_t batch);
  bool Done() { return Done(started_); }
  // The number of the batch started last.
  uint64_t Newest() const { return started_; }

 private:
  struct Slot {
    std::function<void(int)> job;
    // The batch's first job in the running count of jobs (high half) and its job count, in one
    // word so that a worker never sees half of a slot being filled for a later batch.
    std::atomic<uint64_t> range{0};
    std::atomic<uint32_t> finished{0};  // the starting thread sleeps on it while waiting_
  };
  void Loop();
  // Takes and runs the next job; false when there is none (or, with a limit, none of the batch
  // in that slot).
  bool RunOne(const Slot* only);

  std::vector<std::thread> threads_;
  // Batch b lives in slots_[b % kInFlight] from its start until it is waited for.
  Slot slots_[kInFlight];
  // Jobs handed out so far (high half) and jobs taken (low half), each counted modulo 2^32: a
  // worker holding a word of the past cannot take a job with it.
  std::atomic<uint64_t> work_{0};
  // Bumped by every start (and the stop); the workers sleep on it.
  std::atomic<uint32_t> epoch_{0};
  std::atomic<int> sleepers_{0};
  std::atomic<bool> waiting_{false};
  std::atomic<bool> stop_{false};
  uint64_t started_ = 0;  // touched by the starting thread only
  uint64_t retired_ = 0;  // the last batch waited for; touched by the starting thread only
};

}  // namespace zw::display
