/*
 * Tests the ID3v2 writer against in-memory and on-disk files, comparing whole byte layouts built
 * with shared helpers and reading results back with ReadId3v2. The cases cover a fresh ID3v2.3 tag
 * and edits that keep unchanged frames byte for byte. They also cover where the rewritten tag
 * lands relative to padding, audio and an ID3v1 block, and refusal on damaged sizes or failing
 * files. Conversion of ID3v2.2 and ID3v2.4 frames into ID3v2.3 framing is tested through
 * BuildId3v2Body. Helpers in the anonymous namespace build expected frames and cut the frame
 * region out of a written tag so the tests can compare it.
 */
#include "tags/id3v2_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <random>

#include "platform/file.h"
#include "support/memory_file.h"
#include "support/temp_dir.h"
#include "tags/file_tags.h"
#include "tags/id3v1.h"
#include "tags/id3v2_read.h"
#include "tags/tag_bytes.h"
#include "tags/tag_edits.h"
#include "tags/tag_invariants.h"
#include "tags/tag_write.h"
#include "text/encoding.h"

namespace {

using namespace tags;
using namespace tagtest;
using text::Literal;

// Builds the set of fields a write may touch from a short list, so a test can offer one field and
// leave every other frame to be kept.
TagFieldSet Only(std::initializer_list<TagField> fields) {
  TagFieldSet set;
  for (TagField f : fields) set.Add(f);
  return set;
}

// Reads the ID3v2 tag back with GBK as the legacy code page, the same one the writes use. A failed
// read is recorded as a test failure, but the partly filled record is still returned, so later
// comparisons report too.
TagRecord ReadBack(platform::ByteStream& file) {
  TagRecord r;
  EXPECT_TRUE(ReadId3v2(file, r, kGbk));
  return r;
}

// A tag as this writer lays it out: ID3v2.3 header, frames, zero padding.
std::string Tag23(const std::string& frames, std::size_t padding) {
  // Version 3 in the header; padding is the count of zero bytes after the frames.
  return Tag(3, frames, padding);
}

// The frames of the tag at the start of bytes: everything between header and padding.
std::string FramesOf(const std::string& bytes) {
  // Without a valid header there is no frame region, and the empty string is returned.
  auto header = ParseId3v2Header(bytes);
  if (!header) return {};
  // The header's Length bounds the walk, clipped to the bytes present so a size claiming more than
  // the buffer cannot read past it.
  std::size_t tagEnd = std::min(bytes.size(), static_cast<std::size_t>(header->Length()));
  std::size_t end = kId3v2HeaderSize;
  // Each frame is a 10-byte header whose bytes 4 to 7 hold a plain big-endian size, as in ID3v2.3,
  // and a zero first byte starts the padding. A frame with 5 content bytes moves end on by 15. The
  // walk stops once fewer than 10 bytes remain.
  while (end + 10 <= tagEnd && bytes[end] != '\0') {
    end += 10 + ReadBigEndian(bytes.data() + end + 4, 4);
  }
  return bytes.substr(kId3v2HeaderSize, end - kId3v2HeaderSize);
}

std::string Comm(int encoding, std::string_view language, std::string_view description,
                 std::string_view text) {
  // Encoding 1 is UTF-16, whose description ends in two zero bytes; any other encoding ends it in
  // one.
  std::string terminator(encoding == 1 ? 2 : 1, '\0');
  // Content order is encoding byte, three-letter language, description, terminator, text.
  // Description and text are copied as given, so a test supplies any byte-order marks itself.
  return Frame23("COMM", Bytes({encoding}) + std::string(language) + std::string(description) +
                             terminator + std::string(text));
}

// UTF-16 text frame content: encoding 1, byte-order mark, little-endian units.
std::string Utf16(std::initializer_list<int> bytes) {
  // 0xFF 0xFE is the little-endian byte-order mark, so the listed bytes give each unit low byte
  // first.
  return Bytes({1, 0xFF, 0xFE}) + Bytes(bytes);
}

// One UTF-16 string as a list of them holds it: byte-order mark, units, terminator.
std::string Utf16String(std::u16string_view units) {
  std::string out = "\xFF\xFE";
  // Low byte first: u"A" gives FF FE 41 00, then the 00 00 terminator.
  for (char16_t u : units) out += Bytes({u & 0xFF, u >> 8});
  return out + Bytes({0, 0});
}

// ---- A new tag

TEST(NewTagTest, AsciiWithEncodingZeroAnythingElseAsUtf16) {
  // Each case pairs the UTF-8 title set on the record with the exact TIT2 content the writer must
  // produce for it.
  struct Case {
    std::string Utf8;
    std::string Content;  // of TIT2
  };
  const Case cases[] = {
      {"Song", Latin("Song")},
      {"中文", Utf16({0x2D, 0x4E, 0x87, 0x65})},  // GBK characters only
      {"가", Utf16({0x00, 0xAC})},                // Hangul
      {"😀", Utf16({0x3D, 0xD8, 0x00, 0xDE})},     // beyond the BMP: a surrogate pair
      {"A中가😀", Utf16({'A', 0, 0x2D, 0x4E, 0x00, 0xAC, 0x3D, 0xD8, 0x00, 0xDE})},
  };
  std::string audio = Audio(3000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Utf8);
    // A fresh MemoryFile per case, so each write starts from audio with no tag.
    MemoryFile file(audio);
    TagRecord r;
    r.Title = Literal(c.Utf8);
    ASSERT_TRUE(WriteId3v2(file, r, Only({TagField::Title}), kGbk));
    // With no old tag, the new one goes before the audio with kNewTagPadding zero bytes after its
    // single frame.
    EXPECT_EQ(file.Bytes(), Tag23(Frame23("TIT2", c.Content), kNewTagPadding) + audio);
    // Reading back must give the record's title, so the chosen encoding round-trips.
    EXPECT_EQ(ReadBack(file).Title, r.Title);
  }
}

TEST(NewTagTest, EmptyFieldsGetNoFrames) {
  std::string audio = Audio(3000);
  MemoryFile file(audio);
  // Offering every field with every field empty still writes a tag: a header and padding, no
  // frames.
  ASSERT_TRUE(WriteId3v2(file, TagRecord{}, TagFieldSet::All(), kGbk));
  EXPECT_EQ(file.Bytes(), Tag23("", kNewTagPadding) + audio);
}

TEST(NewTagTest, CommentAndUrlFrames) {
  MemoryFile file(Audio(3000));
  TagRecord r;
  r.Comment = Literal("好");
  r.Url = Literal("http://例子.cn/a b");
  r.Composer = "Bach";
  // Every field is offered, but only the three non-empty ones produce frames. The WXXX content is
  // encoding 0 and the empty description's single zero, then the URL.
  ASSERT_TRUE(WriteId3v2(file, r, TagFieldSet::All(), kGbk));
  // Fields in the table's order; a new comment has the language chi (ISO 639-2) and no
  // description, which carries its byte-order mark all the same.
  // A URL is ISO-8859-1: beyond ASCII it goes in as %-escaped UTF-8.
  EXPECT_EQ(
      FramesOf(file.Bytes()),
      Frame23("COMM", Bytes({1}) + "chi" + Bytes({0xFF, 0xFE, 0, 0, 0xFF, 0xFE, 0x7D, 0x59})) +
          Frame23("TCOM", Latin("Bach")) +
          Frame23("WXXX", Bytes({0, 0}) + "http://%E4%BE%8B%E5%AD%90.cn/a b"));
}

TEST(NewTagTest, EveryFieldReadsBack) {
  // The file ends in an ID3v1 block, which the ID3v2 write must leave alone while putting the new
  // tag before the audio.
  MemoryFile file(Audio(3000) + Id3v1("v1"));
  ASSERT_TRUE(WriteId3v2(file, FreshRecord(), TagFieldSet::All(), kGbk));
  TagRecord expected = FreshRecord();
  // The read-back record equals the written one except for the genre, which reads back as Rock.
  expected.Genre = "Rock";
  EXPECT_EQ(ReadBack(file), expected);
}

// ---- Fields that did not change keep their frames

// A tag another program wrote: GBK title in encoding 0, UTF-16 artist (周杰伦) in two
// frames, a picture, machine-data comments, a genre with parentheses.
const std::string kArtistFrame =
    Frame23("TPE1", Utf16({0x68, 0x54, 0x70, 0x67, 0x26, 0x4F}) + Bytes({0, 0}));
// APIC content: encoding 0, MIME type and its zero, picture type 3, description cover and its
// zero, then 700 bytes of data.
const std::string kPicture = Frame23(
    "APIC", Bytes({0}) + "image/png" + Bytes({0, 3}) + "cover" + Bytes({0}) + Audio(700, 9));
// A described comment of machine data; the tests below expect it to survive comment edits and
// removals.
const std::string kNorm = Comm(0, "eng", "iTunNORM", " 0000044E 00000D6D");
// Encoding 1, with a description that is only a byte-order mark and its two-byte terminator, so
// the comment carries no visible description.
const std::string kComment = Comm(1, "eng", "\xFF\xFE", "\xFF\xFE\xE8\x6C");  // 注
// Two TPE1 frames: the second can still show the artist, so an empty artist removes both.
const std::string kOtherFrames = kArtistFrame + Frame23("TPE1", Latin("Second")) + kPicture +
                                 kNorm + kComment + Frame23("TCON", Latin("Pop (live)")) +
                                 Frame23("TXXX", Latin("k") + Bytes({0}) + "v") +
                                 Frame23("PRIV", "owner" + Bytes({0, 1, 2}));
// Encoding 0 with two non-ASCII bytes, decoded as GBK by ReadBack.
const std::string kOldTitle = Frame23("TIT2", Latin("\xBE\xC9"));  // 旧

TEST(KeepTest, OnlyTheChangedFieldsFrameIsReplacedInItsPlace) {
  std::string audio = Audio(5000);
  std::string oldTag = Tag23(kOldTitle + kOtherFrames, 200);
  MemoryFile file(oldTag + audio + Id3v1("v1"));
  // The record comes from the old tag itself, so every field but the title matches what is already
  // there.
  TagRecord r = ReadBack(file);
  EXPECT_EQ(r.Artist, Literal("周杰伦"));
  EXPECT_EQ(r.Genre, "Pop (live)");
  r.Title = Literal("新标题");
  ASSERT_TRUE(WriteId3v2(file, r, TagFieldSet::All(), kGbk));
  // The new tag fits in the old one's padding: same length, same place.
  std::string title = Frame23("TIT2", Utf16({0xB0, 0x65, 0x07, 0x68, 0x98, 0x98}));
  std::string frames = title + kOtherFrames;
  // Padding is whatever the old tag size leaves after the 10-byte header and the new frames. The
  // total tag size is therefore unchanged, and the frames after TIT2 keep their order.
  EXPECT_EQ(file.Bytes(), Tag23(frames, oldTag.size() - 10 - frames.size()) + audio + Id3v1("v1"));
  EXPECT_EQ(ReadBack(file), r);
}

TEST(KeepTest, OfferedFieldsWithTheirOldValuesChangeNothing) {
  // The record as read, every field offered: not one byte changes. A genre offered
  // as the editor stores it ("(17)Rock") is the same genre as "(17)".
  std::string before = Tag23(kOldTitle + kOtherFrames, 50) + Audio(4000);
  MemoryFile file(before);
  TagRecord r = ReadBack(file);
  // Writing back what was read, with every field offered, must reproduce the file exactly, padding
  // included.
  ASSERT_TRUE(WriteId3v2(file, r, TagFieldSet::All(), kGbk));
  EXPECT_EQ(file.Bytes(), before);

  // A genre offered as the editor stores it, or as it was shown, is the same genre.
  const std::pair<std::string, std::string> genres[] = {
      {"(17)", "(17)Rock"},  // shown as Rock
      {"((3)", "(3)"},       // shown as (3), which would itself read as Dance
  };
  for (const auto& [stored, offered] : genres) {
    // Each stored genre sits in a tag with 50 padding bytes; only the genre is offered, in its
    // equivalent form.
    MemoryFile genre(Tag23(Frame23("TCON", Latin(stored)), 50) + Audio(100));
    std::string genreBefore = genre.Bytes();
    TagRecord g;
    g.Genre = offered;
    ASSERT_TRUE(WriteId3v2(genre, g, Only({TagField::Genre}), kGbk));
    // A rewritten TCON of any kind would show up as a byte difference here.
    EXPECT_EQ(genre.Bytes(), genreBefore) << stored;
  }
}

// The old values are read in the code page the editor read them in: a Big5 title
// offered unchanged keeps its frame, a new one goes in as UTF-16.
TEST(KeepTest, OldValuesAreComparedInTheLegacyCodePage) {
  // The write is given Big5 as the legacy code page, so the old title's bytes are decoded with it
  // when compared.
  const std::string big5 = Frame23("TIT2", Latin("\xA9\x50\xAA\x4E\xAD\xDB"));  // 周杰倫
  const std::string before = Tag23(big5 + kOtherFrames, 50) + Audio(1000);
  MemoryFile file(before);
  TagRecord r;
  r.Title = Literal("周杰倫");
  // Equal after decoding, so nothing is written and the bytes stay as before.
  ASSERT_TRUE(WriteId3v2(file, r, Only({TagField::Title}), text::LegacyCodePage::Big5));
  EXPECT_EQ(file.Bytes(), before);
  // A title that differs from the old one replaces TIT2 in place as UTF-16, and the other frames
  // follow unchanged.
  r.Title = Literal("周杰倫 한😀");
  ASSERT_TRUE(WriteId3v2(file, r, Only({TagField::Title}), text::LegacyCodePage::Big5));
  EXPECT_EQ(FramesOf(file.Bytes()), Frame23("TIT2", Utf16Text(u"周杰倫 한😀")) + kOtherFrames);
}

TEST(KeepTest, FieldsNotOfferedAreNotWritten) {
  std::string before = Tag23(kOldTitle + kOtherFrames, 50) + Audio(1000);
  MemoryFile file(before);
  TagRecord r;  // every field empty, but only the album is offered
  r.Album = "Album";
  // Only the album is offered, so the empty title and the other empty fields remove nothing. The
  // new field's frame is appended after the existing ones.
  ASSERT_TRUE(WriteId3v2(file, r, Only({TagField::Album}), kGbk));
  EXPECT_EQ(FramesOf(file.Bytes()), kOldTitle + kOtherFrames + Frame23("TALB", Latin("Album")));
}

TEST(KeepTest, AnEmptyValueRemovesEveryFrameThatCouldShowTheField) {
  // A comment with language XXX and no description is still a comment that could be shown, so an
  // empty comment removes it.
  const std::string xxx = Comm(0, "XXX", "", "unknown language");
  // Two URL frames with different descriptions: clearing the URL removes both.
  const std::string urlA = Frame23("WXXX", Latin("a") + Bytes({0}) + "http://a/");
  const std::string urlB = Frame23("WXXX", Latin("b") + Bytes({0}) + "http://b/");
  // Zero padding; each case below writes into a fresh copy of this tag.
  std::string old = Tag23(kOldTitle + kOtherFrames + xxx + urlA + urlB, 0);
  struct Case {
    TagField Field;
    std::string Frames;
  };
  const Case cases[] = {
      {TagField::Title, kOtherFrames + xxx + urlA + urlB},
      {TagField::Artist, kOldTitle + kPicture + kNorm + kComment +
                             Frame23("TCON", Latin("Pop (live)")) +
                             Frame23("TXXX", Latin("k") + Bytes({0}) + "v") +
                             Frame23("PRIV", "owner" + Bytes({0, 1, 2})) + xxx + urlA + urlB},
      // iTunes' described comment is no comment: it stays.
      {TagField::Comment, kOldTitle + kArtistFrame + Frame23("TPE1", Latin("Second")) + kPicture +
                              kNorm + Frame23("TCON", Latin("Pop (live)")) +
                              Frame23("TXXX", Latin("k") + Bytes({0}) + "v") +
                              Frame23("PRIV", "owner" + Bytes({0, 1, 2})) + urlA + urlB},
      {TagField::Url, kOldTitle + kOtherFrames + xxx},
  };
  for (const Case& c : cases) {
    // The field's numeric value labels any failure output.
    SCOPED_TRACE(static_cast<int>(c.Field));
    MemoryFile file(old + Audio(100));
    // An empty record offered for this one field: the write removes that field's frames and keeps
    // the rest in their order.
    ASSERT_TRUE(WriteId3v2(file, TagRecord{}, Only({c.Field}), kGbk));
    EXPECT_EQ(FramesOf(file.Bytes()), c.Frames);
    // InfoOf gives the field's pointer to member in TagRecord, so the cleared field's read-back
    // value must be empty.
    EXPECT_EQ(ReadBack(file).*InfoOf(c.Field).Member, "");
  }
}

TEST(KeepTest, TheShownCommentIsReplacedWithItsLanguage) {
  const std::string xxx = Comm(0, "XXX", "", "unknown language");
  // Another described machine-data comment, which stays where it is.
  const std::string smpb = Comm(0, "eng", "iTunSMPB", " 00000000 00000210");
  // Of the four comments, the one with language eng and no description is the shown one.
  MemoryFile file(Tag23(kNorm + xxx + Comm(0, "eng", "", "old") + smpb, 0) + Audio(100));
  TagRecord r;
  r.Comment = Literal("新");
  // The new text is not ASCII, so the replacement is UTF-16, and its empty description still
  // carries a byte-order mark. It takes the old comment's place and language, and the XXX comment
  // is left as it was.
  ASSERT_TRUE(WriteId3v2(file, r, Only({TagField::Comment}), kGbk));
  EXPECT_EQ(
      FramesOf(file.Bytes()),
      kNorm + xxx +
          Frame23("COMM", Bytes({1}) + "eng" + Bytes({0xFF, 0xFE, 0, 0, 0xFF, 0xFE, 0xB0, 0x65})) +
          smpb);

  // A tag whose only comments are a player's private data gets a comment of its own.
  MemoryFile described(Tag23(kNorm, 0) + Audio(100));
  // The text is ASCII, so the added comment uses encoding 0 and the default language chi, appended
  // after kNorm.
  r.Comment = "Nice";
  ASSERT_TRUE(WriteId3v2(described, r, Only({TagField::Comment}), kGbk));
  EXPECT_EQ(FramesOf(described.Bytes()), kNorm + Comm(0, "chi", "", "Nice"));
}

// The comment shown is the comment edited: a sole comment with a description is
// replaced in its place, keeping its language and description, and no second
// comment appears beside it.
TEST(KeepTest, TheShownDescribedCommentIsTheOneReplaced) {
  // Language fra and description desc; beside kNorm, this is the comment the reader shows.
  const std::string note = Comm(0, "fra", "desc", "old");
  MemoryFile file(Tag23(kNorm + note + Frame23("TIT2", Latin("t")), 0) + Audio(100));
  // The reader shows the fra comment's text rather than kNorm's data.
  ASSERT_EQ(ReadBack(file).Comment, "old");
  TagRecord r = ReadBack(file);
  r.Comment = Literal("新");
  ASSERT_TRUE(WriteId3v2(file, r, Only({TagField::Comment}), kGbk));
  // The replacement keeps fra and desc, both written in UTF-16 together with the new text, and
  // TIT2 stays after it.
  EXPECT_EQ(FramesOf(file.Bytes()),
            kNorm +
                Frame23("COMM", Bytes({1}) + "fra" +
                                    Bytes({0xFF, 0xFE, 'd', 0, 'e', 0, 's', 0, 'c', 0, 0, 0, 0xFF,
                                           0xFE, 0xB0, 0x65})) +
                Frame23("TIT2", Latin("t")));
  EXPECT_EQ(ReadBack(file).Comment, r.Comment);
}

TEST(KeepTest, TheUrlKeepsItsDescription) {
  // Description 官网 in UTF-16.
  std::string described = Utf16({0x98, 0x5B, 0x51, 0x7F}) + Bytes({0, 0});
  // The description is UTF-16 and non-ASCII; changing only the URL must copy it unchanged.
  MemoryFile file(Tag23(Frame23("WXXX", described + "http://old/"), 0) + Audio(100));
  TagRecord r;
  r.Url = "http://new/";
  ASSERT_TRUE(WriteId3v2(file, r, Only({TagField::Url}), kGbk));
  EXPECT_EQ(FramesOf(file.Bytes()), Frame23("WXXX", described + "http://new/"));
  EXPECT_EQ(ReadBack(file).Url, "http://new/");
}

// ---- Where the tag goes

TEST(PlacementTest, ATagThatFitsIsWrittenOverTheOldOne) {
  // The audio ends with an ID3v1 block; both must sit untouched after the tag.
  std::string audio = Audio(20000) + Id3v1("v1");
  std::string oldTag = Tag23(Frame23("TIT2", Latin("Old")), 300);
  MemoryFile file(oldTag + audio);
  TagRecord r;
  // The longer title fits in the 300 padding bytes, so the file length stays the same.
  r.Title = Literal("一个更长的新标题");
  ASSERT_TRUE(WriteId3v2(file, r, Only({TagField::Title}), kGbk));
  ASSERT_EQ(file.Bytes().size(), oldTag.size() + audio.size());
  EXPECT_EQ(file.Bytes().substr(oldTag.size()), audio);
  EXPECT_EQ(ReadBack(file).Title, r.Title);
}

TEST(PlacementTest, ATagThatDoesNotFitGetsPaddingForTheNextEdits) {
  std::string audio = Audio(20000);
  // With no padding, a longer title cannot fit, so the audio has to move.
  MemoryFile file(Tag23(Frame23("TIT2", Latin("Old")), 0) + audio);
  TagRecord r;
  r.Title = "Longer title";
  ASSERT_TRUE(WriteId3v2(file, r, Only({TagField::Title}), kGbk));
  std::string frames = Frame23("TIT2", Latin("Longer title"));
  // The grown tag gets kNewTagPadding zero bytes instead of the zero padding it had.
  EXPECT_EQ(file.Bytes(), Tag23(frames, kNewTagPadding) + audio);
  // Edits that fit in the padding leave the length alone.
  const std::size_t length = file.Bytes().size();
  // FreshRecord with every field offered is expected to fit in that padding, the first time and
  // again on a repeat.
  r = FreshRecord();
  ASSERT_TRUE(WriteId3v2(file, r, TagFieldSet::All(), kGbk));
  EXPECT_EQ(file.Bytes().size(), length);
  ASSERT_TRUE(WriteId3v2(file, r, TagFieldSet::All(), kGbk));
  EXPECT_EQ(file.Bytes().size(), length);
  // The audio is still the tail of the file.
  EXPECT_EQ(file.Bytes().substr(length - audio.size()), audio);
}

TEST(PlacementTest, ADamagedSizeIsNeverWrittenOrRemoved) {
  std::string audio = Audio(5000);
  // In the first case the size, 1 << 20, runs far past the end of the file.
  const std::string cases[] = {
      "ID3" + Bytes({3, 0, 0}) + Syncsafe(1 << 20) + Frame23("TIT2", Latin("t")) + audio,
      // A size reaching into the ID3v1 block at the end.
      "ID3" + Bytes({3, 0, 0}) + Syncsafe(11 + 5050) + Frame23("TIT2", Latin("t")) + audio +
          Id3v1("v1"),
  };
  for (const std::string& before : cases) {
    MemoryFile file(before);
    std::optional<FileTags> read = ReadFileTags(file);
    ASSERT_TRUE(read.has_value());
    // An Extent of -1 marks a tag whose size does not fit the file.
    EXPECT_EQ(read->Extent, -1);
    // Both writing and removing return false and leave every byte in place.
    EXPECT_FALSE(WriteId3v2(file, FreshRecord(), TagFieldSet::All(), kGbk));
    EXPECT_FALSE(RemoveId3v2(file));
    EXPECT_EQ(file.Bytes(), before);
    // ReadId3v2 still succeeds and gives the title from the first frame.
    EXPECT_EQ(ReadBack(file).Title, "t");  // still read as far as it goes
  }
}

TEST(PlacementTest, AFileThatCannotTakeTheNewVersionKeepsItsOldTag) {
  std::string before = Tag23(Frame23("TIT2", Latin("Old")), 10) + Audio(50000);
  MemoryFile file(before);
  // The file may grow by only 100 bytes, and the old tag has 10 padding bytes. The test expects
  // this to be too little for FreshRecord's tag, and the failed write must leave every byte as it
  // was.
  file.SetSizeLimit(static_cast<std::int64_t>(before.size()) + 100);
  EXPECT_FALSE(WriteId3v2(file, FreshRecord(), TagFieldSet::All(), kGbk));
  EXPECT_EQ(file.Bytes(), before);
  MemoryFile failing(before);
  // Every write fails from the first, so neither writing nor removing may change the file.
  failing.FailWritesAfter(0);
  EXPECT_FALSE(WriteId3v2(failing, FreshRecord(), TagFieldSet::All(), kGbk));
  EXPECT_FALSE(RemoveId3v2(failing));
  EXPECT_EQ(failing.Bytes(), before);
}

TEST(PlacementTest, ClosedFile) {
  MemoryFile file(Audio(100));
  // With the file closed, the write returns false while RemoveId3v2 returns true.
  file.SetOpen(false);
  EXPECT_FALSE(WriteId3v2(file, TagRecord{}, TagFieldSet::All(), kGbk));
  EXPECT_TRUE(RemoveId3v2(file));
}

TEST(PlacementTest, RejectedHeaderStaysBehindTheNewTag) {
  // 0x80 in a size byte is not syncsafe, since each syncsafe byte has its top bit clear, so this
  // header is not taken as a tag.
  std::string bad = "ID3" + Bytes({3, 0, 0, 0, 0, 0x80, 0}) + Audio(500);
  MemoryFile file(bad);
  TagRecord r;
  r.Title = "T";
  ASSERT_TRUE(WriteId3v2(file, r, Only({TagField::Title}), kGbk));
  // The new tag goes before the rejected bytes, which are kept whole, as audio would be.
  EXPECT_EQ(file.Bytes(), Tag23(Frame23("TIT2", Latin("T")), kNewTagPadding) + bad);
}

TEST(PlacementTest, AFooterIsPartOfTheOldTagsSpace) {
  std::string audio = Audio(700);
  // An ID3v2.4 tag with flag 0x10, the footer flag, and no padding.
  std::string tag = Tag(4, Frame24("TIT2", Latin("x")), 0, 0x10);
  // The footer repeats the header's version, flags and size after 3DI.
  std::string footer = "3DI" + tag.substr(3, 7);
  MemoryFile file(tag + footer + audio);
  TagRecord r;
  r.Title = "yy";
  ASSERT_TRUE(WriteId3v2(file, r, Only({TagField::Title}), kGbk));
  // The old space is tag plus footer. The ID3v2.3 tag written there has no footer, so its 10-byte
  // header, the 13-byte TIT2 frame and the padding fill exactly that length.
  std::size_t length = tag.size() + footer.size();
  EXPECT_EQ(file.Bytes(), Tag23(Frame23("TIT2", Latin("yy")), length - 10 - 13) + audio);
}

TEST(RemoveId3v2Test, FileWithoutTagIsUnchanged) {
  std::string audio = Audio(700);
  MemoryFile file(audio);
  // A file with no tag to remove counts as success.
  EXPECT_TRUE(RemoveId3v2(file));
  EXPECT_EQ(file.Bytes(), audio);
}

TEST(RemoveId3v2Test, FileStartsWithTheByteAfterTheTag) {
  std::string audio = Audio(700);
  std::string tag = Tag(4, Frame24("TIT2", Latin("x")), 0, 0x10);
  // A padded ID3v2.3 tag, and an ID3v2.4 tag followed by its footer; in both cases removal leaves
  // the audio as the start of the file.
  const std::string cases[] = {Tag23(Frame23("TIT2", Latin("x")), 300),
                               tag + "3DI" + tag.substr(3, 7)};  // a footer goes with the tag
  for (const std::string& old : cases) {
    MemoryFile file(old + audio);
    EXPECT_TRUE(RemoveId3v2(file));
    EXPECT_EQ(file.Bytes(), audio);
  }
}

TEST(BothTagsTest, EachSurvivesTheOthersUpdates) {
  std::string audio = Audio(20000, 3);
  MemoryFile file(audio);
  // ID3v1 goes in first, then the ID3v2 tag is rewritten three times.
  ASSERT_TRUE(WriteId3v1(file, "v1 title", "a", "b", "1999", "c", "1", 17, kGbk));
  std::string v1 = file.Bytes().substr(file.Bytes().size() - 128);
  for (int i = 0; i < 3; ++i) {
    TagRecord r = FreshRecord();
    // The title grows by 0, 3000 and 6000 bytes, so later rounds outgrow the padding and move the
    // audio. The last 128 bytes, the ID3v1 block, must stay the same throughout.
    r.Title += std::string(static_cast<std::size_t>(i) * 3000, 'x');
    ASSERT_TRUE(WriteId3v2(file, r, TagFieldSet::All(), kGbk));
    EXPECT_EQ(file.Bytes().substr(file.Bytes().size() - 128), v1);
  }
  // The ID3v2 tag is everything before the audio and the ID3v1 block.
  std::string v2 = file.Bytes().substr(0, file.Bytes().size() - 128 - audio.size());
  // Replacing, removing and rewriting ID3v1 must bring back the same 128 bytes without touching
  // the ID3v2 tag.
  ASSERT_TRUE(WriteId3v1(file, "other", "", "", "", "", "", -1, kGbk));
  ASSERT_TRUE(RemoveId3v1(file));
  ASSERT_TRUE(WriteId3v1(file, "v1 title", "a", "b", "1999", "c", "1", 17, kGbk));
  EXPECT_EQ(file.Bytes(), v2 + audio + v1);
  ASSERT_TRUE(RemoveId3v2(file));
  EXPECT_EQ(file.Bytes(), audio + v1);
  ASSERT_TRUE(RemoveId3v1(file));
  EXPECT_EQ(file.Bytes(), audio);
}

// ---- On disk

ino_t Inode(const std::string& path) {
  // Zero-initialised, so a failed stat, already flagged by EXPECT_EQ, yields inode 0 rather than
  // an undefined value.
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0);
  return st.st_ino;
}

TEST(DiskWriteTest, AnEditThatFitsKeepsTheFileAndItsHardLinks) {
  TempDir dir;
  std::string audio = Audio(100000, 2);
  // 500 padding bytes give the new title room in place.
  std::string path = dir.Write("a.mp3", Tag23(Frame23("TIT2", Latin("Old")), 500) + audio);
  std::string link = dir.Path() + "b.mp3";
  // A second name for the same file, to check whether the edit stays in that file.
  ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
  ino_t inode = Inode(path);
  {
    platform::DiskFile file(path, platform::OpenMode::ReadWrite);
    TagRecord r;
    r.Title = Literal("新标题");
    ASSERT_TRUE(WriteId3v2(file, r, Only({TagField::Title}), kGbk));
  }
  // The same inode, and the link shows the same bytes, so the write changed the existing file
  // rather than replacing it.
  EXPECT_EQ(Inode(path), inode);
  EXPECT_EQ(dir.Read("b.mp3"), dir.Read("a.mp3"));
  platform::DiskFile again(link, platform::OpenMode::Read);
  EXPECT_EQ(ReadBack(again).Title, Literal("新标题"));
}

TEST(DiskWriteTest, AnEditThatMovesTheAudioWritesANewFile) {
  TempDir dir;
  std::string audio = Audio(100000, 2);
  // With no padding, the new tag cannot fit and the audio has to move.
  std::string before = Tag23(Frame23("TIT2", Latin("Old")), 0) + audio;
  std::string path = dir.Write("a.mp3", before);
  // An unusual mode, checked after the write to see that it carried over to the new file.
  ASSERT_EQ(chmod(path.c_str(), 0604), 0);
  ASSERT_EQ(::link(path.c_str(), (dir.Path() + "b.mp3").c_str()), 0);
  ino_t inode = Inode(path);
  platform::DiskFile file(path, platform::OpenMode::ReadWrite);
  ASSERT_TRUE(WriteId3v2(file, FreshRecord(), TagFieldSet::All(), kGbk));
  // The open file is the new one: a second write goes to it, in place.
  ASSERT_TRUE(WriteId3v1(file, "v1", "", "", "", "", "", -1, kGbk));
  file.Close();
  std::string after = dir.Read("a.mp3");
  // A new inode under the same name, ending in the audio and the ID3v1 block just written.
  EXPECT_NE(Inode(path), inode);
  EXPECT_EQ(after.substr(after.size() - 128 - audio.size()), audio + Id3v1("v1"));
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  // b.mp3 still names the old inode, so it keeps the bytes from before the write.
  EXPECT_EQ(dir.Read("b.mp3"), before);  // the other name keeps the old file
}

TEST(DiskWriteTest, AudioBytesSurviveManyUpdates) {
  TempDir dir;
  std::string audio = Audio(300000, 9);
  std::string path = dir.Write("a.mp3", audio);
  // A fixed seed makes the 40 operations repeat exactly on every run.
  std::mt19937 random(42);
  for (int i = 0; i < 40; ++i) {
    platform::DiskFile file(path, platform::OpenMode::ReadWrite);
    ASSERT_TRUE(file.IsOpen());
    TagRecord r;
    // Titles of up to 2999 bytes, so some writes fit in the padding and some move the audio.
    r.Title = std::string(random() % 3000, 't');
    r.Comment = Literal("注释") + std::string(random() % 100, 'c');
    // Each round picks one of four operations: write ID3v2, remove it, write ID3v1 with the
    // comment as its title, or remove ID3v1.
    switch (random() % 4) {
      case 0:
        ASSERT_TRUE(WriteId3v2(file, r, TagFieldSet::All(), kGbk));
        break;
      case 1:
        ASSERT_TRUE(RemoveId3v2(file));
        break;
      case 2:
        ASSERT_TRUE(WriteId3v1(file, r.Comment, "", "", "", "", "", 1, kGbk));
        break;
      case 3:
        ASSERT_TRUE(RemoveId3v1(file));
        break;
    }
  }
  {
    platform::DiskFile file(path, platform::OpenMode::ReadWrite);
    // Removing both tags at the end must leave exactly the original audio.
    ASSERT_TRUE(RemoveId3v2(file));
    ASSERT_TRUE(RemoveId3v1(file));
  }
  EXPECT_EQ(dir.Read("a.mp3"), audio);
}

// ---- Frames of other versions in ID3v2.3 framing

std::string Converted(const std::string& oldTag, const TagRecord& record = {},
                      TagFieldSet changed = {}) {
  // An empty changed set by default means no field is edited, so the output shows only how the old
  // frames are carried over. Frames and Rest together are the new body's frames, without padding.
  BuiltBody built = BuildId3v2Body(record, changed, oldTag, kGbk);
  return built.Body.Frames + built.Body.Rest;
}

TEST(ConvertTest, V23FramesAreKeptByteForByte) {
  // A grouped USLT (0x0020), two TIT2 frames and a compressed TPE2 (0x0080): ID3v2.3 frames, flags
  // included, are copied unchanged and in order.
  std::string frames = kPicture +
                       Frame23("USLT", Bytes({0}) + "eng" + Bytes({0}) + "lyrics", 0x0020) +
                       Frame23("TIT2", Latin("t")) + Frame23("TIT2", Latin("dup")) + kNorm +
                       Frame23("TPE2", BigEndian(10) + "zz", 0x0080);  // compressed: kept as it is
  // The old tag's 500 padding bytes do not appear in the result.
  EXPECT_EQ(Converted(Tag23(frames, 500)), frames);
}

TEST(ConvertTest, V24FramesAreConvertedToV23Framing) {
  // Encoding 3 is UTF-8, which ID3v2.3 lacks, so such text becomes encoding 1 with a byte-order
  // mark.
  std::string picture =
      Bytes({3}) + "image/png" + Bytes({0, 3}) + "\xE5\xB0\x81" + Bytes({0}) + "DATA";
  std::string old =
      Tag(4, Frame24("TIT2", Bytes({3}) + "t") + Frame24("APIC", picture, 0x6000) +  // status flags
                 Frame24("TXXX", Bytes({3}) + "k" + Bytes({0}) + "\xE6\xAD\x8C") +
                 Frame24("TDRC", Latin("2004-05-06T07:08")) +
                 Frame24("PRIV", "o" + Bytes({0}) + std::string(200, 'p')) +
                 Frame24("TPE2", Bytes({0x40, 9}) + Latin("grouped"), 0x0040));
  // TDRC 2004-05-06T07:08 splits into TYER 2004, TDAT 0605 (day then month) and TIME 0708. The
  // APIC loses its 0x6000 status flags. ID3v2.4 grouping 0x0040 becomes ID3v2.3's 0x0020, with the
  // group byte 9 kept at the start.
  std::string expected =
      Frame23("TIT2", Utf16({'t', 0})) +
      Frame23("APIC",
              Bytes({1}) + "image/png" + Bytes({0, 3, 0xFF, 0xFE, 0x01, 0x5C, 0, 0}) + "DATA") +
      Frame23("TXXX", Bytes({1, 0xFF, 0xFE, 'k', 0, 0, 0, 0xFF, 0xFE, 0x4C, 0x6B})) +
      Frame23("TYER", Latin("2004")) + Frame23("TDAT", Latin("0605")) +
      Frame23("TIME", Latin("0708")) + Frame23("PRIV", "o" + Bytes({0}) + std::string(200, 'p')) +
      Frame23("TPE2", Bytes({0x40, 9}) + Latin("grouped"), 0x0020);
  EXPECT_EQ(Converted(old), expected);

  // A new year replaces the whole recording time; a TYER of the tag's own stays.
  TagRecord r;
  r.Year = "2010";
  // Offering the year drops the TDAT and TIME that came from the old TDRC and writes the new TYER.
  std::string withYear = Converted(old, r, Only({TagField::Year}));
  EXPECT_NE(withYear.find(Frame23("TYER", Latin("2010"))), std::string::npos);
  EXPECT_EQ(withYear.find("TDAT"), std::string::npos);
  EXPECT_EQ(withYear.find("TIME"), std::string::npos);
  // A TYER already in the tag is kept, so TDRC adds only its TDAT.
  EXPECT_EQ(
      Converted(Tag(4, Frame24("TYER", Latin("1999")) + Frame24("TDRC", Latin("2004-05-06")))),
      Frame23("TYER", Latin("1999")) + Frame23("TDAT", Latin("0605")));
}

TEST(ConvertTest, V24OnlyFramesTakeTheirV23Equivalents) {
  std::string old =
      Tag(4, Frame24("TDOR", Latin("1999-02-03")) +
                 Frame24("TIPL", Latin("producer") + Bytes({0}) + "A") +
                 Frame24("TSST", Latin("Disc one")) +
                 Frame24("TMCL", Bytes({3}) + "guitar" + Bytes({0}) + "\xE6\xAD\x8C") +
                 Frame24("TMOO", Latin("calm")));
  // Involved people and musicians in one IPLS, where the first of them was; frames
  // ID3v2.3 has no match for stay as they are.
  std::string people = Bytes({1}) + Utf16String(u"producer") + Utf16String(u"A") +
                       Utf16String(u"guitar") + Utf16String(u"\u6B4C");
  // TDOR becomes TORY with only its year. TIPL's pair and TMCL's pair go into one IPLS in UTF-16,
  // which the UTF-8 musician text needs. TSST and TMOO have no ID3v2.3 match and are kept.
  EXPECT_EQ(Converted(old), Frame23("TORY", Latin("1999")) + Frame23("IPLS", people) +
                                Frame23("TSST", Latin("Disc one")) +
                                Frame23("TMOO", Latin("calm")));
  // A tag that already has the ID3v2.3 frame keeps the ID3v2.4 one beside it.
  std::string both = Tag(4, Frame24("TORY", Latin("1998")) + Frame24("TDOR", Latin("1999")));
  // TORY is already present, so TDOR is copied as it is rather than converted.
  EXPECT_EQ(Converted(both), Frame23("TORY", Latin("1998")) + Frame23("TDOR", Latin("1999")));
}

TEST(ConvertTest, ChapterFramesCarryConvertedSubFrames) {
  // Sub-frames longer than 127 bytes: their syncsafe and plain sizes differ.
  std::string title(200, 'c');
  // Start and end times, then start and end byte offsets, 0xFFFFFFFF meaning none.
  std::string times =
      BigEndian(0) + BigEndian(5000) + BigEndian(0xFFFFFFFF) + BigEndian(0xFFFFFFFF);
  std::string chap24 = "ch1" + Bytes({0}) + times + Frame24("TIT2", Latin(title)) +
                       Frame24("TIT3", Bytes({3}) + "\xE6\xAD\x8C");
  // Element ID toc and its zero, flags 3, one entry: ch1 and its zero.
  std::string toc = "toc" + Bytes({0, 3, 1}) + "ch1" + Bytes({0});
  std::string old =
      Tag(4, Frame24("CTOC", toc + Frame24("TIT2", Latin("Contents"))) + Frame24("CHAP", chap24));
  std::string chap23 = "ch1" + Bytes({0}) + times + Frame23("TIT2", Latin(title)) +
                       Frame23("TIT3", Utf16({0x4C, 0x6B}));
  // The outer frames get ID3v2.3 headers, and so do the sub-frames inside them, with the UTF-8
  // TIT3 turned into UTF-16.
  EXPECT_EQ(Converted(old),
            Frame23("CTOC", toc + Frame23("TIT2", Latin("Contents"))) + Frame23("CHAP", chap23));
}

TEST(ConvertTest, V24UnsynchronisedAndCompressedFrames) {
  // Flag 0x0002 marks unsynchronisation, so the zero after 0xFF is removed, giving 0, a, 0xFF, b.
  std::string stored = Bytes({0, 'a', 0xFF, 0, 'b'});
  // Flag 0x0009 is compression with a data length indicator. The syncsafe 1000 before the data is
  // written as a plain big-endian 1000 under ID3v2.3's compression flag 0x0080.
  std::string zipped = Syncsafe(1000) + "ZLIB";
  std::string old = Tag(4, Frame24("TPE2", stored, 0x0002) + Frame24("TPE3", zipped, 0x0009));
  EXPECT_EQ(Converted(old), Frame23("TPE2", Bytes({0, 'a', 0xFF, 'b'})) +
                                Frame23("TPE3", BigEndian(1000) + "ZLIB", 0x0080));
}

TEST(ConvertTest, V22FramesAreRenamed) {
  // Three-letter IDs become four-letter ones; PIC's image format JPG becomes the MIME type
  // image/jpeg with its zero terminator.
  std::string old = Tag(2, Frame22("TT2", Latin("t")) + Frame22("TP2", Latin("band")) +
                               Frame22("PIC", Bytes({0}) + "JPG" + Bytes({3, 0}) + "IMG") +
                               Frame22("TCP", Latin("1")) + Frame22("TST", Latin("a")) +
                               Frame22("TSA", Latin("b")) + Frame22("TSP", Latin("c")) +
                               Frame22("TS2", Latin("d")) + Frame22("TSC", Latin("e")));
  EXPECT_EQ(Converted(old),
            Frame23("TIT2", Latin("t")) + Frame23("TPE2", Latin("band")) +
                Frame23("APIC", Bytes({0}) + "image/jpeg" + Bytes({0, 3, 0}) + "IMG") +
                Frame23("TCMP", Latin("1")) + Frame23("TSOT", Latin("a")) +
                Frame23("TSOA", Latin("b")) + Frame23("TSOP", Latin("c")) +
                Frame23("TSO2", Latin("d")) + Frame23("TSOC", Latin("e")));
}

// An ID3v2.2 frame without an ID3v2.3 counterpart cannot be carried into the tag the
// writer writes: the write is refused, not the frame lost.
TEST(ConvertTest, UnknownV22FrameRefusesTheWrite) {
  // XYZ has no ID3v2.3 name.
  std::string bytes = Tag(2, Frame22("TT2", Latin("t")) + Frame22("XYZ", "unknown")) + Audio(500);
  MemoryFile file(bytes);
  TagEdit edit;
  edit.V2 = TagEdit::Action::Write;
  edit.V2Record.Title = "new";
  edit.V2Changed = Only({TagField::Title});
  // WriteTags reports DamagedTag and leaves every byte as it was.
  EXPECT_EQ(WriteTags(file, edit, kGbk), WriteStatus::DamagedTag);
  EXPECT_EQ(file.Bytes(), bytes);
}

TEST(ConvertTest, V24UpdateKeepsThePictureAndReadsBack) {
  std::string audio = Audio(10000);
  std::string picture = Bytes({0}) + "image/jpeg" + Bytes({0, 3, 0}) + Audio(30000, 5);
  // An ID3v2.4 tag with 1000 padding bytes, a UTF-8 title, a large picture and TDRC, followed by
  // audio and an ID3v1 block.
  MemoryFile file(Tag(4,
                      Frame24("TIT2", Bytes({3}) + "\xE6\xAD\x8C") + Frame24("APIC", picture) +
                          Frame24("TDRC", Latin("1990")),
                      1000) +
                  audio + Id3v1("v1"));
  TagRecord r = ReadBack(file);
  EXPECT_EQ(r.Title, "\xB8\xE8");
  // TDRC 1990 shows as the year.
  EXPECT_EQ(r.Year, "1990");
  r.Artist = Literal("新艺术家");
  // Every field is offered, with only the artist changed.
  ASSERT_TRUE(WriteId3v2(file, r, TagFieldSet::All(), kGbk));
  EXPECT_EQ(ReadBack(file), r);
  std::string bytes = file.Bytes();
  // The rewritten tag is ID3v2.3, with the picture content copied byte for byte under an ID3v2.3
  // header and TDRC gone.
  EXPECT_EQ(ParseId3v2Header(bytes)->Version, 3);
  EXPECT_NE(bytes.find(Frame23("APIC", picture)), std::string::npos);
  EXPECT_EQ(bytes.find("TDRC"), std::string::npos);
  // The audio and the ID3v1 block still end the file.
  EXPECT_EQ(bytes.substr(bytes.size() - 128 - audio.size()), audio + Id3v1("v1"));
}

}  // namespace
