// The files of the rename journal: where they live, a durable first write, appends,
// listing and removal. The journal itself (what a file says) is the core's.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// $XDG_STATE_HOME/corvane/ (~/.local/state/corvane/ when unset or not absolute), as
// internal text ending with '/'; empty when neither variable gives a place.
std::string StateDirectory();

// Creates a new file with the bytes and makes it durable: the file and its directory
// are synced, so the file survives a crash or a power loss from then on. Fails when
// the name is taken.
bool WriteNewFileDurably(const std::string& path, const std::string& bytes);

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
