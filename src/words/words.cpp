#include "words/words.h"

#include <initializer_list>
#include <utility>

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
    case core::Outcome::Converted:
      return "已转换";
    case core::Outcome::AlreadyUnicode:
      return "无需转换";
    case core::Outcome::ConvertFailed:
      return "转换失败";
    case core::Outcome::NotRun:
      return "已取消";
    case core::Outcome::NeedsConfirm:
      return "需确认";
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

std::string_view DateSourceText(core::DateSource source) {
  switch (source) {
    case core::DateSource::Exif:
      return "EXIF";
    case core::DateSource::Video:
      return "视频";
    case core::DateSource::FileName:
      return "文件名";
    case core::DateSource::Modified:
      return "修改时间";
    case core::DateSource::Missing:
      return "无日期";
    case core::DateSource::None:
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

// "文件总数：n 个文件", an empty line, then one line per count.
std::string CountSummary(int total, std::string_view lineBreak,
                         std::initializer_list<std::pair<int, std::string_view>> counts) {
  std::string text = "文件总数：" + std::to_string(total) + " 个文件";
  text.append(lineBreak);
  for (const auto& [count, what] : counts) {
    text.append(lineBreak);
    text += std::to_string(count);
    text.append(what);
  }
  return text;
}

}  // namespace

namespace {

// A cancelled command adds a line for the entries it did not reach.
std::string WithCancelled(std::string text, int notRun, std::string_view what,
                          std::string_view lineBreak) {
  if (notRun <= 0) return text;
  text.append(lineBreak);
  text += std::to_string(notRun);
  text.append(what);
  return text;
}

}  // namespace

std::string RenameSummary(const core::RunResult& result, std::string_view lineBreak) {
  if (result.Refused) return RefusedText();
  if (result.NoJournal) return NoJournalText();
  if (result.Done == result.Total) return "文件更名完毕！";
  return WithCancelled(
      CountSummary(result.Total, lineBreak,
                   {{result.Done, " 个文件更名成功！"}, {result.Failed, " 个文件更名失败！"}}),
      result.Total - result.Done - result.Failed, " 个文件未更名（已取消）！", lineBreak);
}

std::string UndoSummary(const core::RunResult& result, std::string_view lineBreak) {
  if (result.NoJournal) return NoJournalText();
  if (result.Done == result.Total) return "上一次的操作已经成功撤消！";
  return WithCancelled(
      CountSummary(result.Total, lineBreak,
                   {{result.Done, " 个文件撤消成功！"}, {result.Failed, " 个文件撤消失败！"}}),
      result.Total - result.Done - result.Failed, " 个文件未撤消（已取消）！", lineBreak);
}

namespace {

std::string RecoveryCounts(const core::RecoveryResult& r, std::string_view doneWhat,
                           std::string_view failedWhat, std::string_view lineBreak) {
  std::string text = std::to_string(r.Done);
  text.append(doneWhat);
  auto line = [&](int count, std::string_view what) {
    if (count <= 0) return;
    text.append(lineBreak);
    text += std::to_string(count);
    text.append(what);
  };
  line(r.Failed, failedWhat);
  line(r.Elsewhere, " 个文件已不在该次更名留下的位置，未动！");
  if (r.Cancelled) {
    text.append(lineBreak);
    text += "已取消。";
  }
  if (r.NoJournal) return NoJournalText();
  return text;
}

}  // namespace

std::string RecoverySummary(const core::RecoveryResult& result, bool finish,
                            std::string_view lineBreak) {
  return RecoveryCounts(result, finish ? " 个文件完成更名！" : " 个文件恢复原名！",
                        " 个文件无法移动！", lineBreak);
}

std::string KeptRunUndoSummary(const core::RecoveryResult& result, std::string_view lineBreak) {
  if (!result.NoJournal && !result.Cancelled && result.Failed == 0 && result.Elsewhere == 0) {
    return "该次更名已经成功撤消！";
  }
  return RecoveryCounts(result, " 个文件撤消成功！", " 个文件撤消失败！", lineBreak);
}

std::string RefusedText() {
  return "列表中的目录里有一次更名没有完成，请先恢复它，再开始新的更名。";
}

std::string NoJournalText() {
  return "无法写入更名记录，没有更改任何文件名。";
}

std::string ConversionSummary(const core::ConversionResult& result, std::string_view lineBreak) {
  int failed = result.Total - result.Converted - result.Unneeded - result.NeedsConfirm;
  if (result.NeedsConfirm == 0) {
    return CountSummary(result.Total, lineBreak,
                        {{result.Converted, " 个文件已转换！"},
                         {result.Unneeded, " 个文件无需转换！"},
                         {failed, " 个文件转换失败！"}});
  }
  return CountSummary(result.Total, lineBreak,
                      {{result.Converted, " 个文件已转换！"},
                       {result.Unneeded, " 个文件无需转换！"},
                       {result.NeedsConfirm, " 个文件需确认！"},
                       {failed, " 个文件转换失败！"}});
}

std::string_view ConversionFailureText(core::Conversion conversion) {
  switch (conversion) {
    case core::Conversion::NotMp3:
      return "非MP3文件";
    case core::Conversion::CannotOpen:
      return "无法打开文件";
    case core::Conversion::NotText:
      return "标签文字不是所选旧标签编码的文字";
    case core::Conversion::DamagedTag:
      return "ID3v2标签已损坏";
    case core::Conversion::WriteFailed:
      return "无法写入文件";
    case core::Conversion::NoConverter:
      return "无法载入 OpenCC 的简繁转换数据";
    case core::Conversion::NotInCodePage:
      return "转换后的文字超出所选旧标签编码";
    case core::Conversion::Converted:
    case core::Conversion::Unneeded:
    case core::Conversion::NeedsConfirm:
      break;
  }
  return {};
}

std::string_view TagWriteFailureText(tags::WriteStatus status) {
  switch (status) {
    case tags::WriteStatus::DamagedTag:
      return "ID3v2标签已损坏，无法完整保留";
    case tags::WriteStatus::EncryptedFrame:
      return "该字段在加密的帧中，无法修改";
    case tags::WriteStatus::TooLarge:
      return "文件超过大小限制";
    case tags::WriteStatus::NoSpace:
      return "磁盘空间不足";
    case tags::WriteStatus::NoPermission:
      return "没有写入权限";
    case tags::WriteStatus::NotFound:
      return "文件不存在";
    case tags::WriteStatus::Failed:
      return "读写文件出错";
    case tags::WriteStatus::Done:
      break;
  }
  return {};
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
