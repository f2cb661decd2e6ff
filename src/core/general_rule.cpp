#include <algorithm>

#include "core/rule_frame.h"
#include "core/rules.h"
#include "text/number.h"
#include "text/text.h"

namespace core {

std::string ZeroFill(std::int32_t digits, std::int32_t value) {
  long long zeros = static_cast<long long>(digits) - text::DecimalText(value).size();
  return zeros > 0 ? std::string(static_cast<std::size_t>(zeros), '0') : std::string();
}

namespace {

// The zero-filled counter of the rule: start, start + step, ... wrapping at 32 bits
// like the original integers, each with its zeros in front.
class Counter {
 public:
  Counter(std::int32_t digits, std::int32_t start, std::int32_t step)
      : digits_(digits),
        start_(start),
        step_(step),
        text_(text::DecimalText(start)),
        zeros_(ZeroFill(digits, start)) {}

  // Appends the current value's text and moves on to the next.
  void AppendNext(std::string& out) {
    out += zeros_;
    out += text_;
    ++index_;
    auto next = static_cast<std::int32_t>(static_cast<std::uint32_t>(start_) +
                                          static_cast<std::uint32_t>(index_) *
                                              static_cast<std::uint32_t>(step_));
    std::string nextText = text::DecimalText(next);
    // Zeros are worked out again only when the counter's text grows longer.
    if (nextText.size() > text_.size()) zeros_ = ZeroFill(digits_, next);
    text_ = std::move(nextText);
  }

 private:
  std::int32_t digits_, start_, step_;
  std::uint32_t index_ = 0;
  std::string text_;
  std::string zeros_;
};

// Lead dot (when part starts with one), prefix, main, counter, suffix.
void AppendCounterPart(std::string& out, std::string_view part, const std::string& prefix,
                       const std::string& main, Counter& counter, const std::string& suffix) {
  if (!part.empty() && part[0] == '.') out += '.';
  out += prefix;
  out += main;
  counter.AppendNext(out);
  out += suffix;
}

}  // namespace

text::TextList ApplyGeneralRule(const GeneralRuleInput& input, const OldNames& oldNames) {
  std::int32_t start = text::TextToNumber(input.Start);
  std::int32_t step = text::TextToNumber(input.Step);
  Counter nameCounter(text::TextToNumber(input.NameDigits), start, step);
  Counter extCounter(text::TextToNumber(input.ExtDigits), start, step);
  const bool newExtension = !input.ExtPrefix.empty() || !input.ExtText.empty() ||
                            !input.ExtDigits.empty() || !input.ExtSuffix.empty();
  const std::string fixedExtension = "." + input.ExtPrefix + input.ExtText + input.ExtSuffix;
  text::TextList names;
  // A counter has at most eleven characters, and a name two of them.
  constexpr std::size_t kCounters = 22;
  ReserveNewNames(names, oldNames,
                  input.NamePrefix.size() + input.NameText.size() + input.NameSuffix.size() +
                      fixedExtension.size() + kCounters + 1);
  // Each name is built in one reused buffer and then appended to the list: a run
  // over a hundred thousand names spends its time on the disk, not here.
  std::string name;
  for (std::size_t i = 0; i < oldNames.size(); ++i) {
    auto [base, extension] = SplitView(oldNames, i);
    name.clear();
    if (input.Scope != Scope::Extension) {
      AppendCounterPart(name, base, input.NamePrefix, input.NameText, nameCounter,
                        input.NameSuffix);
    } else {
      name += base;
    }
    if (input.Scope == Scope::Name) {
      name += extension;
    } else if (!newExtension) {
      // No extension fields: the extension goes.
    } else if (!input.ExtDigits.empty()) {
      AppendCounterPart(name, extension, input.ExtPrefix, input.ExtText, extCounter,
                        input.ExtSuffix);
    } else {
      name += fixedExtension;
    }
    names.push_back(name);
  }
  return names;
}

}  // namespace core
