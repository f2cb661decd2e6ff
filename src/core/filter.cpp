/*
 * Checks a filter request and works out, for each entry, whether it leaves the list.
 * EntryTable::Remove then applies the result.
 */
#include "core/filter.h"

#include "text/text.h"

namespace core {

FilterRefusal CheckFilter(const FilterInput& input) {
  if (input.Operation != FilterOperation::Delete && input.Operation != FilterOperation::Keep) {
    return FilterRefusal::NoOperation;
  }
  if (input.ByExtension && input.Extension.empty()) return FilterRefusal::EmptyExtension;
  // Extension takes precedence: when both flags are set, only the extension must be non-empty, and
  // only the extension is tested.
  if (!input.ByExtension && input.ByContent && input.Content.empty()) {
    return FilterRefusal::EmptyContent;
  }
  return FilterRefusal::None;
}

std::vector<bool> FilterRemovals(const EntryTable& entries, const FilterInput& input) {
  std::vector<bool> remove(entries.Count());
  if (!input.ByExtension && !input.ByContent) return remove;
  bool keep = input.Operation == FilterOperation::Keep;
  for (int i = 0; i < entries.Count(); ++i) {
    std::string_view name = entries.OldName(i);
    // A folder has no extension: its whole name is its base name.
    bool matches = input.ByExtension
                       ? !entries.IsFolder(i) && text::ExtensionMatches(name, input.Extension)
                       : text::FindText(name, input.Content, 0, false) != text::npos;
    // Delete removes the matches and Keep removes the rest, so with Keep and an extension filter
    // every folder is removed.
    remove[i] = matches != keep;
  }
  return remove;
}

}  // namespace core
