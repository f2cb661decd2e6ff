/*
 * Runs each filter through a fresh Session: the names are added in one directory, Session::Filter
 * applies the input and returns a refusal, and the old names that remain are compared. The cases
 * show that extension and content matching ignore letter case, that an extension is only the part
 * after the last dot, and that content matches whole characters.
 */
#include "core/filter.h"

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/session_support.h"
#include "text/encoding.h"

namespace {

using core::FilterInput;

std::vector<std::string> Filter(const std::vector<std::string>& names, const FilterInput& input,
                                core::FilterRefusal* refusal = nullptr) {
  core::Session session;
  session.AddNames("/d/", names);
  // The refusal is handed back only when the caller asks for it.
  core::FilterRefusal said = session.Filter(input);
  if (refusal) *refusal = said;
  return coretest::OldNamesOf(session);
}

using Op = core::FilterOperation;

// Extension matching relies on the default input, which ByContent has to switch off.
FilterInput ByExtension(Op operation, const std::string& ext) {
  FilterInput input;
  input.Operation = operation;
  input.Extension = ext;
  return input;
}

// Extension matching is turned off, so only the content decides.
FilterInput ByContent(Op operation, const std::string& content) {
  FilterInput input;
  input.Operation = operation;
  input.ByExtension = false;
  input.ByContent = true;
  input.Content = content;
  return input;
}

// b.mp3 contains B.M in another case and is the only name that content deletes.
TEST(FilterTest, DeleteOrKeepByExtensionOrContent) {
  const std::vector<std::string> names = {"a.MP3", "b.mp3", "c.txt", "d"};
  struct Case {
    FilterInput input;
    std::vector<std::string> expected;
  } cases[] = {
      {ByExtension(Op::Delete, "mp3"), {"c.txt", "d"}},
      {ByExtension(Op::Keep, "mp3"), {"a.MP3", "b.mp3"}},
      {ByExtension(Op::Keep, "txt"), {"c.txt"}},  // no extension never matches
      {ByExtension(Op::Delete, ".mp3"), names},   // the dot is compared too
      {ByContent(Op::Delete, "B.M"), {"a.MP3", "c.txt", "d"}},
      {ByContent(Op::Keep, "D"), {"d"}},
  };
  for (const auto& c : cases) {
    core::FilterRefusal refusal;
    EXPECT_EQ(Filter(names, c.input, &refusal), c.expected) << c.input.Extension << c.input.Content;
    EXPECT_EQ(refusal, core::FilterRefusal::None);
  }
  // x.tar.gz has gz as its extension and nothing more, so asking for tar.gz keeps nothing.
  EXPECT_EQ(Filter({"x.tar.gz"}, ByExtension(Op::Keep, "gz")),
            std::vector<std::string>{"x.tar.gz"});
  EXPECT_EQ(Filter({"x.tar.gz"}, ByExtension(Op::Keep, "tar.gz")), std::vector<std::string>{});
  EXPECT_EQ(Filter({"1abc2.txt"}, ByContent(Op::Delete, "ABC")), std::vector<std::string>{});
}

TEST(FilterTest, ContentMatchesWholeCharactersOnly) {
  // 81 41 and 81 61 differ only in the case of a trail byte; neither contains "A".
  std::vector<std::string> names = {"\x81\x41.txt", "\x81\x61.txt", text::Literal("中文.txt")};
  // The first content keeps one name, so the case of its trail byte is not folded. Keeping by a
  // keeps none, so a trail byte is not read as a letter.
  EXPECT_EQ(Filter(names, ByContent(Op::Keep, "\x81\x41")),
            std::vector<std::string>{"\x81\x41.txt"});
  EXPECT_EQ(Filter(names, ByContent(Op::Keep, "a")), std::vector<std::string>{});
  EXPECT_EQ(Filter(names, ByContent(Op::Keep, text::Literal("文"))),
            std::vector<std::string>{text::Literal("中文.txt")});
}

TEST(FilterTest, RefusalsChangeNothing) {
  const std::vector<std::string> names = {"a.txt"};
  struct Case {
    FilterInput input;
    core::FilterRefusal refusal;
  } cases[] = {
      {ByExtension(Op::None, "txt"), core::FilterRefusal::NoOperation},
      // An operation that is neither of the two, however it came about, is none.
      {ByExtension(static_cast<Op>(7), "txt"), core::FilterRefusal::NoOperation},
      {ByExtension(Op::Delete, ""), core::FilterRefusal::EmptyExtension},
      {ByContent(Op::Delete, ""), core::FilterRefusal::EmptyContent},
  };
  for (const auto& c : cases) {
    core::FilterRefusal refusal;
    EXPECT_EQ(Filter(names, c.input, &refusal), names);
    EXPECT_EQ(refusal, c.refusal);
  }
}

}  // namespace
