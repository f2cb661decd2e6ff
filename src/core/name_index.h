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
    slots_.assign(size, kEmpty);
  }

  // The number stored under the name, or -1.
  int Find(std::uint32_t directory, std::string_view name) const {
    for (std::size_t slot = Hash(directory, name) & Mask();; slot = (slot + 1) & Mask()) {
      int number = slots_[slot];
      if (number == kEmpty || Matches(number, directory, name)) return number;
    }
  }

  // Stores number under its name unless another is stored there; gives the one that is.
  int Insert(int number) {
    // At most three quarters full, so that a search stops soon.
    if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
    auto [directory, name] = keyOf_(number);
    std::size_t slot = Hash(directory, name) & Mask();
    for (; slots_[slot] != kEmpty; slot = (slot + 1) & Mask()) {
      if (Matches(slots_[slot], directory, name)) return slots_[slot];
    }
    slots_[slot] = number;
    ++count_;
    return number;
  }

 private:
  static constexpr int kEmpty = -1;

  static std::size_t Hash(std::uint32_t directory, std::string_view name) {
    return std::hash<std::string_view>{}(name) ^
           (static_cast<std::size_t>(directory) * 0x9E3779B97F4A7C15ULL);
  }
  std::size_t Mask() const { return slots_.size() - 1; }
  bool Matches(int number, std::uint32_t directory, std::string_view name) const {
    auto [d, n] = keyOf_(number);
    return d == directory && n == name;
  }

  void Grow() {
    std::vector<int> old = std::move(slots_);
    slots_.assign(old.size() * 2, kEmpty);
    for (int number : old) {
      if (number == kEmpty) continue;
      auto [directory, name] = keyOf_(number);
      std::size_t slot = Hash(directory, name) & Mask();
      while (slots_[slot] != kEmpty) slot = (slot + 1) & Mask();
      slots_[slot] = number;
    }
  }

  KeyOf keyOf_;
  std::vector<int> slots_;
  std::size_t count_ = 0;
};

}  // namespace core
