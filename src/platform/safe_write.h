// Writing files so that a failure never leaves half a file: a new version is written
// beside the old one and renamed over it. Shared by the whole-file writes of config
// files and the tag writes that move audio. Paths here are system paths (UTF-8).
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Owns one file descriptor and closes it.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  // Closing reports write errors that some file systems only give at close.
  bool Close();

 private:
  int fd_;
};

// Writes all count bytes at offset; false on any error (a full disk, a size limit).
bool WriteAllAt(int fd, std::int64_t offset, const char* data, std::size_t count);

// Copies length bytes from offset `from` of one file to offset `to` of another; the
// kernel shares the blocks where the file system can (copy_file_range).
bool CopyFileRange(int fromFd, std::int64_t from, int toFd, std::int64_t to, std::int64_t length);

// A name beside path (in the same directory, so a rename never crosses file
// systems) that no one else is using at the moment.
std::string TempNameBeside(const std::string& path);

class ReplaceBatch;

// Writes a new version of the file at target (symbolic links already resolved) into
// a temporary file beside it and renames that over target:
// - size bytes are reserved first, so a full disk or a file-size limit shows before
//   anything is written; fill then writes the content into the descriptor it gets;
// - when old is given (the old file's status) the new file gets its permission bits
//   and, where the system allows it, its owner and group; oldFd, when not -1, is read
//   for extended attributes (ACLs included), which must all be carried over;
// - the content is flushed to disk before the rename, and the directory after it.
// Returns a read-write descriptor of the new file for the caller to own, or -1 with
// target untouched and no temporary file left behind.
// With a batch, the directory's flush waits for the batch's Commit, and so do the
// file's flush and the rename where the file system lets the batch flush many files
// at once (target keeps its old content until then).
int ReplaceFileBeside(const std::string& target, std::int64_t size,
                      const std::function<bool(int fd)>& fill, const struct stat* old, int oldFd,
                      ReplaceBatch* batch = nullptr);

// Many files replaced as ReplaceFileBeside replaces one, with the waits for the disk
// shared. On the local disk file systems, whose syncfs writes out every file's data,
// the new versions are all written first, then made durable together by one syncfs,
// and only then renamed over their targets; elsewhere (FUSE, network shares) each
// file is flushed and renamed at once, as a single replacement is. Each directory is
// flushed once, at the end. A crash at any point leaves each target either whole and
// old or whole and new: no rename happens before the data it puts in place is on the
// disk. A crash before the renames leaves the hidden temporary files behind, never a
// damaged target. Replacements not committed when the batch ends are dropped: the
// targets stay as they were and the temporary files are removed.
class ReplaceBatch {
 public:
  // waitingLimit: how many bytes of new versions may wait for the commit; past it
  // the batch commits on its own, so a batch of large files never needs twice their
  // size on the disk.
  explicit ReplaceBatch(std::int64_t waitingLimit = std::int64_t{256} << 20)
      : waitingLimit_(waitingLimit) {}
  ~ReplaceBatch();
  ReplaceBatch(const ReplaceBatch&) = delete;
  ReplaceBatch& operator=(const ReplaceBatch&) = delete;

  // How many replacements were handed to the batch so far; the next one gets this
  // number as its ticket.
  std::size_t Size() const { return items_.size(); }
  // Takes the new version at temp for target, which must still be the file old
  // describes (when given) at the commit. fd is the new version, open since it was
  // created: the batch keeps a copy for each file system, so that a failed writeback
  // of any new version since then is told at the commit. Commits what is waiting
  // first when the new versions would pass the waiting limit.
  void Add(std::string temp, std::string target, const struct stat* old, std::int64_t size, int fd);
  // Counts a replacement already made (flushed and renamed) whose directory is to be
  // flushed at the commit.
  void AddReplaced(const std::string& target);
  // Carries out every replacement that waits; a failed one leaves its target as it
  // was. Whether each one took place is told by Replaced.
  void Commit();
  // Whether the replacement with this ticket took place (false before the commit).
  bool Replaced(std::size_t ticket) const;

 private:
  struct Item {
    std::string Temp, Target;
    bool Checked = false;  // whether Device and Inode must still be the target's
    dev_t Device = 0;
    ino_t Inode = 0;
    dev_t FileSystem = 0;  // where the new version is
    enum class State { Waiting, Replaced, Failed } Done = State::Waiting;
  };
  // Flushes the data of the waiting new versions; those on a file system whose
  // writeback failed are marked failed.
  void SyncData(const std::vector<Item*>& waiting);
  // Renames a waiting new version over its target, or drops it.
  static void RenameOver(Item& item);

  std::vector<Item> items_;
  // One descriptor for each file system that new versions wait on, opened before any
  // of them was written.
  std::vector<std::pair<dev_t, int>> watched_;
  std::set<std::string> directories_;
  std::size_t firstWaiting_ = 0;
  std::int64_t waitingBytes_ = 0;
  std::int64_t waitingLimit_;
};

}  // namespace platform
