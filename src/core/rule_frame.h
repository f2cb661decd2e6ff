// The frame the text rules share: split each old name into base and extension part,
// let the rule work on both, join them again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/text_list.h"

namespace core {

// The names a rule reads, and which of them are folders: a folder has no extension
// part, its whole name is its base name.
struct OldNames : std::vector<std::string_view> {
  using std::vector<std::string_view>::vector;
  std::vector<bool> Folders;  // empty when none is a folder
  bool IsFolder(std::size_t i) const { return i < Folders.size() && Folders[i]; }
};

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
// Name i of the names, split as a rule splits it (a folder's all base).
NameViews SplitView(const OldNames& names, std::size_t i);

// Room for the new names of a rule that gives each old name at most extra bytes
// more: a list that had to grow would copy itself, twice the memory for a moment.
void ReserveNewNames(text::TextList& names, const OldNames& oldNames, std::size_t extra);

// Each base name followed by its extension part.
text::TextList JoinParts(SplitNames&& parts);

}  // namespace core
