#include "text/text.h"

#include <algorithm>
#include <cstdint>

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
  // Below 0x30 a byte can only be the second of a pair whose first byte is a lead
  // byte, and only in text that is no valid GB18030; so ".", "/" and the like are
  // found from the end unless the byte before is not ASCII.
  if (static_cast<unsigned char>(c) < 0x30) {
    std::size_t last = s.rfind(c);
    if (last == npos || last == 0 || static_cast<unsigned char>(s[last - 1]) < 0x80) return last;
  }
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

// The natural order as bytes: appended to key, a name's key compares with memcmp as
// the name does in natural order. A run of ASCII digits becomes '0' (which still
// sorts against any other character as a digit does), its length without leading
// zeros (one byte: a file name has at most 255) and those digits; an ASCII letter
// becomes lower case; every other character stays as its bytes.
void AppendNaturalKey(std::string_view name, std::string& key) {
  for (std::size_t i = 0; i < name.size();) {
    char c = name[i];
    if (IsAsciiDigit(c)) {
      std::size_t start = i;
      while (i < name.size() && IsAsciiDigit(name[i])) ++i;
      while (start + 1 < i && name[start] == '0') ++start;
      std::size_t length = std::min<std::size_t>(i - start, 255);
      key += '0';
      key += static_cast<char>(length);
      key.append(name, start, length);
    } else if (static_cast<unsigned char>(c) < 0x80) {
      key += AsciiLower(c);
      ++i;
    } else {
      std::size_t length = CharLength(name, i);
      key.append(name, i, length);
      i += length;
    }
  }
}

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
  std::string keyA, keyB;
  AppendNaturalKey(a, keyA);
  AppendNaturalKey(b, keyB);
  int c = keyA.compare(keyB);
  return c != 0 ? c < 0 : a < b;
}

namespace {

template <typename Names>
std::vector<std::uint32_t> NaturalOrderOf(const Names& names) {
  // Keys once per name in one buffer, then sorting compares bytes: a directory of a
  // million names sorts in a fraction of the time a comparison function would take.
  // The first sixteen bytes of each key travel with it as two numbers, which settle
  // nearly every comparison without looking into the buffer.
  std::string keys;
  // A key is at most twice as long as its name (a run of one digit takes three
  // bytes): room for that costs only addresses, where growing the buffer would
  // copy it.
  std::size_t bytes = 0;
  for (std::size_t k = 0; k < names.size(); ++k) bytes += 2 * names[k].size() + 1;
  keys.reserve(bytes);
  std::vector<std::uint32_t> starts(names.size() + 1);
  for (std::size_t k = 0; k < names.size(); ++k) {
    starts[k] = static_cast<std::uint32_t>(keys.size());
    AppendNaturalKey(names[k], keys);
  }
  starts[names.size()] = static_cast<std::uint32_t>(keys.size());
  auto keyOf = [&](std::uint32_t k) {
    return std::string_view(keys).substr(starts[k], starts[k + 1] - starts[k]);
  };
  struct Record {
    std::uint64_t Head[2];
    std::uint32_t Index;
  };
  std::vector<Record> records(names.size());
  for (std::size_t k = 0; k < names.size(); ++k) {
    std::string_view key = keyOf(static_cast<std::uint32_t>(k));
    Record& record = records[k];
    record.Index = static_cast<std::uint32_t>(k);
    for (int word = 0; word < 2; ++word) {
      std::uint64_t value = 0;
      for (std::size_t b = 0; b < 8; ++b) {
        std::size_t at = static_cast<std::size_t>(word) * 8 + b;
        value = value << 8 | (at < key.size() ? static_cast<unsigned char>(key[at]) : 0u);
      }
      record.Head[word] = value;
    }
  }
  std::sort(records.begin(), records.end(), [&](const Record& x, const Record& y) {
    if (x.Head[0] != y.Head[0]) return x.Head[0] < y.Head[0];
    if (x.Head[1] != y.Head[1]) return x.Head[1] < y.Head[1];
    int c = keyOf(x.Index).compare(keyOf(y.Index));
    return c != 0 ? c < 0 : names[x.Index] < names[y.Index];
  });
  // The keys' starts are done with: their room takes the order.
  std::vector<std::uint32_t> order = std::move(starts);
  order.resize(names.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = records[k].Index;
  return order;
}

}  // namespace

std::vector<std::uint32_t> NaturalOrder(const std::vector<std::string>& names) {
  return NaturalOrderOf(names);
}

std::vector<std::uint32_t> NaturalOrder(const TextList& names) {
  return NaturalOrderOf(names);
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
