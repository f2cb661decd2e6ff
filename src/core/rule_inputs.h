// What each naming rule reads from its page of the rule panel, as the controls hold it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/chinese_script.h"
#include "core/pinyin.h"

namespace core {

// The values a number box of the rule panel can hold; the command line refuses
// others rather than building names the window never could.
struct NumberRange {
  long long Min;
  long long Max;
};
inline constexpr NumberRange kDigitsRange{0, 255};
inline constexpr NumberRange kExtDigitsRange{-99, 999};
inline constexpr NumberRange kStartRange{-9999999, 99999999};
inline constexpr NumberRange kStepRange{-99999, 999999};
inline constexpr NumberRange kPositionRange{0, 255};

enum class Scope { Name, Extension, Both };

struct GeneralRuleInput {
  core::Scope Scope = core::Scope::Name;
  std::string NamePrefix;
  std::string NameText;
  std::string NameDigits = "1";
  std::string NameSuffix;
  std::string ExtPrefix;
  std::string ExtText;
  std::string ExtDigits;
  std::string ExtSuffix;
  std::string Start = "0";
  std::string Step = "1";
};

struct ReplaceRuleInput {
  std::string FindText;
  std::string ReplaceText;
  bool CaseSensitive = false;
  core::Scope Scope = core::Scope::Name;
  // FindText is a Perl-compatible pattern; ReplaceText may name $0, $1…$9, ${name}.
  bool Regex = false;
};

enum class InsertWhere { AtPosition, AtEnd };

struct InsertRuleInput {
  std::string NameInsertText;
  std::string ExtInsertText;
  InsertWhere NameWhere = InsertWhere::AtPosition;
  std::string NamePosition = "1";
  InsertWhere ExtWhere = InsertWhere::AtPosition;
  std::string ExtPosition = "1";
};

enum class LetterCase { AllUpper, AllLower, FirstUpper, FirstLower };

struct CaseRuleInput {
  LetterCase NameCase = LetterCase::AllUpper;
  LetterCase ExtCase = LetterCase::AllUpper;
};

struct Mp3RuleInput {
  std::string Pattern;  // codes #1 to #6 stand for tag fields
  bool PreferV1 = false;
};

// Where the date rule may look for an entry's date; it takes the first of these, in
// this order, that gives one.
struct DateSources {
  bool Exif = true;      // photos' EXIF DateTimeOriginal, else DateTimeDigitized
  bool Video = true;     // the creation time of MP4, MOV and 3GP videos
  bool FileName = true;  // a date written in the name (IMG_20250125_143012, mmexport<ms>)
  bool Modified = true;  // the file's modification time
};

struct DateRuleInput {
  // yyyy MM dd HH mm ss, and yy M d without zero fill, stand for the date's fields.
  std::string Pattern = "yyyy-MM-dd_HHmmss";
  DateSources Sources;
  // A number after the date, counting in the order of the dates.
  bool Counter = false;
  std::string CounterDigits = "1";
  bool PerDay = false;  // the counter starts again from 1 each day
  bool Pair = false;    // files of one base name in one folder (RAW + JPEG) stay together
};

// 中文: Simplified and Traditional through OpenCC, or pinyin.
enum class ChineseKind { Script, Pinyin };

struct ChineseRuleInput {
  ChineseKind Kind = ChineseKind::Script;
  ScriptConversion Conversion = ScriptConversion::S2T;
  PinyinOptions Pinyin;
  core::Scope Scope = core::Scope::Name;
};

class NameList;
// One new name a line, in the order of the entries; or old,new pairs (CSV) matched
// by the entries' old names.
enum class ListForm : std::uint8_t { Lines, Pairs };

struct ListRuleInput {
  // The file the list was read from (internal text), for showing and reading again.
  std::string Path;
  // Read once when chosen and shared, so that a preview on each keystroke elsewhere
  // never copies a list of a hundred thousand names; nullptr before a list is read.
  std::shared_ptr<const NameList> List;
};

// The tabs of the rule panel, in order.
enum class RuleTab { General, Replace, Insert, Case, Mp3, Chinese, Date, List };

// The current tab and the input of its rule (the other inputs may stay default).
struct RuleInputs {
  RuleTab Tab = RuleTab::General;
  GeneralRuleInput General;
  ReplaceRuleInput Replace;
  InsertRuleInput Insert;
  CaseRuleInput Case;
  Mp3RuleInput Mp3;
  DateRuleInput Date;
  ChineseRuleInput Chinese;
  ListRuleInput List;
};

}  // namespace core
