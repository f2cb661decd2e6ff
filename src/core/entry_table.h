// The entries of a rename session: each entry's identity, directory, old name, the
// new name the list shows and its marks. Directories are stored once and shared by
// their entries; the list view reads everything here and formats it itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/rename_plan.h"
#include "platform/volume.h"

namespace core {

// The outcome of the last rename or undo run, or tag conversion, for one entry.
enum class Outcome : std::uint8_t {
  None,
  Renamed,
  RenameFailed,
  Restored,
  RestoreFailed,
  Converted,
  AlreadyUnicode,
  ConvertFailed,
  NotRun,        // a cancelled run or undo stopped before this entry
  NeedsConfirm,  // its tag text may be legacy or Western text: the user decides
};

// Why the MP3 tag rule could not name an entry.
enum class TagState : std::uint8_t { None, NotMp3, NoTag };

// Where the date rule found an entry's date; Missing when no source it may use had one.
enum class DateSource : std::uint8_t { None, Exif, Video, FileName, Modified, Missing };

// What the list view has to redraw since it last looked.
struct ViewChanges {
  bool Reshaped = false;  // entries were removed or replaced: everything is new
  int FirstDirty = -1;    // first and last entry whose texts or marks changed (-1: none)
  int LastDirty = -1;
};

// For each directory of volumes, whether its volume has Windows' rules for names: the
// planner's view of them.
std::vector<bool> WindowsDirectories(const std::vector<platform::VolumeTraits>& volumes);

class EntryTable {
 public:
  int Count() const { return static_cast<int>(entries_.size()); }
  // An identity that stays with an entry while others are removed; it grows along the
  // list, since entries are only appended or removed, never reordered.
  std::uint64_t Id(int i) const { return entries_[i].Id; }
  const std::string& OldName(int i) const { return entries_[i].OldName; }
  // The new name as the list shows it (empty when none is shown): for an entry the
  // last run renamed, the name its file has now.
  const std::string& NewName(int i) const {
    const Entry& entry = entries_[i];
    return entry.Status == Outcome::Renamed ? entry.OldName : entry.NewName;
  }
  // The entry's directory, ending with '/'.
  const std::string& Directory(int i) const { return directories_[entries_[i].Directory]; }
  std::uint32_t DirectoryIndex(int i) const { return entries_[i].Directory; }
  const std::string& DirectoryAt(std::uint32_t index) const { return directories_[index]; }
  std::size_t DirectoryCount() const { return directories_.size(); }
  const std::vector<std::string>& Directories() const { return directories_; }
  const std::vector<platform::VolumeTraits>& Volumes() const { return volumes_; }
  std::string FullPath(int i) const { return Directory(i) + OldName(i); }
  // The inode number of the entry's file as it was added (0 where not known).
  std::uint64_t Inode(int i) const { return entries_[i].Inode; }
  // Whether the entry is a folder: its whole name is its base name.
  bool IsFolder(int i) const { return entries_[i].Folder; }
  // What the volume of a directory allows; a Linux volume's rules until set.
  const platform::VolumeTraits& VolumeAt(std::uint32_t index) const { return volumes_[index]; }
  void SetVolume(std::uint32_t index, const platform::VolumeTraits& traits) {
    volumes_[index] = traits;
  }
  Outcome Status(int i) const { return entries_[i].Status; }
  TagState Tag(int i) const { return entries_[i].Tag; }
  DateSource DateFrom(int i) const { return entries_[i].DateFrom; }
  // Why the shown new name could not be given, as the preview found it.
  Conflict Mark(int i) const { return entries_[i].Mark; }
  int MarkCount() const { return markCount_; }

  // The index of a directory text (ending with '/'), stored once however many
  // entries share it. Directories stay for the whole session, so that the record
  // of a run can name them after their entries have gone.
  std::uint32_t InternDirectory(std::string_view directory);
  // Appends one entry per name, all in one directory.
  void Append(std::uint32_t directory, std::vector<std::string>&& names);
  // The same in the order given: names[order[0]] first; inodes, when given, belong
  // to the names.
  void Append(std::uint32_t directory, std::vector<std::string>&& names,
              const std::vector<std::uint32_t>& order,
              const std::vector<std::uint64_t>& inodes = {});
  // One entry.
  void AppendOne(std::uint32_t directory, std::string&& name, std::uint64_t inode = 0,
                 bool folder = false);
  // A folder moved from one path to another (both ending with '/'): every directory
  // inside it takes the new path, keeping its index.
  void MoveDirectories(std::string_view from, std::string_view to);
  void Reserve(std::size_t count) { entries_.reserve(count); }

  void SetOldName(int i, std::string name);
  // Hands over the old name, for a record of it; the entry gets a new one next.
  std::string TakeOldName(int i) { return std::move(entries_[i].OldName); }
  void SetNewName(int i, std::string name);
  void SetStatus(int i, Outcome status);
  void SetTag(int i, TagState tag);
  void SetDateFrom(int i, DateSource source);
  void SetMark(int i, Conflict mark);
  // Empty every entry's outcome or conflict mark (a cheap no-op when none is set).
  void ClearStatuses();
  void ClearMarks();

  // Removes every entry whose flag is set, in one pass; later entries move up.
  void Remove(const std::vector<bool>& remove);

  ViewChanges TakeChanges();

 private:
  struct Entry {
    std::string OldName;
    std::string NewName;
    std::uint64_t Id = 0;
    std::uint64_t Inode = 0;
    std::uint32_t Directory = 0;
    Outcome Status = Outcome::None;
    TagState Tag = TagState::None;
    DateSource DateFrom = DateSource::None;
    Conflict Mark = Conflict::None;
    bool Folder = false;
  };

  void MarkDirty(int i);

  std::vector<Entry> entries_;
  std::vector<std::string> directories_;
  std::vector<platform::VolumeTraits> volumes_;
  std::unordered_map<std::string, std::uint32_t> directoryIndex_;
  std::uint64_t nextId_ = 1;
  int statusCount_ = 0;
  int markCount_ = 0;
  ViewChanges changes_;
};

}  // namespace core
