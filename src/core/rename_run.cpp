#include "core/rename_run.h"

#include <memory>

#include "core/progress.h"
#include "core/rename_plan.h"
#include "platform/files.h"

namespace core {

namespace {

// The directories of a command, each opened once when first needed.
class OpenDirectories {
 public:
  OpenDirectories(const EntryTable& entries) : entries_(entries) {}
  platform::Directory& operator[](std::uint32_t index) {
    if (index >= open_.size()) open_.resize(index + 1);
    if (!open_[index]) {
      open_[index] = std::make_unique<platform::Directory>(entries_.DirectoryAt(index));
    }
    return *open_[index];
  }

 private:
  const EntryTable& entries_;
  std::vector<std::unique_ptr<platform::Directory>> open_;
};

bool Moved(platform::Directory& dir, std::string_view from, std::string_view to) {
  return dir.Move(from, to) == platform::MoveResult::Moved;
}

// One move of a cycle: a file from one name to another.
struct Step {
  std::string_view From;
  std::string_view To;
};

// A cycle of moves in one directory: the first file goes to a temporary name, the
// steps follow into the names freed one by one, then the first file takes firstTo.
// If a step fails, every step made is taken back, latest first, and the first file
// returns to firstFrom. Gives the name the first file has in the end: firstTo, or
// firstFrom, or (only if firstFrom was taken meanwhile) its temporary name.
std::string MoveCycle(platform::Directory& dir, std::string_view firstFrom,
                      std::string_view firstTo, const std::vector<Step>& steps) {
  std::string temp;
  for (int attempt = 0; attempt < 100 && temp.empty(); ++attempt) {
    std::string candidate = platform::TemporaryName();
    platform::MoveResult parked = dir.Move(firstFrom, candidate);
    if (parked == platform::MoveResult::Failed) return std::string(firstFrom);
    if (parked == platform::MoveResult::Moved) temp = std::move(candidate);
  }
  if (temp.empty()) return std::string(firstFrom);
  std::size_t made = 0;
  while (made < steps.size() && Moved(dir, steps[made].From, steps[made].To)) ++made;
  if (made == steps.size() && Moved(dir, temp, firstTo)) return std::string(firstTo);
  while (made-- > 0) Moved(dir, steps[made].To, steps[made].From);
  return Moved(dir, temp, firstFrom) ? std::string(firstFrom) : temp;
}

}  // namespace

RunResult RenameEntries(EntryTable& entries, std::vector<std::string>&& targets, UndoRecord& record,
                        const ProgressFn& progress) {
  const int count = entries.Count();
  std::vector<PlanEntry> planned;
  planned.reserve(count);
  for (int i = 0; i < count; ++i) {
    planned.push_back({entries.DirectoryIndex(i), entries.OldName(i), targets[i]});
  }
  RenamePlan plan(planned, entries.WindowsDirectories());
  RenamePlan::Moves moves = plan.Order();

  UndoRecord done;
  std::vector<bool> succeeded(count);
  for (int i = 0; i < count; ++i) {
    // A name that is already the file's own needs no move.
    succeeded[i] = plan.KindOf(i) == RenamePlan::Kind::Unchanged;
  }
  Progress bar(progress, count);
  bar.Add(count - static_cast<int>(moves.Order.size()));

  OpenDirectories dirs(entries);
  std::vector<std::pair<int, std::string>> parked;
  for (const RenamePlan::Group& group : moves.Groups) {
    auto begin = static_cast<std::uint32_t>(done.Moves.size());
    if (!group.Cycle) {
      for (std::uint32_t k = group.Begin; k < group.End; ++k) {
        int i = moves.Order[k];
        if (Moved(dirs[planned[i].Directory], planned[i].OldName, planned[i].Target)) {
          succeeded[i] = true;
          done.Moves.push_back(static_cast<std::uint32_t>(i));
        }
      }
      if (done.Moves.size() > begin) {
        done.Groups.push_back({begin, static_cast<std::uint32_t>(done.Moves.size()), false});
      }
    } else {
      // c0 to a temporary name, then cm-1 down to c1 into the names freed one by one,
      // then c0 into its own.
      const int first = moves.Order[group.Begin];
      std::vector<Step> steps;
      for (std::uint32_t k = group.End; k-- > group.Begin + 1;) {
        const PlanEntry& entry = planned[moves.Order[k]];
        steps.push_back({entry.OldName, entry.Target});
      }
      const PlanEntry& head = planned[first];
      std::string end = MoveCycle(dirs[head.Directory], head.OldName, head.Target, steps);
      if (end == head.Target) {
        done.Moves.push_back(static_cast<std::uint32_t>(first));
        for (std::uint32_t k = group.End; k-- > group.Begin + 1;) {
          succeeded[moves.Order[k]] = true;
          done.Moves.push_back(static_cast<std::uint32_t>(moves.Order[k]));
        }
        succeeded[first] = true;
        done.Groups.push_back({begin, static_cast<std::uint32_t>(done.Moves.size()), true});
      } else if (end != head.OldName) {
        // Still the user's file, to be listed under the name it has now.
        parked.emplace_back(first, std::move(end));
      }
    }
    bar.Add(static_cast<int>(group.End - group.Begin));
  }

  // The record takes the old names and the new ones over; only a renamed entry's
  // new old name is a copy.
  RunResult result{count, 0};
  done.Entries.reserve(count);
  for (int i = 0; i < count; ++i) {
    UndoRecord::Entry& entry = done.Entries.emplace_back();
    entry.EntryId = entries.Id(i);
    entry.Directory = entries.DirectoryIndex(i);
    entry.Renamed = succeeded[i];
    if (succeeded[i]) {
      ++result.Done;
      entry.Before = entries.TakeOldName(i);
      entries.SetOldName(i, targets[i]);
      entries.SetStatus(i, Outcome::Renamed);
      entries.SetNewName(i, {});
    } else {
      entry.Before = entries.OldName(i);
      entries.SetStatus(i, Outcome::RenameFailed);
      // The failed row shows the name that was tried.
      entries.SetNewName(i, targets[i]);
    }
    entry.After = std::move(targets[i]);
  }
  for (auto& [i, name] : parked) entries.SetOldName(i, std::move(name));
  record = std::move(done);
  return result;
}

RunResult UndoRenames(EntryTable& entries, const UndoRecord& record, const ProgressFn& progress) {
  const int total = static_cast<int>(record.Entries.size());
  // A name the run left as it was needs nothing to be restored.
  std::vector<bool> restored(total);
  for (int k = 0; k < total; ++k) {
    restored[k] = record.Entries[k].Renamed && record.Entries[k].Before == record.Entries[k].After;
  }
  Progress bar(progress, total);
  bar.Add(total - static_cast<int>(record.Moves.size()));
  OpenDirectories dirs(entries);
  for (std::size_t g = record.Groups.size(); g-- > 0;) {
    const UndoRecord::Group& group = record.Groups[g];
    auto entryAt = [&](std::uint32_t k) -> const UndoRecord::Entry& {
      return record.Entries[record.Moves[k]];
    };
    platform::Directory& dir = dirs[entryAt(group.Begin).Directory];
    if (!group.Cycle) {
      for (std::uint32_t k = group.End; k-- > group.Begin;) {
        const UndoRecord::Entry& entry = entryAt(k);
        restored[record.Moves[k]] = Moved(dir, entry.After, entry.Before);
      }
    } else {
      // The run's steps reversed: the first entry through a temporary name, the
      // others back in the opposite order, then the first back to its own name.
      const UndoRecord::Entry& first = entryAt(group.Begin);
      std::vector<Step> steps;
      for (std::uint32_t k = group.End; k-- > group.Begin + 1;) {
        steps.push_back({entryAt(k).After, entryAt(k).Before});
      }
      if (MoveCycle(dir, first.After, first.Before, steps) == first.Before) {
        for (std::uint32_t k = group.Begin; k < group.End; ++k) restored[record.Moves[k]] = true;
      }
    }
    bar.Add(static_cast<int>(group.End - group.Begin));
  }

  // Both the list and the record run in ascending entry identity, so one walk pairs them.
  RunResult result{total, 0};
  int row = 0;
  for (int k = 0; k < total; ++k) {
    const UndoRecord::Entry& entry = record.Entries[k];
    if (restored[k]) ++result.Done;
    while (row < entries.Count() && entries.Id(row) < entry.EntryId) ++row;
    if (row < entries.Count() && entries.Id(row) == entry.EntryId) {
      if (restored[k]) entries.SetOldName(row, entry.Before);
      // The new-name column keeps the name the run gave.
      if (entry.Renamed) entries.SetNewName(row, entry.After);
      entries.SetStatus(row, restored[k] ? Outcome::Restored : Outcome::RestoreFailed);
    }
  }
  return result;
}

}  // namespace core
