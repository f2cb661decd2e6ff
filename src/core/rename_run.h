// The two commands that change names on disk: the planned rename run and the undo
// of it. Every move is made inside the file's own directory and never replaces a
// file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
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

// What the last run did, so that its undo can reverse exactly the moves made.
struct UndoRecord {
  // One per entry of the run, in list order (so in ascending EntryId): the entry is
  // named by its identity, so an undo after the list changed finds the right one.
  struct Entry {
    std::uint64_t EntryId = 0;
    std::uint32_t Directory = 0;
    std::string Before;
    std::string After;
    bool Renamed = false;
  };
  // A chain of moves, each entry's Before -> After in the order made, or a cycle in
  // which the first entry went to a temporary name first and took its name last.
  struct Group {
    std::uint32_t Begin = 0;  // range of Moves
    std::uint32_t End = 0;
    bool Cycle = false;
  };
  std::vector<Entry> Entries;
  std::vector<std::uint32_t> Moves;  // indices into Entries
  std::vector<Group> Groups;
};

// Renames every entry to targets[i] (internal text), in the order the plan gives,
// marks every entry and records what was done in record (entry k of the record is
// entry k of the list). A renamed entry shows its new name in both columns; a failed
// one shows the name that was tried.
RunResult RenameEntries(EntryTable& entries, std::vector<std::string>&& targets, UndoRecord& record,
                        const ProgressFn& progress);

// Reverses the moves of the recorded run, latest first, and marks the entries still
// listed. A file that no longer has its new name, or whose old name is taken by then,
// stays where it is.
RunResult UndoRenames(EntryTable& entries, const UndoRecord& record, const ProgressFn& progress);

}  // namespace core
