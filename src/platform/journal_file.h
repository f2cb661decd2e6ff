// The files of the rename journal: where they live, a durable first write, appends,
// listing and removal. The journal itself (what a file says) is the core's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// $XDG_STATE_HOME/corvane/ (~/.local/state/corvane/ when unset or not absolute), as
// internal text ending with '/'; empty when neither variable gives a place.
std::string StateDirectory();

// A new file written piece by piece and then made durable: the file and its
// directory are synced, so it survives a crash or a power loss from then on. A long
// run's journal is megabytes; written in pieces it never lies whole in memory. A
// file that is not committed is removed.
class NewDurableFile {
 public:
  // Creates the file; fails when the name is taken (Taken) or the file cannot be made.
  explicit NewDurableFile(const std::string& path);
  ~NewDurableFile();
  NewDurableFile(const NewDurableFile&) = delete;
  NewDurableFile& operator=(const NewDurableFile&) = delete;

  bool Opened() const { return fd_ >= 0; }
  bool Taken() const { return taken_; }
  // Writes the bytes after those written before; false on any error.
  bool Append(std::string_view bytes);
  // Syncs the file and its directory; the file stays only when this succeeds.
  bool Commit();

 private:
  std::string sys_;  // the path as the system spells it
  int fd_ = -1;      // open until committed
  bool taken_ = false;
  bool made_ = false;  // created here: removed unless committed
  bool committed_ = false;
  std::int64_t size_ = 0;
};

// Appends bytes to an existing file, without syncing.
bool AppendToFile(const std::string& path, const std::string& bytes);

// The names in a directory (not "." or ".."), in no particular order; empty when it
// cannot be read.
std::vector<std::string> NamesIn(const std::string& dir);

bool RemoveFile(const std::string& path);

// The last bytes of a file (all of it when it is shorter); nullopt when it cannot be
// read.
std::optional<std::string> ReadFileTail(const std::string& path, std::size_t bytes);

}  // namespace platform
