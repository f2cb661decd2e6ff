#include "core/journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <tuple>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "text/encoding.h"

namespace {

using core::Journal;
using core::JournalKind;

// Names with Chinese, four-byte characters, and the tab, newline and backslash that
// the journal escapes.
Journal Sample(JournalKind kind) {
  Journal journal;
  journal.Kind = kind;
  journal.Time = 1765000000;
  journal.Directories = {"/music/", text::Literal("/照片/한\t😀/")};
  journal.AddGroup(true, text::Literal("临时\\~1"));
  journal.AddMove({0, 64769, 42}, text::Literal("歌.mp3"), text::Literal("한😀.mp3"));
  journal.AddMove({0, 64769, 43}, "a\nb.mp3", text::Literal("歌.mp3"));
  journal.AddGroup(false, "");
  journal.AddMove({1, 2049, 0}, text::Literal("😀\\.jpg"), "plain.jpg");
  return journal;
}

auto GroupFields(const core::JournalGroup& g) {
  return std::make_tuple(g.Begin, g.End, g.Cycle);
}
auto MoveFields(const core::JournalMove& m) {
  return std::make_tuple(m.Directory, m.Device, m.Inode);
}
std::vector<std::string> Texts(const text::TextList& list) {
  return {list.begin(), list.end()};
}
// The journal's text, its pieces joined.
std::string TextOf(const Journal& journal) {
  std::string text;
  EXPECT_TRUE(core::FormatJournal(journal, nullptr, [&](std::string_view piece) {
    text += piece;
    return true;
  }));
  return text;
}

template <typename T, typename Fields>
auto EachOf(const std::vector<T>& items, Fields fields) {
  std::vector<decltype(fields(T{}))> out;
  for (const T& item : items) out.push_back(fields(item));
  return out;
}

void ExpectSame(const Journal& read, const Journal& written) {
  EXPECT_EQ(read.Kind, written.Kind);
  EXPECT_EQ(read.Time, written.Time);
  EXPECT_EQ(read.Directories, written.Directories);
  EXPECT_EQ(EachOf(read.Groups, GroupFields), EachOf(written.Groups, GroupFields));
  EXPECT_EQ(EachOf(read.Moves, MoveFields), EachOf(written.Moves, MoveFields));
  EXPECT_EQ(Texts(read.Names), Texts(written.Names));
  EXPECT_EQ(Texts(read.Temps), Texts(written.Temps));
}

TEST(JournalTest, ReadsBackWhatItWrites) {
  for (JournalKind kind : {JournalKind::Run, JournalKind::Undo, JournalKind::Recovery}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const Journal written = Sample(kind);
    std::optional<Journal> read = core::ParseJournal(TextOf(written));
    ASSERT_TRUE(read);
    ExpectSame(*read, written);
    EXPECT_FALSE(read->Finished);
    EXPECT_FALSE(read->Undone);
  }
}

// A long run's journal goes to its file in pieces; read back, it is the plan whole,
// and a file that cannot take it leaves no journal behind.
TEST(JournalStoreTest, KeepsALongPlanWhole) {
  TempDir dir;
  core::JournalStore store(text::Literal(dir.Path() + "/journals/"));
  Journal written = Sample(JournalKind::Run);
  const std::string names[] = {"a.txt", text::Literal("歌 한😀.mp3")};
  for (std::uint32_t k = 0; k < 40000; ++k) {
    written.AddGroup(false, "");
    written.AddMove({1, 2049, k}, names[k % 2] + std::to_string(k),
                    std::to_string(k) + names[1 - k % 2]);
  }
  ASSERT_GT(TextOf(written).size(), std::size_t{1} << 20);
  ASSERT_TRUE(store.Begin(written));
  std::vector<Journal> kept = store.All();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].Path, written.Path);
  ExpectSame(kept[0], written);

  Journal refused = written;
  refused.Path.clear();
  EXPECT_FALSE(WithFileSizeLimit(1 << 20, [&] { return store.Begin(refused); }));
  EXPECT_TRUE(refused.Path.empty());
  // No file cut short is left to read as a run that did not finish.
  auto files = std::filesystem::directory_iterator(dir.Path() + "/journals/");
  EXPECT_EQ(std::distance(begin(files), end(files)), 1);
}

// What follows the plan is appended without a sync: the marks count, and a last line
// cut short or garbled by a crash is no reason to lose the plan.
TEST(JournalTest, MarksAfterThePlan) {
  const std::string plan = TextOf(Sample(JournalKind::Run));
  struct Case {
    std::string After;
    bool Finished;
    bool Undone;
  } cases[] = {
      {"finished\n", true, false},
      {"finished\nundone\n", true, true},
      {"finished\nund", true, false},
      {"fin\xD6\n", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.After);
    std::optional<Journal> read = core::ParseJournal(plan + c.After);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Finished, c.Finished);
    EXPECT_EQ(read->Undone, c.Undone);
  }
}

// A plan that cannot be trusted whole is no journal: recovery must not act on half
// of it.
TEST(JournalTest, RefusesABrokenPlan) {
  const std::string head = "corvane-journal 1\nkind\trun\ntime\t5\ndir\t/d/\n";
  const std::string group = "group\tchain\t\n";
  const std::string zhong = "\xE6\xAD\x8C";  // 歌 in UTF-8, as the journal stores names
  const std::string cases[] = {
      head + group + "move\t0\ta\t" + zhong + "\t1\t2\n",       // cut short before the end
      head + "move\t0\ta\tb\t1\t2\nend\n",                      // a move outside any group
      head + group + "move\t1\ta\t" + zhong + "\t1\t2\nend\n",  // no such directory
      head + group + "move\t0\ta\tb\t1\tx2\nend\n",             // an inode that is no number
      head + group + "move\t0\ta\\\tb\t1\t2\nend\n",            // a name ending in a lone escape
      head + "time\t\xF0\x9F\x98\x80\n" + group + "end\n",      // a time that is no number
      head + "size\t5\n" + group + "end\n",                     // a line of no known kind
      "corvane-journal 2\nkind\trun\nend\n",                    // another format
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    EXPECT_FALSE(core::ParseJournal(bytes).has_value());
  }
}

}  // namespace
