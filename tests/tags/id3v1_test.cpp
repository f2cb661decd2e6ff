/*
 * Tests reading, writing and removing the 128-byte ID3v1 block at the end of a file. Most tests
 * run over MemoryFile, so they can check the byte layout, count reads and inject failures; one
 * test runs over a real disk file. Reads decode text in a legacy code page and fill only the seven
 * ID3v1 fields. Writes append a block when there is none and overwrite it in place when there is
 * one; they cut each text at a character boundary and turn characters the code page lacks into
 * "?". A failed read leaves the record as it was, and a failed write leaves the file as it was.
 */
#include "tags/id3v1.h"

#include <gtest/gtest.h>

#include "platform/file.h"
#include "support/memory_file.h"
#include "support/temp_dir.h"
#include "tags/tag_bytes.h"
#include "tags/tag_edits.h"
#include "tags/tag_write.h"
#include "text/encoding.h"

namespace {

using namespace tags;
using namespace tagtest;

// The record starts default-constructed, so fields the block does not set stay empty. The optional
// pointer reports whether a tag was found, for tests that also need to see failure.
TagRecord Read(const std::string& bytes, bool* found = nullptr) {
  MemoryFile file(bytes);
  TagRecord record;
  bool ok = ReadId3v1(file, record, kGbk);
  if (found) *found = ok;
  return record;
}

// One byte short of a block means no tag, and the read must not touch the record: "kept" survives.
TEST(Id3v1ReadTest, FileOf127BytesHasNoTag) {
  std::string bytes = Id3v1("T").substr(0, 127);
  MemoryFile file(bytes);
  TagRecord record;
  record.Title = "kept";
  EXPECT_FALSE(ReadId3v1(file, record, kGbk));
  EXPECT_EQ(record.Title, "kept");
}

// With no audio in front, the block starts at offset 0; the reader only needs the last 128 bytes.
TEST(Id3v1ReadTest, FileOfExactly128BytesIsATag) {
  bool found = false;
  TagRecord record = Read(Id3v1("Song"), &found);
  EXPECT_TRUE(found);
  EXPECT_EQ(record.Title, "Song");
}

// The "TAG" marker is compared case-sensitively.
TEST(Id3v1ReadTest, LowerCaseTagIsNoTag) {
  std::string block = Id3v1("Song");
  block.replace(0, 3, "tag");
  bool found = true;
  Read(Audio(1000) + block, &found);
  EXPECT_FALSE(found);
}

// The helper takes title, artist, album, year and comment, then byte 125, the track byte and the
// genre byte. Track and genre come back as decimal text, and genre 17 is not turned into a name.
TEST(Id3v1ReadTest, ReadsEveryField) {
  bool found = false;
  TagRecord record =
      Read(Audio(500) + Id3v1("Title", "Artist", "Album", "1999", "Comment", 0, 7, 17), &found);
  ASSERT_TRUE(found);
  EXPECT_EQ(record.Title, "Title");
  EXPECT_EQ(record.Artist, "Artist");
  EXPECT_EQ(record.Album, "Album");
  EXPECT_EQ(record.Year, "1999");
  EXPECT_EQ(record.Comment, "Comment");
  EXPECT_EQ(record.Track, "7");
  EXPECT_EQ(record.Genre, "17");
}

// Title, artist and album lose ASCII spaces and the double-byte full-width space at both ends.
// Tabs are not trimmed. Year and comment keep every byte.
TEST(Id3v1ReadTest, TrimsSpacesOfTitleArtistAlbumOnly) {
  std::string fullWidthSpace = "\xA1\xA1";
  std::string zhong = "\xD6\xD0";
  TagRecord record =
      Read(Id3v1("  Padded title        ", fullWidthSpace + zhong + fullWidthSpace + " ",
                 "\tAlbum ", "99  ", " comment "));
  EXPECT_EQ(record.Title, "Padded title");
  EXPECT_EQ(record.Artist, zhong);
  EXPECT_EQ(record.Album, "\tAlbum");  // tabs stay
  EXPECT_EQ(record.Year, "99  ");      // not trimmed
  EXPECT_EQ(record.Comment, " comment ");
}

TEST(Id3v1ReadTest, TrimDoesNotSplitADoubleByteCharacterEndingInA1) {
  // 0xB0 0xA1 is one character ("啊"); its trail byte with a following A1 must not be
  // taken for a full-width space.
  std::string title = "\xB0\xA1\xA1\xA1";
  // The trim has to respect character boundaries, so "\xB0\xA1" stays whole and only the trailing
  // pair goes.
  EXPECT_EQ(Read(Id3v1(title)).Title, "\xB0\xA1");
}

// A field filled to all 30 bytes has no terminator; the read stops at the field end instead of
// running into the artist "a".
TEST(Id3v1ReadTest, FieldWithoutZeroByteFillsTheField) {
  std::string title(30, 'x');
  EXPECT_EQ(Read(Id3v1(title, "a")).Title, title);
}

// The ID3v1.1 rule: only a zero byte 125 followed by a nonzero byte 126 marks a track. A track of
// zero reads as no track.
TEST(Id3v1ReadTest, TrackRules) {
  // Byte 125 zero, byte 126 zero: no track.
  TagRecord r = Read(Id3v1("t", "", "", "", "c", 0, 0));
  EXPECT_EQ(r.Track, "");
  // Byte 125 zero, byte 126 = 7: track 7, comment cut to 28 bytes.
  std::string block = Id3v1("t", "", "", "", std::string(28, 'c'), 0, 7);
  r = Read(block);
  EXPECT_EQ(r.Track, "7");
  EXPECT_EQ(r.Comment, std::string(28, 'c'));
  // Byte 125 = 0x41: plain ID3v1, 30-byte comment, no track.
  block = Id3v1("t", "", "", "", std::string(28, 'c'), 0x41, 0x42);
  r = Read(block);
  EXPECT_EQ(r.Track, "");
  EXPECT_EQ(r.Comment, std::string(28, 'c') + "AB");
  // Track 255.
  EXPECT_EQ(Read(Id3v1("t", "", "", "", "", 0, 255)).Track, "255");
}

// The genre byte is reported as a number even outside the name table, 255 included.
TEST(Id3v1ReadTest, GenreBytes) {
  EXPECT_EQ(Read(Id3v1("t", "", "", "", "", 0, 0, 255)).Genre, "255");
  EXPECT_EQ(Read(Id3v1("t", "", "", "", "", 0, 0, 0)).Genre, "0");
  EXPECT_EQ(Read(Id3v1("t", "", "", "", "", 0, 0, 200)).Genre, "200");
}

// An ID3v1 read sets only the seven fields the block has; unlike a found ID3v2 tag, it leaves the
// other five as they were.
TEST(Id3v1ReadTest, LeavesTheOtherFiveFieldsAlone) {
  MemoryFile file(Id3v1("t"));
  TagRecord record;
  record.Composer = "c", record.OriginalArtist = "o", record.Rights = "r", record.Url = "u",
  record.Encoder = "e";
  ASSERT_TRUE(ReadId3v1(file, record, kGbk));
  EXPECT_EQ(record.Composer, "c");
  EXPECT_EQ(record.OriginalArtist, "o");
  EXPECT_EQ(record.Rights, "r");
  EXPECT_EQ(record.Url, "u");
  EXPECT_EQ(record.Encoder, "e");
}

// Even behind a megabyte of audio, the reader issues one read of exactly the last 128 bytes.
TEST(Id3v1ReadTest, ReadsWithOneSmallRead) {
  MemoryFile file(Audio(1 << 20) + Id3v1("t"));
  TagRecord record;
  ASSERT_TRUE(ReadId3v1(file, record, kGbk));
  EXPECT_EQ(file.ReadCalls(), 1);
  EXPECT_EQ(file.BytesRead(), 128);
}

TEST(Id3v1ReadTest, ClosedFileHasNoTag) {
  MemoryFile file(Id3v1("t"));
  file.SetOpen(false);
  TagRecord record;
  EXPECT_FALSE(ReadId3v1(file, record, kGbk));
}

// The first write appends 128 bytes (1000 becomes 1128). The second finds the block and overwrites
// it, so the size stays 1128. Genre -1 gives the same bytes as the helper's defaults. Removal
// truncates back to the original audio.
TEST(Id3v1WriteTest, AppendsThenOverwritesThenRemoves) {
  std::string audio = Audio(1000);
  MemoryFile file(audio);
  ASSERT_TRUE(WriteId3v1(file, "Title", "Artist", "Album", "2001", "Comment", "12", 17, kGbk));
  ASSERT_EQ(file.Bytes().size(), 1128u);
  EXPECT_EQ(file.Bytes().substr(0, 1000), audio);
  EXPECT_EQ(file.Bytes().substr(1000),
            Id3v1("Title", "Artist", "Album", "2001", "Comment", 0, 12, 17));
  ASSERT_TRUE(WriteId3v1(file, "Other", "", "", "", "", "", -1, kGbk));
  ASSERT_EQ(file.Bytes().size(), 1128u);
  EXPECT_EQ(file.Bytes().substr(1000), Id3v1("Other"));
  ASSERT_TRUE(RemoveId3v1(file));
  EXPECT_EQ(file.Bytes(), audio);
}

// Writing to an empty file puts the block at offset 0. Genre -1 is stored as 255. Track "12"
// becomes byte 12. Track "300" and genre 300 both wrap to 44 (300 - 256). Non-numeric "x" gives 0,
// and a full-width digit is parsed as 5.
TEST(Id3v1WriteTest, GenreAndTrackBytes) {
  MemoryFile file;
  ASSERT_TRUE(WriteId3v1(file, "", "", "", "", "", "", -1, kGbk));
  EXPECT_EQ(static_cast<unsigned char>(file.Bytes()[127]), 255);
  EXPECT_EQ(file.Bytes()[126], 0);
  ASSERT_TRUE(WriteId3v1(file, "", "", "", "", "", "12", 0, kGbk));
  EXPECT_EQ(file.Bytes()[126], 12);
  EXPECT_EQ(file.Bytes()[127], 0);
  ASSERT_TRUE(WriteId3v1(file, "", "", "", "", "", "300", 300, kGbk));
  EXPECT_EQ(file.Bytes()[126], 44);  // 300 modulo 256
  EXPECT_EQ(file.Bytes()[127], 44);
  ASSERT_TRUE(WriteId3v1(file, "", "", "", "", "", "x", 1, kGbk));
  EXPECT_EQ(file.Bytes()[126], 0);
  ASSERT_TRUE(WriteId3v1(file, "", "", "", "", "", "\xA3\xB5", 1, kGbk));  // full-width 5
  EXPECT_EQ(file.Bytes()[126], 5);
}

// Track "0" writes byte 126 as zero, so a read sees no track, and the comment still reads back
// whole.
TEST(Id3v1WriteTest, TrackOfZeroReadsBackEmpty) {
  MemoryFile file;
  ASSERT_TRUE(WriteId3v1(file, "t", "", "", "", "c", "0", 1, kGbk));
  TagRecord record;
  ASSERT_TRUE(ReadId3v1(file, record, kGbk));
  EXPECT_EQ(record.Track, "");
  EXPECT_EQ(record.Comment, "c");
}

// Setting a track costs the comment two bytes: 30 'c' become 28 at offsets 97 to 124, then a zero
// at 125 and the track at 126.
TEST(Id3v1WriteTest, WithTrackTheCommentIsCutTo28Bytes) {
  MemoryFile file;
  std::string comment(30, 'c');
  ASSERT_TRUE(WriteId3v1(file, "", "", "", "", comment, "5", 1, kGbk));
  EXPECT_EQ(file.Bytes().substr(97, 28), std::string(28, 'c'));
  EXPECT_EQ(file.Bytes()[125], 0);
  EXPECT_EQ(file.Bytes()[126], 5);
  TagRecord record;
  ASSERT_TRUE(ReadId3v1(file, record, kGbk));
  EXPECT_EQ(record.Track, "5");
  EXPECT_EQ(record.Comment, std::string(28, 'c'));
}

// With no track, the 29th comment byte lands in byte 125. That byte is nonzero ('c'), so the
// reader takes all 30 bytes as comment and reports no track.
TEST(Id3v1WriteTest, WithoutTrackTheCommentUsesAll30Bytes) {
  MemoryFile file;
  std::string comment = std::string(29, 'c') + "d";
  ASSERT_TRUE(WriteId3v1(file, "", "", "", "", comment, "", 1, kGbk));
  TagRecord record;
  ASSERT_TRUE(ReadId3v1(file, record, kGbk));
  EXPECT_EQ(record.Comment, comment);
  EXPECT_EQ(record.Track, "");
}

// Every field is cut to its own width: the 35-byte title to 30, "19999" to the 4-byte year "1999",
// and the comment to 30. The empty artist and "Album" come back unchanged, which shows nothing ran
// over.
TEST(Id3v1WriteTest, LongTextsNeverSpillIntoTheNextField) {
  MemoryFile file;
  std::string title(35, 't');
  ASSERT_TRUE(WriteId3v1(file, title, "", "Album", "19999", std::string(40, 'c'), "", 1, kGbk));
  TagRecord record;
  ASSERT_TRUE(ReadId3v1(file, record, kGbk));
  EXPECT_EQ(record.Title, std::string(30, 't'));
  EXPECT_EQ(record.Artist, "");
  EXPECT_EQ(record.Album, "Album");
  EXPECT_EQ(record.Year, "1999");
  EXPECT_EQ(record.Comment, std::string(30, 'c'));
}

TEST(Id3v1WriteTest, CutsAtACharacterBoundary) {
  // 29 ASCII bytes and then a double-byte character: the character does not fit and
  // goes whole, rather than leaving its lead byte behind.
  std::string title = std::string(29, 'a') + "\xD6\xD0";
  MemoryFile file;
  ASSERT_TRUE(WriteId3v1(file, title, "\xD6\xD0", "", "", "", "", -1, kGbk));
  // Title bytes 3 to 32 hold the 29 letters and a zero; the dropped character does not reach the
  // artist field, which is written whole.
  EXPECT_EQ(file.Bytes().substr(3, 30), std::string(29, 'a') + '\0');
  TagRecord record;
  ASSERT_TRUE(ReadId3v1(file, record, kGbk));
  EXPECT_EQ(record.Title, std::string(29, 'a'));
  EXPECT_EQ(record.Artist, "\xD6\xD0");
}

// GBK lacks what GB18030 holds in four bytes (Hangul, emoji): each such character
// becomes one "?", which then counts one byte towards the field.
TEST(Id3v1WriteTest, CharactersBeyondGbkBecomeQuestionMarks) {
  // 🎵 is 94 39 C1 39 in GB18030: one character of four bytes.
  const std::string note = "\x94\x39\xC1\x39";
  // Each value goes into both title and comment. With no track the comment has 30 bytes like the
  // title, so the same cut applies. In the second case, 29 'a' plus "?" fill 30 bytes and the
  // trailing "x" is dropped.
  struct Case {
    std::string value;
    std::string stored;
  } cases[] = {
      {std::string(28, 'a') + note, std::string(28, 'a') + "?"},
      {std::string(29, 'a') + note + "x", std::string(29, 'a') + "?"},
      {std::string(25, 'a') + note + note, std::string(25, 'a') + "??"},
      {"\xD6\xD0" + std::string(25, 'b') + note, "\xD6\xD0" + std::string(25, 'b') + "?"},
      {text::Literal("晴天 한😀"), "\xC7\xE7\xCC\xEC ??"},
  };
  for (const auto& c : cases) {
    MemoryFile file;
    ASSERT_TRUE(WriteId3v1(file, c.value, "", "", "", c.value, "", -1, kGbk));
    // Only the stored prefix is compared; the reader must then return the same "?" text, not the
    // original character.
    EXPECT_EQ(file.Bytes().substr(3, c.stored.size()), c.stored);
    TagRecord record;
    ASSERT_TRUE(ReadId3v1(file, record, kGbk));
    EXPECT_EQ(record.Title, c.stored);
    EXPECT_EQ(record.Comment, c.stored);
  }
}

// Text that Latin-1 holds is stored in Latin-1 where it reads back as Latin-1, so
// Western players show it; GBK would store "é" as A8 A6.
TEST(Id3v1WriteTest, WesternTextStaysLatin1) {
  // Utf8 is the text written, and Stored is the title bytes expected on disk. A read in GBK must
  // give back the original text, so writer and reader agree on which texts are Latin-1. The last
  // case is not Latin-1 and is stored as GBK.
  struct Case {
    const char* Utf8;
    std::string Stored;
  } cases[] = {
      {"Beyoncé", "Beyonc\xE9"},
      {"Mötley Crüe",
       "M\xF6tley Cr\xFC"
       "e"},
      {"Sigur Rós", "Sigur R\xF3s"},
      {"晴天", "\xC7\xE7\xCC\xEC"},
  };
  for (const auto& c : cases) {
    MemoryFile file;
    ASSERT_TRUE(WriteId3v1(file, text::Literal(c.Utf8), "", "", "", "", "", -1, kGbk));
    // The extra zero checks that the text ends where the Latin-1 form ends.
    EXPECT_EQ(file.Bytes().substr(3, c.Stored.size() + 1), c.Stored + '\0') << c.Utf8;
    TagRecord record;
    ASSERT_TRUE(ReadId3v1(file, record, kGbk));
    EXPECT_EQ(record.Title, text::Literal(c.Utf8));
  }
}

TEST(Id3v1WriteTest, ChineseTextsAreStoredAsGbkBytes) {
  // Text already in this internal form is written byte for byte.
  std::string title = "\xB8\xE8\xC3\xFB";  // 歌名
  MemoryFile file;
  ASSERT_TRUE(WriteId3v1(file, title, "", "", "", "", "", -1, kGbk));
  EXPECT_EQ(file.Bytes().substr(3, 4), title);
}

// Old programs' texts in each legacy code page; spaces, the code page's own full-width
// space among them, are trimmed.
TEST(Id3v1LegacyTest, ReadsEachCodePage) {
  // Title and Artist are raw bytes in Page, and the two UTF-8 strings are the expected decoded
  // texts.
  struct Case {
    text::LegacyCodePage Page;
    std::string Title, Artist;
    const char* TitleUtf8;
    const char* ArtistUtf8;
  };
  const Case cases[] = {
      // GBK, with a four-byte form this program wrote for a character beyond it.
      {text::LegacyCodePage::Gbk, "\xC7\xE7\xCC\xEC\x83\x36\x84\x33\xA1\xA1",
       "\xD6\xDC\xBD\xDC\xC2\xD7", "晴天한", "周杰伦"},
      {text::LegacyCodePage::Big5, "\xB4\xB8\xA4\xD1\xA1\x40", "\xA9\x50\xAA\x4E\xAD\xDB", "晴天",
       "周杰倫"},
      {text::LegacyCodePage::ShiftJis, "\x81\x40\x83\x71\x83\x4A\x83\x8B",
       "\x89\x46\x91\xBD\x93\x63", "ヒカル", "宇多田"},
      {text::LegacyCodePage::Western, "Caf\xE9 del Mar  ", "Cr\xE8me Br\xFBl\xE9\x65",
       "Café del Mar", "Crème Brûlée"},
  };
  for (const Case& c : cases) {
    // The artist bytes are reused as the comment, to show that untrimmed comment text is decoded
    // in the same code page; the ASCII year is unaffected by it.
    MemoryFile file(Audio(200) + Id3v1(c.Title, c.Artist, "", "1999", c.Artist));
    TagRecord record;
    ASSERT_TRUE(ReadId3v1(file, record, c.Page));
    EXPECT_EQ(record.Title, text::Literal(c.TitleUtf8));
    EXPECT_EQ(record.Artist, text::Literal(c.ArtistUtf8));
    EXPECT_EQ(record.Comment, text::Literal(c.ArtistUtf8));
    EXPECT_EQ(record.Year, "1999");
  }
}

// Written in the code page, a character it lacks as "?", cut by the code page's bytes.
TEST(Id3v1LegacyTest, WritesEachCodePage) {
  // Stored is compared against the whole 30-byte title field.
  struct Case {
    text::LegacyCodePage Page;
    const char* Utf8;
    std::string Stored;    // the title field, zeros after the text
    const char* ReadUtf8;  // read back in the same code page
  };
  // Thirty bytes of 0xE9, the Western form of the 30 letters that fit.
  const std::string e30(30, '\xE9');
  const Case cases[] = {
      {text::LegacyCodePage::Gbk, "晴天 한😀", "\xC7\xE7\xCC\xEC ??", "晴天 ??"},
      {text::LegacyCodePage::Big5, "周杰倫 한", "\xA9\x50\xAA\x4E\xAD\xDB ?", "周杰倫 ?"},
      {text::LegacyCodePage::ShiftJis, "ヒカル😀", "\x83\x71\x83\x4A\x83\x8B?", "ヒカル?"},
      {text::LegacyCodePage::Western, "Café 晴", "Caf\xE9 ?", "Café ?"},
      // 31 letters of two internal bytes each: 30 of them fit, one byte each.
      {text::LegacyCodePage::Western, "ééééééééééééééééééééééééééééééé", e30,
       "éééééééééééééééééééééééééééééé"},
  };
  for (const Case& c : cases) {
    MemoryFile file(Audio(200));
    ASSERT_TRUE(WriteId3v1(file, text::Literal(c.Utf8), "", "", "", "", "", -1, c.Page));
    // Pads the expectation with zeros to the field width, so bytes after the text are checked too.
    std::string field = c.Stored;
    field.resize(30, '\0');
    // The block starts after the 200 audio bytes, and the title after the 3-byte marker.
    EXPECT_EQ(file.Bytes().substr(200 + 3, 30), field) << c.Utf8;
    TagRecord record;
    ASSERT_TRUE(ReadId3v1(file, record, c.Page));
    EXPECT_EQ(record.Title, text::Literal(c.ReadUtf8)) << c.Utf8;
  }
}

// Writing to a closed file fails, while removal reports true, the same result as for a file
// without a tag.
TEST(Id3v1WriteTest, ClosedFileFails) {
  MemoryFile file;
  file.SetOpen(false);
  EXPECT_FALSE(WriteId3v1(file, "", "", "", "", "", "", -1, kGbk));
  EXPECT_TRUE(RemoveId3v1(file));
}

// The size limit of 100 cannot hold 10 + 128 bytes. In both cases the file must keep its 10 audio
// bytes, with no partial block left behind.
TEST(Id3v1WriteTest, FailedAppendLeavesTheFileAsItWas) {
  MemoryFile full(Audio(10));
  full.SetSizeLimit(100);  // no room for the block
  EXPECT_FALSE(WriteId3v1(full, "t", "", "", "", "", "", -1, kGbk));
  EXPECT_EQ(full.Bytes(), Audio(10));
  MemoryFile failing(Audio(10));
  failing.FailWritesAfter(0);  // room, but the write fails
  EXPECT_FALSE(WriteId3v1(failing, "t", "", "", "", "", "", -1, kGbk));
  EXPECT_EQ(failing.Bytes(), Audio(10));
}

// Removal with no block to take away succeeds and changes nothing.
TEST(Id3v1RemoveTest, FileWithoutTagIsUnchanged) {
  std::string audio = Audio(300);
  MemoryFile file(audio);
  EXPECT_TRUE(RemoveId3v1(file));
  EXPECT_EQ(file.Bytes(), audio);
}

// A refused truncation must be reported as false, not as success.
TEST(Id3v1RemoveTest, FailedTruncationReportsFalse) {
  MemoryFile file(Audio(300) + Id3v1("t"));
  file.SetSizeLimit(10);  // the truncation to 300 bytes is refused
  EXPECT_FALSE(RemoveId3v1(file));
}

// Each scoped block closes its DiskFile before the next step opens the file or reads it from the
// directory. The file grows from 4000 to 4128 bytes and then shrinks back.
TEST(Id3v1DiskTest, RoundTripOnARealFile) {
  TempDir dir;
  std::string audio = Audio(4000);
  std::string path = dir.Write("a.mp3", audio);
  {
    platform::DiskFile file(path, platform::OpenMode::ReadWrite);
    ASSERT_TRUE(file.IsOpen());
    ASSERT_TRUE(WriteId3v1(file, "\xB8\xE8", "b", "c", "2000", "d", "3", 13, kGbk));
  }
  EXPECT_EQ(dir.Read("a.mp3").size(), 4128u);
  {
    platform::DiskFile file(path, platform::OpenMode::Read);
    TagRecord record;
    ASSERT_TRUE(ReadId3v1(file, record, kGbk));
    EXPECT_EQ(record.Title, "\xB8\xE8");
    EXPECT_EQ(record.Track, "3");
    EXPECT_EQ(record.Genre, "13");
  }
  {
    platform::DiskFile file(path, platform::OpenMode::ReadWrite);
    ASSERT_TRUE(RemoveId3v1(file));
  }
  EXPECT_EQ(dir.Read("a.mp3"), audio);
}

}  // namespace
