/*
 * Maps each genre list item to a genre number through one fixed table, and maps back through the
 * inverse of that table, built at compile time. FillGenreCombo adds the items in table order with
 * their numbers as item data. A chosen item therefore yields its number, and GenreComboIndexOf
 * turns a number back into the item to select.
 */
#include "ui/genre_combo.h"

#include <QComboBox>

#include "ui/qt_text.h"

namespace {

// Item i shows the genre whose number is kItems[i]; for example, item 14 holds number 0.
constexpr std::array<std::int16_t, tags::kGenreCount> kItems = {
    123, 74,  73,  34,  99,  20,  40,  26,  90,  116,  // 0-9
    41,  85,  96,  89,  0,   107, 65,  88,  104, 102,  // 10-19
    97,  61,  1,   32,  112, 57,  2,   58,  125, 3,    // 20-29
    50,  22,  4,   55,  122, 120, 98,  52,  48,  54,   // 30-39
    124, 25,  84,  80,  115, 81,  119, 5,   30,  36,   // 40-49
    59,  38,  91,  49,  6,   79,  7,   35,  100, 19,   // 50-59
    46,  47,  33,  8,   29,  63,  86,  71,  45,  9,    // 60-69
    77,  82,  64,  10,  66,  39,  11,  103, 12,  75,   // 70-79
    13,  62,  53,  109, 117, 23,  108, 92,  67,  93,   // 80-89
    121, 43,  14,  15,  68,  16,  76,  87,  118, 78,   // 90-99
    17,  114, 110, 69,  21,  111, 95,  105, 42,  37,   // 100-109
    24,  56,  44,  101, 83,  94,  106, 113, 18,  51,   // 110-119
    60,  70,  31,  72,  27,  28,                       // 120-125
};

// The inverse is derived from the item list, so the two can never disagree.
constexpr std::array<std::int16_t, tags::kGenreCount> InvertItems() {
  // The inverse starts zero-filled, and each number's slot is then set to its item.
  std::array<std::int16_t, tags::kGenreCount> index{};
  for (int item = 0; item < tags::kGenreCount; ++item) {
    // For example, kItems[14] is 0, so index[0] becomes 14.
    index[static_cast<std::size_t>(kItems[static_cast<std::size_t>(item)])] =
        static_cast<std::int16_t>(item);
  }
  return index;
}

}  // namespace

const std::array<std::int16_t, tags::kGenreCount> GenreComboItems = kItems;

int GenreComboIndexOf(int number) {
  // The inverse is computed once, at compile time.
  static constexpr std::array<std::int16_t, tags::kGenreCount> kIndex = InvertItems();
  // Numbers outside the table's range get -1 instead of an out-of-bounds read.
  if (number < 0 || number >= tags::kGenreCount) return -1;
  return kIndex[static_cast<std::size_t>(number)];
}

void FillGenreCombo(QComboBox* combo) {
  for (std::int16_t number : GenreComboItems) {
    // Braced as int, so the item data holds an int rather than a 16-bit value.
    combo->addItem(ToQString(std::string(tags::GenreName(number))), int{number});
  }
}
