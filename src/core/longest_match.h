// A table of keys (internal text) that finds the longest key starting at a position
// of a text, character by character, for the Chinese conversions. Every prefix of
// every key is in one open hash, so each further character costs one look-up.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace core {

class LongestMatchTable {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;

  // keys must stay alive as long as the table; of equal keys the first counts.
  explicit LongestMatchTable(std::vector<std::string_view> keys = {});

  // The index (in the order the keys were given) of the longest key that text[pos..end)
  // begins with, and its length in bytes; kNone and 0 when none does. Keys are
  // matched on whole characters only.
  struct Match {
    std::uint32_t Index = kNone;
    std::size_t Length = 0;
  };
  Match Longest(std::string_view text, std::size_t pos, std::size_t end) const;

 private:
  // A prefix: its hash, and a key that begins with it (the key equal to it when there
  // is one), with kLonger set when some key is longer than the prefix.
  struct Slot {
    std::uint32_t Hash;
    std::uint32_t Entry;
  };
  static constexpr std::uint32_t kLonger = 0x80000000;
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

  Slot* Find(std::uint32_t hash, const char* prefix, std::size_t length);
  const Slot* Find(std::uint32_t hash, const char* prefix, std::size_t length) const;

  std::vector<std::string_view> keys_;
  std::vector<Slot> slots_;
  std::uint32_t mask_ = 0;
};

}  // namespace core
