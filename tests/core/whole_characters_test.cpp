// Names mixing ASCII, GBK Chinese and characters that GB18030 holds in four bytes
// (Hangul, emoji) through every rule and the filter: no rule may cut, match or fold
// part of a character.
#include <gtest/gtest.h>

#include "core/session.h"
#include "core/session_support.h"
#include "text/encoding.h"

namespace {

std::string In(const std::string& utf8) {
  return text::Literal(utf8);
}

std::string NewName(const core::RuleInputs& inputs, const std::string& utf8Name) {
  core::Session session;
  session.AddNames("/d/", {In(utf8Name)});
  session.SetPreviewOptions(coretest::AutoPreview());
  session.SetRule(inputs);
  return text::ToUtf8Lossy(session.Entries().NewName(0));
}

core::RuleInputs Replace(const std::string& find, const std::string& replacement,
                         core::Scope scope = core::Scope::Name) {
  core::RuleInputs inputs;
  inputs.Tab = core::RuleTab::Replace;
  inputs.Replace.FindText = In(find);
  inputs.Replace.ReplaceText = In(replacement);
  inputs.Replace.Scope = scope;
  return inputs;
}

// Inserts into the base name (ext false) or the extension at a position.
core::RuleInputs Insert(bool ext, const std::string& insertion, const std::string& position) {
  core::RuleInputs inputs;
  inputs.Tab = core::RuleTab::Insert;
  (ext ? inputs.Insert.ExtInsertText : inputs.Insert.NameInsertText) = In(insertion);
  (ext ? inputs.Insert.ExtPosition : inputs.Insert.NamePosition) = position;
  return inputs;
}

core::RuleInputs Case(core::LetterCase name, core::LetterCase ext) {
  core::RuleInputs inputs;
  inputs.Tab = core::RuleTab::Case;
  inputs.Case.NameCase = name;
  inputs.Case.ExtCase = ext;
  return inputs;
}

core::RuleInputs General(const std::string& prefix, const std::string& suffix) {
  core::RuleInputs inputs;
  inputs.Tab = core::RuleTab::General;
  inputs.General.NamePrefix = In(prefix);
  inputs.General.NameSuffix = In(suffix);
  inputs.General.Start = "7";
  return inputs;
}

TEST(WholeCharactersTest, RulesNeverSplitACharacter) {
  using core::LetterCase;
  struct Row {
    core::RuleInputs inputs;
    std::string name, expected;
  } rows[] = {
      // 귭가 holds the bytes of 귬 across its two characters: no match.
      {Replace("귬", ""), "귭가.txt", "귭가.txt"},
      {Replace("가", "中"), "귭가.txt", "귭中.txt"},
      {Replace("😀", "x"), "a😀b😀.txt", "axbx.txt"},
      {Replace("9", "_"), "😀9.txt", "😀_.txt"},
      {Replace("中", "한"), "中文中.mp3", "한文한.mp3"},
      {Replace("T", "t", core::Scope::Both), "T😀.TXT", "t😀.tXt"},
      {Replace("국", "", core::Scope::Extension), "a.국b", "a.b"},
      // An insert position inside a character moves to its end.
      {Insert(false, "X", "3"), "😀.txt", "😀X.txt"},
      {Insert(false, "X", "2"), "😀.txt", "😀X.txt"},
      {Insert(false, "X", "5"), "😀.txt", "😀X.txt"},
      {Insert(false, "X", "1"), "😀.txt", "X😀.txt"},
      {Insert(false, "X", "4"), "a한b.txt", "a한Xb.txt"},
      {Insert(false, "中", "3"), "ab中c", "ab中中c"},
      {Insert(false, "X", "4"), "ab中c", "ab中Xc"},
      {Insert(true, "X", "2"), "a.😀z", "a.😀Xz"},
      // Case folds ASCII letters only; the first letter is found past the others.
      {Case(LetterCase::AllUpper, LetterCase::AllLower), "a😀b한c中d.TxT", "A😀B한C中D.txt"},
      {Case(LetterCase::FirstUpper, LetterCase::FirstUpper), "😀한中abc.mp3", "😀한中Abc.Mp3"},
      {Case(LetterCase::FirstLower, LetterCase::AllUpper), "한Abc.Mp3", "한abc.MP3"},
      // The general rule's prefix and suffix go in whole.
      {General("😀", "한"), "中.txt", "😀7한.txt"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(NewName(row.inputs, row.name), row.expected) << row.name;
  }
}

TEST(WholeCharactersTest, FilterMatchesOnlyWholeCharacters) {
  core::Session session;
  session.AddNames("/d/", {In("귭가.txt"), In("귬.txt"), In("中😀.txt"), In("a.txt")});
  core::FilterInput input;
  input.Operation = core::FilterOperation::Keep;
  input.ByExtension = false;
  input.ByContent = true;
  input.Content = In("귬");
  ASSERT_EQ(session.Filter(input), core::FilterRefusal::None);
  EXPECT_EQ(coretest::OldNamesOf(session), std::vector<std::string>{In("귬.txt")});

  core::Session other;
  other.AddNames("/d/", {In("中😀.txt"), In("😀9.txt"), In("a.txt")});
  input.Operation = core::FilterOperation::Delete;
  input.Content = "9";
  ASSERT_EQ(other.Filter(input), core::FilterRefusal::None);
  EXPECT_EQ(coretest::OldNamesOf(other), (std::vector<std::string>{In("中😀.txt"), In("a.txt")}));
}

}  // namespace
