/*
 * Converts the base names, the extensions or both, depending on the rule's scope, either to pinyin
 * or between Chinese scripts. Each part is converted into a reused scratch string, which is then
 * swapped in.
 */
#include "core/chinese_script.h"
#include "core/pinyin.h"
#include "core/rule_frame.h"
#include "core/rules.h"

namespace core {

text::TextList ApplyChineseRule(const ChineseRuleInput& input, const OldNames& oldNames) {
  const ScriptConverter* converter =
      input.Kind == ChineseKind::Script ? ScriptConverter::Shared(input.Conversion) : nullptr;
  std::string converted;
  auto convert = [&](std::string& part) {
    if (part.empty()) return;
    if (input.Kind == ChineseKind::Pinyin) {
      ToPinyinInto(part, input.Pinyin, converted);
    } else if (converter) {
      converter->ConvertInto(part, converted);
    } else {
      return;
    }
    part.swap(converted);
  };
  SplitNames parts = SplitForRule(oldNames);
  bool names = input.Scope != Scope::Extension, extensions = input.Scope != Scope::Name;
  for (std::size_t i = 0; i < parts.Bases.size(); ++i) {
    if (names) convert(parts.Bases[i]);
    if (extensions) convert(parts.Extensions[i]);
  }
  return JoinParts(std::move(parts));
}

}  // namespace core
