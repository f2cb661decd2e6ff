#include "core/longest_match.h"

#include <algorithm>

#include "text/text.h"

namespace core {

namespace {

// The bytes of one character (at most 4) as a number, for the first-character runs.
std::uint32_t CharCode(std::string_view s, std::size_t pos, std::size_t length) {
  std::uint32_t code = 0;
  for (std::size_t i = 0; i < length; ++i) {
    code = (code << 8) | static_cast<unsigned char>(s[pos + i]);
  }
  return code | static_cast<std::uint32_t>(length) << 30;
}

}  // namespace

LongestMatchTable::LongestMatchTable(std::vector<std::string_view> keys) {
  sorted_.reserve(keys.size());
  for (std::uint32_t i = 0; i < keys.size(); ++i) {
    if (!keys[i].empty()) sorted_.push_back({keys[i], i});
  }
  std::stable_sort(sorted_.begin(), sorted_.end(),
                   [](const Key& a, const Key& b) { return a.Text < b.Text; });
  sorted_.erase(std::unique(sorted_.begin(), sorted_.end(),
                            [](const Key& a, const Key& b) { return a.Text == b.Text; }),
                sorted_.end());
  for (std::uint32_t i = 0; i < sorted_.size();) {
    std::string_view key = sorted_[i].Text;
    std::size_t length = text::CharLength(key, 0);
    std::string_view first = key.substr(0, length);
    std::uint32_t end = i + 1;
    while (end < sorted_.size() && sorted_[end].Text.starts_with(first)) ++end;
    runs_[CharCode(key, 0, length)] = {i, end};
    i = end;
  }
}

LongestMatchTable::Match LongestMatchTable::Longest(std::string_view text, std::size_t pos,
                                                    std::size_t end) const {
  Match best;
  if (pos >= end) return best;
  std::string_view rest = text.substr(0, end);
  std::size_t length = text::CharLength(rest, pos);
  auto run = runs_.find(CharCode(rest, pos, length));
  if (run == runs_.end()) return best;
  auto lo = sorted_.begin() + run->second.Begin;
  auto hi = sorted_.begin() + run->second.End;
  // Each step adds one character to the prefix and narrows the run of keys that
  // begin with it; the run is empty once no key is that long.
  for (;;) {
    std::string_view prefix = rest.substr(pos, length);
    lo = std::lower_bound(lo, hi, prefix,
                          [](const Key& k, std::string_view p) { return k.Text < p; });
    if (lo == hi || !lo->Text.starts_with(prefix)) break;
    if (lo->Text.size() == prefix.size()) {
      best = {lo->Index, length};
      ++lo;
      if (lo == hi || !lo->Text.starts_with(prefix)) break;
    }
    if (pos + length >= end) break;
    length += text::CharLength(rest, pos + length);
  }
  return best;
}

}  // namespace core
