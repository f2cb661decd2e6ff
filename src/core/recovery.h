// Runs that a crash, a kill or a vanished volume cut short, and the runs kept for
// undo after a restart: where each file of a journal stands now, and the moves that
// finish such a run, take it back, or undo a finished one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/journal.h"
#include "core/rename_run.h"

namespace core {

// Where a journal's file is now: under its old, temporary or new name, or none of
// them (moved or removed since, or its volume is gone).
enum class Place : std::uint8_t { Old, Temp, New, Elsewhere };
struct Located {
  std::vector<Place> Places;  // per move of the journal
  // The journal's directories as they are called now: a folder the journal moved,
  // found under its new or temporary name, takes every directory inside it along.
  std::vector<std::string> Directories;
};
Located LocateMoves(const Journal& journal);

struct RecoveryResult {
  int Total = 0;      // files of the journal
  int Done = 0;       // moved to where they were asked to be
  int Failed = 0;     // could not be moved there
  int Elsewhere = 0;  // not found where the journal left them: left alone
  int Unmoved = 0;    // already where they were asked to be
  bool Cancelled = false;
  bool NoJournal = false;
};

// Runs whose journal says they did not finish, oldest first.
std::vector<Journal> UnfinishedRuns(const JournalStore& store);
// Finished rename runs not undone yet, newest first: what undo after a restart offers.
std::vector<Journal> UndoableRuns(const JournalStore& store);

// Brings every file of an unfinished run under its new name (finish) or its old one,
// never a temporary name; marks the journal finished when that is so.
RecoveryResult RecoverRun(JournalStore& store, Journal& journal, bool finish,
                          const ProgressFn& progress, const std::atomic<bool>* cancel = nullptr);
// Moves the files of a kept run back to their old names, those still standing where
// the run left them; the others are counted as Elsewhere and left alone.
RecoveryResult UndoKeptRun(JournalStore& store, Journal& journal, const ProgressFn& progress,
                           const std::atomic<bool>* cancel = nullptr);

}  // namespace core
