#include "text/text.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>

#include "text/encoding.h"
#include "text/number.h"

namespace {

// "中" in GBK, and a double-byte character whose trail byte is ASCII 'A'.
const std::string kZhong = "\xD6\xD0";
const std::string k8141 = "\x81\x41";
const std::string k8161 = "\x81\x61";  // differs from k8141 only in the trail byte's case

TEST(SplitNameTest, CutsAtLastDotOutsideDoubleByteCharacters) {
  struct Case {
    std::string name, base, ext;
  } cases[] = {
      {"a.b.txt", "a.b", ".txt"},
      {"readme", "readme", ""},
      {".cfg", "", ".cfg"},
      {"name.", "name", "."},
      {"", "", ""},
      // 0xAE is '.' + 0x80: as a trail byte it must never be taken for a dot.
      {"a\x81\x2E"
       "b",
       "a\x81\x2E"
       "b",
       ""},
      {kZhong + ".mp3", kZhong, ".mp3"},
  };
  for (const auto& c : cases) {
    auto parts = text::SplitName(c.name);
    EXPECT_EQ(parts.Base, c.base) << c.name;
    EXPECT_EQ(parts.Extension, c.ext) << c.name;
  }
}

TEST(FindTextTest, MatchesOnlyWholeCharacters) {
  // The trail byte 0x41 of 81 41 is not an "A".
  EXPECT_EQ(text::FindText(k8141 + "A", "A", 0, true), 2u);
  EXPECT_EQ(text::FindText(k8141 + "a", "A", 0, false), 2u);
  // Two double-byte characters differing only in their trail byte's case never match.
  EXPECT_EQ(text::FindText(k8161, k8141, 0, false), text::npos);
  EXPECT_EQ(text::FindText("x" + kZhong, kZhong, 0, false), 1u);
  // A lone lead byte as needle never matches half of a character.
  EXPECT_EQ(text::FindText(kZhong, "\xD6", 0, true), text::npos);
  EXPECT_EQ(text::FindText("abcABC", "C", 3, false), 5u);
  EXPECT_EQ(text::FindText("abc", "", 0, true), text::npos);
}

TEST(CaseTest, FoldsOnlySingleByteLetters) {
  EXPECT_EQ(text::ToUpperAscii(k8161 + "abc"), k8161 + "ABC");
  EXPECT_EQ(text::ToLowerAscii(k8141 + "ABC"), k8141 + "abc");
  EXPECT_TRUE(text::EqualsIgnoringAsciiCase("Mp3", "mP3"));
  EXPECT_FALSE(text::EqualsIgnoringAsciiCase(k8141, k8161));
}

TEST(BoundaryTest, CutsNeverSplitACharacter) {
  std::string s = "a" + kZhong + "b";  // bytes: a D6 D0 b
  EXPECT_EQ(text::FitLength(s, 2), 1u);
  EXPECT_EQ(text::FitLength(s, 3), 3u);
  EXPECT_EQ(text::FitLength(s, 99), 4u);
  EXPECT_EQ(text::BoundaryAtOrAfter(s, 2), 3u);
  EXPECT_EQ(text::BoundaryAtOrAfter(s, 1), 1u);
  EXPECT_EQ(text::CharStartAt(s, 2), 1u);
}

// GB18030 four-byte forms: 귭 82 38 82 38, 가 82 37 CF 35, 귬 82 38 82 37,
// 😀 94 39 FC 36. Each is one character, never two pairs.
const std::string kGyub = "\x82\x38\x82\x38";
const std::string kGa = "\x82\x37\xCF\x35";
const std::string kGyum = "\x82\x38\x82\x37";
const std::string kSmile = "\x94\x39\xFC\x36";

TEST(FourByteTest, StepsAndCutsWholeCharacters) {
  std::string s = "a" + kSmile + kZhong + kGa;  // a | 94 39 FC 36 | D6 D0 | 82 37 CF 35
  EXPECT_EQ(text::CharLength(s, 1), 4u);
  EXPECT_EQ(text::CharLength(s, 5), 2u);
  EXPECT_EQ(text::CharLength(s, 7), 4u);
  struct Case {
    std::size_t pos, start, fit, after;
  } cases[] = {
      {0, 0, 0, 0}, {1, 1, 1, 1}, {2, 1, 1, 5},  {3, 1, 1, 5},   {4, 1, 1, 5},
      {5, 5, 5, 5}, {6, 5, 5, 7}, {8, 7, 7, 11}, {10, 7, 7, 11},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::CharStartAt(s, c.pos), c.start) << c.pos;
    EXPECT_EQ(text::FitLength(s, c.pos), c.fit) << c.pos;
    EXPECT_EQ(text::BoundaryAtOrAfter(s, c.pos), c.after) << c.pos;
  }
  EXPECT_EQ(text::FitLength(s, 11), 11u);
  // The middle bytes of a four-byte form are neither found nor folded.
  EXPECT_EQ(text::FindLastChar("x." + kGyub, '8'), text::npos);
  EXPECT_EQ(text::ToUpperAscii("a" + kGyub + "b"), "A" + kGyub + "B");
}

TEST(FourByteTest, MatchesNeverStraddleACharacter) {
  struct Case {
    std::string haystack, needle;
    bool caseSensitive;
    std::size_t found;
  } cases[] = {
      // 귭가 holds the bytes of 귬 across its two characters.
      {kGyub + kGa, kGyum, true, text::npos},
      {kGyub + kGa, kGyum, false, text::npos},
      {kGyub + kGa, kGa, false, 4},
      {"x" + kGyum + kGyub, kGyub, false, 5},
      // A needle of half a character, or its digit byte, never matches.
      {kSmile, "\x94\x39", true, text::npos},
      {kSmile + "9", "9", true, 4},
      {"A" + kSmile + "b", "a" + kSmile + "B", false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::FindText(c.haystack, c.needle, 0, c.caseSensitive), c.found);
  }
}

TEST(FourByteTest, ShortSequencesAtTheEndStepAsBefore) {
  // A lead at the end is one byte; lead + digit with nothing after, or with a byte
  // that cannot continue a four-byte form, is a pair.
  struct Case {
    std::string s;
    std::size_t pos, length;
  } cases[] = {
      {"a\x94", 1, 1},
      {"\x94\x39", 0, 2},
      {"\x94\x39\xFC", 0, 2},
      {"\x94\x39x5", 0, 2},
      {"\x94\x39\xFC"
       "a",
       0, 2},
      {"\xFF\x39\xFC\x36", 0, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(text::CharLength(c.s, c.pos), c.length) << c.s.size();
  EXPECT_EQ(text::FitLength("\x94\x39\xFC"
                            "a",
                            3),
            2u);
  EXPECT_EQ(text::BoundaryAtOrAfter("\x94\x39\xFC", 1), 2u);
}

TEST(TextToNumberTest, ReadsLeadingDecimalNumber) {
  struct Case {
    std::string in;
    int out;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"12", 12},
      {"3.9", 3},
      {"-3.9", -3},
      {"1.9", 1},
      {"  +7x", 7},
      {"-2", -2},
      {"1e3", 1000},
      {"1e", 1},
      // A signed exponent belongs to the number, also before a character of another
      // script.
      {"1e+3", 1000},
      {"1e-3", 0},
      {"1.5E1" + kZhong, 15},
      {"25e-1" + kGa, 2},
      {".5", 0},
      {"12.9", 12},
      // Full-width digits and sign, and a full-width space before them.
      {"\xA1\xA1\xA3\xAD\xA3\xB1\xA3\xB2", -12},
      {"0x10", 0},
      // Past 32 bits the value wraps rather than saturating.
      {"4294967297", 1},
      {"2147483648", -2147483647 - 1},
      {"1e400", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(text::TextToNumber(c.in), c.out) << c.in;
}

TEST(ExtensionMatchesTest, ComparesTheTextAfterTheLastDot) {
  struct Case {
    std::string name;
    bool matches;
  } cases[] = {
      {"song.Mp3", true}, {"a.b.MP3", true}, {"song.mp3.bak", false}, {"mp3", false},
      {"name.", false},   {".mp3", true},    {kZhong + ".mp3", true}, {"x.mp3 ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(text::ExtensionMatches(c.name, "MP3"), c.matches) << c.name;
  EXPECT_TRUE(text::ExtensionMatches("name.", ""));
}

TEST(NaturalOrderTest, NumbersByValueLettersWithoutCaseTheRestByBytes) {
  // In order: every name before the next.
  const std::vector<std::string> ordered = {
      "",
      "-a",
      "0",
      "00",
      "01",
      "1",
      "2",
      "10",
      "a",
      "A1",
      "a2",
      "A10",
      "a10b",
      "b",
      "B.txt",
      "img_2.jpg",
      "IMG_10.jpg",
      "img_10a.jpg",
      "x" + kGa,
      "x" + kGyub,
      "x" + kZhong + "1",
      "x" + kZhong + "9",
      "x" + kZhong + "10",
      kSmile + "1",
      kZhong,
      kZhong + "2",
      kZhong + "12",
  };
  for (std::size_t i = 0; i + 1 < ordered.size(); ++i) {
    EXPECT_TRUE(text::NaturalLess(ordered[i], ordered[i + 1])) << i;
    EXPECT_FALSE(text::NaturalLess(ordered[i + 1], ordered[i])) << i;
  }
  std::vector<std::string> shuffled(ordered.rbegin(), ordered.rend());
  std::swap(shuffled[3], shuffled[17]);
  std::vector<std::string> sorted;
  for (std::uint32_t k : text::NaturalOrder(shuffled)) sorted.push_back(shuffled[k]);
  EXPECT_EQ(sorted, ordered);
  // The digits inside a four-byte character are no number.
  EXPECT_TRUE(text::NaturalLess(kGyum + "9", kGyub + "1"));
}

TEST(EncodingTest, FitsUtf8ReadsTheStructureAndTheLength) {
  std::string zhong85, zhong86;
  for (int i = 0; i < 85; ++i) zhong85 += kZhong;  // 3 bytes each in UTF-8
  zhong86 = zhong85 + kZhong;
  std::string emoji63;
  for (int i = 0; i < 63; ++i) emoji63 += kSmile;  // 4 bytes each in UTF-8
  struct Case {
    std::string text;
    bool fits;
  } cases[] = {
      {std::string(255, 'a'), true},
      {std::string(256, 'a'), false},
      {zhong85, true},
      {zhong86, false},
      {emoji63 + "abc", true},
      {emoji63 + "abcd", false},
      {"a" + kGyub + kGa, true},
      {"a\xD6", false},             // a lead byte at the end
      {"\x80", false},              // no lead byte
      {"\x81\x2E", false},          // a pair the lenient stepping takes, but no character
      {"\x84\x31\xA5\x34", false},  // between the two ranges of four-byte forms
      {"\xE3\x32\x9A\x36", false},  // past the last four-byte form
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::FitsUtf8(c.text, 255), c.fits) << c.text.size();
    // The structure says what a conversion says.
    if (c.text.size() < 200) {
      EXPECT_EQ(text::FitsUtf8(c.text, 1000), text::ToUtf8(c.text).has_value());
    }
  }
}

TEST(DecimalTextTest, Plain) {
  EXPECT_EQ(text::DecimalText(0), "0");
  EXPECT_EQ(text::DecimalText(-10), "-10");
  EXPECT_EQ(text::DecimalText(1234567), "1234567");
}

TEST(EncodingTest, RoundTripsChineseAndRejectsBrokenBytes) {
  std::string utf8 = "\xE4\xB8\xAD.mp3";  // 中.mp3
  EXPECT_EQ(text::FromUtf8(utf8), kZhong + ".mp3");
  EXPECT_EQ(text::ToUtf8(kZhong + ".mp3"), utf8);
  EXPECT_EQ(text::ToUtf16(kZhong), std::u16string(u"\u4E2D"));
  EXPECT_EQ(text::FromUtf16(u"\u4E2Dx"), kZhong + "x");
  // An emoji is no GBK character but survives through GB18030's four-byte form.
  std::string emoji = "\xF0\x9F\x98\x80";
  auto internal = text::FromUtf8(emoji);
  ASSERT_TRUE(internal);
  EXPECT_EQ(internal->size(), 4u);
  EXPECT_EQ(text::ToUtf8(*internal), emoji);
  // A lone lead byte is not a character.
  EXPECT_FALSE(text::ToUtf8("a\xD6"));
  EXPECT_FALSE(text::FromUtf8("\xFF"));
  EXPECT_EQ(text::ToUtf8Lossy("a\xD6"), "a\xEF\xBF\xBD");
}

// The system's converter, called directly: what every conversion must agree with.
std::optional<std::string> Iconv(const char* to, const char* from, std::string_view in) {
  iconv_t cd = iconv_open(to, from);
  std::string out(in.size() * 4 + 8, '\0');
  char* src = const_cast<char*>(in.data());
  char* dst = out.data();
  std::size_t srcLeft = in.size(), dstLeft = out.size();
  const bool done = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1) &&
                    iconv(cd, nullptr, nullptr, &dst, &dstLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!done) return std::nullopt;
  out.resize(out.size() - dstLeft);
  return out;
}

// Names convert by tables made from the converter's own answers: every two-byte code
// and every character of the Basic Plane must come out as the converter gives it,
// alone and among ASCII, four-byte characters and Hangul, which take the other way.
TEST(EncodingTest, EveryCodeConvertsAsTheConverterSays) {
  const std::string around[] = {"", "a_", "\x81\x30\x81\x30"};  // nothing, ASCII, U+0080
  int checked = 0;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::string code = {static_cast<char>(lead), static_cast<char>(trail)};
      std::optional<std::string> expected = Iconv("UTF-8", "GB18030", code);
      if (!expected) continue;
      ++checked;
      for (const std::string& other : around) {
        std::optional<std::string> otherUtf8 = Iconv("UTF-8", "GB18030", other);
        ASSERT_TRUE(otherUtf8);
        ASSERT_EQ(text::ToUtf8(other + code + other), *otherUtf8 + *expected + *otherUtf8)
            << std::hex << lead << ' ' << trail;
      }
    }
  }
  EXPECT_GT(checked, 20000);
  std::string utf8;
  for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    utf8.clear();
    text::AppendUtf8(c, utf8);
    std::optional<std::string> expected = Iconv("GB18030", "UTF-8", utf8);
    if (!expected) continue;
    const std::string hangulEmoji = "\xED\x95\x9C\xF0\x9F\x98\x80";  // 한😀
    ASSERT_EQ(text::FromUtf8("x" + utf8 + "x"), "x" + *expected + "x")
        << std::hex << static_cast<unsigned>(c);
    ASSERT_EQ(text::FromUtf8(utf8 + hangulEmoji),
              *expected + *Iconv("GB18030", "UTF-8", hangulEmoji))
        << std::hex << static_cast<unsigned>(c);
  }
  // Sequences that are no UTF-8 stay refused: too long a form, a surrogate, a cut end.
  for (const char* broken : {"\xE0\x80\xAF", "\xED\xA0\x80", "\xC1\xBF", "\xE4\xB8"}) {
    EXPECT_FALSE(text::FromUtf8(std::string("a") + broken)) << broken;
  }
}

TEST(EncodingTest, TextFilesInTheEncodingsEditorsSave) {
  // a 中 한 😀 and a line feed.
  const std::string internal = *text::FromUtf8("a\xE4\xB8\xAD\xED\x95\x9C\xF0\x9F\x98\x80\n");
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<std::string> text;
  } cases[] = {
      {"UTF-8", "a\xE4\xB8\xAD\xED\x95\x9C\xF0\x9F\x98\x80\n", internal},
      {"UTF-8 with BOM",
       "\xEF\xBB\xBF"
       "a\xE4\xB8\xAD\xED\x95\x9C\xF0\x9F\x98\x80\n",
       internal},
      {"UTF-16LE with BOM",
       std::string("\xFF\xFE"
                   "a\0\x2D\x4E\x5C\xD5\x3D\xD8\x00\xDE\n\0",
                   14),
       internal},
      {"UTF-16BE with BOM", std::string("\xFE\xFF\0a\x4E\x2D\xD5\x5C\xD8\x3D\xDE\x00\0\n", 14),
       internal},
      {"GB18030 (GBK)", internal, internal},
      {"ASCII", "plain.txt\r\n", "plain.txt\r\n"},
      {"empty", "", ""},
      {"GBK after a UTF-8 BOM", "\xEF\xBB\xBF" + kZhong, std::nullopt},
      {"a byte that is a character nowhere", "a\x80z", std::nullopt},
      {"a lead byte cut off at the end", "a" + kZhong + "\xD6", std::nullopt},
      {"UTF-16 of an odd length",
       std::string("\xFF\xFE"
                   "a\0b",
                   5),
       std::nullopt},
      {"UTF-16 with a lone surrogate", std::string("\xFF\xFE\x3D\xD8", 4), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(text::FromTextFile(c.bytes), c.text) << c.what;
}

// The private-use characters the system's GB18030 tables no longer map, each
// between Chinese, Hangul, an emoji and ASCII: every valid name keeps its bytes
// through the internal text, in UTF-8 and in UTF-16, and its length is judged right.
TEST(EncodingTest, PrivateUseCharactersRoundTrip) {
  const char32_t codePoints[] = {0xE78D, 0xE78E, 0xE78F, 0xE790, 0xE791, 0xE792, 0xE793, 0xE794,
                                 0xE795, 0xE796, 0xE816, 0xE817, 0xE818, 0xE81E, 0xE826, 0xE82B,
                                 0xE82C, 0xE832, 0xE843, 0xE854, 0xE855, 0xE864};
  for (char32_t cp : codePoints) {
    std::string pua = {static_cast<char>(0xE0 | (cp >> 12)),
                       static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                       static_cast<char>(0x80 | (cp & 0x3F))};
    const std::string utf8 = "\xE4\xB8\xAD" + pua +
                             "\xED\x95\x9C\xF0\x9F\x98\x80"
                             "a" +
                             pua + ".txt";
    SCOPED_TRACE(static_cast<unsigned>(cp));
    std::optional<std::string> internal = text::FromUtf8(utf8);
    ASSERT_TRUE(internal);
    EXPECT_EQ(text::ToUtf8(*internal), utf8);
    EXPECT_EQ(text::ToUtf8Lossy(*internal), utf8);
    std::optional<std::u16string> utf16 = text::ToUtf16(*internal);
    ASSERT_TRUE(utf16);
    EXPECT_EQ(utf16->size(), 11u);
    EXPECT_EQ((*utf16)[1], static_cast<char16_t>(cp));
    EXPECT_EQ(text::FromUtf16(*utf16), internal);
    EXPECT_TRUE(text::FitsUtf8(*internal, utf8.size()));
    EXPECT_FALSE(text::FitsUtf8(*internal, utf8.size() - 1));
    // Each stays one whole character.
    EXPECT_EQ(text::CharLength(*internal, 2), 4u);
  }
  // The standard characters that took their old codes are unchanged.
  for (const char* utf8 : {"\xEF\xB8\x90", "\xE9\xBE\xB4", "\xF0\xA0\x82\x87"}) {
    std::optional<std::string> internal = text::FromUtf8(utf8);
    ASSERT_TRUE(internal);
    EXPECT_EQ(text::ToUtf8(*internal), utf8);
  }
}

using text::LegacyCodePage;

// Text of old tags in each code page; GBK also as the four-byte forms this program
// itself wrote for characters beyond GBK.
TEST(LegacyCodePageTest, DecodesEachCodePage) {
  struct Case {
    LegacyCodePage Page;
    std::string Bytes;
    const char* Utf8;
  };
  const Case cases[] = {
      {LegacyCodePage::Gbk, "\xC7\xE7\xCC\xEC", "晴天"},
      {LegacyCodePage::Gbk, "\x83\x36\x84\x33\x94\x39\xFC\x36 ok", "한😀 ok"},
      // Trail bytes that are ASCII letters ("P", "N").
      {LegacyCodePage::Big5, "\xA9\x50\xAA\x4E\xAD\xDB", "周杰倫"},
      {LegacyCodePage::ShiftJis, "\x89\x46\x91\xBD\x93\x63\x83\x71\x83\x4A\x83\x8B",
       "宇多田ヒカル"},
      // Half-width katakana in one byte; the backslash stays a backslash.
      {LegacyCodePage::ShiftJis, "\xB6\xC0 C:\\", "ｶﾀ C:\\"},
      {LegacyCodePage::Western, "Caf\xE9 del Mar \x80", "Café del Mar €"},
      {LegacyCodePage::Western, "Song", "Song"},
  };
  for (const Case& c : cases) {
    const std::string expected = text::Literal(c.Utf8);
    EXPECT_EQ(text::FromLegacy(c.Bytes, c.Page), expected) << c.Utf8;
    EXPECT_EQ(text::FromLegacyLossy(c.Bytes, c.Page), expected) << c.Utf8;
  }
}

// A character cut short at the end is dropped by the strict decoding (old programs cut
// fixed fields anywhere); any other broken byte fails it. For showing, GBK keeps the
// bytes as they are, the other code pages show U+FFFD.
TEST(LegacyCodePageTest, BrokenBytes) {
  const std::string replacement = text::Literal("\uFFFD");
  struct Case {
    LegacyCodePage Page;
    std::string Bytes;
    std::optional<std::string> Strict;
    std::string Lossy;
  };
  const Case cases[] = {
      {LegacyCodePage::Gbk, "a\xC7", "a", "a\xC7"},
      {LegacyCodePage::Gbk, "\xC7 b", std::nullopt, "\xC7 b"},
      {LegacyCodePage::Big5, "a\xB4", "a", "a" + replacement},
      {LegacyCodePage::ShiftJis, "\xA0", std::nullopt, replacement},
      {LegacyCodePage::Western, "x\x81", std::nullopt, "x" + replacement},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::FromLegacy(c.Bytes, c.Page), c.Strict) << c.Bytes;
    EXPECT_EQ(text::FromLegacyLossy(c.Bytes, c.Page), c.Lossy) << c.Bytes;
  }
}

// A character the code page lacks becomes "?"; a cut falls between the code page's
// characters. GBK takes the internal bytes, but for the four-byte forms.
TEST(LegacyCodePageTest, EncodesWithQuestionMarksAndWholeCharacters) {
  struct Case {
    LegacyCodePage Page;
    const char* Utf8;
    std::size_t MaxBytes;
    std::string Bytes;
  };
  const Case cases[] = {
      {LegacyCodePage::Gbk, "晴天", 30, "\xC7\xE7\xCC\xEC"},
      {LegacyCodePage::Gbk, "晴天", 3, "\xC7\xE7"},
      {LegacyCodePage::Gbk, "한😀x", 30, "??x"},  // GBK lacks the four-byte forms
      {LegacyCodePage::Big5, "周杰倫", 30, "\xA9\x50\xAA\x4E\xAD\xDB"},
      {LegacyCodePage::Big5, "晴天한😀", 30, "\xB4\xB8\xA4\xD1??"},
      {LegacyCodePage::Big5, "晴天", 3, "\xB4\xB8"},
      {LegacyCodePage::ShiftJis, "ｶﾀ한", 3, "\xB6\xC0?"},
      {LegacyCodePage::ShiftJis, "ヒカル", 5, "\x83\x71\x83\x4A"},
      {LegacyCodePage::Western, "Café 晴😀", 30, "Caf\xE9 ??"},
      {LegacyCodePage::Western, "Crème Brûlée", 5, "Cr\xE8me"},
      {LegacyCodePage::Western, "Song", 2, "So"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::ToLegacy(text::Literal(c.Utf8), c.Page, c.MaxBytes), c.Bytes) << c.Utf8;
  }
  // Bytes that are no internal text cannot be encoded either: the stepping takes a
  // lead byte and the byte after it for one character.
  EXPECT_EQ(text::ToLegacy("a\xC7 b", LegacyCodePage::Western, 30), "a?b");
}

}  // namespace
