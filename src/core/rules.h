// The naming rules as pure functions: old names in, one new name per old name out,
// in one buffer. None touches the disk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/regex_replace.h"
#include "core/rule_frame.h"
#include "core/rule_inputs.h"
#include "text/text_list.h"

namespace core {

text::TextList ApplyGeneralRule(const GeneralRuleInput& input, const OldNames& oldNames);
std::string ZeroFill(std::int32_t digits, std::int32_t value);

text::TextList ApplyReplaceRule(const ReplaceRuleInput& input, const OldNames& oldNames);
// Why the rule in use cannot name anything (a regular expression that does not
// compile); nothing when it can. The preview shows nothing and a run does not start.
std::optional<RegexProblem> RuleProblem(const RuleInputs& inputs);
// Replaces every occurrence of find from byte position start (from 1) on, left to right.
std::string ReplaceAll(const std::string& text, const std::string& find,
                       const std::string& replacement, int start, bool caseSensitive);

text::TextList ApplyInsertRule(const InsertRuleInput& input, const OldNames& oldNames);
// Where the insert rule puts its text in a part of a name: position (from 1) as a
// byte offset, moved past the character it falls inside.
std::size_t InsertOffset(std::string_view text, std::int32_t position);

text::TextList ApplyCaseRule(const CaseRuleInput& input, const OldNames& oldNames);
std::string ToUpperText(const std::string& text);
std::string ToLowerText(const std::string& text);
std::string ChangeFirstLetter(const std::string& text, bool upper);

// Converts the base names, the extension parts or both, each on its own (an
// extension keeps its dot). Without OpenCC's data a conversion leaves names as they are.
text::TextList ApplyChineseRule(const ChineseRuleInput& input, const OldNames& oldNames);

}  // namespace core
