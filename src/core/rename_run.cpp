#include "core/rename_run.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>

#include "core/progress.h"
#include "core/rename_plan.h"
#include "platform/files.h"

namespace core {

namespace {

// The directories of a command, each opened once when first needed.
class OpenDirectories {
 public:
  explicit OpenDirectories(const std::vector<std::string>& paths) : paths_(paths) {}
  platform::Directory& operator[](std::uint32_t index) {
    if (index >= open_.size()) open_.resize(index + 1);
    if (!open_[index]) open_[index] = std::make_unique<platform::Directory>(paths_[index]);
    return *open_[index];
  }

 private:
  const std::vector<std::string>& paths_;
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

// A cycle of moves in one directory: the first file goes to the temporary name the
// journal names, the steps follow into the names freed one by one, then the first
// file takes firstTo. If a step fails, every step made is taken back, latest first,
// and the first file returns to firstFrom. Gives the name the first file has in the
// end: firstTo, or firstFrom, or (only if firstFrom was taken meanwhile) temp.
// A pair that trades names is swapped in one system call where the file system can;
// elsewhere, or if that fails, it goes through the temporary name like any cycle.
std::string MoveCycle(platform::Directory& dir, std::string_view firstFrom,
                      std::string_view firstTo, const std::vector<Step>& steps,
                      std::string_view temp) {
  if (steps.size() == 1 && steps[0].From == firstTo && steps[0].To == firstFrom &&
      dir.Exchange(firstFrom, firstTo) == platform::ExchangeResult::Exchanged) {
    return std::string(firstTo);
  }
  if (!Moved(dir, firstFrom, temp)) return std::string(firstFrom);
  std::size_t made = 0;
  while (made < steps.size() && Moved(dir, steps[made].From, steps[made].To)) ++made;
  if (made == steps.size() && Moved(dir, temp, firstTo)) return std::string(firstTo);
  while (made-- > 0) Moved(dir, steps[made].To, steps[made].From);
  return Moved(dir, temp, firstFrom) ? std::string(firstFrom) : std::string(temp);
}

int Depth(std::string_view directory) {
  return static_cast<int>(std::count(directory.begin(), directory.end(), '/'));
}

// What lies inside a folder is reached through the folder's name, so a folder must
// move after every entry inside it: the groups of deeper directories go first (each
// group lies in one directory), the others keep their order.
void DeepestFirst(RenamePlan::Moves& moves, const MoveRequests& requests,
                  const std::vector<std::string>& directories) {
  std::vector<int> depthOf(directories.size(), -1);
  std::vector<int> depths;
  depths.reserve(moves.Groups.size());
  for (const RenamePlan::Group& group : moves.Groups) {
    std::uint32_t d = requests.At(moves.Order[group.Begin]).Directory;
    if (depthOf[d] < 0) depthOf[d] = Depth(directories[d]);
    depths.push_back(depthOf[d]);
  }
  if (std::adjacent_find(depths.begin(), depths.end(), std::not_equal_to<>()) == depths.end()) {
    return;
  }
  std::vector<std::uint32_t> byDepth(moves.Groups.size());
  std::iota(byDepth.begin(), byDepth.end(), 0u);
  std::stable_sort(byDepth.begin(), byDepth.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return depths[a] > depths[b]; });
  RenamePlan::Moves sorted;
  sorted.Blocked = std::move(moves.Blocked);
  sorted.Order.reserve(moves.Order.size());
  for (std::uint32_t g : byDepth) {
    const RenamePlan::Group& group = moves.Groups[g];
    auto begin = static_cast<std::uint32_t>(sorted.Order.size());
    sorted.Order.insert(sorted.Order.end(), moves.Order.begin() + group.Begin,
                        moves.Order.begin() + group.End);
    sorted.Groups.push_back({begin, static_cast<std::uint32_t>(sorted.Order.size()), group.Cycle});
  }
  moves = std::move(sorted);
}

// A folder that moved in a command, from one name to another in its directory.
struct FolderMove {
  std::uint32_t Directory = 0;
  std::string From;
  std::string To;
};

// The directories inside moved folders take their new paths; the deepest folder
// first, so that each path is still found as it stood.
void FollowFolders(EntryTable& entries, std::vector<FolderMove>& moved) {
  std::stable_sort(moved.begin(), moved.end(), [&](const FolderMove& a, const FolderMove& b) {
    return Depth(entries.DirectoryAt(a.Directory)) > Depth(entries.DirectoryAt(b.Directory));
  });
  for (const FolderMove& move : moved) {
    const std::string& dir = entries.DirectoryAt(move.Directory);
    entries.MoveDirectories(dir + move.From + '/', dir + move.To + '/');
  }
}

Journal PlanJournal(const MoveRequests& requests, const std::vector<std::string>& directories,
                    const RenamePlan::Moves& moves, JournalKind kind) {
  Journal journal;
  journal.Kind = kind;
  journal.Time = static_cast<std::int64_t>(::time(nullptr));
  journal.Directories = directories;
  std::size_t bytes = 0;
  for (int i : moves.Order) {
    const PlanEntry entry = requests.At(i);
    bytes += entry.OldName.size() + entry.Target.size();
  }
  journal.Moves.reserve(moves.Order.size());
  journal.Names.reserve(2 * moves.Order.size(), bytes);
  for (const RenamePlan::Group& group : moves.Groups) {
    // Chains one after another share a group: what a recovery needs of a group is a
    // cycle's temporary name, and a run of 100,000 files that trade no names writes
    // one group line rather than a line for each. The journal's move k is the plan's
    // Order[k] either way.
    if (group.Cycle || journal.Groups.empty() || journal.Groups.back().Cycle) {
      journal.AddGroup(group.Cycle, group.Cycle ? platform::TemporaryName() : std::string());
    }
    for (std::uint32_t k = group.Begin; k < group.End; ++k) {
      const MoveRequest request = requests.Request(moves.Order[k]);
      journal.AddMove({request.Directory, request.Device, request.Inode}, request.From, request.To);
    }
  }
  return journal;
}

// The names of the journal's moves as the system spells them: from and to of move k
// at 2k and 2k + 1, empty for a name the system cannot take.
platform::SystemNameList SystemNamesOf(const Journal& journal) {
  platform::SystemNameList names;
  // A name of internal text takes at most half as many bytes again in UTF-8 (two
  // bytes of a Chinese character become three).
  names.reserve(journal.Names.size(), journal.Names.Bytes().size() * 3 / 2);
  for (std::string_view name : journal.Names) names.AddConverted(name);
  return names;
}

// How many directories a run works on at once. On a slow volume (a NAS, a stick)
// every request waits on the device, and the kernel orders the renames of one
// directory but not those of different ones.
constexpr std::size_t kDirectoriesAtOnce = 8;

// What the moves of a run share while they are made, perhaps on several threads:
// each group writes the states of its own entries only.
struct Execution {
  const MoveRequests& Requests;
  const RenamePlan::Moves& Moves;
  const Journal& Plan;
  const std::vector<std::string>& Directories;
  const std::atomic<bool>* Cancel;
  // The names of the journal's move k as the system spells them, at 2k and 2k + 1.
  const platform::SystemNameList& SystemNames;
  MoveRun& Run;
  std::atomic<int> Done{0};
  std::mutex ParkedMutex;  // guards Run.ParkedAs
  std::atomic<bool> Cancelled{false};
};

// The journal's group that holds move k.
std::size_t JournalGroupOf(const Journal& journal, std::uint32_t k) {
  auto after = std::upper_bound(
      journal.Groups.begin(), journal.Groups.end(), k,
      [](std::uint32_t move, const JournalGroup& group) { return move < group.Begin; });
  return static_cast<std::size_t>(after - journal.Groups.begin()) - 1;
}

// Makes group g: a chain move by move, a cycle whole or not at all.
void MakeGroup(Execution& ex, OpenDirectories& dirs, std::size_t g) {
  const RenamePlan::Group& group = ex.Moves.Groups[g];
  if (!group.Cycle) {
    // The journal lists the moves in the plan's order: what a move needs lies in the
    // order the moves are made.
    for (std::size_t k = group.Begin; k < group.End; ++k) {
      if (dirs[ex.Plan.Moves[k].Directory].MoveSystemNames(ex.SystemNames.CString(2 * k),
                                                           ex.SystemNames.CString(2 * k + 1)) ==
          platform::MoveResult::Moved) {
        ex.Run.States[ex.Moves.Order[k]] = MoveState::Moved;
      }
    }
    return;
  }
  // c0 to the temporary name, then cm-1 down to c1 into the names freed one by one,
  // then c0 into its own.
  const int first = ex.Moves.Order[group.Begin];
  std::vector<Step> steps;
  for (std::uint32_t k = group.End; k-- > group.Begin + 1;) {
    const PlanEntry entry = ex.Requests.At(ex.Moves.Order[k]);
    steps.push_back({entry.OldName, entry.Target});
  }
  const PlanEntry head = ex.Requests.At(first);
  std::string end = MoveCycle(dirs[head.Directory], head.OldName, head.Target, steps,
                              ex.Plan.Temp(JournalGroupOf(ex.Plan, group.Begin)));
  if (end == head.Target) {
    for (std::uint32_t k = group.Begin; k < group.End; ++k) {
      ex.Run.States[ex.Moves.Order[k]] = MoveState::Moved;
    }
  } else if (end != head.OldName) {
    // Still the user's file, under the temporary name: recovery will find it.
    ex.Run.States[first] = MoveState::Parked;
    std::lock_guard<std::mutex> lock(ex.ParkedMutex);
    ex.Run.ParkedAs[first] = std::move(end);
  }
}

// Makes the groups of one lane in their planned order. A cancel stops it between
// groups, so a cycle is never left half made; the groups not made are marked.
void RunLane(Execution& ex, const std::vector<std::uint32_t>& lane,
             const std::function<void()>& afterGroup) {
  OpenDirectories dirs(ex.Directories);
  for (std::size_t n = 0; n < lane.size(); ++n) {
    if (ex.Cancel && ex.Cancel->load(std::memory_order_relaxed)) {
      ex.Cancelled.store(true);
      for (std::size_t m = n; m < lane.size(); ++m) {
        const RenamePlan::Group& group = ex.Moves.Groups[lane[m]];
        for (std::uint32_t k = group.Begin; k < group.End; ++k) {
          ex.Run.States[ex.Moves.Order[k]] = MoveState::NotRun;
        }
      }
      return;
    }
    MakeGroup(ex, dirs, lane[n]);
    const RenamePlan::Group& group = ex.Moves.Groups[lane[n]];
    ex.Done.fetch_add(static_cast<int>(group.End - group.Begin), std::memory_order_relaxed);
    if (afterGroup) afterGroup();
  }
}

// Whether some directory with moves lies inside another.
bool Nested(std::vector<std::string_view> paths) {
  std::sort(paths.begin(), paths.end());
  // Sorted, a directory is followed at once by one inside it if there is any.
  for (std::size_t n = 1; n < paths.size(); ++n) {
    if (paths[n].substr(0, paths[n - 1].size()) == paths[n - 1]) return true;
  }
  return false;
}

// The groups of each directory, in planned order, when the run may work on its
// directories side by side: no move of one changes the path of another, since no
// folder moves or none of the directories lies inside another (a folder renamed
// with its contents keeps one lane). One lane otherwise: the whole plan in its order.
std::vector<std::vector<std::uint32_t>> Lanes(const MoveRequests& requests,
                                              const RenamePlan::Moves& moves,
                                              const std::vector<std::string>& directories) {
  std::vector<std::vector<std::uint32_t>> byDirectory(directories.size());
  std::vector<std::uint32_t> used;
  for (std::uint32_t g = 0; g < moves.Groups.size(); ++g) {
    std::uint32_t dir = requests.At(moves.Order[moves.Groups[g].Begin]).Directory;
    if (byDirectory[dir].empty()) used.push_back(dir);
    byDirectory[dir].push_back(g);
  }
  bool folders = false;
  for (int i : moves.Order) folders = folders || requests.Request(i).MayBeFolder;
  std::vector<std::string_view> paths;
  if (folders) {
    paths.reserve(used.size());
    for (std::uint32_t dir : used) paths.emplace_back(directories[dir]);
  }
  std::vector<std::vector<std::uint32_t>> lanes;
  if (used.size() < 2 || (folders && Nested(std::move(paths)))) {
    std::vector<std::uint32_t>& all = lanes.emplace_back();
    for (std::uint32_t g = 0; g < moves.Groups.size(); ++g) all.push_back(g);
    return lanes;
  }
  for (std::uint32_t dir : used) lanes.push_back(std::move(byDirectory[dir]));
  return lanes;
}

// Runs the lanes on a small pool of threads; this thread tells the progress.
void RunLanesSideBySide(Execution& ex, const std::vector<std::vector<std::uint32_t>>& lanes,
                        Progress& bar) {
  std::atomic<std::size_t> nextLane{0};
  std::mutex mutex;
  std::condition_variable finished;
  std::size_t running = std::min(kDirectoriesAtOnce, lanes.size());
  std::vector<std::thread> workers;
  for (std::size_t t = 0, count = running; t < count; ++t) {
    workers.emplace_back([&] {
      for (std::size_t n; (n = nextLane.fetch_add(1)) < lanes.size();) RunLane(ex, lanes[n], {});
      std::lock_guard<std::mutex> lock(mutex);
      --running;
      finished.notify_one();
    });
  }
  int told = 0;
  std::unique_lock<std::mutex> lock(mutex);
  while (!finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return running == 0; })) {
    int done = ex.Done.load(std::memory_order_relaxed);
    bar.Add(done - told);
    told = done;
  }
  lock.unlock();
  for (std::thread& worker : workers) worker.join();
  bar.Add(ex.Done.load() - told);
}

}  // namespace

MoveRun RunMoves(const MoveRequests& requests, const std::vector<std::string>& directories,
                 const std::vector<platform::VolumeTraits>& volumes, JournalKind kind,
                 const ProgressFn& progress, const RunControl& control) {
  const int count = requests.Count();
  RenamePlan plan(requests, WindowsDirectories(volumes));
  RenamePlan::Moves moves = plan.Order();
  DeepestFirst(moves, requests, directories);

  MoveRun run;
  run.States.assign(count, MoveState::Failed);
  for (int i = 0; i < count; ++i) {
    // A name that is already the file's own needs no move.
    if (plan.KindOf(i) == RenamePlan::Kind::Unchanged) run.States[i] = MoveState::Unchanged;
  }
  Journal journal = PlanJournal(requests, directories, moves, kind);
  // Each name converted once, for the journal and for the move.
  platform::SystemNameList systemNames = SystemNamesOf(journal);
  if (control.Journal && !moves.Order.empty()) {
    if (!control.Journal->Begin(journal, &systemNames)) {
      run.NoJournal = true;
      return run;
    }
    run.JournalPath = journal.Path;
  }

  Progress bar(progress, count);
  bar.Add(count - static_cast<int>(moves.Order.size()));
  Execution ex{requests, moves, journal, directories, control.Cancel, systemNames, run};
  std::vector<std::vector<std::uint32_t>> lanes = Lanes(requests, moves, directories);
  if (lanes.size() == 1) {
    int told = 0;
    RunLane(ex, lanes[0], [&] {
      int done = ex.Done.load(std::memory_order_relaxed);
      bar.Add(done - told);
      told = done;
    });
  } else {
    RunLanesSideBySide(ex, lanes, bar);
  }
  run.Cancelled = ex.Cancelled.load();
  // With every file under its old or its new name, nothing is left to recover.
  if (control.Journal && !journal.Path.empty() && run.ParkedAs.empty()) {
    control.Journal->Finish(journal);
  }
  return run;
}

namespace {

// A run's requests: the list's entries and their targets, read where they are.
class TableRequests final : public MoveRequests {
 public:
  TableRequests(const EntryTable& entries, const text::TextList& targets)
      : entries_(entries), targets_(targets) {}
  int Count() const override { return entries_.Count(); }
  PlanEntry At(int i) const override {
    return {entries_.DirectoryIndex(i), entries_.OldName(i), targets_[i]};
  }
  MoveRequest Request(int i) const override {
    const std::uint32_t directory = entries_.DirectoryIndex(i);
    return {directory, entries_.OldName(i), targets_[i], entries_.VolumeAt(directory).Device,
            Inode(i),  entries_.IsFolder(i)};
  }
  // The file's inode where its volume keeps inode numbers, else 0.
  std::uint64_t Inode(int i) const {
    return entries_.VolumeAt(entries_.DirectoryIndex(i)).StableInodes ? entries_.Inode(i) : 0;
  }

 private:
  const EntryTable& entries_;
  const text::TextList& targets_;
};

}  // namespace

RunResult RenameEntries(EntryTable& entries, text::TextList&& targets, UndoRecord& record,
                        const ProgressFn& progress, const RunControl& control) {
  const int count = entries.Count();
  const TableRequests requests(entries, targets);
  MoveRun run = RunMoves(requests, entries.Directories(), entries.Volumes(), JournalKind::Run,
                         progress, control);

  // The record takes the old names and the new ones over; only a renamed entry's
  // new old name is a copy.
  RunResult result{count, 0};
  result.Cancelled = run.Cancelled;
  result.NoJournal = run.NoJournal;
  UndoRecord done;
  done.JournalPath = run.JournalPath;
  done.Entries.reserve(count);
  std::vector<FolderMove> folders;
  for (int i = 0; i < count; ++i) {
    UndoRecord::Entry& entry = done.Entries.emplace_back();
    entry.EntryId = entries.Id(i);
    entry.Directory = entries.DirectoryIndex(i);
    entry.Inode = requests.Inode(i);
    entry.Folder = entries.IsFolder(i);
    MoveState state = run.States[i];
    bool succeeded = state == MoveState::Moved || state == MoveState::Unchanged;
    entry.Renamed = succeeded;
    if (entry.Folder && (state == MoveState::Moved || state == MoveState::Parked)) {
      folders.push_back({entry.Directory, std::string(entries.OldName(i)),
                         state == MoveState::Moved ? std::string(targets[i]) : run.ParkedAs.at(i)});
    }
    if (succeeded) {
      ++result.Done;
      entry.Before = entries.OldName(i);
      entries.SetOldName(i, targets[i]);
      entries.SetStatus(i, Outcome::Renamed);
      entries.SetNewName(i, {});
    } else {
      result.Failed += state != MoveState::NotRun;
      entry.Before = entries.OldName(i);
      entries.SetStatus(i, state == MoveState::NotRun ? Outcome::NotRun : Outcome::RenameFailed);
      // The failed row shows the name that was tried.
      entries.SetNewName(i, targets[i]);
      // Still the user's file, to be listed under the name it has now.
      if (state == MoveState::Parked) entries.SetOldName(i, run.ParkedAs.at(i));
    }
    entry.After = targets[i];
  }
  FollowFolders(entries, folders);
  record = std::move(done);
  return result;
}

namespace {

// The folders an undo moved back or parked, for the paths inside them to follow.
std::vector<FolderMove> UndoneFolders(const UndoRecord& record,
                                      const std::vector<MoveState>& states,
                                      const std::unordered_map<int, std::string>& parkedAs) {
  std::vector<FolderMove> folders;
  for (std::size_t k = 0; k < record.Entries.size(); ++k) {
    const UndoRecord::Entry& entry = record.Entries[k];
    if (!entry.Folder) continue;
    if (states[k] == MoveState::Moved)
      folders.push_back({entry.Directory, entry.After, entry.Before});
    if (states[k] == MoveState::Parked)
      folders.push_back({entry.Directory, entry.After, parkedAs.at(static_cast<int>(k))});
  }
  return folders;
}

// What the list says of an entry after the undo tried to move it back.
Outcome UndoOutcome(MoveState state, bool renamed) {
  switch (state) {
    case MoveState::Moved:
      return Outcome::Restored;
    case MoveState::Failed:
    case MoveState::Parked:
      return Outcome::RestoreFailed;
    case MoveState::NotRun:
      return Outcome::NotRun;
    case MoveState::Unchanged:
      break;
  }
  // Never moved by the run (or kept its name): nothing to restore.
  return renamed ? Outcome::Restored : Outcome::None;
}

}  // namespace

RunResult UndoRenames(EntryTable& entries, const UndoRecord& record, const ProgressFn& progress,
                      const RunControl& control) {
  // Only what the run moved goes back; a name it left as it was needs nothing.
  std::vector<MoveRequest> requests;
  std::vector<int> recordOf;
  for (int k = 0; k < static_cast<int>(record.Entries.size()); ++k) {
    const UndoRecord::Entry& entry = record.Entries[k];
    if (!entry.Renamed || entry.Before == entry.After) continue;
    const platform::VolumeTraits& volume = entries.VolumeAt(entry.Directory);
    requests.push_back(
        {entry.Directory, entry.After, entry.Before, volume.Device, entry.Inode, entry.Folder});
    recordOf.push_back(k);
  }
  MoveRun run = RunMoves(MoveRequestList(requests), entries.Directories(), entries.Volumes(),
                         JournalKind::Undo, progress, control);
  std::vector<MoveState> states(record.Entries.size(), MoveState::Unchanged);
  std::unordered_map<int, std::string> parkedAs;
  for (std::size_t r = 0; r < requests.size(); ++r) states[recordOf[r]] = run.States[r];
  for (auto& [r, name] : run.ParkedAs) parkedAs[recordOf[r]] = std::move(name);

  RunResult result{static_cast<int>(requests.size()), 0};
  result.Cancelled = run.Cancelled;
  result.NoJournal = run.NoJournal;
  std::vector<FolderMove> folders = UndoneFolders(record, states, parkedAs);
  FollowFolders(entries, folders);
  // Both the list and the record run in ascending entry identity, so one walk pairs them.
  int row = 0;
  for (std::size_t k = 0; k < record.Entries.size(); ++k) {
    const UndoRecord::Entry& entry = record.Entries[k];
    MoveState state = states[k];
    bool moved = state == MoveState::Moved;
    result.Done += moved;
    result.Failed += state == MoveState::Failed || state == MoveState::Parked;
    while (row < entries.Count() && entries.Id(row) < entry.EntryId) ++row;
    if (row >= entries.Count() || entries.Id(row) != entry.EntryId) continue;
    if (moved) entries.SetOldName(row, entry.Before);
    if (state == MoveState::Parked) entries.SetOldName(row, parkedAs.at(static_cast<int>(k)));
    // The new-name column keeps the name the run gave.
    if (entry.Renamed) entries.SetNewName(row, entry.After);
    entries.SetStatus(row, UndoOutcome(state, entry.Renamed));
  }
  if (control.Journal && !record.JournalPath.empty() && result.Done == result.Total &&
      !result.Cancelled) {
    JournalStore::MarkUndoneAt(record.JournalPath);
  }
  return result;
}

}  // namespace core
