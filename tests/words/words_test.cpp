/*
 * Tests the words layer, which turns run results, per-file outcomes, left-out paths, names-list
 * reports and load errors into user-facing text in the Chinese default or in English, by comparing
 * against exact expected strings. A Language guard switches the process-wide language for one test
 * and puts Chinese back afterwards, so tests without one can count on Chinese. The English test
 * collects every kind of text and checks that none is empty and none still holds East Asian
 * characters. The last test reads the shipped translation file and checks each entry is English
 * and keeps the same %1 to %9 places as its source.
 */
#include "words/words.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "text/encoding.h"

namespace {

// The words are said in one language per process; each test sets the one it needs.
class Language {
 public:
  // The language is global state, so the setting takes effect at once and lasts until the
  // destructor runs.
  explicit Language(text::Language language) { words::SetLanguage(language); }
  // Restoring Chinese rather than the previous language is what lets the Chinese tests run in any
  // order after an English one.
  ~Language() { words::SetLanguage(text::Language::Chinese); }
};

// True when utf8 holds a character of the CJK, Hangul or full-width blocks.
bool HasEastAsianText(const std::string& utf8) {
  // Every byte is checked, not only leads; continuation bytes lie between 0x80 and 0xBF and never
  // reach the 0xE2 to 0xEF range, so they cannot match. Four-byte forms lead with 0xF0 or above
  // and do not count.
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    // Three-byte forms from U+2E80 to U+FFEF: lead E2 (from BA) up to EF.
    if (lead >= 0xE3 && lead <= 0xEF) return true;
    // With lead 0xE2, only a second byte of 0xBA or more starts the range; a lower second byte is
    // some other three-byte character and the loop goes on.
    if (lead == 0xE2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0xBA) {
      return true;
    }
  }
  return false;
}

TEST(WordsTest, RunSummaries) {
  // When every file succeeds the summary is a single line; otherwise it gives the total, an empty
  // line made by the separator twice, then one line per outcome, all joined by the separator
  // given.
  EXPECT_EQ(words::RenameSummary({3, 3}, "\r\n"), "文件更名完毕！");
  EXPECT_EQ(words::RenameSummary({2, 1, 1}, "\r\n"),
            "文件总数：2 个文件\r\n\r\n1 个文件更名成功！\r\n1 个文件更名失败！");
  EXPECT_EQ(words::UndoSummary({1, 1}, "\n"), "上一次的操作已经成功撤消！");
  EXPECT_EQ(words::UndoSummary({3, 2, 1}, "\n"),
            "文件总数：3 个文件\n\n2 个文件撤消成功！\n1 个文件撤消失败！");
  // A cancelled command says how many it did not reach.
  EXPECT_EQ(words::RenameSummary({5, 2, 1, true}, "\n"),
            "文件总数：5 个文件\n\n2 个文件更名成功！\n1 个文件更名失败！\n"
            "2 个文件未更名（已取消）！");
  // In the expected text the failed count, 2, is what is left of 5 after 2 converted and 1 needing
  // no conversion.
  EXPECT_EQ(words::ConversionSummary({5, 2, 1}, "\r\n"),
            "文件总数：5 个文件\r\n\r\n2 个文件已转换！\r\n1 个文件无需转换！\r\n"
            "2 个文件转换失败！");
}

TEST(WordsTest, MarksOfTheList) {
  EXPECT_EQ(words::OutcomeText(core::Outcome::Renamed), "更名成功");
  EXPECT_EQ(words::OutcomeText(core::Outcome::RenameFailed), "更名失败");
  EXPECT_EQ(words::OutcomeText(core::Outcome::Restored), "撤消成功");
  EXPECT_EQ(words::OutcomeText(core::Outcome::RestoreFailed), "撤消失败");
  EXPECT_EQ(words::OutcomeText(core::Outcome::Converted), "已转换");
  EXPECT_EQ(words::OutcomeText(core::Outcome::AlreadyUnicode), "无需转换");
  EXPECT_EQ(words::OutcomeText(core::Outcome::ConvertFailed), "转换失败");
  // The None value of each enumeration gives an empty string, so a list cell with nothing to
  // report stays blank.
  EXPECT_EQ(words::OutcomeText(core::Outcome::None), "");
  EXPECT_EQ(words::TagStateText(core::TagState::NotMp3), "非MP3文件");
  EXPECT_EQ(words::TagStateText(core::TagState::NoTag), "无标签");
  EXPECT_EQ(words::TagStateText(core::TagState::None), "");
  EXPECT_EQ(words::ConflictText(core::Conflict::Duplicate), "重名");
  EXPECT_EQ(words::ConflictText(core::Conflict::Exists), "文件已存在");
  EXPECT_EQ(words::ConflictText(core::Conflict::Invalid), "名称无效");
  EXPECT_EQ(words::ConflictText(core::Conflict::NotListed), "不在列表中");
  EXPECT_EQ(words::ConflictText(core::Conflict::None), "");
}

TEST(WordsTest, WhatAddingLeftOutIsOneMessage) {
  const std::vector<core::LeftOutPath> leftOut = {
      {"/d/gone.txt", core::LeftOutReason::Missing},
      {"/d/\xE4\xB8\xAD\xE6\x96\x87/", core::LeftOutReason::Unreadable},  // 中文
      {"/d/\xED\x95\x9C\xF0\x9F\x98\x80"
       "bad\xFF.txt",
       core::LeftOutReason::NotText},
  };
  EXPECT_EQ(words::LeftOutLine(leftOut[0]), "未加入列表：/d/gone.txt（不存在）");
  // In the third path every non-ASCII byte is written as an escape, not only the byte that breaks
  // the UTF-8, while the directory name in the second path is shown as it is.
  EXPECT_EQ(words::LeftOutReport(leftOut, 5, "\n"),
            "未加入列表：/d/gone.txt（不存在）\n"
            "未加入列表：/d/中文/（无法读取的目录）\n"
            "未加入列表：/d/\\xED\\x95\\x9C\\xF0\\x9F\\x98\\x80bad\\xFF.txt（名称不是有效的 UTF-8 "
            "文本）");
  // With a limit of 1, only the first of the three paths gets its own line, and a closing line
  // counts the other 3 − 1 = 2.
  EXPECT_EQ(words::LeftOutReport(leftOut, 1, "\r\n"),
            "未加入列表：/d/gone.txt（不存在）\r\n另有 2 个路径未加入列表。");
  // An empty list gives an empty report, with no count line.
  EXPECT_EQ(words::LeftOutReport({}, 5, "\n"), "");
  // A path that is UTF-8 stays as it is, four-byte characters included.
  EXPECT_EQ(words::PrintablePath("/d/\xED\x95\x9C\xF0\x9F\x98\x80.txt"),
            "/d/\xED\x95\x9C\xF0\x9F\x98\x80.txt");
}

// Everything below is said in English until the guard goes out of scope at the end of the test.
TEST(WordsTest, EnglishSaysEveryWordInEnglish) {
  Language english(text::Language::English);
  EXPECT_EQ(words::OutcomeText(core::Outcome::Renamed), "Renamed");
  EXPECT_EQ(words::RenameSummary({2, 1, 1}, "\n"), "Files in all: 2\n\nRenamed: 1\nNot renamed: 1");
  EXPECT_EQ(words::RenameSummary({5, 2, 1, true}, "\n"),
            "Files in all: 5\n\nRenamed: 2\nNot renamed: 1\nNot renamed (cancelled): 2");
  EXPECT_EQ(words::RecoverySummary({4, 2, 1, 1}, false, "\n"),
            "Back to the old names: 2\nCould not be moved: 1\n"
            "No longer where that run left them, left alone: 1");
  EXPECT_EQ(words::LeftOutLine({"/d/\xE4\xB8\xAD.txt", core::LeftOutReason::Missing}),
            "Not added to the list: /d/\xE4\xB8\xAD.txt (does not exist)");
  // Every word of every kind: none stays Chinese.
  std::vector<std::string> said;
  for (auto outcome :
       {core::Outcome::Renamed, core::Outcome::RenameFailed, core::Outcome::Restored,
        core::Outcome::RestoreFailed, core::Outcome::Converted, core::Outcome::AlreadyUnicode,
        core::Outcome::ConvertFailed, core::Outcome::NotRun, core::Outcome::NeedsConfirm}) {
    said.emplace_back(words::OutcomeText(outcome));
  }
  for (auto tag : {core::TagState::NotMp3, core::TagState::NoTag}) {
    said.emplace_back(words::TagStateText(tag));
  }
  for (auto conflict : {core::Conflict::Duplicate, core::Conflict::Exists, core::Conflict::Invalid,
                        core::Conflict::NotListed}) {
    said.emplace_back(words::ConflictText(conflict));
  }
  for (auto conversion :
       {core::Conversion::NotMp3, core::Conversion::CannotOpen, core::Conversion::NotText,
        core::Conversion::DamagedTag, core::Conversion::WriteFailed, core::Conversion::NoConverter,
        core::Conversion::NotInCodePage}) {
    said.emplace_back(words::ConversionFailureText(conversion));
  }
  for (auto source : {core::DateSource::Exif, core::DateSource::Video, core::DateSource::FileName,
                      core::DateSource::Modified, core::DateSource::Missing}) {
    said.emplace_back(words::DateSourceText(source));
  }
  for (auto status :
       {tags::WriteStatus::DamagedTag, tags::WriteStatus::EncryptedFrame,
        tags::WriteStatus::TooLarge, tags::WriteStatus::NoSpace, tags::WriteStatus::NoPermission,
        tags::WriteStatus::NotFound, tags::WriteStatus::Failed}) {
    said.emplace_back(words::TagWriteFailureText(status));
  }
  for (auto reason : {core::LeftOutReason::Missing, core::LeftOutReason::NotText,
                      core::LeftOutReason::Unreadable}) {
    said.emplace_back(words::LeftOutText(reason));
  }
  // Each result is said once as a rename and once as an undo: {3, 3} gives the one-line form and
  // {3, 1, 2} the form with counts.
  for (const core::RunResult& run : {core::RunResult{3, 3}, core::RunResult{3, 1, 2}}) {
    said.push_back(words::RenameSummary(run, "\n"));
    said.push_back(words::UndoSummary(run, "\n"));
  }
  said.push_back(words::RenameSummary({5, 2, 1, true}, "\n"));
  said.push_back(words::UndoSummary({5, 2, 1, true}, "\n"));
  said.push_back(words::ConversionSummary({5, 2, 1}, "\n"));
  said.push_back(words::ConversionSummary({5, 2, 1, 1}, "\n"));
  // Every line a recovery or the undo of a kept run can say: moved, failed, left
  // where they were, cancelled.
  const core::RecoveryResult cut{6, 3, 1, 1, 0, true};
  said.push_back(words::RecoverySummary(cut, true, "\n"));
  said.push_back(words::RecoverySummary(cut, false, "\n"));
  said.push_back(words::KeptRunUndoSummary(cut, "\n"));
  said.push_back(words::KeptRunUndoSummary({3, 3}, "\n"));
  said.push_back(words::RefusedText());
  said.push_back(words::NoJournalText());
  said.push_back(words::LeftOutReport(
      std::vector<core::LeftOutPath>(3, {"/d/a", core::LeftOutReason::Missing}), 1, "\n"));
  // A Chinese template goes through the catalogue first, so this checks that translation happens
  // before the places are filled.
  said.push_back(words::Format("%1 个文件无法更名", {"7"}));
  said.push_back(words::RegexProblemText({"missing closing parenthesis", 3}));
  core::RunResult badRule{2, 0};
  badRule.BadRule = true;
  said.push_back(words::RenameSummary(badRule, "\n"));
  said.push_back(words::ListLoadErrorText(core::ListLoadError::Unreadable, "/d/list.txt"));
  said.push_back(words::ListLoadErrorText(core::ListLoadError::NotText, "/d/list.txt"));
  const core::ListReport listReport{4, {{"x.txt", 5}}, {{"y.txt", 3}}, {7}, 2};
  for (core::ListForm form : {core::ListForm::Lines, core::ListForm::Pairs}) {
    said.push_back(words::ListSummary(listReport, form));
    for (std::string& line : words::ListReportLines(listReport, form)) said.push_back(line);
  }
  // A text missing from the catalogue comes back in Chinese, so the East Asian check catches any
  // word left untranslated, and the empty check catches any kind with no text at all.
  for (const std::string& text : said) {
    EXPECT_FALSE(text.empty());
    EXPECT_FALSE(HasEastAsianText(text)) << text;
  }
}

TEST(WordsTest, WhatANamesListHoldsBeyondTheFiles) {
  core::ListReport report;
  report.Names = 4;
  // Each unused and repeated entry pairs a name with its line in the list; the report lines use
  // that number in front.
  report.Unused = {{text::Literal("😀.txt"), 5}, {"tab\there", 6}};
  report.Repeated = {{text::Literal("한 中.txt"), 3}};
  report.BadRows = {7};
  report.Unnamed = 2;
  EXPECT_EQ(words::ListSummary(report, core::ListForm::Lines),
            "共 4 个名称，多出 2 个，1 个原名称重复，1 行不是“原名称,新名称”，2 个文件没有新名称");
  EXPECT_EQ(words::ListSummary(report, core::ListForm::Pairs),
            "共 4 个名称，2 个原名称没有对应的文件，1 个原名称重复，1 行不是“原名称,新名称”，"
            "2 个文件没有新名称");
  EXPECT_EQ(words::ListSummary({3}, core::ListForm::Lines), "共 3 个名称");
  // A tab in a name is written as an escape, while valid non-ASCII characters, four-byte ones
  // included, stay as they are.
  EXPECT_EQ(
      words::ListReportLines(report, core::ListForm::Lines),
      (std::vector<std::string>{"第 5 行：多出的名称 😀.txt", "第 6 行：多出的名称 tab\\x09here",
                                "第 3 行：原名称 한 中.txt 在前面已出现，此行不用",
                                "第 7 行：不是“原名称,新名称”，此行不用"}));
  EXPECT_EQ(words::ListReportLines(report, core::ListForm::Pairs)[0],
            "第 5 行：没有名为 😀.txt 的文件");
  // A path that is not UTF-8 is escaped byte by byte, as in the left-out report.
  EXPECT_EQ(words::ListLoadErrorText(core::ListLoadError::NotText, "/d/\xD6\xD0.txt"),
            "名称列表不是 UTF-8、UTF-16 或 GBK 文本：/d/\\xD6\\xD0.txt");
}

TEST(WordsTest, FormatFillsPlacesInTheirOrder) {
  EXPECT_EQ(words::Format("未加入列表：%1（%2）", {"a", "b"}), "未加入列表：a（b）");
  // A place without its value is left empty; a lone % stays.
  EXPECT_EQ(words::Format("%2-%1-%3 100%", {"x", "y"}), "y-x- 100%");
  // Under English the template is translated and the Korean values are filled in unchanged, so
  // values never go through the catalogue.
  Language english(text::Language::English);
  EXPECT_EQ(words::Format("未加入列表：%1（%2）", {"한글😀", "중"}),
            "Not added to the list: 한글😀 (중)");
  // A text the catalogue does not hold stays Chinese.
  EXPECT_EQ(words::Translate("没有这个词"), "没有这个词");
}

// The places %1 to %9 a text has.
std::multiset<char> Places(const std::string& text) {
  // A multiset, so a place that appears twice must appear twice in the translation too: "%1 %1"
  // and "%1" differ.
  std::multiset<char> places;
  // Stopping one short of the end keeps text[i + 1] in bounds; a % at the very end is ignored, and
  // only one digit is read, so %10 counts as %1.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') places.insert(text[i + 1]);
  }
  return places;
}

// Every entry of the translation file, the window's and the words': English, with the
// places of its Chinese text, so no number or name a message carries is lost.
TEST(WordsTest, EveryTranslationIsEnglishWithItsPlaces) {
  // CORVANE_SOURCE_DIR must be defined when building, as a string naming the source tree.
  std::ifstream file(std::string(CORVANE_SOURCE_DIR) + "/translations/corvane_en.ts");
  ASSERT_TRUE(file);
  const std::string ts((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto between = [&ts](const std::string& open, const std::string& close, std::size_t from,
                       std::size_t end) -> std::optional<std::string> {
    const std::size_t start = ts.find(open, from);
    // A tag found at or after end belongs to a later message, so the message counts as lacking it.
    if (start == std::string::npos || start >= end) return std::nullopt;
    const std::size_t stop = ts.find(close, start);
    return ts.substr(start + open.size(), stop - start - open.size());
  };
  int messages = 0;
  // Each search starts one past the last match, so each <message> is visited once, in file order.
  for (std::size_t at = ts.find("<message>"); at != std::string::npos;
       at = ts.find("<message>", at + 1)) {
    const std::size_t end = ts.find("</message>", at);
    const std::optional<std::string> source = between("<source>", "</source>", at, end);
    const std::optional<std::string> translation =
        between("<translation>", "</translation>", at, end);
    // Stopping here at the first malformed message shows its whole text instead of going on with
    // missing values.
    ASSERT_TRUE(source && translation) << ts.substr(at, end - at);
    EXPECT_FALSE(translation->empty()) << *source;
    EXPECT_FALSE(HasEastAsianText(*translation)) << *source << " -> " << *translation;
    // Comparing the places keeps any number or name the Chinese text carries from being dropped or
    // doubled in English.
    EXPECT_EQ(Places(*source), Places(*translation)) << *source << " -> " << *translation;
    ++messages;
  }
  // Without this check, a file that held no messages, or a wrong path to an empty file, would
  // pass.
  EXPECT_GT(messages, 0);
}

}  // namespace
