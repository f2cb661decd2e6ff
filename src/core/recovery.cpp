#include "core/recovery.h"

#include <algorithm>
#include <numeric>

#include "platform/files.h"
#include "platform/volume.h"
#include "text/encoding.h"

namespace core {

namespace {

// The file under a name of the journal: none when the name is empty or free.
std::optional<platform::FileId> IdentityOf(const std::string& dir, std::string_view name) {
  if (name.empty()) return std::nullopt;
  return platform::IdOf(platform::JoinPath(dir, name));
}

bool Is(const std::optional<platform::FileId>& at, const JournalMove& move) {
  return at && at->Inode == move.Inode && at->Device == move.Device;
}

// The temporary name each move of the journal may be under: its group's, for the
// first move of a cycle; empty for every other.
std::vector<std::string_view> TempsOf(const Journal& journal) {
  std::vector<std::string_view> temps(journal.Moves.size());
  for (std::size_t g = 0; g < journal.Groups.size(); ++g) {
    const JournalGroup& group = journal.Groups[g];
    if (group.Cycle && group.Begin < group.End && group.Begin < temps.size()) {
      temps[group.Begin] = journal.Temp(g);
    }
  }
  return temps;
}

// Moves every file of the journal from where it stands to where `want` says, as one
// planned, journaled run.
RecoveryResult MoveTo(JournalStore& store, const Journal& journal, const Located& located,
                      bool toNew, JournalKind kind, const ProgressFn& progress,
                      const std::atomic<bool>* cancel) {
  const std::vector<Place>& places = located.Places;
  RecoveryResult result;
  result.Total = static_cast<int>(journal.Moves.size());
  const std::vector<std::string_view> temps = TempsOf(journal);
  std::vector<MoveRequest> requests;
  for (std::size_t k = 0; k < journal.Moves.size(); ++k) {
    const JournalMove& move = journal.Moves[k];
    const std::string_view want = toNew ? journal.To(k) : journal.From(k);
    Place place = places[k];
    if (place == Place::Elsewhere) {
      ++result.Elsewhere;
      continue;
    }
    const std::string_view now = place == Place::Old   ? journal.From(k)
                                 : place == Place::New ? journal.To(k)
                                                       : temps[k];
    if (now == want) {
      ++result.Unmoved;
      continue;
    }
    requests.push_back({move.Directory, now, want, move.Device, move.Inode});
  }
  std::vector<platform::VolumeTraits> volumes;
  for (const std::string& dir : located.Directories) volumes.push_back(platform::VolumeOf(dir));
  RunControl control{&store, cancel};
  MoveRun run =
      RunMoves(MoveRequestList(requests), located.Directories, volumes, kind, progress, control);
  result.NoJournal = run.NoJournal;
  result.Cancelled = run.Cancelled;
  for (MoveState state : run.States) {
    result.Done += state == MoveState::Moved || state == MoveState::Unchanged;
    result.Failed += state == MoveState::Failed || state == MoveState::Parked;
  }
  return result;
}

}  // namespace

namespace {

// Where one move's file is now, its directory called as it is now.
Place LocateMove(const Journal& journal, std::size_t k, const std::string& dir,
                 std::string_view temp) {
  const JournalMove& move = journal.Moves[k];
  std::optional<platform::FileId> from = IdentityOf(dir, journal.From(k));
  std::optional<platform::FileId> to = IdentityOf(dir, journal.To(k));
  std::optional<platform::FileId> parked = IdentityOf(dir, temp);
  if (move.Inode != 0) {
    return Is(to, move)       ? Place::New
           : Is(from, move)   ? Place::Old
           : Is(parked, move) ? Place::Temp
                              : Place::Elsewhere;
  }
  // Without lasting inode numbers the names tell: a parked head is under the
  // temporary name; a file whose old name is free and new name taken has moved.
  if (parked) return Place::Temp;
  if (to && !from) return Place::New;
  if (to && from && platform::FoldCase(journal.From(k)) == platform::FoldCase(journal.To(k))) {
    // A volume that ignores case finds a change of case alone under both names: the
    // directory's own spelling tells which one the file has.
    std::optional<std::string> old = text::ToUtf8(journal.From(k));
    std::optional<std::string> now = text::ToUtf8(journal.To(k));
    bool spelledNew = false;
    platform::VisitNames(dir, [&](std::string_view name) { spelledNew |= now && name == *now; });
    if (spelledNew && old != now) return Place::New;
  }
  if (from) return Place::Old;
  return Place::Elsewhere;
}

std::size_t Depth(const std::string& directory) {
  return static_cast<std::size_t>(std::count(directory.begin(), directory.end(), '/'));
}

}  // namespace

Located LocateMoves(const Journal& journal) {
  Located located;
  located.Places.assign(journal.Moves.size(), Place::Elsewhere);
  located.Directories = journal.Directories;
  const std::vector<std::string_view> temps = TempsOf(journal);
  // The journal's directories in text order: those inside a folder follow its path.
  std::vector<std::uint32_t> sorted(journal.Directories.size());
  std::iota(sorted.begin(), sorted.end(), 0u);
  std::sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
    return journal.Directories[a] < journal.Directories[b];
  });
  auto inside = [&](const std::string& folder) {
    auto first = std::partition_point(sorted.begin(), sorted.end(), [&](std::uint32_t d) {
      return journal.Directories[d] < folder;
    });
    auto last = first;
    while (last != sorted.end() && journal.Directories[*last].starts_with(folder)) ++last;
    return std::pair(first, last);
  };
  // The folders among the moves, outermost first: each is found where the moves of
  // the folders around it have put it, and carries its inner directories along.
  std::vector<std::size_t> folders;
  std::vector<bool> isFolder(journal.Moves.size());
  for (std::size_t k = 0; k < journal.Moves.size(); ++k) {
    const JournalMove& move = journal.Moves[k];
    auto [first, last] =
        inside(journal.Directories[move.Directory] + std::string(journal.From(k)) + '/');
    if (first != last) {
      folders.push_back(k);
      isFolder[k] = true;
    }
  }
  std::stable_sort(folders.begin(), folders.end(), [&](std::size_t a, std::size_t b) {
    return Depth(journal.Directories[journal.Moves[a].Directory]) <
           Depth(journal.Directories[journal.Moves[b].Directory]);
  });
  for (std::size_t k : folders) {
    const JournalMove& move = journal.Moves[k];
    const std::string now = located.Directories[move.Directory];
    Place place = LocateMove(journal, k, now, temps[k]);
    located.Places[k] = place;
    if (place != Place::New && place != Place::Temp) continue;
    const std::string_view name = place == Place::New ? journal.To(k) : temps[k];
    std::string folder = journal.Directories[move.Directory] + std::string(journal.From(k)) + '/';
    auto [first, last] = inside(folder);
    for (auto d = first; d != last; ++d) {
      located.Directories[*d] =
          now + std::string(name) + '/' + journal.Directories[*d].substr(folder.size());
    }
  }
  for (std::size_t k = 0; k < journal.Moves.size(); ++k) {
    if (isFolder[k]) continue;
    located.Places[k] =
        LocateMove(journal, k, located.Directories[journal.Moves[k].Directory], temps[k]);
  }
  return located;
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
  Located located = LocateMoves(journal);
  RecoveryResult result =
      MoveTo(store, journal, located, finish, JournalKind::Recovery, progress, cancel);
  if (!result.NoJournal && !result.Cancelled && result.Failed == 0) {
    store.Finish(journal);
    // Taken back, the run has nothing left to undo.
    if (!finish) store.MarkUndone(journal);
  }
  return result;
}

RecoveryResult UndoKeptRun(JournalStore& store, Journal& journal, const ProgressFn& progress,
                           const std::atomic<bool>* cancel) {
  Located located = LocateMoves(journal);
  // A file the run never moved is no failure, and a parked one cannot be in a
  // finished run's journal.
  RecoveryResult result =
      MoveTo(store, journal, located, false, JournalKind::Undo, progress, cancel);
  if (!result.NoJournal && !result.Cancelled && result.Failed == 0 && result.Elsewhere == 0) {
    store.MarkUndone(journal);
  }
  return result;
}

}  // namespace core
