#include "core/pinyin.h"

#include <array>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/longest_match.h"
#include "text/encoding.h"
#include "text/text.h"

extern "C" const unsigned char corvane_pinyin_table[];
extern "C" const unsigned char corvane_pinyin_table_end[];

namespace core {

namespace {

std::uint32_t ReadU32(const unsigned char* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A syllable as the table codes it: index * 8 + tone (1 to 4, 5 for the neutral tone).
using Code = std::uint16_t;

enum class Letters { Lower, First, Upper };

// The vowels that carry tone marks, "v" standing for ü, and their marked forms.
constexpr std::string_view kVowels = "aeiouv";
constexpr std::array<std::array<std::string_view, 5>, 6> kLowerMarks = {{
    {"a", "ā", "á", "ǎ", "à"},
    {"e", "ē", "é", "ě", "è"},
    {"i", "ī", "í", "ǐ", "ì"},
    {"o", "ō", "ó", "ǒ", "ò"},
    {"u", "ū", "ú", "ǔ", "ù"},
    {"ü", "ǖ", "ǘ", "ǚ", "ǜ"},
}};
constexpr std::array<std::array<std::string_view, 5>, 6> kUpperMarks = {{
    {"A", "Ā", "Á", "Ǎ", "À"},
    {"E", "Ē", "É", "Ě", "È"},
    {"I", "Ī", "Í", "Ǐ", "Ì"},
    {"O", "Ō", "Ó", "Ǒ", "Ò"},
    {"U", "Ū", "Ú", "Ǔ", "Ù"},
    {"Ü", "Ǖ", "Ǘ", "Ǚ", "Ǜ"},
}};

// Where the tone mark goes: on a or e, on the o of ou, else on the last vowel.
std::size_t MarkedVowel(std::string_view syllable) {
  if (std::size_t a = syllable.find('a'); a != syllable.npos) return a;
  if (std::size_t e = syllable.find('e'); e != syllable.npos) return e;
  if (std::size_t ou = syllable.find("ou"); ou != syllable.npos) return ou;
  std::size_t last = syllable.find_last_of("iouv");
  return last;
}

// A syllable with tone marks (ü for v), in UTF-8.
std::string MarkedUtf8(std::string_view syllable, int tone, Letters letters) {
  std::size_t marked = tone >= 1 && tone <= 4 ? MarkedVowel(syllable) : syllable.npos;
  std::string out;
  for (std::size_t i = 0; i < syllable.size(); ++i) {
    bool upper = letters == Letters::Upper || (letters == Letters::First && i == 0);
    std::size_t vowel = kVowels.find(syllable[i]);
    if (vowel != kVowels.npos && (i == marked || syllable[i] == 'v')) {
      int mark = i == marked ? tone : 0;
      out += (upper ? kUpperMarks : kLowerMarks)[vowel][mark];
    } else {
      out += upper ? text::AsciiUpper(syllable[i]) : syllable[i];
    }
  }
  return out;
}

class PinyinTable {
 public:
  PinyinTable() { Load(); }

  // The reading of the key at index: its count of syllables, and their codes as
  // little-endian pairs of bytes (not aligned).
  std::pair<const unsigned char*, std::size_t> Reading(std::uint32_t index) const {
    const unsigned char* entry = base_ + offsets_[index];
    std::size_t keyLength = entry[0];
    std::size_t count = entry[1 + keyLength];
    return {entry + 2 + keyLength, count};
  }
  static Code CodeAt(const unsigned char* codes, std::size_t k) {
    return static_cast<Code>(codes[2 * k] | codes[2 * k + 1] << 8);
  }
  const LongestMatchTable& Keys() const { return keys_; }
  std::string_view Syllable(Code code) const { return syllables_[code >> 3]; }
  // The syllable with tone marks, in internal text.
  std::string_view Marked(Code code, Letters letters) const {
    return marked_[MarkedIndex(code >> 3, code & 7, letters)];
  }

 private:
  // Where the marked forms of a syllable are kept: three letter cases for each of
  // the eight values a tone's three bits can take.
  static std::size_t MarkedIndex(std::size_t syllable, std::size_t tone, Letters letters) {
    return syllable * 24 + tone * 3 + static_cast<std::size_t>(letters);
  }

  void Load() {
    base_ = corvane_pinyin_table;
    const unsigned char* end = corvane_pinyin_table_end;
    const unsigned char* p = base_;
    // The table is built with the program; a bad one is a broken build, and then
    // the text passes through as it is.
    if (end - p < 14 || std::memcmp(p, "CVPY1\n", 6) != 0) return;
    p += 6;
    std::uint32_t syllableCount = ReadU32(p);
    p += 4;
    for (std::uint32_t i = 0; i < syllableCount && p < end; ++i) {
      const unsigned char* nul = p;
      while (nul < end && *nul) ++nul;
      syllables_.emplace_back(reinterpret_cast<const char*>(p), nul - p);
      p = nul + 1;
    }
    std::uint32_t count = ReadU32(p);
    p += 4;
    while ((p - base_) % 4) ++p;
    offsets_.resize(count);
    for (std::uint32_t& offset : offsets_) {
      offset = ReadU32(p);
      p += 4;
    }
    std::vector<std::string_view> keys;
    keys.reserve(count);
    for (std::uint32_t offset : offsets_) {
      const unsigned char* entry = base_ + offset;
      keys.emplace_back(reinterpret_cast<const char*>(entry + 1), entry[0]);
    }
    keys_ = LongestMatchTable(std::move(keys));
    marked_.resize(syllables_.size() * 24);
    for (std::size_t s = 0; s < syllables_.size(); ++s) {
      for (int tone = 1; tone <= 5; ++tone) {
        for (Letters letters : {Letters::Lower, Letters::First, Letters::Upper}) {
          marked_[MarkedIndex(s, tone, letters)] =
              text::Literal(MarkedUtf8(syllables_[s], tone, letters));
        }
      }
    }
  }

  const unsigned char* base_ = nullptr;
  std::vector<std::uint32_t> offsets_;
  std::vector<std::string_view> syllables_;
  std::vector<std::string> marked_;
  LongestMatchTable keys_;
};

const PinyinTable& Table() {
  static const PinyinTable table;
  return table;
}

bool IsAsciiAlnum(char c) {
  return text::IsAsciiLetter(c) || (c >= '0' && c <= '9');
}

// What the text written so far ends with, which decides whether a separator comes next.
enum class Last { Other, Alnum, Syllable };

Letters LettersOf(PinyinCase letterCase, std::size_t syllableInWord) {
  if (letterCase == PinyinCase::Upper) return Letters::Upper;
  if (letterCase == PinyinCase::Title && syllableInWord == 0) return Letters::First;
  return Letters::Lower;
}

// A syllable in plain letters, with its tone as a digit for Numbers (none for the
// neutral tone).
void AppendUnmarked(std::string& out, std::string_view syllable, Code code, Letters letters,
                    PinyinStyle style) {
  std::size_t start = out.size();
  out += syllable;
  if (letters == Letters::Upper) {
    for (std::size_t i = start; i < out.size(); ++i) out[i] = text::AsciiUpper(out[i]);
  } else if (letters == Letters::First) {
    out[start] = text::AsciiUpper(out[start]);
  }
  int tone = code & 7;
  if (style == PinyinStyle::Numbers && tone >= 1 && tone <= 4) {
    out += static_cast<char>('0' + tone);
  }
}

void AppendSyllable(std::string& out, const PinyinTable& table, Code code, Letters letters,
                    PinyinStyle style) {
  std::string_view syllable = table.Syllable(code);
  switch (style) {
    case PinyinStyle::Marks:
      out += table.Marked(code, letters);
      return;
    case PinyinStyle::Numbers:
    case PinyinStyle::Plain:
      AppendUnmarked(out, syllable, code, letters, style);
      return;
    case PinyinStyle::Initials:
      out += letters == Letters::Lower ? syllable[0] : text::AsciiUpper(syllable[0]);
      return;
  }
}

// The reading of the table's word at index, its syllables apart as the options say.
void AppendReading(std::string& out, const PinyinTable& table, std::uint32_t index,
                   const PinyinOptions& options, Last& last) {
  auto [codes, count] = table.Reading(index);
  for (std::size_t k = 0; k < count; ++k) {
    if (last == Last::Alnum || (last == Last::Syllable && (k == 0 || !options.WordsOnly))) {
      out += options.Separator;
    }
    AppendSyllable(out, table, PinyinTable::CodeAt(codes, k), LettersOf(options.Case, k),
                   options.Style);
    last = Last::Syllable;
  }
}

}  // namespace

void ToPinyinInto(std::string_view internal, const PinyinOptions& options, std::string& out) {
  out.clear();
  if (text::IsAscii(internal)) {
    out.assign(internal);
    return;
  }
  const PinyinTable& table = Table();
  Last last = Last::Other;
  std::size_t pos = 0;
  while (pos < internal.size()) {
    char c = internal[pos];
    if (!text::IsLeadByte(c)) {
      if (last == Last::Syllable && IsAsciiAlnum(c)) out += options.Separator;
      out += c;
      last = IsAsciiAlnum(c) ? Last::Alnum : Last::Other;
      ++pos;
      continue;
    }
    LongestMatchTable::Match match = table.Keys().Longest(internal, pos, internal.size());
    if (match.Index == LongestMatchTable::kNone) {
      std::size_t length = text::CharLength(internal, pos);
      out.append(internal, pos, length);
      last = Last::Other;
      pos += length;
      continue;
    }
    AppendReading(out, table, match.Index, options, last);
    pos += match.Length;
  }
}

}  // namespace core
