#include "core/preview.h"

#include <algorithm>

#include "core/rules.h"

namespace core {

NewNames ApplyActiveRule(const EntryTable& entries, const RuleInputs& inputs, int count,
                         TagReader& reader, DateReader& dates) {
  if (inputs.Tab == RuleTab::Mp3 || inputs.Tab == RuleTab::Date) {
    std::vector<Mp3Entry> files;
    files.reserve(entries.Count());
    for (int i = 0; i < entries.Count(); ++i) {
      files.push_back({entries.OldName(i), entries.Directory(i)});
    }
    return inputs.Tab == RuleTab::Mp3 ? ApplyMp3Rule(inputs.Mp3, files, reader)
                                      : ApplyDateRule(inputs.Date, files, dates);
  }
  count = std::clamp(count, 0, entries.Count());
  OldNames oldNames;
  oldNames.reserve(count);
  for (int i = 0; i < count; ++i) oldNames.push_back(entries.OldName(i));
  NewNames result;
  result.Names = ApplyTextRule(inputs, oldNames);
  return result;
}

std::vector<std::string> ApplyTextRule(const RuleInputs& inputs, const OldNames& oldNames) {
  switch (inputs.Tab) {
    case RuleTab::General:
      return ApplyGeneralRule(inputs.General, oldNames);
    case RuleTab::Replace:
      return ApplyReplaceRule(inputs.Replace, oldNames);
    case RuleTab::Insert:
      return ApplyInsertRule(inputs.Insert, oldNames);
    case RuleTab::Case:
      return ApplyCaseRule(inputs.Case, oldNames);
    case RuleTab::Chinese:
      return ApplyChineseRule(inputs.Chinese, oldNames);
    case RuleTab::Mp3:
    case RuleTab::Date:
      break;
  }
  return {};
}

}  // namespace core
