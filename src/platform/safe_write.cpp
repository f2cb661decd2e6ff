#include "platform/safe_write.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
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

// Whether syncfs writes out the data of every file of the file system it is given,
// as the local disk file systems do. Elsewhere (FUSE, network shares) it may do less,
// and each file is flushed on its own.
bool SyncfsFlushesData(int fd) {
  struct statfs fs;
  if (fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // XFS
    case 0x9123683E:  // Btrfs
    case 0xF2F52010:  // F2FS
    case 0x01021994:  // tmpfs
      return true;
    default:
      return false;
  }
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

void SyncDirectory(const std::string& dir) {
  FileDescriptor fd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() >= 0) fsync(fd.Get());
}

}  // namespace

int ReplaceFileBeside(const std::string& target, std::int64_t size,
                      const std::function<bool(int fd)>& fill, const struct stat* old, int oldFd,
                      ReplaceBatch* batch) {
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
  if (ok && batch && SyncfsFlushesData(fd.Get())) {
    batch->Add(std::move(temp), target, old, size, fd.Get());
    return fd.Release();
  }
  ok = ok && fsync(fd.Get()) == 0;
  if (!ok || rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    return -1;
  }
  if (batch) {
    batch->AddReplaced(target);
  } else {
    SyncDirectory(DirectoryOf(target));
  }
  return fd.Release();
}

namespace {

constexpr std::size_t kRenameThreads = 8;

}  // namespace

ReplaceBatch::~ReplaceBatch() {
  for (std::size_t i = firstWaiting_; i < items_.size(); ++i) {
    if (items_[i].Done == Item::State::Waiting) unlink(items_[i].Temp.c_str());
  }
  // Replacements already made stay made: their directories are flushed all the same.
  for (const std::string& dir : directories_) SyncDirectory(dir);
  for (auto& [device, fd] : watched_) close(fd);
}

void ReplaceBatch::Add(std::string temp, std::string target, const struct stat* old,
                       std::int64_t size, int fd) {
  if (firstWaiting_ < items_.size() && waitingBytes_ + size > waitingLimit_) Commit();
  Item& item = items_.emplace_back();
  item.Temp = std::move(temp);
  item.Target = std::move(target);
  if (old) {
    item.Checked = true;
    item.Device = old->st_dev;
    item.Inode = old->st_ino;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    item.Done = Item::State::Failed;
    unlink(item.Temp.c_str());
    return;
  }
  item.FileSystem = st.st_dev;
  bool watched = false;
  for (const auto& [device, copy] : watched_) watched = watched || device == st.st_dev;
  if (!watched) {
    int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
      item.Done = Item::State::Failed;
      unlink(item.Temp.c_str());
      return;
    }
    watched_.emplace_back(st.st_dev, copy);
  }
  waitingBytes_ += size;
}

void ReplaceBatch::AddReplaced(const std::string& target) {
  items_.emplace_back().Done = Item::State::Replaced;
  directories_.insert(DirectoryOf(target));
}

void ReplaceBatch::SyncData(const std::vector<Item*>& waiting) {
  std::vector<dev_t> failed;
  for (const auto& [device, fd] : watched_) {
    auto onDevice = [device = device](const Item* item) { return item->FileSystem == device; };
    bool waits = std::any_of(waiting.begin(), waiting.end(), onDevice);
    if (waits && syncfs(fd) != 0) failed.push_back(device);
  }
  for (Item* item : waiting) {
    if (std::find(failed.begin(), failed.end(), item->FileSystem) != failed.end()) {
      item->Done = Item::State::Failed;
    }
  }
}

void ReplaceBatch::RenameOver(Item& item) {
  // Only over the file that was read: a target replaced or removed meanwhile stays.
  if (item.Done == Item::State::Waiting && item.Checked) {
    struct stat now;
    if (lstat(item.Target.c_str(), &now) != 0 || now.st_dev != item.Device ||
        now.st_ino != item.Inode) {
      item.Done = Item::State::Failed;
    }
  }
  if (item.Done == Item::State::Waiting && rename(item.Temp.c_str(), item.Target.c_str()) == 0) {
    item.Done = Item::State::Replaced;
  } else {
    item.Done = Item::State::Failed;
    unlink(item.Temp.c_str());
  }
}

void ReplaceBatch::Commit() {
  std::vector<Item*> waiting;
  for (std::size_t i = firstWaiting_; i < items_.size(); ++i) {
    if (items_[i].Done == Item::State::Waiting) waiting.push_back(&items_[i]);
  }
  firstWaiting_ = items_.size();
  waitingBytes_ = 0;

  // The data first: one syncfs for each file system. It tells of any failed
  // writeback there since the first new version was made; then none is renamed.
  SyncData(waiting);

  // Then the renames, each only over the file that was read. A rename frees the old
  // version's blocks, which on some disks waits for the device: a few run at once so
  // that those waits overlap.
  std::atomic<std::size_t> next{0};
  auto renameSome = [&] {
    for (std::size_t k = next++; k < waiting.size(); k = next++) RenameOver(*waiting[k]);
  };
  {
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < std::min(kRenameThreads, waiting.size()); ++t) {
      helpers.emplace_back(renameSome);
    }
    renameSome();
  }
  for (Item* item : waiting) {
    if (item->Done == Item::State::Replaced) directories_.insert(DirectoryOf(item->Target));
  }
  for (const std::string& dir : directories_) SyncDirectory(dir);
  directories_.clear();
}

bool ReplaceBatch::Replaced(std::size_t ticket) const {
  return ticket < items_.size() && items_[ticket].Done == Item::State::Replaced;
}

}  // namespace platform
