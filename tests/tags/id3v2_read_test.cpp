/*
 * Tests ReadId3v2, which finds an ID3v2 tag at the start of a file, checks its 10-byte header and
 * walks its frames to fill all twelve record fields. The same tests also cover ParseId3v2Header,
 * ReadFrameText on raw tag bytes, and ResolveGenreText. Tags are built with the Tag, Frame22,
 * Frame23, Frame24 and Latin helpers and put in front of filler audio in a MemoryFile. The cases
 * cover header validity, text encodings and the legacy code page, comment and URL frames, and the
 * frame walk for versions 2.2 to 2.4: sizes, unsynchronisation, extended headers, flags, padding
 * and damaged frames.
 */
#include "tags/id3v2_read.h"

#include <gtest/gtest.h>

#include "platform/file.h"
#include "support/memory_file.h"
#include "tags/tag_bytes.h"
#include "tags/tag_edits.h"
#include "text/encoding.h"

namespace {

using namespace tags;
using namespace tagtest;

// The audio after the tag shows that the reader stops at the tag's end.
TagRecord ReadTag(const std::string& tag, bool* found = nullptr) {
  MemoryFile file(tag + Audio(2000));
  TagRecord record;
  bool ok = ReadId3v2(file, record, kGbk);
  if (found) *found = ok;
  return record;
}

// Builds a version 2.3 tag whose only frame is a title with the given content bytes.
std::string Title23(std::string_view content) {
  return Tag(3, Frame23("TIT2", content), 64);
}

// ---- Legacy code pages

// Text marked ISO-8859-1 (titles, comments, genres) is read in the legacy code page;
// UTF-16 text reads the same in every one.
TEST(Id3v2LegacyTest, CodePageDecidesOnlyIso88591Text) {
  // Bytes is the text in Page, and Utf8 is the expected decoded form.
  struct Case {
    text::LegacyCodePage Page;
    std::string Bytes;
    const char* Utf8;
  };
  const Case cases[] = {
      {text::LegacyCodePage::Gbk, "\xC7\xE7\xCC\xEC\x83\x36\x84\x33", "晴天한"},
      {text::LegacyCodePage::Big5, "\xA9\x50\xAA\x4E\xAD\xDB", "周杰倫"},
      {text::LegacyCodePage::ShiftJis, "\x89\x46\x91\xBD\x93\x63\x83\x71\x83\x4A\x83\x8B",
       "宇多田ヒカル"},
      {text::LegacyCodePage::Western, "Caf\xE9 del Mar", "Café del Mar"},
  };
  const std::u16string unicode = u"한😀 周杰伦 Song";
  // Title, comment and genre are marked ISO-8859-1 and so are decoded in the page. The artist is
  // UTF-16 and must come out the same for every page. The genre reference "(13)" resolves to
  // "Pop", so the genre reads as "Pop/" followed by the text.
  for (const Case& c : cases) {
    MemoryFile file(Tag(3, Frame23("TIT2", Latin(c.Bytes)) + Frame23("TPE1", Utf16Text(unicode)) +
                               Frame23("COMM", Latin("eng" + std::string(1, '\0') + c.Bytes)) +
                               Frame23("TCON", Latin("(13)" + c.Bytes))) +
                    Audio(500));
    TagRecord record;
    ASSERT_TRUE(ReadId3v2(file, record, c.Page));
    const std::string expected = text::Literal(c.Utf8);
    EXPECT_EQ(record.Title, expected) << c.Utf8;
    EXPECT_EQ(record.Comment, expected) << c.Utf8;
    EXPECT_EQ(record.Genre, "Pop/" + expected) << c.Utf8;
    // The artist is compared as UTF-16 because record fields hold the internal form, not UTF-8.
    EXPECT_EQ(text::ToUtf16(record.Artist), unicode) << c.Utf8;
  }
}

// ---- Header

TEST(Id3v2HeaderTest, Validity) {
  // The header is "ID3", major version, revision, flags and four size bytes. Each rejected case
  // has 0xFF in the version or flags, a size byte with its top bit set, or a lower-case marker.
  auto header = [](std::string bytes) {
    MemoryFile file(bytes + Audio(100));
    TagRecord record;
    return ReadId3v2(file, record, kGbk);
  };
  EXPECT_TRUE(header(Bytes({'I', 'D', '3', 3, 0, 0, 0, 0, 7, 0x76})));
  EXPECT_FALSE(header(Bytes({'I', 'D', '3', 3, 0, 0, 0, 0, 0x80, 0})));
  EXPECT_FALSE(header(Bytes({'I', 'D', '3', 3, 0, 0, 0xFF, 0, 0, 0})));
  EXPECT_FALSE(header(Bytes({'I', 'D', '3', 3, 0, 0xFF, 0, 0, 0, 0})));
  EXPECT_FALSE(header(Bytes({'I', 'D', '3', 3, 0, 0xFF, 0, 0, 0, 0})));
  EXPECT_FALSE(header(Bytes({'I', 'D', '3', 0xFF, 0, 0, 0, 0, 0, 0})));
  EXPECT_TRUE(header(Bytes({'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0})));
  EXPECT_TRUE(header(Bytes({'I', 'D', '3', 2, 0, 0, 0, 0, 0, 0})));
  EXPECT_FALSE(header(Bytes({'i', 'd', '3', 3, 0, 0, 0, 0, 0, 0})));
  TagRecord record;
  // Four bytes cannot hold a 10-byte header.
  MemoryFile shortFile("ID3\x03");
  EXPECT_FALSE(ReadId3v2(shortFile, record, kGbk));
  MemoryFile closed(Tag(3, ""));
  closed.SetOpen(false);
  EXPECT_FALSE(ReadId3v2(closed, record, kGbk));
}

TEST(Id3v2HeaderTest, TagLengthFromTheSyncsafeSize) {
  struct Case {
    std::string Size;
    std::int64_t Length;  // header included
  };
  // Length is the syncsafe size plus the 10-byte header. Each size byte carries 7 bits, so
  // 0,0,7,0x76 is 7 * 128 + 118 = 1014, and with the header 1024.
  const Case cases[] = {
      {Bytes({0, 0, 7, 0x76}), 1024},
      {Bytes({0, 1, 0, 0}), 16394},
      {Bytes({0x7F, 0x7F, 0x7F, 0x7F}), (1 << 28) - 1 + 10},
  };
  for (const Case& c : cases) {
    auto header = ParseId3v2Header("ID3" + Bytes({3, 0, 0}) + c.Size);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->Length(), c.Length);
  }
}

// With no header, the read fails and the record keeps "kept".
TEST(Id3v2ReadTest, NoHeaderLeavesTheRecordUntouched) {
  TagRecord record;
  record.Title = "kept";
  MemoryFile file(Audio(3000));
  EXPECT_FALSE(ReadId3v2(file, record, kGbk));
  EXPECT_EQ(record.Title, "kept");
}

// A found tag resets all twelve fields even when it has no frames, unlike an ID3v1 read.
TEST(Id3v2ReadTest, TagWithoutFramesEmptiesAllTwelveFields) {
  TagRecord record;
  record.Title = record.Artist = record.Album = record.Track = record.Year = record.Genre =
      record.Comment = record.Composer = record.OriginalArtist = record.Rights = record.Url =
          record.Encoder = "old";
  MemoryFile file(Tag(3, "", 100) + Audio(100));
  ASSERT_TRUE(ReadId3v2(file, record, kGbk));
  EXPECT_EQ(record, TagRecord{});
}

// ---- Text frames and encodings

TEST(Id3v2ReadTest, PlainTextFrames) {
  // A trailing terminator is dropped, and a frame holding only its encoding byte, or nothing at
  // all, gives empty text.
  EXPECT_EQ(ReadTag(Title23(Bytes({0}) + "Song" + Bytes({0}))).Title, "Song");
  EXPECT_EQ(ReadTag(Title23(Bytes({0}))).Title, "");
  EXPECT_EQ(ReadTag(Title23("")).Title, "");
  // Encoding 0 keeps its bytes as GBK.
  EXPECT_EQ(ReadTag(Title23(Latin("\xB8\xE8\xC3\xFB"))).Title, "\xB8\xE8\xC3\xFB");
}

// The byte-order mark chooses the byte order, and the result is converted to the internal
// double-byte form.
TEST(Id3v2ReadTest, Utf16WithByteOrderMarks) {
  EXPECT_EQ(ReadTag(Title23(Bytes({1, 0xFE, 0xFF, 0, 'A', 0, 'B'}))).Title, "AB");
  EXPECT_EQ(ReadTag(Title23(Bytes({1, 0xFF, 0xFE, 'A', 0, 'B', 0, 0, 0}))).Title, "AB");
  // 歌 U+6B4C little-endian -> GBK B8 E8.
  EXPECT_EQ(ReadTag(Title23(Bytes({1, 0xFF, 0xFE, 0x4C, 0x6B}))).Title, "\xB8\xE8");
  // Without a byte-order mark the text is taken as little-endian, not cut.
  EXPECT_EQ(ReadTag(Title23(Bytes({1, 'A', 0, 'B', 0}))).Title, "AB");
  // A character outside the BMP (U+1F600) survives as GB18030.
  EXPECT_EQ(ReadTag(Title23(Bytes({1, 0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}))).Title,
            "\x94\x39\xFC\x36");
  // An unpaired surrogate does not fail the read.
  EXPECT_FALSE(ReadTag(Title23(Bytes({1, 0xFF, 0xFE, 0x3D, 0xD8, 'A', 0}))).Title.empty());
}

TEST(Id3v2ReadTest, Utf16BigEndianAndUtf8) {
  // Encoding 2 is UTF-16 big-endian without a mark, and encoding 3 is UTF-8; both convert to the
  // same internal bytes as the little-endian case above.
  EXPECT_EQ(ReadTag(Title23(Bytes({2, 0x6B, 0x4C, 0, 'x'}))).Title, "\xB8\xE8x");
  EXPECT_EQ(ReadTag(Title23(Bytes({3}) + "\xE6\xAD\x8C" + "x")).Title, "\xB8\xE8x");
  // Invalid UTF-8 does not fail the read.
  EXPECT_FALSE(ReadTag(Title23(Bytes({3, 0xC3, 'x'}))).Title.empty());
}

TEST(Id3v2ReadTest, SeveralStringsAreJoinedWithSlash) {
  // Strings are split at terminators in the frame's own encoding. Each UTF-16 string may carry its
  // own byte-order mark, and a final terminator adds no empty string.
  EXPECT_EQ(ReadTag(Title23(Latin(std::string("a\0b\0", 4)))).Title, "a/b");
  EXPECT_EQ(ReadTag(Title23(Bytes({1, 0xFF, 0xFE, 'a', 0, 0, 0, 0xFE, 0xFF, 0, 'b'}))).Title,
            "a/b");
  EXPECT_EQ(ReadTag(Title23(Bytes({3, 'a', 0, 'b', 0, 0}))).Title, "a/b");
}

TEST(Id3v2ReadTest, Comments) {
  // The COMM content is an encoding byte, a three-letter language, a terminated description, then
  // the text.
  auto comment = [](std::string content) {
    return ReadTag(Tag(3, Frame23("COMM", content))).Comment;
  };
  EXPECT_EQ(comment(Bytes({0}) + "eng" + Bytes({0}) + "Nice"), "Nice");
  EXPECT_EQ(comment(Bytes({1}) + "eng" + Bytes({0xFF, 0xFE, 0, 0, 0xFF, 0xFE, 'N', 0, 'i', 0})),
            "Ni");
  EXPECT_EQ(comment(Bytes({3}) + "chi" + Bytes({0}) + "\xE6\xAD\x8C"), "\xB8\xE8");
  // Content too short for the language gives an empty comment.
  EXPECT_EQ(comment(Bytes({0}) + "en"), "");
  // A description without its terminator is taken for the comment.
  EXPECT_EQ(comment(Bytes({0}) + "eng" + "Nice"), "Nice");
  // A sole comment with a description is the comment too: other players show it.
  EXPECT_EQ(comment(Bytes({0}) + "eng" + "d" + Bytes({0}) + "Nice"), "Nice");
  EXPECT_EQ(comment(Bytes({1}) + "eng" + Bytes({0xFF, 0xFE, 'd', 0, 0, 0, 0xFF, 0xFE, 'N', 0})),
            "N");
}

// Builds a COMM frame in encoding 0 whose description is followed by a single zero byte.
std::string Comm(std::string_view language, std::string_view description, std::string_view text) {
  return Frame23("COMM", Bytes({0}) + std::string(language) + std::string(description) +
                             Bytes({0}) + std::string(text));
}

// The comment without a description (one with a language first), else the first one
// with a description that is not a player's private data.
TEST(Id3v2ReadTest, TheCommentIsTheFirstWithoutDescriptionAndWithALanguage) {
  struct Case {
    std::string Frames, Comment;
  };
  // The player-data descriptions here are passed over wherever they sit. A real language is
  // preferred over "XXX", but with only "XXX" and "xxx" the first wins. Player data alone gives an
  // empty comment.
  const Case cases[] = {
      // iTunes puts machine data into described comments, often before the real one.
      {Comm("eng", "iTunNORM", " 0000044E 00000D6D") + Comm("eng", "", "Real") +
           Comm("eng", "iTunSMPB", " 00000000"),
       "Real"},
      {Comm("XXX", "", "Unknown language") + Comm("eng", "", "English"), "English"},
      {Comm("XXX", "", "Unknown language") + Comm("xxx", "", "second"), "Unknown language"},
      {Comm("chi", "", "\xD6\xD0") + Comm("eng", "", "English"), "\xD6\xD0"},
      {Comm("eng", "iTunPGAP", "0"), ""},
      {Comm("eng", "desc", "Described") + Comm("eng", "", "Plain"), "Plain"},
      {Comm("eng", "iTunNORM", " 0000044E") + Comm("eng", "desc", "Described") +
           Comm("eng", "other", "Second"),
       "Described"},
      {Comm("eng", "iTunes_CDDB_IDs", "11+AB") + Comm("chi", "\xC3\xE8\xCA\xF6", "\xD6\xD0"),
       "\xD6\xD0"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadTag(Tag(3, c.Frames)).Comment, c.Comment) << c.Comment;
}

TEST(Id3v2ReadTest, UserUrls) {
  // The WXXX content is an encoding byte, a description terminated in that encoding, then the URL.
  auto url = [](std::string content) { return ReadTag(Tag(3, Frame23("WXXX", content))).Url; };
  EXPECT_EQ(url(Bytes({0}) + "x" + Bytes({0}) + "abc"), "abc");
  EXPECT_EQ(url(Bytes({0, 0}) + "http://a/"), "http://a/");
  // The URL is Latin-1 even in a UTF-16 frame: no description joined to it.
  EXPECT_EQ(url(Bytes({1, 0xFF, 0xFE, 'd', 0, 0, 0}) + "abc"), "abc");
  // A URL stored as UTF-16 with its own byte-order mark is still decoded as UTF-16.
  EXPECT_EQ(url(Bytes({1, 0xFF, 0xFE, 0, 0, 0xFF, 0xFE, 'a', 0, 'b', 0})), "ab");
}

TEST(Id3v2ReadTest, AllTwelveFrames) {
  // The track "3/9" is kept whole. "(17)Rock" becomes "Rock", because a refinement equal to the
  // referenced name is not repeated.
  std::string body = Frame23("TIT2", Latin("Title")) + Frame23("TPE1", Latin("Artist")) +
                     Frame23("TALB", Latin("Album")) + Frame23("TYER", Latin("1999")) +
                     Frame23("TRCK", Latin("3/9")) + Frame23("TCON", Latin("(17)Rock")) +
                     Frame23("COMM", Bytes({0}) + "eng" + Bytes({0}) + "Comment") +
                     Frame23("TOPE", Latin("Orig")) + Frame23("TCOP", Latin("Rights")) +
                     Frame23("TCOM", Latin("Composer")) +
                     Frame23("WXXX", Bytes({0, 0}) + "http://u/") + Frame23("TENC", Latin("Enc"));
  bool found = false;
  TagRecord r = ReadTag(Tag(3, body, 100), &found);
  ASSERT_TRUE(found);
  EXPECT_EQ(r.Title, "Title");
  EXPECT_EQ(r.Artist, "Artist");
  EXPECT_EQ(r.Album, "Album");
  EXPECT_EQ(r.Year, "1999");
  EXPECT_EQ(r.Track, "3/9");
  EXPECT_EQ(r.Genre, "Rock");
  EXPECT_EQ(r.Comment, "Comment");
  EXPECT_EQ(r.OriginalArtist, "Orig");
  EXPECT_EQ(r.Rights, "Rights");
  EXPECT_EQ(r.Composer, "Composer");
  EXPECT_EQ(r.Url, "http://u/");
  EXPECT_EQ(r.Encoder, "Enc");
}

// ---- The frame walk

TEST(Id3v2WalkTest, IdentifierInsideAnotherFrameIsNotAFrame) {
  // The comment text contains "TIT2" and a size, but the walk jumps from frame to frame by the
  // declared sizes, so those bytes are never taken as a frame header.
  std::string comm = Bytes({0}) + "eng" + Bytes({0}) + "see TIT2" + BigEndian(3) + "xx" + "zzz";
  std::string tag = Tag(3, Frame23("COMM", comm) + Frame23("TIT2", Latin("Real")));
  TagRecord r = ReadTag(tag);
  EXPECT_EQ(r.Title, "Real");
  EXPECT_EQ(ReadFrameText(tag, "TIT2", kGbk), "Real");
}

TEST(Id3v2WalkTest, FirstFrameOfAnIdentifierCounts) {
  // A later frame with the same identifier does not replace the first one.
  TagRecord r = ReadTag(Tag(3, Frame23("TIT2", Latin("One")) + Frame23("TIT2", Latin("Two"))));
  EXPECT_EQ(r.Title, "One");
}

TEST(Id3v2WalkTest, V23SizesArePlainAndV24SizesSyncsafe) {
  // Sizes differ between the two forms above 127. The value 300 is 00 00 01 2C plain but 00 00 02
  // 2C syncsafe (2 * 128 + 44), so reading one form as the other would lose the next frame.
  std::string longTitle(300, 't');
  EXPECT_EQ(ReadTag(Tag(3, Frame23("TIT2", Latin(longTitle)) + Frame23("TPE1", Latin("A")))).Artist,
            "A");
  TagRecord r = ReadTag(Tag(4, Frame24("TIT2", Latin(longTitle)) + Frame24("TPE1", Latin("A"))));
  EXPECT_EQ(r.Title, longTitle);
  EXPECT_EQ(r.Artist, "A");
}

TEST(Id3v2WalkTest, V24WithPlainSizesIsStillRead) {
  // Some writers put plain sizes into ID3v2.4 tags.
  std::string longTitle(300, 't');
  // Read as syncsafe, the plain bytes 00 00 01 2C give 172 instead of 300; the reader must still
  // get both frames.
  TagRecord r =
      ReadTag(Tag(4, Frame23("TIT2", Latin(longTitle)) + Frame23("TPE1", Latin("A")), 20));
  EXPECT_EQ(r.Title, longTitle);
  EXPECT_EQ(r.Artist, "A");
}

// Padding and a size past the end stop the walk; a frame with an invalid identifier
// is walked past, as mutagen and ffmpeg do.
TEST(Id3v2WalkTest, StopsAtPaddingAndGoesOnPastAnInvalidIdentifier) {
  // Twenty zero bytes count as padding, so the TPE1 frame after them is never reached.
  EXPECT_EQ(ReadTag(Tag(3, Frame23("TIT2", Latin("a")) + std::string(20, '\0') +
                               Frame23("TPE1", Latin("b"))))
                .Artist,
            "");
  // The bad identifiers are a space, lower case, a byte above 0x7F and a control byte. Each frame
  // is skipped by its size, and the walk goes on to TPE1.
  for (const char* bad : {"ti t", "tpe1", "T\xC9T2", "TI\x01T"}) {
    for (int version : {3, 4}) {
      SCOPED_TRACE(bad);
      TagRecord r = ReadTag(Tag(version, Frame23("TIT2", Latin("a")) + Frame23(bad, Latin("x")) +
                                             Frame23("TPE1", Latin("b"))));
      EXPECT_EQ(r.Title, "a");
      EXPECT_EQ(r.Artist, "b");
    }
  }
  // A size reaching past the tag ends the walk, and reads nothing beyond it.
  std::string body = Frame23("TIT2", Latin("a")) + "TPE1" + BigEndian(1000) + Bytes({0, 0}) + "zz";
  TagRecord r = ReadTag(Tag(3, body));
  EXPECT_EQ(r.Title, "a");
  EXPECT_EQ(r.Artist, "");
}

TEST(Id3v2WalkTest, SkipsTheExtendedHeader) {
  // In version 2.3 the extended header size 6 excludes its own 4 bytes: 4 + 2 flag bytes + 4
  // padding bytes = 10. In version 2.4 the syncsafe size 6 includes them: 4 + 1 + 1. Flag 0x40
  // marks an extended header.
  std::string ext23 = BigEndian(6) + Bytes({0, 0}) + BigEndian(0);
  EXPECT_EQ(ReadTag(Tag(3, ext23 + Frame23("TIT2", Latin("x")), 10, 0x40)).Title, "x");
  std::string ext24 = Syncsafe(6) + Bytes({1, 0});
  EXPECT_EQ(ReadTag(Tag(4, ext24 + Frame24("TIT2", Latin("y")), 10, 0x40)).Title, "y");
}

TEST(Id3v2WalkTest, ExtendedHeaderFlagWithoutAnExtendedHeaderIsIgnored) {
  // Some writers set the flag and write none: the frames follow the header directly.
  for (int version : {3, 4}) {
    SCOPED_TRACE(version);
    std::string frames = Frame23("TIT2", Latin("x")) + Frame23("TPE1", Latin("a"));
    EXPECT_EQ(ReadTag(Tag(version, frames, 10, 0x40)).Artist, "a");
    // A size no extended header has: taken as no extended header either.
    std::string bogus = BigEndian(5000) + frames;
    EXPECT_EQ(ReadTag(Tag(3, bogus, 0, 0x40)).Title, "");
  }
}

TEST(Id3v2WalkTest, UndoesUnsynchronisation) {
  // ID3v2.3: the whole tag after the header; FF 00 stands for FF.
  std::string title = Bytes({'a', 0xFF, 0, 'b'});  // the stored form of a, FF, b
  std::string body = "TIT2" + BigEndian(4) + Bytes({0, 0}) + Latin(title);
  // FF alone is no GBK character: the text reads as Latin-1, ÿ.
  EXPECT_EQ(ReadTag(Tag(3, body + Frame23("TPE1", Latin("c")), 0, 0x80)).Title,
            text::Literal("aÿb"));
  // ID3v2.4: per frame, and the size counts the stored bytes.
  std::string frame = "TIT2" + Syncsafe(5) + Bytes({0, 0x02}) + Latin(title);
  TagRecord r = ReadTag(Tag(4, frame + Frame24("TPE1", Latin("c"))));
  EXPECT_EQ(r.Title, text::Literal("aÿb"));
  EXPECT_EQ(r.Artist, "c");
}

TEST(Id3v2WalkTest, V24DataLengthAndGroupBytesAreSkipped) {
  // Frame flags 0x0041 add a group byte (0x40) and a syncsafe data length (0x01) before the text;
  // both are skipped.
  std::string content = Bytes({7}) + Syncsafe(5) + Latin("Song");  // group 7, length 5
  EXPECT_EQ(ReadTag(Tag(4, Frame24("TIT2", content, 0x0041))).Title, "Song");
}

TEST(Id3v2WalkTest, CompressedFramesAreSkipped) {
  // The compressed title (flag 0x0080) is not decoded and does not count as the first TIT2, so the
  // plain frame after it wins. In version 2.4, flags 0x0009 mark compression with a data length,
  // and the title stays empty.
  std::string tag =
      Tag(3, Frame23("TIT2", BigEndian(10) + "zlibdata", 0x0080) + Frame23("TIT2", Latin("Plain")));
  EXPECT_EQ(ReadTag(tag).Title, "Plain");
  EXPECT_EQ(ReadTag(Tag(4, Frame24("TIT2", Syncsafe(10) + "zz", 0x0009))).Title, "");
}

TEST(Id3v2WalkTest, ReadsId3v22Frames) {
  // Version 2.2 uses three-letter identifiers and shorter frame headers. The PIC frame matches no
  // field and is walked past.
  std::string body =
      Frame22("TT2", Latin("Title")) + Frame22("TP1", Latin("Artist")) +
      Frame22("TAL", Latin("Album")) + Frame22("TYE", Latin("1988")) + Frame22("TRK", Latin("4")) +
      Frame22("TCO", Latin("(13)")) + Frame22("COM", Bytes({0}) + "eng" + Bytes({0}) + "Cm") +
      Frame22("TCM", Latin("Cp")) + Frame22("TOA", Latin("Or")) + Frame22("TCR", Latin("Cr")) +
      Frame22("WXX", Bytes({0, 0}) + "http://x/") + Frame22("TEN", Latin("En")) +
      Frame22("PIC", Bytes({0}) + "PNG" + Bytes({3, 0}) + "img");
  TagRecord r = ReadTag(Tag(2, body, 30));
  EXPECT_EQ(r.Title, "Title");
  EXPECT_EQ(r.Artist, "Artist");
  EXPECT_EQ(r.Album, "Album");
  EXPECT_EQ(r.Year, "1988");
  EXPECT_EQ(r.Track, "4");
  EXPECT_EQ(r.Genre, "Pop");
  EXPECT_EQ(r.Comment, "Cm");
  EXPECT_EQ(r.Composer, "Cp");
  EXPECT_EQ(r.OriginalArtist, "Or");
  EXPECT_EQ(r.Rights, "Cr");
  EXPECT_EQ(r.Url, "http://x/");
  EXPECT_EQ(r.Encoder, "En");
}

TEST(Id3v2WalkTest, V24YearFromTdrc) {
  // TDRC gives its first four characters. A TYER frame takes precedence even when it comes after
  // TDRC, and a date shorter than four characters is kept as it is.
  EXPECT_EQ(ReadTag(Tag(4, Frame24("TDRC", Latin("2004-05-06")))).Year, "2004");
  EXPECT_EQ(ReadTag(Tag(4, Frame24("TDRC", Latin("2004")) + Frame24("TYER", Latin("1999")))).Year,
            "1999");
  EXPECT_EQ(ReadTag(Tag(4, Frame24("TDRC", Latin("20")))).Year, "20");
}

TEST(Id3v2WalkTest, TagLongerThanTheFileIsReadAsFarAsItGoes) {
  // The syncsafe size claims 100000 bytes, but the file ends after a TPE1 header with no content.
  // The title is still read, the truncated frame is not, and the tag counts as found.
  std::string tag = "ID3" + Bytes({3, 0, 0}) + Syncsafe(100000) + Frame23("TIT2", Latin("T")) +
                    "TPE1" + BigEndian(50);
  MemoryFile file(tag);
  TagRecord r;
  ASSERT_TRUE(ReadId3v2(file, r, kGbk));
  EXPECT_EQ(r.Title, "T");
  EXPECT_EQ(r.Artist, "");
}

TEST(Id3v2WalkTest, UnknownVersionHasNoFrames) {
  bool found = false;
  // Version 5 passes the header check, so the tag is found, but no frames are read and every field
  // is empty.
  TagRecord r = ReadTag(Tag(5, Frame23("TIT2", Latin("x"))), &found);
  EXPECT_TRUE(found);
  EXPECT_EQ(r.Title, "");
}

TEST(Id3v2ReadTest, ReadsOnlyTheFramesItNeeds) {
  // A megabyte picture before the text frames is walked over, not read.
  std::string picture = Bytes({0}) + "image/jpeg" + Bytes({0, 3, 0}) + Audio(1 << 20);
  std::string tag = Tag(3, Frame23("APIC", picture) + Frame23("TIT2", Latin("T")), 500);
  MemoryFile file(tag + Audio(100000));
  TagRecord r;
  ASSERT_TRUE(ReadId3v2(file, r, kGbk));
  EXPECT_EQ(r.Title, "T");
  EXPECT_LT(file.BytesRead(), 64 * 1024);
}

// ---- ReadFrameText

TEST(ReadFrameTextTest, WorksOnTagBytes) {
  // WOAR has no encoding byte, and TXXX joins its description and value with "/".
  std::string tag = Tag(3, Frame23("TIT2", Latin("A")) + Frame23("WOAR", "http://w/") +
                               Frame23("TXXX", Bytes({0}) + "k" + Bytes({0}) + "v"));
  EXPECT_EQ(ReadFrameText(tag, "TIT2", kGbk), "A");
  EXPECT_EQ(ReadFrameText(tag, "WOAR", kGbk), "http://w/");
  EXPECT_EQ(ReadFrameText(tag, "TXXX", kGbk), "k/v");
  EXPECT_EQ(ReadFrameText(tag, "TPE1", kGbk), "");
  EXPECT_EQ(ReadFrameText("not a tag", "TIT2", kGbk), "");
  // Fifteen bytes hold the 10-byte tag header and only half of the first frame's header, so
  // nothing is found.
  EXPECT_EQ(ReadFrameText(tag.substr(0, 15), "TIT2", kGbk), "");  // cut-off frame header
}

// ---- ResolveGenreText

TEST(ResolveGenreTextTest, Table) {
  // A numeric reference in parentheses becomes its table name, and a refinement after it is joined
  // with "/". Numbers outside the table, unbalanced parentheses, and text before a reference are
  // kept as written.
  const std::pair<std::string, std::string> cases[] = {
      {"(17)", "Rock"},
      {"(17)Rock", "Rock"},
      {"(4)Eurodisco", "Disco/Eurodisco"},  // a refinement is kept
      {"(17)(13)", "Rock/Pop"},
      {"Rock", "Rock"},
      {"17", "Rock"},  // a bare number, as ID3v2.4 stores references
      {"(RX)", "Remix"},
      {"(CR)", "Cover"},
      {"(RX)Club mix", "Remix/Club mix"},
      {"(1234)", "(1234)"},
      {"(1234)Text", "(1234)Text"},
      {"Pop (live)", "Pop (live)"},
      {"\xC1\xF7\xD0\xD0(\xB9\xFA\xD3\xEF)", "\xC1\xF7\xD0\xD0(\xB9\xFA\xD3\xEF)"},  // 流行(国语)
      {"(17)\xC1\xF7\xD0\xD0", "Rock/\xC1\xF7\xD0\xD0"},
      {"(13)\x83\x36\x84\x33\x94\x39\xFC\x36", "Pop/\x83\x36\x84\x33\x94\x39\xFC\x36"},  // 한😀
      {"((13))", "(13))"},  // "((" escapes a refinement's "("
      {"(17)((live))", "Rock/(live))"},
      {"(17", "(17"},
      {"12)", "12)"},
      {"(0)", "Blues"},
      {"(125)", "Dance Hall"},
      {"(200)", "(200)"},  // out of range: kept as text
      {"(-1)", "(-1)"},
      {"126", "126"},
      {"", ""},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(ResolveGenreText(input), expected) << input;
  }
}

TEST(ResolveGenreTextTest, EveryStringOfTheFrameIsResolved) {
  // ID3v2.4 keeps several genres as separate strings.
  EXPECT_EQ(ReadTag(Tag(4, Frame24("TCON", Bytes({0}) + "17" + Bytes({0}) + "Pop (live)"))).Genre,
            "Rock/Pop (live)");
  EXPECT_EQ(ReadTag(Tag(3, Frame23("TCON", Latin("(RX)")))).Genre, "Remix");
}

}  // namespace
