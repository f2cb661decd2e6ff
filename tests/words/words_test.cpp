#include "words/words.h"

#include <gtest/gtest.h>

namespace {

TEST(WordsTest, RunSummaries) {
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
  EXPECT_EQ(words::OutcomeText(core::Outcome::None), "");
  EXPECT_EQ(words::TagStateText(core::TagState::NotMp3), "非MP3文件");
  EXPECT_EQ(words::TagStateText(core::TagState::NoTag), "无标签");
  EXPECT_EQ(words::TagStateText(core::TagState::None), "");
  EXPECT_EQ(words::ConflictText(core::Conflict::Duplicate), "重名");
  EXPECT_EQ(words::ConflictText(core::Conflict::Exists), "文件已存在");
  EXPECT_EQ(words::ConflictText(core::Conflict::Invalid), "名称无效");
  EXPECT_EQ(words::ConflictText(core::Conflict::None), "");
}

}  // namespace
