// Random-access byte streams: a POSIX file on disk, and the whole-content replacement
// that never leaves a file half written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One part of a file's new content (see ByteStream::ReplaceContent): bytes given
// here, or a range of the file's current content.
struct FilePiece {
  std::string_view Bytes;  // the piece, when Length is negative
  std::int64_t Offset = 0;
  std::int64_t Length = -1;

  static FilePiece Of(std::string_view bytes) { return {bytes, 0, -1}; }
  static FilePiece Range(std::int64_t offset, std::int64_t length) { return {{}, offset, length}; }
};

// A file as the tag routines see it: positional reads and writes, no shared
// position. Offsets and sizes are byte counts from the start.
class ByteStream {
 public:
  virtual ~ByteStream() = default;

  virtual bool IsOpen() const = 0;
  // The current length, or -1 when it cannot be told (not open, I/O error).
  virtual std::int64_t Size() = 0;
  // Reads up to count bytes at offset. Returns the number read, fewer only at the
  // end of the file, or -1 on an error.
  virtual std::int64_t ReadAt(std::int64_t offset, char* data, std::size_t count) = 0;
  // Writes all count bytes at offset, growing the file when they reach past its end.
  virtual bool WriteAt(std::int64_t offset, const char* data, std::size_t count) = 0;
  // Cuts or zero-extends the file to length.
  virtual bool Truncate(std::int64_t length) = 0;
  // Grows the file to length with its space really allocated, so that writes inside
  // it cannot fail for lack of room. On failure the file keeps its old length.
  virtual bool Extend(std::int64_t length) = 0;

  // Replaces the whole content by the pieces, put one after the other, in one step:
  // afterwards the file holds either all of its old bytes or all of the new ones.
  // False, with the file unchanged, when that cannot be done (no room for the new
  // version, a range outside the file). The stream then reads the new content.
  virtual bool ReplaceContent(const std::vector<FilePiece>& pieces) = 0;

  // Reads exactly count bytes at offset; false on an error or a short read.
  bool ReadExactly(std::int64_t offset, char* data, std::size_t count);
};

enum class OpenMode { Read, ReadWrite };

class ReplaceBatch;

// A regular file on disk, opened by a path in internal text. Never creates a file.
class DiskFile final : public ByteStream {
 public:
  DiskFile() = default;
  DiskFile(std::string_view path, OpenMode mode) { Open(path, mode); }
  ~DiskFile() override;
  DiskFile(const DiskFile&) = delete;
  DiskFile& operator=(const DiskFile&) = delete;

  // Fails when the path cannot be converted for the disk, cannot be opened, or is
  // not a regular file (a FIFO or a device would block or never end).
  bool Open(std::string_view path, OpenMode mode);
  void Close();

  bool IsOpen() const override { return fd_ >= 0; }
  std::int64_t Size() override;
  std::int64_t ReadAt(std::int64_t offset, char* data, std::size_t count) override;
  bool WriteAt(std::int64_t offset, const char* data, std::size_t count) override;
  bool Truncate(std::int64_t length) override;
  bool Extend(std::int64_t length) override;
  // Writes the new version to a temporary file beside the file, flushes it and
  // renames it over the file (see ReplaceFileBeside): permissions, owner where
  // allowed and extended attributes are kept; other hard links keep the old content.
  // A symbolic link is followed, and the write fails when the path no longer names
  // the file that was opened. Needs a file opened for writing and a directory that
  // takes a new file.
  bool ReplaceContent(const std::vector<FilePiece>& pieces) override;
  // Lets ReplaceContent leave the rename to the batch (see ReplaceBatch): the file at
  // the path keeps its old content until the batch commits, while this stream reads
  // the new one.
  void DeferReplacements(ReplaceBatch* batch) { batch_ = batch; }

 private:
  int fd_ = -1;
  bool writable_ = false;
  ReplaceBatch* batch_ = nullptr;
  std::string path_;  // as opened, in UTF-8
};

// The total length of pieces, or -1 when a range lies outside a file of fileSize bytes.
std::int64_t PiecesLength(const std::vector<FilePiece>& pieces, std::int64_t fileSize);

// Makes a write past the file-size limit (ulimit -f) fail with an error instead of
// killing the program, so a tag write can report it. Called at the top of main().
void IgnoreFileSizeLimitSignal();

// The file-size limit of this process (ulimit -f) in bytes: a write that would reach
// past it fails part-way. INT64_MAX when there is none.
std::int64_t FileSizeLimit();

}  // namespace platform
