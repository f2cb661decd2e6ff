// The file system as the program sees it: moving a file without ever replacing
// another, listing a directory, path tests and whole-file reads and safe writes.
// Every path here is internal text; it is converted to UTF-8 for the system, and a
// path that cannot be converted makes the operation fail.
#pragma once

#include <sys/types.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/text_list.h"

namespace platform {

enum class MoveResult { Moved, TargetTaken, Failed };
enum class ExchangeResult { Exchanged, Unsupported, Failed };

// An open directory, for many moves inside it without walking its path each time.
class Directory {
 public:
  // path: internal text. A directory that cannot be opened fails every move.
  explicit Directory(const std::string& path);
  ~Directory();
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;
  bool IsOpen() const { return fd_ >= 0; }

  // Moves one name of the directory to another. Never replaces an existing entry:
  // when the new name is taken (a hard link of the same file included), TargetTaken
  // and both stay as they were. When the new name is the very same directory entry
  // (a change of letter case on a file system that ignores case), the new spelling is
  // carried out. One renameat2 with RENAME_NOREPLACE; the first refusal of that flag
  // turns every later move on the volume to MoveByReserving.
  // Names are internal text; one that holds "/" or cannot be converted fails.
  MoveResult Move(std::string_view from, std::string_view to);
  // The same with both names as the system spells them (SystemName's output), for a
  // run that has converted its names once already; an empty name fails.
  MoveResult MoveSystemNames(const char* from, const char* to);
  // The same move where the file system has no RENAME_NOREPLACE (FUSE exFAT and FAT,
  // some network shares): the new name reserved by an exclusive create, then renamed
  // over.
  MoveResult MoveByReserving(std::string_view from, std::string_view to);
  // Swaps the names of two entries of the directory in one step (RENAME_EXCHANGE):
  // both stay, nothing is replaced. Unsupported where the file system cannot, and
  // from then on at once for that volume; the caller swaps through a free name.
  ExchangeResult Exchange(std::string_view a, std::string_view b);
  // Whether the name exists in the directory (a link counts, even a dangling one).
  bool Contains(std::string_view name);

 private:
  int fd_ = -1;
  dev_t device_ = 0;
  bool reserving_ = false;
};

// A single name of internal text as the system spells it, into out: UTF-8 without "/"
// or NUL, so that it stays inside its directory. False for a name that cannot be one.
bool SystemName(std::string_view name, std::string& out);

// Names as the system spells them, one after another, each followed by a NUL so that
// a system call takes it where it lies: a run converts its names once, for its
// journal and its moves, and reads them in the order it makes the moves.
class SystemNameList {
 public:
  SystemNameList() : starts_{0} {}
  // Room for count names of about bytes bytes in all.
  void reserve(std::size_t count, std::size_t bytes);
  // The system's spelling of a name of internal text; an empty name for one the
  // system cannot take (SystemName refuses it), whose move fails.
  void AddConverted(std::string_view internal);

  std::size_t size() const { return starts_.size() - 1; }
  std::string_view operator[](std::size_t i) const {
    return std::string_view(bytes_).substr(starts_[i], starts_[i + 1] - starts_[i] - 1);
  }
  const char* CString(std::size_t i) const { return bytes_.data() + starts_[i]; }

 private:
  std::string bytes_;
  std::vector<std::uint32_t> starts_;
};

// A name for parking a file for a moment, unlikely to be anyone else's: a move onto
// it still never replaces anything.
std::string TemporaryName();

// Whether the name exists (a symbolic link counts, even a dangling one).
bool PathExists(const std::string& path);
// The device and inode of the name itself (a symbolic link is not followed);
// nullopt when it does not exist.
struct FileId {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
};
std::optional<FileId> IdOf(const std::string& path);
// Whether the path is a directory, following symbolic links.
bool IsDirectory(const std::string& path);
// The bytes a directory's entries take as its file system tells (about forty a name
// on ext4); 0 for a path that is no directory. systemPath: as the system spells it.
std::uint64_t DirectoryBytes(const std::string& systemPath);
// Whether the path is a directory in which the running user may create files.
bool IsWritableDirectory(const std::string& path);
// Lets whoever may read the file also run it (a script the user asked for). False
// when the file cannot be reached or changed.
bool MakeExecutable(const std::string& path);
// Creates the directory and every missing directory above it, each one private to
// the user (mode 0700) as a home for the user's own files. True when the directory
// exists afterwards, whether or not it had to be made.
bool CreateDirectories(const std::string& path);

// dir followed by name, with one '/' between them unless dir is empty or already
// ends with one.
std::string JoinPath(std::string_view dir, std::string_view name);

// Every entry directly in a directory that is not a directory, in the order the file
// system gives them; hidden files are included. A symbolic link counts by what it
// points to (one to a directory is left out, a dangling one is listed). A name that
// is not valid UTF-8 cannot become internal text: it is left out and its bytes go
// to Skipped, so the caller can say which files were not taken.
// When a directory last changed: names added, removed or renamed in it change it.
// For a file, its modification time: a write changes it.
struct DirectoryStamp {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::int64_t Seconds = 0;
  std::int64_t Nanoseconds = 0;
  bool operator==(const DirectoryStamp&) const = default;
};
// nullopt when the directory (or file) cannot be reached; symbolic links are followed.
std::optional<DirectoryStamp> StampOf(const std::string& dir);

struct DirectoryListing {
  text::TextList Names;
  // Each name's inode number as the listing gives it (meaningful only where the
  // volume's inodes are stable).
  std::vector<std::uint64_t> Inodes;
  std::vector<std::string> Skipped;
  // The directory's subdirectories (internal text), which hold names too; links to
  // directories among them.
  std::vector<std::string> Others;
  // Per name of Others: its inode number, and whether it is a symbolic link to a
  // directory rather than a directory itself (never entered when walking a tree).
  std::vector<std::uint64_t> OtherInodes;
  std::vector<bool> OtherIsLink;
  // Subdirectories whose names are not valid UTF-8 (their bytes): no path inside them
  // can be internal text.
  std::vector<std::string> SkippedOthers;
  // Taken before reading, so a change while reading makes it out of date.
  DirectoryStamp Stamp;
};
// nullopt when dir cannot be opened or read.
std::optional<DirectoryListing> ListFiles(const std::string& dir);

// Calls visit with the name of every entry of a directory (directories included, "."
// and ".." not), as the system spells it. False when it cannot be read.
bool VisitNames(const std::string& dir, const std::function<void(std::string_view)>& visit);

// A path as the system spells it (bytes, relative to the working directory or
// absolute), taken apart by the system rather than by text: the directory part is
// resolved with every symbolic link and "..", so "link/../a" names what the system
// means by it; the last part stays as it is, so a link to a file is itself renamed.
enum class PathKind { File, Directory, Missing, NotText };
struct ResolvedPath {
  PathKind Kind = PathKind::Missing;
  std::string Directory;     // internal text, ending with '/': the directory itself or the file's
  std::string Name;          // internal text: the file's name (empty for a directory)
  std::uint64_t Device = 0;  // the file's (for a file)
  std::uint64_t Inode = 0;
};

// Resolves paths that way, many in a row, asking the system about each directory
// part only the first time it is seen: a file whose directory came before costs one
// fstatat, relative to that directory kept open. Meant for one batch of paths (a
// directory that moves meanwhile is not noticed).
class PathResolver {
 public:
  PathResolver() = default;
  ~PathResolver();
  PathResolver(const PathResolver&) = delete;
  PathResolver& operator=(const PathResolver&) = delete;

  ResolvedPath Resolve(const std::string& systemPath);

 private:
  // A directory part as given (UTF-8) -> its canonical form as internal text, or
  // nullopt with the kind it makes of a file inside it.
  struct Parent {
    std::optional<std::string> Directory;
    PathKind Failure = PathKind::Missing;
    int Fd = -1;  // -1: reached through the whole path instead
  };
  Parent& ParentOf(std::string&& parentPath);

  std::unordered_map<std::string, Parent> parents_;
  int openParents_ = 0;
};

// Whole-file helpers for small files.
inline constexpr std::size_t kWholeFileLimit = 64 * 1024 * 1024;
// All bytes of a regular file; nullopt when it cannot be read or is larger than maxBytes.
std::optional<std::string> ReadWholeFile(const std::string& path,
                                         std::size_t maxBytes = kWholeFileLimit);
// Writes all bytes to a temporary file beside the target, flushes it to disk and
// renames it over the target, so a crash or a full disk never leaves half a file.
// An existing target keeps its permission bits; a symbolic link is written through
// to the file it points to. Fails, leaving the old file as it was, when the target is
// not a regular file or has no write permission, or anything on the way fails.
bool WriteFileReplacing(const std::string& path, const std::string& bytes);

}  // namespace platform
