#include "text/legacy_text.h"

#include <algorithm>
#include <array>

namespace text {

namespace {

unsigned char At(std::string_view s, std::size_t i) {
  return static_cast<unsigned char>(s[i]);
}

bool InRange(unsigned char b, unsigned lo, unsigned hi) {
  return b >= lo && b <= hi;
}

// Windows-1252's characters at 0x80-0x9F; 0 where it has none.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The rest of CommonCharAt, for a lead byte and the byte after it, in each code
// page that has characters of two bytes or more.
int CommonGbkCharAt(std::string_view s, std::size_t i, unsigned char lead, unsigned char trail) {
  // GB18030's four-byte forms: what this program itself once stored for
  // characters beyond GBK; Western text never has a byte, digit, byte, digit.
  if (InRange(lead, 0x81, 0xFE) && InRange(trail, 0x30, 0x39)) {
    if (i + 3 >= s.size()) return -1;
    return InRange(At(s, i + 2), 0x81, 0xFE) && InRange(At(s, i + 3), 0x30, 0x39) ? 4 : 0;
  }
  // GB2312: symbols (rows A1-A9) and the level 1 and 2 characters (B0-F7).
  if ((InRange(lead, 0xA1, 0xA9) || InRange(lead, 0xB0, 0xF7)) && InRange(trail, 0xA1, 0xFE)) {
    return 2;
  }
  return 0;
}

int CommonBig5PairAt(unsigned char lead, unsigned char trail) {
  bool trailOk = InRange(trail, 0x40, 0x7E) || InRange(trail, 0xA1, 0xFE);
  // Symbols A140-A3BF and the common characters A440-C67E.
  return trailOk && (InRange(lead, 0xA1, 0xA3) || InRange(lead, 0xA4, 0xC6)) ? 2 : 0;
}

int CommonShiftJisPairAt(unsigned char lead, unsigned char trail) {
  bool trailOk = InRange(trail, 0x40, 0x7E) || InRange(trail, 0x80, 0xFC);
  // Symbols, Latin, kana, Greek and Cyrillic (81-84), the level 1 and 2 kanji.
  bool leadOk = InRange(lead, 0x81, 0x84) || InRange(lead, 0x88, 0x9F) || InRange(lead, 0xE0, 0xEA);
  return trailOk && leadOk ? 2 : 0;
}

// One character of the code page at i: its length, 0 when the bytes form none that
// is common, -1 when the text ends inside it.
int CommonCharAt(std::string_view s, std::size_t i, LegacyCodePage page) {
  unsigned char lead = At(s, i);
  if (lead < 0x80) return 1;
  if (page == LegacyCodePage::ShiftJis && InRange(lead, 0xA1, 0xDF)) return 1;  // half-width kana
  if (i + 1 >= s.size()) return -1;
  unsigned char trail = At(s, i + 1);
  switch (page) {
    case LegacyCodePage::Gbk:
      return CommonGbkCharAt(s, i, lead, trail);
    case LegacyCodePage::Big5:
      return CommonBig5PairAt(lead, trail);
    case LegacyCodePage::ShiftJis:
      return CommonShiftJisPairAt(lead, trail);
    case LegacyCodePage::Western:
      return 1;
  }
  return 0;
}

// A non-ASCII byte that Western text holds in Latin-1 or Windows-1252: a letter, a
// common sign, Windows-1252's quotes and dashes.
bool IsWesternByte(unsigned char b) {
  if (b >= 0xC0) return b != 0xD7 && b != 0xF7;  // letters, not × and ÷
  if (b >= 0xA0) {
    switch (b) {
      case 0xA4:  // ¤ ¦ ¨ ¬ soft hyphen ¯ ¶ ¸: not in running text
      case 0xA6:
      case 0xA8:
      case 0xAC:
      case 0xAD:
      case 0xAF:
      case 0xB6:
      case 0xB8:
        return false;
      default:
        return true;
    }
  }
  switch (b) {
    case 0x80:  // €
    case 0x85:  // …
    case 0x8A:  // Š
    case 0x8C:  // Œ
    case 0x8E:  // Ž
    case 0x91:  // ‘ ’ “ ”
    case 0x92:
    case 0x93:
    case 0x94:
    case 0x96:  // – —
    case 0x97:
    case 0x99:  // ™
    case 0x9A:  // š œ ž Ÿ
    case 0x9C:
    case 0x9E:
    case 0x9F:
      return true;
    default:
      return false;
  }
}

bool IsAsciiLetterByte(std::string_view s, std::size_t i) {
  char c = s[i];
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

bool PlausibleLegacy(std::string_view bytes, LegacyCodePage page, bool mayBeCut) {
  if (page == LegacyCodePage::Western) return true;
  for (std::size_t i = 0; i < bytes.size();) {
    int length = CommonCharAt(bytes, i, page);
    if (length < 0) return mayBeCut;
    if (length == 0) return false;
    i += static_cast<std::size_t>(length);
  }
  return true;
}

bool PlausibleLatin1(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    if (At(bytes, i) < 0x80) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < bytes.size() && At(bytes, end) >= 0x80) {
      if (!IsWesternByte(At(bytes, end))) return false;
      ++end;
    }
    std::size_t run = end - i;
    if (run > 2) return false;
    if (run == 2) {
      // Two in a row: small letters inside a word ("ação"), as a two-byte character
      // of capitals or signs never is.
      auto small = [](unsigned char b) { return b >= 0xE0 && b != 0xF7; };
      if (!small(At(bytes, i)) || !small(At(bytes, i + 1))) return false;
      bool besideLetter = (i > 0 && IsAsciiLetterByte(bytes, i - 1)) ||
                          (end < bytes.size() && IsAsciiLetterByte(bytes, end));
      if (!besideLetter) return false;
    }
    i = end;
  }
  return true;
}

namespace {

bool HasUndefinedCp1252Byte(std::string_view bytes) {
  for (char c : bytes) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) return true;
  }
  return false;
}

}  // namespace

LegacyJudgement JudgeLegacyText(std::string_view bytes, LegacyCodePage page, bool mayBeCut) {
  if (IsAscii(bytes) || page == LegacyCodePage::Western) return LegacyJudgement::Latin1;
  bool legacy = PlausibleLegacy(bytes, page, mayBeCut);
  bool western = PlausibleLatin1(bytes);
  if (legacy && !western) return LegacyJudgement::Legacy;
  if (western && !legacy) return LegacyJudgement::Latin1;
  // Bytes that Windows-1252 leaves undefined are no Western text at all: text that
  // decodes whole in the code page, if with rarer characters (Traditional characters
  // written as GBK), is taken in it.
  if (!legacy && !western && HasUndefinedCp1252Byte(bytes) && FromLegacy(bytes, page).has_value()) {
    return LegacyJudgement::Legacy;
  }
  return LegacyJudgement::Undecided;
}

std::string FromLatin1(std::string_view bytes) {
  if (IsAscii(bytes)) return std::string(bytes);
  std::u16string units;
  units.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    unsigned char b = At(bytes, i);
    char16_t mapped = b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : 0;
    units += mapped != 0 ? mapped : static_cast<char16_t>(b);
  }
  // Every Latin-1 character is in GB18030.
  return FromUtf16(units).value_or(std::string());
}

std::optional<std::string> ToLatin1(std::string_view internal) {
  if (IsAscii(internal)) return std::string(internal);
  std::optional<std::u16string> units = ToUtf16(internal);
  if (!units) return std::nullopt;
  std::string out;
  out.reserve(units->size());
  for (char16_t c : *units) {
    // Latin-1 as itself, and so are the controls at 0x80-0x9F that Windows-1252
    // leaves undefined (its characters there all lie beyond 0xFF).
    if (c <= 0xFF) {
      out += static_cast<char>(c);
      continue;
    }
    auto mapped = std::find(kCp1252High.begin(), kCp1252High.end(), c);
    if (mapped == kCp1252High.end()) return std::nullopt;
    out += static_cast<char>(0x80 + (mapped - kCp1252High.begin()));
  }
  return out;
}

std::string ReadLegacyText(std::string_view bytes, LegacyCodePage page, bool mayBeCut) {
  if (JudgeLegacyText(bytes, page, mayBeCut) == LegacyJudgement::Legacy) {
    return FromLegacyLossy(bytes, page);
  }
  return FromLatin1(bytes);
}

}  // namespace text
