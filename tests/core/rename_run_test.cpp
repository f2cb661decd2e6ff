#include "core/rename_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>

#include "core/session.h"
#include "core/session_support.h"
#include "support/temp_dir.h"
#include "text/encoding.h"

namespace {

using core::Outcome;
using core::RuleInputs;

// Real files of a temporary directory, listed in a session.
struct Fixture {
  TempDir dir;
  core::Session session;

  explicit Fixture(const std::vector<std::string>& names) {
    for (const auto& name : names) dir.Write(name, "content of " + name);
    session.AddNames(dir.Path(), names);
  }
  const core::EntryTable& Entries() { return session.Entries(); }
  Outcome Status(int row) { return Entries().Status(row); }
};

// The same files as a bare entry table, for moves to names no single rule makes.
// Names are given and read in UTF-8, as on disk.
struct TableFixture {
  TempDir dir;
  core::EntryTable entries;
  core::UndoRecord record;

  explicit TableFixture(const std::vector<std::string>& names) {
    std::vector<std::string> internal;
    for (const auto& name : names) {
      dir.Write(name, "content of " + name);
      internal.push_back(text::Literal(name));
    }
    entries.Append(entries.InternDirectory(dir.Path()), std::move(internal));
  }
  core::RunResult MoveTo(const std::vector<std::string>& newNames) {
    text::TextList internal;
    for (const auto& name : newNames) internal.push_back(InternalName(name));
    return core::RenameEntries(entries, std::move(internal), record, nullptr);
  }
  core::RunResult Undo() { return core::UndoRenames(entries, record, nullptr); }
  std::vector<std::string> OldNames() {
    std::vector<std::string> names;
    for (int i = 0; i < entries.Count(); ++i)
      names.push_back(text::ToUtf8Lossy(entries.OldName(i)));
    return names;
  }
  // The names in the directory, sorted, with each file's content.
  std::vector<std::string> Files() {
    std::vector<std::string> files;
    for (const auto& item : std::filesystem::directory_iterator(dir.Path())) {
      std::string name = item.path().filename().string();
      files.push_back(name + "=" + dir.Read(name));
    }
    std::sort(files.begin(), files.end());
    return files;
  }
  // Test names are UTF-8; names that are not (a NUL inside) go as they are.
  static std::string InternalName(const std::string& utf8) {
    std::optional<std::string> internal = text::FromUtf8(utf8);
    return internal ? *internal : utf8;
  }
};

// The general rule with a fixed main text and no counter change: every entry gets
// the same base name, so the second one collides.
RuleInputs SameName(const std::string& base) {
  RuleInputs inputs;
  inputs.General.NameText = base;
  inputs.General.Step = "0";
  inputs.General.NameDigits = "0";
  return inputs;
}

TEST(RenameRunTest, AllSucceed) {
  Fixture f({"a.txt", "b.txt", "c.doc"});
  std::vector<std::pair<int, int>> steps;
  core::RunResult result =
      f.session.Run([&](int done, int total) { steps.emplace_back(done, total); });
  EXPECT_EQ(result.Done, 3);
  EXPECT_EQ(result.Total, 3);
  EXPECT_TRUE(f.dir.Exists("0.txt"));
  EXPECT_EQ(f.dir.Read("2.doc"), "content of c.doc");
  EXPECT_FALSE(f.dir.Exists("a.txt"));
  EXPECT_EQ(f.Entries().OldName(1), "1.txt");
  EXPECT_EQ(f.Status(0), Outcome::Renamed);
  // The new-name column shows the name the file has now.
  EXPECT_EQ(f.Entries().NewName(0), "0.txt");
  EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
  EXPECT_TRUE(f.session.Commands().Undo);
  EXPECT_TRUE(f.session.Commands().Preview);
}

TEST(RenameRunTest, CollisionFailsSecondAndShowsTriedName) {
  Fixture f({"a.txt", "b.txt"});
  f.session.SetRule(SameName("same"));
  core::RunResult result = f.session.Run();
  EXPECT_EQ(result.Done, 1);
  EXPECT_EQ(f.Status(1), Outcome::RenameFailed);
  EXPECT_EQ(f.Entries().NewName(1), "same0.txt");
  EXPECT_EQ(f.Entries().OldName(1), "b.txt");
  EXPECT_EQ(f.dir.Read("same0.txt"), "content of a.txt") << "the existing file is not replaced";
  EXPECT_EQ(f.dir.Read("b.txt"), "content of b.txt");
}

TEST(RenameRunTest, ChainsShiftsSwapsAndRotationsSucceedInAnyListOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> names, targets, files;
  } cases[] = {
      {"chain in list order", {"a", "b"}, {"b", "c"}, {"b=content of a", "c=content of b"}},
      {"renumbering by +1",
       {"1.txt", "2.txt", "3.txt"},
       {"2.txt", "3.txt", "4.txt"},
       {"2.txt=content of 1.txt", "3.txt=content of 2.txt", "4.txt=content of 3.txt"}},
      {"shift down",
       {"1.jpg", "2.jpg", "3.jpg"},
       {"0.jpg", "1.jpg", "2.jpg"},
       {"0.jpg=content of 1.jpg", "1.jpg=content of 2.jpg", "2.jpg=content of 3.jpg"}},
      {"swap", {"a", "b"}, {"b", "a"}, {"a=content of b", "b=content of a"}},
      {"rotation of Chinese, Hangul and emoji",
       {"中.txt", "한.txt", "😀.txt"},
       {"한.txt", "😀.txt", "中.txt"},
       {"中.txt=content of 😀.txt", "한.txt=content of 中.txt", "😀.txt=content of 한.txt"}},
      {"swap beside an unchanged name",
       {"x", "a", "b"},
       {"x", "b", "a"},
       {"a=content of b", "b=content of a", "x=content of x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TableFixture f(c.names);
    core::RunResult result = f.MoveTo(c.targets);
    EXPECT_EQ(result.Done, result.Total);
    EXPECT_EQ(f.Files(), c.files);
    EXPECT_EQ(f.OldNames(), c.targets);
    // The undo puts every file back, through the same kind of moves.
    core::RunResult undo = f.Undo();
    EXPECT_EQ(undo.Done, undo.Total);
    std::vector<std::string> original;
    for (const std::string& name : c.names) original.push_back(name + "=content of " + name);
    std::sort(original.begin(), original.end());
    EXPECT_EQ(f.Files(), original);
    EXPECT_EQ(f.OldNames(), c.names);
  }
}

TEST(RenameRunTest, WhatCannotMoveFailsAndNothingIsReplaced) {
  struct Case {
    const char* what;
    std::vector<std::string> names, targets;
    std::vector<std::string> foreign;  // files no entry holds
    std::vector<Outcome> outcomes;
  } cases[] = {
      // The first entry in list order keeps a name several are given.
      {"duplicate", {"a", "b"}, {"same", "same"}, {}, {Outcome::Renamed, Outcome::RenameFailed}},
      // A chain whose end is held by a file of its own fails link by link.
      {"chain onto a foreign file",
       {"a", "b"},
       {"b", "c"},
       {"c"},
       {Outcome::RenameFailed, Outcome::RenameFailed}},
      // A name held by an entry that keeps its name.
      {"held by an entry that stays",
       {"a", "b"},
       {"b", "b"},
       {},
       {Outcome::RenameFailed, Outcome::Renamed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TableFixture f(c.names);
    for (const std::string& name : c.foreign) f.dir.Write(name, "foreign " + name);
    std::vector<std::string> before = f.Files();
    f.MoveTo(c.targets);
    for (std::size_t i = 0; i < c.outcomes.size(); ++i) {
      EXPECT_EQ(f.entries.Status(static_cast<int>(i)), c.outcomes[i]) << i;
    }
    for (const std::string& name : c.foreign) EXPECT_EQ(f.dir.Read(name), "foreign " + name);
    EXPECT_EQ(f.Files().size(), before.size()) << "no file lost";
  }
}

TEST(RenameRunTest, AFailedStepOfACycleTakesBackTheWholeCycle) {
  TableFixture f({"a", "b", "c"});
  // c's file vanished after it was listed: the rotation cannot close.
  ASSERT_EQ(unlink((f.dir.Path() + "c").c_str()), 0);
  core::RunResult result = f.MoveTo({"b", "c", "a"});
  EXPECT_EQ(result.Done, 0);
  EXPECT_EQ(f.Files(), (std::vector<std::string>{"a=content of a", "b=content of b"}))
      << "every file back under its own name, nothing under a temporary one";
  EXPECT_EQ(f.OldNames(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(RenameRunTest, AMissingFileInAChainFreesItsName) {
  TableFixture f({"a", "b"});
  ASSERT_EQ(unlink((f.dir.Path() + "b").c_str()), 0);
  core::RunResult result = f.MoveTo({"b", "c"});
  EXPECT_EQ(result.Done, 1);
  EXPECT_EQ(f.entries.Status(0), Outcome::Renamed);
  EXPECT_EQ(f.entries.Status(1), Outcome::RenameFailed);
  EXPECT_EQ(f.Files(), std::vector<std::string>{"b=content of a"});
}

TEST(RenameRunTest, NamesThatAreNoSingleFileNameFailWithoutAMove) {
  TableFixture f({"a", "b", "c", "d", "e", "f"});
  // With a directory AC present, a move to AC/DC would go through without the check.
  ASSERT_EQ(mkdir((f.dir.Path() + "AC").c_str(), 0755), 0);
  core::RunResult result = f.MoveTo({"", ".", "..", "AC/DC", std::string("n\0ul", 4), "f"});
  EXPECT_EQ(result.Done, 1) << "only the unchanged name succeeds";
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) EXPECT_TRUE(f.dir.Exists(name)) << name;
  EXPECT_EQ(f.entries.Status(5), Outcome::Renamed);
  EXPECT_EQ(f.entries.Status(0), Outcome::RenameFailed);
}

TEST(RenameRunTest, RunComputesAllNamesWhateverThePreview) {
  Fixture f(coretest::Numbered(10, "n.txt"));
  f.session.SetPreviewOptions(coretest::AutoPreview(3));
  core::RunResult result = f.session.Run();
  EXPECT_EQ(result.Done, 10);
  EXPECT_TRUE(f.dir.Exists("9.txt"));
  EXPECT_EQ(f.Entries().OldName(9), "9.txt");
}

// Undo counts what it restored; a file the run never moved is no failure of the undo.
TEST(UndoTest, UndoAfterPartlyFailedRunCountsOnlyMovedFiles) {
  TableFixture f({"a.txt", "b.txt", "c.txt"});
  f.dir.Write("taken.txt", "someone else's");
  core::RunResult run = f.MoveTo({"x.txt", "taken.txt", "y.txt"});
  EXPECT_EQ(run.Done, 2);
  core::RunResult undo = f.Undo();
  EXPECT_EQ(undo.Total, 2);
  EXPECT_EQ(undo.Done, 2);
  EXPECT_EQ(undo.Failed, 0);
  EXPECT_EQ(f.dir.Read("a.txt"), "content of a.txt");
  EXPECT_EQ(f.dir.Read("c.txt"), "content of c.txt");
  EXPECT_EQ(f.dir.Read("taken.txt"), "someone else's");
  EXPECT_EQ(f.OldNames(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(f.entries.Status(0), Outcome::Restored);
  EXPECT_EQ(f.entries.Status(1), Outcome::None);
  EXPECT_EQ(f.entries.Status(2), Outcome::Restored);
}

TEST(UndoTest, FullUndoRestoresAndTurnsItselfOff) {
  Fixture f({"a.txt"});
  f.session.Run();
  core::RunResult undo = f.session.Undo();
  EXPECT_EQ(undo.Done, undo.Total);
  EXPECT_TRUE(f.dir.Exists("a.txt"));
  EXPECT_FALSE(f.session.Commands().Undo);
}

TEST(UndoTest, ChangedListTouchesOnlyFilesTheRunRenamed) {
  TableFixture f({"a.txt", "b.txt", "c.txt"});
  f.MoveTo({"A.txt", "B.txt", "C.txt"});
  // Remove the middle entry and add a file the run never saw.
  f.entries.Remove({false, true});
  f.dir.Write("new.txt", "new");
  f.entries.Append(f.entries.InternDirectory(f.dir.Path()), {"new.txt"});
  core::RunResult undo = f.Undo();
  EXPECT_EQ(undo.Total, 3);
  EXPECT_EQ(undo.Done, 3);
  // The removed entry's file is back too; the added one is untouched and unmarked.
  EXPECT_EQ(f.dir.Read("b.txt"), "content of b.txt");
  EXPECT_TRUE(f.dir.Exists("new.txt"));
  EXPECT_EQ(f.OldNames(), (std::vector<std::string>{"a.txt", "c.txt", "new.txt"}));
  EXPECT_EQ(f.entries.Status(1), Outcome::Restored);
  EXPECT_EQ(f.entries.Status(2), Outcome::None);
}

TEST(UndoTest, FileMovedAwaySinceTheRunIsNotTouched) {
  TableFixture f({"a.txt"});
  f.MoveTo({"b.txt"});
  // Another program put a new a.txt in place; undo must not replace it.
  f.dir.Write("a.txt", "someone else's");
  core::RunResult undo = f.Undo();
  EXPECT_EQ(undo.Done, 0);
  EXPECT_EQ(f.dir.Read("a.txt"), "someone else's");
  EXPECT_EQ(f.dir.Read("b.txt"), "content of a.txt");
}

// Several directories of one list: each has a 3-cycle, a swap and a chain in names of
// every width, and the run may work on the directories side by side. Every file must
// end under its new name with its own content, the progress must climb to the total,
// and undo must bring every name back.
struct ManyDirectories {
  static constexpr int kDirectories = 9;
  // From names to new names: a 3-cycle, a swap and a chain into a free name.
  const std::vector<std::pair<std::string, std::string>> moves = {
      {"中.txt", "한.txt"}, {"한.txt", "😀.txt"}, {"😀.txt", "中.txt"}, {"a", "b"},
      {"b", "a"},           {"1", "2"},          {"2", "3"}};
  std::vector<std::unique_ptr<TempDir>> dirs;
  core::EntryTable entries;
  core::UndoRecord record;

  ManyDirectories() {
    for (int d = 0; d < kDirectories; ++d) {
      TempDir& dir = *dirs.emplace_back(std::make_unique<TempDir>());
      std::vector<std::string> names;
      for (const auto& [from, to] : moves) {
        dir.Write(from, std::to_string(d) + from);
        names.push_back(text::Literal(from));
      }
      entries.Append(entries.InternDirectory(dir.Path()), std::move(names));
    }
  }
  text::TextList Targets() const {
    text::TextList targets;
    for (int d = 0; d < kDirectories; ++d) {
      for (const auto& move : moves) targets.push_back(text::Literal(move.second));
    }
    return targets;
  }
  // Whether every file of directory d is where `moved` says, by its content.
  void ExpectFiles(int d, const std::vector<bool>& moved) const {
    for (std::size_t m = 0; m < moves.size(); ++m) {
      const auto& [from, to] = moves[m];
      const std::string& name = moved[m] ? to : from;
      EXPECT_EQ(dirs[d]->Read(name), std::to_string(d) + from) << d << " " << from;
    }
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(dirs[d]->Path())) {
      ++count;
    }
    EXPECT_EQ(count, moves.size()) << "no temporary name is left";
  }
};

TEST(RenameRunTest, ARunOverManyDirectoriesEndsAsOneDirectoryAtATimeWould) {
  ManyDirectories f;
  std::vector<int> seen;
  core::RunResult result = core::RenameEntries(f.entries, f.Targets(), f.record,
                                               [&](int done, int) { seen.push_back(done); });
  EXPECT_EQ(result.Done, f.entries.Count());
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), f.entries.Count());
  std::vector<bool> all(f.moves.size(), true), none(f.moves.size(), false);
  for (int d = 0; d < ManyDirectories::kDirectories; ++d) f.ExpectFiles(d, all);
  core::RunResult undo = core::UndoRenames(f.entries, f.record, nullptr);
  EXPECT_EQ(undo.Done, f.entries.Count());
  for (int d = 0; d < ManyDirectories::kDirectories; ++d) f.ExpectFiles(d, none);
}

TEST(RenameRunTest, ACancelAcrossDirectoriesLeavesEachGroupWholeAndTheRowsTrue) {
  // Cancelled at the first progress report, and before the run at all: the groups
  // made are whole (a cycle all or nothing), the rows say which, and undo restores.
  for (bool before : {false, true}) {
    SCOPED_TRACE(before ? "cancelled before" : "cancelled at the first report");
    ManyDirectories f;
    std::atomic<bool> cancel{before};
    core::RunControl control;
    control.Cancel = &cancel;
    core::RunResult result = core::RenameEntries(
        f.entries, f.Targets(), f.record, [&](int, int) { cancel.store(true); }, control);
    int row = 0;
    int renamed = 0;
    for (int d = 0; d < ManyDirectories::kDirectories; ++d) {
      std::vector<bool> moved;
      for (std::size_t m = 0; m < f.moves.size(); ++m, ++row) {
        Outcome status = f.entries.Status(row);
        EXPECT_TRUE(status == Outcome::Renamed || status == Outcome::NotRun) << row;
        moved.push_back(status == Outcome::Renamed);
        renamed += status == Outcome::Renamed;
      }
      // The cycle (rows 0-2) and the swap (rows 3-4) move together or not at all.
      EXPECT_EQ(moved[0], moved[1]);
      EXPECT_EQ(moved[1], moved[2]);
      EXPECT_EQ(moved[3], moved[4]);
      f.ExpectFiles(d, moved);
    }
    EXPECT_EQ(result.Done, renamed);
    if (before) {
      EXPECT_EQ(renamed, 0);
    }
    EXPECT_EQ(result.Cancelled, renamed < f.entries.Count());
    EXPECT_EQ(result.Failed, 0);
    core::UndoRenames(f.entries, f.record, nullptr);
    std::vector<bool> none(f.moves.size(), false);
    for (int d = 0; d < ManyDirectories::kDirectories; ++d) f.ExpectFiles(d, none);
  }
}

TEST(RenameRunTest, FilesOfAFolderAndOfItsSubfoldersEndAsIfMovedInTurn) {
  // No folder moves, so the directories may be worked on side by side although they
  // lie inside one another: each one's swap and chain end as planned.
  TempDir root;
  const std::vector<std::string> folders = {"", "中/", "中/한/", "中/한/😀/"};
  core::EntryTable entries;
  text::TextList targets;
  for (const std::string& folder : folders) {
    std::filesystem::create_directories(root.Path() + folder);
    for (const char* name : {"1", "2", "3"}) root.Write(folder + name, folder + name);
    entries.Append(entries.InternDirectory(text::Literal(root.Path() + folder)), {"1", "2", "3"});
    // 1 and 2 swap, 3 moves to a free name.
    for (const char* target : {"2", "1", "4"}) targets.push_back(target);
  }
  core::UndoRecord record;
  core::RunResult result = core::RenameEntries(entries, std::move(targets), record, nullptr);
  EXPECT_EQ(result.Done, entries.Count());
  for (const std::string& folder : folders) {
    EXPECT_EQ(root.Read(folder + "2"), folder + "1");
    EXPECT_EQ(root.Read(folder + "1"), folder + "2");
    EXPECT_EQ(root.Read(folder + "4"), folder + "3");
  }
  EXPECT_EQ(core::UndoRenames(entries, record, nullptr).Done, entries.Count());
  for (const std::string& folder : folders) {
    for (const char* name : {"1", "2", "3"}) EXPECT_EQ(root.Read(folder + name), folder + name);
  }
}

}  // namespace
