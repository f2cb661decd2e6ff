#include "core/rule_frame.h"

#include "text/text.h"

namespace core {

SplitNames SplitForRule(const OldNames& oldNames) {
  SplitNames split;
  split.Bases.reserve(oldNames.size());
  split.Extensions.reserve(oldNames.size());
  for (std::string_view name : oldNames) {
    text::NameParts parts = text::SplitName(name);
    split.Bases.push_back(std::move(parts.Base));
    split.Extensions.push_back(std::move(parts.Extension));
  }
  return split;
}

std::vector<std::string> JoinParts(SplitNames&& parts) {
  for (std::size_t i = 0; i < parts.Bases.size(); ++i) parts.Bases[i] += parts.Extensions[i];
  return std::move(parts.Bases);
}

}  // namespace core
