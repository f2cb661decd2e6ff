/*
 * Holds the 126 genre names indexed by number. It maps a number to its name or its TCON reference,
 * and a name back to its number through a linear, case-insensitive search.
 */
#include "tags/genres.h"

#include "text/text.h"

namespace tags {

// clang-format off
const std::array<std::string_view, kGenreCount> GenreNames = {
    /*   0 */ "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    /*  10 */ "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    /*  20 */ "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk",
    /*  30 */ "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise",
    /*  40 */ "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic",
    /*  50 */ "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta",
    /*  60 */ "Top 40", "Christian Rap", "Pop/Funk", "Jungle", "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes",
    /*  70 */ "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock",
    /*  80 */ "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic", "Bluegrass",
    /*  90 */ "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock", "Symphonic Rock", "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic",
    /* 100 */ "Humour", "Speech", "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove",
    /* 110 */ "Satire", "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle",
    /* 120 */ "Duet", "Punk Rock", "Drum Solo", "A capella", "Euro-House", "Dance Hall",
};
// clang-format on

std::string_view GenreName(int number) {
  // Any number outside the table, such as -1 for none or 255 as ID3v1 stores it, gives the empty
  // view instead of indexing past the array.
  if (number < 0 || number >= kGenreCount) return {};
  return GenreNames[static_cast<std::size_t>(number)];
}

// For 17 this gives "(17)Rock"; for a number outside the table the name part is empty, as in
// "(200)".
std::string GenreReference(int number) {
  std::string genre = "(";
  genre += text::DecimalText(number);
  genre += ')';
  genre += GenreName(number);
  return genre;
}

int GenreNumberOf(std::string_view name) {
  // The first match in table order is returned: "rock" gives 17, and an empty name gives -1
  // because no entry is empty.
  for (int v = 0; v < kGenreCount; ++v) {
    if (text::EqualsIgnoringAsciiCase(GenreNames[static_cast<std::size_t>(v)], name)) return v;
  }
  return -1;
}

}  // namespace tags
