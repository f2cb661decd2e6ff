#include "core/recovery.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/volume.h"

namespace core {

namespace {

// The file under a name of the journal: none when the name is empty or free.
std::optional<platform::FileId> IdentityOf(const std::string& dir, const std::string& name) {
  if (name.empty()) return std::nullopt;
  return platform::IdOf(platform::JoinPath(dir, name));
}

bool Is(const std::optional<platform::FileId>& at, const JournalMove& move) {
  return at && at->Inode == move.Inode && at->Device == move.Device;
}

// Moves every file of the journal from where it stands to where `want` says, as one
// planned, journaled run.
RecoveryResult MoveTo(JournalStore& store, const Journal& journal, const std::vector<Place>& places,
                      bool toNew, JournalKind kind, const ProgressFn& progress,
                      const std::atomic<bool>* cancel) {
  RecoveryResult result;
  result.Total = static_cast<int>(journal.Moves.size());
  std::vector<std::string> temps(journal.Moves.size());
  for (const JournalGroup& group : journal.Groups) {
    if (group.Cycle && group.Begin < group.End) temps[group.Begin] = group.Temp;
  }
  std::vector<MoveRequest> requests;
  for (std::size_t k = 0; k < journal.Moves.size(); ++k) {
    const JournalMove& move = journal.Moves[k];
    const std::string& want = toNew ? move.To : move.From;
    Place place = places[k];
    if (place == Place::Elsewhere) {
      ++result.Elsewhere;
      continue;
    }
    const std::string& now = place == Place::Old   ? move.From
                             : place == Place::New ? move.To
                                                   : temps[k];
    if (now == want) {
      ++result.Unmoved;
      continue;
    }
    requests.push_back({move.Directory, now, want, move.Device, move.Inode});
  }
  std::vector<platform::VolumeTraits> volumes;
  for (const std::string& dir : journal.Directories) volumes.push_back(platform::VolumeOf(dir));
  RunControl control{&store, cancel};
  MoveRun run = RunMoves(requests, journal.Directories, volumes, kind, progress, control);
  result.NoJournal = run.NoJournal;
  result.Cancelled = run.Cancelled;
  for (MoveState state : run.States) {
    result.Done += state == MoveState::Moved || state == MoveState::Unchanged;
    result.Failed += state == MoveState::Failed || state == MoveState::Parked;
  }
  return result;
}

// Where a move's file stands, from the files found under its old, new and temporary
// names.
Place PlaceOf(const JournalMove& move, const std::optional<platform::FileId>& from,
              const std::optional<platform::FileId>& to,
              const std::optional<platform::FileId>& temp) {
  if (move.Inode != 0) {
    if (Is(to, move)) return Place::New;
    if (Is(from, move)) return Place::Old;
    if (Is(temp, move)) return Place::Temp;
    return Place::Elsewhere;
  }
  // Without lasting inode numbers the names tell: a parked head is under the
  // temporary name; a file whose old name is free and new name taken has moved.
  if (temp) return Place::Temp;
  if (to && !from) return Place::New;
  if (from) return Place::Old;
  return Place::Elsewhere;
}

}  // namespace

std::vector<Place> LocateMoves(const Journal& journal) {
  std::vector<Place> places(journal.Moves.size(), Place::Elsewhere);
  for (const JournalGroup& group : journal.Groups) {
    for (std::uint32_t k = group.Begin; k < group.End; ++k) {
      const JournalMove& move = journal.Moves[k];
      const std::string& dir = journal.Directories[move.Directory];
      std::optional<platform::FileId> temp =
          group.Cycle && k == group.Begin ? IdentityOf(dir, group.Temp) : std::nullopt;
      places[k] = PlaceOf(move, IdentityOf(dir, move.From), IdentityOf(dir, move.To), temp);
    }
  }
  return places;
}

std::vector<Journal> UnfinishedRuns(const JournalStore& store) {
  return store.Unfinished();
}

std::vector<Journal> UndoableRuns(const JournalStore& store) {
  std::vector<Journal> all = store.All();
  std::erase_if(
      all, [](const Journal& j) { return !j.Finished || j.Undone || j.Kind != JournalKind::Run; });
  std::reverse(all.begin(), all.end());
  return all;
}

RecoveryResult RecoverRun(JournalStore& store, Journal& journal, bool finish,
                          const ProgressFn& progress, const std::atomic<bool>* cancel) {
  std::vector<Place> places = LocateMoves(journal);
  RecoveryResult result =
      MoveTo(store, journal, places, finish, JournalKind::Recovery, progress, cancel);
  if (!result.NoJournal && !result.Cancelled && result.Failed == 0) {
    store.Finish(journal);
    // Taken back, the run has nothing left to undo.
    if (!finish) store.MarkUndone(journal);
  }
  return result;
}

RecoveryResult UndoKeptRun(JournalStore& store, Journal& journal, const ProgressFn& progress,
                           const std::atomic<bool>* cancel) {
  std::vector<Place> places = LocateMoves(journal);
  // A file the run never moved is no failure, and a parked one cannot be in a
  // finished run's journal.
  RecoveryResult result =
      MoveTo(store, journal, places, false, JournalKind::Undo, progress, cancel);
  if (!result.NoJournal && !result.Cancelled && result.Failed == 0 && result.Elsewhere == 0) {
    store.MarkUndone(journal);
  }
  return result;
}

}  // namespace core
