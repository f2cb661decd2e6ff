#include "core/entry_identities.h"

#include "platform/volume.h"

namespace core {

bool EntryIdentities::Insert(const EntryTable& entries, std::uint32_t directory,
                             std::string_view name, std::uint64_t inode) {
  const platform::VolumeTraits& volume = entries.VolumeAt(directory);
  if (volume.StableInodes && inode != 0) {
    return inodes_.insert({volume.Device, inode}).second;
  }
  std::string key(reinterpret_cast<const char*>(&directory), sizeof directory);
  key += volume.WindowsNames ? platform::FoldCase(name) : std::string(name);
  return names_.insert(std::move(key)).second;
}

void EntryIdentities::Rebuild(const EntryTable& entries) {
  inodes_.clear();
  names_.clear();
  for (int i = 0; i < entries.Count(); ++i) {
    Insert(entries, entries.DirectoryIndex(i), entries.OldName(i), entries.Inode(i));
  }
  valid_ = true;
}

bool EntryIdentities::AddIfNew(const EntryTable& entries, std::uint32_t directory,
                               std::string_view name, std::uint64_t inode) {
  if (!valid_) Rebuild(entries);
  return Insert(entries, directory, name, inode);
}

void EntryIdentities::Reserve(const EntryTable& entries, std::size_t more) {
  if (!valid_) Rebuild(entries);
  inodes_.reserve(inodes_.size() + more);
}

}  // namespace core
