/*
 * Writes a chain of rule steps as INI-like text and reads it back. A single table of Fields, one
 * per key of each rule, holds the key's rule tab, a writer that spells the rule's inputs for the
 * file, and a reader that parses a Value back into them. PresetText walks the steps and writes
 * each field of the step's rule in table order. ReadPreset cuts the text into trimmed lines and
 * feeds them to PresetReader, which tracks the current section and step and looks fields up by
 * rule and key together, since keys such as "scope", "pattern" and "ext-text" repeat across rules.
 * Reading stops at the first line that does not fit and reports it with its line number.
 */
#include "core/preset.h"

#include <functional>
#include <utility>
#include <vector>

#include "core/name_list.h"
#include "text/encoding.h"

namespace core {

namespace {

// A value as the file spells it: a quoted text (already unescaped) or a bare word.
struct Value {
  std::string Text;
  // Readers use this to reject the wrong spelling: flags and choices must be bare and texts
  // quoted, so a quoted "yes" is no flag.
  bool Quoted = false;
};

// One key of a step: how its value is written and read back.
struct Field {
  // Unique only within one Tab; the same key under another rule is a different field.
  std::string_view Key;
  RuleTab Tab;
  // Gives nullopt when the value cannot be spelled, as with text that does not convert to UTF-8 or
  // a choice missing from its table; PresetText then fails as a whole unless the field is
  // Optional.
  std::function<std::optional<std::string>(const RuleInputs&)> Write;
  // False makes PresetReader report BadValue on the key's line.
  std::function<bool(RuleInputs&, const Value&)> Read;
  // Written only where Write gives a value; elsewhere a missing value is a fault.
  bool Optional = false;
};

template <typename T>
using Choices = std::vector<std::pair<std::string_view, T>>;

// Escapes only the quote and the backslash, the two escapes ParseValue accepts: a"b\c is written
// as "a\"b\\c".
std::string Quote(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

using TextOf = std::string& (*)(RuleInputs&);
using FlagOf = bool& (*)(RuleInputs&);

// The accessor gives a mutable reference, so the writer casts away const to read through it. The
// reader takes only a quoted value whose text converts to internal text.
Field TextField(std::string_view key, RuleTab tab, TextOf text) {
  return {key, tab,
          [text](const RuleInputs& in) -> std::optional<std::string> {
            std::optional<std::string> utf8 = text::ToUtf8(text(const_cast<RuleInputs&>(in)));
            if (!utf8) return std::nullopt;
            return Quote(*utf8);
          },
          [text](RuleInputs& in, const Value& value) {
            std::optional<std::string> internal = text::FromUtf8(value.Text);
            if (!value.Quoted || !internal) return false;
            text(in) = std::move(*internal);
            return true;
          }};
}

// Writes the bare words yes or no; reads only those two words bare, so "true" or a quoted "yes" is
// a bad value.
Field FlagField(std::string_view key, RuleTab tab, FlagOf flag) {
  return {key, tab,
          [flag](const RuleInputs& in) -> std::optional<std::string> {
            return flag(const_cast<RuleInputs&>(in)) ? "yes" : "no";
          },
          [flag](RuleInputs& in, const Value& value) {
            if (value.Quoted || (value.Text != "yes" && value.Text != "no")) return false;
            flag(in) = value.Text == "yes";
            return true;
          }};
}

// Writes the word of the first table entry equal to the current value; a value missing from the
// table gives nullopt, which fails the whole PresetText because choice fields are not optional.
// Each lambda keeps its own copy of the table.
template <typename T>
Field ChoiceField(std::string_view key, RuleTab tab, T& (*choice)(RuleInputs&),
                  Choices<T> choices) {
  return {key, tab,
          [choice, table = choices](const RuleInputs& in) -> std::optional<std::string> {
            for (const auto& [word, item] : table) {
              if (item == choice(const_cast<RuleInputs&>(in))) return std::string(word);
            }
            return std::nullopt;
          },
          [choice, table = choices](RuleInputs& in, const Value& value) {
            if (value.Quoted) return false;
            for (const auto& [word, item] : table) {
              if (word == value.Text) {
                choice(in) = item;
                return true;
              }
            }
            return false;
          }};
}

// Shared by the scope keys of the general, replace and Chinese rules.
const Choices<Scope> kScopes = {
    {"name", Scope::Name}, {"ext", Scope::Extension}, {"both", Scope::Both}};
const Choices<LetterCase> kCases = {{"upper", LetterCase::AllUpper},
                                    {"lower", LetterCase::AllLower},
                                    {"first-upper", LetterCase::FirstUpper},
                                    {"first-lower", LetterCase::FirstLower}};
const Choices<InsertWhere> kWheres = {{"position", InsertWhere::AtPosition},
                                      {"end", InsertWhere::AtEnd}};

// The date sources as a comma-separated list, in the fixed order of the look-up.
Field SourcesField() {
  // Member pointers into DateSources; this order is the written order, so Exif and Modified on are
  // written as "exif,mtime".
  static constexpr std::pair<std::string_view, bool DateSources::*> kSources[] = {
      {"exif", &DateSources::Exif},
      {"video", &DateSources::Video},
      {"name", &DateSources::FileName},
      {"mtime", &DateSources::Modified}};
  return {"source", RuleTab::Date,
          [](const RuleInputs& in) -> std::optional<std::string> {
            std::string list;
            for (const auto& [word, member] : kSources) {
              if (!(in.Date.Sources.*member)) continue;
              if (!list.empty()) list += ',';
              list += word;
            }
            return Quote(list);
          },
          [](RuleInputs& in, const Value& value) {
            // Starts with every source off, so the value lists exactly the sources that are on; it
            // is accepted quoted or bare alike.
            DateSources sources{false, false, false, false};
            std::string_view rest = value.Text;
            while (!rest.empty()) {
              // find gives npos for the last word, so substr takes the rest; the min keeps
              // remove_prefix inside the text. "exif,mtime" gives "exif", then "mtime". An empty
              // word between two commas matches no source and fails the value.
              std::string_view word = rest.substr(0, rest.find(','));
              rest.remove_prefix(std::min(rest.size(), word.size() + 1));
              bool found = false;
              for (const auto& [name, member] : kSources) {
                // Chained assignment sets the source on and marks the word as found.
                if (name == word) sources.*member = found = true;
              }
              if (!found) return false;
            }
            in.Date.Sources = sources;
            return true;
          }};
}

Field ConversionField() {
  return {"convert", RuleTab::Chinese,
          [](const RuleInputs& in) -> std::optional<std::string> {
            return std::string(ScriptConversionName(in.Chinese.Conversion));
          },
          [](RuleInputs& in, const Value& value) {
            std::optional<ScriptConversion> conversion = ScriptConversionOf(value.Text);
            if (value.Quoted || !conversion) return false;
            in.Chinese.Conversion = *conversion;
            return true;
          }};
}

// The names list's file, under the key of its form ("names": one name a line, "csv":
// old,new pairs), read again when the preset is loaded. A list that cannot be read
// then leaves the rule without one, so it names nothing and says so in its marks.
Field ListFileField(std::string_view key, ListForm form) {
  // Writes nothing when there is no path or when the loaded list has the other form, so a list
  // read as pairs is not written under "names".
  return {key, RuleTab::List,
          [form](const RuleInputs& in) -> std::optional<std::string> {
            if (in.List.Path.empty() || (in.List.List && in.List.List->Form() != form)) {
              return std::nullopt;
            }
            std::optional<std::string> utf8 = text::ToUtf8(in.List.Path);
            if (!utf8) return std::nullopt;
            return Quote(*utf8);
          },
          [form](RuleInputs& in, const Value& value) {
            std::optional<std::string> path = text::FromUtf8(value.Text);
            if (!value.Quoted || !path || path->empty()) return false;
            in.List.Path = std::move(*path);
            // The load's error is dropped: when the file cannot be read, List stays null while
            // Path keeps the name, and the key still reads as good.
            in.List.List = LoadNameList(in.List.Path, form).List;
            return true;
          },
          true};
}

// Every key of every rule, in the order they are written.
const std::vector<Field>& Fields() {
  using R = RuleInputs&;
  constexpr RuleTab kGeneral = RuleTab::General, kReplace = RuleTab::Replace,
                    kInsert = RuleTab::Insert, kCase = RuleTab::Case, kMp3 = RuleTab::Mp3,
                    kDate = RuleTab::Date, kChinese = RuleTab::Chinese;
  // Built once on the first call and never changed, so the Field pointers that FieldNamed returns
  // stay valid; the order here is the order keys are written within a step.
  static const std::vector<Field> kFields = {
      ChoiceField<Scope>(
          "scope", kGeneral, [](R in) -> Scope& { return in.General.Scope; }, kScopes),
      TextField("prefix", kGeneral, [](R in) -> std::string& { return in.General.NamePrefix; }),
      TextField("text", kGeneral, [](R in) -> std::string& { return in.General.NameText; }),
      TextField("digits", kGeneral, [](R in) -> std::string& { return in.General.NameDigits; }),
      TextField("suffix", kGeneral, [](R in) -> std::string& { return in.General.NameSuffix; }),
      TextField("ext-prefix", kGeneral, [](R in) -> std::string& { return in.General.ExtPrefix; }),
      TextField("ext-text", kGeneral, [](R in) -> std::string& { return in.General.ExtText; }),
      TextField("ext-digits", kGeneral, [](R in) -> std::string& { return in.General.ExtDigits; }),
      TextField("ext-suffix", kGeneral, [](R in) -> std::string& { return in.General.ExtSuffix; }),
      TextField("start", kGeneral, [](R in) -> std::string& { return in.General.Start; }),
      TextField("step", kGeneral, [](R in) -> std::string& { return in.General.Step; }),

      TextField("find", kReplace, [](R in) -> std::string& { return in.Replace.FindText; }),
      TextField("replace", kReplace, [](R in) -> std::string& { return in.Replace.ReplaceText; }),
      FlagField("case-sensitive", kReplace, [](R in) -> bool& { return in.Replace.CaseSensitive; }),
      FlagField("regex", kReplace, [](R in) -> bool& { return in.Replace.Regex; }),
      ChoiceField<Scope>(
          "scope", kReplace, [](R in) -> Scope& { return in.Replace.Scope; }, kScopes),

      TextField("name-text", kInsert,
                [](R in) -> std::string& { return in.Insert.NameInsertText; }),
      ChoiceField<InsertWhere>(
          "name-where", kInsert, [](R in) -> InsertWhere& { return in.Insert.NameWhere; }, kWheres),
      TextField("name-pos", kInsert, [](R in) -> std::string& { return in.Insert.NamePosition; }),
      TextField("ext-text", kInsert, [](R in) -> std::string& { return in.Insert.ExtInsertText; }),
      ChoiceField<InsertWhere>(
          "ext-where", kInsert, [](R in) -> InsertWhere& { return in.Insert.ExtWhere; }, kWheres),
      TextField("ext-pos", kInsert, [](R in) -> std::string& { return in.Insert.ExtPosition; }),

      ChoiceField<LetterCase>(
          "name", kCase, [](R in) -> LetterCase& { return in.Case.NameCase; }, kCases),
      ChoiceField<LetterCase>(
          "ext", kCase, [](R in) -> LetterCase& { return in.Case.ExtCase; }, kCases),

      TextField("pattern", kMp3, [](R in) -> std::string& { return in.Mp3.Pattern; }),
      FlagField("v1-first", kMp3, [](R in) -> bool& { return in.Mp3.PreferV1; }),

      TextField("pattern", kDate, [](R in) -> std::string& { return in.Date.Pattern; }),
      SourcesField(),
      FlagField("counter", kDate, [](R in) -> bool& { return in.Date.Counter; }),
      TextField("counter-digits", kDate,
                [](R in) -> std::string& { return in.Date.CounterDigits; }),
      FlagField("per-day", kDate, [](R in) -> bool& { return in.Date.PerDay; }),
      FlagField("pair", kDate, [](R in) -> bool& { return in.Date.Pair; }),

      ChoiceField<ChineseKind>("kind", kChinese,
                               [](R in) -> ChineseKind& { return in.Chinese.Kind; },
                               {{"script", ChineseKind::Script}, {"pinyin", ChineseKind::Pinyin}}),
      ConversionField(),
      ChoiceField<PinyinStyle>("pinyin", kChinese,
                               [](R in) -> PinyinStyle& { return in.Chinese.Pinyin.Style; },
                               {{"marks", PinyinStyle::Marks},
                                {"numbers", PinyinStyle::Numbers},
                                {"plain", PinyinStyle::Plain},
                                {"initials", PinyinStyle::Initials}}),
      TextField("sep", kChinese, [](R in) -> std::string& { return in.Chinese.Pinyin.Separator; }),
      FlagField("sep-words", kChinese, [](R in) -> bool& { return in.Chinese.Pinyin.WordsOnly; }),
      ChoiceField<PinyinCase>("case", kChinese,
                              [](R in) -> PinyinCase& { return in.Chinese.Pinyin.Case; },
                              {{"lower", PinyinCase::Lower},
                               {"title", PinyinCase::Title},
                               {"upper", PinyinCase::Upper}}),
      ChoiceField<Scope>(
          "scope", kChinese, [](R in) -> Scope& { return in.Chinese.Scope; }, kScopes),

      ListFileField("names", ListForm::Lines),
      ListFileField("csv", ListForm::Pairs),
  };
  return kFields;
}

const Choices<RuleTab> kRules = {{"general", RuleTab::General}, {"replace", RuleTab::Replace},
                                 {"insert", RuleTab::Insert},   {"case", RuleTab::Case},
                                 {"mp3", RuleTab::Mp3},         {"chinese", RuleTab::Chinese},
                                 {"date", RuleTab::Date},       {"list", RuleTab::List}};

// The blanks include CR, so the rows of a CRLF file lose it; a row of blanks only trims to empty.
std::string_view Trim(std::string_view text) {
  const std::string_view blanks = " \t\r";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A value as written after "=": a quoted text with its escapes, or a bare word.
std::optional<Value> ParseValue(std::string_view text) {
  // A bare value is the whole trimmed text as it is, inner spaces and any further '=' included; an
  // empty value is an empty bare word.
  if (text.empty() || text.front() != '"') return Value{std::string(text), false};
  Value value{{}, true};
  for (std::size_t i = 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      // The closing quote must end the value: "a" b is a bad value.
      if (i + 1 != text.size()) return std::nullopt;
      return value;
    }
    if (c == '\\') {
      if (++i == text.size() || (text[i] != '"' && text[i] != '\\')) return std::nullopt;
      c = text[i];
    }
    value.Text += c;
  }
  return std::nullopt;  // no closing quote
}

}  // namespace

// Nullopt when the name or any non-optional field cannot be written in UTF-8 or by its table;
// otherwise a [preset] section with the name, then one [step] section per step.
std::optional<std::string> PresetText(const Preset& preset) {
  std::optional<std::string> name = text::ToUtf8(preset.Name);
  if (!name) return std::nullopt;
  // Each step is set off by a blank line, which the reader skips.
  std::string out = "[preset]\nname = " + Quote(*name) + "\n";
  for (const ChainStep& step : preset.Steps) {
    out += "\n[step]\nrule = ";
    for (const auto& [word, tab] : kRules) {
      if (tab == step.Rule.Tab) out += word;
    }
    out += '\n';
    // An enabled step writes no on line.
    if (!step.On) out += "on = no\n";
    for (const Field& field : Fields()) {
      if (field.Tab != step.Rule.Tab) continue;
      std::optional<std::string> value = field.Write(step.Rule);
      // Only an Optional field may be left out; a missing required value fails the whole text.
      if (!value && field.Optional) continue;
      if (!value) return std::nullopt;
      out += std::string(field.Key) + " = " + *value + "\n";
    }
  }
  return out;
}

namespace {

// The rule a "rule = word" line names; nullopt for a quoted or unknown word.
std::optional<RuleTab> RuleNamed(const Value& value) {
  // Rule words are bare; a quoted one is not a rule.
  if (value.Quoted) return std::nullopt;
  for (const auto& [word, tab] : kRules) {
    if (word == value.Text) return tab;
  }
  return std::nullopt;
}

// The field of a rule that a key names; nullptr for none.
const Field* FieldNamed(RuleTab tab, std::string_view key) {
  // Matches tab and key together, because the same key stands in several rules.
  for (const Field& field : Fields()) {
    if (field.Tab == tab && field.Key == key) return &field;
  }
  return nullptr;
}

// Takes a preset's lines one at a time (blank lines and comments left out); the
// first line that does not fit is the error.
class PresetReader {
 public:
  // ReadPreset passes only trimmed, non-empty rows, so front() has a byte. The row is split at its
  // first '=', so a key cannot hold '=' but a value can; a key line before any section is a
  // BadLine.
  std::optional<PresetError> Take(std::string_view row, int line) {
    if (row.front() == '[') return Section(row, line);
    std::size_t equals = row.find('=');
    if (equals == std::string_view::npos || section_ == Part::None) {
      return PresetError{PresetFault::BadLine, line, {}};
    }
    const std::string key(Trim(row.substr(0, equals)));
    std::optional<Value> value = ParseValue(Trim(row.substr(equals + 1)));
    if (!value) return PresetError{PresetFault::BadValue, line, key};
    if (section_ == Part::Preset) return PresetKey(key, *value, line);
    return StepKey(key, *value, line);
  }

  std::variant<Preset, PresetError> Finish() {
    // An error that belongs to no line carries 0. A name given as an empty quoted text counts as
    // no name.
    if (!named_ || preset_.Name.empty()) return PresetError{PresetFault::NoName, 0, {}};
    if (preset_.Steps.empty()) return PresetError{PresetFault::NoSteps, 0, {}};
    // ruled_ starts true, so a preset with no steps reaches NoSteps rather than NoRule.
    if (!ruled_) return PresetError{PresetFault::NoRule, stepLine_, {}};
    return std::move(preset_);
  }

 private:
  enum class Part { None, Preset, Step };

  std::optional<PresetError> Section(std::string_view row, int line) {
    if (row == "[preset]") {
      section_ = Part::Preset;
      return std::nullopt;
    }
    // The error carries the row, so the message can show the unknown section.
    if (row != "[step]") return PresetError{PresetFault::UnknownSection, line, std::string(row)};
    // A step that never said its rule is as broken as a key before the rule.
    if (section_ == Part::Step && !ruled_) return PresetError{PresetFault::NoRule, stepLine_, {}};
    stepLine_ = line;
    section_ = Part::Step;
    // Each [step] appends a default step, and the keys that follow fill it in.
    preset_.Steps.emplace_back();
    ruled_ = false;
    return std::nullopt;
  }

  std::optional<PresetError> PresetKey(const std::string& key, const Value& value, int line) {
    // A second name line overwrites the first.
    if (key != "name") return PresetError{PresetFault::UnknownKey, line, key};
    std::optional<std::string> name = text::FromUtf8(value.Text);
    if (!value.Quoted || !name) return PresetError{PresetFault::BadValue, line, key};
    preset_.Name = std::move(*name);
    named_ = true;
    return std::nullopt;
  }

  std::optional<PresetError> StepKey(const std::string& key, const Value& value, int line) {
    ChainStep& step = preset_.Steps.back();
    if (key == "rule") {
      std::optional<RuleTab> tab = RuleNamed(value);
      // The rule line may come only once per step; a second one is a bad value even when it names
      // the same rule.
      if (!tab || ruled_) return PresetError{PresetFault::BadValue, line, key};
      step.Rule.Tab = *tab;
      ruled_ = true;
      return std::nullopt;
    }
    // Keys other than rule need the step's rule first, since fields are looked up under it.
    if (!ruled_) return PresetError{PresetFault::NoRule, line, key};
    if (key == "on") {
      if (value.Quoted || (value.Text != "yes" && value.Text != "no")) {
        return PresetError{PresetFault::BadValue, line, key};
      }
      step.On = value.Text == "yes";
      return std::nullopt;
    }
    const Field* field = FieldNamed(step.Rule.Tab, key);
    if (!field) return PresetError{PresetFault::UnknownKey, line, key};
    if (!field->Read(step.Rule, value)) {
      return PresetError{PresetFault::BadValue, line, key};
    }
    return std::nullopt;
  }

  Part section_ = Part::None;
  bool named_ = false;
  bool ruled_ = true;  // whether the last step said its rule
  // The line of the last [step], used for a NoRule found later at the next section or at Finish.
  int stepLine_ = 0;
  Preset preset_;
};

}  // namespace

std::variant<Preset, PresetError> ReadPreset(std::string_view utf8) {
  // A preset is a few hundred bytes; anything near this is no preset.
  constexpr std::size_t kMaxBytes = 1 << 20;
  // The whole text is checked as UTF-8 before any line is read, so a bad byte fails as NotText and
  // not as a BadLine.
  if (utf8.size() > kMaxBytes || !text::FromUtf8(utf8)) {
    return PresetError{PresetFault::NotText, 0, {}};
  }
  // A byte-order mark is dropped so it does not stick to the first section name.
  if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
  PresetReader reader;
  // A last line without a line feed is taken whole; lines are counted from 1, blank and comment
  // lines included, so errors point at the file's own lines.
  for (int line = 1; !utf8.empty(); ++line) {
    std::size_t end = utf8.find('\n');
    std::string_view row = Trim(utf8.substr(0, end));
    utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
    // Comments start with ';' or '#' only at the start of a trimmed line; a '#' inside a value is
    // kept.
    if (row.empty() || row.front() == ';' || row.front() == '#') continue;
    // The first error ends reading; nothing after it is checked.
    if (std::optional<PresetError> error = reader.Take(row, line)) return std::move(*error);
  }
  return reader.Finish();
}

}  // namespace core
