/*
 * Keeps the file's content in bytes_ and lets tests make writes fail on cue. Each operation checks
 * open_ first. Writes then check writesLeft_, which once zero makes every later write fail with
 * EIO. Next comes failOneAfter_, which gives a single EIO when it reaches zero and then resets to
 * -1. Last is limit_, which gives EFBIG when the new end would pass it. ReplaceContent builds the
 * whole new content before swapping it in, so a refused call leaves bytes_ as it was.
 */
#include "support/memory_file.h"

#include <errno.h>

#include <algorithm>

std::int64_t MemoryFile::Size() {
  return open_ ? static_cast<std::int64_t>(bytes_.size()) : -1;
}

std::int64_t MemoryFile::ReadAt(std::int64_t offset, char* data, std::size_t count) {
  if (!open_ || offset < 0) return -1;
  ++readCalls_;
  // An offset at or past the end reads zero bytes rather than failing, and the call still counts;
  // with six bytes, offset 4 and count 10 give n = 2.
  if (static_cast<std::uint64_t>(offset) >= bytes_.size()) return 0;
  std::size_t n = std::min(count, bytes_.size() - static_cast<std::size_t>(offset));
  std::copy_n(bytes_.data() + offset, n, data);
  bytesRead_ += static_cast<std::int64_t>(n);
  return static_cast<std::int64_t>(n);
}

bool MemoryFile::WriteAt(std::int64_t offset, const char* data, std::size_t count) {
  if (!open_ || offset < 0) return false;
  if (writesLeft_ == 0) {
    errno = EIO;
    return false;
  }
  if (failOneAfter_ == 0) {
    failOneAfter_ = -1;
    errno = EIO;
    return false;
  }
  // Tests offset + count > limit_ without overflow: count is bounded first, then offset is
  // compared with limit_ - count. With limit 6, two bytes at offset 5 give 5 > 4, so EFBIG.
  if (count > static_cast<std::uint64_t>(limit_) ||
      offset > limit_ - static_cast<std::int64_t>(count)) {
    errno = EFBIG;
    return false;
  }
  // The one-off countdown moves only for writes that pass every check, so a write refused for size
  // does not use it up.
  if (failOneAfter_ > 0) --failOneAfter_;
  std::size_t end = static_cast<std::size_t>(offset) + count;
  // A write past the end grows the string, and any gap before offset fills with zero bytes.
  if (end > bytes_.size()) bytes_.resize(end);
  std::copy_n(data, count, bytes_.data() + offset);
  if (writesLeft_ > 0) --writesLeft_;
  return true;
}

bool MemoryFile::Truncate(std::int64_t length) {
  if (!open_ || length < 0) return false;
  if (length > limit_) {
    errno = EFBIG;
    return false;
  }
  // resize also lengthens a shorter file with zero bytes, so Truncate sets the length either way,
  // unlike Extend.
  bytes_.resize(static_cast<std::size_t>(length));
  return true;
}

bool MemoryFile::Extend(std::int64_t length) {
  if (!open_) return false;
  if (length > limit_) {
    errno = EFBIG;
    return false;
  }
  // Extend only grows the file: a length at or below the current size leaves the bytes alone and
  // still returns true.
  if (length > static_cast<std::int64_t>(bytes_.size())) {
    bytes_.resize(static_cast<std::size_t>(length));
  }
  return true;
}

bool MemoryFile::ReplaceContent(const std::vector<platform::FilePiece>& pieces) {
  // A negative total refuses the call before anything changes, as for Range(5, 3) over seven
  // bytes.
  std::int64_t length = platform::PiecesLength(pieces, Size());
  if (!open_ || length < 0) return false;
  if (length > limit_ || writesLeft_ == 0) {
    errno = length > limit_ ? EFBIG : EIO;
    return false;
  }
  std::string next;
  next.reserve(static_cast<std::size_t>(length));
  for (const platform::FilePiece& piece : pieces) {
    // A negative Length marks a literal piece whose Bytes are copied; any other piece copies a
    // range of the old content.
    if (piece.Length < 0) {
      next += piece.Bytes;
    } else {
      next.append(bytes_, static_cast<std::size_t>(piece.Offset),
                  static_cast<std::size_t>(piece.Length));
    }
  }
  // The new content is built apart from bytes_ so that every range reads the old content while it
  // is assembled.
  bytes_ = std::move(next);
  if (writesLeft_ > 0) --writesLeft_;
  return true;
}
