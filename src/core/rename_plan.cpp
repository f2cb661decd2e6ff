#include "core/rename_plan.h"

#include <algorithm>
#include <array>

#include "core/name_index.h"
#include "platform/volume.h"
#include "text/encoding.h"
#include "text/text.h"

namespace core {

namespace {

// The longest file name the system takes, in bytes of its UTF-8 form.
constexpr std::size_t kNameMax = 255;

// Where a mover's chain ends when not at a free name (whose entry's index it is then).
constexpr int kUnknown = -1, kWalking = -2, kCycle = -3, kStays = -4;

}  // namespace

bool IsValidTarget(std::string_view name) {
  if (name.empty() || name == "." || name == ".." ||
      text::HasAnyByte(name, std::string_view("/\0", 2))) {
    return false;
  }
  return text::FitsUtf8(name, kNameMax);
}

bool IsValidWindowsName(std::string_view name) {
  if (name.empty() || name.back() == '.' || name.back() == ' ') return false;
  // Only single bytes can be these characters: a trail byte may be a backslash or '|'.
  for (std::size_t i = 0; i < name.size(); i += text::CharLength(name, i)) {
    auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 ||
        std::string_view("\"*:<>?\\|").find(static_cast<char>(c)) != std::string_view::npos) {
      return false;
    }
  }
  // The limit of 255 UTF-16 units needs no check of its own: IsValidTarget's 255 bytes
  // of UTF-8 are never more units than that.
  return true;
}

namespace {

bool OnWindowsVolume(const PlanEntry& entry, const std::vector<bool>& windowsDirectories) {
  return entry.Directory < windowsDirectories.size() && windowsDirectories[entry.Directory];
}

// Whether entry's new name is one a file can have on its volume.
bool TargetAllowed(const PlanEntry& entry, bool windows) {
  return IsValidTarget(entry.Target) && (!windows || IsValidWindowsName(entry.Target));
}

// The folded old and new names of the entries on volumes that ignore letter case
// (empty for the others), and which of those entries change only the case.
void FoldNames(const PlanNames& entries, const std::vector<bool>& windowsDirectories,
               std::vector<std::string>& foldedOld, std::vector<std::string>& foldedTarget,
               std::vector<bool>& caseOnly) {
  const int count = entries.Count();
  foldedOld.resize(count);
  foldedTarget.resize(count);
  for (int i = 0; i < count; ++i) {
    const PlanEntry entry = entries.At(i);
    if (!OnWindowsVolume(entry, windowsDirectories)) continue;
    foldedOld[i] = platform::FoldCase(entry.OldName);
    foldedTarget[i] = platform::FoldCase(entry.Target);
    caseOnly[i] = entry.Target != entry.OldName && !foldedTarget[i].empty() &&
                  foldedTarget[i] == foldedOld[i];
  }
}

// Entries taken a block at a time, the key and hash of each one's name first, so
// that the slot a later name needs is on its way while an earlier one is worked on
// (on a list of a million names each slot is a miss of the cache).
template <typename KeyOf, typename Work>
void InBlocks(int count, KeyOf keyOf, Work work) {
  constexpr int kBlock = 32;
  using Keyed = decltype(keyOf(0));
  std::array<Keyed, kBlock> keys{};
  for (int begin = 0; begin < count; begin += kBlock) {
    int end = std::min(count, begin + kBlock);
    for (int i = begin; i < end; ++i) keys[i - begin] = keyOf(i);
    for (int i = begin; i < end; ++i) work(i, keys[i - begin]);
  }
}

// Entries whose new name is their old one, each in the index of targets.
template <typename Index>
void MarkUnchanged(const PlanNames& entries, std::vector<RenamePlan::Kind>& kinds, Index& targets) {
  for (int i = 0; i < entries.Count(); ++i) {
    const PlanEntry entry = entries.At(i);
    if (entry.Target == entry.OldName && IsValidTarget(entry.Target)) {
      kinds[i] = RenamePlan::Kind::Unchanged;
      targets.Insert(i);
    }
  }
}

}  // namespace

RenamePlan::RenamePlan(const std::vector<PlanEntry>& entries,
                       const std::vector<bool>& windowsDirectories)
    : own_(std::in_place, entries), entries_(*own_) {
  Weigh(windowsDirectories);
}

RenamePlan::RenamePlan(const PlanNames& entries, const std::vector<bool>& windowsDirectories)
    : entries_(entries) {
  Weigh(windowsDirectories);
}

void RenamePlan::Weigh(const std::vector<bool>& windowsDirectories) {
  const PlanNames& entries = entries_;
  const int count = entries.Count();
  kinds_.assign(count, Kind::Invalid);
  holders_.assign(count, -1);
  caseOnly_.assign(count, false);
  auto windows = [&](const PlanEntry& entry) { return OnWindowsVolume(entry, windowsDirectories); };
  // On a volume that ignores letter case, names meet by their folded forms.
  std::vector<std::string> foldedOld, foldedTarget;
  bool anyWindows = std::find(windowsDirectories.begin(), windowsDirectories.end(), true) !=
                    windowsDirectories.end();
  if (anyWindows) FoldNames(entries, windowsDirectories, foldedOld, foldedTarget, caseOnly_);
  auto key = [&](const PlanEntry& entry, int i, std::string_view name,
                 const std::vector<std::string>& folded) {
    bool fold = anyWindows && windows(entry);
    return std::pair<std::uint32_t, std::string_view>(entry.Directory,
                                                      fold ? std::string_view(folded[i]) : name);
  };
  auto oldNameOf = [&](int i) {
    const PlanEntry entry = entries.At(i);
    return key(entry, i, entry.OldName, foldedOld);
  };
  auto targetOf = [&](int i) {
    const PlanEntry entry = entries.At(i);
    return key(entry, i, entry.Target, foldedTarget);
  };
  // A name with its hash, read once for a block's work.
  struct Keyed {
    std::uint32_t Directory = 0;
    std::string_view Name;
    std::size_t Hash = 0;
    bool Mover = false;
  };
  {
    // An entry that keeps its name keeps it whatever its place in the list; of the
    // others, the first in list order keeps a name that several are given.
    NameIndex targets(count, targetOf);
    MarkUnchanged(entries, kinds_, targets);
    InBlocks(
        count,
        [&](int i) {
          if (kinds_[i] == Kind::Unchanged) return Keyed{};
          const PlanEntry entry = entries.At(i);
          if (!TargetAllowed(entry, windows(entry))) return Keyed{};
          auto [directory, target] = key(entry, i, entry.Target, foldedTarget);
          std::size_t hash = decltype(targets)::Hash(directory, target);
          targets.Prefetch(hash);
          return Keyed{directory, target, hash, true};
        },
        [&](int i, const Keyed& target) {
          if (kinds_[i] == Kind::Unchanged) return;
          if (!target.Mover) return;  // Invalid, as every entry starts
          int owner = targets.Insert(i, target.Directory, target.Name, target.Hash);
          kinds_[i] =
              owner != i && kinds_[owner] != Kind::Unchanged ? Kind::Duplicate : Kind::Mover;
        });
  }
  // A name kept by an entry that stays is taken, as the holder lookup finds. The
  // index of old names is built only now, the targets' gone, so that the two are
  // never held at once.
  NameIndex oldNames(count, oldNameOf);
  InBlocks(
      count,
      [&](int i) {
        auto [directory, oldName] = oldNameOf(i);
        std::size_t hash = decltype(oldNames)::Hash(directory, oldName);
        oldNames.Prefetch(hash);
        return Keyed{directory, oldName, hash, false};
      },
      [&](int i, const Keyed& old) { oldNames.Insert(i, old.Directory, old.Name, old.Hash); });
  InBlocks(
      count,
      [&](int i) {
        if (kinds_[i] != Kind::Mover) return Keyed{};
        auto [directory, target] = targetOf(i);
        std::size_t hash = decltype(oldNames)::Hash(directory, target);
        oldNames.Prefetch(hash);
        return Keyed{directory, target, hash, true};
      },
      [&](int i, const Keyed& target) {
        if (!target.Mover) return;
        int holder = oldNames.Find(target.Directory, target.Name, target.Hash);
        if (holder >= 0 && holder != i) holders_[i] = holder;
      });
}

std::vector<int> RenamePlan::ChainEnds(int count) const {
  std::vector<int> ends(kinds_.size(), kUnknown);
  std::vector<int> path;
  for (int i = 0; i < count; ++i) {
    if (kinds_[i] != Kind::Mover || ends[i] != kUnknown) continue;
    path.clear();
    int j = i;
    int end;
    while (true) {
      if (ends[j] == kWalking) {
        end = kCycle;
        break;
      }
      if (ends[j] != kUnknown) {
        end = ends[j];
        break;
      }
      ends[j] = kWalking;
      path.push_back(j);
      int holder = Holder(j);
      if (holder < 0) {
        end = j;
        break;
      }
      if (kinds_[holder] != Kind::Mover) {
        end = kStays;
        break;
      }
      j = holder;
    }
    for (int p : path) ends[p] = end;
  }
  return ends;
}

std::vector<Conflict> RenamePlan::Conflicts(int count, DiskProbe& disk) const {
  std::vector<int> ends = ChainEnds(count);

  // One question to the disk for every free end reached. A new spelling of the
  // entry's own name finds only its own file.
  auto asks = [&](int i) {
    return kinds_[i] == Kind::Mover && ends[i] >= 0 && !caseOnly_[ends[i]];
  };
  std::vector<bool> asked(kinds_.size());
  std::size_t questions = 0;
  for (int i = 0; i < count; ++i) {
    if (asks(i) && !asked[ends[i]]) {
      asked[ends[i]] = true;
      ++questions;
    }
  }
  std::vector<bool> taken(kinds_.size());
  if (questions > 0) {
    std::vector<int> queries;
    queries.reserve(questions);
    for (int end = 0; end < static_cast<int>(asked.size()); ++end) {
      if (asked[end]) queries.push_back(end);
    }
    std::vector<bool> answers = disk.Taken(entries_, queries);
    for (std::size_t q = 0; q < queries.size(); ++q) taken[queries[q]] = answers[q];
  }

  std::vector<Conflict> conflicts(count, Conflict::None);
  for (int i = 0; i < count; ++i) {
    switch (kinds_[i]) {
      case Kind::Unchanged:
        break;
      case Kind::Invalid:
        conflicts[i] = Conflict::Invalid;
        break;
      case Kind::Duplicate:
        conflicts[i] = Conflict::Duplicate;
        break;
      case Kind::Mover:
        if (ends[i] == kStays || (asks(i) && taken[ends[i]])) conflicts[i] = Conflict::Exists;
        break;
    }
  }
  return conflicts;
}

RenamePlan::Moves RenamePlan::Order() const {
  const int count = static_cast<int>(kinds_.size());
  // Each mover's name is the target of at most one other mover (targets are unique),
  // so the movers form simple chains and cycles.
  std::vector<int> before(count, -1);
  for (int i = 0; i < count; ++i) {
    if (kinds_[i] == Kind::Mover && Holder(i) >= 0 && kinds_[Holder(i)] == Kind::Mover) {
      before[Holder(i)] = i;
    }
  }
  Moves moves;
  std::vector<bool> placed(count);
  std::vector<int> chain;
  for (int start = 0; start < count; ++start) {
    if (kinds_[start] != Kind::Mover || before[start] >= 0) continue;
    chain.clear();
    int j = start;
    while (true) {
      chain.push_back(j);
      placed[j] = true;
      int holder = Holder(j);
      if (holder < 0 || kinds_[holder] != Kind::Mover) break;
      j = holder;
    }
    // A chain that ends at an entry that stays cannot move at all.
    int last = chain.back();
    if (Holder(last) >= 0 && kinds_[Holder(last)] != Kind::Mover) {
      moves.Blocked.insert(moves.Blocked.end(), chain.begin(), chain.end());
      continue;
    }
    auto begin = static_cast<std::uint32_t>(moves.Order.size());
    moves.Order.insert(moves.Order.end(), chain.rbegin(), chain.rend());
    moves.Groups.push_back({begin, static_cast<std::uint32_t>(moves.Order.size()), false});
  }
  for (int start = 0; start < count; ++start) {
    if (kinds_[start] != Kind::Mover || placed[start]) continue;
    auto begin = static_cast<std::uint32_t>(moves.Order.size());
    for (int j = start; !placed[j]; j = Holder(j)) {
      placed[j] = true;
      moves.Order.push_back(j);
    }
    moves.Groups.push_back({begin, static_cast<std::uint32_t>(moves.Order.size()), true});
  }
  std::sort(moves.Blocked.begin(), moves.Blocked.end());
  return moves;
}

}  // namespace core
