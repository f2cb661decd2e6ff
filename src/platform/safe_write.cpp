#include "platform/safe_write.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace platform {

bool FileDescriptor::Close() {
  if (fd_ < 0) return true;
  int fd = fd_;
  fd_ = -1;
  return close(fd) == 0;
}

bool WriteAllAt(int fd, std::int64_t offset, const char* data, std::size_t count) {
  if (fd < 0 || offset < 0) return false;
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = pwrite(fd, data + done, count - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool CopyFileRange(int fromFd, std::int64_t from, int toFd, std::int64_t to, std::int64_t length) {
  if (length < 0 || from < 0 || to < 0) return false;
  loff_t in = from, out = to;
  std::int64_t left = length;
  while (left > 0) {
    ssize_t n = copy_file_range(fromFd, &in, toFd, &out, static_cast<std::size_t>(left), 0);
    if (n > 0) {
      left -= n;
      continue;
    }
    if (n == 0) return false;  // the source ended early
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    break;  // not offered here: copy through a buffer
  }
  if (left == 0) return true;
  std::vector<char> buffer(std::size_t{1} << 20);
  while (left > 0) {
    std::size_t want = static_cast<std::size_t>(
        std::min<std::int64_t>(left, static_cast<std::int64_t>(buffer.size())));
    ssize_t n = pread(fromFd, buffer.data(), want, in);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (!WriteAllAt(toFd, out, buffer.data(), static_cast<std::size_t>(n))) return false;
    in += n, out += n, left -= n;
  }
  return true;
}

namespace {

// The process id, asked of the system once per process (a run names a free file for
// every cycle it moves); a forked child asks again.
std::atomic<pid_t> cachedPid{0};

pid_t ProcessId() {
  pid_t pid = cachedPid.load(std::memory_order_relaxed);
  if (pid != 0) return pid;
  static const bool once = [] {
    pthread_atfork(nullptr, nullptr, [] { cachedPid.store(0, std::memory_order_relaxed); });
    return true;
  }();
  (void)once;
  pid = getpid();
  cachedPid.store(pid, std::memory_order_relaxed);
  return pid;
}

}  // namespace

std::string TempNameBeside(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  std::size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  return dir + ".corvane-" + std::to_string(ProcessId()) + "-" + std::to_string(counter++) + ".tmp";
}

namespace {

// The names of a file's extended attributes, NUL-separated; empty when it has none or
// the file system keeps none.
bool ListAttributes(int fd, std::string& names) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    ssize_t size = flistxattr(fd, nullptr, 0);
    if (size < 0) {
      if (errno == ENOTSUP) {
        names.clear();
        return true;
      }
      return false;
    }
    names.resize(static_cast<std::size_t>(size));
    if (size == 0) return true;
    ssize_t got = flistxattr(fd, names.data(), names.size());
    if (got >= 0) {
      names.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;  // ERANGE: the list grew meanwhile
  }
  return false;
}

bool ReadAttribute(int fd, const char* name, std::string& value) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    ssize_t size = fgetxattr(fd, name, nullptr, 0);
    if (size < 0) return false;
    value.resize(static_cast<std::size_t>(size));
    ssize_t got = fgetxattr(fd, name, value.data(), value.size());
    if (got >= 0) {
      value.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;
  }
  return false;
}

// Every attribute of from onto to. One that cannot be set counts only when the new
// file does not carry the same value already (a label the system gives every file).
bool CopyAttributes(int from, int to) {
  std::string names;
  if (!ListAttributes(from, names)) return false;
  std::string value, present;
  for (std::size_t at = 0; at < names.size();) {
    const char* name = names.c_str() + at;
    at += std::char_traits<char>::length(name) + 1;
    if (!ReadAttribute(from, name, value)) {
      if (errno == ENODATA) continue;  // removed meanwhile
      return false;
    }
    if (fsetxattr(to, name, value.data(), value.size(), 0) == 0) continue;
    if (!ReadAttribute(to, name, present) || present != value) return false;
  }
  return true;
}

// The old file's owner where we may give it (root, or a group we belong to), then its
// permission bits: chown clears set-user-ID bits, so the mode comes second.
bool CopyOwnerAndMode(int fd, const struct stat& old) {
  if (old.st_uid != geteuid() || old.st_gid != getegid()) {
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
      [[maybe_unused]] int ignored = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
  }
  return fchmod(fd, old.st_mode & 07777) == 0;
}

void SyncDirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  FileDescriptor fd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() >= 0) fsync(fd.Get());
}

}  // namespace

int ReplaceFileBeside(const std::string& target, std::int64_t size,
                      const std::function<bool(int fd)>& fill, const struct stat* old, int oldFd) {
  if (size < 0) return -1;
  std::string temp;
  FileDescriptor fd;
  // A new file gets the usual permissions (umask applied); a replacement starts
  // private and gets the old file's bits below.
  mode_t mode = old ? 0600 : 0666;
  for (int attempt = 0; attempt < 100 && fd.Get() < 0; ++attempt) {
    temp = TempNameBeside(target);
    fd.Reset(open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (fd.Get() < 0 && errno != EEXIST) return -1;
  }
  if (fd.Get() < 0) return -1;
  bool ok = size == 0 || posix_fallocate(fd.Get(), 0, size) == 0;
  ok = ok && fill(fd.Get());
  ok = ok && ftruncate(fd.Get(), size) == 0;  // the content decides the length
  ok = ok && (!old || CopyOwnerAndMode(fd.Get(), *old));
  ok = ok && (oldFd < 0 || CopyAttributes(oldFd, fd.Get()));
  ok = ok && fsync(fd.Get()) == 0;
  if (!ok || rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    return -1;
  }
  SyncDirectoryOf(target);
  return fd.Release();
}

}  // namespace platform
