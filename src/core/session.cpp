#include "core/session.h"

#include <algorithm>
#include <set>

#include "core/disk_probe.h"
#include "core/preview.h"
#include "core/recovery.h"
#include "core/rename_plan.h"
#include "core/rules.h"
#include "platform/files.h"
#include "platform/journal_file.h"
#include "text/encoding.h"
#include "text/text.h"

namespace core {

Session::Session(TagReader* reader, DateReader* dates)
    : journals_(platform::StateDirectory()), reader_(reader), dates_(dates) {
  if (!reader_) {
    ownReader_ = std::make_unique<FileTagReader>();
    reader_ = ownReader_.get();
  }
  if (!dates_) {
    ownDates_ = std::make_unique<FileDateReader>();
    dates_ = ownDates_.get();
  }
}

void Session::WeighInBackground(std::function<void()> ready, int fromCount) {
  StopWeighing();
  weigher_ = ready ? std::make_unique<MarkWeigher>(std::move(ready)) : nullptr;
  weighFrom_ = fromCount;
}

void Session::StopWeighing() {
  if (weigher_) weigher_->Stop();
  DropWeighed();
}

void Session::DropWeighed() {
  ++generation_;
  weighedCount_ = -1;
}

bool Session::WeighsInBackground() const {
  // The tag and date rules read files through readers that belong to this thread.
  return weigher_ && entries_.Count() >= weighFrom_ && !NamesEveryEntry() &&
         (ChainInUse(chain_) || rule_.Tab != RuleTab::Date);
}

bool Session::TakeWeighed() {
  if (!weigher_ || weighedCount_ < 0) return false;
  std::optional<std::vector<Conflict>> marks = weigher_->Take(generation_);
  if (!marks) return false;
  // Rows the rule could not name carry their own mark already.
  for (int i = 0; i < std::min(weighedCount_, entries_.Count()); ++i) {
    if (entries_.Mark(i) == Conflict::None) entries_.SetMark(i, (*marks)[i]);
  }
  weighedCount_ = -1;
  return true;
}

void Session::SetRule(const RuleInputs& rule) {
  rule_ = rule;
  chain_.clear();
  RefreshPreview();
}

void Session::SetChain(const RuleChain& chain) {
  chain_ = chain;
  RefreshPreview();
}

std::optional<RegexProblem> Session::Problem() const {
  return ChainInUse(chain_) ? ChainProblem(chain_) : RuleProblem(rule_);
}

bool Session::ReadsTags() const {
  if (!ChainInUse(chain_)) return rule_.Tab == RuleTab::Mp3;
  return std::any_of(chain_.begin(), chain_.end(), [](const ChainStep& step) {
    return step.On && step.Rule.Tab == RuleTab::Mp3;
  });
}

bool Session::NamesEveryEntry() const {
  return ChainInUse(chain_) ? ChainNamesEveryEntry(chain_) : rule_.Tab == RuleTab::Mp3;
}

namespace {

NewNames NamesBy(const EntryTable& entries, const RuleInputs& rule, const RuleChain& chain,
                 int count, TagReader& reader, DateReader& dates) {
  if (ChainInUse(chain)) return ApplyRuleChain(entries, chain, count, reader, dates);
  return ApplyActiveRule(entries, rule, count, reader, dates);
}

}  // namespace

NewNames Session::ComputeNames(int count) {
  return NamesBy(entries_, rule_, chain_, count, *reader_, *dates_);
}

void Session::SetPreviewOptions(const PreviewOptions& options) {
  options_ = options;
  RefreshPreview();
}

void Session::Preview() {
  ShowPreview(true);
}

void Session::RefreshPreview() {
  if (options_.AutoPreview) {
    ShowPreview(false);
  } else {
    ForgetPreview();
  }
}

void Session::ForgetPreview() {
  DropWeighed();
  // Names shown before a change of the list or the rule may not be the ones a run
  // gives now (a counter follows the positions); an empty column never misleads.
  for (int i = 0; i < std::min(shownEnd_, entries_.Count()); ++i) {
    entries_.SetNewName(i, {});
    entries_.SetMark(i, Conflict::None);
  }
  shownEnd_ = 0;
}

namespace {

// What the tag column says of an entry the MP3 rule gave no name.
void MarkUntagged(EntryTable& entries, int i, NameKind kind) {
  if (kind == NameKind::NotMp3 || kind == NameKind::NoTag) {
    entries.SetTag(i, kind == NameKind::NotMp3 ? TagState::NotMp3 : TagState::NoTag);
  }
}

// The plan's view of a preview: each entry's directory and old name as the table has
// them, its target as the rule gave it (an unreadable MP3 file tries the name it
// showed), read where they are rather than copied.
class PreviewNames final : public PlanNames {
 public:
  PreviewNames(const EntryTable& entries, const NewNames& names)
      : entries_(entries), names_(names) {}
  int Count() const override { return entries_.Count(); }
  PlanEntry At(int i) const override {
    return {entries_.DirectoryIndex(i), entries_.OldName(i), Target(i)};
  }

 private:
  std::string_view Target(int i) const {
    NameKind kind = names_.KindOf(i);
    if (kind == NameKind::Unreadable) return entries_.NewName(i);
    return kind == NameKind::Named ? std::string_view(names_.Names[i]) : std::string_view();
  }

  const EntryTable& entries_;
  const NewNames& names_;
};

}  // namespace

std::vector<Conflict> Session::WeighMarks(const NewNames& names, int count) {
  PreviewNames planned(entries_, names);
  FileSystemProbe disk(entries_, onDisk_);
  return RenamePlan(planned, WindowsDirectories(entries_.Volumes())).Conflicts(count, disk);
}

void Session::ShowPreview(bool all) {
  if (entries_.Count() == 0) return;
  if (Problem()) {
    DropWeighed();
    // A pattern that does not compile names nothing: nothing is shown.
    for (int i = 0; i < std::min(shownEnd_, entries_.Count()); ++i) {
      entries_.SetNewName(i, {});
      entries_.SetMark(i, Conflict::None);
    }
    shownEnd_ = 0;
    return;
  }
  int count = entries_.Count();
  if (!all && !options_.PreviewAll && !NamesEveryEntry()) {
    // A negative count from a hand-edited config previews nothing rather than failing.
    count = std::clamp(options_.PreviewCount, 0, count);
  }
  // The marks weigh every name of the run, not only the ones shown: on a long list on
  // the weighing thread, the rows shown unmarked until then.
  const bool background = WeighsInBackground();
  NewNames names;
  std::vector<Conflict> marks;
  if (background) {
    names = ComputeNames(count);
    marks.assign(count, Conflict::None);
    weigher_->Start(
        ++generation_, [this, rule = rule_, chain = chain_, count](const std::atomic<bool>& stale) {
          NewNames all = NamesBy(entries_, rule, chain, entries_.Count(), *reader_, *dates_);
          return stale.load() ? std::nullopt : std::optional(WeighMarks(all, count));
        });
    weighedCount_ = count;
  } else {
    StopWeighing();
    names = ComputeNames(entries_.Count());
    marks = WeighMarks(names, count);
  }

  entries_.ClearStatuses();
  entries_.ReserveNewNames(names.Names.Bytes().size());
  for (int i = 0; i < count; ++i) {
    entries_.SetDateFrom(i, names.Sources.empty() ? DateSource::None : names.Sources[i]);
    NameKind kind = names.KindOf(i);
    switch (kind) {
      case NameKind::NoDate:
        // The source column says there is no date; the run would fail on it.
        entries_.SetNewName(i, {});
        entries_.SetMark(i, Conflict::Invalid);
        break;
      case NameKind::NotListed:
        // The file keeps its name: the run has none to give it.
        entries_.SetNewName(i, {});
        entries_.SetMark(i, Conflict::NotListed);
        break;
      case NameKind::Named:
        entries_.SetNewName(i, names.Names[i]);
        entries_.SetMark(i, marks[i]);
        break;
      case NameKind::NotMp3:
      case NameKind::NoTag:
        // The tag column says why there is no name; the run would fail on it.
        MarkUntagged(entries_, i, kind);
        entries_.SetNewName(i, {});
        entries_.SetMark(i, Conflict::Invalid);
        break;
      case NameKind::Unreadable:
        entries_.SetMark(i, marks[i]);
        break;
    }
  }
  // Names and marks of a longer preview before are stale now.
  for (int i = count; i < std::min(shownEnd_, entries_.Count()); ++i) {
    entries_.SetDateFrom(i, DateSource::None);
    entries_.SetNewName(i, {});
    entries_.SetMark(i, Conflict::None);
  }
  shownEnd_ = count;
}

void Session::AddNames(std::string_view directory, std::vector<std::string> names) {
  StopWeighing();
  AppendNames(directory, std::move(names));
  AfterAdding();
}

void Session::AppendNames(std::string_view directory, std::vector<std::string>&& names) {
  std::uint32_t index = Intern(directory);
  for (const std::string& name : names) identities_.AppendIfNew(entries_, index, name, 0);
}

std::uint32_t Session::Intern(std::string_view directory) {
  std::uint32_t before = static_cast<std::uint32_t>(entries_.DirectoryCount());
  std::uint32_t index = entries_.InternDirectory(directory);
  if (index == before) entries_.SetVolume(index, platform::VolumeOf(std::string(directory)));
  return index;
}

int Session::AppendListing(std::uint32_t index, platform::DirectoryListing& listing) {
  // The order a file manager shows, not the file system's hash order.
  std::vector<std::uint32_t> order = text::NaturalOrder(listing.Names);
  identities_.Reserve(entries_, order.size());
  entries_.Reserve(entries_.Count() + order.size());
  // The names stay in the listing's buffer, which the table takes over.
  const text::TextList& names = listing.Names;
  std::string_view bytes = entries_.AdoptNames(listing.Names.TakeBytes());
  auto nameOf = [&](std::uint32_t k) {
    return bytes.substr(names.Offset(k), names.Offset(k + 1) - names.Offset(k));
  };
  int already = 0;
  // The listing is read in natural order, not the order it came in: what a file
  // needs is asked for twice as far ahead as its identity's slot, which needs it.
  constexpr std::size_t kAhead = 16;
  for (std::size_t n = 0; n < order.size(); ++n) {
    if (n + 2 * kAhead < order.size()) {
      std::uint32_t far = order[n + 2 * kAhead];
      names.Prefetch(far);
      __builtin_prefetch(&listing.Inodes[far]);
    }
    if (n + kAhead < order.size()) {
      std::uint32_t later = order[n + kAhead];
      identities_.Prefetch(entries_, index, nameOf(later), listing.Inodes[later]);
    }
    std::uint32_t k = order[n];
    if (!identities_.AppendIfNew(entries_, index, nameOf(k), listing.Inodes[k])) {
      // Its name still takes room in the directory, whatever entry stands for the file.
      listing.Others.emplace_back(nameOf(k));
      ++already;
    }
  }
  onDisk_.RememberBesideEntries(index, listing.Stamp, listing.Others,
                                entries_.VolumeAt(index).WindowsNames);
  return already;
}

namespace {

// Names in directory left out because they are not text.
void LeaveOutNotText(const std::string& directory, const std::vector<std::string>& skipped,
                     AddResult& result) {
  for (const std::string& name : skipped) {
    result.LeftOut.push_back({*text::ToUtf8(directory) + name, LeftOutReason::NotText});
  }
}

}  // namespace

int Session::AppendFolders(std::uint32_t index, const std::vector<std::string>& folders,
                           const std::vector<std::uint64_t>& inodes,
                           const std::vector<std::uint32_t>& order) {
  int already = 0;
  for (std::uint32_t k : order) {
    if (!identities_.AppendIfNew(entries_, index, folders[k], inodes[k], true)) ++already;
  }
  return already;
}

void Session::AddDirectory(const std::string& top, const AddOptions& options, AddResult& result) {
  // Depth first, each directory's subfolders pushed in reverse natural order so that
  // they come out in natural order; a stack rather than recursion, for deep trees.
  std::vector<std::string> pending{top};
  std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
  while (!pending.empty()) {
    std::string directory = std::move(pending.back());
    pending.pop_back();
    std::optional<platform::DirectoryListing> listing = platform::ListFiles(directory);
    if (!listing) {
      result.LeftOut.push_back({*text::ToUtf8(directory), LeftOutReason::Unreadable});
      continue;
    }
    // A bind mount can still lead back up the tree.
    if (!seen.insert({listing->Stamp.Device, listing->Stamp.Inode}).second) continue;
    LeaveOutNotText(directory, listing->Skipped, result);
    std::vector<std::string> folders;
    std::vector<std::uint64_t> inodes;
    std::vector<bool> links;
    if (options.Recursive || options.Folders) {
      LeaveOutNotText(directory, listing->SkippedOthers, result);
      // Taken before the files are appended, which adds names to Others.
      folders = listing->Others;
      inodes = std::move(listing->OtherInodes);
      links = std::move(listing->OtherIsLink);
    }
    std::uint32_t index = Intern(directory);
    // Every file of the directory is an entry now: those stand for its names.
    result.AlreadyListed += AppendListing(index, *listing);
    if (folders.empty()) continue;
    std::vector<std::uint32_t> order = text::NaturalOrder(folders);
    if (options.Folders) result.AlreadyListed += AppendFolders(index, folders, inodes, order);
    if (!options.Recursive) continue;
    for (auto k = order.rbegin(); k != order.rend(); ++k) {
      if (!links[*k]) pending.push_back(directory + folders[*k] + '/');
    }
  }
}

AddResult Session::AddPaths(const std::vector<std::string>& paths, const AddOptions& options) {
  StopWeighing();
  AddResult result;
  int before = entries_.Count();
  std::vector<std::string> directories;
  platform::PathResolver resolver;
  identities_.Reserve(entries_, paths.size());
  // Named files mostly come one directory after another.
  std::string lastDirectory;
  std::uint32_t lastIndex = 0;
  for (const std::string& path : paths) {
    platform::ResolvedPath resolved = resolver.Resolve(path);
    switch (resolved.Kind) {
      case platform::PathKind::File: {
        if (lastDirectory.empty() || resolved.Directory != lastDirectory) {
          lastIndex = Intern(resolved.Directory);
          lastDirectory = resolved.Directory;
        }
        std::uint32_t index = lastIndex;
        if (!identities_.AppendIfNew(entries_, index, resolved.Name, resolved.Inode)) {
          ++result.AlreadyListed;
        }
        break;
      }
      case platform::PathKind::Directory:
        directories.push_back(std::move(resolved.Directory));
        break;
      case platform::PathKind::Missing:
        result.LeftOut.push_back({path, LeftOutReason::Missing});
        break;
      case platform::PathKind::NotText:
        result.LeftOut.push_back({path, LeftOutReason::NotText});
        break;
    }
  }
  for (const std::string& directory : directories) AddDirectory(directory, options, result);
  result.Added = entries_.Count() - before;
  AfterAdding();
  return result;
}

void Session::AfterAdding() {
  // A long list's identities are worth keeping only while files are being added.
  identities_.Release();
  entries_.PackOldNames();
  // A batch enables the commands even when it found nothing, as the toolbar always did.
  commands_.Preview = true;
  commands_.Rename = true;
  RefreshPreview();
}

namespace {

// Whether an unfinished run moved files in one of the directories.
bool Unfinished(const JournalStore& journals, const EntryTable& entries) {
  for (const Journal& journal : UnfinishedRuns(journals)) {
    for (const std::string& dir : journal.Directories) {
      for (const std::string& listed : entries.Directories()) {
        if (dir == listed) return true;
      }
    }
  }
  return false;
}

}  // namespace

RunResult Session::Run(const ProgressFn& progress) {
  StopWeighing();
  if (Unfinished(journals_, entries_)) {
    RunResult refused;
    refused.Total = entries_.Count();
    refused.Refused = true;
    return refused;
  }
  if (Problem()) {
    RunResult refused;
    refused.Total = entries_.Count();
    refused.BadRule = true;
    return refused;
  }
  cancel_.store(false);
  commands_.Preview = false;
  NewNames names = ComputeNames(entries_.Count());
  text::TextList targets = std::move(names.Names);
  bool unreadable = false;
  for (int i = 0; i < static_cast<int>(names.Kinds.size()); ++i) {
    MarkUntagged(entries_, i, names.Kinds[i]);
    unreadable = unreadable || names.Kinds[i] == NameKind::Unreadable;
  }
  if (unreadable) {
    // An MP3 file that cannot be read now tries the name it showed.
    text::TextList tried;
    tried.reserve(targets.size(), targets.Bytes().size());
    for (int i = 0; i < static_cast<int>(targets.size()); ++i) {
      tried.push_back(names.KindOf(i) == NameKind::Unreadable ? entries_.NewName(i) : targets[i]);
    }
    targets = std::move(tried);
  }
  entries_.ClearMarks();
  RunResult result =
      RenameEntries(entries_, std::move(targets), undo_, progress, {&journals_, &cancel_});
  journals_.Prune(kKeptRuns);
  identities_.Invalidate();
  shownEnd_ = entries_.Count();
  commands_.Preview = true;
  commands_.Undo = true;
  return result;
}

RunResult Session::Undo(const ProgressFn& progress) {
  StopWeighing();
  cancel_.store(false);
  RunResult result = UndoRenames(entries_, undo_, progress, {&journals_, &cancel_});
  identities_.Invalidate();
  commands_.Undo = false;
  return result;
}

FilterRefusal Session::Filter(const FilterInput& input) {
  FilterRefusal refusal = CheckFilter(input);
  if (refusal != FilterRefusal::None) return refusal;
  RemoveEntries(FilterRemovals(entries_, input));
  if (entries_.Count() == 0) {
    // The undo keeps its state: the record of the last run still stands.
    commands_.Preview = false;
    commands_.Rename = false;
  }
  RefreshPreview();
  return FilterRefusal::None;
}

void Session::Remove(const std::vector<bool>& remove) {
  RemoveEntries(remove);
  AfterRemoving();
}

void Session::RemoveEntries(const std::vector<bool>& remove) {
  StopWeighing();
  // The files stay on disk: their names still take room in their directories.
  for (int i = 0; i < entries_.Count() && i < static_cast<int>(remove.size()); ++i) {
    if (remove[i]) onDisk_.EntryRemoved(entries_.DirectoryIndex(i), entries_.OldName(i));
  }
  entries_.Remove(remove);
  identities_.Invalidate();
}

void Session::RemoveUntagged() {
  std::vector<bool> untagged(entries_.Count());
  for (int i = 0; i < entries_.Count(); ++i) untagged[i] = entries_.Tag(i) != TagState::None;
  Remove(untagged);
}

void Session::Clear() {
  RemoveEntries(std::vector<bool>(entries_.Count(), true));
  AfterRemoving();
}

void Session::AfterRemoving() {
  if (entries_.Count() == 0) commands_ = {};
  RefreshPreview();
}

}  // namespace core
