/*
 * Backs ByteStream with a POSIX descriptor: DiskFile opens only regular files, reads with pread,
 * grows files with real allocation, and replaces content by building a new file beside the old one
 * through ReplaceFileBeside, then reading from that new file's descriptor. PiecesLength checks a
 * replacement's ranges first, and the limit helpers report the process's file-size cap.
 */
#include "platform/file.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/safe_write.h"
#include "text/encoding.h"

namespace platform {

bool ByteStream::ReadExactly(std::int64_t offset, char* data, std::size_t count) {
  // A short read at the end of the file and an error (-1) both fail this comparison.
  return ReadAt(offset, data, count) == static_cast<std::int64_t>(count);
}

// ---- DiskFile

DiskFile::~DiskFile() {
  Close();
}

bool DiskFile::Open(std::string_view path, OpenMode mode) {
  // Closing first means a failed open leaves the stream closed, not still on the previous file.
  Close();
  auto diskPath = text::ToUtf8(path);
  if (!diskPath || diskPath->empty() || diskPath->find('\0') != std::string::npos) return false;
  // O_NONBLOCK only for the open itself: a FIFO would otherwise block until a writer came.
  int flags = (mode == OpenMode::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  int fd;
  do {
    fd = ::open(diskPath->c_str(), flags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat st;
  // Checking the opened descriptor, not the path, tests the very file that later reads will use.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  int fl = ::fcntl(fd, F_GETFL);
  // Clearing O_NONBLOCK again makes the later reads and writes block as usual.
  if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) < 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  writable_ = mode == OpenMode::ReadWrite;
  path_ = *diskPath;
  return true;
}

void DiskFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  writable_ = false;
  path_.clear();
}

std::int64_t DiskFile::Size() {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

std::int64_t DiskFile::ReadAt(std::int64_t offset, char* data, std::size_t count) {
  if (fd_ < 0 || offset < 0) return -1;
  std::size_t done = 0;
  // pread may return fewer bytes than asked, so the loop keeps going, retrying on EINTR; 0 means
  // end of file and yields a short count.
  while (done < count) {
    ssize_t r = ::pread(fd_, data + done, count - done, offset + static_cast<off_t>(done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  return static_cast<std::int64_t>(done);
}

bool DiskFile::WriteAt(std::int64_t offset, const char* data, std::size_t count) {
  return WriteAllAt(fd_, offset, data, count);
}

bool DiskFile::Truncate(std::int64_t length) {
  if (fd_ < 0 || length < 0) return false;
  int r;
  do {
    r = ::ftruncate(fd_, length);
  } while (r != 0 && errno == EINTR);
  return r == 0;
}

bool DiskFile::Extend(std::int64_t length) {
  std::int64_t old = Size();
  if (old < 0) return false;
  // A length at or below the current size succeeds without shrinking the file.
  if (length <= old) return true;
  // posix_fallocate reserves real blocks (glibc falls back to writing them where the
  // file system cannot), so a full disk shows here and not half-way through a move.
  int r = ::posix_fallocate(fd_, old, length - old);
  if (r == 0 && Size() == length) return true;
  // Restores the old length after a partial allocation, as the interface promises.
  Truncate(old);
  return false;
}

bool DiskFile::ReplaceContent(const std::vector<FilePiece>& pieces) {
  struct stat st;
  if (fd_ < 0 || !writable_ || ::fstat(fd_, &st) != 0) return false;
  // The size comes from the same fstat whose device and inode the path check compares against.
  std::int64_t length = PiecesLength(pieces, st.st_size);
  if (length < 0) return false;
  // The rename goes to the file the path names now: it must still be the one we read.
  std::unique_ptr<char, decltype(&free)> real(::realpath(path_.c_str(), nullptr), &free);
  struct stat now;
  if (!real || ::stat(real.get(), &now) != 0 || now.st_dev != st.st_dev ||
      now.st_ino != st.st_ino) {
    return false;
  }
  auto fill = [&](int out) {
    std::int64_t at = 0;
    for (const FilePiece& piece : pieces) {
      // Each piece is written at the running offset, so pieces sit end to end: Of("ab") then
      // Range(10,5) gives 7 bytes, "ab" followed by old bytes 10 to 14.
      bool ok = piece.Length < 0 ? WriteAllAt(out, at, piece.Bytes.data(), piece.Bytes.size())
                                 : CopyFileRange(fd_, piece.Offset, out, at, piece.Length);
      if (!ok) return false;
      at += piece.Length < 0 ? static_cast<std::int64_t>(piece.Bytes.size()) : piece.Length;
    }
    return true;
  };
  int fd = ReplaceFileBeside(real.get(), length, fill, &st, fd_, batch_);
  if (fd < 0) return false;
  ::close(fd_);
  fd_ = fd;
  return true;
}

std::int64_t PiecesLength(const std::vector<FilePiece>& pieces, std::int64_t fileSize) {
  if (fileSize < 0) return -1;
  std::int64_t length = 0;
  for (const FilePiece& piece : pieces) {
    if (piece.Length < 0) {
      length += static_cast<std::int64_t>(piece.Bytes.size());
    } else {
      // Comparing against fileSize - Offset avoids overflowing Offset + Length: for a 100-byte
      // file, Range(90,20) fails because 20 > 10.
      if (piece.Offset < 0 || piece.Offset > fileSize || piece.Length > fileSize - piece.Offset) {
        return -1;
      }
      length += piece.Length;
    }
  }
  return length;
}

void IgnoreFileSizeLimitSignal() {
  ::signal(SIGXFSZ, SIG_IGN);
}

std::int64_t FileSizeLimit() {
  struct rlimit limit;
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      limit.rlim_cur > static_cast<rlim_t>(INT64_MAX)) {
    return INT64_MAX;
  }
  return static_cast<std::int64_t>(limit.rlim_cur);
}

}  // namespace platform
