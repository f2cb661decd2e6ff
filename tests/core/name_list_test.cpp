// The names-list rule: lists one name a line and CSV pairs as read from files, the
// names and marks they give entries, what they report, and runs on real files.
#include "core/name_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/session.h"
#include "core/session_support.h"
#include "support/temp_dir.h"
#include "text/encoding.h"

namespace {

using core::Conflict;
using core::ListForm;

// Turns internal text back into UTF-8 so the expected names below can be written as UTF-8
// literals.
std::string Utf8(std::string_view internal) {
  return text::ToUtf8Lossy(internal);
}

// Names with the lines they stand on, as UTF-8.
using Lines = std::vector<std::pair<std::string, std::uint32_t>>;

// Pairs each name with its 1-based line in the list text.
Lines LinesOf(const std::vector<core::ListedName>& names) {
  Lines lines;
  for (const core::ListedName& name : names) lines.emplace_back(Utf8(name.Name), name.Line);
  return lines;
}

// Line numbers count every physical line, and a CR before an LF is dropped. An empty line inside
// the list is a name, while trailing empty lines are not. Size counts that inner empty name too.
TEST(NameListTest, EachLineIsOneNameInOrder) {
  struct Case {
    const char* what;
    std::string text;
    Lines expected;
  } cases[] = {
      {"LF",
       "a.txt\n中文.txt\n한글.txt\n😀.txt\n",
       {{"a.txt", 1}, {"中文.txt", 2}, {"한글.txt", 3}, {"😀.txt", 4}}},
      {"CRLF", "a.txt\r\n中文.txt\r\n", {{"a.txt", 1}, {"中文.txt", 2}}},
      {"no line end at the end", "a\n한글😀", {{"a", 1}, {"한글😀", 2}}},
      {"an empty line between names is an empty name",
       "a\n\r\n中\n",
       {{"a", 1}, {"", 2}, {"中", 3}}},
      {"empty lines at the end are no names", "a\n\n\r\n\n", {{"a", 1}}},
      {"spaces belong to the name", " a b \n", {{" a b ", 1}}},
      {"a comma is part of the name", "a,b.txt\n", {{"a,b.txt", 1}}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    // FromLines takes internal text, hence the Literal conversion of each UTF-8 case.
    core::NameList list = core::NameList::FromLines(text::Literal(c.text));
    EXPECT_EQ(list.Form(), ListForm::Lines) << c.what;
    EXPECT_EQ(LinesOf(list.Names()), c.expected) << c.what;
    EXPECT_EQ(list.Size(), c.expected.size()) << c.what;
  }
}

TEST(NameListTest, PairsAreReadAsCsv) {
  using Pairs = std::vector<std::tuple<std::string, std::string, std::uint32_t>>;
  struct Case {
    const char* what;
    std::string text;
    Pairs pairs;
    Lines repeated;
    std::vector<std::uint32_t> badRows;
  } cases[] = {
      {"plain rows, CRLF",
       "a.txt,中文.txt\r\n한글.txt,😀.txt\r\n",
       {{"a.txt", "中文.txt", 1}, {"한글.txt", "😀.txt", 2}},
       {},
       {}},
      {"quotes hold commas and quotes",
       "\"a,b.txt\",\"说\"\"好\"\".txt\"\n",
       {{"a,b.txt", "说\"好\".txt", 1}},
       {},
       {}},
      {"a quoted line break counts as a line",
       "\"x\ny\",z\nw,v\r\n",
       {{"x\ny", "z", 1}, {"w", "v", 3}},
       {},
       {}},
      {"a CR ends a row only before its line feed",
       "\"中.txt\",\"😀.txt\"\r\n\"a\"\r,b\nx\ry,한\r\n",
       {{"中.txt", "😀.txt", 1}, {"x\ry", "한", 3}},
       {},
       {2}},
      {"empty rows are skipped", "\n\r\na,b\n\n", {{"a", "b", 3}}, {}, {}},
      {"the first pair of an old name counts",
       "한,1\n한,2\nb,3\n한,1\n",
       {{"한", "1", 1}, {"b", "3", 3}},
       {{"한", 2}, {"한", 4}},
       {}},
      {"an empty new name is kept (it cannot be given)", "a,\n", {{"a", "", 1}}, {}, {}},
      {"rows that are not two fields",
       "one\na,b,c\n\"q\"x,y\nok,fine\n\"open,never closed\nlost,row\n",
       {{"ok", "fine", 4}},
       {},
       {1, 2, 3, 5}},
  };
  for (const Case& c : cases) {
    core::NameList list = core::NameList::FromPairs(text::Literal(c.text));
    EXPECT_EQ(list.Form(), ListForm::Pairs) << c.what;
    Pairs pairs;
    for (const core::NamePair& pair : list.Pairs()) {
      pairs.emplace_back(Utf8(pair.Old), Utf8(pair.New), pair.Line);
    }
    EXPECT_EQ(pairs, c.pairs) << c.what;
    EXPECT_EQ(LinesOf(list.Repeated()), c.repeated) << c.what;
    EXPECT_EQ(list.BadRows(), c.badRows) << c.what;
    // Find returns the kept pair for each old name, so a repeated name yields the first pair's new
    // name.
    for (const core::NamePair& pair : list.Pairs()) {
      const core::NamePair* found = list.Find(pair.Old);
      ASSERT_NE(found, nullptr) << c.what;
      EXPECT_EQ(found->New, pair.New) << c.what;
    }
  }
  // Find looks only at old names, and "b" is a new name here.
  EXPECT_EQ(core::NameList::FromPairs("a,b\n").Find("b"), nullptr);
}

// A leading BOM is dropped, and bytes that do not read as UTF-8 are taken as the GB18030 internal
// text. Bytes that fail both readings give NotText and no list.
TEST(NameListTest, TheFileIsUtf8OrGbk) {
  const std::string names = text::Literal("中文.txt\n한글😀.txt\n");
  const std::string utf8 = "中文.txt\n한글😀.txt\n";
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"UTF-8", utf8},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" + utf8},
      // The internal text is GB18030, GBK's superset: the bytes a Chinese editor saves.
      {"GBK", names},
  };
  for (const Case& c : cases) {
    core::ListLoad load = core::ParseNameList(c.bytes, ListForm::Lines);
    ASSERT_NE(load.List, nullptr) << c.what;
    EXPECT_EQ(load.Error, core::ListLoadError::None);
    EXPECT_EQ(LinesOf(load.List->Names()), (Lines{{"中文.txt", 1}, {"한글😀.txt", 2}})) << c.what;
  }
  core::ListLoad broken = core::ParseNameList("a\n\x80\xFF\n", ListForm::Pairs);
  EXPECT_EQ(broken.List, nullptr);
  EXPECT_EQ(broken.Error, core::ListLoadError::NotText);
}

// A missing file and a directory both count as Unreadable. A list is returned only when the error
// is None.
TEST(NameListTest, LoadingSaysWhyAFileCannotBeUsed) {
  TempDir dir;
  dir.Write("list.csv", "a.txt,b.txt\n");
  dir.Write("binary", std::string("\x80\x80\xFF", 3));
  ASSERT_EQ(mkdir((dir.Path() + "folder").c_str(), 0755), 0);
  struct Case {
    std::string name;
    core::ListLoadError error;
  } cases[] = {
      {"list.csv", core::ListLoadError::None},
      {"missing.txt", core::ListLoadError::Unreadable},
      {"folder", core::ListLoadError::Unreadable},
      {"binary", core::ListLoadError::NotText},
  };
  for (const Case& c : cases) {
    core::ListLoad load = core::LoadNameList(dir.Path() + c.name, ListForm::Pairs);
    EXPECT_EQ(load.Error, c.error) << c.name;
    EXPECT_EQ(load.List != nullptr, c.error == core::ListLoadError::None) << c.name;
  }
}

// Builds a list-tab rule from UTF-8 bytes. If parsing fails, the rule's list stays null.
core::RuleInputs ListRule(ListForm form, const std::string& utf8) {
  core::RuleInputs rule;
  rule.Tab = core::RuleTab::List;
  core::ListLoad load = core::ParseNameList(utf8, form);
  rule.List.List = std::move(load.List);
  return rule;
}

struct Shown {
  std::vector<std::string> NewNames;
  std::vector<Conflict> Marks;
};

// Collects each row's new name, as UTF-8, and its mark, in row order.
Shown ShownOf(const core::Session& session) {
  Shown shown;
  for (int i = 0; i < session.Count(); ++i) {
    shown.NewNames.push_back(Utf8(session.Entries().NewName(i)));
    shown.Marks.push_back(session.Entries().Mark(i));
  }
  return shown;
}

std::vector<std::string> InternalNames(const std::vector<std::string>& utf8) {
  std::vector<std::string> names;
  for (const std::string& name : utf8) names.push_back(text::Literal(name));
  return names;
}

// In the lines form, line i names entry i. An empty line, a name containing '/', and a repeat of
// an earlier name are still shown but marked, and the repeat is marked Duplicate on its later
// entry only. The report counts all five lines as names and finds none unused, because every line
// reached an entry. It counts the two entries past the list as unnamed.
TEST(ListRuleSessionTest, NamesGoToEntriesInOrderAndWhatCannotBeGivenIsMarked) {
  core::Session session;
  session.AddNames("/nowhere/", InternalNames({"a.txt", "中.txt", "한.txt", "😀.txt", "e.txt",
                                               "f.txt", "g.txt"}));
  session.SetPreviewOptions(coretest::AutoPreview(10));
  // Line 2 is empty, line 3 holds a '/', line 4 repeats line 1: none of them can be
  // given; entries 5 and 6 are past the list.
  session.SetRule(ListRule(ListForm::Lines, "新名.txt\n\n目录/名\n新名.txt\n사진 😀.txt\n"));
  Shown shown = ShownOf(session);
  EXPECT_EQ(shown.NewNames, (std::vector<std::string>{"新名.txt", "", "目录/名", "新名.txt",
                                                      "사진 😀.txt", "", ""}));
  EXPECT_EQ(shown.Marks,
            (std::vector<Conflict>{Conflict::None, Conflict::Invalid, Conflict::Invalid,
                                   Conflict::Duplicate, Conflict::None, Conflict::NotListed,
                                   Conflict::NotListed}));

  core::ListReport report = core::CheckNameList(*session.Rule().List.List, session.Entries());
  EXPECT_EQ(report.Names, 5u);
  EXPECT_TRUE(report.Unused.empty());
  EXPECT_EQ(report.Unnamed, 2);
}

TEST(ListRuleSessionTest, NamesPastTheLastEntryAreReportedWithTheirLines) {
  core::Session session;
  session.AddNames("/nowhere/", InternalNames({"1.txt", "2.txt"}));
  session.SetPreviewOptions(coretest::AutoPreview(10));
  session.SetRule(ListRule(ListForm::Lines, "一.txt\r\n二.txt\r\n셋.txt\r\n\r\n😀.txt\r\n"));
  EXPECT_EQ(ShownOf(session).Marks, std::vector<Conflict>(2, Conflict::None));
  core::ListReport report = core::CheckNameList(*session.Rule().List.List, session.Entries());
  EXPECT_EQ(report.Names, 5u);
  EXPECT_EQ(LinesOf(report.Unused), (Lines{{"셋.txt", 3}, {"", 4}, {"😀.txt", 5}}));
  EXPECT_EQ(report.Unnamed, 0);
}

TEST(ListRuleSessionTest, PairsNameEntriesByTheirOldNames) {
  core::Session session;
  session.AddNames("/nowhere/",
                   InternalNames({"照片1.jpg", "사진.jpg", "😀.png", "x.txt", "照片1.JPG"}));
  session.SetPreviewOptions(coretest::AutoPreview(10));
  session.SetRule(ListRule(ListForm::Pairs,
                           "照片1.jpg,旅行-1.jpg\n"
                           "사진.jpg,여행.jpg\n"
                           "missing.jpg,m.jpg\n"
                           "😀.png,\"smile, 笑.png\"\n"
                           "😀.png,other.png\n"
                           "broken\n"));
  Shown shown = ShownOf(session);
  // Names are matched as they are spelled: 照片1.JPG is another name.
  EXPECT_EQ(shown.NewNames,
            (std::vector<std::string>{"旅行-1.jpg", "여행.jpg", "smile, 笑.png", "", ""}));
  EXPECT_EQ(shown.Marks, (std::vector<Conflict>{Conflict::None, Conflict::None, Conflict::None,
                                                Conflict::NotListed, Conflict::NotListed}));
  core::ListReport report = core::CheckNameList(*session.Rule().List.List, session.Entries());
  EXPECT_EQ(report.Names, 4u);
  EXPECT_EQ(LinesOf(report.Unused), (Lines{{"missing.jpg", 3}}));
  EXPECT_EQ(LinesOf(report.Repeated), (Lines{{"😀.png", 5}}));
  EXPECT_EQ(report.BadRows, (std::vector<std::uint32_t>{6}));
  EXPECT_EQ(report.Unnamed, 2);
}

// A list-tab rule with no list loaded marks every entry NotListed.
TEST(ListRuleSessionTest, WithoutAListNoEntryIsNamed) {
  core::Session session;
  session.AddNames("/nowhere/", InternalNames({"a.txt", "中.txt"}));
  session.SetPreviewOptions(coretest::AutoPreview(10));
  core::RuleInputs rule;
  rule.Tab = core::RuleTab::List;
  session.SetRule(rule);
  EXPECT_EQ(ShownOf(session).Marks, std::vector<Conflict>(2, Conflict::NotListed));
}

// A thousand files named by a list, as a user would: the directory added, the list
// read from a file, the preview's marks, the run and its undo.
class ThousandFilesTest : public ::testing::Test {
 protected:
  static constexpr int kFiles = 1000;
  const std::vector<std::string> kWords = {"文件", "사진", "😀", "file"};

  void SetUp() override {
    // Each file holds its own index, so reading a new name back shows which old file it came from.
    for (int i = 0; i < kFiles; ++i) dir_.Write(OldName(i), std::to_string(i));
  }
  std::string OldName(int i) const { return "旧 " + std::to_string(i) + ".txt"; }
  // Cycles through four words in different scripts, so the thousand names mix Chinese, Korean,
  // emoji and ASCII.
  std::string NewName(int i) const { return kWords[i % 4] + "-" + std::to_string(i) + ".txt"; }
  // The files come in natural order (旧 2 before 旧 10), the list's order.
  std::string ListOf(int count, const std::string& start, const std::string& lineEnd) const {
    // start goes before the first name (a BOM in one test), and every name, the last included,
    // ends with lineEnd.
    std::string list = start;
    for (int i = 0; i < count; ++i) list += NewName(i) + lineEnd;
    return list;
  }

  core::Session session_;
  TempDir dir_;
  TempDir listDir_;
};

TEST_F(ThousandFilesTest, AListRenamesEveryFileAndTheUndoTakesItBack) {
  std::string listPath = listDir_.Write("names.txt", ListOf(kFiles, "\xEF\xBB\xBF", "\n"));
  // The directory is added whole. Its natural order matches the list, so name i lands on file i,
  // which the content check after the run confirms.
  session_.AddPaths({dir_.Path()});
  ASSERT_EQ(session_.Count(), kFiles);
  core::RuleInputs rule;
  rule.Tab = core::RuleTab::List;
  core::ListLoad load = core::LoadNameList(text::Literal(listPath), ListForm::Lines);
  ASSERT_NE(load.List, nullptr);
  rule.List.List = load.List;
  session_.SetRule(rule);
  session_.Preview();
  // A BOM-prefixed UTF-8 list with LF line ends gives no marks at all.
  EXPECT_EQ(session_.Entries().MarkCount(), 0);
  EXPECT_EQ(Utf8(session_.Entries().NewName(2)), NewName(2));

  core::RunResult result = session_.Run();
  EXPECT_EQ(result.Done, kFiles);
  for (int i = 0; i < kFiles; ++i) {
    ASSERT_FALSE(dir_.Exists(OldName(i))) << i;
    ASSERT_EQ(dir_.Read(NewName(i)), std::to_string(i)) << NewName(i);
  }
  // The undo brings back every old name with its own content.
  core::RunResult undone = session_.Undo();
  EXPECT_EQ(undone.Done, kFiles);
  for (int i = 0; i < kFiles; ++i) ASSERT_EQ(dir_.Read(OldName(i)), std::to_string(i)) << i;
}

TEST_F(ThousandFilesTest, FilesPastAShortListKeepTheirNames) {
  constexpr int kNames = kFiles - 3;
  std::string listPath = listDir_.Write("names.txt", ListOf(kNames, "", "\r\n"));
  session_.AddPaths({dir_.Path()});
  core::RuleInputs rule;
  rule.Tab = core::RuleTab::List;
  rule.List.List = core::LoadNameList(text::Literal(listPath), ListForm::Lines).List;
  ASSERT_NE(rule.List.List, nullptr);
  session_.SetRule(rule);
  session_.Preview();
  // With the list three names short, the last three entries are NotListed. The run counts them as
  // failed and leaves their old names in place.
  EXPECT_EQ(session_.Entries().MarkCount(), 3);
  for (int i = 0; i < kFiles; ++i) {
    ASSERT_EQ(session_.Entries().Mark(i), i < kNames ? Conflict::None : Conflict::NotListed) << i;
  }
  core::RunResult result = session_.Run();
  EXPECT_EQ(result.Done, kNames);
  EXPECT_EQ(result.Failed, 3);
  for (int i = 0; i < kFiles; ++i) {
    ASSERT_EQ(dir_.Read(i < kNames ? NewName(i) : OldName(i)), std::to_string(i)) << i;
  }
}

}  // namespace
