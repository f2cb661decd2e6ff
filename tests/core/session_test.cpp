// The session without files: its entries, the preview, removals and the states of
// the commands that follow them.
#include "core/session.h"

#include <gtest/gtest.h>

#include "core/session_support.h"
#include "text/encoding.h"

namespace {

using coretest::AutoPreview;
using coretest::NewNamesOf;
using coretest::Numbered;
using coretest::OldNamesOf;

// Counts the rows a preview filled, since a row that no preview has filled holds an empty new
// name.
int FilledNewNames(const core::Session& session) {
  int filled = 0;
  for (const std::string& name : NewNamesOf(session)) filled += !name.empty();
  return filled;
}

TEST(SessionEntriesTest, BatchesShareTheirDirectory) {
  core::Session session;
  // Non-ASCII names check that FullPath keeps the name's bytes after the shared directory.
  session.AddNames("/d/", {"a.txt", text::Literal("한글😀.txt")});
  session.AddNames("/e/", {"c.txt"});
  const core::EntryTable& entries = session.Entries();
  EXPECT_EQ(session.Count(), 3);
  EXPECT_EQ(entries.Directory(0), "/d/");
  EXPECT_EQ(entries.DirectoryIndex(0), entries.DirectoryIndex(1));
  EXPECT_EQ(entries.Directory(2), "/e/");
  EXPECT_EQ(entries.FullPath(1), "/d/" + text::Literal("한글😀.txt"));
  // Ids grow in the order entries were added.
  EXPECT_LT(entries.Id(0), entries.Id(1));
  EXPECT_EQ(NewNamesOf(session), std::vector<std::string>(3));
}

TEST(SessionEntriesTest, RemovingMovesLaterEntriesUpTogether) {
  core::Session session;
  session.AddNames("/d/", {"a", "b", "c"});
  session.SetPreviewOptions(AutoPreview());
  // The id is taken before the removal to show that it moves with its entry.
  std::uint64_t idC = session.Entries().Id(2);
  session.Remove({false, true});
  EXPECT_EQ(OldNamesOf(session), (std::vector<std::string>{"a", "c"}));
  // The automatic preview follows: c is the second entry now.
  EXPECT_EQ(NewNamesOf(session), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(session.Entries().Id(1), idC);
  // Rows moved, so the view must be rebuilt, not just redrawn.
  EXPECT_TRUE(session.TakeChanges().Reshaped);
}

TEST(SessionEntriesTest, ChangesNameTheDirtyRows) {
  core::Session session;
  session.AddNames("/d/", Numbered(20));
  // Discards the changes left by adding, so only those of the preview remain.
  session.TakeChanges();
  session.SetPreviewOptions(AutoPreview(3));
  core::ViewChanges changes = session.TakeChanges();
  EXPECT_FALSE(changes.Reshaped);
  EXPECT_EQ(changes.FirstDirty, 0);
  // AutoPreview(3) fills only rows 0 to 2, so those are the dirty rows.
  EXPECT_EQ(changes.LastDirty, 2);
  // TakeChanges empties what is pending, and -1 then means that no row is dirty.
  EXPECT_EQ(session.TakeChanges().FirstDirty, -1);
}

TEST(SessionRemovalTest, DeletingSelectedRowsKeepsTheOthersInOrder) {
  core::Session session;
  session.AddNames("/d/", Numbered(8));
  session.Run();  // no such files: every move fails, but the undo is enabled
  ASSERT_TRUE(session.Commands().Undo);
  std::vector<bool> selected(8);
  // Rows 2, 5 and 6 go, leaving 0, 1, 3, 4 and 7 in their old order.
  selected[2] = selected[5] = selected[6] = true;
  session.Remove(selected);
  EXPECT_EQ(OldNamesOf(session), (std::vector<std::string>{"0", "1", "3", "4", "7"}));
  EXPECT_TRUE(session.Commands().Undo) << "a list that is not empty keeps its commands";
  EXPECT_TRUE(session.Commands().Rename);
}

TEST(SessionRemovalTest, EmptyingTheListDisablesAllThreeCommands) {
  core::Session session;
  session.AddNames("/d/", Numbered(2));
  session.Run();
  session.Remove({true, true});
  // A default CommandStates has every command off.
  EXPECT_EQ(session.Commands(), core::CommandStates{});
  core::Session cleared;
  cleared.AddNames("/d/", Numbered(80));
  cleared.Run();
  // Clear after a run empties the list and the commands, and later adds work as usual.
  cleared.Clear();
  EXPECT_EQ(cleared.Count(), 0);
  EXPECT_EQ(cleared.Commands(), core::CommandStates{});
  cleared.AddNames("/d/", {"new"});
  EXPECT_EQ(OldNamesOf(cleared), std::vector<std::string>{"new"});
}

TEST(SessionRemovalTest, FilterEmptyingTheListKeepsUndo) {
  core::Session session;
  session.AddNames("/d/", {"a.txt"});
  session.Run();
  core::FilterInput input;
  input.Extension = "txt";
  EXPECT_EQ(session.Filter(input), core::FilterRefusal::None);
  EXPECT_EQ(session.Count(), 0);
  // The first member is the undo state, as the checks in these tests show, so the filter kept undo
  // on while the other two went off.
  EXPECT_EQ(session.Commands(), (core::CommandStates{true, false, false}));
}

TEST(SessionPreviewTest, OffOnlyThePreviewCommandShowsNames) {
  core::Session session;
  session.AddNames("/d/", Numbered(5, ".txt"));
  core::RuleInputs inputs;
  inputs.General.NamePrefix = "p";
  session.SetRule(inputs);
  // With automatic preview off, SetRule fills no new names.
  EXPECT_EQ(FilledNewNames(session), 0);
  session.Preview();
  EXPECT_EQ(FilledNewNames(session), 5);
  EXPECT_EQ(session.Entries().NewName(4), "p4.txt");
}

// With automatic preview off, whatever changes the list or the rule empties the
// names and marks the preview command showed: a run would give other names now.
TEST(SessionPreviewTest, OffEveryChangeEmptiesWhatThePreviewShowed) {
  // Each change pairs a name for failure messages with a captureless lambda held as a function
  // pointer.
  struct Change {
    const char* what;
    void (*apply)(core::Session&);
  };
  const Change changes[] = {
      {"remove a row", [](core::Session& s) { s.Remove({true}); }},
      {"add a batch", [](core::Session& s) { s.AddNames("/e/", {"x.txt"}); }},
      {"filter",
       [](core::Session& s) {
         core::FilterInput input;
         input.Extension = "mp3";
         // The result is ignored; only the emptied preview matters here.
         s.Filter(input);
       }},
      {"change the rule", [](core::Session& s) { s.SetRule({}); }},
      {"change the settings", [](core::Session& s) { s.SetPreviewOptions({}); }},
  };
  for (const Change& change : changes) {
    core::Session session;
    session.AddNames("/d/", {"a1.txt", "a2.txt", text::Literal("中文1.txt"),
                             text::Literal("한글😀1.txt"), "z.mp3"});
    core::RuleInputs inputs;
    inputs.Tab = core::RuleTab::Replace;
    inputs.Replace.FindText = "1";
    inputs.Replace.ReplaceText = "2";
    session.SetRule(inputs);
    session.Preview();
    ASSERT_EQ(session.Entries().NewName(0), "a2.txt") << change.what;
    // Replacing 1 with 2 turns a1.txt into a2.txt, a name that a2.txt already holds, so row 0 is
    // marked before the change.
    ASSERT_NE(session.Entries().Mark(0), core::Conflict::None) << change.what;
    change.apply(session);
    EXPECT_EQ(FilledNewNames(session), 0) << change.what;
    EXPECT_EQ(session.Entries().MarkCount(), 0) << change.what;
    // The preview command shows the names of the list as it is now.
    session.Preview();
    // Only "more than zero" is checked, because some changes leave fewer or different rows.
    EXPECT_GT(FilledNewNames(session), 0) << change.what;
  }
}

TEST(SessionPreviewTest, CountThenAllThenCountAgain) {
  core::Session session;
  session.AddNames("/d/", Numbered(25, ".txt"));
  session.SetPreviewOptions(AutoPreview());
  // 25 rows with a count of 10 fill rows 0 to 9.
  EXPECT_EQ(FilledNewNames(session), 10);
  EXPECT_EQ(session.Entries().NewName(9), "9.txt");
  // The preview command fills every row, whatever the count.
  session.Preview();
  EXPECT_EQ(FilledNewNames(session), 25);
  session.SetRule({});
  // A rule change runs the automatic preview again at its count, emptying rows 10 to 24.
  EXPECT_EQ(FilledNewNames(session), 10);
  EXPECT_EQ(session.Entries().NewName(10), "");
}

TEST(SessionPreviewTest, CountBeyondListAndPreviewAllSetting) {
  core::Session session;
  session.AddNames("/d/", Numbered(4));
  session.SetPreviewOptions(AutoPreview(10));
  // A count of 10 on 4 rows fills those 4.
  EXPECT_EQ(FilledNewNames(session), 4);
  core::Session longList;
  longList.AddNames("/d/", Numbered(30));
  longList.SetPreviewOptions(AutoPreview(3, true));
  // With all set, the count of 3 is ignored and every row is filled.
  EXPECT_EQ(FilledNewNames(longList), 30);
}

TEST(SessionPreviewTest, ZeroAndNegativeCountsPreviewNothing) {
  for (int count : {0, -3}) {
    core::Session session;
    session.AddNames("/d/", Numbered(5));
    session.SetPreviewOptions(AutoPreview());
    // This first fills all rows, so the zero result below shows that the new count emptied them.
    session.Preview();
    session.SetPreviewOptions(AutoPreview(count));
    EXPECT_EQ(FilledNewNames(session), 0) << count;
  }
}

TEST(SessionPreviewTest, AddingABatchPreviewsIt) {
  core::Session session;
  // Options set before any rows still apply to the batch added next.
  session.SetPreviewOptions(AutoPreview(3));
  session.AddNames("/d/", Numbered(5, ".txt"));
  EXPECT_EQ(FilledNewNames(session), 3);
  // Nothing has run yet, so undo is off while the other two commands are on.
  EXPECT_EQ(session.Commands(), (core::CommandStates{false, true, true}));
}

TEST(SessionPreviewTest, TabsPickTheirRule) {
  core::Session session;
  session.AddNames("/d/", {"f0.txt"});
  session.SetPreviewOptions(AutoPreview());
  core::RuleInputs inputs;
  inputs.Tab = core::RuleTab::Case;
  session.SetRule(inputs);
  EXPECT_EQ(session.Entries().NewName(0), "F0.TXT");
  inputs.Tab = core::RuleTab::Replace;
  inputs.Replace.FindText = "f";
  session.SetRule(inputs);
  EXPECT_EQ(session.Entries().NewName(0), "0.txt");
}

TEST(SessionPreviewTest, EmptyListStaysEmpty) {
  core::Session session;
  session.SetPreviewOptions(AutoPreview());
  session.Preview();
  EXPECT_EQ(session.Count(), 0);
  EXPECT_EQ(session.Commands(), core::CommandStates{});
}

TEST(SessionPreviewTest, HundredThousandEntries) {
  core::Session session;
  std::vector<std::string> names;
  for (int i = 0; i < 100000; ++i) names.push_back("f" + std::to_string(i) + ".txt");
  session.AddNames("/d/", names);
  session.SetPreviewOptions(AutoPreview());
  session.Preview();
  EXPECT_EQ(session.Entries().NewName(99999), "99999.txt");
  std::vector<bool> half(100000);
  // Even indices are removed, so 50000 rows remain, starting with f1.txt.
  for (int i = 0; i < 100000; i += 2) half[i] = true;
  session.Remove(half);
  EXPECT_EQ(session.Count(), 50000);
  EXPECT_EQ(session.Entries().OldName(0), "f1.txt");
}

}  // namespace
