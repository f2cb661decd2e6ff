#include <algorithm>
#include <cmath>

#include "core/rule_frame.h"
#include "core/rules.h"
#include "text/number.h"
#include "text/text.h"

namespace core {

namespace {

// The extension position counts from after the dot, so one is added before the
// number is cut to an integer (0.5 becomes 1, not 0 + 1).
std::int32_t ExtensionPosition(const std::string& positionText) {
  double value = std::trunc(text::TextToReal(positionText) + 1);
  if (!std::isfinite(value)) return 0;
  return text::WrapToInt32(static_cast<long long>(std::fmod(value, 4294967296.0)));
}

}  // namespace

std::size_t InsertOffset(std::string_view text, std::int32_t position) {
  long long offset = static_cast<long long>(position) - 1;
  std::size_t at = offset <= 0 ? 0 : std::min(static_cast<std::size_t>(offset), text.size());
  // A position inside a multi-byte character moves past that character.
  return text::BoundaryAtOrAfter(text, at);
}

namespace {

// part with insertion at position (from 1), or at its end.
void AppendInserted(std::string& out, std::string_view part, InsertWhere where,
                    std::int32_t position, const std::string& insertion) {
  std::size_t at = where == InsertWhere::AtPosition ? InsertOffset(part, position) : part.size();
  out.append(part.substr(0, at));
  out += insertion;
  out.append(part.substr(at));
}

}  // namespace

text::TextList ApplyInsertRule(const InsertRuleInput& input, const OldNames& oldNames) {
  std::int32_t namePosition = text::TextToNumber(input.NamePosition);
  std::int32_t extPosition = ExtensionPosition(input.ExtPosition);
  text::TextList names;
  ReserveNewNames(names, oldNames, input.NameInsertText.size() + input.ExtInsertText.size() + 1);
  std::string name;  // built here, then appended to the list
  for (std::size_t i = 0; i < oldNames.size(); ++i) {
    auto [base, extension] = SplitView(oldNames, i);
    name.clear();
    AppendInserted(name, base, input.NameWhere, namePosition, input.NameInsertText);
    if (extension.empty()) {
      // A name without extension gets one when there is something to put in it.
      if (!input.ExtInsertText.empty()) {
        name += '.';
        name += input.ExtInsertText;
      }
    } else {
      AppendInserted(name, extension, input.ExtWhere, extPosition, input.ExtInsertText);
    }
    names.push_back(name);
  }
  return names;
}

}  // namespace core
