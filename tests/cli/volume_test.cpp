// Renames on the volumes people rename on most, mounted for real through FUSE: exFAT
// and FAT (no RENAME_NOREPLACE, no hard links, letter case ignored) and NTFS (no
// RENAME_NOREPLACE, case kept). Each test mounts an image of its own; where the
// machine cannot mount one (not root, no /dev/fuse, the tools missing) it says so and
// skips.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "cli/cli_run.h"
#include "core/session.h"
#include "support/temp_dir.h"
#include "tags/tag_bytes.h"

namespace {

namespace fs = std::filesystem;

bool Shell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string ShellOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

struct VolumeKind {
  const char* Name;
  const char* MakeFs;  // {} is the image
  const char* Mount;   // {} the device or image, [] the mount point
  bool NeedsLoop;
  bool FoldsCase;
  bool Unicode;       // fusefat creates ASCII names only
  bool MovesFolders;  // fusefat refuses a folder over the empty folder reserving its name
};

const VolumeKind kKinds[] = {
    {"exfat", "mkfs.exfat {}", "mount.exfat-fuse {} []", true, true, true, true},
    {"fat", "mkfs.vfat {}", "fusefat -o rw+ {} []", false, true, false, false},
    {"ntfs", "mkntfs -F -q {}", "ntfs-3g {} []", true, false, true, true},
};

std::string Fill(std::string pattern, const std::string& braces, const std::string& brackets) {
  for (std::size_t at; (at = pattern.find("{}")) != std::string::npos;) {
    pattern.replace(at, 2, "'" + braces + "'");
  }
  for (std::size_t at; (at = pattern.find("[]")) != std::string::npos;) {
    pattern.replace(at, 2, "'" + brackets + "'");
  }
  return pattern;
}

// A fresh image of the kind, mounted below a temporary directory for one test.
class MountedVolume {
 public:
  explicit MountedVolume(const VolumeKind& kind) {
    if (geteuid() != 0) {
      why_ = "not root";
      return;
    }
    if (access("/dev/fuse", R_OK | W_OK) != 0) {
      why_ = "no /dev/fuse";
      return;
    }
    image_ = scratch_.Path() + "image";
    mount_ = scratch_.Path() + "mnt/";
    fs::create_directory(mount_);
    if (!Shell("truncate -s 32M '" + image_ + "'") || !Shell(Fill(kind.MakeFs, image_, ""))) {
      why_ = std::string("cannot make the file system (") + kind.MakeFs + ")";
      return;
    }
    std::string device = image_;
    if (kind.NeedsLoop) {
      loop_ = ShellOutput("losetup -f --show '" + image_ + "' 2>/dev/null");
      if (loop_.empty()) {
        why_ = "no loop device";
        return;
      }
      device = loop_;
    }
    if (!Shell(Fill(kind.Mount, device, mount_))) {
      why_ = std::string("cannot mount (") + kind.Mount + ")";
      return;
    }
    mounted_ = true;
  }
  ~MountedVolume() {
    if (mounted_) {
      // FUSE may still be busy for a moment after the last file is closed.
      for (int attempt = 0; attempt < 20 && !Shell("umount '" + mount_ + "'"); ++attempt) {
        usleep(100000);
      }
    }
    if (!loop_.empty()) Shell("losetup -d '" + loop_ + "'");
  }
  MountedVolume(const MountedVolume&) = delete;
  MountedVolume& operator=(const MountedVolume&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }
  // The mount point, ending with '/'.
  const std::string& Path() const { return mount_; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(mount_ + name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(mount_ + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Every path below the mount point, a folder's ending with '/'.
  std::set<std::string> Tree() const {
    std::set<std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(mount_)) {
      tree.insert(entry.path().string().substr(mount_.size()) + (entry.is_directory() ? "/" : ""));
    }
    return tree;
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(mount_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

 private:
  TempDir scratch_;
  std::string image_, mount_, loop_, why_;
  bool mounted_ = false;
};

class VolumeTest : public ::testing::TestWithParam<VolumeKind> {};

INSTANTIATE_TEST_SUITE_P(Fuse, VolumeTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.Name); });

#define MOUNT_OR_SKIP(volume)                                                   \
  MountedVolume volume(GetParam());                                             \
  if (!volume.Mounted()) {                                                      \
    GTEST_SKIP() << GetParam().Name << " volume not mounted: " << volume.Why(); \
  }

// Every shape of run, each file keeping its own content under its new name.
TEST_P(VolumeTest, RenamesChainsSwapsCyclesAndCaseChanges) {
  MOUNT_OR_SKIP(volume);
  struct Case {
    const char* Name;
    std::vector<std::string> Files;
    std::string Args;                                        // paths follow: the files in order
    std::vector<std::pair<std::string, std::string>> Moves;  // file -> name it must have
  } cases[] = {
      {"plain rename",
       {"a.txt", "中文.txt"},
       "--prefix n --digits 1 --start 1",
       {{"a.txt", "n1.txt"}, {"中文.txt", "n2.txt"}}},
      {"renumber +1 (a chain)",
       {"1.jpg", "2.jpg", "3.jpg"},
       "--digits 0 --start 2",
       {{"1.jpg", "2.jpg"}, {"2.jpg", "3.jpg"}, {"3.jpg", "4.jpg"}}},
      {"swap",
       {"1.txt", "2.txt"},
       "--digits 0 --start 2 --step -1",
       {{"1.txt", "2.txt"}, {"2.txt", "1.txt"}}},
      // The list order 2, 3, 1 numbered from 1 moves every name one place round.
      {"3-cycle",
       {"2.txt", "3.txt", "1.txt"},
       "--digits 0 --start 1",
       {{"2.txt", "1.txt"}, {"3.txt", "2.txt"}, {"1.txt", "3.txt"}}},
      {"case only",
       {"song.mp3", "한😀.mp3"},
       "--rule case --name upper --ext upper",
       {{"song.mp3", "SONG.MP3"}, {"한😀.mp3", "한😀.MP3"}}},
      {"swap by case",
       {"2.txt", "1.txt"},
       "--digits 0 --start 1 --ext-text TXT --scope both",
       {{"2.txt", "1.TXT"}, {"1.txt", "2.TXT"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    bool ascii = std::all_of(c.Files.begin(), c.Files.end(), [](const std::string& f) {
      return std::all_of(f.begin(), f.end(), [](char ch) { return (ch & 0x80) == 0; });
    });
    if (!ascii && !GetParam().Unicode) continue;
    for (const std::string& old : volume.Names()) fs::remove_all(volume.Path() + old);
    std::string paths;
    for (const std::string& f : c.Files) {
      volume.Write(f, "content of " + f);
      paths += " " + Quote(volume.Path() + f);
    }
    Result r = Cli("--run " + c.Args + paths);
    EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
    std::set<std::string> expected;
    for (const auto& [from, to] : c.Moves) {
      expected.insert(to);
      EXPECT_EQ(volume.Read(to), "content of " + from) << to;
    }
    EXPECT_EQ(volume.Names(), expected);
  }
}

// Names the volume refuses, and two names that differ only by case, are marked before
// the run, and the run leaves those files alone.
TEST_P(VolumeTest, MarksNamesTheVolumeRefuses) {
  MOUNT_OR_SKIP(volume);
  volume.Write("x.txt", "x");
  struct Case {
    std::string Args;
    std::string Mark;
  } cases[] = {
      {"--rule replace --find x --replace a:b", "名称无效"},
      {"--rule replace --find x --replace 'what?'", "名称无效"},
      {"--rule replace --find x --replace '中|'", "名称无效"},
      {"--rule insert --ext-text . --ext-pos end", "名称无效"},
      {"--rule insert --ext-text ' ' --ext-pos end", "名称无效"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args);
    Result preview = Cli(c.Args + " " + Quote(volume.Path() + "x.txt"));
    // Its only file marked, the preview has nothing it could do.
    EXPECT_EQ(preview.Status, 3);
    EXPECT_NE(preview.Out.find("\t" + c.Mark + "\n"), std::string::npos) << preview.Out;
  }
  EXPECT_EQ(volume.Names(), (std::set<std::string>{"x.txt"}));

  // A name that differs only by case from a file that stays is taken where case is
  // ignored, whether the directory is asked name by name or read whole.
  volume.Write("y.txt", "y");
  Result r = Cli("--rule replace --find y --replace X " + Quote(volume.Path() + "x.txt") + " " +
                 Quote(volume.Path() + "y.txt"));
  if (GetParam().FoldsCase) {
    EXPECT_NE(r.Out.find("y.txt\tX.txt\t文件已存在"), std::string::npos) << r.Out;
  }
}

// A file listed twice is one entry here too, where inode numbers cannot be trusted.
TEST_P(VolumeTest, ListsAFileOnce) {
  MOUNT_OR_SKIP(volume);
  for (const char* name : {"1.jpg", "2.jpg", "3.jpg"}) volume.Write(name, name);
  Result r = Cli("--run --digits 0 --start 2 " + Quote(volume.Path() + "1.jpg") + " " +
                 Quote(volume.Path() + "2.jpg") + " " + Quote(volume.Path()));
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Err.find("2 个文件已在列表中"), std::string::npos) << r.Err;
  EXPECT_EQ(volume.Names(), (std::set<std::string>{"2.jpg", "3.jpg", "4.jpg"}));
  EXPECT_EQ(volume.Read("4.jpg"), "3.jpg");
  if (GetParam().FoldsCase) {
    // The same file named in another case is the same entry.
    Result again =
        Cli("--digits 0 " + Quote(volume.Path() + "2.jpg") + " " + Quote(volume.Path() + "2.JPG"));
    EXPECT_NE(again.Err.find("1 个文件已在列表中"), std::string::npos) << again.Err;
  }
}

// A file that appears at a planned name between the preview and the run is never
// replaced: that rename fails and both files keep their content.
TEST_P(VolumeTest, NeverReplacesAFileCreatedAfterThePreview) {
  MOUNT_OR_SKIP(volume);
  volume.Write("a.txt", "mine");
  core::Session session;
  core::RuleInputs rule;
  rule.Tab = core::RuleTab::Replace;
  rule.Replace.FindText = "a";
  rule.Replace.ReplaceText = "b";
  session.SetRule(rule);
  session.AddPaths({volume.Path() + "a.txt"});
  session.Preview();
  EXPECT_EQ(session.Entries().Mark(0), core::Conflict::None);
  volume.Write("b.txt", "someone else's");
  core::RunResult result = session.Run();
  EXPECT_EQ(result.Done, 0);
  EXPECT_EQ(volume.Read("a.txt"), "mine");
  EXPECT_EQ(volume.Read("b.txt"), "someone else's");
  EXPECT_EQ(volume.Names(), (std::set<std::string>{"a.txt", "b.txt"}));
}

// Converting tags rewrites each file beside the old one; on these volumes each file
// is flushed and renamed before the next one, and every file ends converted and whole,
// under its own name, with no temporary file left.
TEST_P(VolumeTest, ConvertsTagsOfManyFilesWhole) {
  if (!GetParam().Unicode) {
    GTEST_SKIP() << "fusefat reserves no room for a new file (no fallocate): nothing is "
                    "written anew there";
  }
  MOUNT_OR_SKIP(volume);
  using namespace tagtest;
  const std::string audio = Audio(20000);
  const std::string gbk = Tag(3, Frame23("TIT2", Latin("\xC7\xE7\xCC\xEC"))) + audio;  // 晴天
  const std::vector<std::string> names = {"a.mp3", "\xE6\x99\xB4\xE5\xA4\xA9.mp3",     // 晴天
                                          "\xED\x95\x9C\xF0\x9F\x98\x80.mp3"};         // 한😀
  std::string args = "tags --to-unicode";
  for (const std::string& name : names) {
    volume.Write(name, gbk);
    args += " " + Quote(volume.Path() + name);
  }
  Result r = Cli(args);
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(volume.Names(), std::set<std::string>(names.begin(), names.end()));
  for (const std::string& name : names) {
    std::string bytes = volume.Read(name);
    // The audio follows the new tag unchanged, and the title is UTF-16 now.
    EXPECT_EQ(bytes.substr(bytes.size() - audio.size()), audio) << name;
    EXPECT_NE(bytes.find(Utf16Text(u"\u6674\u5929")), std::string::npos) << name;
  }
}

// Folders renamed with what is inside them, by a change of case alone too where the
// volume ignores case, and undone; a folder name the volume refuses is marked. Where
// the volume cannot rename a folder safely, the folders keep their names and
// everything in them, and their files are renamed all the same.
TEST_P(VolumeTest, RenamesFoldersWithTheirFilesAndUndoes) {
  MOUNT_OR_SKIP(volume);
  fs::create_directories(volume.Path() + "album/live");
  for (const char* name : {"top.mp3", "album/song.mp3", "album/live/take.mp3"}) {
    volume.Write(name, name);
  }
  const std::set<std::string> before = volume.Tree();
  struct Case {
    std::string Args;
    std::set<std::string> After, FoldersKept;
  } cases[] = {
      {"--rule case --name upper --ext lower",
       {"TOP.mp3", "ALBUM/", "ALBUM/SONG.mp3", "ALBUM/LIVE/", "ALBUM/LIVE/TAKE.mp3"},
       {"TOP.mp3", "album/", "album/SONG.mp3", "album/live/", "album/live/TAKE.mp3"}},
      {"--rule insert --name-text x",
       {"xtop.mp3", "xalbum/", "xalbum/xsong.mp3", "xalbum/xlive/", "xalbum/xlive/xtake.mp3"},
       {"xtop.mp3", "album/", "album/xsong.mp3", "album/live/", "album/live/xtake.mp3"}},
  };
  const bool moves = GetParam().MovesFolders;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args);
    Result r = Cli("-R --dirs --run " + c.Args + " " + Quote(volume.Path()));
    EXPECT_EQ(r.Status, moves ? 0 : 1) << r.Out << r.Err;
    EXPECT_EQ(volume.Tree(), moves ? c.After : c.FoldersKept);
    Result undo = Cli("undo");
    EXPECT_EQ(undo.Status, 0) << undo.Err;
    EXPECT_EQ(volume.Tree(), before);
  }
  EXPECT_EQ(volume.Read("album/live/take.mp3"), "album/live/take.mp3");

  Result refused = Cli("--dirs --rule replace --find album --replace a:b " + Quote(volume.Path()));
  EXPECT_NE(refused.Out.find("album\ta:b\t名称无效\n"), std::string::npos) << refused.Out;
}

}  // namespace
