// The disk as the planner asks it: which names of the list's directories are taken.
#pragma once

#include "core/directory_names.h"
#include "core/entry_table.h"
#include "core/rename_plan.h"

namespace core {

// Asks about a few names of a directory one by one, about many from what the
// directory holds (read once and again only when it changed), so that a long list
// is checked in time linear in its length.
class FileSystemProbe final : public DiskProbe {
 public:
  FileSystemProbe(const EntryTable& entries, DirectoryNames& known)
      : entries_(entries), known_(known) {}
  std::vector<bool> Taken(const PlanNames& entries, const std::vector<int>& asked) override;

 private:
  const EntryTable& entries_;
  DirectoryNames& known_;
};

}  // namespace core
