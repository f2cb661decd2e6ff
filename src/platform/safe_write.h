// Writing files so that a failure never leaves half a file: a new version is written
// beside the old one and renamed over it. Shared by the whole-file writes of config
// files and the tag writes that move audio. Paths here are system paths (UTF-8).
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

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
int ReplaceFileBeside(const std::string& target, std::int64_t size,
                      const std::function<bool(int fd)>& fill, const struct stat* old, int oldFd);

}  // namespace platform
