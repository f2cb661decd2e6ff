// Which files the list holds, so that one file is one entry however a path reached
// it (a file and its directory, the same path twice, a link to a directory). A file
// is known by its device and inode where the volume's listings give real inode
// numbers, else by its directory and its name (folded where the volume ignores case).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/entry_table.h"

namespace core {

class EntryIdentities {
 public:
  // The entries changed other than by appending (removed, renamed): the identities
  // are read again from the table when next asked.
  void Invalidate() { valid_ = false; }

  // True when the file is not listed yet; it counts as listed from then on.
  bool AddIfNew(const EntryTable& entries, std::uint32_t directory, std::string_view name,
                std::uint64_t inode);
  // Room for this many more files, so that a long batch does not grow the sets
  // again and again.
  void Reserve(const EntryTable& entries, std::size_t more);

 private:
  struct InodeKey {
    std::uint64_t Device;
    std::uint64_t Inode;
    bool operator==(const InodeKey&) const = default;
  };
  struct InodeHash {
    std::size_t operator()(const InodeKey& k) const {
      return std::hash<std::uint64_t>{}(k.Inode * 0x9E3779B97F4A7C15ULL ^ k.Device);
    }
  };

  void Rebuild(const EntryTable& entries);
  bool Insert(const EntryTable& entries, std::uint32_t directory, std::string_view name,
              std::uint64_t inode);

  bool valid_ = true;
  std::unordered_set<InodeKey, InodeHash> inodes_;
  std::unordered_set<std::string> names_;
};

}  // namespace core
