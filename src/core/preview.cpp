/*
 * Turns the rule panel's current tab into new names. The MP3 and date rules get every entry with
 * its directory and folder flag. Every other rule gets only the old names of the first count
 * entries, together with which of them are folders.
 */
#include "core/preview.h"

#include <algorithm>

#include "core/name_list.h"
#include "core/rules.h"

namespace core {

NewNames ApplyActiveRule(const EntryTable& entries, const RuleInputs& inputs, int count,
                         TagReader& reader, DateReader& dates) {
  // These two rules ignore count and always work on the whole table.
  if (inputs.Tab == RuleTab::Mp3 || inputs.Tab == RuleTab::Date) {
    std::vector<Mp3Entry> files = EntryFiles(entries, entries.Count());
    return inputs.Tab == RuleTab::Mp3 ? ApplyMp3Rule(inputs.Mp3, files, reader)
                                      : ApplyDateRule(inputs.Date, files, dates);
  }
  // With 20 entries, a count of -3 becomes 0 and a count of 500 becomes 20.
  count = std::clamp(count, 0, entries.Count());
  OldNames oldNames;
  oldNames.reserve(count);
  for (int i = 0; i < count; ++i) oldNames.push_back(entries.OldName(i));
  // Folders stays empty when none of the first count entries is a folder.
  oldNames.Folders = FolderFlags(entries, count);
  return ApplyTextRule(inputs, oldNames);
}

std::vector<Mp3Entry> EntryFiles(const EntryTable& entries, int n) {
  std::vector<Mp3Entry> files;
  files.reserve(n);
  for (int i = 0; i < n; ++i) {
    files.push_back({entries.OldName(i), entries.Directory(i), entries.IsFolder(i)});
  }
  return files;
}

std::vector<bool> FolderFlags(const EntryTable& entries, int n) {
  std::vector<bool> folders;
  for (int i = 0; i < n; ++i) {
    if (!entries.IsFolder(i)) continue;
    // Only the first folder grows the vector; later calls keep its size and its earlier flags.
    folders.resize(n);
    folders[i] = true;
  }
  return folders;
}

NewNames ApplyTextRule(const RuleInputs& inputs, const OldNames& oldNames) {
  NewNames result;
  switch (inputs.Tab) {
    case RuleTab::General:
      result.Names = ApplyGeneralRule(inputs.General, oldNames);
      break;
    case RuleTab::Replace:
      result.Names = ApplyReplaceRule(inputs.Replace, oldNames);
      break;
    case RuleTab::Insert:
      result.Names = ApplyInsertRule(inputs.Insert, oldNames);
      break;
    case RuleTab::Case:
      result.Names = ApplyCaseRule(inputs.Case, oldNames);
      break;
    case RuleTab::Chinese:
      result.Names = ApplyChineseRule(inputs.Chinese, oldNames);
      break;
    case RuleTab::List:
      // The list rule builds its own NewNames, which also records the entries it could not name;
      // the other rules fill only Names.
      return ApplyListRule(inputs.List, oldNames);
    case RuleTab::Mp3:
    // These tabs give an empty result here, because ApplyActiveRule handles them before this
    // point.
    case RuleTab::Date:
      break;
  }
  return result;
}

}  // namespace core
