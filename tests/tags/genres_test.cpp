/*
 * Pins the genre name table to its exact spellings by index and checks both lookups: name to
 * number ignores case and matches whole names only, while number to name gives empty text outside
 * the table.
 */
#include "tags/genres.h"

#include <gtest/gtest.h>

namespace {

using namespace tags;

TEST(GenreTableTest, NamesAreSpelledAsTheListHasThem) {
  EXPECT_EQ(GenreNames[67], "Psychadelic");
  EXPECT_EQ(GenreNames[93], "Psychedelic Rock");
  EXPECT_EQ(GenreNames[40], "AlternRock");
  EXPECT_EQ(GenreNames[29], "Jazz+Funk");
  EXPECT_EQ(GenreNames[62], "Pop/Funk");
  EXPECT_EQ(GenreNames[85], "Bebob");
  EXPECT_EQ(GenreNames[90], "Avantgarde");
  EXPECT_EQ(GenreNames[100], "Humour");
  EXPECT_EQ(GenreNames[123], "A capella");
  EXPECT_EQ(GenreNames[0], "Blues");
  EXPECT_EQ(GenreNames[17], "Rock");
  EXPECT_EQ(GenreNames[125], "Dance Hall");
}

// Index 125 is the last entry, so both 126 and -1 fall outside the table and give empty text.
TEST(GenreTableTest, NameLookup) {
  EXPECT_EQ(GenreNumberOf("Rock"), 17);
  EXPECT_EQ(GenreNumberOf("rock"), 17);
  EXPECT_EQ(GenreNumberOf("Rock & Roll"), 78);
  EXPECT_EQ(GenreNumberOf("Rockabilly"), -1);
  EXPECT_EQ(GenreNumberOf(""), -1);
  EXPECT_EQ(GenreName(126), "");
  EXPECT_EQ(GenreName(-1), "");
}

}  // namespace
