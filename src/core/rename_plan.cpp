#include "core/rename_plan.h"

#include <algorithm>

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
      name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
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
void FoldNames(const std::vector<PlanEntry>& entries, const std::vector<bool>& windowsDirectories,
               std::vector<std::string>& foldedOld, std::vector<std::string>& foldedTarget,
               std::vector<bool>& caseOnly) {
  foldedOld.resize(entries.size());
  foldedTarget.resize(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const PlanEntry& entry = entries[i];
    if (!OnWindowsVolume(entry, windowsDirectories)) continue;
    foldedOld[i] = platform::FoldCase(entry.OldName);
    foldedTarget[i] = platform::FoldCase(entry.Target);
    caseOnly[i] = entry.Target != entry.OldName && !foldedTarget[i].empty() &&
                  foldedTarget[i] == foldedOld[i];
  }
}

}  // namespace

RenamePlan::RenamePlan(const std::vector<PlanEntry>& entries,
                       const std::vector<bool>& windowsDirectories)
    : entries_(entries),
      kinds_(entries.size(), Kind::Invalid),
      holders_(entries.size(), -1),
      caseOnly_(entries.size()) {
  const int count = static_cast<int>(entries.size());
  auto windows = [&](int i) { return OnWindowsVolume(entries[i], windowsDirectories); };
  // On a volume that ignores letter case, names meet by their folded forms.
  std::vector<std::string> foldedOld, foldedTarget;
  bool anyWindows = std::find(windowsDirectories.begin(), windowsDirectories.end(), true) !=
                    windowsDirectories.end();
  if (anyWindows) FoldNames(entries, windowsDirectories, foldedOld, foldedTarget, caseOnly_);
  auto key = [&](int i, std::string_view name, const std::vector<std::string>& folded) {
    bool fold = anyWindows && windows(i);
    return std::pair<std::uint32_t, std::string_view>(entries[i].Directory,
                                                      fold ? std::string_view(folded[i]) : name);
  };
  auto oldNameOf = [&](int i) { return key(i, entries[i].OldName, foldedOld); };
  auto targetOf = [&](int i) { return key(i, entries[i].Target, foldedTarget); };
  NameIndex oldNames(entries.size(), oldNameOf);
  NameIndex targets(entries.size(), targetOf);
  // Hashes first, so each loop can ask for the slot it needs a few names ahead.
  constexpr int kAhead = 16;
  std::vector<std::size_t> oldHashes(entries.size()), targetHashes(entries.size());
  for (int i = 0; i < count; ++i) {
    auto [directory, oldName] = oldNameOf(i);
    auto target = targetOf(i).second;
    oldHashes[i] = decltype(oldNames)::Hash(directory, oldName);
    targetHashes[i] = decltype(targets)::Hash(directory, target);
  }
  for (int i = 0; i < count; ++i) {
    if (i + kAhead < count) oldNames.Prefetch(oldHashes[i + kAhead]);
    oldNames.Insert(i, oldHashes[i]);
  }
  // An entry that keeps its name keeps it whatever its place in the list; of the
  // others, the first in list order keeps a name that several are given.
  for (int i = 0; i < count; ++i) {
    const PlanEntry& entry = entries[i];
    if (entry.Target == entry.OldName && IsValidTarget(entry.Target)) {
      kinds_[i] = Kind::Unchanged;
      targets.Insert(i, targetHashes[i]);
    }
  }
  for (int i = 0; i < count; ++i) {
    if (i + kAhead < count) {
      targets.Prefetch(targetHashes[i + kAhead]);
      oldNames.Prefetch(targetHashes[i + kAhead]);
    }
    const PlanEntry& entry = entries[i];
    if (kinds_[i] == Kind::Unchanged) continue;
    if (!TargetAllowed(entry, windows(i))) {
      kinds_[i] = Kind::Invalid;
      continue;
    }
    int owner = targets.Insert(i, targetHashes[i]);
    if (owner != i && kinds_[owner] != Kind::Unchanged) {
      kinds_[i] = Kind::Duplicate;
      continue;
    }
    // A name kept by an entry that stays is taken, as the holder lookup finds.
    kinds_[i] = Kind::Mover;
    int holder = oldNames.Find(entry.Directory, targetOf(i).second, targetHashes[i]);
    if (holder >= 0 && holder != i) holders_[i] = holder;
  }
}

std::vector<int> RenamePlan::ChainEnds(int count) const {
  std::vector<int> ends(entries_.size(), kUnknown);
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

  // One question to the disk for every free end reached.
  std::vector<DiskProbe::Query> queries;
  std::vector<int> queryOf(entries_.size(), -1);
  for (int i = 0; i < count; ++i) {
    // A new spelling of the entry's own name finds only its own file.
    if (kinds_[i] == Kind::Mover && ends[i] >= 0 && queryOf[ends[i]] < 0 && !caseOnly_[ends[i]]) {
      queryOf[ends[i]] = static_cast<int>(queries.size());
      const PlanEntry& end = entries_[ends[i]];
      queries.emplace_back(end.Directory, end.Target);
    }
  }
  std::vector<bool> taken = queries.empty() ? std::vector<bool>() : disk.Taken(queries);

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
        if (ends[i] == kStays ||
            (ends[i] >= 0 && queryOf[ends[i]] >= 0 && taken[queryOf[ends[i]]])) {
          conflicts[i] = Conflict::Exists;
        }
        break;
    }
  }
  return conflicts;
}

RenamePlan::Moves RenamePlan::Order() const {
  const int count = static_cast<int>(entries_.size());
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
