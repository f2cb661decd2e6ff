/*
 * Checks the MP3 tag rule three ways: parsing a pattern into codes and literals, ApplyMp3Rule over
 * a table of tags keyed by full path, and a fixture that writes tagged files into a temporary
 * directory and previews them through a session. In the fixture, Add must come before Run, because
 * Run sets the rule on the entries already added and then reads back every row's new name. Several
 * tests show that a row's tag state does not change when its file changes later.
 */
#include "core/mp3_rule.h"

#include <map>
#include <set>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/session_support.h"
#include "support/temp_dir.h"
#include "tags/tag_bytes.h"
#include "text/encoding.h"

namespace {

using core::Mp3RuleInput;

// Codes and Literals run in step: literal i comes before code i, and a final code 0 pairs with the
// trailing literal. Only one digit is read after '#', and only some digits are codes. "#17" gives
// code 1 and then the literal "7", "#7" and "#0" stay as text, and "##3" keeps the first '#' as
// text.
TEST(ParseMp3PatternTest, CodesAndLiterals) {
  struct Case {
    std::string pattern;
    std::vector<std::uint8_t> codes;
    std::vector<std::string> literals;
  } cases[] = {
      {"#1-#2", {1, 2, 0}, {"", "-", ""}},
      {"##3", {3, 0}, {"#", ""}},
      {"#7 #1", {1, 0}, {"#7 ", ""}},
      {"#17", {1, 0}, {"", "7"}},
      {"#12", {1, 2, 0}, {"", "", ""}},
      {"abc", {0}, {"abc"}},
      {"#0#", {0}, {"#0#"}},
      {"a#1b2#6", {1, 6, 0}, {"a", "b2", ""}},
  };
  for (const auto& c : cases) {
    auto parsed = core::ParseMp3Pattern(c.pattern);
    ASSERT_TRUE(parsed) << c.pattern;
    EXPECT_EQ(parsed->Codes, c.codes) << c.pattern;
    EXPECT_EQ(parsed->Literals, c.literals) << c.pattern;
  }
  // An empty pattern does not parse at all, while "abc" parses to the lone terminating code.
  EXPECT_FALSE(core::ParseMp3Pattern(""));
}

// The reader's table is keyed by directory plus name. "b.MP3" is named, so the extension match
// ignores case. A missing title leaves its field empty but keeps the dash. c.txt, d.mp3 (which has
// no table entry) and the unreadable gone.mp3 each get an empty name and their own kind.
TEST(Mp3RuleFunctionTest, NamesEachEntryByItsTag) {
  coretest::TableReader reader;
  reader.Tags["/m/a.mp3"].Artist = text::Literal("周杰伦");
  reader.Tags["/m/a.mp3"].Title = text::Literal("晴天");
  reader.Tags["/k/b.MP3"].Artist = text::Literal("아이유😀");
  reader.Unreadable.insert("/m/gone.mp3");
  core::NewNames names = core::ApplyMp3Rule(
      {"#1-#2", false},
      {{"a.mp3", "/m/"}, {"b.MP3", "/k/"}, {"c.txt", "/m/"}, {"d.mp3", "/m/"}, {"gone.mp3", "/m/"}},
      reader);
  using Kind = core::NameKind;
  EXPECT_EQ(names.Names, (std::vector<std::string>{text::Literal("周杰伦-晴天.mp3"),
                                                   text::Literal("아이유😀-.mp3"), "", "", ""}));
  EXPECT_EQ(names.Kinds, (std::vector<Kind>{Kind::Named, Kind::Named, Kind::NotMp3, Kind::NoTag,
                                            Kind::Unreadable}));
}

// A directory of MP3-like files with the tags each test needs, previewed through a
// session as the window does.
class Mp3RuleTest : public ::testing::Test {
 protected:
  TempDir dir;
  core::Session session;

  // A preview count of 3 is below the five entries of the first test, whose results still cover
  // every row.
  void SetUp() override { session.SetPreviewOptions(coretest::AutoPreview(3)); }
  void Add(const std::string& name, const std::string& bytes) {
    dir.Write(name, bytes);
    session.AddNames(dir.Path(), {name});
  }
  // An ID3v2.3 tag holding an artist (TPE1) frame and a title (TIT2) frame.
  static std::string V2(const std::string& artist, const std::string& title) {
    using namespace tagtest;
    return Tag(3, Frame23("TPE1", Latin(artist)) + Frame23("TIT2", Latin(title)));
  }
  // Title comes before artist here. The last argument, 17, is what "#6" reads back as the genre.
  static std::string V1(const std::string& title, const std::string& artist) {
    return tagtest::Id3v1(title, artist, "", "1999", "", 0, 0, 17);
  }
  // Each call replaces the session's rule and returns the new name of every row.
  std::vector<std::string> Run(const std::string& pattern, bool preferV1 = false) {
    core::RuleInputs inputs;
    inputs.Tab = core::RuleTab::Mp3;
    inputs.Mp3 = {pattern, preferV1};
    session.SetRule(inputs);
    return coretest::NewNamesOf(session);
  }
  core::TagState TagStatus(int row) { return session.Entries().Tag(row); }
};

TEST_F(Mp3RuleTest, NamesFromTheTagAndMarksTheRest) {
  std::string audio = tagtest::Audio(300);
  Add("a.Mp3", V2("Artist", "Title") + audio);
  Add("notes.txt", "text");
  Add("bare.mp3", audio);
  Add("song.mp3.bak", audio);
  Add("more.mp3", V2("B", "C") + audio);
  // Every entry, whatever the preview count.
  EXPECT_EQ(Run("#1 - #2"),
            (std::vector<std::string>{"Artist - Title.mp3", "", "", "", "B - C.mp3"}));
  // Only the tagged row reads None. An MP3 with no tag is NoTag, and "song.mp3.bak" is NotMp3
  // because only its last extension counts.
  EXPECT_EQ(TagStatus(0), core::TagState::None);
  EXPECT_EQ(TagStatus(1), core::TagState::NotMp3);
  EXPECT_EQ(TagStatus(2), core::TagState::NoTag);
  EXPECT_EQ(TagStatus(3), core::TagState::NotMp3);
}

// An empty result drops the extension too, as "#3" does with no album. A partly empty result keeps
// it: "#1#3" gives "Art" plus nothing, then ".mp3".
TEST_F(Mp3RuleTest, PatternShapes) {
  Add("a.mp3", V2("Art", "Tit") + tagtest::Audio(100));
  struct Case {
    std::string pattern, expected;
  } cases[] = {
      {"abc", "abc.mp3"},  {"#12", "ArtTit.mp3"}, {"#17", "Art7.mp3"},
      {"##1", "#Art.mp3"}, {"#0#7", "#0#7.mp3"},  {"#3", ""},  // empty album: no ".mp3"
      {"#1#3", "Art.mp3"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.pattern)[0], c.expected) << c.pattern;
}

TEST_F(Mp3RuleTest, EmptyPatternClearsNamesAndKeepsStatus) {
  Add("x.txt", "");
  Add("y.mp3", V2("A", "T"));
  EXPECT_EQ(Run("#1"), (std::vector<std::string>{"", "A.mp3"}));
  // Clearing the pattern empties every new name, yet row 0 keeps the NotMp3 state from the earlier
  // run.
  EXPECT_EQ(Run(""), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(TagStatus(0), core::TagState::NotMp3);
}

TEST_F(Mp3RuleTest, PreferenceFallsBackPerFileNotPerField) {
  // Only an ID3v2 tag: named from it even with ID3v1 first.
  Add("only2.mp3", V2("V2Artist", "V2Title") + tagtest::Audio(50));
  // Both tags, the ID3v1 artist empty: with ID3v1 first the artist stays empty.
  Add("both.mp3", V2("V2Artist", "V2Title") + tagtest::Audio(50) + V1("V1Title", ""));
  // With ID3v1 preferred, both.mp3 takes its whole name from ID3v1, so the empty v1 artist gives
  // "-V1Title" rather than borrowing the v2 artist. only2.mp3 has no v1 tag and falls back to v2.
  EXPECT_EQ(Run("#1-#2", true), (std::vector<std::string>{"V2Artist-V2Title.mp3", "-V1Title.mp3"}));
  EXPECT_EQ(Run("#1-#2", false),
            (std::vector<std::string>{"V2Artist-V2Title.mp3", "V2Artist-V2Title.mp3"}));
  // An ID3v1 genre arrives as its number.
  EXPECT_EQ(Run("#6", true)[1], "17.mp3");
}

TEST_F(Mp3RuleTest, UnreadableFileKeepsWhatItShowed) {
  Add("gone.mp3", V2("A", "T"));
  Add("chinese.mp3", V2(text::Literal("歌手"), "T"));
  Add("untagged.mp3", tagtest::Audio(10));
  EXPECT_EQ(Run("#1"), (std::vector<std::string>{"A.mp3", text::Literal("歌手") + ".mp3", ""}));
  EXPECT_EQ(TagStatus(2), core::TagState::NoTag);
  ASSERT_EQ(unlink((dir.Path() + "gone.mp3").c_str()), 0);
  ASSERT_EQ(unlink((dir.Path() + "untagged.mp3").c_str()), 0);
  // After the deletions, row 0 still gives its title "T" from the earlier read and stays None. The
  // deleted untagged row stays NoTag with an empty name.
  EXPECT_EQ(Run("#2"), (std::vector<std::string>{"A.mp3", "T.mp3", ""}));
  EXPECT_EQ(TagStatus(0), core::TagState::None);
  EXPECT_EQ(TagStatus(2), core::TagState::NoTag);
}

// The reader's code page decides how old text reads, in either version; a new code
// page takes effect with the next preview.
TEST(FileTagReaderTest, ReadsOldTextInItsCodePage) {
  struct Case {
    text::LegacyCodePage Page;
    std::string Artist, Title;
    const char* Name;
  };
  const Case cases[] = {
      {text::LegacyCodePage::Gbk, "\xD6\xDC\xBD\xDC\xC2\xD7", "\xC7\xE7\xCC\xEC\x83\x36\x84\x33",
       "周杰伦 - 晴天한.mp3"},
      {text::LegacyCodePage::Big5, "\xA9\x50\xAA\x4E\xAD\xDB", "\xB4\xB8\xA4\xD1",
       "周杰倫 - 晴天.mp3"},
      {text::LegacyCodePage::ShiftJis, "\x89\x46\x91\xBD\x93\x63", "\x83\x71\x83\x4A\x83\x8B",
       "宇多田 - ヒカル.mp3"},
      {text::LegacyCodePage::Western, "Caf\xE9", "Cr\xE8me", "Café - Crème.mp3"},
      // Western text stays Western whatever the legacy code page: the same judgement
      // as the editor's and the conversion's.
      {text::LegacyCodePage::Gbk, "Sigur R\xF3s", "Hopp\xEDpolla", "Sigur Rós - Hoppípolla.mp3"},
      {text::LegacyCodePage::Gbk, "Beyonc\xE9", "Halo", "Beyoncé - Halo.mp3"},
      {text::LegacyCodePage::Big5,
       "M\xF6tley Cr\xFC"
       "e",
       "Home", "Mötley Crüe - Home.mp3"},
  };
  TempDir dir;
  core::FileTagReader reader;
  core::Session session(&reader);
  core::RuleInputs inputs;
  inputs.Tab = core::RuleTab::Mp3;
  inputs.Mp3.Pattern = "#1 - #2";
  session.SetRule(inputs);
  for (const Case& c : cases) {
    const std::string audio = tagtest::Audio(300);
    dir.Write("v2.mp3", tagtest::Tag(3, tagtest::Frame23("TPE1", tagtest::Latin(c.Artist)) +
                                            tagtest::Frame23("TIT2", tagtest::Latin(c.Title))) +
                            audio);
    dir.Write("v1.mp3", audio + tagtest::Id3v1(c.Title, c.Artist));
    // Clear followed by AddNames makes each case read the rewritten files afresh under its own
    // code page.
    session.Clear();
    session.AddNames(dir.Path(), {"v2.mp3", "v1.mp3"});
    reader.SetLegacyCodePage(c.Page);
    session.Preview();
    const std::string name = text::Literal(c.Name);
    // The v2 and v1 rows hold the same bytes in different tag versions, so both must give the same
    // name.
    EXPECT_EQ(coretest::NewNamesOf(session), (std::vector<std::string>{name, name})) << c.Name;
  }
}

TEST_F(Mp3RuleTest, StatusStaysAfterTheFileGainsATag) {
  Add("later.mp3", tagtest::Audio(100));
  Run("#1");
  EXPECT_EQ(TagStatus(0), core::TagState::NoTag);
  dir.Write("later.mp3", V2("Now", "T") + tagtest::Audio(100));
  EXPECT_EQ(Run("#1")[0], "Now.mp3");
  // The new tag changes the name, but the NoTag state from the first run stays.
  EXPECT_EQ(TagStatus(0), core::TagState::NoTag);
}

}  // namespace
