// The rename session that both front doors drive: the window and corvane-cli only
// translate widgets and arguments into these calls, and the results into words.
// It owns the entries, the record of the last run, the rule in use and the states
// of the commands that depend on them.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_rule.h"
#include "core/directory_names.h"
#include "core/entry_identities.h"
#include "core/entry_table.h"
#include "core/filter.h"
#include "core/journal.h"
#include "core/mark_weigher.h"
#include "core/mp3_rule.h"
#include "core/rename_run.h"
#include "core/rule_chain.h"
#include "core/rule_inputs.h"
#include "core/tag_conversion.h"

namespace core {

// The toolbar commands "撤消", "预览" and "开始命名".
struct CommandStates {
  bool Undo = false;
  bool Preview = false;
  bool Rename = false;
  bool operator==(const CommandStates&) const = default;
};

// The settings the preview reads.
struct PreviewOptions {
  bool AutoPreview = false;
  bool PreviewAll = false;
  int PreviewCount = 10;
};

// A path that adding did not take, and why.
enum class LeftOutReason {
  Missing,     // names nothing
  NotText,     // its name is not valid UTF-8, so it has no text to be renamed by
  Unreadable,  // a directory that cannot be listed
};
struct LeftOutPath {
  std::string Path;  // as the system spells it
  LeftOutReason Reason = LeftOutReason::Missing;
};
// What adding a directory takes besides the files lying directly in it.
struct AddOptions {
  // The files of its subfolders too, folder by folder; links to folders are never
  // entered, so a tree with a loop is read once.
  bool Recursive = false;
  // Its folders as entries beside the files.
  bool Folders = false;
};

struct AddResult {
  int Added = 0;
  // Files left out because the list holds them already.
  int AlreadyListed = 0;
  std::vector<LeftOutPath> LeftOut;
};

class Session {
 public:
  // reader: where the MP3 tag rule gets its tags, dates: where the date rule gets
  // its dates; nullptr reads the files.
  explicit Session(TagReader* reader = nullptr, DateReader* dates = nullptr);

  const EntryTable& Entries() const { return entries_; }
  int Count() const { return entries_.Count(); }
  const CommandStates& Commands() const { return commands_; }
  const PreviewOptions& Options() const { return options_; }
  const RuleInputs& Rule() const { return rule_; }
  // The chain in use instead of the rule, when it has a step that is on.
  const RuleChain& Chain() const { return chain_; }
  // What the last run did, entry by entry as the list stood then.
  const UndoRecord& LastRun() const { return undo_; }

  // A new rule or new settings; the automatic preview follows them, and without it
  // the names shown before are emptied.
  void SetRule(const RuleInputs& rule);
  // Names by a chain of steps instead, while it has a step that is on; SetRule
  // leaves the chain again.
  void SetChain(const RuleChain& chain);
  // Why the rule or chain in use cannot name anything; nothing when it can.
  std::optional<RegexProblem> Problem() const;
  // Whether the rule or chain in use reads tags of MP3 files.
  bool ReadsTags() const;
  void SetPreviewOptions(const PreviewOptions& options);
  // The preview commands: every entry, whether automatic preview is on or not.
  void Preview();

  // Weighs the marks of a preview of a list of at least fromCount entries on a thread
  // of its own, so that typing on a long list never waits for every name to be
  // weighed: the names shown come at once, their marks when TakeWeighed finds them.
  // ready is called on that thread whenever marks can be taken; nullptr weighs in
  // line again. Rules that read the files (tags, dates) are always weighed in line.
  void WeighInBackground(std::function<void()> ready, int fromCount = kWeighInBackgroundFrom);
  static constexpr int kWeighInBackgroundFrom = 50000;
  // Whether the marks of the rows shown are still being weighed.
  bool Weighing() const { return weighedCount_ >= 0; }
  // Marks the rows shown with what was weighed for them; false when nothing was ready
  // or it belonged to an earlier preview.
  bool TakeWeighed();

  // Adds paths as the system spells them: the files first, each under its own
  // directory and in the order given, then the files lying directly in each
  // directory, directory by directory. With options, a directory's own files come
  // first, then its folders, then what lies in each folder in natural order.
  AddResult AddPaths(const std::vector<std::string>& paths, const AddOptions& options = {});
  // Adds names of one directory (internal text ending with '/') as they are, as
  // one batch.
  void AddNames(std::string_view directory, std::vector<std::string> names);

  // Renames every entry by the rule in use; the caller shows the outcome. Refused
  // (nothing moved, Refused set) while a run in one of the list's directories is
  // unfinished: that one is recovered first.
  RunResult Run(const ProgressFn& progress = nullptr);
  // Moves the files of the last run back; the caller has asked the user first.
  RunResult Undo(const ProgressFn& progress = nullptr);

  // The journals of runs, in the user's state directory.
  JournalStore& Journals() { return journals_; }
  // Asks the run or undo in progress to stop after the move it is making; safe from
  // another thread or a signal handler. Cleared when the next command starts.
  void RequestCancel() { cancel_.store(true); }
  // The flag for a command run beside the session (undo of a kept run), cleared as
  // that command starts, as Run and Undo clear it for their own.
  std::atomic<bool>& CancelFlagForNewCommand() {
    cancel_.store(false);
    return cancel_;
  }
  // Converts the old tags of the selected MP3 entries to Unicode and marks each with
  // its outcome (other entries lose theirs). In tag_conversion.cpp.
  ConversionResult ConvertTagsToUnicode(const std::vector<bool>& selected,
                                        text::LegacyCodePage legacy,
                                        const ProgressFn& progress = nullptr);
  // Converts the text of the selected MP3 entries' tags between Simplified and
  // Traditional Chinese, with the same marks. In tag_conversion.cpp.
  ConversionResult ConvertTagsChinese(const std::vector<bool>& selected,
                                      ScriptConversion conversion, text::LegacyCodePage legacy,
                                      const ProgressFn& progress = nullptr);
  // Converts an entry the conversion marked NeedsConfirm, its undecided text taken
  // in the legacy code page as the user chose, and marks it Converted or
  // ConvertFailed. In tag_conversion.cpp.
  Outcome ConvertTagsAsLegacy(int entry, text::LegacyCodePage legacy);

  // Refusals change nothing. Removals refresh the automatic preview, since the
  // names of the entries left may change with their positions; without it they
  // empty the new-name column.
  FilterRefusal Filter(const FilterInput& input);
  void Remove(const std::vector<bool>& remove);
  // Removes the entries the MP3 tag rule could not name.
  void RemoveUntagged();
  void Clear();

  // What the view has to redraw since it last asked.
  ViewChanges TakeChanges() { return entries_.TakeChanges(); }

 private:
  // The automatic preview when it is on; otherwise the names shown so far go.
  void RefreshPreview();
  // Every change to the entries first waits for the weighing that reads them.
  void StopWeighing();
  // Marks weighed for the preview so far will not be taken.
  void DropWeighed();
  // The marks the plan gives entries 0..count-1 when named so.
  std::vector<Conflict> WeighMarks(const NewNames& names, int count);
  // Whether this preview's marks are weighed on the weighing thread.
  bool WeighsInBackground() const;
  void ForgetPreview();
  // Shows the first entries' new names (all of them when all is set), with the marks
  // of the ones whose rename would fail.
  void ShowPreview(bool all);
  // The names of entries 0..count-1 by the rule or chain in use.
  NewNames ComputeNames(int count);
  bool NamesEveryEntry() const;
  void AppendNames(std::string_view directory, std::vector<std::string>&& names);
  // The index of a directory, its volume read when it is new.
  std::uint32_t Intern(std::string_view directory);
  // Appends a directory's files that are not listed yet, in natural order; gives
  // how many were listed already.
  int AppendListing(std::uint32_t index, platform::DirectoryListing& listing);
  // Appends a directory's folders (in the given order) that are not listed yet, as
  // entries; gives how many were listed already.
  int AppendFolders(std::uint32_t index, const std::vector<std::string>& folders,
                    const std::vector<std::uint64_t>& inodes,
                    const std::vector<std::uint32_t>& order);
  // Adds one directory as options say, and the tree below it when asked to.
  void AddDirectory(const std::string& directory, const AddOptions& options, AddResult& result);
  void AfterAdding();
  void AfterRemoving();
  void RemoveEntries(const std::vector<bool>& remove);
  // Converts each selected MP3 entry's file and marks it with the outcome; convert
  // may tell the text it could not decide on.
  ConversionResult ConvertSelectedTags(const std::vector<bool>& selected,
                                       const FileConversion& convert, const ProgressFn& progress);

  EntryTable entries_;
  // No entry from here on shows a new name or a mark.
  int shownEnd_ = 0;
  // What the list's directories held when last read, for the preview's marks.
  DirectoryNames onDisk_;
  EntryIdentities identities_;
  UndoRecord undo_;
  CommandStates commands_;
  PreviewOptions options_;
  RuleInputs rule_;
  RuleChain chain_;
  JournalStore journals_;
  std::atomic<bool> cancel_{false};
  std::unique_ptr<TagReader> ownReader_;
  TagReader* reader_;
  std::unique_ptr<DateReader> ownDates_;
  DateReader* dates_;
  // Last, so that it stops before what its jobs read goes.
  std::unique_ptr<MarkWeigher> weigher_;
  int weighFrom_ = kWeighInBackgroundFrom;
  // Each preview and each change of the entries is a new generation: marks weighed
  // for an earlier one are dropped.
  std::uint64_t generation_ = 0;
  int weighedCount_ = -1;  // the rows whose marks are being weighed; -1: none
};

}  // namespace core
