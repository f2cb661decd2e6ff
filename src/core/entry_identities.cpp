/*
 * Keeps an open-addressing hash set of entry indices over an EntryTable, so that AppendIfNew can
 * refuse a file that is already listed. KeyOf derives a key and hash from either device and inode
 * or directory index and name, folded where the volume ignores case. Matches checks a stored entry
 * against a key by making the same choice again from the table. Each slot holds only an entry
 * index and the upper 32 bits of its hash. The set is rebuilt from the whole table when it has
 * been invalidated or released.
 */
#include "core/entry_identities.h"

#include <functional>

#include "platform/volume.h"

namespace core {

namespace {

// Spreads the high bits into the low ones with xor-shifts and a multiply, since the slot comes
// from the low bits and the check from the high 32.
std::uint64_t Mix(std::uint64_t value) {
  value ^= value >> 33;
  value *= 0xFF51AFD7ED558CCDULL;
  value ^= value >> 33;
  return value;
}

}  // namespace

EntryIdentities::Key EntryIdentities::KeyOf(const EntryTable& entries, std::uint32_t directory,
                                            std::string_view name, std::uint64_t inode) {
  const platform::VolumeTraits& volume = entries.VolumeAt(directory);
  Key key;
  // An inode of 0 means unknown, so that file falls back to directory and name even on a volume
  // with stable inodes.
  if (volume.StableInodes && inode != 0) {
    key.ByInode = true;
    key.Device = volume.Device;
    key.Inode = inode;
    key.Hash = Mix(inode * 0x9E3779B97F4A7C15ULL ^ volume.Device);
    return key;
  }
  key.Directory = directory;
  if (volume.WindowsNames) {
    key.Folded = platform::FoldCase(name);
    key.Name = key.Folded;
  } else {
    key.Name = name;
  }
  key.Hash = Mix(std::hash<std::string_view>{}(key.Name) ^ directory * 0x9E3779B97F4A7C15ULL);
  return key;
}

bool EntryIdentities::Matches(const EntryTable& entries, int i, const Key& key) {
  std::uint32_t directory = entries.DirectoryIndex(i);
  const platform::VolumeTraits& volume = entries.VolumeAt(directory);
  bool byInode = volume.StableInodes && entries.Inode(i) != 0;
  // An inode key never equals a name key, even for the same file, because Matches and KeyOf decide
  // from the same volume traits and inode.
  if (byInode != key.ByInode) return false;
  if (byInode) return volume.Device == key.Device && entries.Inode(i) == key.Inode;
  if (directory != key.Directory) return false;
  return volume.WindowsNames ? platform::FoldCase(entries.OldName(i)) == key.Name
                             : entries.OldName(i) == key.Name;
}

bool EntryIdentities::Contains(const EntryTable& entries, const Key& key) const {
  // Comparing these 32 bits first lets a probe pass most occupied slots without reading the table;
  // an empty slot ends the search.
  auto check = static_cast<std::uint32_t>(key.Hash >> 32);
  for (std::size_t slot = key.Hash & Mask(); slots_[slot].Entry != kEmpty;
       slot = (slot + 1) & Mask()) {
    if (slots_[slot].Check == check &&
        Matches(entries, static_cast<int>(slots_[slot].Entry), key)) {
      return true;
    }
  }
  return false;
}

void EntryIdentities::Insert(int i, std::uint64_t hash) {
  std::size_t slot = hash & Mask();
  while (slots_[slot].Entry != kEmpty) slot = (slot + 1) & Mask();
  slots_[slot] = {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(hash >> 32)};
  ++count_;
}

void EntryIdentities::Resize(const EntryTable& entries, std::size_t count) {
  // At most three quarters full, so that a search stops soon.
  std::size_t size = 16;
  while (size * 3 < count * 4) size *= 2;
  // For a count of 13, 16*3 = 48 is less than 52, so size becomes 32. It must be a power of two
  // because Mask is size minus one. The set never shrinks.
  if (size <= slots_.size()) return;
  // Every entry is inserted again, since a slot's position depends on the size through Mask.
  std::vector<Slot>().swap(slots_);
  slots_.assign(size, Slot{});
  count_ = 0;
  for (int i = 0; i < entries.Count(); ++i) {
    Insert(i, KeyOf(entries, entries.DirectoryIndex(i), entries.OldName(i), entries.Inode(i)).Hash);
  }
}

void EntryIdentities::Rebuild(const EntryTable& entries) {
  std::vector<Slot>().swap(slots_);
  count_ = 0;
  Resize(entries, static_cast<std::size_t>(entries.Count()));
  valid_ = true;
}

bool EntryIdentities::AppendIfNew(EntryTable& entries, std::uint32_t directory,
                                  std::string_view name, std::uint64_t inode, bool folder) {
  if (!valid_ || slots_.empty()) Rebuild(entries);
  Key key = KeyOf(entries, directory, name, inode);
  if (Contains(entries, key)) return false;
  // Grows before passing three quarters; asking for room for twice count_ + 1 leaves space for
  // about as many appends again.
  if ((count_ + 1) * 4 > slots_.size() * 3) Resize(entries, 2 * (count_ + 1));
  entries.AppendOne(directory, name, inode, folder);
  // After AppendOne the new entry is at Count() - 1, and the key's hash is reused rather than
  // computed again.
  Insert(entries.Count() - 1, key.Hash);
  return true;
}

void EntryIdentities::Prefetch(const EntryTable& entries, std::uint32_t directory,
                               std::string_view name, std::uint64_t inode) const {
  // Folding a name costs more than the wait it would save.
  if (slots_.empty() || entries.VolumeAt(directory).WindowsNames) return;
  __builtin_prefetch(&slots_[KeyOf(entries, directory, name, inode).Hash & Mask()]);
}

void EntryIdentities::Reserve(const EntryTable& entries, std::size_t more) {
  if (!valid_ || slots_.empty()) Rebuild(entries);
  // The need is counted from the entries already held, not from the current size.
  Resize(entries, count_ + more);
}

}  // namespace core
