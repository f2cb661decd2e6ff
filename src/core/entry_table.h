// The entries of a rename session: each entry's identity, directory, old name, the
// new name the list shows and its marks. Directories are stored once and shared by
// their entries; the list view reads everything here and formats it itself. A list
// may hold a million entries, so an entry is one small record and its names lie in
// two buffers (old names, new names) rather than in strings of their own.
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
  // The names are views into the table: they stay valid until the table next changes.
  std::string_view OldName(int i) const { return oldNames_.At(entries_[i].OldName); }
  // The new name as the list shows it (empty when none is shown): for an entry the
  // last run renamed, the name its file has now.
  std::string_view NewName(int i) const {
    const Entry& entry = entries_[i];
    return entry.Status == Outcome::Renamed ? OldName(i) : newNames_.At(entry.NewName);
  }
  // The entry's directory, ending with '/'.
  const std::string& Directory(int i) const { return directories_[entries_[i].Directory]; }
  std::uint32_t DirectoryIndex(int i) const { return entries_[i].Directory; }
  const std::string& DirectoryAt(std::uint32_t index) const { return directories_[index]; }
  std::size_t DirectoryCount() const { return directories_.size(); }
  const std::vector<std::string>& Directories() const { return directories_; }
  const std::vector<platform::VolumeTraits>& Volumes() const { return volumes_; }
  std::string FullPath(int i) const { return Directory(i) + std::string(OldName(i)); }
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
  void Append(std::uint32_t directory, const std::vector<std::string>& names);
  // One entry.
  void AppendOne(std::uint32_t directory, std::string_view name, std::uint64_t inode = 0,
                 bool folder = false);
  // A folder moved from one path to another (both ending with '/'): every directory
  // inside it takes the new path, keeping its index.
  void MoveDirectories(std::string_view from, std::string_view to);
  void Reserve(std::size_t count) { entries_.reserve(count); }
  // Lays the old names out in list order when they are not (a listing's buffer holds
  // them in the directory's order), so that the passes over the list read them one
  // after another rather than each from somewhere else.
  void PackOldNames();
  // Room for this many more bytes of new names, before a preview sets them all.
  void ReserveNewNames(std::size_t bytes) { newNames_.Reserve(bytes); }
  // Takes over a buffer of names, so that entries appended next whose old names are
  // views into the buffer returned refer to them where they lie rather than copy them.
  std::string_view AdoptNames(std::string&& names) { return oldNames_.Adopt(std::move(names)); }

  void SetOldName(int i, std::string_view name);
  void SetNewName(int i, std::string_view name);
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
  // Names one after another in one buffer. A name that is replaced or removed leaves
  // its bytes behind until the buffer is packed again, which happens once they are
  // as many as the live ones, so that the work stays in proportion to the changes.
  class NameBuffer {
   public:
    // Where a name lies: its offset in the low 40 bits, its length above them.
    using Span = std::uint64_t;
    std::string_view At(Span span) const {
      return std::string_view(bytes_).substr(span & kOffsetMask, span >> kOffsetBits);
    }
    // A name that lies in the buffer already is not copied again.
    Span Add(std::string_view name);
    std::string_view Adopt(std::string&& names);
    void Drop(Span span) { dead_ += span >> kOffsetBits; }
    void Reserve(std::size_t more) { bytes_.reserve(bytes_.size() + more); }
    bool WantsPacking() const { return dead_ > (1U << 16) && dead_ * 2 > bytes_.size(); }
    void Clear() {
      std::string().swap(bytes_);
      dead_ = 0;
    }

   private:
    static constexpr int kOffsetBits = 40;
    static constexpr std::uint64_t kOffsetMask = (std::uint64_t{1} << kOffsetBits) - 1;
    std::string bytes_;
    std::size_t dead_ = 0;
  };

  // 40 bytes: a million entries take 40 MB besides their names.
  struct Entry {
    std::uint64_t Id = 0;
    std::uint64_t Inode = 0;
    NameBuffer::Span OldName = 0;
    NameBuffer::Span NewName = 0;
    std::uint32_t Directory : 31 = 0;
    std::uint32_t Folder : 1 = 0;
    Outcome Status = Outcome::None;
    TagState Tag = TagState::None;
    DateSource DateFrom = DateSource::None;
    Conflict Mark = Conflict::None;
  };

  void MarkDirty(int i);
  // Copies the live names of one buffer into a new one of their exact size.
  void Pack(NameBuffer& buffer, NameBuffer::Span Entry::*field);

  std::vector<Entry> entries_;
  NameBuffer oldNames_;
  NameBuffer newNames_;
  std::vector<std::string> directories_;
  std::vector<platform::VolumeTraits> volumes_;
  std::unordered_map<std::string, std::uint32_t> directoryIndex_;
  std::uint64_t nextId_ = 1;
  bool oldNamesScattered_ = false;  // some entry's old name does not follow the one before
  int statusCount_ = 0;
  int markCount_ = 0;
  ViewChanges changes_;
};

}  // namespace core
