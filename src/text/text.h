// The program's internal text: GB18030 bytes held in std::string (identical to
// GBK for every GBK character). These helpers are the only code that steps over
// multi-byte characters; everything else calls them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_list.h"

namespace text {

inline constexpr std::size_t npos = std::string_view::npos;

// A byte of 0x80 or above starts a multi-byte character.
inline bool IsLeadByte(char c) {
  return static_cast<unsigned char>(c) >= 0x80;
}

// Bytes taken by the character starting at pos. A GB18030 four-byte form (lead
// 0x81-0xFE, digit, lead, digit) is one character of 4; any other lead byte with a
// byte after it makes a character of 2; everything else is 1. A sequence cut short
// by the end of the text falls back to the shorter forms and never reads past it.
inline std::size_t CharLength(std::string_view s, std::size_t pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  if (byte(pos) < 0x80 || pos + 1 >= s.size()) return 1;
  auto isDigit = [](unsigned char b) { return b >= 0x30 && b <= 0x39; };
  auto isFourByteLead = [](unsigned char b) { return b >= 0x81 && b <= 0xFE; };
  if (isDigit(byte(pos + 1)) && pos + 3 < s.size() && isFourByteLead(byte(pos)) &&
      isFourByteLead(byte(pos + 2)) && isDigit(byte(pos + 3))) {
    return 4;
  }
  return 2;
}

// The start of the character holding byte pos (pos itself when it starts one).
// Scans from the front, because a trail byte cannot be told from a lead byte alone.
std::size_t CharStartAt(std::string_view s, std::size_t pos);

// A cut after `count` bytes moved back to a character boundary, so that no
// character is split: the length of the longest whole-character prefix.
std::size_t FitLength(std::string_view s, std::size_t count);

// A cut at byte pos moved forward to the end of the character that covers it.
std::size_t BoundaryAtOrAfter(std::string_view s, std::size_t pos);

// Position of the last single-byte character c, never a byte of a multi-byte character.
std::size_t FindLastChar(std::string_view s, char c);

// Whether any byte of s is one of the few bytes given, which no byte of a multi-byte
// character can be ("/", NUL, tab and the like). One pass over s: find_first_of
// searches the set once per byte of s, a call each.
inline bool HasAnyByte(std::string_view s, std::string_view bytes) {
  for (char c : s) {
    for (char b : bytes) {
      if (c == b) return true;
    }
  }
  return false;
}

// ASCII letters only; every other byte is returned as it is.
inline char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}
inline char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}
inline bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// First match of needle at or after `from` that starts on a character boundary.
// A match also ends on a boundary, so it never covers part of a character. Without
// caseSensitive, single-byte ASCII letters match either case; bytes of multi-byte
// characters always compare exactly.
std::size_t FindText(std::string_view haystack, std::string_view needle, std::size_t from,
                     bool caseSensitive);

// Whether a and b are equal with single-byte ASCII letters compared without regard to case.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Upper or lower case of every single-byte ASCII letter; multi-byte characters stay whole.
std::string ToUpperAscii(std::string_view s);
std::string ToLowerAscii(std::string_view s);

// Whether the text after the last "." of name equals ext, ASCII letters compared
// without regard to case. A name without a dot has no extension.
bool ExtensionMatches(std::string_view name, std::string_view ext);

// The order file managers show names in: runs of ASCII digits compare as numbers
// ("IMG_2" before "IMG_10"), ASCII letters without regard to case, every other
// character by its bytes; names equal so far are ordered by their bytes. Digits
// inside a multi-byte character are no number.
bool NaturalLess(std::string_view a, std::string_view b);
// Names in that order as positions (order[k] is the position of the k-th name),
// quickly enough for a directory of a million names.
std::vector<std::uint32_t> NaturalOrder(const std::vector<std::string>& names);
std::vector<std::uint32_t> NaturalOrder(const TextList& names);

// The decimal text of an integer: digits, "-" in front when negative, no grouping.
std::string DecimalText(long long value);

// A name cut at its last "." into the base name and the extension part, which keeps
// its dot: "a.b.txt" -> ("a.b", ".txt"), "readme" -> ("readme", ""), "name." -> ("name", ".").
struct NameParts {
  std::string Base;
  std::string Extension;
};
NameParts SplitName(std::string_view name);

}  // namespace text
