#include "core/rename_run.h"

#include "platform/files.h"

namespace core {

namespace {

// Reports progress whenever another whole percent is done.
class Progress {
 public:
  Progress(const ProgressFn& fn, int total) : fn_(fn), total_(total) {}
  void Step(int done) {
    if (!fn_ || total_ <= 0) return;
    int percent = static_cast<int>(static_cast<std::int64_t>(done) * 100 / total_);
    if (percent <= shown_) return;
    shown_ = percent;
    fn_(done, total_);
  }

 private:
  const ProgressFn& fn_;
  int total_;
  int shown_ = 0;
};

// Moves dir/from to dir/to. A name equal to the old one needs no move.
bool MoveWithinDirectory(const std::string& dir, const std::string& from, const std::string& to) {
  if (!IsPlainFileName(to)) return false;
  if (from == to) return true;
  return platform::MoveFileNoReplace(dir + from, dir + to);
}

}  // namespace

bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

RunResult MoveToNewNames(EntryTable& entries, std::vector<std::string>&& newNames,
                         UndoRecord& record, const ProgressFn& progress) {
  int count = entries.Count();
  UndoRecord steps;
  steps.reserve(count);
  RunResult result{count, 0};
  Progress bar(progress, count);
  for (int i = 0; i < count; ++i) {
    const std::string& dir = entries.Directory(i);
    UndoStep step{entries.Id(i), entries.DirectoryIndex(i), entries.OldName(i), newNames[i], false};
    if (MoveWithinDirectory(dir, entries.OldName(i), newNames[i])) {
      step.Renamed = true;
      ++result.Done;
      entries.SetOldName(i, newNames[i]);
      entries.SetStatus(i, Outcome::Renamed);
    } else {
      // The failed row shows the name that was tried.
      entries.SetNewName(i, newNames[i]);
      entries.SetStatus(i, Outcome::RenameFailed);
    }
    steps.push_back(std::move(step));
    bar.Step(i + 1);
  }
  record = std::move(steps);
  return result;
}

RunResult MoveBack(EntryTable& entries, const UndoRecord& record, const ProgressFn& progress) {
  RunResult result{static_cast<int>(record.size()), 0};
  Progress bar(progress, result.Total);
  // Both the list and the record run in ascending entry identity, so one walk pairs them.
  int row = 0;
  for (std::size_t k = 0; k < record.size(); ++k) {
    const UndoStep& step = record[k];
    while (row < entries.Count() && entries.Id(row) < step.EntryId) ++row;
    bool listed = row < entries.Count() && entries.Id(row) == step.EntryId;
    bool moved = step.Renamed &&
                 MoveWithinDirectory(entries.DirectoryAt(step.Directory), step.After, step.Before);
    if (moved) ++result.Done;
    if (listed) {
      if (moved) entries.SetOldName(row, step.Before);
      entries.SetStatus(row, moved ? Outcome::Restored : Outcome::RestoreFailed);
    }
    bar.Step(static_cast<int>(k) + 1);
  }
  return result;
}

}  // namespace core
