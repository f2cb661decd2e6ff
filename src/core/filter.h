// The filter: deletes the entries whose name has an extension or contains a text,
// or keeps only those. Only the list changes; no file is touched.
#pragma once

#include <string>
#include <vector>

#include "core/entry_table.h"

namespace core {

enum class FilterOperation { None, Delete, Keep };

struct FilterInput {
  FilterOperation Operation = FilterOperation::Delete;
  bool ByExtension = true;
  bool ByContent = false;
  std::string Extension;
  std::string Content;
  bool CloseAfter = true;
};

// Why the filter refused to run; nothing changes then.
enum class FilterRefusal { None, NoOperation, EmptyExtension, EmptyContent };

// The refusal for input, or None when it can run. An operation that is neither
// Delete nor Keep is refused, whatever value it holds.
FilterRefusal CheckFilter(const FilterInput& input);

// Which entries an accepted filter removes.
std::vector<bool> FilterRemovals(const EntryTable& entries, const FilterInput& input);

}  // namespace core
