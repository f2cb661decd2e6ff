// A hash index of numbered names (a name in a directory), for the planner and the
// disk probe on lists of a million entries: one flat array of numbers, no
// allocation per name and no copy of a name. KeyOf(n) gives the directory and name
// of number n; they must stay as they are while the index is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

template <typename KeyOf>
class NameIndex {
 public:
  // Room for count numbers without growing.
  NameIndex(std::size_t count, KeyOf keyOf) : keyOf_(std::move(keyOf)) {
    std::size_t size = 16;
    while (size * 3 < count * 4) size *= 2;
    slots_.assign(size, Slot{});
  }

  // The hash a name is stored under: with it, a loop over many names can ask for
  // the slot of a later one while it works on this one (Prefetch), so that the
  // slots of a list of a million names do not cost a wait each.
  static std::size_t Hash(std::uint32_t directory, std::string_view name) {
    return std::hash<std::string_view>{}(name) ^
           (static_cast<std::size_t>(directory) * 0x9E3779B97F4A7C15ULL);
  }
  void Prefetch(std::size_t hash) const { __builtin_prefetch(&slots_[hash & Mask()]); }

  // The number stored under the name, or -1.
  int Find(std::uint32_t directory, std::string_view name) const {
    return Find(directory, name, Hash(directory, name));
  }
  int Find(std::uint32_t directory, std::string_view name, std::size_t hash) const {
    for (std::size_t slot = hash & Mask();; slot = (slot + 1) & Mask()) {
      const Slot& here = slots_[slot];
      if (here.Number == kEmpty) return kEmpty;
      if (here.Check == Check(hash) && Matches(here.Number, directory, name)) return here.Number;
    }
  }

  // Stores number under its name unless another is stored there; gives the one that is.
  int Insert(int number) {
    auto [directory, name] = keyOf_(number);
    return Insert(number, Hash(directory, name));
  }
  int Insert(int number, std::size_t hash) {
    auto [directory, name] = keyOf_(number);
    return Insert(number, directory, name, hash);
  }
  // The same for a number whose name the caller has at hand.
  int Insert(int number, std::uint32_t directory, std::string_view name, std::size_t hash) {
    // At most three quarters full, so that a search stops soon.
    if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
    std::size_t slot = hash & Mask();
    for (; slots_[slot].Number != kEmpty; slot = (slot + 1) & Mask()) {
      const Slot& here = slots_[slot];
      if (here.Check == Check(hash) && Matches(here.Number, directory, name)) return here.Number;
    }
    slots_[slot] = {number, Check(hash)};
    ++count_;
    return number;
  }

 private:
  static constexpr int kEmpty = -1;
  // A slot keeps part of its name's hash, so that a search passes other names
  // without reading them (each read is a miss of the cache on a long list).
  struct Slot {
    int Number = kEmpty;
    std::uint32_t Check = 0;
  };

  static std::uint32_t Check(std::size_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
  std::size_t Mask() const { return slots_.size() - 1; }
  bool Matches(int number, std::uint32_t directory, std::string_view name) const {
    auto [d, n] = keyOf_(number);
    return d == directory && n == name;
  }

  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.size() * 2, Slot{});
    for (const Slot& moving : old) {
      if (moving.Number == kEmpty) continue;
      auto [directory, name] = keyOf_(moving.Number);
      std::size_t slot = Hash(directory, name) & Mask();
      while (slots_[slot].Number != kEmpty) slot = (slot + 1) & Mask();
      slots_[slot] = moving;
    }
  }

  KeyOf keyOf_;
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace core
