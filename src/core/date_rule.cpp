#include "core/date_rule.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "core/rule_frame.h"
#include "core/rules.h"
#include "text/encoding.h"
#include "text/number.h"
#include "text/text.h"

namespace core {

namespace {

// The extensions whose files carry EXIF data that exiv2 reads, and those of videos
// with a movie header. Lower case, without the dot.
constexpr std::array<std::string_view, 36> kPhotoExtensions = {
    "jpg", "jpeg", "jpe", "jfif", "heic", "heif", "hif", "avif", "tif", "tiff", "png", "webp",
    "dng", "cr2",  "cr3", "crw",  "nef",  "nrw",  "arw", "srf",  "sr2", "orf",  "rw2", "raf",
    "pef", "srw",  "x3f", "3fr",  "erf",  "kdc",  "mrw", "dcr",  "mef", "mos",  "iiq", "rwl"};
constexpr std::array<std::string_view, 6> kVideoExtensions = {"mp4", "m4v", "mov",
                                                              "3gp", "3g2", "qt"};

template <std::size_t N>
bool HasExtension(std::string_view name, const std::array<std::string_view, N>& extensions) {
  std::string_view extension = SplitView(name).Extension;
  if (extension.size() < 2) return false;
  extension.remove_prefix(1);
  return std::any_of(extensions.begin(), extensions.end(), [&](std::string_view candidate) {
    return text::EqualsIgnoringAsciiCase(extension, candidate);
  });
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A name cut into runs of ASCII digits and single other characters, so that the
// digits inside a four-byte character are never taken for a date.
struct Token {
  std::string_view Text;
  bool Digits = false;
};

std::vector<Token> Tokenize(std::string_view name) {
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < name.size();) {
    if (IsDigit(name[i])) {
      std::size_t end = i;
      while (end < name.size() && IsDigit(name[end])) ++end;
      tokens.push_back({name.substr(i, end - i), true});
      i = end;
    } else {
      std::size_t length = text::CharLength(name, i);
      tokens.push_back({name.substr(i, length), false});
      i += length;
    }
  }
  return tokens;
}

int Number(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

bool IsChar(const std::vector<Token>& tokens, std::size_t k, std::string_view allowed) {
  return k < tokens.size() && !tokens[k].Digits && tokens[k].Text.size() == 1 &&
         allowed.find(tokens[k].Text[0]) != std::string_view::npos;
}

bool IsDigitsOf(const std::vector<Token>& tokens, std::size_t k, std::size_t size) {
  return k < tokens.size() && tokens[k].Digits && tokens[k].Text.size() == size;
}

// Whether the characters just before token k spell word, ASCII letters in either case.
bool PrecededBy(const std::vector<Token>& tokens, std::size_t k, std::string_view word) {
  if (k < word.size()) return false;
  for (std::size_t j = 0; j < word.size(); ++j) {
    const Token& token = tokens[k - word.size() + j];
    if (token.Digits || token.Text.size() != 1 || text::AsciiLower(token.Text[0]) != word[j]) {
      return false;
    }
  }
  return true;
}

// Names are dated by cameras and phones of this age; an eight-digit number outside
// it is more likely a counter than a date.
bool PlausibleInName(const media::DateTime& date) {
  return date.IsValid() && date.Year >= 1970 && date.Year <= 2099;
}

// The time of day in six digits (HHMMSS), or midnight when they are no time.
media::DateTime WithTime(media::DateTime date, std::string_view hhmmss) {
  media::DateTime timed = date;
  timed.Hour = Number(hhmmss.substr(0, 2));
  timed.Minute = Number(hhmmss.substr(2, 2));
  timed.Second = Number(hhmmss.substr(4, 2));
  return timed.IsValid() ? timed : date;
}

bool IsText(const std::vector<Token>& tokens, std::size_t k, std::string_view text) {
  return k < tokens.size() && !tokens[k].Digits && tokens[k].Text == text;
}

bool IsShortNumber(const std::vector<Token>& tokens, std::size_t k) {
  return k < tokens.size() && tokens[k].Digits && tokens[k].Text.size() <= 2;
}

// The time of day that may follow a date ending before token t: a separator and
// HHMMSS (with milliseconds on Pixels), or HH-MM-SS (or with "." or ":" or "_").
// Without one the day is taken at midnight.
media::DateTime WithTimeAfter(const std::vector<Token>& tokens, std::size_t t,
                              media::DateTime date) {
  if (!IsChar(tokens, t, "_- T.") || t + 1 >= tokens.size() || !tokens[t + 1].Digits) return date;
  const std::string_view first = tokens[t + 1].Text;
  if (first.size() >= 6 && first.size() <= 9) return WithTime(date, first);
  if (first.size() == 2 && IsChar(tokens, t + 2, "-.:_") && IsDigitsOf(tokens, t + 3, 2) &&
      IsChar(tokens, t + 4, "-.:_") && IsDigitsOf(tokens, t + 5, 2)) {
    std::string hhmmss;
    hhmmss.append(first).append(tokens[t + 3].Text).append(tokens[t + 5].Text);
    return WithTime(date, hhmmss);
  }
  return date;
}

// Milliseconds since 1970, as messaging apps name their exports.
std::optional<media::DateTime> ExportDate(std::string_view digits, DateReader& reader) {
  long long milliseconds = 0;
  for (char c : digits) milliseconds = milliseconds * 10 + (c - '0');
  std::optional<media::DateTime> date = reader.LocalTime(milliseconds / 1000);
  if (date && PlausibleInName(*date)) return date;
  return std::nullopt;
}

// The day of YYYYMMDD at the start of digits.
media::DateTime DayOf(std::string_view digits) {
  return {Number(digits.substr(0, 4)), Number(digits.substr(4, 2)), Number(digits.substr(6, 2))};
}

// A day read from the name, with the time of day that may follow it from token t.
std::optional<media::DateTime> DayWithTimeAfter(const std::vector<Token>& tokens, std::size_t t,
                                                const media::DateTime& day) {
  if (!PlausibleInName(day)) return std::nullopt;
  return WithTimeAfter(tokens, t, day);
}

// YYYY-MM-DD (or with "_" or "."), the year at token k and a separator after it.
std::optional<media::DateTime> SeparatedDateAt(const std::vector<Token>& tokens, std::size_t k) {
  const char separator = tokens[k + 1].Text[0];
  const std::string_view same(&separator, 1);
  if (!IsDigitsOf(tokens, k + 2, 2) || !IsChar(tokens, k + 3, same) ||
      !IsDigitsOf(tokens, k + 4, 2)) {
    return std::nullopt;
  }
  media::DateTime day{Number(tokens[k].Text), Number(tokens[k + 2].Text),
                      Number(tokens[k + 4].Text)};
  return DayWithTimeAfter(tokens, k + 5, day);
}

// YYYY年M月D日, as names this rule gives in Chinese read again; the year at token k.
std::optional<media::DateTime> ChineseDateAt(const std::vector<Token>& tokens, std::size_t k) {
  static const std::string kYear = text::Literal("年"), kMonth = text::Literal("月"),
                           kDay = text::Literal("日");
  if (!IsText(tokens, k + 1, kYear) || !IsShortNumber(tokens, k + 2) ||
      !IsText(tokens, k + 3, kMonth) || !IsShortNumber(tokens, k + 4) ||
      !IsText(tokens, k + 5, kDay)) {
    return std::nullopt;
  }
  media::DateTime day{Number(tokens[k].Text), Number(tokens[k + 2].Text),
                      Number(tokens[k + 4].Text)};
  return DayWithTimeAfter(tokens, k + 6, day);
}

// A date starting at token k, or nullopt.
std::optional<media::DateTime> DateAt(const std::vector<Token>& tokens, std::size_t k,
                                      DateReader& reader) {
  const std::string_view digits = tokens[k].Text;
  if (digits.size() == 13 &&
      (PrecededBy(tokens, k, "mmexport") || PrecededBy(tokens, k, "wx_camera_"))) {
    return ExportDate(digits, reader);
  }
  // YYYYMMDDHHMMSS, perhaps with milliseconds after it.
  if (digits.size() >= 14 && digits.size() <= 17) {
    media::DateTime day = DayOf(digits);
    if (!PlausibleInName(day)) return std::nullopt;
    return WithTime(day, digits.substr(8, 6));
  }
  // YYYYMMDD.
  if (digits.size() == 8) return DayWithTimeAfter(tokens, k + 1, DayOf(digits));
  if (digits.size() != 4) return std::nullopt;
  if (IsChar(tokens, k + 1, "-_.")) return SeparatedDateAt(tokens, k);
  return ChineseDateAt(tokens, k);
}

// The fields a pattern knows, longest first so that yyyy wins over yy.
enum class Field { Year4, Year2, Month2, Month, Day2, Day, Hour2, Minute2, Second2 };
struct FieldCode {
  std::string_view Code;
  Field Kind;
};
constexpr std::array<FieldCode, 9> kFields = {{{"yyyy", Field::Year4},
                                               {"yy", Field::Year2},
                                               {"MM", Field::Month2},
                                               {"dd", Field::Day2},
                                               {"HH", Field::Hour2},
                                               {"mm", Field::Minute2},
                                               {"ss", Field::Second2},
                                               {"M", Field::Month},
                                               {"d", Field::Day}}};

void AppendNumber(std::string& out, int value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

void AppendField(std::string& out, Field field, const media::DateTime& date) {
  switch (field) {
    case Field::Year4:
      return AppendNumber(out, date.Year, 4);
    case Field::Year2:
      return AppendNumber(out, date.Year % 100, 2);
    case Field::Month2:
      return AppendNumber(out, date.Month, 2);
    case Field::Month:
      return AppendNumber(out, date.Month, 1);
    case Field::Day2:
      return AppendNumber(out, date.Day, 2);
    case Field::Day:
      return AppendNumber(out, date.Day, 1);
    case Field::Hour2:
      return AppendNumber(out, date.Hour, 2);
    case Field::Minute2:
      return AppendNumber(out, date.Minute, 2);
    case Field::Second2:
      return AppendNumber(out, date.Second, 2);
  }
}

// The fields a run of letters is made of, or nothing when some letter is no field.
std::optional<std::vector<Field>> FieldsOf(std::string_view run) {
  std::vector<Field> fields;
  for (std::size_t i = 0; i < run.size();) {
    auto code = std::find_if(kFields.begin(), kFields.end(), [&](const FieldCode& candidate) {
      return run.substr(i, candidate.Code.size()) == candidate.Code;
    });
    if (code == kFields.end()) return std::nullopt;
    fields.push_back(code->Kind);
    i += code->Code.size();
  }
  return fields;
}

bool IsSingleByteLetter(std::string_view s, std::size_t i) {
  return text::IsAsciiLetter(s[i]);
}

struct Dated {
  std::optional<media::DateTime> Date;
  DateSource Source = DateSource::Missing;
};

// A folder's whole name is its base name.
NameViews PartsOf(const DateEntry& entry) {
  return entry.Folder ? NameViews{entry.Name, {}} : SplitView(entry.Name);
}

Dated DateOf(const DateRuleInput& input, const DateEntry& entry, std::string& path,
             DateReader& reader) {
  path.assign(entry.Directory);
  path += entry.Name;
  auto valid = [](const std::optional<media::DateTime>& date) { return date && date->IsValid(); };
  if (input.Sources.Exif && !entry.Folder && HasExtension(entry.Name, kPhotoExtensions)) {
    if (auto date = reader.Exif(path); valid(date)) return {date, DateSource::Exif};
  }
  if (input.Sources.Video && !entry.Folder && HasExtension(entry.Name, kVideoExtensions)) {
    if (auto date = reader.Video(path); valid(date)) return {date, DateSource::Video};
  }
  if (input.Sources.FileName) {
    if (auto date = DateInName(entry.Name, reader)) return {date, DateSource::FileName};
  }
  if (input.Sources.Modified) {
    if (auto date = reader.Modified(path); valid(date)) return {date, DateSource::Modified};
  }
  return {};
}

// Units are named together: one entry each, or with Pair every file of one base
// name in one folder.
struct Units {
  std::vector<int> UnitOf;                // entry -> its unit
  std::vector<std::vector<int>> Members;  // unit -> its entries, in list order
};

Units GroupUnits(const DateRuleInput& input, const std::vector<DateEntry>& entries) {
  Units units;
  units.UnitOf.resize(entries.size());
  std::unordered_map<std::string, int> byBase;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!input.Pair) {
      units.UnitOf[i] = static_cast<int>(units.Members.size());
      units.Members.push_back({static_cast<int>(i)});
      continue;
    }
    std::string key(entries[i].Directory);
    key += PartsOf(entries[i]).Base;
    auto [found, added] =
        byBase.try_emplace(std::move(key), static_cast<int>(units.Members.size()));
    if (added) units.Members.emplace_back();
    units.Members[found->second].push_back(static_cast<int>(i));
    units.UnitOf[i] = found->second;
  }
  return units;
}

// Each unit takes the date of its member with the best source (EXIF over a video's
// time over the name over the modification time), the first of those in the list.
std::vector<Dated> UnitDates(const DateRuleInput& input, const std::vector<DateEntry>& entries,
                             const Units& units, DateReader& reader) {
  std::vector<Dated> unitDates(units.Members.size());
  std::string path;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Dated dated = DateOf(input, entries[i], path, reader);
    Dated& unit = unitDates[units.UnitOf[i]];
    if (dated.Date && (!unit.Date || dated.Source < unit.Source)) unit = dated;
  }
  return unitDates;
}

// The base names of the dated units, in date order, with the counter when asked.
void FormatBases(const DateRuleInput& input, const std::vector<int>& order,
                 const std::vector<Dated>& unitDates, std::vector<std::string>& bases) {
  const std::int32_t digits = text::TextToNumber(input.CounterDigits);
  int number = 0;
  const media::DateTime* previous = nullptr;
  for (int u : order) {
    const media::DateTime& date = *unitDates[u].Date;
    bases[u] = FormatDate(input.Pattern, date);
    if (input.Counter) {
      if (input.PerDay && previous && !previous->SameDay(date)) number = 0;
      ++number;
      bases[u] += '_';
      bases[u] += ZeroFill(digits, number);
      bases[u] += text::DecimalText(number);
    }
    previous = &date;
  }
}

// Units that would get one name are told apart by _1, _2, ... in date order rather
// than left to fail as duplicates. Paired units compare by base name, since their
// members share it whatever their extensions.
void TellApartSharedNames(const DateRuleInput& input, const std::vector<DateEntry>& entries,
                          const Units& units, const std::vector<int>& order,
                          std::vector<std::string>& bases) {
  auto keyOf = [&](int u) {
    std::string key = bases[u];
    if (!input.Pair) key += PartsOf(entries[units.Members[u].front()]).Extension;
    return key;
  };
  std::unordered_map<std::string, int> sharing;
  for (int u : order) ++sharing[keyOf(u)];
  std::unordered_map<std::string, int> taken;
  for (int u : order) {
    std::string key = keyOf(u);
    if (sharing[key] < 2) continue;
    bases[u] += '_';
    bases[u] += text::DecimalText(++taken[key]);
  }
}

}  // namespace

std::optional<media::DateTime> DateInName(std::string_view name, DateReader& reader) {
  std::vector<Token> tokens = Tokenize(SplitView(name).Base);
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (!tokens[k].Digits) continue;
    if (auto date = DateAt(tokens, k, reader)) return date;
  }
  return std::nullopt;
}

std::string FormatDate(std::string_view pattern, const media::DateTime& date) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    if (!IsSingleByteLetter(pattern, i)) {
      std::size_t length = text::CharLength(pattern, i);
      out.append(pattern, i, length);
      i += length;
      continue;
    }
    std::size_t end = i;
    while (end < pattern.size() && IsSingleByteLetter(pattern, end)) ++end;
    std::string_view run = pattern.substr(i, end - i);
    if (std::optional<std::vector<Field>> fields = FieldsOf(run)) {
      for (Field field : *fields) AppendField(out, field, date);
    } else {
      out += run;
    }
    i = end;
  }
  return out;
}

NewNames ApplyDateRule(const DateRuleInput& input, const std::vector<DateEntry>& entries,
                       DateReader& reader) {
  const std::size_t count = entries.size();
  NewNames result;
  result.Kinds.assign(count, NameKind::Named);
  std::vector<std::string> names(count);
  auto take = [&] {
    result.Names.reserve(count);
    for (const std::string& name : names) result.Names.push_back(name);
  };
  result.Sources.assign(count, DateSource::Missing);

  const Units units = GroupUnits(input, entries);
  const std::vector<Dated> unitDates = UnitDates(input, entries, units, reader);
  std::vector<int> order;
  for (std::size_t u = 0; u < units.Members.size(); ++u) {
    for (int i : units.Members[u]) {
      result.Sources[i] = unitDates[u].Source;
      if (!unitDates[u].Date) result.Kinds[i] = NameKind::NoDate;
    }
    if (unitDates[u].Date) order.push_back(static_cast<int>(u));
  }
  if (input.Pattern.empty()) {
    take();
    return result;
  }
  // Date order; units of one moment keep the order of the list.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return *unitDates[a].Date < *unitDates[b].Date; });

  std::vector<std::string> bases(units.Members.size());
  FormatBases(input, order, unitDates, bases);
  TellApartSharedNames(input, entries, units, order, bases);
  for (int u : order) {
    for (int i : units.Members[u]) {
      names[i] = bases[u];
      names[i] += PartsOf(entries[i]).Extension;
    }
  }
  take();
  return result;
}

}  // namespace core
