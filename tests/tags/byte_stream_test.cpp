// The random-access file and the whole-content replacement (platform/file).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/file.h"
#include "platform/safe_write.h"
#include "support/memory_file.h"
#include "support/temp_dir.h"
#include "tags/tag_bytes.h"
#include "text/encoding.h"

namespace {

using platform::DiskFile;
using platform::FilePiece;
using platform::OpenMode;

// The in-memory stand-in fails the way the tag writes rely on: a write past its size
// limit says EFBIG, a forced failure EIO, and a one-off failure lets the next write
// (the restore of old bytes) through.
TEST(MemoryFileTest, FailuresCarryTheirReason) {
  MemoryFile file("abcdef");
  file.SetSizeLimit(6);
  errno = 0;
  EXPECT_FALSE(file.WriteAt(5, "xy", 2));
  EXPECT_EQ(errno, EFBIG);
  EXPECT_FALSE(file.Extend(7));
  EXPECT_EQ(errno, EFBIG);
  file.FailOneWriteAfter(1);
  EXPECT_TRUE(file.WriteAt(0, "A", 1));
  errno = 0;
  EXPECT_FALSE(file.WriteAt(1, "B", 1));
  EXPECT_EQ(errno, EIO);
  EXPECT_TRUE(file.WriteAt(1, "B", 1));
  EXPECT_EQ(file.Bytes(), "ABcdef");
}

TEST(DiskFileTest, ReadWriteTruncateAndEdit) {
  TempDir dir;
  std::string path = dir.Write("f.bin", "abcdef");
  DiskFile file(path, OpenMode::ReadWrite);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Size(), 6);
  char buf[10];
  EXPECT_EQ(file.ReadAt(4, buf, 10), 2);
  EXPECT_EQ(std::string(buf, 2), "ef");
  EXPECT_EQ(file.ReadAt(6, buf, 10), 0);
  EXPECT_TRUE(file.WriteAt(6, "gh", 2));
  EXPECT_EQ(file.Size(), 8);
  EXPECT_TRUE(file.WriteAt(2, "XY", 2));
  EXPECT_TRUE(file.Truncate(7));
  file.Close();
  EXPECT_EQ(dir.Read("f.bin"), "abXYefg");
}

TEST(DiskFileTest, ExtendReallyGrowsTheFile) {
  TempDir dir;
  std::string path = dir.Write("f.bin", "abc");
  DiskFile file(path, OpenMode::ReadWrite);
  ASSERT_TRUE(file.Extend(4096));
  EXPECT_EQ(file.Size(), 4096);
  EXPECT_TRUE(file.Extend(10));  // never shrinks
  EXPECT_EQ(file.Size(), 4096);
}

TEST(DiskFileTest, ChinesePathInInternalText) {
  TempDir dir;
  dir.Write("\xE6\xAD\x8C.mp3", "x");                          // 歌.mp3 in UTF-8 on disk
  DiskFile file(dir.Path() + "\xB8\xE8.mp3", OpenMode::Read);  // the same name in GBK
  EXPECT_TRUE(file.IsOpen());
}

TEST(DiskFileTest, OpenFailures) {
  TempDir dir;
  DiskFile file;
  EXPECT_FALSE(file.Open(dir.Path() + "missing.mp3", OpenMode::Read));
  EXPECT_FALSE(file.Open(dir.Path(), OpenMode::Read));           // a directory
  EXPECT_FALSE(file.Open(dir.Path() + "\x81", OpenMode::Read));  // not convertible
  EXPECT_FALSE(file.Open("", OpenMode::Read));
  std::string fifo = dir.Path() + "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(file.Open(fifo, OpenMode::Read));  // would block; refused, not hung
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Size(), -1);
  char c;
  EXPECT_EQ(file.ReadAt(0, &c, 1), -1);
  EXPECT_FALSE(file.WriteAt(0, &c, 1));
}

TEST(DiskFileTest, ReadOnlyFileRefusesWrites) {
  TempDir dir;
  std::string path = dir.Write("f.bin", "abc");
  DiskFile file(path, OpenMode::Read);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_FALSE(file.WriteAt(0, "x", 1));
  file.Close();
  EXPECT_EQ(dir.Read("f.bin"), "abc");
}

// ---- ReplaceContent

TEST(ReplaceContentTest, PiecesInMemory) {
  MemoryFile file("0123456789");
  ASSERT_TRUE(file.ReplaceContent(
      {FilePiece::Of("ab"), FilePiece::Range(7, 3), FilePiece::Range(0, 2), FilePiece::Of("")}));
  EXPECT_EQ(file.Bytes(), "ab78901");
  // A range outside the file, or a new content past the size limit: nothing changes.
  EXPECT_FALSE(file.ReplaceContent({FilePiece::Range(5, 3)}));
  EXPECT_FALSE(file.ReplaceContent({FilePiece::Range(-1, 1)}));
  file.SetSizeLimit(8);
  EXPECT_FALSE(
      file.ReplaceContent({FilePiece::Of("x"), FilePiece::Range(0, 7), FilePiece::Of("y")}));
  EXPECT_EQ(file.Bytes(), "ab78901");
  EXPECT_TRUE(file.ReplaceContent({FilePiece::Range(0, 7), FilePiece::Of("y")}));
  EXPECT_EQ(file.Bytes(), "ab78901y");
}

struct Status {
  ino_t Inode = 0;
  mode_t Mode = 0;
  uid_t Owner = 0;
  gid_t Group = 0;
  nlink_t Links = 0;
};

Status StatusOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return {st.st_ino, st.st_mode & 07777, st.st_uid, st.st_gid, st.st_nlink};
}

// The names in a directory: a failed replacement leaves no temporary file behind.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReplaceContentTest, NewFileOnDiskKeepsModeOwnerAndAttributes) {
  TempDir dir;
  std::string audio = tagtest::Audio(300'000);
  std::string path = dir.Write("a.mp3", "OLD" + audio);
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(path.c_str(), 1234, 5678), 0);
  }
  bool attributes = setxattr(path.c_str(), "user.corvane", "kept", 4, 0) == 0;
  Status before = StatusOf(path);

  DiskFile file(path, OpenMode::ReadWrite);
  ASSERT_TRUE(file.ReplaceContent({FilePiece::Of("NEW TAG"), FilePiece::Range(3, 300'000)}));
  // The stream reads the new file.
  EXPECT_EQ(file.Size(), 300'007);
  char head[7];
  ASSERT_TRUE(file.ReadExactly(0, head, 7));
  EXPECT_EQ(std::string(head, 7), "NEW TAG");
  file.Close();

  EXPECT_EQ(dir.Read("a.mp3"), "NEW TAG" + audio);
  Status after = StatusOf(path);
  EXPECT_NE(after.Inode, before.Inode);
  EXPECT_EQ(after.Mode, 0640u);
  if (root) {
    EXPECT_EQ(after.Owner, 1234u);
    EXPECT_EQ(after.Group, 5678u);
  }
  if (attributes) {
    char value[16];
    ssize_t n = getxattr(path.c_str(), "user.corvane", value, sizeof value);
    EXPECT_EQ(std::string(value, static_cast<std::size_t>(std::max<ssize_t>(n, 0))), "kept");
  }
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"a.mp3"});
}

TEST(ReplaceContentTest, HardLinksKeepTheOldContentAndSymbolicLinksAreFollowed) {
  TempDir dir;
  std::string path = dir.Write("a.mp3", "old content");
  ASSERT_EQ(link(path.c_str(), (dir.Path() + "b.mp3").c_str()), 0);
  ASSERT_EQ(symlink("a.mp3", (dir.Path() + "link.mp3").c_str()), 0);
  {
    DiskFile file(dir.Path() + "link.mp3", OpenMode::ReadWrite);
    ASSERT_TRUE(file.ReplaceContent({FilePiece::Of("new "), FilePiece::Range(4, 7)}));
  }
  EXPECT_EQ(dir.Read("a.mp3"), "new content");
  EXPECT_EQ(dir.Read("b.mp3"), "old content");  // a name of its own now
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() + "link.mp3"));
  EXPECT_EQ(StatusOf(path).Links, 1u);
}

TEST(ReplaceContentTest, RefusedWhereItCannotBeDoneSafely) {
  TempDir dir;
  std::string path = dir.Write("a.mp3", "abc");
  {  // opened for reading only
    DiskFile file(path, OpenMode::Read);
    EXPECT_FALSE(file.ReplaceContent({FilePiece::Of("x")}));
  }
  {  // the path names another file now: the rename would replace that one
    DiskFile file(path, OpenMode::ReadWrite);
    std::string other = dir.Write("other.mp3", "other");
    ASSERT_EQ(rename(other.c_str(), path.c_str()), 0);
    EXPECT_FALSE(file.ReplaceContent({FilePiece::Of("x")}));
    EXPECT_EQ(dir.Read("a.mp3"), "other");
  }
  {  // a range the file does not have
    DiskFile file(path, OpenMode::ReadWrite);
    EXPECT_FALSE(file.ReplaceContent({FilePiece::Range(2, 10)}));
  }
  EXPECT_EQ(dir.Read("a.mp3"), "other");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"a.mp3"});
}

// Makes a directory refuse new files: without write permission, or for root (whom
// permissions do not stop) immutable. False when neither can be done here.
bool LockDirectory(const std::string& dir, bool lock) {
  if (geteuid() != 0) return chmod(dir.c_str(), lock ? 0555 : 0755) == 0;
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = lock ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  close(fd);
  return ok;
}

TEST(ReplaceContentTest, DirectoryThatTakesNoNewFileLeavesTheFileAlone) {
  TempDir dir;
  std::string sub = dir.Path() + "locked";
  ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
  std::string path = dir.Write("locked/a.mp3", "abc");
  DiskFile file(path, OpenMode::ReadWrite);
  if (!LockDirectory(sub, true)) GTEST_SKIP() << "cannot lock a directory here";
  bool replaced = file.ReplaceContent({FilePiece::Of("x"), FilePiece::Range(0, 3)});
  LockDirectory(sub, false);
  EXPECT_FALSE(replaced);
  EXPECT_EQ(dir.Read("locked/a.mp3"), "abc");
  EXPECT_EQ(Names(sub), std::vector<std::string>{"a.mp3"});
}

// ---- Replacements in a batch

// ASCII, Chinese, and Hangul with a four-byte emoji, as the disk spells them.
const std::string kBatchNames[] = {"a.mp3", "\xE4\xB8\xAD\xE6\x96\x87.mp3",
                                   "\xED\x95\x9C\xF0\x9F\x98\x80.mp3"};

// Puts "NEW" in place of the first three bytes of the file (its path in UTF-8),
// through the batch.
bool ReplaceHead(const std::string& path, platform::ReplaceBatch& batch) {
  DiskFile file(*text::FromUtf8(path), OpenMode::ReadWrite);
  file.DeferReplacements(&batch);
  std::int64_t size = file.Size();
  if (!file.ReplaceContent({FilePiece::Of("NEW"), FilePiece::Range(3, size - 3)})) return false;
  // The stream reads the new version at once, whatever the path still shows.
  char head[3];
  return file.ReadExactly(0, head, 3) && std::string(head, 3) == "NEW";
}

TEST(ReplaceBatchTest, TargetsChangeOnlyAtTheCommit) {
  TempDir dir;
  const std::string audio = tagtest::Audio(5000);
  for (const std::string& name : kBatchNames) dir.Write(name, "OLD" + audio);
  // Someone else puts a file of their own in place of the Chinese name before the
  // commit: it is theirs to keep.
  platform::ReplaceBatch batch;
  for (const std::string& name : kBatchNames) ASSERT_TRUE(ReplaceHead(dir.Path() + name, batch));
  ASSERT_EQ(batch.Size(), 3u);
  for (const std::string& name : kBatchNames) EXPECT_EQ(dir.Read(name), "OLD" + audio) << name;
  dir.Write("theirs", "THEIRS");
  ASSERT_EQ(rename((dir.Path() + "theirs").c_str(), (dir.Path() + kBatchNames[1]).c_str()), 0);

  batch.Commit();
  EXPECT_TRUE(batch.Replaced(0));
  EXPECT_FALSE(batch.Replaced(1));
  EXPECT_TRUE(batch.Replaced(2));
  EXPECT_FALSE(batch.Replaced(3));
  EXPECT_EQ(dir.Read(kBatchNames[0]), "NEW" + audio);
  EXPECT_EQ(dir.Read(kBatchNames[1]), "THEIRS");
  EXPECT_EQ(dir.Read(kBatchNames[2]), "NEW" + audio);
  std::vector<std::string> names(std::begin(kBatchNames), std::end(kBatchNames));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(Names(dir.Path()), names);
}

TEST(ReplaceBatchTest, ABatchEndedWithoutCommitLeavesEveryFileAsItWas) {
  TempDir dir;
  for (const std::string& name : kBatchNames) dir.Write(name, "OLD" + name);
  {
    platform::ReplaceBatch batch;
    for (const std::string& name : kBatchNames) {
      ASSERT_TRUE(ReplaceHead(dir.Path() + name, batch));
    }
  }
  for (const std::string& name : kBatchNames) EXPECT_EQ(dir.Read(name), "OLD" + name);
  std::vector<std::string> names(std::begin(kBatchNames), std::end(kBatchNames));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(Names(dir.Path()), names);
}

// New versions past the waiting limit make the batch commit what waits before it
// takes another: the disk never holds more than the limit of them at once.
TEST(ReplaceBatchTest, CommitsOnItsOwnPastTheWaitingLimit) {
  TempDir dir;
  const std::string audio = tagtest::Audio(100);
  for (const std::string& name : kBatchNames) dir.Write(name, "OLD" + audio);
  platform::ReplaceBatch batch(250);
  ASSERT_TRUE(ReplaceHead(dir.Path() + kBatchNames[0], batch));
  ASSERT_TRUE(ReplaceHead(dir.Path() + kBatchNames[1], batch));
  EXPECT_EQ(dir.Read(kBatchNames[0]), "OLD" + audio);
  ASSERT_TRUE(ReplaceHead(dir.Path() + kBatchNames[2], batch));
  EXPECT_TRUE(batch.Replaced(0));
  EXPECT_TRUE(batch.Replaced(1));
  EXPECT_EQ(dir.Read(kBatchNames[1]), "NEW" + audio);
  EXPECT_EQ(dir.Read(kBatchNames[2]), "OLD" + audio);
  EXPECT_FALSE(batch.Replaced(2));
  batch.Commit();
  EXPECT_TRUE(batch.Replaced(2));
  for (const std::string& name : kBatchNames) EXPECT_EQ(dir.Read(name), "NEW" + audio) << name;
}

}  // namespace
