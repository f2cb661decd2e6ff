// The journal of a rename run: the whole plan, written and synced before the first
// move, so that a run cut short by a crash, a kill or a vanished volume can be
// finished or taken back, and the last runs can be undone after a restart. The disk
// tells how far a run got (each file is under its old, temporary or new name), so
// moves are not recorded one by one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "text/text_list.h"

namespace core {

enum class JournalKind : std::uint8_t { Run, Undo, Recovery };

struct JournalMove {
  std::uint32_t Directory = 0;  // into Journal::Directories
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;  // 0 where the volume gives no lasting inode numbers
};

// Moves Begin..End-1 in the order made; a cycle's first move goes to the group's
// temporary name first and takes its name last.
struct JournalGroup {
  std::uint32_t Begin = 0;
  std::uint32_t End = 0;
  bool Cycle = false;
};

// A run's plan holds a few names for every file it moves. They lie one after another
// in lists rather than in a string each: a run of a million files writes its journal
// without first building millions of small strings.
struct Journal {
  JournalKind Kind = JournalKind::Run;
  std::int64_t Time = 0;                 // seconds since the epoch
  std::vector<std::string> Directories;  // internal text, ending with '/'
  std::vector<JournalMove> Moves;
  std::vector<JournalGroup> Groups;
  // The old and new names of move k at 2k and 2k + 1 (internal text).
  text::TextList Names;
  // The temporary name of each group (empty for a chain).
  text::TextList Temps;
  // Set when the run ended with every file under its old or its new name.
  bool Finished = false;
  // Set when a later undo took the run back: it is offered no more.
  bool Undone = false;
  std::string Path;  // the file it is kept in (internal text)

  std::string_view From(std::size_t k) const { return Names[2 * k]; }
  std::string_view To(std::size_t k) const { return Names[2 * k + 1]; }
  std::string_view Temp(std::size_t g) const { return Temps[g]; }

  // A group that the moves added after it join.
  void AddGroup(bool cycle, std::string_view temp);
  void AddMove(const JournalMove& move, std::string_view from, std::string_view to);
};

// systemNames, when given, holds the names of the moves as the system spells them,
// from and to of move k at 2k and 2k + 1, converted once by a run for its journal
// and its moves; an empty one is converted here.
// The journal's text goes to write in pieces of a few hundred kilobytes, so that a
// long run's never lies whole in memory; false as soon as write refuses a piece.
bool FormatJournal(const Journal& journal, const platform::SystemNameList* systemNames,
                   const std::function<bool(std::string_view)>& write);
// nullopt for a file that is not a journal, or is cut short before its plan ends.
std::optional<Journal> ParseJournal(std::string_view bytes);

// The journals of the last runs, one file each, in one directory.
class JournalStore {
 public:
  // directory: internal text ending with '/'.
  explicit JournalStore(std::string directory) : directory_(std::move(directory)) {}
  const std::string& Directory() const { return directory_; }

  // Writes the journal durably before the run; sets its Path. False when it cannot
  // be written: the run must not start.
  bool Begin(Journal& journal, const platform::SystemNameList* systemNames = nullptr);
  void Finish(Journal& journal);
  void MarkUndone(Journal& journal);
  static void MarkUndoneAt(const std::string& path);

  // Every journal kept, oldest first.
  std::vector<Journal> All() const;
  // The journals whose runs did not finish, oldest first. Only their ends are read
  // for the others, so that asking costs little however long the kept runs are.
  std::vector<Journal> Unfinished() const;
  // Keeps the newest `keep` finished journals; unfinished ones stay until recovered.
  void Prune(std::size_t keep);

 private:
  // The journal files, oldest first, each with whether its run finished (read from
  // its end).
  struct FileEnd {
    std::string Path;
    bool Finished = false;
  };
  std::vector<FileEnd> Files() const;
  static std::optional<Journal> Read(const std::string& path);

  std::string directory_;
};

// How many runs are kept for undo after a restart.
inline constexpr std::size_t kKeptRuns = 20;

}  // namespace core
