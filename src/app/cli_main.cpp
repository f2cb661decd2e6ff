// corvane-cli: the naming rules and the rename run without a window.
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/cli_common.h"
#include "app/cli_journal.h"
#include "app/cli_options.h"
#include "app/cli_tags.h"
#include "core/name_list.h"
#include "core/preset_store.h"
#include "core/rules.h"
#include "core/session.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/process.h"
#include "settings/settings_location.h"
#include "text/encoding.h"
#include "text/number.h"
#include "words/words.h"

namespace {

// Printed by PrintHelp, which adds the settings line; undo --help and recover --help print it too,
// through RunCommand. The options and rules it lists are those of kOptions. Its statuses 0, 1 and
// 3 are the ones PrintPreview, RunAndPrint, RenameFiles and the journal commands return.
const char kUsage[] =
    "Usage: corvane-cli [OPTIONS] [--] PATH...\n"
    "       corvane-cli [OPTIONS] --files-from FILE [-0]\n"
    "       corvane-cli tags [--legacy CODEPAGE] FILE\n"
    "       corvane-cli tags FILE [--set-v1 FIELD=VALUE...] [--set-v2 FIELD=VALUE...]\n"
    "                             [--remove-v1] [--remove-v2] [--legacy CODEPAGE]\n"
    "       corvane-cli tags --to-unicode [--legacy-only] [--legacy CODEPAGE] [--] FILE...\n"
    "       corvane-cli tags --convert-chinese CONVERSION [--legacy CODEPAGE] [--] FILE...\n"
    "       corvane-cli undo [--list | N]\n"
    "       corvane-cli recover [--finish | --undo]\n"
    "\n"
    "Computes new names for the files given (a directory adds the files lying directly\n"
    "in it, in natural name order) and prints one line per file: old name, TAB, new\n"
    "name, and when that rename would fail, TAB and the reason (重名, 文件已存在,\n"
    "名称无效, 不在列表中). With --run the files are renamed (chains, shifts and\n"
    "swaps in the order that lets them succeed), each line ends with TAB and the\n"
    "outcome, and a summary follows. Summaries and counts go to standard error. In a\n"
    "name, a backslash is printed as \\\\ and a control character as \\t, \\n, \\r or\n"
    "\\xNN.\n"
    "Values are read as the window's boxes read them (1.9, -3, abc or an empty text);\n"
    "numbers beyond what the boxes hold are refused. Options of another rule than the\n"
    "chosen one are refused. -- ends the options; --option=value is --option value.\n"
    "The tags command prints and edits MP3 tags: corvane-cli tags --help.\n"
    "\n"
    "  --rule general|replace|insert|case|mp3|chinese|date|list  the naming rule\n"
    "                                       (default general)\n"
    "  --then                               ends one step of a chain and starts the next:\n"
    "                                       its --rule and options name the names the\n"
    "                                       steps before it made\n"
    "  --preset NAME                        the rule or chain saved under NAME (in the\n"
    "                                       settings directory's presets/)\n"
    "  --save-preset NAME                   saves the rule or chain given under NAME\n"
    "                                       (no PATH needed)\n"
    "  --run                                rename on disk\n"
    "  --json                               one JSON object a line: per file old, new,\n"
    "                                       mark (preview) or outcome (--run) in words\n"
    "                                       and code (none duplicate exists invalid\n"
    "                                       not_listed; renamed failed), then\n"
    "                                       {\"summary\": ...}\n"
    "  --files-from FILE                    read PATHs from FILE (- for standard input),\n"
    "                                       one a line, after those given as arguments\n"
    "  -0, --null                           the --files-from list is NUL-separated\n"
    "                                       (find -print0)\n"
    "  -R, --recursive                      a directory adds the files of its subfolders\n"
    "                                       too, each folder's own files first (links to\n"
    "                                       folders are not entered)\n"
    "  --dirs                               a directory adds its folders as entries\n"
    "                                       beside its files (a folder's whole name is\n"
    "                                       its base name; it moves after what is in it)\n"
    "  --version                            the version\n"
    "  --help                               this text\n"
    "  --lang en|zh                         the language of marks, outcomes and\n"
    "                                       summaries (default: config.ini's 界面语言)\n"
    "general: --scope name|ext|both (default name) --prefix T --text T --digits N (\"1\")\n"
    "         --suffix T --ext-prefix T --ext-text T --ext-digits N (\"\") --ext-suffix T\n"
    "         --start N (\"0\") --step N (\"1\")\n"
    "replace: --find T --replace T --case-sensitive --scope name|ext|both (default name)\n"
    "         --regex: --find is a Perl-compatible regular expression and --replace may\n"
    "         name $0, $1...$9 and ${name}; every match is replaced\n"
    "insert:  --name-text T --ext-text T --name-pos N|end (\"1\") --ext-pos N|end (\"1\")\n"
    "case:    --name upper|lower|first-upper|first-lower (upper) --ext ... (upper)\n"
    "mp3:     --pattern T (#1 artist, #2 title, #3 album, #4 track, #5 year, #6 genre)\n"
    "         --v1-first (read ID3v1 before ID3v2)\n"
    "         --legacy gbk|big5|sjis|western (default gbk): the code page of ID3v1\n"
    "         text and of ID3v2 text marked ISO-8859-1\n"
    "chinese: --convert s2t|t2s|s2tw|tw2s|s2hk|hk2s|s2twp|tw2sp (default s2t): Simplified\n"
    "         and Traditional Chinese through OpenCC (tw, hk: Taiwan and Hong Kong\n"
    "         characters; twp, tw2sp: with Taiwan phrases)\n"
    "         --pinyin marks|numbers|plain|initials: pinyin instead, read word by word\n"
    "         --sep T (\"\"): between syllables, and between pinyin and a letter or digit\n"
    "         --sep-words: the separator only between words\n"
    "         --case lower|title|upper (lower): title puts each word's first letter up\n"
    "         --scope name|ext|both (default name)\n"
    "date:    --pattern T (default yyyy-MM-dd_HHmmss): yyyy MM dd HH mm ss, and yy M d\n"
    "         without zero fill, stand for the date; a run of letters that is not made\n"
    "         of these alone (the IMG of IMG_yyyyMMdd) stays as it is; the extension is kept\n"
    "         --source LIST (default exif,video,name,mtime): where dates are looked for,\n"
    "         in that order: EXIF of photos, creation time of MP4/MOV/3GP videos, a date\n"
    "         in the file name (IMG_20250125_143012, mmexport<ms>...), modification time\n"
    "         --counter N: _ and a number after the date, N digits, in date order\n"
    "         --per-day: the number starts from 1 each day (with --counter)\n"
    "         --pair: files of one base name in one folder (RAW + JPEG) keep one name\n"
    "         Files of the same moment get _1, _2. Each line has the date's source\n"
    "         (EXIF, 视频, 文件名, 修改时间 or 无日期) in the third column.\n"
    "list:    --names FILE: one new name a line (extension included), given to the\n"
    "         files in their order; files past the last name keep their names and are\n"
    "         marked 不在列表中, names past the last file are reported on stderr\n"
    "         --csv FILE: rows of old,new (CSV quoting: \"a,b.txt\",c.txt); a file\n"
    "         whose name is an old name gets its new name, the others are marked;\n"
    "         old names no file has, repeated old names (the first row counts) and\n"
    "         rows that are not two fields are reported on stderr\n"
    "         The list may be UTF-8 (with or without BOM), UTF-16 with BOM, or GBK;\n"
    "         an empty line or a name with / is an invalid name. A list that cannot\n"
    "         be read is bad usage.\n"
    "\n"
    "Every run first writes its plan to a journal in $XDG_STATE_HOME/corvane/; the last\n"
    "20 runs are kept. undo takes back the last run (--list shows the kept runs, N the\n"
    "N-th newest), moving back the files that still stand where it left them. A run\n"
    "cut short (a crash, a kill, a vanished volume) is finished or taken back by\n"
    "recover --finish or --undo; until then no new run starts in its directories.\n"
    "SIGINT or SIGTERM stops a run after the move it is making.\n"
    "\n"
    "Files that cannot be added (missing, or named in bytes that are not UTF-8) are\n"
    "reported on stderr and the others go on.\n"
    "Exit status: 0 every file previewed clean or renamed; 1 some files failed, would\n"
    "fail or were left out; 2 bad usage; 3 nothing could be done (no file in the list,\n"
    "none of them could be renamed, or a run waits to be recovered).\n";

using core::RuleTab;

// Short names for the rules, used by the rule lists of kOptions and by the switches below.
constexpr RuleTab kGeneral = RuleTab::General, kReplace = RuleTab::Replace,
                  kInsert = RuleTab::Insert, kCase = RuleTab::Case, kMp3 = RuleTab::Mp3,
                  kChinese = RuleTab::Chinese, kDate = RuleTab::Date, kList = RuleTab::List;

// Each entry holds a name, whether it takes a value, and the rules it belongs to. An empty rule
// list marks an option of the whole command; ParseStep skips these and ApplyCommandOption handles
// them, and --rule and --then are among them. One name may belong to several rules (--scope,
// --ext-text, --pattern), and Apply lets the step's rule decide what it sets.
const OptionSpec kOptions[] = {
    {"--rule", true, {}},
    {"--run", false, {}},
    {"--help", false, {}},
    {"-h", false, {}},
    {"--version", false, {}},
    {"--json", false, {}},
    {"--files-from", true, {}},
    {"-0", false, {}},
    {"--null", false, {}},
    {"--then", false, {}},
    {"--preset", true, {}},
    {"--save-preset", true, {}},
    {"-R", false, {}},
    {"--recursive", false, {}},
    {"--dirs", false, {}},
    {"--scope", true, {kGeneral, kReplace, kChinese}},
    {"--prefix", true, {kGeneral}},
    {"--text", true, {kGeneral}},
    {"--digits", true, {kGeneral}},
    {"--suffix", true, {kGeneral}},
    {"--ext-prefix", true, {kGeneral}},
    {"--ext-text", true, {kGeneral, kInsert}},
    {"--ext-digits", true, {kGeneral}},
    {"--ext-suffix", true, {kGeneral}},
    {"--start", true, {kGeneral}},
    {"--step", true, {kGeneral}},
    {"--find", true, {kReplace}},
    {"--replace", true, {kReplace}},
    {"--case-sensitive", false, {kReplace}},
    {"--regex", false, {kReplace}},
    {"--name-text", true, {kInsert}},
    {"--name-pos", true, {kInsert}},
    {"--ext-pos", true, {kInsert}},
    {"--name", true, {kCase}},
    {"--ext", true, {kCase}},
    {"--pattern", true, {kMp3, kDate}},
    {"--v1-first", false, {kMp3}},
    {"--legacy", true, {kMp3}},
    {"--source", true, {kDate}},
    {"--counter", true, {kDate}},
    {"--per-day", false, {kDate}},
    {"--pair", false, {kDate}},
    {"--convert", true, {kChinese}},
    {"--pinyin", true, {kChinese}},
    {"--sep", true, {kChinese}},
    {"--sep-words", false, {kChinese}},
    {"--case", true, {kChinese}},
    {"--names", true, {kList}},
    {"--csv", true, {kList}},
};

// Used only for error text. The empty return after the switch is reached only by a value outside
// the enumerators.
std::string_view RuleName(RuleTab rule) {
  switch (rule) {
    case kGeneral:
      return "general";
    case kReplace:
      return "replace";
    case kInsert:
      return "insert";
    case kCase:
      return "case";
    case kMp3:
      return "mp3";
    case kDate:
      return "date";
    case kChinese:
      return "chinese";
    case kList:
      return "list";
  }
  return {};
}

template <typename T>
T Choose(std::string_view option, const std::string& value,
         std::initializer_list<std::pair<std::string_view, T>> choices) {
  // Each choice is compared in turn, exactly and with case: "NAME" for --scope reaches Fail with
  // "bad value for --scope: NAME".
  for (const auto& [name, choice] : choices) {
    if (name == value) return choice;
  }
  Fail("bad value for " + std::string(option) + ": " + value);
}

// Every text an option carries goes through here, so the rules only ever see internal text.
// Invalid UTF-8 is bad usage, not a lossy conversion.
std::string Internal(const std::string& utf8) {
  auto text = text::FromUtf8(utf8);
  if (!text) Fail("not valid UTF-8: " + utf8);
  return *text;
}

// A number box's text: refused when its number lies beyond what the box can hold.
std::string NumberText(std::string_view option, const std::string& value, core::NumberRange range) {
  std::string internal = Internal(value);
  // The number serves only the range check. The box's text itself is returned, so a value such as
  // 1.9 or an empty text reaches the rule as written and is read there as the window's box would
  // read it.
  long long number = text::TextToNumber(internal);
  if (number < range.Min || number > range.Max) {
    Fail(std::string(option) + " must lie between " + std::to_string(range.Min) + " and " +
         std::to_string(range.Max) + ": " + value);
  }
  return internal;
}

// A position box: "end" picks the end-of-text button, anything else is the box's text.
void SetInsertPosition(std::string_view option, const std::string& value, core::InsertWhere& where,
                       std::string& box) {
  where = value == "end" ? core::InsertWhere::AtEnd : core::InsertWhere::AtPosition;
  // With "end" the box keeps whatever text it had.
  if (value != "end") box = NumberText(option, value, core::kPositionRange);
}

// A comma-separated list of date sources; the order of the look-up stays fixed.
core::DateSources DateSourcesOf(const std::string& list) {
  // All sources start false, so only the ones named are searched; naming one twice does no harm.
  core::DateSources sources{false, false, false, false};
  std::size_t start = 0;
  // The <= also parses the item after the last comma. "exif," ends with an empty name and fails,
  // as do "" and "exif,,mtime".
  while (start <= list.size()) {
    // npos becomes the end of the list, so the last item runs to the end.
    std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string name = list.substr(start, comma - start);
    bool* source = name == "exif"    ? &sources.Exif
                   : name == "video" ? &sources.Video
                   : name == "name"  ? &sources.FileName
                   : name == "mtime" ? &sources.Modified
                                     : nullptr;
    if (!source) Fail("bad value for --source: " + list + " (exif,video,name,mtime)");
    *source = true;
    start = comma + 1;
  }
  return sources;
}

core::Scope ScopeOf(std::string_view option, const std::string& value) {
  return Choose<core::Scope>(
      option, value,
      {{"name", core::Scope::Name}, {"ext", core::Scope::Extension}, {"both", core::Scope::Both}});
}

core::LetterCase LetterCaseOf(std::string_view option, const std::string& value) {
  return Choose<core::LetterCase>(option, value,
                                  {{"upper", core::LetterCase::AllUpper},
                                   {"lower", core::LetterCase::AllLower},
                                   {"first-upper", core::LetterCase::FirstUpper},
                                   {"first-lower", core::LetterCase::FirstLower}});
}

// Everything parsed from the arguments: ParseArguments fills it, Main may replace Steps with a
// loaded preset, and RenameFiles or SavePreset read it.
struct Command {
  // One step for one rule; --then starts the next.
  core::RuleChain Steps;
  std::string Preset;      // --preset: the steps come from the preset of this name
  std::string SavePreset;  // --save-preset: the steps are saved under this name
  // Set only by --legacy in an mp3 step, yet held for the whole command. RenameFiles builds its
  // one tag reader from it, so the last --legacy given applies to every step.
  text::LegacyCodePage Legacy = text::LegacyCodePage::Gbk;
  bool Run = false;
  bool Help = false;
  bool Version = false;
  bool Json = false;
  bool NulSeparated = false;
  // Set by -R and --dirs: how AddPaths expands a directory.
  core::AddOptions Adding;
  // Each --files-from in the order given; the lists are read only after all options are checked.
  std::vector<std::string> FilesFrom;
  // Positional words come first; the paths read from the lists are appended after them.
  std::vector<std::string> Paths;
};

// The options of each rule, already known to belong to it.
void ApplyGeneral(core::GeneralRuleInput& general, std::string_view name,
                  const std::string& value) {
  // Only names that BelongsTo lets through for general arrive here. A repeated option overwrites
  // the earlier one.
  if (name == "--scope") {
    general.Scope = ScopeOf(name, value);
  } else if (name == "--prefix") {
    general.NamePrefix = Internal(value);
  } else if (name == "--text") {
    general.NameText = Internal(value);
  } else if (name == "--digits") {
    general.NameDigits = NumberText(name, value, core::kDigitsRange);
  } else if (name == "--suffix") {
    general.NameSuffix = Internal(value);
  } else if (name == "--ext-prefix") {
    general.ExtPrefix = Internal(value);
  } else if (name == "--ext-text") {
    general.ExtText = Internal(value);
  } else if (name == "--ext-digits") {
    general.ExtDigits = NumberText(name, value, core::kExtDigitsRange);
  } else if (name == "--ext-suffix") {
    general.ExtSuffix = Internal(value);
  } else if (name == "--start") {
    general.Start = NumberText(name, value, core::kStartRange);
  } else if (name == "--step") {
    general.Step = NumberText(name, value, core::kStepRange);
  }
}

void ApplyReplace(core::ReplaceRuleInput& replace, std::string_view name,
                  const std::string& value) {
  if (name == "--scope") {
    replace.Scope = ScopeOf(name, value);
  } else if (name == "--find") {
    replace.FindText = Internal(value);
  } else if (name == "--replace") {
    replace.ReplaceText = Internal(value);
  } else if (name == "--case-sensitive") {
    replace.CaseSensitive = true;
  } else if (name == "--regex") {
    replace.Regex = true;
  }
}

// --name-pos and --ext-pos go through SetInsertPosition, which checks a number against
// kPositionRange but keeps its text.
void ApplyInsert(core::InsertRuleInput& insert, std::string_view name, const std::string& value) {
  if (name == "--name-text") {
    insert.NameInsertText = Internal(value);
  } else if (name == "--ext-text") {
    insert.ExtInsertText = Internal(value);
  } else if (name == "--name-pos") {
    SetInsertPosition(name, value, insert.NameWhere, insert.NamePosition);
  } else if (name == "--ext-pos") {
    SetInsertPosition(name, value, insert.ExtWhere, insert.ExtPosition);
  }
}

// Only --name and --ext belong to case, so any other name here is --ext.
void ApplyCase(core::CaseRuleInput& letters, std::string_view name, const std::string& value) {
  (name == "--name" ? letters.NameCase : letters.ExtCase) = LetterCaseOf(name, value);
}

void ApplyMp3(Command& command, core::Mp3RuleInput& mp3, std::string_view name,
              const std::string& value) {
  if (name == "--pattern") {
    mp3.Pattern = Internal(value);
  } else if (name == "--v1-first") {
    mp3.PreferV1 = true;
  } else if (name == "--legacy") {
    // The value is checked while the step is parsed; an unknown word is refused with the choices
    // from kLegacyChoices.
    std::optional<text::LegacyCodePage> legacy = LegacyCodePageOf(value);
    if (!legacy) Fail("bad value for --legacy: " + value + " (" + kLegacyChoices + ")");
    command.Legacy = *legacy;
  }
}

void ApplyDate(core::DateRuleInput& date, std::string_view name, const std::string& value) {
  if (name == "--pattern") {
    date.Pattern = Internal(value);
  } else if (name == "--source") {
    date.Sources = DateSourcesOf(value);
  } else if (name == "--counter") {
    // --counter both turns the counter on and sets its digits. ParseStep checks --per-day against
    // it after the whole step is read.
    date.Counter = true;
    date.CounterDigits = NumberText(name, value, core::kDigitsRange);
  } else if (name == "--per-day") {
    date.PerDay = true;
  } else if (name == "--pair") {
    date.Pair = true;
  }
}

// scriptChosen: --convert was given in this step, which --pinyin then contradicts.
void ApplyChinese(core::ChineseRuleInput& chinese, bool& scriptChosen, std::string_view name,
                  const std::string& value) {
  if (name == "--scope") {
    chinese.Scope = ScopeOf(name, value);
  } else if (name == "--convert") {
    std::optional<core::ScriptConversion> conversion = core::ScriptConversionOf(value);
    if (!conversion) Fail("bad value for --convert: " + value);
    // This catches --pinyin before --convert, because Kind is already Pinyin. scriptChosen catches
    // the opposite order, so both orders are refused.
    if (chinese.Kind == core::ChineseKind::Pinyin) Fail("--convert and --pinyin together");
    chinese.Conversion = *conversion;
    scriptChosen = true;
  } else if (name == "--pinyin") {
    if (scriptChosen) Fail("--convert and --pinyin together");
    chinese.Kind = core::ChineseKind::Pinyin;
    // Choosing a pinyin style also switches the step to pinyin. --sep, --sep-words and --case
    // change the pinyin settings whether or not --pinyin is given.
    chinese.Pinyin.Style = Choose<core::PinyinStyle>(name, value,
                                                     {{"marks", core::PinyinStyle::Marks},
                                                      {"numbers", core::PinyinStyle::Numbers},
                                                      {"plain", core::PinyinStyle::Plain},
                                                      {"initials", core::PinyinStyle::Initials}});
  } else if (name == "--sep") {
    chinese.Pinyin.Separator = Internal(value);
  } else if (name == "--sep-words") {
    chinese.Pinyin.WordsOnly = true;
  } else if (name == "--case") {
    chinese.Pinyin.Case = Choose<core::PinyinCase>(name, value,
                                                   {{"lower", core::PinyinCase::Lower},
                                                    {"title", core::PinyinCase::Title},
                                                    {"upper", core::PinyinCase::Upper}});
  }
}

void ApplyList(core::ListRuleInput& list, std::string_view name, const std::string& value) {
  // After the first --names or --csv in a step, List is set, so a second one is refused.
  if (list.List) Fail("--names and --csv together");
  const core::ListForm form = name == "--names" ? core::ListForm::Lines : core::ListForm::Pairs;
  list.Path = Internal(value);
  // The list is loaded during parsing, so a list that cannot be read is bad usage before any file
  // is added. --names reads lines; --csv reads old,new pairs.
  core::ListLoad load = core::LoadNameList(list.Path, form);
  if (!load.List) Fail(words::ListLoadErrorText(load.Error, value));
  list.List = std::move(load.List);
}

void Apply(Command& command, core::RuleInputs& in, bool& scriptChosen, std::string_view name,
           const std::string& value) {
  // StepRule set in.Tab before any option is applied, so an option given before --rule is still
  // read under that rule.
  switch (in.Tab) {
    case kGeneral:
      return ApplyGeneral(in.General, name, value);
    case kReplace:
      return ApplyReplace(in.Replace, name, value);
    case kInsert:
      return ApplyInsert(in.Insert, name, value);
    case kCase:
      return ApplyCase(in.Case, name, value);
    case kMp3:
      return ApplyMp3(command, in.Mp3, name, value);
    case kDate:
      return ApplyDate(in.Date, name, value);
    case kChinese:
      return ApplyChinese(in.Chinese, scriptChosen, name, value);
    case kList:
      return ApplyList(in.List, name, value);
  }
}

// The options that hold for the whole command, whatever the rule.
void ApplyCommandOption(Command& command, const Argument& option) {
  // Spec is never null here, because ParseArguments passes only words that matched an option.
  // --files-from gathers every value; --preset and --save-preset keep the last.
  const std::string_view name = option.Spec->Name;
  if (name == "--run") {
    command.Run = true;
  } else if (name == "--help" || name == "-h") {
    command.Help = true;
  } else if (name == "--version") {
    command.Version = true;
  } else if (name == "--json") {
    command.Json = true;
  } else if (name == "--files-from") {
    command.FilesFrom.push_back(option.Value);
  } else if (name == "-0" || name == "--null") {
    command.NulSeparated = true;
  } else if (name == "--preset") {
    command.Preset = option.Value;
  } else if (name == "--save-preset") {
    command.SavePreset = option.Value;
  } else if (name == "-R" || name == "--recursive") {
    command.Adding.Recursive = true;
  } else if (name == "--dirs") {
    command.Adding.Folders = true;
  }
}

using OptionIterator = std::vector<Argument>::const_iterator;

// The last --rule of the step wins, but Choose checks every one of them. A step without one is
// general.
RuleTab StepRule(OptionIterator begin, OptionIterator end) {
  RuleTab rule = kGeneral;
  for (auto it = begin; it != end; ++it) {
    if (!it->Is("--rule")) continue;
    rule = Choose<RuleTab>("--rule", it->Value,
                           {{"general", kGeneral},
                            {"replace", kReplace},
                            {"insert", kInsert},
                            {"case", kCase},
                            {"mp3", kMp3},
                            {"chinese", kChinese},
                            {"date", kDate},
                            {"list", kList}});
  }
  return rule;
}

bool BelongsTo(const OptionSpec& spec, RuleTab rule) {
  return std::find(spec.Rules.begin(), spec.Rules.end(), rule) != spec.Rules.end();
}

// One step of a chain, from its options: its --rule first, then the options of that
// rule. True when the step names a rule or a rule's option.
bool ParseStep(Command& command, core::RuleInputs& in, OptionIterator begin, OptionIterator end) {
  // A --rule alone counts as naming a rule, even with no option of that rule after it.
  bool ruleGiven = std::any_of(begin, end, [](const Argument& a) { return a.Is("--rule"); });
  in.Tab = StepRule(begin, end);
  bool scriptChosen = false;
  for (auto it = begin; it != end; ++it) {
    const OptionSpec& spec = *it->Spec;
    // Command-wide options have no rule list and are skipped here; ApplyCommandOption has already
    // applied them.
    if (spec.Rules.size() == 0) continue;
    ruleGiven = true;
    if (!BelongsTo(spec, in.Tab)) {
      Fail(std::string(spec.Name) + " does not belong to --rule " + std::string(RuleName(in.Tab)));
    }
    Apply(command, in, scriptChosen, spec.Name, it->Value);
  }
  // Checked after the loop, since --counter may follow --per-day.
  if (in.Date.PerDay && !in.Date.Counter) Fail("--per-day needs --counter");
  // ApplyCommandOption has already set Help and Version, so a --rule list without a list may still
  // ask for help or the version.
  if (in.Tab == kList && !in.List.List && !command.Help && !command.Version) {
    Fail("--rule list needs --names FILE or --csv FILE");
  }
  return ruleGiven;
}

// The steps of the chain, split at each --then. True when any names a rule.
bool ParseSteps(Command& command, const std::vector<Argument>& options) {
  // The options are split at each --then into half-open ranges, and each range fills a fresh step
  // appended to command.Steps. "--rule case --then --rule replace --find a" gives two steps. A
  // trailing --then adds a last step with no options, which is general.
  bool ruleGiven = false;
  auto stepStart = options.begin();
  while (true) {
    auto stepEnd = std::find_if(stepStart, options.end(),
                                [](const Argument& option) { return option.Is("--then"); });
    ruleGiven |= ParseStep(command, command.Steps.emplace_back().Rule, stepStart, stepEnd);
    if (stepEnd == options.end()) return ruleGiven;
    stepStart = std::next(stepEnd);
  }
}

std::string ReadPathList(const std::string& from) {
  std::string list;
  if (from == "-") {
    // "-" reads standard input to its end. A file is opened in binary, so every byte, NUL
    // included, reaches SplitPathList as it is.
    list.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return list;
  }
  std::ifstream file(from, std::ios::binary);
  if (!file) Fail("cannot read --files-from " + words::PrintablePath(from));
  list.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return list;
}

void CheckCombinations(const Command& command, bool ruleGiven) {
  // A preset supplies the whole chain, so any --rule, rule option or --then beside it is refused.
  // A single step without a rule is what parsing leaves when none was given.
  if (!command.Preset.empty() && (ruleGiven || command.Steps.size() > 1)) {
    Fail("--preset takes the place of --rule, --then and the rules' options");
  }
  if (!command.Preset.empty() && !command.SavePreset.empty()) {
    Fail("--preset and --save-preset together");
  }
  if (command.NulSeparated && command.FilesFrom.empty()) Fail("-0 needs --files-from");
}

Command ParseArguments(const std::vector<std::string>& args) {
  Command command;
  // The options in order first: what each one means depends on the rule, which
  // may come last.
  std::vector<Argument> options;
  // ParseOptions splits the words into known options (Spec set) and plain words, which become
  // paths.
  for (Argument& word : ParseOptions(kOptions, args).Words) {
    if (word.Spec) {
      options.push_back(std::move(word));
    } else {
      command.Paths.push_back(std::move(word.Value));
    }
  }
  // Command-wide options are applied first, so ParseStep can see Help and Version when it checks a
  // list rule.
  for (const Argument& option : options) ApplyCommandOption(command, option);
  CheckCombinations(command, ParseSteps(command, options));
  // The lists are read only after every check, so a usage error never consumes standard input.
  for (const std::string& from : command.FilesFrom) {
    for (std::string& path : SplitPathList(ReadPathList(from), command.NulSeparated)) {
      command.Paths.push_back(std::move(path));
    }
  }
  // With --files-from an empty list is not refused here, and --save-preset needs no path at all.
  bool pathsExpected =
      !command.Help && !command.Version && command.FilesFrom.empty() && command.SavePreset.empty();
  if (pathsExpected && command.Paths.empty()) Fail("no PATH given");
  return command;
}

// Lines for standard output: names converted into one reused buffer and the lines
// gathered into large blocks, since a run prints a line for each of a hundred
// thousand files.
class Output {
 public:
  // Flushes stdio first, so text already buffered on stdout comes before the first block.
  Output() {
    std::fflush(stdout);
    // Leaves room past the threshold, so a line that crosses it is usually appended without the
    // string growing.
    block_.reserve(kBlock + 4096);
  }
  // Whatever is left is written when the Output leaves scope. Callers scope it so that their
  // stdout lines come before what they then write to stderr.
  ~Output() { Flush(); }
  // buffer_ and escaped_ are reused for every name, so once they are large enough a line costs no
  // allocation.
  Output& Name(std::string_view internal) {
    text::ToUtf8LossyInto(internal, buffer_);
    EscapeControlsInto(buffer_, escaped_);
    return Text(escaped_);
  }
  Output& Text(std::string_view utf8) {
    block_.append(utf8);
    // Flushes once the block reaches 65,536 bytes. Char never flushes; the next Text does.
    if (block_.size() >= kBlock) Flush();
    return *this;
  }
  Output& Char(char c) {
    block_ += c;
    return *this;
  }

 private:
  static constexpr std::size_t kBlock = 1 << 16;
  void Flush() {
    std::fwrite(block_.data(), 1, block_.size(), stdout);
    std::fflush(stdout);
    block_.clear();
  }
  std::string buffer_;
  std::string escaped_;
  std::string block_;
};

// The codes of --json beside the words.
std::string_view MarkCode(core::Conflict mark) {
  switch (mark) {
    case core::Conflict::None:
      return "none";
    case core::Conflict::Duplicate:
      return "duplicate";
    case core::Conflict::Exists:
      return "exists";
    case core::Conflict::Invalid:
      return "invalid";
    case core::Conflict::NotListed:
      return "not_listed";
  }
  return {};
}

// One JSON object of an entry: its names, then the mark's or outcome's key, its words
// (null when there are none) and its code.
std::string JsonEntry(std::string_view before, std::string_view after, std::string_view key,
                      std::string_view words, std::string_view code) {
  // With empty words and code none, the line reads {"old": "a.txt", "new": "a.txt", "mark": null,
  // "code": "none"}. Non-empty words go through text::Literal before JsonString.
  std::string line = "{\"old\": " + JsonString(before) + ", \"new\": " + JsonString(after);
  line += ", \"" + std::string(key) + "\": ";
  line += words.empty() ? std::string("null") : JsonString(text::Literal(words));
  return line + ", \"code\": \"" + std::string(code) + "\"}\n";
}

// The preview: one line (or JSON object) per file, the count of marked files on
// stderr.
int PrintPreview(core::Session& session, const Command& command, int leftOut) {
  // Every entry must have its new name and mark before it is read, so automatic preview of all
  // entries is switched on.
  core::PreviewOptions all;
  all.AutoPreview = true;
  all.PreviewAll = true;
  session.SetPreviewOptions(all);
  const core::EntryTable& entries = session.Entries();
  // The date source column appears only when a date step is on.
  const bool dateColumn =
      std::any_of(command.Steps.begin(), command.Steps.end(),
                  [](const core::ChainStep& step) { return step.On && step.Rule.Tab == kDate; });
  {
    Output out;
    for (int i = 0; i < entries.Count(); ++i) {
      core::Conflict mark = entries.Mark(i);
      if (command.Json) {
        out.Text(JsonEntry(entries.OldName(i), entries.NewName(i), "mark",
                           words::ConflictText(mark), MarkCode(mark)));
        continue;
      }
      // Both names go through the escaping in Name, so a tab or line feed inside a name cannot
      // break the columns.
      out.Name(entries.OldName(i)).Char('\t').Name(entries.NewName(i));
      if (dateColumn) {
        out.Char('\t').Text(words::DateSourceText(entries.DateFrom(i)));
      }
      // A rename that would fail says why in the last column.
      if (mark != core::Conflict::None) out.Char('\t').Text(words::ConflictText(mark));
      out.Char('\n');
    }
    if (command.Json) {
      out.Text("{\"summary\": {\"total\": " + std::to_string(entries.Count()) +
               ", \"marked\": " + std::to_string(entries.MarkCount()) +
               ", \"left_out\": " + std::to_string(leftOut) + "}}\n");
    }
  }
  // The count of marked files goes to stderr whether or not --json is given.
  if (entries.MarkCount() > 0) {
    std::cerr << "corvane-cli: "
              << words::Format("%1 个文件无法更名", {std::to_string(entries.MarkCount())}) << '\n';
  }
  // RenameFiles returns early when there are no entries, so here a mark on every entry means
  // nothing can be renamed, and the status is 3. Ten files with two marked give 1; none marked but
  // one path left out also gives 1.
  if (entries.MarkCount() == entries.Count()) return 3;
  return entries.MarkCount() > 0 || leftOut > 0 ? 1 : 0;
}

std::string_view OutcomeCode(core::Outcome outcome) {
  // NotRun means the run stopped before this file. Every outcome other than Renamed and NotRun
  // counts as failed.
  switch (outcome) {
    case core::Outcome::Renamed:
      return "renamed";
    case core::Outcome::NotRun:
      return "cancelled";
    default:
      return "failed";
  }
}

// The run: SIGINT and SIGTERM stop it after the move it is making, never inside a
// cycle; one line (or JSON object) per file, the summary on stderr.
int RunAndPrint(core::Session& session, const Command& command, int leftOut) {
  // The handler is a lambda without captures, turned into a plain function pointer. It therefore
  // reaches the session only through this static, which it reads with an atomic load.
  static std::atomic<core::Session*> running{nullptr};
  running = &session;
  // Empty mask and no flags. The handlers stay installed after the run, still pointing at this
  // session.
  struct sigaction stop {};
  stop.sa_handler = [](int) {
    if (core::Session* s = running.load()) s->RequestCancel();
  };
  sigaction(SIGINT, &stop, nullptr);
  sigaction(SIGTERM, &stop, nullptr);
  // The handlers are in place before Run starts, so a signal during any move is caught.
  core::RunResult result = session.Run();
  // A refused run points the user to recover --finish or --undo. Like a run without a journal, it
  // returns 3 with nothing printed on stdout.
  if (result.Refused) {
    std::cerr << "corvane-cli: "
              << words::Format("%1（corvane-cli recover --finish 或 --undo）",
                               {words::RefusedText()})
              << '\n';
    return 3;
  }
  if (result.NoJournal) {
    std::cerr << "corvane-cli: " << words::NoJournalText() << '\n';
    return 3;
  }
  // The run's record holds each file's name before and the name tried.
  const core::UndoRecord& run = session.LastRun();
  const core::EntryTable& entries = session.Entries();
  {
    Output out;
    for (int i = 0; i < entries.Count(); ++i) {
      const core::Outcome outcome = entries.Status(i);
      if (command.Json) {
        out.Text(JsonEntry(run.Entries[i].Before, run.Entries[i].After, "outcome",
                           words::OutcomeText(outcome), OutcomeCode(outcome)));
        continue;
      }
      // Unlike the preview, a run line has no date or mark column: every line has exactly three
      // columns.
      out.Name(run.Entries[i].Before).Char('\t').Name(run.Entries[i].After).Char('\t');
      out.Text(words::OutcomeText(outcome)).Char('\n');
    }
    if (command.Json) {
      // Cancelled is whatever is neither done nor failed: Total 10, Done 6 and Failed 1 give 3.
      out.Text("{\"summary\": {\"total\": " + std::to_string(result.Total) + ", \"renamed\": " +
               std::to_string(result.Done) + ", \"failed\": " + std::to_string(result.Failed) +
               ", \"cancelled\": " + std::to_string(result.Total - result.Done - result.Failed) +
               ", \"left_out\": " + std::to_string(leftOut) + "}}\n");
    }
  }
  // The summary goes to stderr only after the Output above has flushed every line.
  std::cerr << words::RenameSummary(result, "\n") << '\n';
  // Renaming nothing out of some files gives 3. Renaming all of them with nothing left out gives
  // 0. Anything between gives 1, for example Done 9 of 10.
  if (result.Done == 0 && result.Total > 0) return 3;
  return result.Done == result.Total && leftOut == 0 ? 0 : 1;
}

// What a names list holds that the files do not take, on stderr: a summary, then a
// line for each name or row.
void ReportNameList(const core::NameList& list, const core::EntryTable& entries) {
  core::ListReport report = core::CheckNameList(list, entries);
  // Prints nothing when the list has no unused names, repeated old names or bad rows.
  if (report.Unused.empty() && report.Repeated.empty() && report.BadRows.empty()) return;
  std::cerr << "corvane-cli: " << words::ListSummary(report, list.Form()) << '\n';
  for (const std::string& line : words::ListReportLines(report, list.Form())) {
    std::cerr << "corvane-cli: " << line << '\n';
  }
}

// The presets the window keeps, in the settings directory.
core::PresetStore Presets() {
  // The store is opened afresh on each call, on the presets/ folder of the settings directory.
  std::string directory = settings::SettingsFilePath("presets/");
  return core::PresetStore(directory);
}

std::variant<core::Preset, core::PresetError> LoadPreset(const std::string& utf8Name) {
  core::PresetStore store = Presets();
  // The name is converted first, so the store is queried in internal text. An unknown name is bad
  // usage, while a preset that exists but fails to load comes back to Main as a PresetError.
  const std::string name = Internal(utf8Name);
  if (!store.Contains(name)) Fail("no preset called " + utf8Name);
  return store.Load(name);
}

int SavePreset(const Command& command) {
  // Saves the steps parsed from the command line; CheckCombinations has already refused --preset
  // beside it. An empty name or a failed save gives 3.
  core::Preset preset{Internal(command.SavePreset), command.Steps};
  core::PresetStore store = Presets();
  if (preset.Name.empty() || !store.Save(preset)) {
    std::cerr << "corvane-cli: " << words::Format("无法保存预设 %1", {command.SavePreset}) << '\n';
    return 3;
  }
  return 0;
}

void PrintHelp() {
  // The window program's settings; this program reads only the language, but says
  // where they are.
  std::string settingsDir = settings::SettingsFilePath("");
  // An empty settings path is shown as none instead of a directory.
  std::cout << kUsage << "Settings: "
            << (settingsDir.empty() ? "none (no writable directory)"
                                    : text::ToUtf8Lossy(settingsDir) + " (config.ini, dir.txt)")
            << '\n';
}

// The conversion a Chinese step names, when OpenCC cannot load it: nothing could be
// done, and the reason is said.
bool ScriptConversionsLoad(const core::RuleChain& steps) {
  for (const core::ChainStep& step : steps) {
    const core::ChineseRuleInput& chinese = step.Rule.Chinese;
    // Only steps that are on, use the Chinese rule and convert the script are checked; pinyin
    // steps are not. The first conversion that cannot load ends the check.
    if (step.On && step.Rule.Tab == kChinese && chinese.Kind == core::ChineseKind::Script &&
        !core::ScriptConverter::Shared(chinese.Conversion)) {
      std::cerr << "corvane-cli: "
                << words::Format("OpenCC 的 %1 转换无法载入（未安装 OpenCC 的数据？）",
                                 {std::string(core::ScriptConversionName(chinese.Conversion))})
                << '\n';
      return false;
    }
  }
  return true;
}

// What adding the paths left out, on stderr; the number of paths left out.
int ReportAdded(const core::AddResult& added) {
  for (const core::LeftOutPath& left : added.LeftOut) {
    std::cerr << "corvane-cli: " << words::LeftOutLine(left) << '\n';
  }
  // Paths already in the list are counted but not left out, so they do not change the exit status.
  if (added.AlreadyListed > 0) {
    std::cerr << "corvane-cli: "
              << words::Format("%1 个文件已在列表中，未重复加入",
                               {std::to_string(added.AlreadyListed)})
              << '\n';
  }
  return static_cast<int>(added.LeftOut.size());
}

// About the memory a run over the paths fills at its peak: a few hundred bytes for
// each file, where a directory's entries take about forty bytes a name on disk.
std::size_t RunMemory(const std::vector<std::string>& paths) {
  std::uint64_t bytes = 0;
  for (const std::string& path : paths) {
    const std::uint64_t directory = platform::DirectoryBytes(path);
    // A DirectoryBytes of 0 counts as 400 bytes; otherwise it counts ten times the bytes. A
    // 4,000,000-byte directory and one file ask for 40,000,400 bytes.
    bytes += directory > 0 ? directory * 10 : 400;
  }
  // The clamp keeps a sum beyond SIZE_MAX within size_t where size_t is 32 bits wide.
  return static_cast<std::size_t>(std::min<std::uint64_t>(bytes, SIZE_MAX));
}

// The preview or the run of the steps over the paths.
int RenameFiles(const Command& command) {
  // A run holds its plan, its journal and its record together, and makes a system
  // call for every file: pages faulted in afresh for each array it builds after
  // another is freed cost it more time than the few megabytes kept save.
  if (command.Run) {
    // Only a run prepares memory this way; a preview keeps the defaults.
    platform::KeepFreedMemoryForReuse();
    platform::GrowHeapWithLargePages(RunMemory(command.Paths));
  }
  // One reader serves all steps, with the command's single --legacy code page.
  core::FileTagReader reader(command.Legacy);
  // The session lives until the process ends: taking apart the entries of a long
  // list one by one would only delay the exit.
  static core::Session* const kept = new core::Session(&reader);
  core::Session& session = *kept;
  // One rule keeps the single-rule path; a chain (or a preset) goes through its steps.
  if (command.Steps.size() == 1 && command.Preset.empty()) {
    session.SetRule(command.Steps.front().Rule);
  } else {
    session.SetChain(command.Steps);
  }
  // -R and --dirs decide how directories are expanded. What could not be added is reported and
  // counted for the exit status.
  const int leftOut = ReportAdded(session.AddPaths(command.Paths, command.Adding));
  const core::EntryTable& entries = session.Entries();
  for (const core::ChainStep& step : command.Steps) {
    // Said before a run, which changes the names the pairs are matched against.
    const core::NameList* list = step.Rule.List.List.get();
    // Only steps that are on, use the list rule and hold a loaded list are reported.
    if (step.On && step.Rule.Tab == kList && list) ReportNameList(*list, entries);
  }
  // An empty list gives 3 whether previewing or running. With --json a summary with total 0 is
  // still printed.
  if (entries.Count() == 0) {
    std::cerr << "corvane-cli: " << words::Translate("列表中没有文件") << '\n';
    if (command.Json) {
      std::cout << "{\"summary\": {\"total\": 0, \"left_out\": " << leftOut << "}}\n";
    }
    return 3;
  }
  if (!command.Run) return PrintPreview(session, command, leftOut);
  return RunAndPrint(session, command, leftOut);
}

int Main(const std::vector<std::string>& args) {
  // Help and version are handled before a preset is loaded or a conversion checked, so they work
  // without presets or OpenCC data.
  Command command = ParseArguments(args);
  if (command.Help) {
    PrintHelp();
    return 0;
  }
  if (command.Version) {
    std::cout << "corvane-cli " CORVANE_VERSION "\n";
    return 0;
  }
  if (!command.Preset.empty()) {
    std::variant<core::Preset, core::PresetError> loaded = LoadPreset(command.Preset);
    if (const core::PresetError* error = std::get_if<core::PresetError>(&loaded)) {
      Fail(words::PresetErrorText(*error));
    }
    // The preset's steps replace the single default step that parsing left.
    command.Steps = std::move(std::get<core::Preset>(loaded).Steps);
  }
  // Saving comes before the OpenCC and regex checks, so a chain can be saved without them passing.
  if (!command.SavePreset.empty()) return SavePreset(command);
  if (!ScriptConversionsLoad(command.Steps)) return 3;
  // A chain with a regular expression problem is bad usage before any file is added.
  if (std::optional<core::RegexProblem> problem = core::ChainProblem(command.Steps)) {
    Fail(words::RegexProblemText(*problem));
  }
  return RenameFiles(command);
}

// The command the first word names. Only tags has a help of its own; the main one
// explains undo and recover.
int RunCommand(const std::vector<std::string>& args, std::string_view& helpCommand) {
  const std::string first = args.empty() ? std::string() : args[0];
  // rest is args without the first word. Main still gets all of args, because there the first word
  // is a path or an option.
  std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
  // Set before the command runs, so that Dispatch can report a usage error from within tags
  // together with "tags".
  if (first == "tags") helpCommand = "tags";
  // undo and recover are told in the main help: their --help shows it.
  const bool journalCommand = first == "undo" || first == "recover";
  // Applies only when --help or -h is the only word after undo or recover.
  if (journalCommand && rest.size() == 1 && (rest[0] == "--help" || rest[0] == "-h")) {
    PrintHelp();
    return 0;
  }
  // recover runs before the warning, which would only repeat what it reports; every other command
  // warns first.
  if (first == "recover") return RunRecoverCommand(rest);
  WarnOfUnfinishedRuns();
  if (first == "tags") return RunTagsCommand(rest);
  if (first == "undo") return RunUndoCommand(rest);
  return Main(args);
}

int Dispatch(std::vector<std::string> args) {
  // --lang is taken out before anything else is parsed, so no other parser sees it and every later
  // message uses the chosen language. Its error is reported outside the try.
  if (std::optional<std::string> problem = ChooseLanguage(args)) {
    return ReportUsageError(UsageError{*problem});
  }
  // Passed by reference, so a command can name its help before a usage error leaves it.
  std::string_view helpCommand;
  try {
    return RunCommand(args, helpCommand);
  } catch (const UsageError& error) {
    return ReportUsageError(error, helpCommand);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A run makes its room with large pages itself (GrowHeapWithLargePages) once it knows
  // how much it needs; every other command is started again for them.
  if (std::find(argv + 1, argv + argc, std::string_view("--run")) == argv + argc) {
    // Any argument equal to --run, even one after -- or one given as an option's value, keeps the
    // process from restarting.
    platform::RestartWithLargePages("/proc/self/exe", argv);
  }
  platform::IgnoreFileSizeLimitSignal();
  platform::HandBackLargeBlocks();
  // Dispatch's status is held back until stdout is known to have been written.
  int status = Dispatch(std::vector<std::string>(argv + 1, argv + argc));
  // Output that never arrived (a full disk, a closed pipe) is a failure, not a result.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    // Taken before anything else is written, which may change it.
    const std::string reason = std::strerror(errno);
    std::cerr << "corvane-cli: " << words::Format("无法写出结果（%1）", {reason}) << '\n';
    // A clean status becomes 1 and a failing one is kept: 0 turns into 1, and 3 stays 3.
    return status == 0 ? 1 : status;
  }
  return status;
}
