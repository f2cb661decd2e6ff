// Weighs the conflict marks of a preview on a thread of its own, so that a key typed
// into a rule's box on a long list shows its names at once and never waits for every
// name of the list to be weighed. One job runs at a time; a newer one replaces the
// one waiting, and tells the running one that its result is no longer wanted.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/rename_plan.h"

namespace core {

class MarkWeigher {
 public:
  // A job gives the marks, or nothing when it noticed it was stale and stopped.
  using Job = std::function<std::optional<std::vector<Conflict>>(const std::atomic<bool>& stale)>;

  // ready is called on the weighing thread each time a job's marks can be taken.
  explicit MarkWeigher(std::function<void()> ready);
  ~MarkWeigher();
  MarkWeigher(const MarkWeigher&) = delete;
  MarkWeigher& operator=(const MarkWeigher&) = delete;

  // Weighs job for generation next, after the running job, which is told to stop.
  void Start(std::uint64_t generation, Job job);
  // Drops the waiting job and waits until none runs: what the jobs read may change
  // after this.
  void Stop();
  // The marks of generation when they are ready; taken once.
  std::optional<std::vector<Conflict>> Take(std::uint64_t generation);

 private:
  void Work();

  std::function<void()> ready_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::optional<std::pair<std::uint64_t, Job>> waiting_;
  std::optional<std::pair<std::uint64_t, std::vector<Conflict>>> done_;
  std::atomic<bool> stale_{false};
  bool running_ = false;
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace core
