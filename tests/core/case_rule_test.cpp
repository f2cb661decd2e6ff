/*
 * Checks the case rule through ChangeOne, which runs ApplyCaseRule on a one-name list. The base
 * and the extension each follow their own LetterCase. The extension counts from the last dot
 * (A.B.TXT), and a name that starts with a dot is all extension (.cfg). First-letter choices skip
 * digits and spaces. A double-byte character is kept whole: its trail byte is never changed or
 * taken as a first letter, even in the letter range. Names without letters stay unchanged under
 * every choice.
 */
#include <gtest/gtest.h>

#include "core/rules.h"
#include "text/encoding.h"

namespace {

using core::CaseRuleInput;
using core::LetterCase;

// A double-byte character whose trail byte is 'A' (0x41), and its neighbour with 'a'.
const std::string k8141 = "\x81\x41";
const std::string k8161 = "\x81\x61";

// Wraps the name in a one-element list and copies element 0 into a std::string for comparison.
std::string ChangeOne(const CaseRuleInput& input, const std::string& name) {
  return std::string(core::ApplyCaseRule(input, {name})[0]);
}

TEST(CaseRuleTest, ChangesBaseAndExtensionEachByItsChoice) {
  struct Case {
    LetterCase nameCase, extCase;
    std::string name, expected;
  } cases[] = {
      {LetterCase::AllUpper, LetterCase::AllUpper, "a.txt", "A.TXT"},
      {LetterCase::AllUpper, LetterCase::AllUpper, text::Literal("中文abc.mp3"),
       text::Literal("中文ABC.MP3")},
      {LetterCase::AllUpper, LetterCase::AllUpper, k8161 + "abc.txt", k8161 + "ABC.TXT"},
      {LetterCase::AllLower, LetterCase::AllLower, "README.TXT", "readme.txt"},
      {LetterCase::AllLower, LetterCase::AllLower, k8141 + "ABC.TXT", k8141 + "abc.txt"},
      {LetterCase::FirstUpper, LetterCase::AllLower, "hello world.txt", "Hello world.txt"},
      {LetterCase::FirstUpper, LetterCase::AllLower, "01 - song.MP3", "01 - Song.mp3"},
      {LetterCase::FirstLower, LetterCase::AllLower, "HELLO.TXT", "hELLO.txt"},
      {LetterCase::AllLower, LetterCase::FirstUpper, "a.txt", "a.Txt"},
      {LetterCase::AllLower, LetterCase::FirstUpper, "x.7z", "x.7Z"},
      {LetterCase::FirstUpper, LetterCase::AllUpper, "12a", "12A"},
      {LetterCase::FirstUpper, LetterCase::AllUpper, ".cfg", ".CFG"},
      {LetterCase::AllLower, LetterCase::AllLower, "A.B.TXT", "a.b.txt"},
      // A trail byte in the letter range is no first letter.
      {LetterCase::FirstLower, LetterCase::AllLower, k8141 + "abc", k8141 + "abc"},
      {LetterCase::FirstUpper, LetterCase::AllLower, k8161 + "abc", k8161 + "Abc"},
      {LetterCase::FirstUpper, LetterCase::FirstUpper, text::Literal("中文.") + k8161 + "b",
       text::Literal("中文.") + k8161 + "B"},
  };
  // For example, "01 - song.MP3" with FirstUpper/AllLower skips "01 - " to capitalise 's', then
  // lowers "MP3", giving "01 - Song.mp3".
  for (const auto& c : cases) {
    EXPECT_EQ(ChangeOne({c.nameCase, c.extCase}, c.name), c.expected)
        << c.name << " with " << static_cast<int>(c.nameCase) << "/" << static_cast<int>(c.extCase);
  }
}

TEST(CaseRuleTest, NamesWithoutLettersStayUnchanged) {
  for (LetterCase letterCase : {LetterCase::AllUpper, LetterCase::AllLower, LetterCase::FirstUpper,
                                LetterCase::FirstLower}) {
    // "2024" has no letters, and the second name's only letter-like byte is k8141's trail byte, so
    // even AllLower must leave it.
    for (const std::string& name : {std::string("2024"), text::Literal("中文.") + k8141}) {
      EXPECT_EQ(ChangeOne({letterCase, letterCase}, name), name)
          << "choice " << static_cast<int>(letterCase);
    }
  }
}

}  // namespace
