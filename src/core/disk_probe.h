// The disk as the planner asks it: which names of the list's directories are taken.
#pragma once

#include "core/entry_table.h"
#include "core/rename_plan.h"

namespace core {

// Asks about a few names of a directory one by one, about many with one listing of
// it, so that a long list is checked in time linear in its length.
class FileSystemProbe final : public DiskProbe {
 public:
  explicit FileSystemProbe(const EntryTable& entries) : entries_(entries) {}
  std::vector<bool> Taken(const std::vector<Query>& queries) override;

 private:
  const EntryTable& entries_;
};

}  // namespace core
