// Chains of rules: each step works on the names the steps before it made, through the
// session's preview, marks and run like one rule.
#include "core/rule_chain.h"

#include <gtest/gtest.h>

#include "core/preview.h"
#include "core/session.h"
#include "core/session_support.h"
#include "text/encoding.h"

namespace {

using coretest::AutoPreview;
using coretest::NewNamesOf;
using coretest::TableDateReader;
using coretest::TableReader;

std::string Internal(const std::string& utf8) {
  return text::Literal(utf8);
}

std::vector<std::string> InternalNames(const std::vector<std::string>& utf8) {
  std::vector<std::string> names;
  for (const std::string& name : utf8) names.push_back(Internal(name));
  return names;
}

core::ChainStep Replace(const std::string& find, const std::string& replacement) {
  core::ChainStep step;
  step.Rule.Tab = core::RuleTab::Replace;
  step.Rule.Replace.FindText = Internal(find);
  step.Rule.Replace.ReplaceText = Internal(replacement);
  return step;
}

core::ChainStep Lower() {
  core::ChainStep step;
  step.Rule.Tab = core::RuleTab::Case;
  step.Rule.Case = {core::LetterCase::AllLower, core::LetterCase::AllLower};
  return step;
}

core::ChainStep Numbered(const std::string& prefix) {
  core::ChainStep step;
  step.Rule.General.NamePrefix = Internal(prefix);
  step.Rule.General.NameDigits = "2";
  step.Rule.General.Start = "1";
  return step;
}

core::ChainStep InsertAtEnd(const std::string& text) {
  core::ChainStep step;
  step.Rule.Tab = core::RuleTab::Insert;
  step.Rule.Insert.NameInsertText = Internal(text);
  step.Rule.Insert.NameWhere = core::InsertWhere::AtEnd;
  return step;
}

// Each step on the names the one before gave, one rule at a time.
std::vector<std::string> ByHand(const core::RuleChain& chain, std::vector<std::string> names) {
  for (const core::ChainStep& step : chain) {
    if (!step.On) continue;
    core::OldNames views(names.begin(), names.end());
    text::TextList named = core::ApplyTextRule(step.Rule, views).Names;
    names.assign(named.begin(), named.end());
  }
  return names;
}

TEST(RuleChainTest, StepsNameWhatTheStepsBeforeThemMade) {
  const std::vector<std::string> old = {"My Song.MP3", "한국 노래.TXT", "中文 文件 😀.Jpg",
                                        "plain.txt"};
  core::ChainStep off = InsertAtEnd("-x");
  off.On = false;
  struct Case {
    const char* what;
    core::RuleChain chain;
    std::vector<std::string> expected;
  } cases[] = {
      {"replace, then lower case",
       {Replace(" ", "_"), Lower()},
       {"my_song.mp3", "한국_노래.txt", "中文_文件_😀.jpg", "plain.txt"}},
      {"lower case, then a find that only matches the lowered text",
       {Lower(), Replace("song", "歌")},
       {"my 歌.mp3", "한국 노래.txt", "中文 文件 😀.jpg", "plain.txt"}},
      {"a counter, then text at the end of what it made",
       {Numbered("第"), InsertAtEnd("🎵")},
       {"第01🎵.MP3", "第02🎵.TXT", "第03🎵.Jpg", "第04🎵.txt"}},
      {"a step that is off is left out",
       {Replace(" ", ""), off},
       {"MySong.MP3", "한국노래.TXT", "中文文件😀.Jpg", "plain.txt"}},
  };
  for (const Case& c : cases) {
    core::Session session;
    session.AddNames("/d/", InternalNames(old));
    session.SetPreviewOptions(AutoPreview());
    session.SetChain(c.chain);
    EXPECT_EQ(NewNamesOf(session), InternalNames(c.expected)) << c.what;
    EXPECT_EQ(NewNamesOf(session), ByHand(c.chain, InternalNames(old))) << c.what;
  }
}

TEST(RuleChainTest, SetRuleLeavesTheChainAndAChainWithNoStepOnLeavesTheRule) {
  core::Session session;
  session.AddNames("/d/", InternalNames({"A B.txt", "ß 中.TXT"}));
  session.SetPreviewOptions(AutoPreview());
  core::RuleInputs upper;
  upper.Tab = core::RuleTab::Case;
  session.SetRule(upper);
  core::ChainStep off = Lower();
  off.On = false;
  session.SetChain({off});
  EXPECT_EQ(NewNamesOf(session), InternalNames({"A B.TXT", "ß 中.TXT"}));
  session.SetChain({Replace(" ", "_"), Lower()});
  EXPECT_EQ(NewNamesOf(session), InternalNames({"a_b.txt", "ß_中.txt"}));
  session.SetRule(upper);
  EXPECT_EQ(NewNamesOf(session), InternalNames({"A B.TXT", "ß 中.TXT"}));
  EXPECT_TRUE(session.Chain().empty());
}

TEST(RuleChainTest, MarksWeighTheLastStepsNames) {
  core::Session session;
  session.AddNames("/d/", InternalNames({"a 1.txt", "A_1.txt", "b.txt"}));
  session.SetPreviewOptions(AutoPreview());
  // Each step alone gives names of their own; together the first two meet, and the
  // second of them is the one that would fail.
  session.SetChain({Replace(" ", "_"), Lower()});
  EXPECT_EQ(session.Entries().Mark(0), core::Conflict::None);
  EXPECT_EQ(session.Entries().Mark(1), core::Conflict::Duplicate);
  EXPECT_EQ(session.Entries().Mark(2), core::Conflict::None);
}

TEST(RuleChainTest, ABrokenPatternInAStepThatIsOnStopsThePreviewAndTheRun) {
  core::ChainStep regex = Replace("(", "x");
  regex.Rule.Replace.Regex = true;
  EXPECT_TRUE(core::ChainProblem({Lower(), regex}));
  regex.On = false;
  EXPECT_FALSE(core::ChainProblem({Lower(), regex}));
  regex.On = true;

  core::Session session;
  session.AddNames("/d/", InternalNames({"A.txt"}));
  session.SetPreviewOptions(AutoPreview());
  session.SetChain({Lower(), regex});
  EXPECT_EQ(NewNamesOf(session), InternalNames({""}));
  EXPECT_TRUE(session.Run().BadRule);
}

TEST(RuleChainTest, OnlyTheFirstEntriesArePreviewedUnlessAStepReadsFiles) {
  core::Session session;
  session.AddNames("/d/", coretest::Numbered(12, ".MP3"));
  session.SetPreviewOptions(AutoPreview(3));
  session.SetChain({Lower(), InsertAtEnd("x")});
  EXPECT_EQ(NewNamesOf(session)[2], "2x.mp3");
  EXPECT_EQ(NewNamesOf(session)[3], "");
  core::ChainStep tags;
  tags.Rule.Tab = core::RuleTab::Mp3;
  tags.Rule.Mp3.Pattern = "#2";
  session.SetChain({tags, Lower()});
  EXPECT_TRUE(session.ReadsTags());
  // No file has a tag: every entry is weighed, and none is named.
  EXPECT_EQ(session.Entries().Mark(11), core::Conflict::Invalid);
}

TEST(RuleChainTest, TheMp3RuleReadsTheFileUnderItsOwnName) {
  TableReader reader;
  tags::TagRecord tag;
  tag.Artist = "AC";
  tag.Title = Internal("Ünïcode 歌 😀");
  reader.Tags["/m/Track 01.MP3"] = tag;
  core::Session session(&reader);
  session.AddNames("/m/", InternalNames({"Track 01.MP3", "cover.jpg"}));
  session.SetPreviewOptions(AutoPreview());
  // The first step renames the MP3 file's extension away; its tag is still read from
  // the file, and the name the tag gives goes through the last step.
  session.SetChain({Replace(".MP3", ".bin"),
                    [] {
                      core::ChainStep step;
                      step.Rule.Tab = core::RuleTab::Mp3;
                      step.Rule.Mp3.Pattern = "#1 - #2";
                      return step;
                    }(),
                    Replace(" ", "_")});
  EXPECT_EQ(session.Entries().NewName(0), Internal("AC_-_Ünïcode_歌_😀.mp3"));
  // Not an MP3 file: no step after the tag rule gives it a name.
  EXPECT_EQ(session.Entries().NewName(1), "");
  EXPECT_EQ(session.Entries().Tag(1), core::TagState::NotMp3);
}

TEST(RuleChainTest, TheDateRuleReadsTheOwnNameAndKeepsTheExtensionTheStepsMade) {
  TableDateReader dates;
  core::Session session(nullptr, &dates);
  session.AddNames("/p/", InternalNames({"IMG_20250125_143012.JPG", "照片 😀.HEIC"}));
  dates.ModifiedDates[Internal("/p/照片 😀.HEIC")] = {2024, 2, 29, 8, 5, 9};
  session.SetPreviewOptions(AutoPreview());
  core::ChainStep date;
  date.Rule.Tab = core::RuleTab::Date;
  // The text written over each name first leaves no date in it; the camera's name
  // still gives the date of the first file.
  session.SetChain({Numbered("x"), Lower(), date});
  EXPECT_EQ(NewNamesOf(session),
            InternalNames({"2025-01-25_143012.jpg", "2024-02-29_080509.heic"}));
  EXPECT_EQ(session.Entries().DateFrom(0), core::DateSource::FileName);
  EXPECT_EQ(session.Entries().DateFrom(1), core::DateSource::Modified);
}

}  // namespace
