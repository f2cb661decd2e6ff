// Texts one after another in one buffer, each found by its number: a list of a
// million names without a string, and an allocation, for each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace text {

class TextList {
 public:
  TextList() : starts_{0} {}

  std::size_t size() const { return starts_.size() - 1; }
  bool empty() const { return size() == 0; }
  std::string_view operator[](std::size_t i) const {
    return std::string_view(bytes_).substr(starts_[i], starts_[i + 1] - starts_[i]);
  }
  void push_back(std::string_view text) {
    // Offsets of four bytes: a list of more than 4 GB of text is no list of names.
    if (bytes_.size() + text.size() > UINT32_MAX) throw std::length_error("text list too long");
    bytes_.append(text);
    starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
  }
  void reserve(std::size_t count, std::size_t bytes = 0) {
    starts_.reserve(count + 1);
    bytes_.reserve(bytes);
  }

  // Asks for the memory that says where text i lies, before it is read.
  void Prefetch(std::size_t i) const { __builtin_prefetch(&starts_[i]); }
  // Where text i begins in Bytes().
  std::size_t Offset(std::size_t i) const { return starts_[i]; }
  // Every text, one after another.
  const std::string& Bytes() const { return bytes_; }
  // Hands the buffer over, for a table that keeps the texts where they are; the list
  // keeps its offsets but no texts.
  std::string TakeBytes() { return std::move(bytes_); }

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;
    Iterator() = default;
    Iterator(const TextList* list, std::size_t i) : list_(list), i_(i) {}
    std::string_view operator*() const { return (*list_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++i_;
      return before;
    }
    bool operator==(const Iterator& other) const { return i_ == other.i_; }

   private:
    const TextList* list_ = nullptr;
    std::size_t i_ = 0;
  };
  using iterator = Iterator;
  using const_iterator = Iterator;
  using value_type = std::string_view;
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

  bool operator==(const std::vector<std::string>& texts) const {
    if (texts.size() != size()) return false;
    for (std::size_t i = 0; i < size(); ++i) {
      if ((*this)[i] != texts[i]) return false;
    }
    return true;
  }

 private:
  std::string bytes_;
  std::vector<std::uint32_t> starts_;  // size() + 1 of them: text i ends where i + 1 begins
};

}  // namespace text
