#include "words/words.h"

namespace words {

std::string_view OutcomeText(core::Outcome outcome) {
  switch (outcome) {
    case core::Outcome::Renamed:
      return "更名成功";
    case core::Outcome::RenameFailed:
      return "更名失败";
    case core::Outcome::Restored:
      return "撤消成功";
    case core::Outcome::RestoreFailed:
      return "撤消失败";
    case core::Outcome::None:
      break;
  }
  return {};
}

std::string_view TagStateText(core::TagState tag) {
  switch (tag) {
    case core::TagState::NotMp3:
      return "非MP3文件";
    case core::TagState::NoTag:
      return "无标签";
    case core::TagState::None:
      break;
  }
  return {};
}

std::string_view ConflictText(core::Conflict conflict) {
  switch (conflict) {
    case core::Conflict::Duplicate:
      return "重名";
    case core::Conflict::Exists:
      return "文件已存在";
    case core::Conflict::Invalid:
      return "名称无效";
    case core::Conflict::None:
      break;
  }
  return {};
}

namespace {

std::string CountSummary(const core::RunResult& result, std::string_view lineBreak,
                         std::string_view succeeded, std::string_view failed) {
  std::string text = "文件总数：" + std::to_string(result.Total) + " 个文件";
  text.append(lineBreak).append(lineBreak);
  text += std::to_string(result.Done);
  text.append(succeeded).append(lineBreak);
  text += std::to_string(result.Total - result.Done);
  text.append(failed);
  return text;
}

}  // namespace

std::string RenameSummary(const core::RunResult& result, std::string_view lineBreak) {
  if (result.Done == result.Total) return "文件更名完毕！";
  return CountSummary(result, lineBreak, " 个文件更名成功！", " 个文件更名失败！");
}

std::string UndoSummary(const core::RunResult& result, std::string_view lineBreak) {
  if (result.Done == result.Total) return "上一次的操作已经成功撤消！";
  return CountSummary(result, lineBreak, " 个文件撤消成功！", " 个文件撤消失败！");
}

std::string_view LeftOutText(core::LeftOutReason reason) {
  switch (reason) {
    case core::LeftOutReason::Missing:
      return "不存在";
    case core::LeftOutReason::NotText:
      return "名称不是有效的 UTF-8 文本";
    case core::LeftOutReason::Unreadable:
      return "无法读取的目录";
  }
  return {};
}

}  // namespace words
