#include "core/regex_replace.h"
#include "core/rule_frame.h"
#include "core/rules.h"
#include "text/text.h"

namespace core {

std::string ReplaceAll(const std::string& text, const std::string& find,
                       const std::string& replacement, int start, bool caseSensitive) {
  if (text.empty() || find.empty()) return text;
  std::size_t skip = start > 1 ? static_cast<std::size_t>(start - 1) : 0;
  if (skip >= text.size()) return text;
  // Scanning starts on a character boundary, never inside a multi-byte character.
  std::size_t p = text::BoundaryAtOrAfter(text, skip);
  std::string result = text.substr(0, p);
  // Each search resumes after the last match, so a replacement is never searched again.
  for (std::size_t match; (match = text::FindText(text, find, p, caseSensitive)) != text::npos;) {
    result.append(text, p, match - p);
    result += replacement;
    p = match + find.size();
  }
  result.append(text, p);
  return result;
}

namespace {

text::TextList ApplyRegex(const ReplaceRuleInput& input, const OldNames& oldNames) {
  RegexReplacer regex(input.FindText, input.ReplaceText, input.CaseSensitive);
  // A pattern that does not compile previews nothing: every name stays as it is.
  if (regex.Problem()) {
    text::TextList same;
    same.reserve(oldNames.size());
    for (std::string_view name : oldNames) same.push_back(name);
    return same;
  }
  SplitNames parts = SplitForRule(oldNames);
  if (input.Scope != Scope::Extension) {
    for (std::string& base : parts.Bases) base = regex.ReplaceAll(base);
  }
  if (input.Scope != Scope::Name) {
    for (std::string& part : parts.Extensions) {
      // The pattern sees the extension without its dot.
      if (part.empty()) continue;
      part = "." + regex.ReplaceAll(std::string_view(part).substr(1));
      if (part == ".") part.clear();
    }
  }
  return JoinParts(std::move(parts));
}

}  // namespace

std::optional<RegexProblem> RuleProblem(const RuleInputs& inputs) {
  if (inputs.Tab != RuleTab::Replace || !inputs.Replace.Regex) return std::nullopt;
  RegexReplacer regex(inputs.Replace.FindText, inputs.Replace.ReplaceText,
                      inputs.Replace.CaseSensitive);
  return regex.Problem();
}

text::TextList ApplyReplaceRule(const ReplaceRuleInput& input, const OldNames& oldNames) {
  if (input.Regex) return ApplyRegex(input, oldNames);
  SplitNames parts = SplitForRule(oldNames);
  if (input.Scope != Scope::Extension) {
    for (std::string& base : parts.Bases) {
      base = ReplaceAll(base, input.FindText, input.ReplaceText, 1, input.CaseSensitive);
    }
  }
  if (input.Scope != Scope::Name) {
    for (std::string& part : parts.Extensions) {
      // Position 2 leaves the extension's own dot out of the search.
      part = ReplaceAll(part, input.FindText, input.ReplaceText, 2, input.CaseSensitive);
      // A dot with nothing after it is no extension; drop it, found or not.
      if (part == ".") part.clear();
    }
  }
  return JoinParts(std::move(parts));
}

}  // namespace core
