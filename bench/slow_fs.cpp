// A volume as slow as a NAS or a cheap stick, for the benchmarks: a FUSE file system
// that passes every operation through to a backing directory and waits a fixed time
// in each one first, as a device that answers every request after a round trip.
//
//   corvane-slow-fs BACKING MOUNTPOINT MICROSECONDS [FUSE OPTIONS...]
//
// Operations run on several threads, as FUSE gives them, so that requests for
// different directories wait side by side while the kernel still orders the
// requests of one directory.
#define FUSE_USE_VERSION 31

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

int backing = -1;
useconds_t delay = 1000;

// The path below the backing directory: "." for the root.
const char* Below(const char* path) {
  while (*path == '/') ++path;
  return *path ? path : ".";
}

void Wait() {
  usleep(delay);
}

int Errno(int result) {
  return result < 0 ? -errno : result;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info*) {
  Wait();
  return Errno(fstatat(backing, Below(path), st, AT_SYMLINK_NOFOLLOW));
}

int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
            fuse_readdir_flags) {
  Wait();
  int fd = openat(backing, Below(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -errno;
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return -errno;
  }
  while (dirent* entry = readdir(dir)) {
    struct stat st {};
    st.st_ino = entry->d_ino;
    st.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
    if (fill(buffer, entry->d_name, &st, 0, static_cast<fuse_fill_dir_flags>(0))) break;
  }
  closedir(dir);
  return 0;
}

int Rename(const char* from, const char* to, unsigned int flags) {
  Wait();
  return Errno(renameat2(backing, Below(from), backing, Below(to), flags));
}

int Create(const char* path, mode_t mode, fuse_file_info* info) {
  Wait();
  int fd = openat(backing, Below(path), info->flags | O_CLOEXEC, mode);
  if (fd < 0) return -errno;
  info->fh = static_cast<uint64_t>(fd);
  return 0;
}

int Open(const char* path, fuse_file_info* info) {
  Wait();
  int fd = openat(backing, Below(path), info->flags | O_CLOEXEC);
  if (fd < 0) return -errno;
  info->fh = static_cast<uint64_t>(fd);
  return 0;
}

int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* info) {
  Wait();
  return Errno(static_cast<int>(pread(static_cast<int>(info->fh), buffer, size, offset)));
}

int Write(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* info) {
  Wait();
  return Errno(static_cast<int>(pwrite(static_cast<int>(info->fh), buffer, size, offset)));
}

int Release(const char*, fuse_file_info* info) {
  close(static_cast<int>(info->fh));
  return 0;
}

int Unlink(const char* path) {
  Wait();
  return Errno(unlinkat(backing, Below(path), 0));
}

int MakeDirectory(const char* path, mode_t mode) {
  Wait();
  return Errno(mkdirat(backing, Below(path), mode));
}

int RemoveDirectory(const char* path) {
  Wait();
  return Errno(unlinkat(backing, Below(path), AT_REMOVEDIR));
}

int Truncate(const char* path, off_t size, fuse_file_info* info) {
  Wait();
  if (info) return Errno(ftruncate(static_cast<int>(info->fh), size));
  int fd = openat(backing, Below(path), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return -errno;
  int result = Errno(ftruncate(fd, size));
  close(fd);
  return result;
}

int Times(const char* path, const timespec times[2], fuse_file_info*) {
  Wait();
  return Errno(utimensat(backing, Below(path), times, AT_SYMLINK_NOFOLLOW));
}

int Access(const char* path, int mask) {
  Wait();
  return Errno(faccessat(backing, Below(path), mask, 0));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: corvane-slow-fs BACKING MOUNTPOINT MICROSECONDS [FUSE OPTIONS...]\n");
    return 2;
  }
  backing = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (backing < 0) {
    perror(argv[1]);
    return 2;
  }
  delay = static_cast<useconds_t>(atol(argv[3]));

  static fuse_operations operations{};
  operations.getattr = GetAttr;
  operations.readdir = ReadDir;
  operations.rename = Rename;
  operations.create = Create;
  operations.open = Open;
  operations.read = Read;
  operations.write = Write;
  operations.release = Release;
  operations.unlink = Unlink;
  operations.mkdir = MakeDirectory;
  operations.rmdir = RemoveDirectory;
  operations.truncate = Truncate;
  operations.utimens = Times;
  operations.access = Access;

  // The program name, the mount point, then the caller's options; foreground, so
  // the benchmark can stop it by unmounting.
  std::string program = argv[0];
  std::string mountPoint = argv[2];
  std::string foreground = "-f";
  char* args[64];
  int count = 0;
  args[count++] = program.data();
  args[count++] = foreground.data();
  for (int i = 4; i < argc && count < 62; ++i) args[count++] = argv[i];
  args[count++] = mountPoint.data();
  return fuse_main(count, args, &operations, nullptr);
}
