/*
 * Runs jobs on one worker thread through a handoff guarded by mutex_. Start replaces the waiting
 * job and raises stale_. Work takes the job, runs it unlocked, and keeps its marks only if nothing
 * newer came meanwhile. Take hands those marks out once, for the matching generation.
 */
#include "core/mark_weigher.h"

namespace core {

// thread_ is declared last, so every member Work uses is built before the thread starts.
MarkWeigher::MarkWeigher(std::function<void()> ready)
    : ready_(std::move(ready)), thread_([this] { Work(); }) {}

MarkWeigher::~MarkWeigher() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
    waiting_.reset();
    stale_.store(true);
  }
  wake_.notify_all();
  thread_.join();
}

void MarkWeigher::Start(std::uint64_t generation, Job job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.emplace(generation, std::move(job));
    done_.reset();
    stale_.store(true);
  }
  wake_.notify_all();
}

void MarkWeigher::Stop() {
  std::unique_lock<std::mutex> lock(mutex_);
  waiting_.reset();
  done_.reset();
  stale_.store(true);
  // Waits for the running job to return once stale_ has asked it to stop.
  idle_.wait(lock, [this] { return !running_; });
}

std::optional<std::vector<Conflict>> MarkWeigher::Take(std::uint64_t generation) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!done_ || done_->first != generation) return std::nullopt;
  std::vector<Conflict> marks = std::move(done_->second);
  done_.reset();
  return marks;
}

void MarkWeigher::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return quit_ || waiting_; });
    if (quit_) return;
    auto [generation, job] = std::move(*waiting_);
    waiting_.reset();
    stale_.store(false);
    running_ = true;
    lock.unlock();
    std::optional<std::vector<Conflict>> marks = job(stale_);
    lock.lock();
    running_ = false;
    idle_.notify_all();
    // A newer job or a stop since then makes these marks stale.
    if (!marks || waiting_ || stale_.load()) continue;
    done_.emplace(generation, std::move(*marks));
    lock.unlock();
    // Called unlocked so that ready_ may call Take without deadlock.
    ready_();
    lock.lock();
  }
}

}  // namespace core
