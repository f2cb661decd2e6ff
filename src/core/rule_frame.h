// The frame the text rules share: split each old name into base and extension part,
// let the rule work on both, join them again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

using OldNames = std::vector<std::string_view>;

struct SplitNames {
  std::vector<std::string> Bases;
  std::vector<std::string> Extensions;  // with their dot, or empty
};

SplitNames SplitForRule(const OldNames& oldNames);

// The base name and the extension part of a name, as views into it.
struct NameViews {
  std::string_view Base;
  std::string_view Extension;
};
NameViews SplitView(std::string_view name);

// Each base name followed by its extension part.
std::vector<std::string> JoinParts(SplitNames&& parts);

}  // namespace core
