// The program's words for what the session reports as numbers and enums: the
// outcome marks, the tag states, the run summaries and the reasons a path was left
// out. The window and the command line both say them (UTF-8), in the language
// chosen for the process; the English words come from the context "words" of the
// program's translation file, made into a table when building.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/entry_table.h"
#include "core/name_list.h"
#include "core/preset.h"
#include "core/recovery.h"
#include "core/regex_replace.h"
#include "core/rename_run.h"
#include "core/session.h"
#include "tags/write_status.h"
#include "text/language.h"

namespace words {

// The language every word below is said in, for the whole process (Chinese until set).
void SetLanguage(text::Language language);
text::Language CurrentLanguage();

// A Chinese text of the program in the current language; a text the catalogue does
// not hold stays Chinese.
std::string_view Translate(std::string_view chinese);
// The same for a text with places %1 to %9, filled with args in order.
std::string Format(std::string_view chinese, const std::vector<std::string>& args);

// "更名成功", "已转换" and the like; empty for no outcome.
std::string_view OutcomeText(core::Outcome outcome);
// "非MP3文件", "无标签"; empty for none.
std::string_view TagStateText(core::TagState tag);

// Where the date rule found an entry's date: "EXIF", "视频", "文件名", "修改时间", or
// "无日期" when it found none; empty when the date rule did not run.
std::string_view DateSourceText(core::DateSource source);

// Why a previewed rename would fail: "重名", "文件已存在", "名称无效", "不在列表中";
// empty for none.
std::string_view ConflictText(core::Conflict conflict);

// The summaries after a rename run and an undo; lineBreak separates their lines
// (CR LF in the window's message boxes, LF on a terminal).
std::string RenameSummary(const core::RunResult& result, std::string_view lineBreak);
std::string UndoSummary(const core::RunResult& result, std::string_view lineBreak);
// Why a run or an undo changed nothing: its journal could not be written.
std::string NoJournalText();
// After recovering a run cut short (finish: to the new names) and after undoing a
// kept run: what was moved, what could not be, and what stood elsewhere.
std::string RecoverySummary(const core::RecoveryResult& result, bool finish,
                            std::string_view lineBreak);
std::string KeptRunUndoSummary(const core::RecoveryResult& result, std::string_view lineBreak);
// Why a run did not start: an unfinished run of one of its directories waits to be
// recovered.
std::string RefusedText();
// Why a regular expression cannot be used, with the place of the fault.
std::string RegexProblemText(const core::RegexProblem& problem);
// Why a preset file cannot be used, with the line of the fault.
std::string PresetErrorText(const core::PresetError& error);

// The summary after converting tags to Unicode, in the same style.
std::string ConversionSummary(const core::ConversionResult& result, std::string_view lineBreak);
// Why a conversion failed ("非MP3文件" and the like); empty for a success.
std::string_view ConversionFailureText(core::Conversion conversion);

// Why a tag write failed ("文件超过大小限制" and the like); empty for a success.
std::string_view TagWriteFailureText(tags::WriteStatus status);

// Why adding left a path out.
std::string_view LeftOutText(core::LeftOutReason reason);

// A path as the system spells it, shown as UTF-8 text: bytes that are not UTF-8
// are written as \xNN.
std::string PrintablePath(std::string_view systemPath);
// "未加入列表：path（reason）", one line of what adding left out.
std::string LeftOutLine(const core::LeftOutPath& left);
// Every line of what adding left out, one message for all: at most maxLines lines,
// then how many more there were.
std::string LeftOutReport(const std::vector<core::LeftOutPath>& leftOut, std::size_t maxLines,
                          std::string_view lineBreak);

// Why a names list could not be read, with its path as the system spells it.
std::string ListLoadErrorText(core::ListLoadError error, std::string_view systemPath);
// How many names a list holds and, when some do not fit the files, how many of each
// kind: "共 3 个名称，多出 1 个".
std::string ListSummary(const core::ListReport& report, core::ListForm form);
// One line for each name the files do not take and each row the list could not use,
// with its line in the list: "第 4 行：多出的名称 d.txt".
std::vector<std::string> ListReportLines(const core::ListReport& report, core::ListForm form);

}  // namespace words
