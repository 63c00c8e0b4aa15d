#include "platform/display/worker_pool.h"

namespace zw::display {

WorkerPool::WorkerPool(int workers) {
  threads_.reserve(static_cast<size_t>(workers > 0 ? workers : 0));
  for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Loop(); });
}

WorkerPool::~WorkerPool() {
  Wait();
  {
    std::lock_guard<std::mutex> lock(m_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerPool::Start(int count, std::function<void(int)> job) {
  Wait();
  if (count <= 0) return;
  {
    std::lock_guard<std::mutex> lock(m_);
    job_ = std::move(job);
    count_ = count;
    finished_ = 0;
    inside_ = static_cast<int>(threads_.size());
    next_.store(0, std::memory_order_relaxed);
    ++batch_;
  }
  busy_ = true;
  wake_.notify_all();
}

bool WorkerPool::RunOne() {
  const int i = next_.fetch_add(1, std::memory_order_relaxed);
  if (i >= count_) return false;
  job_(i);
  std::lock_guard<std::mutex> lock(m_);
  if (++finished_ == count_) idle_.notify_all();
  return true;
}

void WorkerPool::Wait() {
  if (!busy_) return;
  while (RunOne()) {
  }
  std::unique_lock<std::mutex> lock(m_);
  // Every job done and every worker out of the batch: the next Start may reset the counter.
  idle_.wait(lock, [this] { return finished_ == count_ && inside_ == 0; });
  job_ = nullptr;
  busy_ = false;
}

bool WorkerPool::Done() {
  if (!busy_) return true;
  std::lock_guard<std::mutex> lock(m_);
  return finished_ == count_;
}

void WorkerPool::Loop() {
  uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(m_);
      wake_.wait(lock, [&] { return stop_ || batch_ != seen; });
      if (stop_) return;
      seen = batch_;
    }
    while (RunOne()) {
    }
    std::lock_guard<std::mutex> lock(m_);
    if (--inside_ == 0) idle_.notify_all();
  }
}

}  // namespace zw::display
