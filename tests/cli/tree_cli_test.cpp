// corvane-cli on folder trees: -R takes the files of subfolders, --dirs renames folders
// with what is inside them in one run; undo and the kill harness's recovery bring the
// whole tree back or finish it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <map>
#include <string>

#include "cli/cli_run.h"
#include "support/temp_dir.h"

namespace {

TEST(TreeCliTest, RecursiveNumbersATreeOfPhotosInNaturalOrder) {
  TempDir dir;
  for (const char* name : {"2024春", "2023", "2023/空"}) dir.MakeFolder(name);
  for (const char* name :
       {"IMG_10.jpg", "IMG_2.jpg", "2024春/IMG_3.jpg", "2024春/IMG_1.jpg", "2023/한😀.jpg"}) {
    dir.Write(name, name);
  }
  const std::string args = "--prefix 照片_ --digits 3 --start 1 " + Quote(dir.Path());
  // Without -R only the files lying directly in the directory.
  Result flat = Cli(args);
  EXPECT_EQ(flat.Status, 0) << flat.Err;
  EXPECT_EQ(flat.Out, "IMG_2.jpg\t照片_001.jpg\nIMG_10.jpg\t照片_002.jpg\n");

  Result preview = Cli("-R " + args);
  EXPECT_EQ(preview.Status, 0) << preview.Err;
  EXPECT_EQ(preview.Out,
            "IMG_2.jpg\t照片_001.jpg\nIMG_10.jpg\t照片_002.jpg\n한😀.jpg\t照片_003.jpg\n"
            "IMG_1.jpg\t照片_004.jpg\nIMG_3.jpg\t照片_005.jpg\n");
  Result run = Cli("--recursive --run " + args);
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(dir.Tree(), (std::map<std::string, std::string>{
                            {"照片_001.jpg", "IMG_2.jpg"},
                            {"照片_002.jpg", "IMG_10.jpg"},
                            {"2023", "/"},
                            {"2023/空", "/"},
                            {"2023/照片_003.jpg", "2023/한😀.jpg"},
                            {"2024春", "/"},
                            {"2024春/照片_004.jpg", "2024春/IMG_1.jpg"},
                            {"2024春/照片_005.jpg", "2024春/IMG_3.jpg"},
                        }));
}

// The tree of the runs below: three folders (one nested, one empty) and three files,
// seven renames when every name gets 新 in front.
struct TreeHarness {
  TempDir files;
  TempDir state;

  TreeHarness() {
    for (const char* name : {"相册", "相册/한", "b.d"}) files.MakeFolder(name);
    for (const char* name : {"a.txt", "相册/1.jpg", "相册/한/😀.jpg"}) files.Write(name, name);
  }
  std::string Env(const std::string& extra = "") const {
    return "XDG_STATE_HOME=" + Quote(state.Path()) + " ASAN_OPTIONS=verify_asan_link_order=0 " +
           extra + " ";
  }
  Result Run(const std::string& shimSettings, const std::string& adding = "-R --dirs") const {
    return CliWithEnv(Env("LD_PRELOAD=" + Quote(CORVANE_SHIM) + " " + shimSettings),
                      adding + " --run --rule insert --name-text 新 " + Quote(files.Path()));
  }
  Result Cli(const std::string& args) const { return CliWithEnv(Env(), args); }
};

const std::map<std::string, std::string> kOldTree = {
    {"a.txt", "a.txt"},           {"b.d", "/"},     {"相册", "/"},
    {"相册/1.jpg", "相册/1.jpg"}, {"相册/한", "/"}, {"相册/한/😀.jpg", "相册/한/😀.jpg"},
};
const std::map<std::string, std::string> kNewTree = {
    {"新a.txt", "a.txt"}, {"新b.d", "/"},
    {"新相册", "/"},      {"新相册/新1.jpg", "相册/1.jpg"},
    {"新相册/新한", "/"}, {"新相册/新한/新😀.jpg", "相册/한/😀.jpg"},
};
constexpr int kTreeRenames = 6;

TEST(TreeCliTest, DirsRenamesAFolderAndItsFilesInOneRunAndUndoRestoresBoth) {
  TreeHarness h;
  Result run = h.Run("");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(h.files.Tree(), kNewTree);
  Result undo = h.Cli("undo");
  EXPECT_EQ(undo.Status, 0) << undo.Err;
  EXPECT_EQ(h.files.Tree(), kOldTree);

  // Without -R the folders are renamed and nothing inside them.
  run = h.Run("", "--dirs");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(h.files.Tree(), (std::map<std::string, std::string>{
                                {"新a.txt", "a.txt"},
                                {"新b.d", "/"},
                                {"新相册", "/"},
                                {"新相册/1.jpg", "相册/1.jpg"},
                                {"新相册/한", "/"},
                                {"新相册/한/😀.jpg", "相册/한/😀.jpg"},
                            }));
  EXPECT_EQ(h.Cli("undo").Status, 0);
  EXPECT_EQ(h.files.Tree(), kOldTree);
}

// Killed after every move, the run is finished or taken back by recover, and a
// finished one undone: the files inside the folders are found wherever the folders
// around them stand.
TEST(TreeCliTest, AKilledRunOverATreeIsRecoveredBothWays) {
  for (bool finish : {false, true}) {
    // After the last move too: the journal is not closed yet.
    for (int n = 1; n <= kTreeRenames; ++n) {
      SCOPED_TRACE((finish ? "finish after " : "undo after ") + std::to_string(n));
      TreeHarness h;
      Result killed = h.Run("CORVANE_SHIM_KILL_AFTER=" + std::to_string(n));
      EXPECT_TRUE(killed.Status == -1 || killed.Status == 137) << killed.Status;
      Result recovered = h.Cli(std::string("recover ") + (finish ? "--finish" : "--undo"));
      EXPECT_EQ(recovered.Status, 0) << recovered.Err;
      EXPECT_EQ(h.files.Tree(), finish ? kNewTree : kOldTree);
      EXPECT_NE(h.Cli("recover").Err.find("没有未完成的更名"), std::string::npos);
      if (finish) {
        Result undo = h.Cli("undo");
        EXPECT_EQ(undo.Status, 0) << undo.Err;
        EXPECT_EQ(h.files.Tree(), kOldTree);
      }
    }
  }
}

}  // namespace
