/*
 * Places and handles the files of the rename journal. StateDirectory picks the state folder from
 * XDG_STATE_HOME or HOME. NewDurableFile creates a file exclusively, appends at an offset it
 * tracks, and makes the file lasting by syncing it, closing it and then syncing its directory; the
 * destructor removes a file it made unless Commit succeeded. The free functions append without
 * syncing, list names as internal text, read a file's tail and unlink a file. Each path is
 * converted to UTF-8 first, and a failed conversion fails the call.
 */
#include "platform/journal_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "platform/files.h"
#include "platform/safe_write.h"
#include "text/encoding.h"

namespace platform {

namespace {

// An unset or relative variable counts as no value, so the state folder never depends on the
// working directory.
std::optional<std::string> Absolute(const char* value) {
  if (!value || value[0] != '/') return std::nullopt;
  return std::string(value);
}

}  // namespace

std::string StateDirectory() {
  std::optional<std::string> base = Absolute(getenv("XDG_STATE_HOME"));
  if (!base) {
    std::optional<std::string> home = Absolute(getenv("HOME"));
    if (!home) return {};
    base = JoinPath(*home, ".local/state");
  }
  // A variable whose bytes are not valid UTF-8 cannot become internal text; it gives the empty
  // string, the same as no place at all.
  std::optional<std::string> internal = text::FromUtf8(JoinPath(*base, "corvane/"));
  return internal ? *internal : std::string();
}

NewDurableFile::NewDurableFile(const std::string& path) {
  std::optional<std::string> sys = text::ToUtf8(path);
  if (!sys) return;
  sys_ = std::move(*sys);
  // O_EXCL never truncates or reuses an existing file, and mode 0600 keeps the journal readable
  // only by its owner.
  fd_ = open(sys_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  made_ = fd_ >= 0;
  // errno is consulted only when open failed, so Taken tells a name in use apart from other
  // failures.
  taken_ = fd_ < 0 && errno == EEXIST;
}

NewDurableFile::~NewDurableFile() {
  if (fd_ >= 0) close(fd_);
  // A file cut short, or not known to be on the disk, would read as a run that never
  // finished.
  if (made_ && !committed_) unlink(sys_.c_str());
}

bool NewDurableFile::Append(std::string_view bytes) {
  // Each piece is written at size_, the number of bytes appended so far, and size_ grows only
  // after a whole piece succeeds.
  if (fd_ < 0 || !WriteAllAt(fd_, size_, bytes.data(), bytes.size())) return false;
  size_ += static_cast<std::int64_t>(bytes.size());
  return true;
}

bool NewDurableFile::Commit() {
  if (fd_ < 0 || fsync(fd_) != 0) return false;
  // Closing reports the write errors that some file systems give only then.
  FileDescriptor file(std::exchange(fd_, -1));
  if (!file.Close()) return false;
  std::size_t slash = sys_.rfind('/');
  // The directory part keeps its slash ("/s/corvane/j1" gives "/s/corvane/"); a bare name is
  // synced through "." instead.
  std::string dir = slash == std::string::npos ? "." : sys_.substr(0, slash + 1);
  FileDescriptor dirFd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // fd_ is already -1, so the destructor does not close the file again. A failed directory sync
  // leaves committed_ false, and the destructor then unlinks the file.
  committed_ = dirFd.Get() >= 0 && fsync(dirFd.Get()) == 0;
  return committed_;
}

bool AppendToFile(const std::string& path, const std::string& bytes) {
  std::optional<std::string> sys = text::ToUtf8(path);
  if (!sys) return false;
  FileDescriptor fd(open(sys->c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
  if (fd.Get() < 0) return false;
  std::size_t done = 0;
  // write may take fewer bytes than asked, so the loop resumes after what was taken; a return of 0
  // fails rather than looping forever.
  while (done < bytes.size()) {
    ssize_t n = write(fd.Get(), bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return fd.Close();
}

std::vector<std::string> NamesIn(const std::string& dir) {
  std::vector<std::string> names;
  // The result of VisitNames is not checked, so an unreadable directory gives an empty list; names
  // that are not valid UTF-8 are dropped.
  VisitNames(dir, [&](std::string_view name) {
    std::optional<std::string> internal = text::FromUtf8(name);
    if (internal) names.push_back(std::move(*internal));
  });
  return names;
}

std::optional<std::string> ReadFileTail(const std::string& path, std::size_t bytes) {
  std::optional<std::string> sys = text::ToUtf8(path);
  if (!sys) return std::nullopt;
  FileDescriptor fd(open(sys->c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st;
  if (fd.Get() < 0 || fstat(fd.Get(), &st) != 0) return std::nullopt;
  std::size_t size = static_cast<std::size_t>(st.st_size);
  // For example, asking 100 bytes of a 30-byte file reads all 30 from offset 0.
  std::size_t want = std::min(bytes, size);
  std::string tail(want, '\0');
  ssize_t n = pread(fd.Get(), tail.data(), want, static_cast<off_t>(size - want));
  if (n < 0) return std::nullopt;
  // A short read shrinks the string to the bytes that actually came.
  tail.resize(static_cast<std::size_t>(n));
  return tail;
}

bool RemoveFile(const std::string& path) {
  std::optional<std::string> sys = text::ToUtf8(path);
  return sys && unlink(sys->c_str()) == 0;
}

}  // namespace platform
