// Progress of a long command over the list, told to the caller's ProgressFn no more
// often than once per whole percent.
#pragma once

#include <cstdint>

#include "core/rename_run.h"

namespace core {

// Reports progress whenever another whole percent is done.
class Progress {
 public:
  Progress(const ProgressFn& fn, int total) : fn_(fn), total_(total) {}
  void Add(int entries) {
    done_ += entries;
    if (!fn_ || total_ <= 0) return;
    int percent = static_cast<int>(static_cast<std::int64_t>(done_) * 100 / total_);
    if (percent <= shown_) return;
    shown_ = percent;
    fn_(done_, total_);
  }

 private:
  const ProgressFn& fn_;
  int total_;
  int done_ = 0;
  int shown_ = 0;
};

}  // namespace core
