/*
 * Tests the platform file layer, which takes paths and names in internal double-byte text, spells
 * them in UTF-8 on disk, and refuses names that cannot be converted. MoveTest runs every move case
 * twice: once through Directory::Move and once through Directory::MoveByReserving, with a member
 * function pointer as the test parameter. FilesTest and MoveTest give each test a fresh TempDir.
 * Most checks look at the disk through std::filesystem directly, so they see raw UTF-8 names
 * rather than what the layer reports. Path resolution, listing, directory creation, permission
 * changes, whole-file reads and replacing writes follow, each with its failure cases.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "platform/program_dir.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "text/encoding.h"

namespace {

namespace fs = std::filesystem;

const std::string kZhongInternal = "\xD6\xD0";  // 中
// The same character as the disk spells it: tests write files under UTF-8 names and pass internal
// names to the code under test.
const std::string kZhongUtf8 = "\xE4\xB8\xAD";
const std::string kWenInternal = "\xCE\xC4";  // 文
const std::string kWenUtf8 = "\xE6\x96\x87";
const std::string kEmojiUtf8 = "\xF0\x9F\x98\x80";  // 😀, four bytes in GB18030 too

// Every name in the directory, as the disk spells it.
std::set<std::string> DiskNames(const TempDir& dir) {
  // A set, so comparisons ignore the order the directory returns names in. directory_iterator
  // never yields . or .., so only real entries are counted.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// lstat describes a symbolic link itself rather than its target; 0 stands for a path that could
// not be examined.
ino_t Inode(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

using MoveFunction = platform::MoveResult (platform::Directory::*)(std::string_view,
                                                                   std::string_view);

// Both ways of moving: the system call, and the rename over a reservation that the
// first refusal of the call's flag turns a volume to.
class MoveTest : public ::testing::TestWithParam<MoveFunction> {
 protected:
  // Static so a case can move names in a TempDir of its own; GetParam is static on parameterised
  // tests, so it still picks the move function. Any result other than Moved counts as failure.
  static bool MoveIn(const TempDir& where, const std::string& from, const std::string& to) {
    platform::Directory directory(where.Path());
    return (directory.*GetParam())(from, to) == platform::MoveResult::Moved;
  }
  bool Move(const std::string& from, const std::string& to) { return MoveIn(dir, from, to); }

  TempDir dir;
};

// The lambda names the two instantiations Rename and Reserve in test output.
INSTANTIATE_TEST_SUITE_P(Platform, MoveTest,
                         ::testing::Values(&platform::Directory::Move,
                                           &platform::Directory::MoveByReserving),
                         [](const auto& info) {
                           return info.param == &platform::Directory::Move ? "Rename" : "Reserve";
                         });

TEST_P(MoveTest, MovesToAFreeName) {
  dir.Write("a.txt", "content");
  EXPECT_TRUE(Move("a.txt", "b.txt"));
  EXPECT_EQ(DiskNames(dir), (std::set<std::string>{"b.txt"}));
  EXPECT_EQ(dir.Read("b.txt"), "content");
}

TEST_P(MoveTest, ConvertsDoubleByteNamesToUtf8OnDisk) {
  // The file exists under its UTF-8 name while the move gets internal names, so the move must
  // convert the source to find it and the target to name the result.
  dir.Write(kZhongUtf8 + ".txt", "x");
  EXPECT_TRUE(Move(kZhongInternal + ".txt", kWenInternal + ".txt"));
  EXPECT_EQ(DiskNames(dir), (std::set<std::string>{kWenUtf8 + ".txt"}));
}

// Whatever holds the target name, the move fails and nothing changes: not the
// source, not the target, and no temporary name is left behind.
TEST_P(MoveTest, NeverReplacesAnExistingTarget) {
  // Each case builds a different kind of entry at b.txt; std::function lets one table hold lambdas
  // that write files, make directories or make links.
  struct Case {
    const char* Name;
    std::function<void(const TempDir&)> MakeTarget;
  };
  const Case cases[] = {
      {"regular file", [](const TempDir& d) { d.Write("b.txt", "target bytes"); }},
      {"empty file", [](const TempDir& d) { d.Write("b.txt"); }},
      {"directory", [](const TempDir& d) { fs::create_directory(d.Path() + "b.txt"); }},
      {"symbolic link to the source",
       [](const TempDir& d) { fs::create_symlink("a.txt", d.Path() + "b.txt"); }},
      {"dangling symbolic link",
       [](const TempDir& d) { fs::create_symlink("nowhere", d.Path() + "b.txt"); }},
      {"hard link of another file",
       [](const TempDir& d) {
         d.Write("other", "other bytes");
         fs::create_hard_link(d.Path() + "other", d.Path() + "b.txt");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh directory per case, so entries from one case cannot become targets in the next.
    TempDir fresh;
    fresh.Write("a.txt", "source bytes");
    c.MakeTarget(fresh);
    // The snapshot is taken after the target is made, so any leftover temporary or reservation
    // name shows up as a difference afterwards.
    std::set<std::string> before = DiskNames(fresh);
    // For the link-to-source case this read follows the link and yields the source bytes, so the
    // check compares against whatever the target showed before the move.
    std::string targetBytes = fresh.Read("b.txt");
    EXPECT_FALSE(MoveIn(fresh, "a.txt", "b.txt"));
    EXPECT_EQ(DiskNames(fresh), before);
    EXPECT_EQ(fresh.Read("a.txt"), "source bytes");
    EXPECT_EQ(fresh.Read("b.txt"), targetBytes);
  }
}

// A directory moves too (folders are entries of their own), and a reservation for it
// never stays behind when the name is taken.
TEST_P(MoveTest, MovesADirectoryAndLeavesNoReservation) {
  fs::create_directory(dir.Path() + "sub");
  dir.Write("sub/inside.txt", "x");
  dir.Write("taken", "someone else");
  // The refused move comes first; the DiskNames check after the successful move shows it left no
  // reservation name behind.
  EXPECT_FALSE(Move("sub", "taken"));
  EXPECT_EQ(dir.Read("taken"), "someone else");
  // A directory moves with its contents, checked through the file inside it.
  EXPECT_TRUE(Move("sub", "renamed"));
  EXPECT_EQ(DiskNames(dir), (std::set<std::string>{"renamed", "taken"}));
  EXPECT_EQ(dir.Read("renamed/inside.txt"), "x");
}

// A hard link is a name of its own even though it is the same file: taking it
// would remove one of the user's names, so the move fails and both names stay.
TEST_P(MoveTest, RefusesAHardLinkOfTheSameFile) {
  dir.Write("a.txt", "shared");
  // A second name for the same inode, differing only in case, so matching inodes alone cannot show
  // that the target is the source's own entry.
  fs::create_hard_link(dir.Path() + "a.txt", dir.Path() + "A.txt");
  ino_t inode = Inode(dir.Path() + "a.txt");

  EXPECT_FALSE(Move("a.txt", "A.txt"));
  EXPECT_EQ(DiskNames(dir), (std::set<std::string>{"a.txt", "A.txt"}));
  // The inode checks show neither entry was replaced by the other, not just that both names still
  // exist.
  EXPECT_EQ(Inode(dir.Path() + "a.txt"), inode);
  EXPECT_EQ(Inode(dir.Path() + "A.txt"), inode);
  EXPECT_EQ(dir.Read("a.txt"), "shared");
}

// A target that is the source's own directory entry, spelled another way, is what a
// case change looks like on a case-insensitive file system: it is carried out.
TEST_P(MoveTest, MovesOntoItsOwnEntry) {
  dir.Write("a.txt", "content");
  // Moving a name onto itself reports Moved and leaves the file and its content as they were.
  EXPECT_TRUE(Move("a.txt", "a.txt"));
  EXPECT_EQ(DiskNames(dir), (std::set<std::string>{"a.txt"}));
  EXPECT_EQ(dir.Read("a.txt"), "content");
}

TEST_P(MoveTest, FailsOnNamesThatCannotReachTheDisk) {
  dir.Write("a.txt", "content");
  const std::string badTargets[] = {
      "bad\xD6",                   // a lead byte without its trail byte
      std::string("c.txt\0x", 7),  // would be cut to c.txt by the system
      "",                          // the directory itself
      "sub/c.txt",                 // another directory's name
  };
  // Every bad target must fail with a.txt still in place.
  for (const std::string& target : badTargets) {
    EXPECT_FALSE(Move("a.txt", target));
  }
  // A source name that cannot be converted fails just as a bad target does.
  EXPECT_FALSE(Move("a\xD6", "c.txt"));
  // A source that is absent fails without making the target.
  EXPECT_FALSE(Move("missing.txt", "c.txt"));
  // Only a.txt remains, so no failed call created a target or left a temporary name.
  EXPECT_EQ(DiskNames(dir), (std::set<std::string>{"a.txt"}));
}

class FilesTest : public ::testing::Test {
 protected:
  TempDir dir;
};

// Lists regular files, hidden files and dangling links, but not directories or links to
// directories. The expected order comes from std::filesystem's own walk of the same directory, so
// the listing must keep the order the disk returns.
TEST_F(FilesTest, ListsEveryNonDirectoryInDiskOrder) {
  dir.Write("a.txt");
  dir.Write(".hidden");
  dir.Write(kZhongUtf8 + ".mp3");
  fs::create_directory(dir.Path() + "sub");
  fs::create_directory(dir.Path() + ".git");
  fs::create_symlink("sub", dir.Path() + "link-to-sub");
  fs::create_symlink("nowhere", dir.Path() + "dangling");
  dir.Write("bad\xFF.bin");  // not UTF-8: cannot become internal text

  std::optional<platform::DirectoryListing> listing = platform::ListFiles(dir.Path());
  ASSERT_TRUE(listing);
  std::vector<std::string> expected;
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    std::string name = entry.path().filename().string();
    if (name == "a.txt" || name == ".hidden" || name == "dangling") expected.push_back(name);
    // The UTF-8 name is expected back in internal text.
    if (name == kZhongUtf8 + ".mp3") expected.push_back(kZhongInternal + ".mp3");
  }
  EXPECT_EQ(std::vector<std::string>(listing->Names.begin(), listing->Names.end()), expected);
  // A name that cannot be converted is reported in Skipped with its raw bytes instead of failing
  // the whole listing.
  EXPECT_EQ(listing->Skipped, std::vector<std::string>{"bad\xFF.bin"});
}

TEST_F(FilesTest, ListingFailsWhenTheDirectoryCannotBeRead) {
  dir.Write("file");
  // A missing directory, a path to a regular file and an unconvertible path all give nullopt
  // rather than an empty listing.
  EXPECT_FALSE(platform::ListFiles(dir.Path() + "missing"));
  EXPECT_FALSE(platform::ListFiles(dir.Path() + "file"));
  EXPECT_FALSE(platform::ListFiles("bad\xD6"));
  std::optional<platform::DirectoryListing> empty = platform::ListFiles(dir.Path());
  ASSERT_TRUE(empty);
  // A readable directory still gives a listing, here of its one file.
  EXPECT_EQ(empty->Names, std::vector<std::string>{"file"});
}

// PathExists counts a dangling link as existing, so it looks at the entry itself. IsDirectory
// follows links, so link-to-sub is a directory. Names are internal text, and an unconvertible one
// is false on all three tests.
TEST_F(FilesTest, TestsPaths) {
  dir.Write("file");
  dir.Write(kZhongUtf8);
  fs::create_directory(dir.Path() + "sub");
  fs::create_symlink("sub", dir.Path() + "link-to-sub");
  fs::create_symlink("nowhere", dir.Path() + "dangling");
  struct Case {
    std::string Name;
    bool Exists;
    bool Directory;
    bool Writable;  // a directory the running user may create files in
  };
  const Case cases[] = {
      {"file", true, false, false},      {kZhongInternal, true, false, false},
      {"sub", true, true, true},         {"link-to-sub", true, true, true},
      {"dangling", true, false, false},  {"missing", false, false, false},
      {"file\xD6", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(platform::PathExists(dir.Path() + c.Name), c.Exists);
    EXPECT_EQ(platform::IsDirectory(dir.Path() + c.Name), c.Directory);
    EXPECT_EQ(platform::IsWritableDirectory(dir.Path() + c.Name), c.Writable);
  }
}

// Makes every missing level of a path, with a trailing slash allowed. New levels get mode 0700 and
// existing ones keep their mode. It fails when a level is a regular file or the path cannot be
// converted.
TEST_F(FilesTest, CreatesMissingDirectoriesPrivateToTheUser) {
  dir.Write("file");
  fs::create_directory(dir.Path() + "open");
  fs::permissions(dir.Path() + "open", fs::perms(0755));
  const std::string emojiInternal = *text::FromUtf8(kEmojiUtf8);
  struct Case {
    std::string Path;  // below the test directory, internal text
    bool Made;
  };
  const Case cases[] = {
      {"a/b/c", true},
      {"a/b/c/", true},  // is there already
      {"open/", true},   // keeps its own mode
      {kZhongInternal + "/" + emojiInternal + "/corvane/", true},
      {"file/sub", false},
      {"file", false},
      {"bad\xD6/sub", false},
  };
  // Cases run in order, so a/b/c/ finds a/b/c already made by the first case and still succeeds.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(platform::CreateDirectories(dir.Path() + c.Path), c.Made);
  }
  // The internal path reached the disk as UTF-8 names at every level.
  EXPECT_TRUE(fs::is_directory(dir.Path() + kZhongUtf8 + "/" + kEmojiUtf8 + "/corvane"));
  for (const char* made : {"a", "a/b", "a/b/c"}) {
    EXPECT_EQ(fs::status(dir.Path() + made).permissions(), fs::perms::owner_all) << made;
  }
  // An existing directory keeps 0755 rather than being tightened to 0700.
  EXPECT_EQ(fs::status(dir.Path() + "open").permissions(), fs::perms(0755));
}

// Adds an execute bit for each class that has read: 0644 becomes 0755, 0600 becomes 0700, 0640
// becomes 0750 and 0444 becomes 0555, while 0755 stays.
TEST_F(FilesTest, MakesAFileExecutableForWhoeverMayReadIt) {
  const std::string emojiInternal = *text::FromUtf8(kEmojiUtf8);
  struct Case {
    std::string Name;  // internal text
    fs::perms Before;
    fs::perms After;
  };
  const Case cases[] = {
      {"script", fs::perms(0644), fs::perms(0755)},
      {kZhongInternal + ".sh", fs::perms(0600), fs::perms(0700)},
      {emojiInternal, fs::perms(0640), fs::perms(0750)},
      {"ab", fs::perms(0755), fs::perms(0755)},
      {"read-only", fs::perms(0444), fs::perms(0555)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Files are written under their UTF-8 names, while MakeExecutable gets the internal name and
    // must convert it.
    std::string utf8 = *text::ToUtf8(c.Name);
    dir.Write(utf8);
    fs::permissions(dir.Path() + utf8, c.Before);
    EXPECT_TRUE(platform::MakeExecutable(dir.Path() + c.Name));
    EXPECT_EQ(fs::status(dir.Path() + utf8).permissions(), c.After);
  }
  // A missing file and an unconvertible name both give false.
  EXPECT_FALSE(platform::MakeExecutable(dir.Path() + "missing"));
  EXPECT_FALSE(platform::MakeExecutable(dir.Path() + "bad\xD6"));
}

// Adds a slash only when the directory lacks one; an empty directory leaves the name bare.
TEST(JoinPathTest, PutsOneSlashBetween) {
  EXPECT_EQ(platform::JoinPath("/", "config.ini"), "/config.ini");
  EXPECT_EQ(platform::JoinPath("/opt/corvane", "config.ini"), "/opt/corvane/config.ini");
  EXPECT_EQ(platform::JoinPath("/opt/corvane/", "config.ini"), "/opt/corvane/config.ini");
  EXPECT_EQ(platform::JoinPath("", "config.ini"), "config.ini");
}

TEST(ProgramDirectoryTest, IsTheDirectoryOfThisTestProgram) {
  std::string dir = platform::ProgramDirectory();
  ASSERT_FALSE(dir.empty());
  // Ends in a slash, so a file name can be appended directly, as the next line does with this test
  // program's own name.
  EXPECT_EQ(dir.back(), '/');
  EXPECT_TRUE(fs::is_regular_file(dir + "platform_tests"));
}

TEST_F(FilesTest, ReadsWholeFiles) {
  // The bytes include NUL, 0xFF and CR LF, so the read must be binary and must not stop at NUL.
  const std::string bytes("\0\xFF\r\nline", 8);
  dir.Write("data", bytes);
  EXPECT_EQ(platform::ReadWholeFile(dir.Path() + "data"), bytes);
  // The second argument is a size limit: with a limit of 8 the 8-byte file is read, and with a
  // limit of 7 the read fails.
  EXPECT_EQ(platform::ReadWholeFile(dir.Path() + "data", 8), bytes);
  EXPECT_FALSE(platform::ReadWholeFile(dir.Path() + "data", 7));
  EXPECT_FALSE(platform::ReadWholeFile(dir.Path() + "missing"));
  // A directory is not read as a file.
  EXPECT_FALSE(platform::ReadWholeFile(dir.Path()));
}

TEST_F(FilesTest, WritesAndReplacesFilesLeavingNoTemporaryFile) {
  std::string path = dir.Path() + kZhongInternal + ".ini";
  // The path is internal text, and the file appears under its UTF-8 name.
  ASSERT_TRUE(platform::WriteFileReplacing(path, "first, and longer"));
  EXPECT_EQ(dir.Read(kZhongUtf8 + ".ini"), "first, and longer");
  // The mode is set between the writes to show that the replacement keeps it.
  fs::permissions(dir.Path() + kZhongUtf8 + ".ini", fs::perms(0640));

  ASSERT_TRUE(platform::WriteFileReplacing(path, "second"));
  EXPECT_EQ(dir.Read(kZhongUtf8 + ".ini"), "second");
  EXPECT_EQ(fs::status(dir.Path() + kZhongUtf8 + ".ini").permissions(), fs::perms(0640));
  // Only the final file remains, so the replacement left no temporary file.
  EXPECT_EQ(DiskNames(dir), (std::set<std::string>{kZhongUtf8 + ".ini"}));
}

TEST_F(FilesTest, WritesThroughASymbolicLink) {
  fs::create_directory(dir.Path() + "real");
  dir.Write("real/config.ini", "old");
  fs::create_symlink("real/config.ini", dir.Path() + "config.ini");

  ASSERT_TRUE(platform::WriteFileReplacing(dir.Path() + "config.ini", "new"));
  // The link itself stays a link; only the file it points at gets the new bytes.
  EXPECT_TRUE(fs::is_symlink(dir.Path() + "config.ini"));
  EXPECT_EQ(dir.Read("real/config.ini"), "new");
}

TEST_F(FilesTest, FailedWriteLeavesTheOldFile) {
  dir.Write("config.ini", "old bytes");
  dir.Write("plain");
  fs::create_directory(dir.Path() + "folder");

  // Fails when the parent is a file, when the parent is missing, when the target is a directory
  // and when the path cannot be converted.
  EXPECT_FALSE(platform::WriteFileReplacing(dir.Path() + "plain/config.ini", "new"));
  EXPECT_FALSE(platform::WriteFileReplacing(dir.Path() + "missing/config.ini", "new"));
  EXPECT_FALSE(platform::WriteFileReplacing(dir.Path() + "folder", "new"));
  EXPECT_FALSE(platform::WriteFileReplacing(dir.Path() + "bad\xD6", "new"));
  // The directory target survives its failed replacement.
  EXPECT_TRUE(fs::is_directory(dir.Path() + "folder"));

  // A disk that fills up halfway through the new bytes.
  std::string big(1 << 20, 'x');
  // A 4096-byte cap stops the 1 MiB write partway, and the call must report failure.
  EXPECT_FALSE(WithFileSizeLimit(
      4096, [&] { return platform::WriteFileReplacing(dir.Path() + "config.ini", big); }));
  // The old bytes survive, and nothing is left of the half-written new file.
  EXPECT_EQ(dir.Read("config.ini"), "old bytes");
  EXPECT_EQ(DiskNames(dir), (std::set<std::string>{"config.ini", "plain", "folder"}));
}

TEST_F(FilesTest, LeavesAReadOnlyFileAlone) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write to any file";
  dir.Write("config.ini", "old");
  fs::permissions(dir.Path() + "config.ini", fs::perms(0444));
  // Mode 0444 makes the replacement fail and keeps the old content, rather than putting a new file
  // in its place.
  EXPECT_FALSE(platform::WriteFileReplacing(dir.Path() + "config.ini", "new"));
  EXPECT_EQ(dir.Read("config.ini"), "old");
}

TEST_F(FilesTest, ResolvePathAsksTheSystemNotTheText) {
  // d/link points to d/sub/deep; link/.. is d/sub for the system, not d.
  fs::create_directories(dir.Path() + "sub/deep");
  // An absolute link, so it points at sub/deep wherever it is read from.
  fs::create_symlink(dir.Path() + "sub/deep", dir.Path() + "link");
  dir.Write("a.txt");
  dir.Write("sub/a.txt");
  // A relative link, resolved beside itself.
  fs::create_symlink("a.txt", dir.Path() + "file-link");
  fs::create_symlink("nowhere", dir.Path() + "dangling");
  dir.Write("bad\xFF.bin");
  // 文件夹/中😀.txt
  fs::create_directories(dir.Path() + "\xE6\x96\x87\xE4\xBB\xB6\xE5\xA4\xB9");
  dir.Write("\xE6\x96\x87\xE4\xBB\xB6\xE5\xA4\xB9/" + kZhongUtf8 + kEmojiUtf8 + ".txt");
  fs::create_symlink("\xE6\x96\x87\xE4\xBB\xB6\xE5\xA4\xB9", dir.Path() + "to-folder");
  // The canonical form of the test directory, with any links in its own path resolved, which is
  // how the resolver reports directories; each ends in a slash.
  const std::string real = fs::canonical(dir.Path()).string() + "/";
  // The folder's name in internal text, as the resolver returns it for the UTF-8 folder made
  // above.
  const std::string folderInternal = "\xCE\xC4\xBC\xFE\xBC\xD0/";
  // The file name converted to internal text, four-byte emoji included.
  const std::string nameInternal = *text::FromUtf8(kZhongUtf8 + kEmojiUtf8 + ".txt");
  // Files come back as the canonical directory plus the name, and directories as the canonical
  // path with an empty name. Missing and unconvertible paths have an empty directory and name, and
  // a file path with a trailing slash counts as missing.
  struct Case {
    std::string path;
    platform::PathKind kind;
    std::string directory, name;
  } cases[] = {
      {dir.Path() + "link/../a.txt", platform::PathKind::File, real + "sub/", "a.txt"},
      {dir.Path() + "a.txt", platform::PathKind::File, real, "a.txt"},
      {dir.Path() + "link", platform::PathKind::Directory, real + "sub/deep/", ""},
      {dir.Path() + "sub/./deep/..", platform::PathKind::Directory, real + "sub/", ""},
      // A link to a file is renamed as itself, not through to its target.
      {dir.Path() + "file-link", platform::PathKind::File, real, "file-link"},
      {dir.Path() + "dangling", platform::PathKind::File, real, "dangling"},
      {dir.Path() + "missing.txt", platform::PathKind::Missing, "", ""},
      {dir.Path() + "missing/a.txt", platform::PathKind::Missing, "", ""},
      {"", platform::PathKind::Missing, "", ""},
      {dir.Path() + "bad\xFF.bin", platform::PathKind::NotText, "", ""},
      {"/", platform::PathKind::Directory, "/", ""},
      {dir.Path() + "\xE6\x96\x87\xE4\xBB\xB6\xE5\xA4\xB9/" + kZhongUtf8 + kEmojiUtf8 + ".txt",
       platform::PathKind::File, real + folderInternal, nameInternal},
      // The same file through a link to its directory, and a name missing beside it.
      {dir.Path() + "to-folder/" + kZhongUtf8 + kEmojiUtf8 + ".txt", platform::PathKind::File,
       real + folderInternal, nameInternal},
      {dir.Path() + "to-folder/missing.txt", platform::PathKind::Missing, "", ""},
      {dir.Path() + "a.txt/", platform::PathKind::Missing, "", ""},
      {dir.Path() + "sub/", platform::PathKind::Directory, real + "sub/", ""},
  };
  // One resolver for the whole table, gone through twice, answers as a fresh look at
  // each path does: what it remembers of a directory never leaks into another path.
  platform::PathResolver resolver;
  // The second round meets each path again after the shared resolver has seen every other one.
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      // A new resolver per call gives the reference answer, and the shared one must match it.
      for (const platform::ResolvedPath& resolved :
           {platform::PathResolver().Resolve(c.path), resolver.Resolve(c.path)}) {
        EXPECT_EQ(resolved.Kind, c.kind) << c.path;
        EXPECT_EQ(resolved.Directory, c.directory) << c.path;
        EXPECT_EQ(resolved.Name, c.name) << c.path;
      }
    }
  }
}

// Relative names resolve against the current directory at the time of the call. The shared
// resolver resolves a name in sub/ first, and rel.txt must still land in the test directory, not
// in sub/.
TEST_F(FilesTest, ResolvePathOfARelativeName) {
  dir.Write("rel.txt");
  fs::create_directories(dir.Path() + "sub");
  dir.Write("sub/" + kWenUtf8 + ".txt");
  std::string cwd = fs::current_path().string();
  // The working directory changes for the whole process, so it is restored before any check runs.
  fs::current_path(dir.Path());
  platform::ResolvedPath resolved = platform::PathResolver().Resolve("rel.txt");
  platform::PathResolver resolver;
  platform::ResolvedPath inSub = resolver.Resolve("sub/" + kWenUtf8 + ".txt");
  platform::ResolvedPath beside = resolver.Resolve("rel.txt");
  fs::current_path(cwd);
  const std::string real = fs::canonical(dir.Path()).string() + "/";
  for (const platform::ResolvedPath& r : {resolved, beside}) {
    EXPECT_EQ(r.Kind, platform::PathKind::File);
    EXPECT_EQ(r.Directory, real);
    EXPECT_EQ(r.Name, "rel.txt");
  }
  EXPECT_EQ(inSub.Kind, platform::PathKind::File);
  EXPECT_EQ(inSub.Directory, real + "sub/");
  // The UTF-8 name comes back in internal text.
  EXPECT_EQ(inSub.Name, kWenInternal + ".txt");
}

}  // namespace
