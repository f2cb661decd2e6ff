// mutagen as a second reader and writer: what it writes we read the same, what we
// write it reads back, and updates keep its pictures and other frames.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/file.h"
#include "support/temp_dir.h"
#include "tags/id3v1.h"
#include "tags/id3v2_read.h"
#include "tags/id3v2_write.h"
#include "tags/mutagen_support.h"
#include "tags/tag_bytes.h"
#include "tags/tag_edits.h"
#include "tags/tag_invariants.h"
#include "tags/tag_write.h"
#include "text/encoding.h"

namespace {

using namespace tags;
using namespace tagtest;

// Tag kinds handed to MutagenWrite, one file per name in the read test; the update test takes
// three of them.
const char* const kCases[] = {"latin1_v23",  "utf16_v23", "utf16_v24",
                              "utf16be_v24", "utf8_v24",  "latin1_v24"};

// A value that cannot be converted becomes a marker, so the comparison fails and shows it instead
// of stopping the test.
std::string Utf8(const std::string& internal) {
  auto s = text::ToUtf8(internal);
  return s ? *s : "<not convertible>";
}

// The optional from FromUtf8 is dereferenced unchecked, so only UTF-8 input may come here, such as
// the temp paths and the literals of these tests.
std::string Internal(const std::string& utf8) {
  return *text::FromUtf8(utf8);
}

// Our record's fields in UTF-8, by the tool's key names.
std::map<std::string, std::string> Fields(const TagRecord& r) {
  // Keys must be the names MutagenRead reports, since ExpectSameFields looks each one up there.
  return {{"title", Utf8(r.Title)},
          {"artist", Utf8(r.Artist)},
          {"album", Utf8(r.Album)},
          {"year", Utf8(r.Year)},
          {"track", Utf8(r.Track)},
          {"genre", Utf8(r.Genre)},
          {"comment", Utf8(r.Comment)},
          {"composer", Utf8(r.Composer)},
          {"original_artist", Utf8(r.OriginalArtist)},
          {"rights", Utf8(r.Rights)},
          {"url", Utf8(r.Url)},
          {"encoder", Utf8(r.Encoder)}};
}

void ExpectSameFields(const std::map<std::string, std::string>& mutagen, const TagRecord& ours,
                      const std::string& context) {
  // Only our twelve fields are compared, so extra keys from mutagen are ignored; a missing key
  // ends the check through ASSERT_NE, which returns from this function only.
  for (const auto& [key, value] : Fields(ours)) {
    auto it = mutagen.find(key);
    ASSERT_NE(it, mutagen.end()) << context << ": " << key;
    EXPECT_EQ(value, it->second) << context << ": " << key;
  }
}

class MutagenInteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test needs the tool, so each one is skipped, not failed, where MutagenPython finds
    // none.
    if (MutagenPython().empty()) GTEST_SKIP() << "python3 with mutagen is not installed";
  }
  TempDir dir_;
};

TEST_F(MutagenInteropTest, WeReadWhatMutagenWrites) {
  for (const char* name : kCases) {
    // Audio begins with a frame sync byte, so the file has no tag until mutagen writes one.
    std::string path = dir_.Write(std::string(name) + ".mp3", Audio(20000));
    ASSERT_TRUE(MutagenWrite(path, name)) << name;
    auto mutagen = MutagenRead(path, false);
    ASSERT_FALSE(mutagen.empty()) << name;
    platform::DiskFile file(Internal(path), platform::OpenMode::Read);
    TagRecord ours;
    ASSERT_TRUE(ReadId3v2(file, ours, kGbk)) << name;
    ExpectSameFields(mutagen, ours, name);
  }
}

// Every whole frame of the tag at the start of bytes but those with the given ids.
std::vector<std::string> OtherFrames(const std::string& bytes, std::set<std::string> skip) {
  std::vector<std::string> frames;
  auto header = ParseId3v2Header(bytes);
  if (!header) return frames;
  TagSource source = MemoryTagSource(bytes, *header);
  // Offset and ContentSize + 10 take the frame with its ten-byte header; returning true keeps the
  // walk going over every frame.
  WalkFrames(source, *header, [&](const FrameInfo& frame) {
    if (!skip.count(frame.Id)) {
      frames.push_back(bytes.substr(static_cast<std::size_t>(frame.Offset),
                                    static_cast<std::size_t>(frame.ContentSize + 10)));
    }
    return true;
  });
  return frames;
}

TEST_F(MutagenInteropTest, MutagenReadsWhatWeWriteAndEverythingElseStays) {
  // ASCII, GBK characters only, a character beyond GBK (as UTF-16 tags carry them),
  // and a mix with Hangul and an emoji.
  const char* const values[] = {"Plain title", "中文标题", "吉祥 𠮷", "Mix 中文 한국어 😀"};
  for (const char* name : {"latin1_v23", "utf16_v23", "utf8_v24"}) {
    for (const char* value : values) {
      SCOPED_TRACE(std::string(name) + " " + value);
      std::string audio = Audio(30000, 3);
      std::string v1 = Id3v1("v1 title", "v1 artist", "", "2000", "", 0, 4, 17);
      std::string path = dir_.Write("a.mp3", audio);
      ASSERT_TRUE(MutagenWrite(path, name));
      {  // mutagen puts its tag in front; our ID3v1 block goes at the end.
        platform::DiskFile file(Internal(path), platform::OpenMode::ReadWrite);
        // Appended after mutagen has saved, so the 128-byte block is the last thing in the file
        // and the ID3v2 update must carry it over.
        ASSERT_TRUE(file.WriteAt(file.Size(), v1.data(), v1.size()));
      }
      const std::string before = dir_.Read("a.mp3");
      auto mutagenBefore = MutagenRead(path, false);
      {
        platform::DiskFile file(Internal(path), platform::OpenMode::ReadWrite);
        TagRecord record;
        ASSERT_TRUE(ReadId3v2(file, record, kGbk));
        // Only Title and Comment are flagged as changed, so every other value in record stays as
        // it was read from mutagen's tag.
        record.Title = record.Comment = Internal(value);
        ASSERT_TRUE(WriteId3v2(file, record,
                               TagFieldSet().Add(TagField::Title).Add(TagField::Comment), kGbk));
      }
      const std::string after = dir_.Read("a.mp3");
      // The tail must be the audio followed by the ID3v1 block: for 30000 audio bytes, the last
      // 30128 bytes.
      EXPECT_EQ(after.substr(after.size() - audio.size() - 128), audio + v1);

      auto mutagenAfter = MutagenRead(path, false);
      ASSERT_FALSE(mutagenAfter.empty());
      EXPECT_EQ(mutagenAfter["title"], value);
      EXPECT_EQ(mutagenAfter["comment"], value);
      // Even the utf8_v24 source comes back as ID3v2.3, the version our writer produces.
      EXPECT_EQ(mutagenAfter["version"], "2.3");
      for (auto& [key, text] : mutagenBefore) {
        // Skipped keys change by design: the two edited fields, the version, and the frames and
        // reprs entries, which are compared below only for ID3v2.3 sources.
        if (key == "title" || key == "comment" || key == "version" || key == "frames" ||
            key == "reprs") {
          continue;
        }
        // operator[] yields an empty string for a key mutagen no longer reports, so a lost field
        // shows as a mismatch.
        EXPECT_EQ(mutagenAfter[key], text) << key;  // other fields and the picture
      }
      // An ID3v2.4 tag is re-framed, so only ID3v2.3 sources can keep their other frames byte for
      // byte.
      if (std::string(name).find("v23") != std::string::npos) {
        EXPECT_EQ(mutagenAfter["frames"], mutagenBefore["frames"]);
        EXPECT_EQ(OtherFrames(after, {"TIT2", "COMM"}), OtherFrames(before, {"TIT2", "COMM"}));
      }
    }
  }
}

TEST_F(MutagenInteropTest, MutagenReadsEveryFieldWeWrite) {
  std::string audio = Audio(30000, 4);
  std::string path = dir_.Write("ours.mp3", audio);
  TagRecord r = FreshRecord();
  {
    platform::DiskFile file(Internal(path), platform::OpenMode::ReadWrite);
    ASSERT_TRUE(WriteId3v2(file, r, TagFieldSet::All(), kGbk));
  }
  auto mutagen = MutagenRead(path, false);
  ASSERT_FALSE(mutagen.empty());
  // FreshRecord's genre "(17)Rock" is expected back from mutagen as "Rock", as the invariants
  // expect of our own reader.
  r.Genre = "Rock";
  ExpectSameFields(mutagen, r, "ours");
  EXPECT_EQ(mutagen["version"], "2.3");
  EXPECT_EQ(mutagen["pictures"], "0");

  {
    platform::DiskFile file(Internal(path), platform::OpenMode::ReadWrite);
    ASSERT_TRUE(RemoveId3v2(file));
  }
  EXPECT_EQ(dir_.Read("ours.mp3"), audio);
  // An empty version from MutagenRead stands for a file without a tag.
  EXPECT_EQ(MutagenRead(path, false)["version"], "");
}

TEST_F(MutagenInteropTest, RepeatedUpdatesAreStable) {
  std::string audio = Audio(40000, 8);
  std::string path = dir_.Write("r.mp3", audio);
  ASSERT_TRUE(MutagenWrite(path, "utf8_v24"));
  std::string first;
  // The first round rewrites mutagen's ID3v2.4 tag; later rounds start from our own output and
  // must reproduce it byte for byte.
  for (int i = 0; i < 3; ++i) {
    platform::DiskFile file(Internal(path), platform::OpenMode::ReadWrite);
    TagRecord r;
    ASSERT_TRUE(ReadId3v2(file, r, kGbk));
    ASSERT_TRUE(WriteId3v2(file, r, TagFieldSet::All(), kGbk));
    file.Close();
    std::string bytes = dir_.Read("r.mp3");
    EXPECT_EQ(bytes.substr(bytes.size() - audio.size()), audio);
    if (i == 0)
      first = bytes;
    else
      EXPECT_EQ(bytes, first);  // the second update changes nothing
  }
  // The picture mutagen wrote is still there after three rewrites.
  EXPECT_EQ(MutagenRead(path, false)["pictures"], "1");
}

}  // namespace
