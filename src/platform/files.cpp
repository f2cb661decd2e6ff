#include "platform/files.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>

#include "platform/safe_write.h"
#include "platform/volume.h"
#include "text/encoding.h"
#include "text/text.h"

namespace platform {

namespace {

// The path as the system wants it: UTF-8, not empty, and without a NUL byte, which
// would silently cut the path short at the system call.
std::optional<std::string> SystemPath(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
  return text::ToUtf8(path);
}

using MoveOutcome = MoveResult;

// Set once the kernel has said it has no renameat2 at all.
std::atomic<bool> noRenameAt2{false};

// The devices whose file system has said it does not know RENAME_NOREPLACE (FUSE
// exFAT and FAT, some network shares), so that each move there goes the other way at
// once instead of failing first.
std::mutex noReplaceLackingMutex;
std::set<dev_t> noReplaceLacking;

bool LacksNoReplace(dev_t device) {
  std::lock_guard<std::mutex> lock(noReplaceLackingMutex);
  return noReplaceLacking.count(device) > 0;
}

void RememberLacksNoReplace(dev_t device) {
  std::lock_guard<std::mutex> lock(noReplaceLackingMutex);
  noReplaceLacking.insert(device);
}

// The devices whose file system has refused RENAME_EXCHANGE.
std::mutex noExchangeMutex;
std::set<dev_t> noExchange;

bool RefusesFlags(int error) {
  return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Takes back a reservation, but only while it is still the one we made.
void DropReservation(int dirfd, const char* to, const struct stat& reserved, bool directory) {
  struct stat now;
  if (fstatat(dirfd, to, &now, AT_SYMLINK_NOFOLLOW) == 0 && SameInode(now, reserved)) {
    unlinkat(dirfd, to, directory ? AT_REMOVEDIR : 0);
  }
}

// The outcome of making a target name ours by an exclusive create.
enum class Reservation { Made, Taken, Failed };

Reservation ReservationAfterError() {
  return errno == EEXIST ? Reservation::Taken : Reservation::Failed;
}

// An empty directory under the name, for a directory to take its place.
Reservation ReserveDirectory(int dirfd, const char* to, struct stat& reserved) {
  if (mkdirat(dirfd, to, 0700) != 0) return ReservationAfterError();
  if (fstatat(dirfd, to, &reserved, AT_SYMLINK_NOFOLLOW) != 0) return Reservation::Failed;
  return Reservation::Made;
}

// An empty file under the name; taken back when we cannot tell it is ours.
Reservation ReserveFile(int dirfd, const char* to, struct stat& reserved) {
  FileDescriptor fd(openat(dirfd, to, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (fd.Get() < 0) return ReservationAfterError();
  if (fstat(fd.Get(), &reserved) != 0) {
    fd.Close();
    unlinkat(dirfd, to, 0);
    return Reservation::Failed;
  }
  return Reservation::Made;
}

// Where the file system cannot refuse an existing target itself: the target is first
// made ours by an exclusive create (a directory for a directory), which fails when
// the name is taken, and the file is then renamed over that empty reservation. No
// file of anyone else can be replaced; a reservation is removed whenever the move
// does not happen.
MoveOutcome RenameOverReservation(int dirfd, const char* from, const char* to) {
  // A folder takes the place of an empty folder only, whatever error a volume gives
  // when asked to put it over a file. Where a volume refuses even that (fusefat, whose
  // plain rename of a folder loses what is in it), the folder keeps its name.
  struct stat source;
  bool directory =
      fstatat(dirfd, from, &source, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(source.st_mode);
  for (int attempt = 0; attempt < 2; ++attempt) {
    struct stat reserved;
    Reservation reservation =
        directory ? ReserveDirectory(dirfd, to, reserved) : ReserveFile(dirfd, to, reserved);
    if (reservation == Reservation::Taken) return MoveOutcome::TargetTaken;
    if (reservation == Reservation::Failed) return MoveOutcome::Failed;
    if (renameat(dirfd, from, dirfd, to) == 0) return MoveOutcome::Moved;
    int error = errno;
    DropReservation(dirfd, to, reserved, directory);
    // A directory cannot take the place of a file: reserve a directory instead.
    if (directory || (error != ENOTDIR && error != EISDIR)) return MoveOutcome::Failed;
    directory = true;
  }
  return MoveOutcome::Failed;
}

// One system call in the common case; where the file system does not know
// RENAME_NOREPLACE, a rename over a reservation. Both refuse an existing target.
MoveOutcome RenameNoReplace(int dirfd, const char* from, const char* to) {
  if (!noRenameAt2.load(std::memory_order_relaxed)) {
    if (renameat2(dirfd, from, dirfd, to, RENAME_NOREPLACE) == 0) return MoveOutcome::Moved;
    int error = errno;
    if (error == EEXIST) return MoveOutcome::TargetTaken;
    if (error == ENOSYS) {
      noRenameAt2.store(true, std::memory_order_relaxed);
    } else if (!RefusesFlags(error)) {
      return MoveOutcome::Failed;
    }
  }
  return RenameOverReservation(dirfd, from, to);
}

bool SameFile(int dirfd, const char* a, const char* b) {
  struct stat sa, sb;
  return fstatat(dirfd, a, &sa, AT_SYMLINK_NOFOLLOW) == 0 &&
         fstatat(dirfd, b, &sb, AT_SYMLINK_NOFOLLOW) == 0 && SameInode(sa, sb);
}

// The target resolves to the source's file. Park the file under a free name: if
// the target name went away with it, both names were one directory entry (a case
// change on a case-insensitive file system) and the file takes the new spelling. If
// the target is still there, it is a name of its own (a hard link), which we never
// replace, so the file goes back under its old name.
using MoveStep = MoveOutcome (*)(int dirfd, const char* from, const char* to);

MoveOutcome MoveOntoSameEntry(int dirfd, const char* from, const char* to, MoveStep step) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string parked = TempNameBeside(from);
    MoveOutcome parking = step(dirfd, from, parked.c_str());
    if (parking == MoveOutcome::TargetTaken) continue;
    if (parking == MoveOutcome::Failed) return MoveOutcome::Failed;
    if (step(dirfd, parked.c_str(), to) == MoveOutcome::Moved) return MoveOutcome::Moved;
    step(dirfd, parked.c_str(), from);
    return MoveOutcome::TargetTaken;
  }
  return MoveOutcome::Failed;
}

// Whether the target that was found taken may be the source itself under another
// spelling: the same inode, or (where FUSE gives each spelling an inode of its own) a
// name that differs only by letter case. Parking the file tells for sure, and never
// replaces anything if the guess was wrong.
bool MayBeSameEntry(int dirfd, const char* from, const char* to) {
  const std::string_view a = from, b = to;
  return SameFile(dirfd, from, to) || (a != b && FoldCaseUtf8(a) == FoldCaseUtf8(b));
}

MoveOutcome MoveWith(int dirfd, const char* from, const char* to, MoveStep step) {
  MoveOutcome outcome = step(dirfd, from, to);
  if (outcome != MoveOutcome::TargetTaken) return outcome;
  if (!MayBeSameEntry(dirfd, from, to)) return outcome;
  return MoveOntoSameEntry(dirfd, from, to, step);
}

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};

}  // namespace

Directory::Directory(const std::string& path) {
  std::optional<std::string> sys = SystemPath(path);
  if (sys) fd_ = open(sys->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat st;
  if (fd_ >= 0 && fstat(fd_, &st) == 0) {
    device_ = st.st_dev;
    reserving_ = LacksNoReplace(st.st_dev);
  }
}

Directory::~Directory() {
  if (fd_ >= 0) close(fd_);
}

bool SystemName(std::string_view name, std::string& out) {
  if (name.empty() || text::HasAnyByte(name, std::string_view("/\0", 2))) return false;
  return text::ToUtf8Into(name, out);
}

void SystemNameList::reserve(std::size_t count, std::size_t bytes) {
  starts_.reserve(count + 1);
  bytes_.reserve(bytes + count);
}

void SystemNameList::AddConverted(std::string_view internal) {
  thread_local std::string sys;
  if (!SystemName(internal, sys)) sys.clear();
  // Offsets of four bytes, as a text list has them.
  if (bytes_.size() + sys.size() + 1 > UINT32_MAX) throw std::length_error("name list too long");
  bytes_.append(sys);
  bytes_.push_back('\0');
  starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
}

MoveResult Directory::Move(std::string_view from, std::string_view to) {
  thread_local std::string sysFrom, sysTo;
  if (!SystemName(from, sysFrom) || !SystemName(to, sysTo)) return MoveResult::Failed;
  return MoveSystemNames(sysFrom.c_str(), sysTo.c_str());
}

MoveResult Directory::MoveSystemNames(const char* sysFrom, const char* sysTo) {
  if (*sysFrom == '\0' || *sysTo == '\0') return MoveResult::Failed;
  if (fd_ < 0) return MoveResult::Failed;
  if (reserving_) return MoveWith(fd_, sysFrom, sysTo, RenameOverReservation);
  if (!noRenameAt2.load(std::memory_order_relaxed)) {
    // The first move that the file system refuses for the flag decides the way for
    // every later move on this volume.
    if (renameat2(fd_, sysFrom, fd_, sysTo, RENAME_NOREPLACE) == 0) {
      return MoveResult::Moved;
    }
    int error = errno;
    if (error == ENOSYS) noRenameAt2.store(true, std::memory_order_relaxed);
    if (RefusesFlags(error)) {
      reserving_ = true;
      RememberLacksNoReplace(device_);
      return MoveWith(fd_, sysFrom, sysTo, RenameOverReservation);
    }
    if (error != EEXIST) return MoveResult::Failed;
    if (!MayBeSameEntry(fd_, sysFrom, sysTo)) return MoveResult::TargetTaken;
    return MoveOntoSameEntry(fd_, sysFrom, sysTo, RenameNoReplace);
  }
  return MoveWith(fd_, sysFrom, sysTo, RenameNoReplace);
}

MoveResult Directory::MoveByReserving(std::string_view from, std::string_view to) {
  thread_local std::string sysFrom, sysTo;
  if (fd_ < 0 || !SystemName(from, sysFrom) || !SystemName(to, sysTo)) return MoveResult::Failed;
  return MoveWith(fd_, sysFrom.c_str(), sysTo.c_str(), RenameOverReservation);
}

ExchangeResult Directory::Exchange(std::string_view a, std::string_view b) {
  thread_local std::string sysA, sysB;
  if (fd_ < 0 || !SystemName(a, sysA) || !SystemName(b, sysB)) return ExchangeResult::Failed;
  if (noRenameAt2.load(std::memory_order_relaxed)) return ExchangeResult::Unsupported;
  {
    std::lock_guard<std::mutex> lock(noExchangeMutex);
    if (noExchange.count(device_) > 0) return ExchangeResult::Unsupported;
  }
  if (renameat2(fd_, sysA.c_str(), fd_, sysB.c_str(), RENAME_EXCHANGE) == 0) {
    return ExchangeResult::Exchanged;
  }
  int error = errno;
  if (!RefusesFlags(error)) return ExchangeResult::Failed;
  if (error == ENOSYS) noRenameAt2.store(true, std::memory_order_relaxed);
  std::lock_guard<std::mutex> lock(noExchangeMutex);
  noExchange.insert(device_);
  return ExchangeResult::Unsupported;
}

bool Directory::Contains(std::string_view name) {
  thread_local std::string sys;
  struct stat st;
  return fd_ >= 0 && SystemName(name, sys) &&
         fstatat(fd_, sys.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

std::string TemporaryName() {
  return TempNameBeside("");
}

bool PathExists(const std::string& path) {
  std::optional<std::string> sys = SystemPath(path);
  struct stat st;
  return sys && lstat(sys->c_str(), &st) == 0;
}

std::optional<FileId> IdOf(const std::string& path) {
  std::optional<std::string> sys = SystemPath(path);
  struct stat st;
  if (!sys || lstat(sys->c_str(), &st) != 0) return std::nullopt;
  return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool IsDirectory(const std::string& path) {
  std::optional<std::string> sys = SystemPath(path);
  struct stat st;
  return sys && stat(sys->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsWritableDirectory(const std::string& path) {
  std::optional<std::string> sys = SystemPath(path);
  return sys && IsDirectory(path) && access(sys->c_str(), W_OK | X_OK) == 0;
}

bool MakeExecutable(const std::string& path) {
  std::optional<std::string> sys = SystemPath(path);
  struct stat st;
  if (!sys || stat(sys->c_str(), &st) != 0) return false;
  // Each read bit (0444) brings the execute bit of the same class (0111).
  mode_t mode = st.st_mode & 07777;
  return chmod(sys->c_str(), mode | ((mode & 0444) >> 2)) == 0;
}

bool CreateDirectories(const std::string& path) {
  std::optional<std::string> sys = SystemPath(path);
  if (!sys) return false;
  // Each directory on the way down, the last one included; a slash never sits inside
  // a UTF-8 character.
  for (std::size_t end = sys->find('/', 1); true; end = sys->find('/', end + 1)) {
    std::string part = sys->substr(0, end);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (end == std::string::npos || end + 1 == sys->size()) break;
  }
  return IsDirectory(path);
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string path(dir);
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

namespace {

DirectoryStamp StampFrom(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::int64_t>(st.st_mtim.tv_sec),
          static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

// What a directory entry is: a directory, a symbolic link to one, or anything else
// (a link to a directory counts as a directory as well).
struct EntryType {
  bool Directory = false;
  bool Link = false;
};

EntryType TypeOf(int dirFd, const dirent& entry) {
  EntryType type{entry.d_type == DT_DIR, entry.d_type == DT_LNK};
  if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return type;
  struct stat st;
  type.Directory = fstatat(dirFd, entry.d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
  if (entry.d_type == DT_UNKNOWN && type.Directory) {
    type.Link = fstatat(dirFd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
  }
  return type;
}

}  // namespace

std::optional<DirectoryStamp> StampOf(const std::string& dir) {
  std::optional<std::string> sys = SystemPath(dir);
  struct stat st;
  if (!sys || stat(sys->c_str(), &st) != 0) return std::nullopt;
  return StampFrom(st);
}

std::uint64_t DirectoryBytes(const std::string& systemPath) {
  struct stat st;
  if (stat(systemPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_size < 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

std::optional<DirectoryListing> ListFiles(const std::string& dir) {
  std::optional<std::string> sys = SystemPath(dir);
  if (!sys) return std::nullopt;
  std::unique_ptr<DIR, DirCloser> stream(opendir(sys->c_str()));
  if (!stream) return std::nullopt;
  int fd = dirfd(stream.get());
  DirectoryListing listing;
  struct stat dirStat;
  if (fstat(fd, &dirStat) != 0) return std::nullopt;
  listing.Stamp = StampFrom(dirStat);
  // A directory's size says roughly how many names it holds and how long they are
  // (a name and a few bytes of its own on the common file systems). Room for rather
  // more than that costs only addresses: growing a list of a million names would
  // copy it, and the copy's pages would stay with the program.
  const auto size = static_cast<std::size_t>(std::min<long long>(dirStat.st_size, 1LL << 30));
  listing.Names.reserve(size / 16, size + size / 2);
  listing.Inodes.reserve(size / 16);
  std::string internal;
  while (true) {
    errno = 0;
    const dirent* entry = readdir(stream.get());
    if (!entry) {
      if (errno != 0) return std::nullopt;
      break;
    }
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    const EntryType type = TypeOf(fd, *entry);
    if (!text::FromUtf8Into(name, internal)) {
      (type.Directory ? listing.SkippedOthers : listing.Skipped).emplace_back(name);
      continue;
    }
    if (type.Directory) {
      listing.Others.push_back(internal);
      listing.OtherInodes.push_back(entry->d_ino);
      listing.OtherIsLink.push_back(type.Link);
    } else {
      listing.Names.push_back(internal);
      listing.Inodes.push_back(entry->d_ino);
    }
  }
  return listing;
}

bool VisitNames(const std::string& dir, const std::function<void(std::string_view)>& visit) {
  std::optional<std::string> sys = SystemPath(dir);
  if (!sys) return false;
  std::unique_ptr<DIR, DirCloser> stream(opendir(sys->c_str()));
  if (!stream) return false;
  while (true) {
    errno = 0;
    const dirent* entry = readdir(stream.get());
    if (!entry) return errno == 0;
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") visit(name);
  }
}

namespace {

// The canonical form of an existing directory, as internal text ending with '/'.
std::optional<std::string> CanonicalDirectory(const char* path) {
  std::unique_ptr<char, decltype(&free)> real(realpath(path, nullptr), &free);
  if (!real) return std::nullopt;
  std::string dir = real.get();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace

namespace {

ResolvedPath ResolvedDirectory(const char* path) {
  ResolvedPath resolved;
  std::optional<std::string> dir = CanonicalDirectory(path);
  std::optional<std::string> internal = dir ? text::FromUtf8(*dir) : std::nullopt;
  resolved.Kind = !dir ? PathKind::Missing : !internal ? PathKind::NotText : PathKind::Directory;
  if (internal) resolved.Directory = std::move(*internal);
  return resolved;
}

// Few enough descriptors that a list spread over many directories never runs out.
constexpr int kOpenParentLimit = 64;

}  // namespace

PathResolver::~PathResolver() {
  for (auto& [path, parent] : parents_) {
    if (parent.Fd >= 0) close(parent.Fd);
  }
}

PathResolver::Parent& PathResolver::ParentOf(std::string&& parentPath) {
  auto [it, added] = parents_.try_emplace(std::move(parentPath));
  Parent& parent = it->second;
  if (!added) return parent;
  std::optional<std::string> dir = CanonicalDirectory(it->first.c_str());
  if (!dir) return parent;
  parent.Directory = text::FromUtf8(*dir);
  if (!parent.Directory) {
    parent.Failure = PathKind::NotText;
    return parent;
  }
  if (openParents_ < kOpenParentLimit) {
    parent.Fd = open(it->first.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    openParents_ += parent.Fd >= 0;
  }
  return parent;
}

ResolvedPath PathResolver::Resolve(const std::string& systemPath) {
  if (systemPath.empty() || systemPath.find('\0') != std::string::npos) return {};
  std::size_t slash = systemPath.rfind('/');
  std::string_view name(systemPath);
  std::string parentPath = ".";
  if (slash != std::string::npos) {
    name.remove_prefix(slash + 1);
    parentPath.assign(systemPath, 0, slash + 1);
  }
  // "dir/", "." and ".." name directories through themselves, not inside a parent.
  if (name.empty() || name == "." || name == "..") {
    struct stat st;
    if (stat(systemPath.c_str(), &st) != 0) return {};
    if (S_ISDIR(st.st_mode)) return ResolvedDirectory(systemPath.c_str());
    return {};
  }
  Parent& parent = ParentOf(std::move(parentPath));
  const char* nameText = systemPath.c_str() + (slash == std::string::npos ? 0 : slash + 1);
  // The name alone, from its directory kept open: a plain file needs nothing more.
  struct stat st;
  int got = parent.Fd >= 0 ? fstatat(parent.Fd, nameText, &st, AT_SYMLINK_NOFOLLOW)
                           : lstat(systemPath.c_str(), &st);
  if (got != 0) return {};
  bool directory = S_ISDIR(st.st_mode);
  if (S_ISLNK(st.st_mode)) {
    // A link to a directory stands for the directory; any other link is itself a file.
    struct stat target;
    directory = stat(systemPath.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
  }
  if (directory) return ResolvedDirectory(systemPath.c_str());
  ResolvedPath resolved;
  std::optional<std::string> internalName = text::FromUtf8(name);
  if (!parent.Directory || !internalName) {
    resolved.Kind = !parent.Directory ? parent.Failure : PathKind::NotText;
    return resolved;
  }
  resolved.Kind = PathKind::File;
  resolved.Device = st.st_dev;
  resolved.Inode = st.st_ino;
  resolved.Directory = *parent.Directory;
  resolved.Name = std::move(*internalName);
  return resolved;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  std::optional<std::string> sys = SystemPath(path);
  if (!sys) return std::nullopt;
  FileDescriptor fd(open(sys->c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) return std::nullopt;
  struct stat st;
  if (fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) return std::nullopt;
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  while (true) {
    ssize_t n = read(fd.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    // The file may grow while we read it.
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) return std::nullopt;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

bool WriteFileReplacing(const std::string& path, const std::string& bytes) {
  std::optional<std::string> sys = SystemPath(path);
  if (!sys) return false;
  std::string target = *sys;
  struct stat st;
  bool exists = false;
  if (lstat(target.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {
      // Replacing the link itself would cut it off from the file it points to.
      std::unique_ptr<char, decltype(&free)> real(realpath(target.c_str(), nullptr), &free);
      if (!real) return false;
      target = real.get();
      if (stat(target.c_str(), &st) != 0) return false;
    }
    // A read-only file stays as it is, as the user asked by making it read-only.
    if (!S_ISREG(st.st_mode) || access(target.c_str(), W_OK) != 0) return false;
    exists = true;
  } else if (errno != ENOENT) {
    return false;
  }

  // Extended attributes are read through a descriptor: a file we may not read keeps
  // only its permission bits and owner.
  FileDescriptor oldFd(exists ? open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW) : -1);
  FileDescriptor fd(ReplaceFileBeside(
      target, static_cast<std::int64_t>(bytes.size()),
      [&](int out) { return WriteAllAt(out, 0, bytes.data(), bytes.size()); },
      exists ? &st : nullptr, oldFd.Get()));
  return fd.Get() >= 0 && fd.Close();
}

}  // namespace platform
