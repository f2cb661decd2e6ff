/*
 * Drives the tag editor model through the calls the window and the command line make: start a
 * model, fill it from tags read once with ReadTagsInto or OpenTagEditor, edit boxes or copy
 * between versions, then call UpdateTags. Most cases build an MP3 in a MemoryFile from the Tag,
 * Frame23, Id3v1 and Audio helpers, so the bytes after an update can be compared exactly. Each
 * version has two switches: the V1On or V2On tick and the ChangedV1 or ChangedV2 flag. Together
 * these decide whether UpdateTags writes, removes or leaves that tag. The FileTags from the first
 * read are passed to UpdateTags so that it need not read the file again.
 */
#include "core/tag_editor_model.h"

#include <gtest/gtest.h>

#include "platform/file.h"
#include "support/memory_file.h"
#include "support/temp_dir.h"
#include "tags/file_tags.h"
#include "tags/genres.h"
#include "tags/id3v1.h"
#include "tags/id3v2_read.h"
#include "tags/tag_bytes.h"
#include "tags/tag_edits.h"
#include "tags/tag_write.h"
#include "text/encoding.h"

namespace {

using namespace core;
using namespace tags;
using namespace tagtest;

// The URL a new model starts with; tests check that it lasts only where no ID3v2 tag replaced the
// boxes.
const std::string kHome = "https://corvane.org/";
const std::string kZhong = "\xD6\xD0";  // a double-byte character

// A model as the window starts it: empty boxes but the URL.
TagEditorModel StartingModel() {
  TagEditorModel model;
  model.V2.Url = kHome;
  return model;
}

// The file's tags, read once for the model and the update, as the command line does.
FileTags ReadOnce(MemoryFile& file) {
  // EXPECT rather than ASSERT, because this helper returns a value; a failed read gives empty
  // FileTags, and the test then fails on its own checks.
  std::optional<FileTags> read = ReadFileTags(file);
  EXPECT_TRUE(read.has_value());
  return read.value_or(FileTags{});
}

TagEditorModel Opened(const std::string& bytes) {
  MemoryFile file(bytes);
  TagEditorModel model = StartingModel();
  ReadTagsInto(ReadOnce(file), kGbk, model);
  return model;
}

// A version 3 tag with title, artist, a numeric genre and a PRIV frame that the editor has no box
// for.
std::string V2Tag() {
  return Tag(3,
             Frame23("TIT2", Latin("Song")) + Frame23("TPE1", Latin("Band")) +
                 Frame23("TCON", Latin("(17)")) + Frame23("PRIV", "owner\0data"),
             100);
}

TEST(OpenTagEditorTest, FillsWhatTheFileHas) {
  struct Case {
    const char* Name;
    std::string Bytes;
    bool V1, V2;
  };
  // Title "Title", artist "Artist", year "1999", track 5 and genre byte 17, which the checks below
  // read back.
  const std::string v1 = Id3v1("Title", "Artist", "", "1999", "", 0, 5, 17);
  const Case cases[] = {
      {"both", V2Tag() + Audio(500) + v1, true, true},
      {"ID3v1 only", Audio(500) + v1, true, false},
      {"ID3v2 only", V2Tag() + Audio(500), false, true},
      {"none", Audio(500), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TagEditorModel model = Opened(c.Bytes);
    EXPECT_EQ(model.V1On, c.V1);
    EXPECT_EQ(model.V2On, c.V2);
    EXPECT_EQ(model.FoundV1, c.V1);
    EXPECT_EQ(model.FoundV2, c.V2);
    // Filling the model from the file is no edit.
    EXPECT_FALSE(model.ChangedV1);
    EXPECT_FALSE(model.ChangedV2);
    EXPECT_EQ(model.V1.Title, c.V1 ? "Title" : "");
    EXPECT_EQ(model.V1.Track, c.V1 ? "5" : "");
    // Without an ID3v1 tag no genre item is chosen, which is -1.
    EXPECT_EQ(model.V1Genre, c.V1 ? 17 : -1);
    EXPECT_EQ(model.V2.Title, c.V2 ? "Song" : "");
    // The file's genre text stands in the box.
    EXPECT_EQ(model.V2.Genre, c.V2 ? "Rock" : "");
    EXPECT_EQ(model.OpenedV2.Title, c.V2 ? "Song" : "");
    // The starting URL stays only where there is no ID3v2 tag to fill the box.
    EXPECT_EQ(model.V2.Url, c.V2 ? "" : kHome);
  }
}

TEST(OpenTagEditorTest, EveryGenreByteIsKept) {
  // Bytes the genre list has no name for (another program's later genres) too.
  for (int byte : {17, 0, 28, 126, 200, 255}) {
    SCOPED_TRACE(byte);
    TagEditorModel model = Opened(Audio(300) + Id3v1("t", "", "", "", "", 0, 0, byte));
    EXPECT_EQ(model.V1Genre, byte);
  }
}

TEST(OpenTagEditorTest, ChangeFlagsBelongToOneOpening) {
  TempDir dir;
  std::string path = dir.Write("plain.mp3", Audio(400));
  TagEditorModel model = StartingModel();
  // Opening another file must reset these, or the update would write tags the user never edited.
  model.ChangedV1 = model.ChangedV2 = true;  // left over from editing another file
  ASSERT_TRUE(OpenTagEditor(path, kGbk, model));
  EXPECT_EQ(model.FilePath, path);
  EXPECT_FALSE(model.ChangedV1);
  EXPECT_FALSE(model.ChangedV2);
  // Ticking ID3v1 without typing is no change, so the update writes nothing.
  model.V1On = true;
  UpdateResult result = UpdateTags(model);
  EXPECT_EQ(result.V1, TagUpdate::Untouched);
  EXPECT_EQ(dir.Read("plain.mp3"), Audio(400));
}

// The editor reads in the code page it opens with and writes ID3v1 back in it, so a
// Big5 tag stays Big5 and an unchanged ID3v2 frame stays as it was.
TEST(OpenTagEditorTest, ReadsAndWritesBackInItsCodePage) {
  TempDir dir;
  const std::string big5Artist = "\xA9\x50\xAA\x4E\xAD\xDB";  // 周杰倫
  const std::string v2 =
      Tag(3, Frame23("TPE1", Latin(big5Artist)) + Frame23("TIT2", Latin("x")), 200);
  std::string path = dir.Write("big5.mp3", v2 + Audio(400) + Id3v1("\xB4\xB8\xA4\xD1", big5Artist));
  TagEditorModel model = StartingModel();
  ASSERT_TRUE(OpenTagEditor(path, text::LegacyCodePage::Big5, model));
  EXPECT_EQ(model.V1.Title, text::Literal("晴天"));
  EXPECT_EQ(model.V2.Artist, text::Literal("周杰倫"));
  ASSERT_TRUE(
      SetTagField(model, TagVersion::V1, InfoOf(TagField::Title), text::Literal("晴天 한😀")));
  ASSERT_TRUE(SetTagField(model, TagVersion::V2, InfoOf(TagField::Title), "Sunny"));
  UpdateResult result = UpdateTags(model);
  EXPECT_EQ(result.V1, TagUpdate::Written);
  EXPECT_EQ(result.V2, TagUpdate::Written);
  const std::string after = dir.Read("big5.mp3");
  // "TAG" plus the 30-byte title: 4 Big5 bytes for the two characters, a space, "?" for each of
  // the two characters Big5 lacks, then 23 zero bytes, 4 + 1 + 2 + 23 = 30.
  EXPECT_EQ(after.substr(after.size() - 128, 33), "TAG\xB4\xB8\xA4\xD1 ??" + std::string(23, '\0'));
  // "Sunny" is four bytes longer than "x", so the last argument drops from 200 to 196 and the
  // expected tag has the old tag's length; TPE1 keeps its original Big5 bytes.
  EXPECT_EQ(after.substr(0, v2.size()),
            Tag(3, Frame23("TPE1", Latin(big5Artist)) + Frame23("TIT2", Latin("Sunny")), 196));
}

TEST(OpenTagEditorTest, MissingFileFails) {
  TempDir dir;
  TagEditorModel model = StartingModel();
  // OpenTagEditor reports a file that cannot be read by returning false.
  EXPECT_FALSE(OpenTagEditor(dir.Path() + "gone.mp3", kGbk, model));
}

TEST(CopyV2ToV1Test, CutsAtWholeCharacters) {
  struct Case {
    const char* Name;
    std::string Text;
    std::string Cut;
  };
  const std::string ascii40 = "0123456789012345678901234567890123456789";
  // 29 ASCII bytes, then the double-byte character at offsets 29 and 30, so it straddles the
  // 30-byte ID3v1 field and must be dropped whole.
  const std::string chinese = std::string(29, 'a') + kZhong + "bc";  // byte 30 inside
  // 28 + 2 = 30 bytes fit exactly, so nothing is cut.
  const std::string thirty = std::string(28, 'a') + kZhong;
  const Case cases[] = {
      {"40 ASCII bytes", ascii40, ascii40.substr(0, 30)},
      {"byte 30 inside a character", chinese, std::string(29, 'a')},
      {"exactly 30 bytes", thirty, thirty},
      {"short", "Song", "Song"},
      // 🎵 (four bytes) from byte 29 to 32: it goes whole.
      {"four-byte character across byte 30", std::string(28, 'a') + "\x94\x39\xC1\x39",
       std::string(28, 'a')},
      {"four-byte character ending at byte 30", std::string(26, 'a') + "\x94\x39\xC1\x39",
       std::string(26, 'a') + "\x94\x39\xC1\x39"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TagEditorModel model = StartingModel();
    // All four text fields share the same 30-byte cut, so one expected value checks each of them.
    model.V2.Title = model.V2.Artist = model.V2.Album = model.V2.Comment = c.Text;
    CopyV2ToV1(model);
    EXPECT_EQ(model.V1.Title, c.Cut);
    EXPECT_EQ(model.V1.Artist, c.Cut);
    EXPECT_EQ(model.V1.Album, c.Cut);
    EXPECT_EQ(model.V1.Comment, c.Cut);
  }
}

TEST(CopyV2ToV1Test, TrackAndYearGoWholeAndTheGroupChanges) {
  TagEditorModel model = StartingModel();
  model.V2.Track = "12/15";
  model.V2.Year = "2001-05";
  model.V2.Rights = "(C)";
  CopyV2ToV1(model);
  EXPECT_TRUE(model.V1On);
  EXPECT_TRUE(model.ChangedV1);
  EXPECT_FALSE(model.ChangedV2);
  EXPECT_EQ(model.V1.Track, "12/15");
  EXPECT_EQ(model.V1.Year, "2001-05");
  // Rights is not copied, while track and year go across uncut.
  EXPECT_EQ(model.V1.Rights, "");
}

TEST(CopyV2ToV1Test, GenreTextFindsItsItem) {
  struct Case {
    const char* Text;
    int Genre;
  };
  // Matching ignores case and accepts the "(n)" form; unknown text and empty text give -1. The
  // preset 200 shows that the copy overwrites the old byte.
  for (Case c : {Case{"Rock", 17}, Case{"rock", 17}, Case{"(17)", 17}, Case{"Vocal", 28},
                 Case{"Chiptune", -1}, Case{"", -1}}) {
    SCOPED_TRACE(c.Text);
    TagEditorModel model = StartingModel();
    model.V1Genre = 200;
    model.V2.Genre = c.Text;
    CopyV2ToV1(model);
    EXPECT_EQ(model.V1Genre, c.Genre);
  }
}

TEST(CopyV1ToV2Test, CopiesWholeAndPicksTheSameItem) {
  TagEditorModel model = StartingModel();
  model.V1.Title = std::string(30, 't');
  model.V1.Track = "7";
  model.V1.Comment = "note";
  model.V1Genre = 17;
  // Composer and URL have no ID3v1 counterpart, so CopyV1ToV2 must leave them alone.
  model.V2.Composer = "kept";
  CopyV1ToV2(model);
  EXPECT_TRUE(model.V2On);
  EXPECT_TRUE(model.ChangedV2);
  EXPECT_EQ(model.V2.Title, std::string(30, 't'));
  EXPECT_EQ(model.V2.Track, "7");
  EXPECT_EQ(model.V2.Comment, "note");
  EXPECT_EQ(model.V2.Genre, "Rock");
  EXPECT_EQ(model.V2.Composer, "kept");
  EXPECT_EQ(model.V2.Url, kHome);

  // A genre byte with no name in the list empties the V2 genre box instead of inventing text.
  model.V1Genre = 200;  // no name in the list
  CopyV1ToV2(model);
  EXPECT_EQ(model.V2.Genre, "");
}

TEST(CollectV2InputTest, GenreTexts) {
  struct Case {
    std::string Text, Stored;
  };
  // Known names are stored as "(n)Name" with the list's spelling; unknown text, a bare "(17)" and
  // text that starts with a non-ASCII character are stored as typed.
  const Case cases[] = {
      {"Rock", "(17)Rock"},
      {"rock", "(17)Rock"},
      {"A capella", "(123)A capella"},
      {"Chiptune", "Chiptune"},
      {"(17)", "(17)"},
      {"", ""},
      {kZhong + "Rock", kZhong + "Rock"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    TagEditorModel model = StartingModel();
    model.V2.Genre = c.Text;
    model.V2.Title = "Song";
    TagRecord record = CollectV2Input(model);
    EXPECT_EQ(record.Genre, c.Stored);
    EXPECT_EQ(record.Title, "Song");
    // CollectV2Input carries the URL box as well, here the starting one.
    EXPECT_EQ(record.Url, kHome);
  }
}

TEST(UpdateTagsTest, OpenAndUpdateLeavesOurOwnFileAsItWas) {
  // A file this program wrote: an update without edits writes it again identically,
  // genre and all.
  MemoryFile file(Audio(2000));
  TagRecord v2;
  v2.Title = "Song " + kZhong;
  v2.Genre = "(17)Rock";
  v2.Comment = "line one\r\nline two";
  v2.Url = "http://example.com/";
  // Both tags come from this program's own writers, so writing the same values again must give the
  // same bytes.
  ASSERT_TRUE(WriteId3v2(file, v2, TagFieldSet::All(), kGbk));
  ASSERT_TRUE(WriteId3v1(file, "Title", "Artist", "Album", "1999", "note", "3", 17, kGbk));
  const std::string before = file.Bytes();

  TagEditorModel model = StartingModel();
  const FileTags read = ReadOnce(file);
  ReadTagsInto(read, kGbk, model);
  // Opening and updating without an edit touches nothing.
  UpdateResult result = UpdateTags(file, model, &read);
  EXPECT_EQ(result.V1, TagUpdate::Untouched);
  EXPECT_EQ(result.V2, TagUpdate::Untouched);
  // Edits that give the values back write the same bytes.
  model.ChangedV1 = model.ChangedV2 = true;
  result = UpdateTags(file, model, &read);
  EXPECT_FALSE(result.OpenFailed);
  EXPECT_EQ(result.V1, TagUpdate::Written);
  EXPECT_EQ(result.V2, TagUpdate::Written);
  EXPECT_EQ(file.Bytes(), before);
}

TEST(UpdateTagsTest, KeepsAudioOtherFramesAndAnUnlistedGenreByte) {
  const std::string audio = Audio(3000, 4);
  const std::string picture =
      Frame23("APIC", Bytes({0}) + "image/png" + Bytes({0, 3, 0}) + Audio(700, 9));
  const std::string oldTag =
      Tag(3, Frame23("TIT2", Latin("Old")) + picture + Frame23("TXXX", Latin("k") + "v"), 64);
  // Genre byte 200 has no name; the rewritten ID3v1 must still carry 200, not -1 or 255.
  MemoryFile file(oldTag + audio + Id3v1("Title", "", "", "", "", 0, 0, 200));

  TagEditorModel model = StartingModel();
  const FileTags read = ReadOnce(file);
  ReadTagsInto(read, kGbk, model);
  model.V2.Title = "New";
  model.ChangedV1 = model.ChangedV2 = true;
  UpdateResult result = UpdateTags(file, model, &read);
  ASSERT_EQ(result.V2, TagUpdate::Written);
  ASSERT_EQ(result.V1, TagUpdate::Written);

  const std::string& bytes = file.Bytes();
  auto header = ParseId3v2Header(bytes.substr(0, 10));
  ASSERT_TRUE(header);
  const auto tagLength = static_cast<std::size_t>(header->Length());
  const std::string tag = bytes.substr(0, tagLength);
  EXPECT_NE(tag.find(picture), std::string::npos);
  EXPECT_NE(tag.find(Frame23("TXXX", Latin("k") + "v")), std::string::npos);
  // Audio follows the rewritten tag unchanged, whatever length the new tag has.
  EXPECT_EQ(bytes.substr(tagLength, audio.size()), audio);
  EXPECT_EQ(bytes.substr(bytes.size() - 128), Id3v1("Title", "", "", "", "", 0, 0, 200));
  TagRecord back;
  ASSERT_TRUE(ReadId3v2(file, back, kGbk));
  EXPECT_EQ(back.Title, "New");
}

TEST(UpdateTagsTest, EachVersionAsItsTickAndFlagSay) {
  struct Case {
    const char* Name;
    bool ChangedV1, V1On, ChangedV2, V2On;
    TagUpdate V1, V2;
    bool HasV1After, HasV2After;
  };
  // Columns are ChangedV1, V1On, ChangedV2, V2On. Unticking a tag the file had removes it even
  // with its flag false, as "remove ID3v1" shows.
  const Case cases[] = {
      {"nothing changed", false, true, false, true, TagUpdate::Untouched, TagUpdate::Untouched,
       true, true},
      // Unticking a tag the file had removes it, without any field edited.
      {"remove ID3v1", false, false, false, true, TagUpdate::Removed, TagUpdate::Untouched, false,
       true},
      {"remove ID3v2", false, true, true, false, TagUpdate::Untouched, TagUpdate::Removed, true,
       false},
      {"write both", true, true, true, true, TagUpdate::Written, TagUpdate::Written, true, true},
      {"remove both", true, false, true, false, TagUpdate::Removed, TagUpdate::Removed, false,
       false},
  };
  const std::string audio = Audio(900);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MemoryFile file(V2Tag() + audio + Id3v1("Title"));
    const std::string before = file.Bytes();
    TagEditorModel model = StartingModel();
    const FileTags read = ReadOnce(file);
    ReadTagsInto(read, kGbk, model);
    model.ChangedV1 = c.ChangedV1;
    model.V1On = c.V1On;
    model.ChangedV2 = c.ChangedV2;
    model.V2On = c.V2On;
    UpdateResult result = UpdateTags(file, model, &read);
    EXPECT_EQ(result.V1, c.V1);
    EXPECT_EQ(result.V2, c.V2);
    TagRecord ignored;
    EXPECT_EQ(ReadId3v1(file, ignored, kGbk), c.HasV1After);
    EXPECT_EQ(ReadId3v2(file, ignored, kGbk), c.HasV2After);
    // Every case must keep the audio somewhere in the file, including when tags are removed.
    EXPECT_NE(file.Bytes().find(audio), std::string::npos);
    if (c.V1 == TagUpdate::Untouched && c.V2 == TagUpdate::Untouched) {
      EXPECT_EQ(file.Bytes(), before);
    }
  }
}

TEST(UpdateTagsTest, AnEditOfOneVersionLeavesTheOtherByteForByte) {
  // A UTF-16 tag of another program; only the ID3v1 title is edited.
  const std::string v2 =
      Tag(3, Frame23("TPE1", Utf16Text(u"周杰伦")) + Frame23("TIT2", Utf16Text(u"晴天")), 50);
  MemoryFile file(v2 + Audio(800) + Id3v1("Old"));
  TagEditorModel model = StartingModel();
  const FileTags read = ReadOnce(file);
  ReadTagsInto(read, kGbk, model);
  model.V1.Title = "New";
  model.ChangedV1 = true;
  UpdateResult result = UpdateTags(file, model, &read);
  EXPECT_EQ(result.V1, TagUpdate::Written);
  EXPECT_EQ(result.V2, TagUpdate::Untouched);
  EXPECT_EQ(file.Bytes().substr(0, v2.size()), v2);
}

TEST(SetTagFieldTest, FieldsAsTheCommandLineNamesThem) {
  TagEditorModel model = StartingModel();
  // Fields are looked up by their command-line names; the dereference assumes each name exists.
  auto field = [](const char* name) { return *tags::FindTagField(name); };
  EXPECT_TRUE(SetTagField(model, TagVersion::V1, field("genre"), "rock"));
  EXPECT_EQ(model.V1Genre, 17);
  EXPECT_TRUE(SetTagField(model, TagVersion::V1, field("genre"), "200"));
  EXPECT_EQ(model.V1Genre, 200);
  EXPECT_TRUE(SetTagField(model, TagVersion::V1, field("genre"), ""));
  EXPECT_EQ(model.V1Genre, -1);
  // 256 and 1000 do not fit a byte, and "Chiptune" is not in the list, so each is refused.
  for (const char* bad : {"256", "Chiptune", "1000"}) {
    EXPECT_FALSE(SetTagField(model, TagVersion::V1, field("genre"), bad)) << bad;
  }
  // Composer has no ID3v1 field, so the set is refused.
  EXPECT_FALSE(SetTagField(model, TagVersion::V1, field("composer"), "x"));
  // The earlier successful V1 sets ticked and flagged V1; refused ones do not clear that.
  EXPECT_TRUE(model.V1On && model.ChangedV1);
  EXPECT_FALSE(model.ChangedV2);
  // Numeric V2 genre text is stored in the "(n)Name" form.
  EXPECT_TRUE(SetTagField(model, TagVersion::V2, field("genre"), "17"));
  EXPECT_EQ(CollectV2Input(model).Genre, "(17)Rock");
  EXPECT_TRUE(SetTagField(model, TagVersion::V2, field("title"), kZhong));
  EXPECT_EQ(model.V2.Title, kZhong);
  EXPECT_TRUE(model.V2On && model.ChangedV2);
  RemoveTagVersion(model, TagVersion::V2);
  EXPECT_FALSE(model.V2On);
  // Removing unticks V2, but the update must still reach the file to delete the tag, so UpdatesV2
  // stays true.
  EXPECT_TRUE(UpdatesV2(model));
}

TEST(UpdateTagsTest, WriteFailures) {
  MemoryFile file(Audio(500));
  // The limit leaves 100 bytes beyond the audio, too little for either tag; a failed write must
  // leave the file's bytes as they were.
  file.SetSizeLimit(600);  // no room for either tag
  TagEditorModel model = StartingModel();
  model.V1On = model.V2On = model.ChangedV1 = model.ChangedV2 = true;
  UpdateResult result = UpdateTags(file, model);
  EXPECT_FALSE(result.OpenFailed);
  EXPECT_EQ(result.V1, TagUpdate::WriteFailed);
  EXPECT_EQ(result.V2, TagUpdate::WriteFailed);
  EXPECT_EQ(file.Bytes(), Audio(500));
}

// The editor shows the comment that an update replaces: a sole comment with a
// description is shown, and editing it leaves one comment, not two.
TEST(UpdateTagsTest, TheCommentShownIsTheCommentEdited) {
  // A COMM frame with encoding byte 0, language "eng", description "desc", a terminator and the
  // text "Old".
  const std::string described = Frame23("COMM", Bytes({0}) + "eng" + "desc" + Bytes({0}) + "Old");
  MemoryFile file(Tag(3, described, 100) + Audio(500));
  TagEditorModel model = StartingModel();
  const FileTags read = ReadOnce(file);
  ReadTagsInto(read, kGbk, model);
  EXPECT_EQ(model.V2.Comment, "Old");
  model.V2.Comment = "New";
  model.ChangedV2 = true;
  UpdateResult result = UpdateTags(file, model, &read);
  EXPECT_EQ(result.V2, TagUpdate::Written);
  const std::string& bytes = file.Bytes();
  std::size_t first = bytes.find("COMM");
  // No second COMM: the update replaced the described comment instead of adding a plain one beside
  // it.
  EXPECT_EQ(bytes.find("COMM", first + 1), std::string::npos);
  TagEditorModel again = StartingModel();
  ReadTagsInto(ReadOnce(file), kGbk, again);
  EXPECT_EQ(again.V2.Comment, "New");
}

// Both versions in one update change together: a refused ID3v2 write leaves the
// ID3v1 block alone too, and the reason comes back.
TEST(UpdateTagsTest, BothVersionsOrNeitherWithTheReason) {
  // A TIT2 frame whose flags make the writer refuse it; the reason reported is EncryptedFrame.
  const std::string secret = Frame23("TIT2", Bytes({0x80}) + "secret", 0x0040);
  const std::string bytes = Tag(3, secret, 100) + Audio(500) + Id3v1("Title");
  MemoryFile file(bytes);
  TagEditorModel model = StartingModel();
  const FileTags read = ReadOnce(file);
  ReadTagsInto(read, kGbk, model);
  model.V1.Title = "New v1";
  model.V2.Title = "New v2";
  model.ChangedV1 = model.ChangedV2 = true;
  UpdateResult result = UpdateTags(file, model, &read);
  EXPECT_EQ(result.V1, TagUpdate::WriteFailed);
  EXPECT_EQ(result.V2, TagUpdate::WriteFailed);
  EXPECT_EQ(result.Reason, WriteStatus::EncryptedFrame);
  // The ID3v1 block is unchanged too, so the refusal covers the whole update.
  EXPECT_EQ(file.Bytes(), bytes);
}

// The tags read once serve the update: it reads the file again only when the file
// has changed size since, and then writes over what is there now.
TEST(UpdateTagsTest, OneReadServesTheUpdate) {
  struct Case {
    const char* Name;
    std::string Title;  // the new ID3v2 title, internal text
    bool V1Too;         // the ID3v1 title changes as well
    bool GrowsBetween;  // bytes are added at the end between the read and the update
  };
  const Case cases[] = {
      {"ASCII in place", "New", false, false},
      {"Chinese, Hangul and emoji in place", text::Literal("晴天 한😀"), true, false},
      {"the whole file anew", std::string(400, 'x'), true, false},
      {"grown since the read", text::Literal("晴天"), false, true},
      {"grown since, the whole file anew", std::string(400, 'y'), true, true},
  };
  const std::string audio = Audio(900, 3);
  const std::string extra = Audio(50, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MemoryFile file(Tag(3, Frame23("TIT2", Latin("Old")), 100) + audio);
    TagEditorModel model = StartingModel();
    const FileTags read = ReadOnce(file);
    ReadTagsInto(read, kGbk, model);
    if (c.GrowsBetween) {
      // Appending changes the file's size, which must make UpdateTags read the file again instead
      // of trusting the earlier read.
      ASSERT_TRUE(file.WriteAt(file.Size(), extra.data(), extra.size()));
    }
    model.V2.Title = c.Title;
    model.ChangedV2 = true;
    if (c.V1Too) {
      model.V1.Title = "v1";
      model.V1On = model.ChangedV1 = true;
    }
    // ReadCalls is counted so that a second read can be detected.
    const int readsBefore = file.ReadCalls();
    UpdateResult result = UpdateTags(file, model, &read);
    ASSERT_EQ(result.V2, TagUpdate::Written);
    EXPECT_EQ(file.ReadCalls() > readsBefore, c.GrowsBetween);
    TagRecord back;
    ASSERT_TRUE(ReadId3v2(file, back, kGbk));
    EXPECT_EQ(back.Title, c.Title);
    const std::string tail = (c.GrowsBetween ? audio + extra : audio) +
                             (c.V1Too ? Id3v1("v1", "", "", "", "", 0, 0, 255) : "");
    ASSERT_GE(file.Bytes().size(), tail.size());
    // The file ends with the audio, plus the appended bytes when the file grew, then the new ID3v1
    // block if one was written.
    EXPECT_EQ(file.Bytes().substr(file.Bytes().size() - tail.size()), tail);
  }
}

TEST(UpdateTagsTest, FileThatCannotBeOpenedFailsEveryChange) {
  TempDir dir;
  TagEditorModel model = StartingModel();
  model.FilePath = dir.Path() + "gone.mp3";
  model.ChangedV1 = model.ChangedV2 = true;
  model.V1On = true;
  UpdateResult result = UpdateTags(model);
  // V1 is ticked and flagged, so its write fails; V2 is unticked and flagged, so its removal
  // fails; the reason is NotFound.
  EXPECT_TRUE(result.OpenFailed);
  EXPECT_EQ(result.V1, TagUpdate::WriteFailed);
  // A removal that never ran is a failure too, not a silent success.
  EXPECT_EQ(result.V2, TagUpdate::RemoveFailed);
  EXPECT_EQ(result.Reason, WriteStatus::NotFound);

  // With no flag set there is nothing to do, so the file is not opened, no open failure is
  // reported and no file is created.
  model.ChangedV1 = model.ChangedV2 = false;
  result = UpdateTags(model);
  EXPECT_FALSE(result.OpenFailed);
  EXPECT_EQ(result.V1, TagUpdate::Untouched);
  EXPECT_EQ(result.V2, TagUpdate::Untouched);
  EXPECT_FALSE(dir.Exists("gone.mp3"));
}

TEST(UpdateTagsTest, StartingUrlReachesANewTag) {
  TempDir dir;
  std::string path = dir.Write("new.mp3", Audio(700));
  TagEditorModel model = StartingModel();
  ASSERT_TRUE(OpenTagEditor(path, kGbk, model));
  // The file had no tag, so V2 is ticked by hand; because no ID3v2 tag was read, the starting URL
  // is still in the box.
  model.V2On = true;
  model.V2.Title = "x";
  model.ChangedV2 = true;
  ASSERT_EQ(UpdateTags(model).V2, TagUpdate::Written);
  // Reading from disk again shows what UpdateTags actually wrote.
  platform::DiskFile file(path, platform::OpenMode::Read);
  TagRecord back;
  ASSERT_TRUE(ReadId3v2(file, back, kGbk));
  EXPECT_EQ(back.Url, kHome);
  EXPECT_EQ(back.Title, "x");
}

}  // namespace
