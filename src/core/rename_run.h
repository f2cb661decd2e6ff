// The commands that change names on disk: the planned rename run, the undo of it,
// and the one executor under both (and under recovery): plan the moves, write them
// to the journal, then make them. Every move is made inside the file's own directory
// and never replaces a file.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/entry_table.h"
#include "core/journal.h"
#include "core/rename_plan.h"
#include "text/text_list.h"

namespace core {

// Called as a run goes on, with the entries processed so far and their total;
// at most about a hundred times a run.
using ProgressFn = std::function<void(int done, int total)>;

struct RunResult {
  int Total = 0;  // entries the command covered
  int Done = 0;   // entries it renamed (or moved back)
  int Failed = 0;
  // Stopped on request before every move was made: the rest were not tried.
  bool Cancelled = false;
  // The journal could not be written, so nothing was moved.
  bool NoJournal = false;
  // A run of one of the directories did not finish and must be recovered first.
  bool Refused = false;
  // The rule cannot name anything (a regular expression that does not compile).
  bool BadRule = false;
};

// How a command is run: where its journal goes (none: not journaled, for tests of
// the moves alone) and the flag that asks it to stop after the current move.
struct RunControl {
  JournalStore* Journal = nullptr;
  const std::atomic<bool>* Cancel = nullptr;
};

// What the last run did, so that its undo can reverse exactly the moves made.
struct UndoRecord {
  // One per entry of the run, in list order (so in ascending EntryId): the entry is
  // named by its identity, so an undo after the list changed finds the right one.
  struct Entry {
    std::uint64_t EntryId = 0;
    std::uint32_t Directory = 0;
    std::uint64_t Inode = 0;
    std::string Before;
    std::string After;
    bool Renamed = false;
    bool Folder = false;
  };
  std::vector<Entry> Entries;
  std::string JournalPath;  // the run's journal, marked undone by the undo
};

// One move of the executor: a file of a directory from one name to another.
struct MoveRequest {
  std::uint32_t Directory = 0;
  std::string_view From;
  std::string_view To;
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  // Whether the entry may be a folder, whose move changes the paths inside it. Unless
  // told otherwise a move may be one, so directories that lie inside others are
  // then worked on one after another.
  bool MayBeFolder = true;
};

// The moves of a command, read one at a time: a run reads its list's table and its
// targets where they are rather than a copy of every entry. Read by several threads at
// once while the moves are made. As names for a plan, each gives its directory, its
// name and its target.
class MoveRequests : public PlanNames {
 public:
  virtual MoveRequest Request(int i) const = 0;
};

// The requests of a vector, which must outlive the view.
class MoveRequestList final : public MoveRequests {
 public:
  explicit MoveRequestList(const std::vector<MoveRequest>& requests) : requests_(requests) {}
  int Count() const override { return static_cast<int>(requests_.size()); }
  PlanEntry At(int i) const override {
    const MoveRequest& request = requests_[i];
    return {request.Directory, request.From, request.To};
  }
  MoveRequest Request(int i) const override { return requests_[i]; }

 private:
  const std::vector<MoveRequest>& requests_;
};

enum class MoveState : std::uint8_t {
  Unchanged,  // the name was the file's own already
  Moved,
  Failed,  // tried, or refused by the plan (marked), and the file kept its name
  NotRun,  // the run was cancelled before it
  Parked,  // left under a temporary name: a cycle that could neither end nor go back
};

struct MoveRun {
  std::vector<MoveState> States;
  // The temporary name of each request left Parked, by its index: few, if any.
  std::unordered_map<int, std::string> ParkedAs;
  bool Cancelled = false;
  bool NoJournal = false;
  std::string JournalPath;
};

// Plans the moves (chains in order, cycles through a temporary name; the moves of
// deeper directories first, so that a folder moves after everything inside it),
// writes the plan to the journal and syncs it, then makes them. directories and volumes are
// indexed by MoveRequest::Directory.
MoveRun RunMoves(const MoveRequests& requests, const std::vector<std::string>& directories,
                 const std::vector<platform::VolumeTraits>& volumes, JournalKind kind,
                 const ProgressFn& progress, const RunControl& control);

// Renames every entry to targets[i] (internal text), marks every entry and records
// what was done in record (entry k of the record is entry k of the list). A renamed
// entry shows its new name in both columns; a failed one shows the name that was
// tried.
RunResult RenameEntries(EntryTable& entries, text::TextList&& targets, UndoRecord& record,
                        const ProgressFn& progress, const RunControl& control = {});

// Moves the files of the recorded run back and marks the entries still listed. A
// file that no longer has its new name, or whose old name is taken by then, stays
// where it is; files the run never moved are left out of the count.
RunResult UndoRenames(EntryTable& entries, const UndoRecord& record, const ProgressFn& progress,
                      const RunControl& control = {});

}  // namespace core
