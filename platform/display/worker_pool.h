// A fixed set of worker threads that run numbered jobs: the device's tiles are drawn on them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zw::display {

class WorkerPool {
 public:
  explicit WorkerPool(int workers);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int Workers() const { return static_cast<int>(threads_.size()); }
  // Hands jobs 0..count-1 to the workers and returns at once; the jobs may run in any order and
  // at the same time. Only one batch runs at a time: a second Start waits for the first.
  void Start(int count, std::function<void(int)> job);
  // Takes part in the running batch and returns once every job of it has finished.
  void Wait();
  bool Busy() const { return busy_; }
  // True when no batch runs or every job of it has finished (Wait then returns at once).
  bool Done();

 private:
  void Loop();
  bool RunOne();

  std::vector<std::thread> threads_;
  std::mutex m_;
  std::condition_variable wake_, idle_;
  std::function<void(int)> job_;
  std::atomic<int> next_{0};
  int count_ = 0;
  int finished_ = 0;  // jobs done in this batch (under m_)
  int inside_ = 0;    // workers still taking jobs of this batch (under m_)
  uint64_t batch_ = 0;
  bool stop_ = false;
  bool busy_ = false;  // touched by the starting thread only
};

}  // namespace zw::display
