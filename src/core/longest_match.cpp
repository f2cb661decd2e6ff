/*
 * Builds an open-addressed hash of every prefix of every key that ends on a character boundary.
 * Each slot holds the prefix's FNV-1a hash, the index of a key starting with it, and a flag for
 * whether any key is longer. Longest hashes the text one character at a time from pos and looks up
 * each growing prefix. It keeps the last prefix that equals a whole key and stops when a prefix is
 * absent or no key extends it.
 */
#include "core/longest_match.h"

#include <cstring>
#include <utility>

#include "text/text.h"

namespace core {

namespace {

constexpr std::uint32_t kHashStart = 2166136261u;

// FNV-1a, one byte at a time, so that a prefix's hash grows with it.
std::uint32_t AddBytes(std::uint32_t hash, const char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 16777619u;
  }
  return hash;
}

}  // namespace

LongestMatchTable::LongestMatchTable(std::vector<std::string_view> keys) : keys_(std::move(keys)) {
  // Characters bound the count of prefixes; the table stays at most three quarters full.
  std::size_t prefixes = 0;
  for (std::string_view key : keys_) {
    for (std::size_t i = 0; i < key.size(); i += text::CharLength(key, i)) ++prefixes;
  }
  std::size_t size = 16;
  while (size * 3 < prefixes * 4) size *= 2;
  slots_.assign(size, {0, kEmpty});
  mask_ = static_cast<std::uint32_t>(size - 1);
  for (std::uint32_t index = 0; index < keys_.size(); ++index) {
    std::string_view key = keys_[index];
    std::uint32_t hash = kHashStart;
    for (std::size_t length = 0; length < key.size();) {
      std::size_t charLength = text::CharLength(key, length);
      hash = AddBytes(hash, key.data() + length, charLength);
      length += charLength;
      const bool exact = length == key.size();
      Slot* slot = Find(hash, key.data(), length);
      if (!slot) {
        std::uint32_t i = hash & mask_;
        while (slots_[i].Entry != kEmpty) i = (i + 1) & mask_;
        // Linear probing to the first free slot; kLonger is set unless the prefix is the whole
        // key.
        slots_[i] = {hash, index | (exact ? 0 : kLonger)};
        continue;
      }
      std::uint32_t longer = slot->Entry & kLonger;
      // If the stored key already equals the prefix it stays, so of duplicate keys the first one
      // wins.
      if (!exact) {
        slot->Entry |= kLonger;
      } else if (keys_[slot->Entry & ~kLonger].size() != length) {
        // The first key equal to the prefix stands for it from now on.
        slot->Entry = index | longer;
      }
    }
  }
}

const LongestMatchTable::Slot* LongestMatchTable::Find(std::uint32_t hash, const char* prefix,
                                                       std::size_t length) const {
  if (slots_.empty()) return nullptr;
  // A matching hash is confirmed by comparing the stored key's first length bytes, which equal the
  // prefix exactly when that key starts with it.
  for (std::uint32_t i = hash & mask_; slots_[i].Entry != kEmpty; i = (i + 1) & mask_) {
    const Slot& slot = slots_[i];
    if (slot.Hash != hash) continue;
    std::string_view key = keys_[slot.Entry & ~kLonger];
    if (key.size() >= length && std::memcmp(key.data(), prefix, length) == 0) return &slot;
  }
  return nullptr;
}

LongestMatchTable::Slot* LongestMatchTable::Find(std::uint32_t hash, const char* prefix,
                                                 std::size_t length) {
  // The object is non-const here, so casting const away from the shared look-up's result is
  // allowed.
  return const_cast<Slot*>(std::as_const(*this).Find(hash, prefix, length));
}

LongestMatchTable::Match LongestMatchTable::Longest(std::string_view text, std::size_t pos,
                                                    std::size_t end) const {
  Match best;
  // Cutting text at end keeps the measured character lengths within text[0..end).
  std::string_view rest = text.substr(0, end);
  std::uint32_t hash = kHashStart;
  for (std::size_t length = 0; pos + length < end;) {
    std::size_t charLength = text::CharLength(rest, pos + length);
    hash = AddBytes(hash, rest.data() + pos + length, charLength);
    length += charLength;
    const Slot* slot = Find(hash, rest.data() + pos, length);
    if (!slot) break;
    std::uint32_t index = slot->Entry & ~kLonger;
    // E.g. keys "ab" and "abcd" over "abcx": "ab" sets best to {0, 2}, "abc" is only a prefix of
    // key 1, and "abcx" is absent, so {0, 2} is returned.
    if (keys_[index].size() == length) best = {index, length};
    // No key extends this prefix, so no longer match can exist.
    if (!(slot->Entry & kLonger)) break;
  }
  return best;
}

}  // namespace core
