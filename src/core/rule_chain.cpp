/*
 * Runs the steps of a rule chain that are on, in order, each one reading the names the steps
 * before it left in result.Names. Text rules go through ApplyTextRule. The MP3 and date rules
 * instead read the entries' files, which are gathered once and reused. A vector of kinds, one per
 * entry, tracks which entries are still named. TakeStepNames lets a step rename only entries still
 * named, and an entry a step leaves unnamed keeps its last name through every later step.
 */
#include "core/rule_chain.h"

#include <algorithm>

#include "core/preview.h"
#include "core/rule_frame.h"
#include "core/rules.h"

namespace core {

namespace {

// Only these two tabs read the files, which is why a chain holding one that is on covers every
// entry.
bool ReadsFiles(RuleTab tab) {
  return tab == RuleTab::Mp3 || tab == RuleTab::Date;
}

}  // namespace

bool ChainInUse(const RuleChain& chain) {
  return std::any_of(chain.begin(), chain.end(), [](const ChainStep& step) { return step.On; });
}

bool ChainNamesEveryEntry(const RuleChain& chain) {
  return std::any_of(chain.begin(), chain.end(),
                     [](const ChainStep& step) { return step.On && ReadsFiles(step.Rule.Tab); });
}

std::optional<RegexProblem> ChainProblem(const RuleChain& chain) {
  for (const ChainStep& step : chain) {
    if (!step.On) continue;
    if (std::optional<RegexProblem> problem = RuleProblem(step.Rule)) return problem;
  }
  return std::nullopt;
}

namespace {

// The date rule ends each name with the file's own extension; the one the earlier
// steps made (in names) takes its place.
void KeepChainExtensions(const EntryTable& entries, const std::vector<NameKind>& kinds,
                         const text::TextList& names, NewNames& read) {
  text::TextList kept;
  kept.reserve(read.Names.size());
  std::string name;
  for (int i = 0; i < static_cast<int>(read.Names.size()); ++i) {
    name = read.Names[i];
    // Only entries the chain and this step both still name are touched, and never a folder, which
    // has no extension part.
    if (i < static_cast<int>(kinds.size()) && kinds[i] == NameKind::Named &&
        read.KindOf(i) == NameKind::Named && !entries.IsFolder(i)) {
      std::string_view own = SplitView(entries.OldName(i)).Extension;
      // Example: old "x.jpg", date name "d.jpg", earlier steps made "b.png", giving "d.png". A
      // date name not ending in the old extension is left as it is.
      if (!name.empty() && name.ends_with(own)) {
        name.resize(name.size() - own.size());
        name += SplitView(names[i]).Extension;
      }
    }
    kept.push_back(name);
  }
  read.Names = std::move(kept);
}

// Takes a step's names for the entries still named; one the step gives no name
// keeps none, whatever the later steps make.
void TakeStepNames(const NewNames& step, std::vector<NameKind>& kinds, NewNames& result) {
  text::TextList taken;
  taken.reserve(kinds.size());
  for (int i = 0; i < static_cast<int>(kinds.size()); ++i) {
    // An entry already unnamed keeps the name it had, so a later step cannot bring it back.
    if (kinds[i] != NameKind::Named) {
      taken.push_back(result.Names[i]);
      continue;
    }
    kinds[i] = step.KindOf(i);
    taken.push_back(kinds[i] == NameKind::Named ? step.Names[i] : std::string_view());
  }
  result.Names = std::move(taken);
}

}  // namespace

NewNames ApplyRuleChain(const EntryTable& entries, const RuleChain& chain, int count,
                        TagReader& reader, DateReader& dates) {
  // The count is clamped to 0..Count(), but a file-reading step widens it to the whole list.
  const int n =
      ChainNamesEveryEntry(chain) ? entries.Count() : std::clamp(count, 0, entries.Count());
  NewNames result;
  result.Names.reserve(n);
  for (int i = 0; i < n; ++i) result.Names.push_back(entries.OldName(i));
  std::vector<NameKind> kinds(n, NameKind::Named);
  std::vector<Mp3Entry> files;
  OldNames current;
  // A folder stays one: every step takes its whole name as the base name.
  current.Folders = FolderFlags(entries, n);
  for (const ChainStep& step : chain) {
    if (!step.On) continue;
    if (!ReadsFiles(step.Rule.Tab)) {
      // Each text step is rebuilt from the latest names, not from the old names.
      current.assign(result.Names.begin(), result.Names.end());
      NewNames named = ApplyTextRule(step.Rule, current);
      TakeStepNames(named, kinds, result);
      continue;
    }
    // Files are gathered on the first reading step only, with the old names.
    if (files.empty()) files = EntryFiles(entries, n);
    NewNames read = step.Rule.Tab == RuleTab::Mp3 ? ApplyMp3Rule(step.Rule.Mp3, files, reader)
                                                  : ApplyDateRule(step.Rule.Date, files, dates);
    // Sources from a later reading step replace those of an earlier one; a step giving none keeps
    // them.
    if (!read.Sources.empty()) result.Sources = std::move(read.Sources);
    if (step.Rule.Tab == RuleTab::Date) KeepChainExtensions(entries, kinds, result.Names, read);
    TakeStepNames(read, kinds, result);
  }
  // Kinds is filled only when some entry is unnamed; an empty Kinds means all are named.
  if (std::any_of(kinds.begin(), kinds.end(), [](NameKind k) { return k != NameKind::Named; })) {
    result.Kinds = std::move(kinds);
  }
  return result;
}

}  // namespace core
