// Adding a directory with its subfolders and its folders as entries, and runs that
// rename a folder together with the entries inside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/session.h"
#include "support/temp_dir.h"
#include "text/encoding.h"

namespace {

// Each entry as its path below top and its name, in UTF-8; a folder ends with '/'.
std::vector<std::string> Listed(const core::Session& session, const std::string& top) {
  std::vector<std::string> listed;
  const core::EntryTable& entries = session.Entries();
  for (int i = 0; i < entries.Count(); ++i) {
    std::string path = text::ToUtf8Lossy(entries.FullPath(i));
    listed.push_back(path.substr(top.size()) + (entries.IsFolder(i) ? "/" : ""));
  }
  return listed;
}

core::RuleInputs InsertInFront(const std::string& utf8) {
  core::RuleInputs inputs;
  inputs.Tab = core::RuleTab::Insert;
  inputs.Insert.NameInsertText = *text::FromUtf8(utf8);
  return inputs;
}

TEST(SessionTreeTest, SubfoldersComeAfterTheirDirectorysOwnFilesInNaturalOrder) {
  TempDir dir;
  for (const char* name : {"相册10", "相册2", "한", "empty"}) dir.MakeFolder(name);
  dir.MakeFolder("相册2/😀");
  for (const char* name : {"IMG_10.jpg", "IMG_2.jpg", "相册10/b.jpg", "相册10/a.jpg",
                           "相册2/IMG_10.jpg", "相册2/IMG_9.jpg", "相册2/😀/x.jpg", "한/1.jpg"}) {
    dir.Write(name, name);
  }
  // A link back up the tree is not entered: the tree is read once.
  ASSERT_EQ(symlink("..", (dir.Path() + "相册2/up").c_str()), 0);
  // A link to a file is an entry like any file.
  ASSERT_EQ(symlink("IMG_2.jpg", (dir.Path() + "相册10/link.jpg").c_str()), 0);

  struct Case {
    core::AddOptions Options;
    std::vector<std::string> Expected;
  } cases[] = {
      {{false, false}, {"IMG_2.jpg", "IMG_10.jpg"}},
      {{true, false},
       {"IMG_2.jpg", "IMG_10.jpg", "한/1.jpg", "相册2/IMG_9.jpg", "相册2/IMG_10.jpg",
        "相册2/😀/x.jpg", "相册10/a.jpg", "相册10/b.jpg", "相册10/link.jpg"}},
      {{false, true}, {"IMG_2.jpg", "IMG_10.jpg", "empty/", "한/", "相册2/", "相册10/"}},
      {{true, true},
       {"IMG_2.jpg", "IMG_10.jpg", "empty/", "한/", "相册2/", "相册10/", "한/1.jpg",
        "相册2/IMG_9.jpg", "相册2/IMG_10.jpg", "相册2/up/", "相册2/😀/", "相册2/😀/x.jpg",
        "相册10/a.jpg", "相册10/b.jpg", "相册10/link.jpg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Options.Recursive) + std::to_string(c.Options.Folders));
    core::Session session;
    core::AddResult added = session.AddPaths({dir.Path()}, c.Options);
    EXPECT_EQ(Listed(session, dir.Path()), c.Expected);
    EXPECT_EQ(added.Added, static_cast<int>(c.Expected.size()));
    EXPECT_TRUE(added.LeftOut.empty());
    // Adding the tree again adds nothing: one file is one entry.
    core::AddResult again = session.AddPaths({dir.Path()}, c.Options);
    EXPECT_EQ(again.Added, 0);
    EXPECT_EQ(again.AlreadyListed, added.Added);
  }
}

TEST(SessionTreeTest, SubfoldersThatCannotBeTakenAreReportedAsLeftOut) {
  TempDir dir;
  dir.MakeFolder("ok");
  dir.Write("ok/a.txt");
  // A name that is not UTF-8 has no text a path inside it could be written in.
  const std::string latin1 = "caf\xE9";
  dir.MakeFolder(latin1);
  dir.Write(latin1 + "/inside.txt");
  core::Session session;
  core::AddResult added = session.AddPaths({dir.Path()}, {true, false});
  EXPECT_EQ(Listed(session, dir.Path()), std::vector<std::string>{"ok/a.txt"});
  ASSERT_EQ(added.LeftOut.size(), 1u);
  EXPECT_EQ(added.LeftOut[0].Path, dir.Path() + latin1);
  EXPECT_EQ(added.LeftOut[0].Reason, core::LeftOutReason::NotText);
}

TEST(SessionTreeTest, AnUnreadableSubfolderIsLeftOutAndTheRestAdded) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every directory";
  TempDir dir;
  dir.MakeFolder("locked");
  dir.MakeFolder("中");
  dir.Write("locked/secret.txt");
  dir.Write("中/a.txt");
  ASSERT_EQ(chmod((dir.Path() + "locked").c_str(), 0), 0);
  core::Session session;
  core::AddResult added = session.AddPaths({dir.Path()}, {true, false});
  chmod((dir.Path() + "locked").c_str(), 0755);
  EXPECT_EQ(Listed(session, dir.Path()), std::vector<std::string>{"中/a.txt"});
  ASSERT_EQ(added.LeftOut.size(), 1u);
  EXPECT_EQ(added.LeftOut[0].Path, dir.Path() + "locked/");
  EXPECT_EQ(added.LeftOut[0].Reason, core::LeftOutReason::Unreadable);
}

// A folder's whole name is its base name: a dot in it starts no extension.
TEST(SessionTreeTest, TheRulesSeeAFoldersWholeNameAsItsBase) {
  TempDir dir;
  for (const char* name : {"Album.JPG", "相册.2024", "한😀.x"}) dir.MakeFolder(name);
  dir.Write("a.txt");
  struct Case {
    const char* Rule;
    core::RuleInputs Inputs;
    std::vector<std::string> Expected;
  } cases[] = {
      {"general", {}, {"1.txt", "2", "3", "4"}},
      {"case", {}, {"a.TXT", "album.jpg", "한😀.x", "相册.2024"}},
      {"insert into the extension", {}, {"a.xtxt", "Album.JPG.x", "한😀.x.x", "相册.2024.x"}},
  };
  cases[0].Inputs.General.Start = "1";
  cases[1].Inputs.Tab = core::RuleTab::Case;
  cases[1].Inputs.Case.NameCase = core::LetterCase::AllLower;
  cases[1].Inputs.Case.ExtCase = core::LetterCase::AllUpper;
  cases[2].Inputs.Tab = core::RuleTab::Insert;
  cases[2].Inputs.Insert.ExtInsertText = "x";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Rule);
    core::Session session;
    session.AddPaths({dir.Path()}, {false, true});
    session.SetRule(c.Inputs);
    session.Preview();
    std::vector<std::string> shown;
    for (int i = 0; i < session.Count(); ++i) {
      shown.push_back(text::ToUtf8Lossy(session.Entries().NewName(i)));
    }
    EXPECT_EQ(shown, c.Expected);
  }
}

// The filter by extension, like the rules, finds none in a folder's name.
TEST(SessionTreeTest, TheExtensionFilterPassesOverFolders) {
  TempDir dir;
  dir.MakeFolder("专辑.mp3");
  dir.Write("한😀.mp3");
  dir.Write("a.txt");
  struct Case {
    core::FilterOperation Operation;
    std::vector<std::string> Left;
  } cases[] = {
      {core::FilterOperation::Keep, {"한😀.mp3"}},
      {core::FilterOperation::Delete, {"a.txt", "专辑.mp3/"}},
  };
  for (const Case& c : cases) {
    core::Session session;
    session.AddPaths({dir.Path()}, {false, true});
    core::FilterInput filter;
    filter.Operation = c.Operation;
    filter.Extension = "mp3";
    EXPECT_EQ(session.Filter(filter), core::FilterRefusal::None);
    EXPECT_EQ(Listed(session, dir.Path()), c.Left);
  }
}

TEST(SessionTreeTest, AFolderAndAFileGivenOneNameAreMarked) {
  TempDir dir;
  dir.MakeFolder("相册.tx1t");
  dir.Write("相册1.txt");
  core::Session session;
  session.AddPaths({dir.Path()}, {false, true});
  core::RuleInputs inputs;
  inputs.Tab = core::RuleTab::Replace;
  inputs.Replace.FindText = "1";
  inputs.Replace.Scope = core::Scope::Both;
  session.SetRule(inputs);
  session.Preview();
  EXPECT_EQ(text::ToUtf8Lossy(session.Entries().NewName(1)), "相册.txt");
  EXPECT_EQ(session.Entries().Mark(0), core::Conflict::None);
  EXPECT_EQ(session.Entries().Mark(1), core::Conflict::Duplicate);
}

// A run renames the folders and everything listed inside them; the list follows the
// folders to their new paths, and the undo brings the whole tree back.
TEST(SessionTreeTest, ARunRenamesFoldersAfterWhatIsInsideThemAndUndoRestoresTheTree) {
  TempDir dir;
  for (const char* name : {"相册", "相册/한", "b.d"}) dir.MakeFolder(name);
  for (const char* name : {"a.txt", "相册/1.jpg", "相册/한/😀.jpg"}) dir.Write(name, name);
  const std::map<std::string, std::string> before = dir.Tree();
  core::Session session;
  session.AddPaths({dir.Path()}, {true, true});
  ASSERT_EQ(session.Count(), 6);
  session.SetRule(InsertInFront("新"));
  core::RunResult run = session.Run();
  EXPECT_EQ(run.Done, 6);
  EXPECT_EQ(dir.Tree(), (std::map<std::string, std::string>{
                            {"新a.txt", "a.txt"},
                            {"新b.d", "/"},
                            {"新相册", "/"},
                            {"新相册/新1.jpg", "相册/1.jpg"},
                            {"新相册/新한", "/"},
                            {"新相册/新한/新😀.jpg", "相册/한/😀.jpg"},
                        }));
  EXPECT_EQ(Listed(session, dir.Path()),
            (std::vector<std::string>{"新a.txt", "新b.d/", "新相册/", "新相册/新1.jpg",
                                      "新相册/新한/", "新相册/新한/新😀.jpg"}));

  core::RunResult undo = session.Undo();
  EXPECT_EQ(undo.Done, 6);
  EXPECT_EQ(dir.Tree(), before);
  EXPECT_EQ(Listed(session, dir.Path()),
            (std::vector<std::string>{"a.txt", "b.d/", "相册/", "相册/1.jpg", "相册/한/",
                                      "相册/한/😀.jpg"}));
  // The list stands where the files are: a second run finds every one of them.
  run = session.Run();
  EXPECT_EQ(run.Done, 6);
  EXPECT_TRUE(dir.Exists("新相册/新한/新😀.jpg"));
}

// A file inside a folder whose own rename fails still moves, and the folder's failure
// leaves the paths of the list as they were.
TEST(SessionTreeTest, AFolderThatCannotBeRenamedKeepsItsEntriesPaths) {
  TempDir dir;
  dir.MakeFolder("相册");
  dir.Write("相册/相册1.jpg", "1");
  // Kept by an entry that stays: the name the folder would take.
  dir.Write("旧", "kept");
  core::Session session;
  session.AddPaths({dir.Path()}, {true, true});
  ASSERT_EQ(Listed(session, dir.Path()),
            (std::vector<std::string>{"旧", "相册/", "相册/相册1.jpg"}));
  core::RuleInputs inputs;
  inputs.Tab = core::RuleTab::Replace;
  inputs.Replace.FindText = *text::FromUtf8("相册");
  inputs.Replace.ReplaceText = *text::FromUtf8("旧");
  session.SetRule(inputs);
  core::RunResult run = session.Run();
  EXPECT_EQ(run.Failed, 1);
  EXPECT_EQ(session.Entries().Status(1), core::Outcome::RenameFailed);
  EXPECT_EQ(dir.Read("相册/旧1.jpg"), "1");
  EXPECT_EQ(Listed(session, dir.Path()), (std::vector<std::string>{"旧", "相册/", "相册/旧1.jpg"}));
  EXPECT_EQ(session.Undo().Done, 1);
  EXPECT_EQ(dir.Read("相册/相册1.jpg"), "1");
}

}  // namespace
