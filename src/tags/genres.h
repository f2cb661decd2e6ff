// The genre table: genre number -> name, and back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tags {

inline constexpr int kGenreCount = 126;

// Entry v is the name of genre number v (the ID3v1 list and the common extensions).
extern const std::array<std::string_view, kGenreCount> GenreNames;

// The name of a genre number, or the empty text outside 0 to 125.
std::string_view GenreName(int number);

// "(n)Name", the way a picked genre is stored in TCON, for a genre number from 0 to
// 125.
std::string GenreReference(int number);

// The number of the genre with this name (ASCII letters compared without regard to
// case), or -1 when no genre has it.
int GenreNumberOf(std::string_view name);

}  // namespace tags
