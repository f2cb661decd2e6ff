/*
 * Stores entries as fixed-size records whose names are spans into two shared NameBuffers, with
 * directory texts and their volume traits interned once by index. Setters change one record, keep
 * the status and mark counts in step and widen the dirty range that TakeChanges returns and
 * resets. Removal and directory moves mark the whole list as reshaped instead. A replaced or
 * removed name only adds to its buffer's dead-byte count. Pack later copies the live names into a
 * new buffer and rewrites every entry's span.
 */
#include "core/entry_table.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace core {

// try_emplace offers the next free index. Only a new text appends a directory and a default
// volume, which keeps directories_, volumes_ and the map's indices aligned.
std::uint32_t EntryTable::InternDirectory(std::string_view directory) {
  auto [it, added] = directoryIndex_.try_emplace(std::string(directory),
                                                 static_cast<std::uint32_t>(directories_.size()));
  if (added) {
    directories_.emplace_back(directory);
    volumes_.emplace_back();
  }
  return it->second;
}

std::vector<bool> WindowsDirectories(const std::vector<platform::VolumeTraits>& volumes) {
  std::vector<bool> windows(volumes.size());
  for (std::size_t d = 0; d < volumes.size(); ++d) windows[d] = volumes[d].WindowsNames;
  return windows;
}

EntryTable::NameBuffer::Span EntryTable::NameBuffer::Add(std::string_view name) {
  // Span 0 reads back as offset 0 and length 0, so an empty name needs no bytes.
  if (name.empty()) return 0;
  // The length must fit in the 24 bits above the 40-bit offset.
  if (name.size() >> (64 - kOffsetBits) != 0) throw std::length_error("name too long");
  std::uint64_t offset = bytes_.size();
  // Whether the name lies in this buffer; std::less orders pointers into different
  // blocks too.
  std::less<const char*> before;
  // A view already inside this buffer, as after AdoptNames, keeps its offset instead of being
  // appended again.
  if (!before(name.data(), bytes_.data()) && before(name.data(), bytes_.data() + bytes_.size())) {
    offset = static_cast<std::uint64_t>(name.data() - bytes_.data());
  } else {
    bytes_.append(name);
  }
  return offset | static_cast<std::uint64_t>(name.size()) << kOffsetBits;
}

std::string_view EntryTable::NameBuffer::Adopt(std::string&& names) {
  // An empty buffer takes the string over without copying. Otherwise the names are appended, so
  // only the returned view points into the buffer.
  if (bytes_.empty()) {
    bytes_ = std::move(names);
    return bytes_;
  }
  std::size_t offset = bytes_.size();
  bytes_.append(names);
  return std::string_view(bytes_).substr(offset);
}

void EntryTable::Pack(NameBuffer& buffer, NameBuffer::Span Entry::*field) {
  std::size_t live = 0;
  // Summing the live bytes first lets the new buffer be allocated once. Add on it always appends,
  // since the views lie in the old buffer.
  for (const Entry& entry : entries_) live += buffer.At(entry.*field).size();
  NameBuffer packed;
  packed.Reserve(live);
  for (Entry& entry : entries_) entry.*field = packed.Add(buffer.At(entry.*field));
  // The fresh buffer starts with no dead bytes.
  buffer = std::move(packed);
}

void EntryTable::PackOldNames() {
  if (!oldNamesScattered_) return;
  Pack(oldNames_, &Entry::OldName);
  oldNamesScattered_ = false;
}

void EntryTable::AppendOne(std::uint32_t directory, std::string_view name, std::uint64_t inode,
                           bool folder) {
  NameBuffer::Span span = oldNames_.Add(name);
  // The old names count as scattered once a name does not begin exactly where the previous entry's
  // name ends.
  if (!entries_.empty() && !name.empty()) {
    std::string_view before = OldName(Count() - 1);
    oldNamesScattered_ |= before.data() + before.size() != oldNames_.At(span).data();
  }
  Entry& entry = entries_.emplace_back();
  entry.OldName = span;
  entry.Inode = inode;
  entry.Folder = folder;
  // Ids start at 1 and are never reused, even after Remove.
  entry.Id = nextId_++;
  entry.Directory = directory;
}

void EntryTable::Append(std::uint32_t directory, const std::vector<std::string>& names) {
  // Growth is geometric, so adding one name at a time stays linear overall.
  for (const std::string& name : names) AppendOne(directory, name);
}

void EntryTable::MoveDirectories(std::string_view from, std::string_view to) {
  bool any = false;
  for (std::uint32_t d = 0; d < directories_.size(); ++d) {
    std::string& path = directories_[d];
    if (!path.starts_with(from)) continue;
    auto it = directoryIndex_.find(path);
    if (it != directoryIndex_.end() && it->second == d) directoryIndex_.erase(it);
    // Because from ends with '/', a from of "/a/" moves "/a/c/" to "/b/c/" but leaves "/ab/"
    // alone.
    path = std::string(to) + path.substr(from.size());
    // A path given up earlier may come back: the index that holds it now wins.
    directoryIndex_[path] = d;
    any = true;
  }
  // Every row inside shows its directory in the path column.
  if (any) changes_.Reshaped = true;
}

void EntryTable::MarkDirty(int i) {
  // FirstDirty is -1 for none, so the first call sets it; LastDirty also starts at -1, so max
  // picks i.
  if (changes_.FirstDirty < 0 || i < changes_.FirstDirty) changes_.FirstDirty = i;
  changes_.LastDirty = std::max(changes_.LastDirty, i);
}

void EntryTable::SetOldName(int i, std::string_view name) {
  NameBuffer::Span& span = entries_[i].OldName;
  // The name is added before any packing, since it may be a view into this buffer that packing
  // would move.
  NameBuffer::Span added = oldNames_.Add(name);
  oldNames_.Drop(span);
  span = added;
  // The replacement was appended at the buffer's end, out of list order.
  oldNamesScattered_ = true;
  if (oldNames_.WantsPacking()) PackOldNames();
  MarkDirty(i);
}

void EntryTable::SetNewName(int i, std::string_view name) {
  NameBuffer::Span& span = entries_[i].NewName;
  // Most previews give most entries the name they showed already.
  if (name.empty() && span == 0) return MarkDirty(i);
  NameBuffer::Span added = newNames_.Add(name);
  newNames_.Drop(span);
  span = added;
  if (newNames_.WantsPacking()) Pack(newNames_, &Entry::NewName);
  MarkDirty(i);
}

void EntryTable::SetStatus(int i, Outcome status) {
  Outcome& current = entries_[i].Status;
  // Adds one when the new status is set and subtracts one when the old one was: None to Renamed
  // gives +1, and Renamed to RenameFailed gives 0.
  statusCount_ += (status != Outcome::None) - (current != Outcome::None);
  current = status;
  MarkDirty(i);
}

void EntryTable::SetMark(int i, Conflict mark) {
  Conflict& current = entries_[i].Mark;
  if (current == mark) return;
  markCount_ += (mark != Conflict::None) - (current != Conflict::None);
  current = mark;
  MarkDirty(i);
}

void EntryTable::SetTag(int i, TagState tag) {
  entries_[i].Tag = tag;
  MarkDirty(i);
}

void EntryTable::SetDateFrom(int i, DateSource source) {
  if (entries_[i].DateFrom == source) return;
  entries_[i].DateFrom = source;
  MarkDirty(i);
}

void EntryTable::ClearStatuses() {
  if (statusCount_ == 0) return;
  for (int i = 0; i < Count(); ++i) {
    if (entries_[i].Status != Outcome::None) SetStatus(i, Outcome::None);
  }
}

void EntryTable::ClearMarks() {
  if (markCount_ == 0) return;
  // SetMark returns early on entries that are already None, so only marked entries become dirty.
  for (int i = 0; i < Count(); ++i) SetMark(i, Conflict::None);
}

void EntryTable::Remove(const std::vector<bool>& remove) {
  // Compacts in one pass: removing k of n entries costs O(n).
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // Flags past the end of remove count as unset, so a shorter vector keeps the tail.
    if (i < remove.size() && remove[i]) {
      statusCount_ -= entries_[i].Status != Outcome::None;
      markCount_ -= entries_[i].Mark != Conflict::None;
      oldNames_.Drop(entries_[i].OldName);
      newNames_.Drop(entries_[i].NewName);
      continue;
    }
    // Records move forward over removed ones, while their names stay where they lie in the
    // buffers.
    if (kept != i) entries_[kept] = entries_[i];
    ++kept;
  }
  // With nothing removed, nothing is packed or reported.
  if (kept == entries_.size()) return;
  entries_.resize(kept);
  if (oldNames_.WantsPacking()) {
    // Set so that PackOldNames does not return early, since the buffer's dead bytes must go
    // whether or not the order changed.
    oldNamesScattered_ = true;
    PackOldNames();
  }
  if (newNames_.WantsPacking()) Pack(newNames_, &Entry::NewName);
  changes_.Reshaped = true;
}

ViewChanges EntryTable::TakeChanges() {
  ViewChanges taken = changes_;
  changes_ = {};
  return taken;
}

}  // namespace core
