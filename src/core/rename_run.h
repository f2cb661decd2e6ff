// The two commands that change names on disk: the rename run and the undo of it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/entry_table.h"

namespace core {

// Called as a run goes on, with the entries processed so far and their total;
// at most about a hundred times a run.
using ProgressFn = std::function<void(int done, int total)>;

struct RunResult {
  int Total = 0;  // entries the command covered
  int Done = 0;   // entries it renamed (or moved back)
};

// What the last run did to one entry. It names the entry by its identity, not its
// position, so an undo after the list changed still finds the right file.
struct UndoStep {
  std::uint64_t EntryId = 0;
  std::uint32_t Directory = 0;
  std::string Before;
  std::string After;
  bool Renamed = false;
};
// The last run's steps in list order (so in ascending EntryId).
using UndoRecord = std::vector<UndoStep>;

// Moves each entry's file in its own directory to newNames[i], never over an
// existing file, marks every entry and records the run in record.
RunResult MoveToNewNames(EntryTable& entries, std::vector<std::string>&& newNames,
                         UndoRecord& record, const ProgressFn& progress);

// Moves every file that the recorded run renamed back to its old name, if it still
// has the new one, and marks the entries still listed.
RunResult MoveBack(EntryTable& entries, const UndoRecord& record, const ProgressFn& progress);

// Whether name can be one file name inside a directory: not empty, ".", "..", and
// without "/" or NUL.
bool IsPlainFileName(std::string_view name);

}  // namespace core
