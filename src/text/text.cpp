#include "text/text.h"

#include <algorithm>

namespace text {

std::size_t CharStartAt(std::string_view s, std::size_t pos) {
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t next = i + CharLength(s, i);
    if (pos < next) return i;
    i = next;
  }
  return pos;
}

std::size_t FitLength(std::string_view s, std::size_t count) {
  if (count >= s.size()) return s.size();
  return CharStartAt(s, count);
}

std::size_t BoundaryAtOrAfter(std::string_view s, std::size_t pos) {
  if (pos >= s.size()) return s.size();
  std::size_t start = CharStartAt(s, pos);
  return start == pos ? pos : start + CharLength(s, start);
}

std::size_t FindLastChar(std::string_view s, char c) {
  std::size_t found = npos;
  for (std::size_t i = 0; i < s.size(); i += CharLength(s, i)) {
    if (s[i] == c) found = i;
  }
  return found;
}

namespace {

// Compares needle against haystack at pos; only single-byte letters fold.
bool MatchesAt(std::string_view haystack, std::size_t pos, std::string_view needle,
               bool caseSensitive) {
  if (caseSensitive) return haystack.compare(pos, needle.size(), needle) == 0;
  for (std::size_t k = 0; k < needle.size();) {
    std::size_t len = CharLength(needle, k);
    if (len > 1) {
      if (haystack.compare(pos + k, len, needle.substr(k, len)) != 0) return false;
    } else if (AsciiLower(haystack[pos + k]) != AsciiLower(needle[k])) {
      return false;
    }
    k += len;
  }
  return true;
}

}  // namespace

std::size_t FindText(std::string_view haystack, std::string_view needle, std::size_t from,
                     bool caseSensitive) {
  if (needle.empty() || needle.size() > haystack.size()) return npos;
  std::size_t last = haystack.size() - needle.size();
  // `from` is expected on a boundary; callers pass 0 or the end of an earlier match.
  for (std::size_t i = from; i <= last; i += CharLength(haystack, i)) {
    if (MatchesAt(haystack, i, needle, caseSensitive)) {
      // A match ending inside a multi-byte character would split it.
      std::size_t end = i + needle.size();
      if (end == haystack.size() || BoundaryAtOrAfter(haystack, end) == end) return i;
    }
  }
  return npos;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.empty() || MatchesAt(a, 0, b, false));
}

namespace {

template <typename Fold>
std::string FoldLetters(std::string_view s, Fold fold) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size(); i += CharLength(out, i)) {
    out[i] = fold(out[i]);
  }
  return out;
}

}  // namespace

std::string ToUpperAscii(std::string_view s) {
  return FoldLetters(s, AsciiUpper);
}
std::string ToLowerAscii(std::string_view s) {
  return FoldLetters(s, AsciiLower);
}

bool ExtensionMatches(std::string_view name, std::string_view ext) {
  std::size_t dot = FindLastChar(name, '.');
  return dot != npos && EqualsIgnoringAsciiCase(name.substr(dot + 1), ext);
}

namespace {

bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

// -1, 0 or 1 as a is before, equal to or after b, natural order without the tie break.
int NaturalCompare(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    std::size_t lenA = CharLength(a, i), lenB = CharLength(b, j);
    if (lenA == 1 && lenB == 1 && IsAsciiDigit(a[i]) && IsAsciiDigit(b[j])) {
      // Whole digit runs: without leading zeros the longer is the larger number.
      std::size_t endA = i, endB = j;
      while (endA < a.size() && IsAsciiDigit(a[endA])) ++endA;
      while (endB < b.size() && IsAsciiDigit(b[endB])) ++endB;
      std::string_view numA = a.substr(i, endA - i), numB = b.substr(j, endB - j);
      numA.remove_prefix(std::min(numA.find_first_not_of('0'), numA.size()));
      numB.remove_prefix(std::min(numB.find_first_not_of('0'), numB.size()));
      if (numA.size() != numB.size()) return numA.size() < numB.size() ? -1 : 1;
      if (int c = numA.compare(numB); c != 0) return c < 0 ? -1 : 1;
      i = endA;
      j = endB;
      continue;
    }
    std::string_view charA = a.substr(i, lenA), charB = b.substr(j, lenB);
    if (lenA == 1 && lenB == 1) {
      char foldA = AsciiLower(charA[0]), foldB = AsciiLower(charB[0]);
      if (foldA != foldB) {
        return static_cast<unsigned char>(foldA) < static_cast<unsigned char>(foldB) ? -1 : 1;
      }
    } else if (int c = charA.compare(charB); c != 0) {
      // std::string_view compares as unsigned bytes.
      return c < 0 ? -1 : 1;
    }
    i += lenA;
    j += lenB;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
  int c = NaturalCompare(a, b);
  return c != 0 ? c < 0 : a < b;
}

std::string DecimalText(long long value) {
  return std::to_string(value);
}

NameParts SplitName(std::string_view name) {
  std::size_t dot = FindLastChar(name, '.');
  if (dot == npos) return {std::string(name), {}};
  return {std::string(name.substr(0, dot)), std::string(name.substr(dot))};
}

}  // namespace text
