// A platform::ByteStream over a byte string, so that the parsers and the in-place
// edits are tested and fuzzed without a disk. A size limit plays a full disk.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/file.h"

class MemoryFile final : public platform::ByteStream {
 public:
  explicit MemoryFile(std::string bytes = {}) : bytes_(std::move(bytes)) {}

  const std::string& Bytes() const { return bytes_; }
  // Writes, truncations and extensions that would make the file longer than limit fail.
  void SetSizeLimit(std::int64_t limit) { limit_ = limit; }
  // After this many more successful writes, every write fails (-1: never).
  void FailWritesAfter(int count) { writesLeft_ = count; }
  // After this many more successful writes, one write fails; the later ones work
  // again (an I/O error that a retry or a restore gets past).
  void FailOneWriteAfter(int count) { failOneAfter_ = count; }
  // A closed stream fails every operation, like a file that could not be opened.
  void SetOpen(bool open) { open_ = open; }
  // Counts ReadAt calls and bytes, so tests can check that readers stay cheap.
  int ReadCalls() const { return readCalls_; }
  std::int64_t BytesRead() const { return bytesRead_; }

  bool IsOpen() const override { return open_; }
  std::int64_t Size() override;
  std::int64_t ReadAt(std::int64_t offset, char* data, std::size_t count) override;
  bool WriteAt(std::int64_t offset, const char* data, std::size_t count) override;
  bool Truncate(std::int64_t length) override;
  bool Extend(std::int64_t length) override;
  // Fails when the new content passes the size limit or when writes already fail.
  bool ReplaceContent(const std::vector<platform::FilePiece>& pieces) override;

 private:
  std::string bytes_;
  std::int64_t limit_ = INT64_MAX;
  int writesLeft_ = -1;
  int failOneAfter_ = -1;
  bool open_ = true;
  int readCalls_ = 0;
  std::int64_t bytesRead_ = 0;
};
