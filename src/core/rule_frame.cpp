/*
 * Splits old names into base and extension parts for the text rules, then joins the parts again
 * after a rule has changed them, reserving list room up front.
 */
#include "core/rule_frame.h"

#include "text/text.h"

namespace core {

SplitNames SplitForRule(const OldNames& oldNames) {
  SplitNames split;
  split.Bases.reserve(oldNames.size());
  split.Extensions.reserve(oldNames.size());
  for (std::size_t i = 0; i < oldNames.size(); ++i) {
    // A folder's whole name becomes its base, and its extension part is left empty.
    if (oldNames.IsFolder(i)) {
      split.Bases.emplace_back(oldNames[i]);
      split.Extensions.emplace_back();
      continue;
    }
    text::NameParts parts = text::SplitName(oldNames[i]);
    split.Bases.push_back(std::move(parts.Base));
    split.Extensions.push_back(std::move(parts.Extension));
  }
  return split;
}

NameViews SplitView(std::string_view name) {
  // The split falls at the last dot, so "a.b.txt" gives "a.b" and ".txt"; a name with no dot is
  // all base.
  std::size_t dot = text::FindLastChar(name, '.');
  if (dot == text::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot)};
}

NameViews SplitView(const OldNames& names, std::size_t i) {
  if (names.IsFolder(i)) return {names[i], {}};
  return SplitView(names[i]);
}

void ReserveNewNames(text::TextList& names, const OldNames& oldNames, std::size_t extra) {
  std::size_t bytes = 0;
  // Each old name is counted with its size plus extra bytes.
  for (std::string_view name : oldNames) bytes += name.size() + extra;
  names.reserve(oldNames.size(), bytes);
}

text::TextList JoinParts(SplitNames&& parts) {
  text::TextList names;
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < parts.Bases.size(); ++i) {
    bytes += parts.Bases[i].size() + parts.Extensions[i].size();
  }
  names.reserve(parts.Bases.size(), bytes);
  for (std::size_t i = 0; i < parts.Bases.size(); ++i) {
    parts.Bases[i] += parts.Extensions[i];
    names.push_back(parts.Bases[i]);
    // Freeing each part once it has been joined keeps the split and the joined copies from all
    // being held at once.
    std::string().swap(parts.Bases[i]);
    std::string().swap(parts.Extensions[i]);
  }
  return names;
}

}  // namespace core
