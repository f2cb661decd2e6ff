// Which files the list holds, so that one file is one entry however a path reached
// it (a file and its directory, the same path twice, a link to a directory). A file
// is known by its device and inode where the volume's listings give real inode
// numbers, else by its directory and its name (folded where the volume ignores case).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/entry_table.h"

namespace core {

class EntryIdentities {
 public:
  // The entries changed other than by appending (removed, renamed): the identities
  // are read again from the table when next asked.
  void Invalidate() { valid_ = false; }
  // Gives the memory back; the identities are read again from the table when next
  // asked, which costs no more than the preview that follows every addition.
  void Release() {
    std::vector<Slot>().swap(slots_);
    count_ = 0;
    valid_ = false;
  }

  // Appends the file to the table unless it is listed already; true when it was not.
  bool AppendIfNew(EntryTable& entries, std::uint32_t directory, std::string_view name,
                   std::uint64_t inode, bool folder = false);
  // Asks for the memory the file's identity will be looked up in, a few files before
  // it is, so that a long batch does not wait for each.
  void Prefetch(const EntryTable& entries, std::uint32_t directory, std::string_view name,
                std::uint64_t inode) const;
  // Room for this many more files, so that a long batch does not grow the table
  // again and again.
  void Reserve(const EntryTable& entries, std::size_t more);

 private:
  // What a file is known by, and its hash.
  struct Key {
    bool ByInode = false;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::uint32_t Directory = 0;
    std::string Folded;  // the name folded, on a volume that ignores case
    std::string_view Name;
    std::uint64_t Hash = 0;
  };
  // One slot per entry (and room to spare): the entry's index, and part of its hash
  // so that a search passes other entries without reading them. No allocation per
  // entry, and the entries' names are not copied.
  struct Slot {
    std::uint32_t Entry = kEmpty;
    std::uint32_t Check = 0;
  };
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

  static Key KeyOf(const EntryTable& entries, std::uint32_t directory, std::string_view name,
                   std::uint64_t inode);
  static bool Matches(const EntryTable& entries, int i, const Key& key);
  bool Contains(const EntryTable& entries, const Key& key) const;
  void Insert(int i, std::uint64_t hash);
  void Resize(const EntryTable& entries, std::size_t count);
  void Rebuild(const EntryTable& entries);
  std::size_t Mask() const { return slots_.size() - 1; }

  bool valid_ = true;
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace core
