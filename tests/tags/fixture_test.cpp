// The files of tests/data (see make_fixtures.py): one real-world tag shape each that
// once made us misread it or lose data on a write. Each is read, one field is
// written, and what we and mutagen read before and after is checked.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "platform/file.h"
#include "support/memory_file.h"
#include "support/temp_dir.h"
#include "tags/id3v2_read.h"
#include "tags/id3v2_write.h"
#include "tags/mutagen_support.h"
#include "tags/tag_bytes.h"
#include "tags/tag_edits.h"
#include "tags/tag_write.h"
#include "text/encoding.h"

namespace {

using namespace tags;
using namespace tagtest;

// One look at a file: its bytes, what we read, what mutagen reads (UTF-8; empty
// without mutagen).
struct Look {
  // Raw file content, which FramesWithId walks so that frames can be compared byte for byte.
  std::string Bytes;
  TagRecord Ours;
  // Filled by MutagenRead; the checks use the keys title, artist, album, comment, genre, version,
  // picture0 and reprs.
  std::map<std::string, std::string> Mutagen;

  // An empty map means mutagen was not run, because LookAt fills it only when MutagenPython is not
  // empty.
  bool HasMutagen() const { return !Mutagen.empty(); }
  // Whether mutagen shows a frame whose description contains every part.
  bool MutagenShows(std::initializer_list<std::string_view> parts) const {
    // reprs holds one frame description per line. All the parts must appear on the same line, so
    // they cannot match across frames.
    auto it = Mutagen.find("reprs");
    if (it == Mutagen.end()) return false;
    std::size_t start = 0;
    while (start < it->second.size()) {
      std::size_t end = it->second.find('\n', start);
      // When no newline follows, end is npos and substr takes the rest, so the last line is
      // checked too.
      std::string_view line = std::string_view(it->second).substr(start, end - start);
      bool all = true;
      for (std::string_view part : parts) all = all && line.find(part) != std::string_view::npos;
      if (all) return true;
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return false;
  }
};

Look LookAt(const TempDir& dir, const std::string& name) {
  Look look;
  look.Bytes = dir.Read(name);
  MemoryFile file(look.Bytes);
  // Our reading goes through a MemoryFile over the same bytes, with kGbk passed as the reader's
  // encoding.
  ReadId3v2(file, look.Ours, kGbk);
  // Mutagen reads the file on disk by its path, which holds the same bytes as look.Bytes.
  if (!MutagenPython().empty()) look.Mutagen = MutagenRead(dir.Path() + name, false);
  return look;
}

// The whole frames with identifier id in the tag at the start of bytes, in order.
std::vector<std::string> FramesWithId(const std::string& bytes, std::string_view id) {
  std::vector<std::string> found;
  auto header = ParseId3v2Header(bytes);
  // Bytes without a parsable tag header give an empty list.
  if (!header) return found;
  TagSource source = MemoryTagSource(bytes, *header);
  WalkFrames(source, *header, [&](const FrameInfo& frame) {
    if (frame.Id == id) {
      // ContentSize + 10 adds the ten-byte frame header, so each slice holds the whole frame,
      // header and flags included.
      found.push_back(bytes.substr(static_cast<std::size_t>(frame.Offset),
                                   static_cast<std::size_t>(frame.ContentSize + 10)));
    }
    // Returning true keeps the walk going through every frame, so every frame with the id is
    // collected in order.
    return true;
  });
  return found;
}

std::string Fixture(const std::string& name) {
  // CORVANE_SOURCE_DIR is joined to the literal at compile time; a missing file yields an empty
  // string, which the tests assert against.
  std::ifstream in(CORVANE_SOURCE_DIR "/tests/data/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Shape {
  std::string Name;
  // Set to Value before the write and the only field in the set passed to WriteId3v2.
  TagField Field;     // written with Value
  std::string Value;  // UTF-8
  // Gets the look before and after the write and asserts what had to survive it.
  std::function<void(const Look& before, const Look& after)> Check;
};

std::string U(const std::string& internal) {
  // Dereferences the conversion result, so the internal text must convert to UTF-8.
  return *text::ToUtf8(internal);
}

// Each shape writes one field, then checks that the frames it did not touch keep their bytes or
// that mutagen still reports them.
const Shape kShapes[] = {
    {"utf16_artist.mp3", TagField::Title, "新标题",
     [](const Look& before, const Look& after) {
       EXPECT_EQ(U(after.Ours.Artist), "周杰伦");
       // Compared as whole raw frames, so TPE1 and APIC must come through byte for byte, not just
       // decode to the same text.
       EXPECT_EQ(FramesWithId(after.Bytes, "TPE1"), FramesWithId(before.Bytes, "TPE1"));
       EXPECT_EQ(FramesWithId(after.Bytes, "APIC"), FramesWithId(before.Bytes, "APIC"));
       if (!after.HasMutagen()) return;
       EXPECT_EQ(after.Mutagen.at("title"), "新标题");
       EXPECT_EQ(after.Mutagen.at("artist"), "周杰伦");
       EXPECT_EQ(after.Mutagen.at("album"), "范特西");
       EXPECT_EQ(after.Mutagen.at("picture0"), before.Mutagen.at("picture0"));
     }},
    {"extended_header_flag.mp3", TagField::Title, "New",
     [](const Look& before, const Look& after) {
       EXPECT_EQ(before.Ours.Artist, "Artist");
       EXPECT_EQ(after.Ours.Artist, "Artist");
       EXPECT_EQ(after.Ours.Album, "Album");
       if (after.HasMutagen()) {
         EXPECT_EQ(after.Mutagen.at("album"), "Album");
       }
     }},
    {"itunes_comments.mp3", TagField::Comment, "新注释",
     [](const Look& before, const Look& after) {
       EXPECT_EQ(before.Ours.Comment, "Real comment");
       EXPECT_EQ(U(after.Ours.Comment), "新注释");
       // Four COMM frames remain: besides the written comment, the checks below expect the three
       // described frames to still show.
       EXPECT_EQ(FramesWithId(after.Bytes, "COMM").size(), 4u);
       if (!after.HasMutagen()) return;
       EXPECT_EQ(after.Mutagen.at("comment"), "新注释");
       EXPECT_TRUE(after.MutagenShows({"desc='iTunNORM'", "0000044E 00000D6D"}));
       EXPECT_TRUE(after.MutagenShows({"desc='iTunSMPB'", "00000210"}));
       EXPECT_TRUE(after.MutagenShows({"desc='iTunPGAP'", "text=['0']"}));
     }},
    {"genre_parentheses.mp3", TagField::Title, "New",
     [](const Look& before, const Look& after) {
       EXPECT_EQ(before.Ours.Genre, "Pop (live)");
       EXPECT_EQ(after.Ours.Genre, "Pop (live)");
       if (after.HasMutagen()) {
         EXPECT_EQ(after.Mutagen.at("genre"), "Pop (live)");
       }
     }},
    {"genre_remix_cover.mp3", TagField::Title, "New",
     [](const Look& before, const Look& after) {
       EXPECT_EQ(before.Ours.Genre, "Remix/Cover");
       EXPECT_EQ(after.Ours.Genre, "Remix/Cover");
       if (before.HasMutagen()) {
         EXPECT_EQ(before.Mutagen.at("genre"), "Remix/Cover");
       }
     }},
    {"genre_number_v24.mp3", TagField::Title, "New",
     [](const Look& before, const Look& after) {
       EXPECT_EQ(before.Ours.Genre, "Rock");
       EXPECT_EQ(after.Ours.Genre, "Rock");
       if (after.HasMutagen()) {
         EXPECT_EQ(after.Mutagen.at("genre"), "Rock");
       }
     }},
    {"itunes_v22.mp3", TagField::Title, "New",
     [](const Look&, const Look& after) {
       EXPECT_EQ(after.Ours.Artist, "Artist");
       if (!after.HasMutagen()) return;
       // After the write, mutagen reports version 2.3, and each of these frames must still show
       // with its value.
       EXPECT_EQ(after.Mutagen.at("version"), "2.3");
       EXPECT_TRUE(after.MutagenShows({"TCMP(", "['1']"}));
       EXPECT_TRUE(after.MutagenShows({"TSOT(", "['Sort title']"}));
       EXPECT_TRUE(after.MutagenShows({"TSOA(", "['Sort album']"}));
       EXPECT_TRUE(after.MutagenShows({"TSOP(", "['Sort artist']"}));
       EXPECT_TRUE(after.MutagenShows({"TSO2(", "['Sort band']"}));
       EXPECT_TRUE(after.MutagenShows({"TSOC(", "['Sort composer']"}));
     }},
    {"chapters_v24.mp3", TagField::Title, "New",
     [](const Look&, const Look& after) {
       if (!after.HasMutagen()) return;
       EXPECT_EQ(after.Mutagen.at("version"), "2.3");
       // Chapter and table-of-contents frames must keep their element ids and embedded titles
       // through the write.
       EXPECT_TRUE(after.MutagenShows({"CHAP(element_id='ch1'", "Chapter one: a long title"}));
       EXPECT_TRUE(after.MutagenShows({"CHAP(element_id='ch2'", "第二章"}));
       EXPECT_TRUE(after.MutagenShows({"CTOC(element_id='toc'", "Contents"}));
     }},
    {"duplicate_artists.mp3", TagField::Title, "New",
     [](const Look& before, const Look& after) {
       // ASSERT returns only from this lambda, so a failure here still lets the loop go on to the
       // next shape.
       ASSERT_EQ(FramesWithId(before.Bytes, "TPE1").size(), 2u);
       EXPECT_EQ(FramesWithId(after.Bytes, "TPE1"), FramesWithId(before.Bytes, "TPE1"));
       EXPECT_EQ(after.Ours.Artist, "First artist");
     }},
    {"wxxx_description.mp3", TagField::Url, "http://new.example/",
     [](const Look&, const Look& after) {
       EXPECT_EQ(after.Ours.Url, "http://new.example/");
       if (after.HasMutagen()) {
         EXPECT_TRUE(after.MutagenShows({"desc='官方网站'", "url='http://new.example/'"}));
       }
     }},
    {"v24_only_frames.mp3", TagField::Title, "New",
     [](const Look& before, const Look& after) {
       EXPECT_EQ(before.Ours.Year, "2004");
       EXPECT_EQ(after.Ours.Year, "2004");
       if (!after.HasMutagen()) return;
       EXPECT_EQ(after.Mutagen.at("version"), "2.3");
       EXPECT_TRUE(after.MutagenShows({"TYER(", "['2004']"}));
       EXPECT_TRUE(after.MutagenShows({"TDAT(", "['0605']"}));
       EXPECT_TRUE(after.MutagenShows({"TIME(", "['0708']"}));
       EXPECT_TRUE(after.MutagenShows({"TORY(", "['1999']"}));
       EXPECT_TRUE(
           after.MutagenShows({"IPLS(", "'producer', 'Producer Name'", "'guitar', '吉他手'"}));
       EXPECT_TRUE(after.MutagenShows({"TSST(", "['Disc one']"}));
       EXPECT_TRUE(after.MutagenShows({"TMOO(", "['calm']"}));
       // The date now lives in the 2.3 frames checked above, and no TDRC frame may remain.
       EXPECT_FALSE(after.MutagenShows({"TDRC("}));
     }},
};

TEST(FixtureTest, EachShapeReadsAndSurvivesAWrite) {
  for (const Shape& f : kShapes) {
    // All shapes run in one test, so the trace tags every failure with the shape's name.
    SCOPED_TRACE(f.Name);
    TempDir dir;
    std::string bytes = Fixture(f.Name);
    ASSERT_FALSE(bytes.empty()) << "missing fixture";
    dir.Write(f.Name, bytes);
    Look before = LookAt(dir, f.Name);
    {
      platform::DiskFile file(dir.Path() + f.Name, platform::OpenMode::ReadWrite);
      // Starting from what was read keeps every other field as it was; only Field is in the set
      // that is written.
      TagRecord record = before.Ours;
      // Member points to the TagRecord field for f.Field, and it is set to the value converted
      // from UTF-8 to internal text.
      record.*InfoOf(f.Field).Member = *text::FromUtf8(f.Value);
      ASSERT_TRUE(WriteId3v2(file, record, TagFieldSet().Add(f.Field), kGbk));
    }
    Look after = LookAt(dir, f.Name);
    f.Check(before, after);
  }
}

TEST(FixtureTest, ATagSizePastTheEndIsReadButNeverWritten) {
  TempDir dir;
  std::string bytes = Fixture("size_past_end.mp3");
  ASSERT_FALSE(bytes.empty());
  std::string path = dir.Write("a.mp3", bytes);
  platform::DiskFile file(path, platform::OpenMode::ReadWrite);
  TagRecord record;
  // The tag's size claims more bytes than the file holds, yet reading still works and finds the
  // title.
  ASSERT_TRUE(ReadId3v2(file, record, kGbk));
  EXPECT_EQ(record.Title, "Cut");
  record.Title = "New";
  // Even with every field requested, the write is refused.
  EXPECT_FALSE(WriteId3v2(file, record, TagFieldSet::All(), kGbk));
  EXPECT_FALSE(RemoveId3v2(file));
  file.Close();
  // Byte-for-byte equality shows that neither refused call changed the file.
  EXPECT_EQ(dir.Read("a.mp3"), bytes);
}

}  // namespace
