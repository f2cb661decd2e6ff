// The items of the tag editor's two genre lists: the genre names in their fixed
// order (by name, with the list's own quirks), each item carrying its genre number.
#pragma once

#include <array>
#include <cstdint>

#include "tags/genres.h"

class QComboBox;

// The genre numbers of the items 0 to 125, in item order.
extern const std::array<std::int16_t, tags::kGenreCount> GenreComboItems;

// The item of a genre number, -1 (no item) outside 0 to 125.
int GenreComboIndexOf(int number);

// Adds the 126 items, each with its genre number as item data.
void FillGenreCombo(QComboBox* combo);
