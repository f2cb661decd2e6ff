// A sorted table of keys (internal text) that finds the longest key starting at a
// position of a text, character by character, for the Chinese conversions.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace core {

class LongestMatchTable {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;

  // keys must stay alive as long as the table; duplicates keep the first.
  explicit LongestMatchTable(std::vector<std::string_view> keys = {});

  // The index (in the order the keys were given) of the longest key that text[pos..end)
  // begins with, and its length in bytes; kNone and 0 when none does. Keys are
  // matched on whole characters only.
  struct Match {
    std::uint32_t Index = kNone;
    std::size_t Length = 0;
  };
  Match Longest(std::string_view text, std::size_t pos, std::size_t end) const;

  std::size_t Size() const { return sorted_.size(); }

 private:
  struct Key {
    std::string_view Text;
    std::uint32_t Index;
  };
  std::vector<Key> sorted_;
  // The run of keys that begin with each first character, keyed by its bytes.
  struct Run {
    std::uint32_t Begin;
    std::uint32_t End;
  };
  std::unordered_map<std::uint32_t, Run> runs_;
};

}  // namespace core
