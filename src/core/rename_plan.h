// The plan of a rename run: which entries can be renamed, which cannot and why, and
// the order of the moves, so that chains and shifts succeed in any list order and
// cycles (swaps, rotations) go through a temporary name. The preview shows the
// reasons as marks; the run follows the order.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

// Why an entry's rename would fail.
enum class Conflict : std::uint8_t {
  None,
  Duplicate,  // an earlier entry of the run gets the same name in the same directory
  Exists,     // the name is taken by a file that the run does not move away
  Invalid,    // no file can have this name
  NotListed,  // the names list gives it no name (the planner never says this)
};

// Whether a file can be given this name: not empty, ".", "..", "/" or NUL, and
// representable on disk within the length a file name may have.
bool IsValidTarget(std::string_view name);
// Whether a volume with Windows' rules (FAT, exFAT, NTFS, SMB) takes the name as
// well: none of "*:<>?\| or a control character, no dot or space at the end.
bool IsValidWindowsName(std::string_view name);

struct PlanEntry {
  std::uint32_t Directory = 0;
  std::string_view OldName;
  std::string_view Target;
};

// The entries a plan weighs, read one at a time: a preview of a long list hands its
// table over as it is rather than a copy of every entry.
class PlanNames {
 public:
  virtual ~PlanNames() = default;
  virtual int Count() const = 0;
  virtual PlanEntry At(int i) const = 0;
};

// The entries of a vector, which must outlive the view.
class PlanEntries final : public PlanNames {
 public:
  explicit PlanEntries(const std::vector<PlanEntry>& entries) : entries_(entries) {}
  int Count() const override { return static_cast<int>(entries_.size()); }
  PlanEntry At(int i) const override { return entries_[i]; }

 private:
  const std::vector<PlanEntry>& entries_;
};

// Answers, for names of the directories that no entry holds, whether they exist.
class DiskProbe {
 public:
  virtual ~DiskProbe() = default;
  // Whether the target of each asked entry names a file in the entry's directory.
  virtual std::vector<bool> Taken(const PlanNames& entries, const std::vector<int>& asked) = 0;
};

class RenamePlan {
 public:
  enum class Kind : std::uint8_t {
    Unchanged,  // the new name is the old one: nothing to move
    Invalid,
    Duplicate,
    Mover,  // to be moved, if what holds its name moves away first
  };

  // entries are read while the plan is built and used; they must outlive it.
  // windowsDirectories[d] says that directory d lies on a volume with Windows' rules:
  // its names are compared ignoring letter case, and must be valid there.
  explicit RenamePlan(const std::vector<PlanEntry>& entries,
                      const std::vector<bool>& windowsDirectories = {});
  explicit RenamePlan(std::vector<PlanEntry>&& entries,
                      const std::vector<bool>& windowsDirectories = {}) = delete;
  explicit RenamePlan(const PlanNames& entries, const std::vector<bool>& windowsDirectories = {});

  Kind KindOf(int i) const { return kinds_[i]; }

  // The conflicts of entries 0..count-1, asking the disk only about names at the
  // free end of a chain, all at once.
  std::vector<Conflict> Conflicts(int count, DiskProbe& disk) const;

  // The moves of a run in order. Each group is a chain, its entries in the order
  // their moves must be made (the one whose name is free first), or a cycle c0..cm-1
  // in which c0 goes to a temporary name, then cm-1 down to c1 move, then c0 takes
  // its name. Movers whose chain ends at an entry that stays are Blocked.
  struct Group {
    std::uint32_t Begin = 0;  // range of Order
    std::uint32_t End = 0;
    bool Cycle = false;
  };
  struct Moves {
    std::vector<int> Order;
    std::vector<Group> Groups;
    std::vector<int> Blocked;
  };
  Moves Order() const;

 private:
  // The first entry whose old name is entry i's target in the same directory, other
  // than i; -1 for none.
  int Holder(int i) const { return holders_[i]; }
  // Where the chain of each mover among entries 0..count-1 ends: at a free name (the
  // index of the entry that takes it), in a cycle, or at an entry that stays. Found
  // by walking holders, each entry once.
  std::vector<int> ChainEnds(int count) const;

  void Weigh(const std::vector<bool>& windowsDirectories);

  std::optional<PlanEntries> own_;  // the vector given, when one was
  const PlanNames& entries_;
  std::vector<Kind> kinds_;
  std::vector<int> holders_;
  // Entries whose new name differs from the old only by letter case on a volume that
  // ignores case: the name the disk finds is their own.
  std::vector<bool> caseOnly_;
};

}  // namespace core
