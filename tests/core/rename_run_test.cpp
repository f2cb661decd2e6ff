#include "core/rename_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
struct TableFixture {
  TempDir dir;
  core::EntryTable entries;
  core::UndoRecord record;

  explicit TableFixture(const std::vector<std::string>& names) {
    for (const auto& name : names) dir.Write(name, "content of " + name);
    entries.Append(entries.InternDirectory(dir.Path()), std::vector<std::string>(names));
  }
  core::RunResult MoveTo(std::vector<std::string> newNames) {
    return core::MoveToNewNames(entries, std::move(newNames), record, nullptr);
  }
  core::RunResult Undo() { return core::MoveBack(entries, record, nullptr); }
  std::vector<std::string> OldNames() {
    std::vector<std::string> names;
    for (int i = 0; i < entries.Count(); ++i) names.push_back(entries.OldName(i));
    return names;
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
  // The new-name column is not rewritten by a successful run.
  EXPECT_EQ(f.Entries().NewName(0), "");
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

TEST(RenameRunTest, ChainInListOrderFailsFirstLink) {
  TableFixture f({"a.txt", "b.txt"});
  core::RunResult result = f.MoveTo({"b.txt", "c.txt"});
  EXPECT_EQ(result.Done, 1);
  EXPECT_EQ(f.entries.Status(0), Outcome::RenameFailed);
  EXPECT_EQ(f.entries.Status(1), Outcome::Renamed);
  EXPECT_EQ(f.dir.Read("a.txt"), "content of a.txt");
  EXPECT_EQ(f.dir.Read("c.txt"), "content of b.txt");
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

TEST(UndoTest, UndoAfterPartlyFailedRunKeepsTheFailureCount) {
  TableFixture f({"a.txt", "b.txt", "c.txt"});
  core::RunResult run = f.MoveTo({"x.txt", "c.txt", "y.txt"});
  EXPECT_EQ(run.Done, 2);
  core::RunResult undo = f.Undo();
  EXPECT_EQ(undo.Total, 3);
  EXPECT_EQ(undo.Done, 2);
  EXPECT_EQ(f.dir.Read("a.txt"), "content of a.txt");
  EXPECT_EQ(f.dir.Read("c.txt"), "content of c.txt");
  EXPECT_EQ(f.OldNames(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(f.entries.Status(0), Outcome::Restored);
  EXPECT_EQ(f.entries.Status(1), Outcome::RestoreFailed);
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

}  // namespace
