/*
 * Owns one directory made by mkdtemp under /tmp. Each helper names its file by appending to path_,
 * which ends in '/'. The destructor deletes the whole tree and ignores any error.
 */
#include "support/temp_dir.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempDir::TempDir() {
  char pattern[] = "/tmp/corvane-test-XXXXXX";
  // mkdtemp fills the X characters in place, so pattern holds the new path after the call.
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  path_ = std::string(pattern) + "/";
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::string full = path_ + name;
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Checked after the write, so a file that cannot be opened or written throws; trunc drops any
  // earlier content.
  if (!out) throw std::runtime_error("cannot write " + full);
  return full;
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(path_ + name, std::ios::binary);
  std::ostringstream all;
  // Copies the whole stream buffer at once, in binary mode so the bytes come back unchanged.
  all << in.rdbuf();
  return all.str();
}

bool TempDir::Exists(const std::string& name) const {
  struct stat st;
  // lstat counts a symbolic link as existing even when its target is missing.
  return lstat((path_ + name).c_str(), &st) == 0;
}

void TempDir::MakeFolder(const std::string& name) const {
  if (mkdir((path_ + name).c_str(), 0755) != 0) throw std::runtime_error("cannot make " + name);
}

std::map<std::string, std::string> TempDir::Tree() const {
  std::map<std::string, std::string> tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
    // Strips the directory prefix, so keys are relative, such as sub/a.mp3.
    std::string path = entry.path().string().substr(path_.size());
    tree[path] = entry.is_directory() ? "/" : Read(path);
  }
  return tree;
}
