#include "tags/unicode_conversion.h"

#include <gtest/gtest.h>

#include "platform/file.h"
#include "support/memory_file.h"
#include "tags/id3v1.h"
#include "tags/id3v2_read.h"
#include "tags/id3v2_write.h"
#include "tags/tag_bytes.h"
#include "tags/tag_write.h"
#include "text/encoding.h"

namespace {

using namespace tags;
using namespace tagtest;
using text::LegacyCodePage;
using text::Literal;

UnicodeConversion Convert(MemoryFile& file, LegacyCodePage page,
                          LegacyChoice choice = LegacyChoice::Judged) {
  return ConvertTagsToUnicode(file, page, choice);
}

// A string in UTF-16 with its byte-order mark, without encoding byte or terminator.
std::string Units(std::u16string_view s) {
  return Utf16Text(s).substr(1);
}

// The frames of the tag at the start of bytes, up to the padding.
std::string FramesOf(const std::string& bytes) {
  auto header = ParseId3v2Header(bytes);
  if (!header) return {};
  std::size_t end = kId3v2HeaderSize;
  while (end + 10 <= static_cast<std::size_t>(header->Length()) && bytes[end] != '\0') {
    end += 10 + ReadBigEndian(bytes.data() + end + 4, 4);
  }
  return bytes.substr(kId3v2HeaderSize, end - kId3v2HeaderSize);
}

std::size_t TagLength(const std::string& bytes) {
  auto header = ParseId3v2Header(bytes);
  return header ? static_cast<std::size_t>(header->Length()) : 0;
}

const std::string kZero(1, '\0');
const std::string kPicture = Bytes({0x89, 'P', 'N', 'G', 0, 0xFF, 0xFE, 0x80, 0x9C});

struct LegacyText {
  LegacyCodePage Page;
  std::string Bytes;
  std::u16string Unicode;
};
const LegacyText kTexts[] = {
    {LegacyCodePage::Gbk, "\xC7\xE7\xCC\xEC\x83\x36\x84\x33", u"晴天한"},
    {LegacyCodePage::Big5, "\xA9\x50\xAA\x4E\xAD\xDB", u"周杰倫"},
    {LegacyCodePage::ShiftJis, "\x89\x46\x91\xBD\x93\x63\x83\x71\x83\x4A\x83\x8B", u"宇多田ヒカル"},
};

// Every string of a frame marked ISO-8859-1 that holds legacy text becomes UTF-16, each
// with its byte-order mark, an empty description's too (ffmpeg drops a frame without);
// ASCII frames, UTF-16 frames, the audio and the ID3v1 block stay byte for byte, and a
// second conversion changes nothing.
TEST(UnicodeConversionTest, LegacyFramesBecomeUtf16AndNothingElseChanges) {
  const std::string unicodeArtist = Frame23("TPE1", Utf16Text(u"한😀 周杰伦"));
  const std::string asciiAlbum = Frame23("TALB", Latin("Ye Hui Mei"));
  const std::string tail = Audio(3000) + Id3v1("\xC7\xE7\xCC\xEC");
  for (const LegacyText& t : kTexts) {
    const std::string& b = t.Bytes;
    const std::string old =
        Frame23("TIT2", Latin(b)) + unicodeArtist + asciiAlbum +
        Frame23("COMM", Latin("chi" + kZero + b)) + Frame23("TXXX", Latin("note" + kZero + b)) +
        Frame23("APIC", Latin("image/png" + kZero + "\x03" + b + kZero + kPicture)) +
        Frame23("WXXX", Latin(b + kZero + "http://a/"));
    MemoryFile file(Tag(3, old) + tail);
    ASSERT_EQ(Convert(file, t.Page), UnicodeConversion::Converted);

    const std::string u = Units(t.Unicode);
    const std::string terminator(2, '\0');
    const std::string expected =
        Frame23("TIT2", Bytes({1}) + u) + unicodeArtist + asciiAlbum +
        Frame23("COMM", Bytes({1}) + "chi" + Units(u"") + terminator + u) +
        Frame23("TXXX", Bytes({1}) + Units(u"note") + terminator + u) +
        Frame23("APIC", Bytes({1}) + "image/png" + kZero + "\x03" + u + terminator + kPicture) +
        Frame23("WXXX", Bytes({1}) + u + terminator + "http://a/");
    const std::string once = file.Bytes();
    EXPECT_EQ(FramesOf(once), expected);
    EXPECT_EQ(once.substr(TagLength(once)), tail);

    // UTF-16 now, so any code page reads it the same.
    TagRecord record;
    ASSERT_TRUE(ReadId3v2(file, record, LegacyCodePage::Western));
    EXPECT_EQ(text::ToUtf16(record.Title), t.Unicode);
    EXPECT_EQ(text::ToUtf16(record.Comment), t.Unicode);

    EXPECT_EQ(Convert(file, t.Page), UnicodeConversion::Unneeded);
    EXPECT_EQ(file.Bytes(), once);
  }
}

TEST(UnicodeConversionTest, NothingToConvertLeavesTheFileAlone) {
  const std::string audio = Audio(2000);
  const std::string gbkV1 = Id3v1("\xC7\xE7\xCC\xEC", "\xD6\xDC\xBD\xDC\xC2\xD7");
  const std::pair<const char*, std::string> cases[] = {
      {"no tag", audio},
      {"ASCII marked ISO-8859-1", Tag(3, Frame23("TIT2", Latin("Song"))) + audio},
      {"UTF-16 only", Tag(3, Frame23("TIT2", Utf16Text(u"한😀 晴天"))) + audio},
      {"ASCII ID3v1 only", audio + Id3v1("Song", "Artist", "Album", "2003", "", 0, 3, 13)},
      // Players show the ID3v2 fields; the ID3v1 tag behind them is not theirs to show.
      {"ID3v2 fields before a GBK ID3v1", Tag(3, Frame23("TIT2", Latin("Song"))) + audio + gbkV1},
      {"text of no field", Tag(3, Frame23("MCDI", "\xC7\xE7\xCC\xEC")) + audio},
  };
  for (const auto& [name, bytes] : cases) {
    MemoryFile file(bytes);
    EXPECT_EQ(Convert(file, LegacyCodePage::Gbk), UnicodeConversion::Unneeded) << name;
    EXPECT_EQ(file.Bytes(), bytes) << name;
  }
}

// A file with only an ID3v1 tag gets an ID3v2 tag of its fields in Unicode; the ID3v1
// tag stays as it was. So does a file whose ID3v2 tag shows none of them.
TEST(UnicodeConversionTest, Id3v1FieldsGoIntoId3v2) {
  const std::string audio = Audio(2000);
  struct Case {
    const char* Name;
    LegacyCodePage Page;
    std::string Before;  // ID3v2 tag before the audio, or nothing
    std::string Title, Artist;
    std::u16string TitleText, ArtistText;
  };
  const Case cases[] = {
      {"GBK", LegacyCodePage::Gbk, "", "\xC7\xE7\xCC\xEC", "\xD6\xDC\xBD\xDC\xC2\xD7", u"晴天",
       u"周杰伦"},
      {"Big5", LegacyCodePage::Big5, "", "\xB4\xB8\xA4\xD1", "\xA9\x50\xAA\x4E\xAD\xDB", u"晴天",
       u"周杰倫"},
      {"empty ID3v2 tag", LegacyCodePage::Gbk, Tag(3, Frame23("TENC", Latin("LAME")), 600),
       "\xC7\xE7\xCC\xEC", "Jay", u"晴天", u"Jay"},
  };
  for (const Case& c : cases) {
    const std::string v1 = Id3v1(c.Title, c.Artist, "", "2003", "", 0, 3, 13);
    MemoryFile file(c.Before + audio + v1);
    ASSERT_EQ(Convert(file, c.Page), UnicodeConversion::Converted) << c.Name;
    const std::string once = file.Bytes();
    EXPECT_EQ(once.substr(TagLength(once)), audio + v1) << c.Name;
    std::string frames = c.Before.empty() ? "" : Frame23("TENC", Latin("LAME"));
    frames += Frame23("TIT2", Utf16Text(c.TitleText)) +
              Frame23("TPE1", c.ArtistText == u"Jay" ? Latin("Jay") : Utf16Text(c.ArtistText)) +
              Frame23("TYER", Latin("2003")) + Frame23("TRCK", Latin("3")) +
              Frame23("TCON", Latin("(13)Pop"));
    EXPECT_EQ(FramesOf(once), frames) << c.Name;
    // The old tag had room: only the tag region changed.
    if (!c.Before.empty()) {
      EXPECT_EQ(TagLength(once), c.Before.size()) << c.Name;
    }

    TagRecord v2;
    ASSERT_TRUE(ReadId3v2(file, v2, LegacyCodePage::Western));
    EXPECT_EQ(text::ToUtf16(v2.Title), c.TitleText) << c.Name;
    EXPECT_EQ(v2.Genre, "Pop") << c.Name;
    EXPECT_EQ(Convert(file, c.Page), UnicodeConversion::Unneeded) << c.Name;
    EXPECT_EQ(file.Bytes(), once) << c.Name;
  }
}

TEST(UnicodeConversionTest, FailuresLeaveTheFileAsItWas) {
  const std::string audio = Audio(2000);
  const std::string gbkTitle = Tag(3, Frame23("TIT2", Latin("\xC7\xE7\xCC\xEC")));
  struct Case {
    const char* Name;
    std::string Bytes;
    LegacyCodePage Page;
    UnicodeConversion Result;
    bool FailWrites;
  };
  const Case cases[] = {
      // Taken as GBK on request, a character cut short at the end is no reason to
      // drop its byte: the conversion fails.
      {"GBK cut short", Tag(3, Frame23("TIT2", Latin("\xC7\xE7\xCC"))) + audio, LegacyCodePage::Gbk,
       UnicodeConversion::NotText, false},
      {"Big5 lead byte without trail", audio + Id3v1("\xA4 b\xA4"), LegacyCodePage::Big5,
       UnicodeConversion::NotText, false},
      {"size past the end", Tag(3, Frame23("TIT2", Latin("\xC7\xE7")), 9000).substr(0, 200),
       LegacyCodePage::Gbk, UnicodeConversion::DamagedTag, false},
      {"write fails", gbkTitle + audio, LegacyCodePage::Gbk, UnicodeConversion::Failed, true},
  };
  for (const Case& c : cases) {
    MemoryFile file(c.Bytes);
    if (c.FailWrites) file.FailWritesAfter(0);
    EXPECT_EQ(Convert(file, c.Page, LegacyChoice::Legacy), c.Result) << c.Name;
    EXPECT_EQ(file.Bytes(), c.Bytes) << c.Name;
  }
  MemoryFile closed(gbkTitle + audio);
  closed.SetOpen(false);
  EXPECT_EQ(Convert(closed, LegacyCodePage::Gbk), UnicodeConversion::Failed);
}

// A mixed library: each file converted by what its text is. GBK becomes Unicode,
// Western text stays as it is, and text that could be either waits for the user
// (需确认) unless the legacy code page is chosen for it; Western text is never taken
// for legacy text.
TEST(UnicodeConversionTest, EachFileByWhatItsTextIs) {
  const std::string audio = Audio(1000);
  struct Case {
    const char* Name;
    LegacyCodePage Page;
    std::string Title;  // marked ISO-8859-1
    UnicodeConversion Judged, Legacy;
    std::u16string ReadAfter;  // the title after the judged conversion
  };
  const Case cases[] = {
      {"GBK", LegacyCodePage::Gbk, "\xC7\xE7\xCC\xEC", UnicodeConversion::Converted,
       UnicodeConversion::Converted, u"晴天"},
      {"Big5", LegacyCodePage::Big5, "\xA9\x50\xAA\x4E\xAD\xDB", UnicodeConversion::Converted,
       UnicodeConversion::Converted, u"周杰倫"},
      {"Latin-1 umlauts", LegacyCodePage::Gbk,
       "M\xF6tley Cr\xFC"
       "e",
       UnicodeConversion::Unneeded, UnicodeConversion::Unneeded, u"Mötley Crüe"},
      {"Latin-1 last byte a GBK lead", LegacyCodePage::Gbk, "Beyonc\xE9",
       UnicodeConversion::Unneeded, UnicodeConversion::Unneeded, u"Beyoncé"},
      {"Latin-1 acute", LegacyCodePage::Gbk, "Sigur R\xF3s - Hopp\xEDpolla",
       UnicodeConversion::Unneeded, UnicodeConversion::Unneeded, u"Sigur Rós - Hoppípolla"},
      {"Latin-1 in Big5", LegacyCodePage::Big5, "Caf\xE9", UnicodeConversion::Unneeded,
       UnicodeConversion::Unneeded, u"Café"},
      {"Western code page", LegacyCodePage::Western, "Caf\xE9 \x80", UnicodeConversion::Unneeded,
       UnicodeConversion::Unneeded, u"Café €"},
      // ç ã beside letters, or the GBK character E7 E3: either reading is plausible.
      {"either", LegacyCodePage::Gbk, "a\xE7\xE3o", UnicodeConversion::NeedsConfirm,
       UnicodeConversion::Converted, u"ação"},
      // Neither: a GBK character cut short, three non-ASCII bytes in a row.
      {"neither", LegacyCodePage::Gbk, "\xC7\xE7\xCC", UnicodeConversion::NeedsConfirm,
       UnicodeConversion::NotText, u"ÇçÌ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string bytes = Tag(3, Frame23("TIT2", Latin(c.Title))) + audio;
    MemoryFile judged(bytes);
    EXPECT_EQ(Convert(judged, c.Page), c.Judged);
    if (c.Judged != UnicodeConversion::Converted) {
      EXPECT_EQ(judged.Bytes(), bytes);
    }
    TagRecord record;
    ASSERT_TRUE(ReadId3v2(judged, record, c.Page));
    EXPECT_EQ(text::ToUtf16(record.Title), c.ReadAfter);
    MemoryFile legacy(bytes);
    EXPECT_EQ(Convert(legacy, c.Page, LegacyChoice::Legacy), c.Legacy);
    if (c.Legacy != UnicodeConversion::Converted) {
      EXPECT_EQ(legacy.Bytes(), bytes);
    }
  }
}

// A converted frame keeps its flags and group byte; a compressed one is read, and
// when it holds legacy text it is stored plain; one that cannot be inflated stays as
// it is.
TEST(UnicodeConversionTest, FrameFlagsSurvive) {
  const std::string compressed = Frame23("TPE1", BigEndian(9) + "\x78\x9C\xC7\xE7", 0x0080);
  MemoryFile file(Tag(3, Frame23("TIT2", "\x05" + Latin("\xC7\xE7\xCC\xEC"), 0x2020) + compressed) +
                  Audio(500));
  ASSERT_EQ(Convert(file, LegacyCodePage::Gbk), UnicodeConversion::Converted);
  EXPECT_EQ(FramesOf(file.Bytes()),
            Frame23("TIT2", "\x05" + Utf16Text(u"晴天"), 0x2020) + compressed);

  // zlib of 00 C7 E7 CC EC (晴天 in GBK), 5 bytes inflated.
  const std::string gbk("\x78\x9C\x63\x38\xFE\xFC\xCC\x1B\x00\x08\x5A\x03\x67", 13);
  MemoryFile inflated(Tag(3, Frame23("TALB", BigEndian(5) + gbk, 0x0080)) + Audio(500));
  ASSERT_EQ(Convert(inflated, LegacyCodePage::Gbk), UnicodeConversion::Converted);
  EXPECT_EQ(FramesOf(inflated.Bytes()), Frame23("TALB", Utf16Text(u"晴天")));
}

}  // namespace
