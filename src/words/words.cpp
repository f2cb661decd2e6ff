/*
 * Turns the program's Chinese interface strings into the current language and builds the texts of
 * its reports. The Chinese text itself is the key: Translate returns it unchanged while the
 * language is Chinese, and otherwise looks it up in an English table built once from the compiled
 * list, falling back to the Chinese when no entry exists. Format translates a pattern first and
 * then fills its %1 to %9 placeholders, and every enum-to-text function and summary builder goes
 * through these two. Callers pass the line break, so the same summaries can be built for different
 * kinds of text control.
 */
#include "words/words.h"

#include <atomic>
#include <cstdio>
#include <initializer_list>
#include <unordered_map>
#include <utility>

#include "text/encoding.h"

namespace words {

namespace {

// Atomic, so that SetLanguage and Translate can run on different threads without a data race;
// until SetLanguage is called, Translate returns its argument.
std::atomic<text::Language> currentLanguage{text::Language::Chinese};

// One row of the compiled list, keyed by its Chinese text.
struct Translation {
  std::string_view Chinese;
  std::string_view English;
};

// Made from the translation file when building.
constexpr Translation kEnglish[] = {
#include "words_en.inc"
};

// The table is built on the first call, which the function-local static makes happen once even
// with several threads. It is allocated and never freed, so it stays usable even during static
// destruction. Rows with an empty English text are skipped and so fall back to the Chinese, and
// for a repeated Chinese key emplace keeps the first row.
const std::unordered_map<std::string_view, std::string_view>& EnglishWords() {
  static const auto* const table = [] {
    auto* words = new std::unordered_map<std::string_view, std::string_view>();
    for (const Translation& t : kEnglish) {
      if (!t.English.empty()) words->emplace(t.Chinese, t.English);
    }
    return words;
  }();
  return *table;
}

}  // namespace

void SetLanguage(text::Language language) {
  currentLanguage = language;
}

text::Language CurrentLanguage() {
  return currentLanguage;
}

// The result views either the caller's own argument or the static table, so when no translation
// applies the caller must keep its argument alive as long as it uses the result.
std::string_view Translate(std::string_view chinese) {
  if (currentLanguage == text::Language::Chinese) return chinese;
  const auto& table = EnglishWords();
  auto found = table.find(chinese);
  return found == table.end() ? chinese : found->second;
}

// Example: a pattern "%2 / %1" with args {"a", "b"} gives "b / a". Only one digit after % is read,
// so "%0", "%%" and a trailing "%" are copied as they stand, and a placeholder past the end of
// args, such as %3 with two args, produces nothing. Argument text is appended without being
// scanned again.
std::string Format(std::string_view chinese, const std::vector<std::string>& args) {
  std::string_view pattern = Translate(chinese);
  std::string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
        pattern[i + 1] <= '9') {
      // '1' selects args[0], '9' selects args[8].
      std::size_t arg = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (arg < args.size()) text += args[arg];
      // Skips the digit that was just consumed.
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

// Outcome::None, and any value not listed, gives an empty view.
std::string_view OutcomeText(core::Outcome outcome) {
  switch (outcome) {
    case core::Outcome::Renamed:
      return Translate("更名成功");
    case core::Outcome::RenameFailed:
      return Translate("更名失败");
    case core::Outcome::Restored:
      return Translate("撤消成功");
    case core::Outcome::RestoreFailed:
      return Translate("撤消失败");
    case core::Outcome::Converted:
      return Translate("已转换");
    case core::Outcome::AlreadyUnicode:
      return Translate("无需转换");
    case core::Outcome::ConvertFailed:
      return Translate("转换失败");
    case core::Outcome::NotRun:
      return Translate("已取消");
    case core::Outcome::NeedsConfirm:
      return Translate("需确认");
    case core::Outcome::None:
      break;
  }
  return {};
}

std::string_view TagStateText(core::TagState tag) {
  switch (tag) {
    case core::TagState::NotMp3:
      return Translate("非MP3文件");
    case core::TagState::NoTag:
      return Translate("无标签");
    case core::TagState::None:
      break;
  }
  return {};
}

std::string_view DateSourceText(core::DateSource source) {
  switch (source) {
    case core::DateSource::Exif:
      return Translate("EXIF");
    case core::DateSource::Video:
      return Translate("视频");
    case core::DateSource::FileName:
      return Translate("文件名");
    case core::DateSource::Modified:
      return Translate("修改时间");
    case core::DateSource::Missing:
      return Translate("无日期");
    case core::DateSource::None:
      break;
  }
  return {};
}

std::string_view ConflictText(core::Conflict conflict) {
  switch (conflict) {
    case core::Conflict::Duplicate:
      return Translate("重名");
    case core::Conflict::Exists:
      return Translate("文件已存在");
    case core::Conflict::Invalid:
      return Translate("名称无效");
    case core::Conflict::NotListed:
      return Translate("不在列表中");
    case core::Conflict::None:
      break;
  }
  return {};
}

namespace {

// "文件总数：n 个文件", an empty line, then one line per count.
std::string CountSummary(int total, std::string_view lineBreak,
                         std::initializer_list<std::pair<int, std::string_view>> counts) {
  // Example: total 5 with counts {3, done} and {2, failed} gives the header, a break, then a break
  // before each count line, so a blank line follows the header; counts of zero still get their
  // line.
  std::string text = Format("文件总数：%1 个文件", {std::to_string(total)});
  text.append(lineBreak);
  for (const auto& [count, what] : counts) {
    text.append(lineBreak);
    text += Format(what, {std::to_string(count)});
  }
  return text;
}

}  // namespace

namespace {

// A cancelled command adds a line for the entries it did not reach.
std::string WithCancelled(std::string text, int notRun, std::string_view what,
                          std::string_view lineBreak) {
  // Nothing is added when every entry was reached; a negative value is treated the same way.
  if (notRun <= 0) return text;
  text.append(lineBreak);
  text += Format(what, {std::to_string(notRun)});
  return text;
}

}  // namespace

// The refusal, bad-rule and no-journal cases come first because in each of them no file was
// renamed and the counts mean nothing; a full success gives one sentence without counts. Example:
// Total 10, Done 6, Failed 1 adds a line for 3 files not renamed.
std::string RenameSummary(const core::RunResult& result, std::string_view lineBreak) {
  if (result.Refused) return RefusedText();
  if (result.BadRule)
    return std::string(Translate("查找内容不是有效的正则表达式，没有更改任何文件名。"));
  if (result.NoJournal) return NoJournalText();
  if (result.Done == result.Total) return std::string(Translate("文件更名完毕！"));
  return WithCancelled(
      CountSummary(result.Total, lineBreak,
                   {{result.Done, "%1 个文件更名成功！"}, {result.Failed, "%1 个文件更名失败！"}}),
      result.Total - result.Done - result.Failed, "%1 个文件未更名（已取消）！", lineBreak);
}

// Same layout as RenameSummary, with the undo wording and without the refusal and rule checks.
std::string UndoSummary(const core::RunResult& result, std::string_view lineBreak) {
  if (result.NoJournal) return NoJournalText();
  if (result.Done == result.Total) return std::string(Translate("上一次的操作已经成功撤消！"));
  return WithCancelled(
      CountSummary(result.Total, lineBreak,
                   {{result.Done, "%1 个文件撤消成功！"}, {result.Failed, "%1 个文件撤消失败！"}}),
      result.Total - result.Done - result.Failed, "%1 个文件未撤消（已取消）！", lineBreak);
}

namespace {

// Unlike CountSummary there is no total header, the failure and elsewhere lines are left out when
// zero, and cancellation is a plain line with no count.
std::string RecoveryCounts(const core::RecoveryResult& r, std::string_view doneWhat,
                           std::string_view failedWhat, std::string_view lineBreak) {
  if (r.NoJournal) return NoJournalText();
  std::string text = Format(doneWhat, {std::to_string(r.Done)});
  auto line = [&](int count, std::string_view what) {
    if (count <= 0) return;
    text.append(lineBreak);
    text += Format(what, {std::to_string(count)});
  };
  line(r.Failed, failedWhat);
  line(r.Elsewhere, "%1 个文件已不在该次更名留下的位置，未动！");
  if (r.Cancelled) {
    text.append(lineBreak);
    text += Translate("已取消。");
  }
  return text;
}

}  // namespace

std::string RecoverySummary(const core::RecoveryResult& result, bool finish,
                            std::string_view lineBreak) {
  // finish selects the wording for completing the unfinished rename instead of restoring the
  // original names.
  return RecoveryCounts(result, finish ? "%1 个文件完成更名！" : "%1 个文件恢复原名！",
                        "%1 个文件无法移动！", lineBreak);
}

std::string KeptRunUndoSummary(const core::RecoveryResult& result, std::string_view lineBreak) {
  // The short sentence is used only when the journal was written, nothing was cancelled, nothing
  // failed and no file had moved away; otherwise the detailed counts follow.
  if (!result.NoJournal && !result.Cancelled && result.Failed == 0 && result.Elsewhere == 0) {
    return std::string(Translate("该次更名已经成功撤消！"));
  }
  return RecoveryCounts(result, "%1 个文件撤消成功！", "%1 个文件撤消失败！", lineBreak);
}

// Position is inserted as the number stored in the problem.
std::string RegexProblemText(const core::RegexProblem& problem) {
  return Format("正则表达式有误（第 %1 个字符）：%2",
                {std::to_string(problem.Position), problem.Message});
}

std::string PresetErrorText(const core::PresetError& error) {
  const std::string line = std::to_string(error.Line);
  switch (error.Fault) {
    case core::PresetFault::Unreadable:
      return std::string(Translate("无法读取预设文件"));
    case core::PresetFault::NotText:
      return std::string(Translate("预设文件不是 UTF-8 文本"));
    case core::PresetFault::BadLine:
      return Format("预设文件第 %1 行无法识别", {line});
    case core::PresetFault::UnknownSection:
      return Format("预设文件第 %1 行：未知的节 %2", {line, error.Key});
    case core::PresetFault::UnknownKey:
      return Format("预设文件第 %1 行：未知的键 %2", {line, error.Key});
    case core::PresetFault::BadValue:
      return Format("预设文件第 %1 行：%2 的值无效", {line, error.Key});
    case core::PresetFault::NoRule:
      return Format("预设文件第 %1 行：步骤缺少规则（rule = ...）", {line});
    case core::PresetFault::NoName:
      return std::string(Translate("预设文件中没有名称（name = ...）"));
    case core::PresetFault::NoSteps:
      return std::string(Translate("预设文件中没有步骤（[step]）"));
  }
  return {};
}

std::string RefusedText() {
  return std::string(Translate("列表中的目录里有一次更名没有完成，请先恢复它，再开始新的更名。"));
}

std::string NoJournalText() {
  return std::string(Translate("无法写入更名记录，没有更改任何文件名。"));
}

std::string ConversionSummary(const core::ConversionResult& result, std::string_view lineBreak) {
  // Failures are whatever remains of the total; for example Total 10, Converted 4, Unneeded 3,
  // NeedsConfirm 0 gives 3 failed. The needs-confirm line appears only when that count is
  // non-zero.
  int failed = result.Total - result.Converted - result.Unneeded - result.NeedsConfirm;
  if (result.NeedsConfirm == 0) {
    return CountSummary(result.Total, lineBreak,
                        {{result.Converted, "%1 个文件已转换！"},
                         {result.Unneeded, "%1 个文件无需转换！"},
                         {failed, "%1 个文件转换失败！"}});
  }
  return CountSummary(result.Total, lineBreak,
                      {{result.Converted, "%1 个文件已转换！"},
                       {result.Unneeded, "%1 个文件无需转换！"},
                       {result.NeedsConfirm, "%1 个文件需确认！"},
                       {failed, "%1 个文件转换失败！"}});
}

// The three non-failure results give an empty view.
std::string_view ConversionFailureText(core::Conversion conversion) {
  switch (conversion) {
    case core::Conversion::NotMp3:
      return Translate("非MP3文件");
    case core::Conversion::CannotOpen:
      return Translate("无法打开文件");
    case core::Conversion::NotText:
      return Translate("标签文字不是所选旧标签编码的文字");
    case core::Conversion::DamagedTag:
      return Translate("ID3v2标签已损坏");
    case core::Conversion::WriteFailed:
      return Translate("无法写入文件");
    case core::Conversion::NoConverter:
      return Translate("无法载入 OpenCC 的简繁转换数据");
    case core::Conversion::NotInCodePage:
      return Translate("转换后的文字超出所选旧标签编码");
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
      return Translate("ID3v2标签已损坏，无法完整保留");
    case tags::WriteStatus::EncryptedFrame:
      return Translate("该字段在加密的帧中，无法修改");
    case tags::WriteStatus::TooLarge:
      return Translate("文件超过大小限制");
    case tags::WriteStatus::NoSpace:
      return Translate("磁盘空间不足");
    case tags::WriteStatus::NoPermission:
      return Translate("没有写入权限");
    case tags::WriteStatus::NotFound:
      return Translate("文件不存在");
    case tags::WriteStatus::Failed:
      return Translate("读写文件出错");
    case tags::WriteStatus::Done:
      break;
  }
  return {};
}

std::string_view LeftOutText(core::LeftOutReason reason) {
  switch (reason) {
    case core::LeftOutReason::Missing:
      return Translate("不存在");
    case core::LeftOutReason::NotText:
      return Translate("名称不是有效的 UTF-8 文本");
    case core::LeftOutReason::Unreadable:
      return Translate("无法读取的目录");
  }
  return {};
}

// When text::FromUtf8 accepts the path it is returned unchanged; otherwise ASCII bytes are kept
// and each byte of 0x80 or above becomes four characters, e.g. 0xC4 gives "\xC4", which with the
// terminator fits the five-byte buffer.
std::string PrintablePath(std::string_view systemPath) {
  if (text::FromUtf8(systemPath)) return std::string(systemPath);
  std::string out;
  for (char c : systemPath) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    }
  }
  return out;
}

std::string ListLoadErrorText(core::ListLoadError error, std::string_view systemPath) {
  const std::string path = PrintablePath(systemPath);
  // Only NotText has its own message; every other error gets the generic could-not-read text.
  if (error == core::ListLoadError::NotText) {
    return Format("名称列表不是 UTF-8、UTF-16 或 GBK 文本：%1", {path});
  }
  return Format("无法读取名称列表：%1", {path});
}

// Starts with the number of names and appends each non-zero count after a translated comma; in the
// Lines form unused entries are surplus names, in the other form they are original names with no
// matching file.
std::string ListSummary(const core::ListReport& report, core::ListForm form) {
  std::string text = Format("共 %1 个名称", {std::to_string(report.Names)});
  auto add = [&](std::size_t count, std::string_view words) {
    if (count == 0) return;
    text += Translate("，");
    text += Format(words, {std::to_string(count)});
  };
  add(report.Unused.size(),
      form == core::ListForm::Lines ? "多出 %1 个" : "%1 个原名称没有对应的文件");
  add(report.Repeated.size(), "%1 个原名称重复");
  add(report.BadRows.size(), "%1 行不是“原名称,新名称”");
  add(static_cast<std::size_t>(report.Unnamed), "%1 个文件没有新名称");
  return text;
}

namespace {

// A name of the list on one line of a report: as UTF-8, control characters escaped.
std::string ReportedName(std::string_view internal) {
  // Bytes below 0x20 and 0x7F are escaped so a name cannot break the report's line; bytes of 0x80
  // and above are kept, since after the lossy conversion they belong to UTF-8 characters.
  std::string out;
  for (char c : text::ToUtf8Lossy(internal)) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> ListReportLines(const core::ListReport& report, core::ListForm form) {
  std::vector<std::string> lines;
  // Reserves exactly one line per unused, repeated and bad entry.
  lines.reserve(report.Unused.size() + report.Repeated.size() + report.BadRows.size());
  const std::string_view unused =
      form == core::ListForm::Lines ? "第 %1 行：多出的名称 %2" : "第 %1 行：没有名为 %2 的文件";
  for (const core::ListedName& name : report.Unused) {
    lines.push_back(Format(unused, {std::to_string(name.Line), ReportedName(name.Name)}));
  }
  for (const core::ListedName& name : report.Repeated) {
    lines.push_back(Format("第 %1 行：原名称 %2 在前面已出现，此行不用",
                           {std::to_string(name.Line), ReportedName(name.Name)}));
  }
  // Bad rows carry only their line number, so no name is shown.
  for (std::uint32_t line : report.BadRows) {
    lines.push_back(Format("第 %1 行：不是“原名称,新名称”，此行不用", {std::to_string(line)}));
  }
  return lines;
}

std::string LeftOutLine(const core::LeftOutPath& left) {
  return Format("未加入列表：%1（%2）",
                {PrintablePath(left.Path), std::string(LeftOutText(left.Reason))});
}

// At most maxLines paths are listed; for example 12 paths with maxLines 10 give 10 lines and a
// final line reporting 2 more. With maxLines 0 and paths present, the text begins with the line
// break.
std::string LeftOutReport(const std::vector<core::LeftOutPath>& leftOut, std::size_t maxLines,
                          std::string_view lineBreak) {
  std::string text;
  for (std::size_t i = 0; i < leftOut.size() && i < maxLines; ++i) {
    // The break goes only between lines, so the text never ends with one.
    if (i > 0) text.append(lineBreak);
    text += LeftOutLine(leftOut[i]);
  }
  if (leftOut.size() > maxLines) {
    text.append(lineBreak);
    text += Format("另有 %1 个路径未加入列表。", {std::to_string(leftOut.size() - maxLines)});
  }
  return text;
}

}  // namespace words
