// One write of both tags (tags::WriteTags): frames it does not understand and bytes
// after the frame list are kept, compressed frames are replaced, encrypted ones
// refused, and a write that fails anywhere leaves every byte as it was.
#include "tags/tag_write.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/file.h"
#include "support/memory_file.h"
#include "tags/id3v2_read.h"
#include "tags/tag_bytes.h"

namespace {

using namespace tags;
using namespace tagtest;

TagRecord ReadBack(MemoryFile& file) {
  TagRecord r;
  EXPECT_TRUE(ReadId3v2(file, r, kGbk));
  return r;
}

TagEdit TitleEdit(const std::string& title) {
  TagEdit edit;
  edit.V2 = TagEdit::Action::Write;
  edit.V2Record.Title = title;
  edit.V2Changed.Add(TagField::Title);
  return edit;
}

std::size_t Count(const std::string& haystack, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1)) {
    ++n;
  }
  return n;
}

const std::string kPicture =
    Frame23("APIC", Bytes({0}) + "image/png" + Bytes({0, 3, 0}) + Audio(700, 3));

// A frame with an invalid identifier is walked past and kept byte for byte, with
// every frame after it, by edits in place and through a new file alike; the same in
// an ID3v2.4 tag, whose frames the writer re-frames. It goes behind the valid frames.
TEST(TagWriteTest, FramesAfterAnInvalidIdentifierAreKept) {
  const std::string odd = Frame23("tpe1", Latin("odd"));
  for (std::size_t padding : {std::size_t{400}, std::size_t{0}}) {
    for (int version : {3, 4}) {
      SCOPED_TRACE(version * 1000 + static_cast<int>(padding));
      const std::string frames =
          Frame23("TIT2", Latin("Old")) + odd + kPicture + Frame23("TALB", Latin("Album"));
      MemoryFile file(Tag(version, frames, padding) + Audio(3000));
      EXPECT_EQ(ReadBack(file).Album, "Album");  // read past the bad frame
      ASSERT_EQ(WriteTags(file, TitleEdit(text::Literal("新的标题")), kGbk), WriteStatus::Done);
      const std::string& bytes = file.Bytes();
      EXPECT_NE(bytes.find(kPicture + Frame23("TALB", Latin("Album")) + odd), std::string::npos);
      TagRecord back = ReadBack(file);
      EXPECT_EQ(back.Title, text::Literal("新的标题"));
      EXPECT_EQ(back.Album, "Album");
      EXPECT_EQ(bytes.substr(bytes.size() - 3000), Audio(3000));
    }
  }
}

// Bytes after the frame list that form no frame (a size past the end) stay in the
// tag, at its end behind the padding, where no reader takes them for frames.
TEST(TagWriteTest, BytesThatFormNoFrameAreKept) {
  const std::string garbage = "TPE2" + BigEndian(5000) + Bytes({0, 0}) + "left over";
  for (std::size_t padding : {std::size_t{0}, std::size_t{300}}) {
    SCOPED_TRACE(padding);
    MemoryFile file(Tag(3, Frame23("TIT2", Latin("Old")) + garbage, padding) + Audio(2000));
    // Everything from the garbage to the end of the tag, zeros included, is the rest.
    const std::string rest = garbage + std::string(padding, '\0');
    ASSERT_EQ(WriteTags(file, TitleEdit("A much longer title than before"), kGbk),
              WriteStatus::Done);
    const std::string& bytes = file.Bytes();
    auto header = ParseId3v2Header(bytes);
    ASSERT_TRUE(header);
    const auto end = static_cast<std::size_t>(header->Length());
    EXPECT_EQ(bytes.substr(end - rest.size(), rest.size()), rest);
    EXPECT_EQ(bytes.substr(end), Audio(2000));
    // Written twice, the file does not change again.
    const std::string once = bytes;
    ASSERT_EQ(WriteTags(file, TitleEdit("A much longer title than before"), kGbk),
              WriteStatus::Done);
    EXPECT_EQ(file.Bytes(), once);
  }
}

// zlib of "\0Compressed": a compressed title (ID3v2.3 flag 0x80, ID3v2.4 flags 0x08
// with the data length 0x01) is read, and an edit replaces that frame instead of
// adding a second title.
TEST(TagWriteTest, CompressedFramesAreReadAndReplaced) {
  const std::string zipped(
      "\x78\x9C\x63\x70\xCE\xCF\x2D\x28\x4A\x2D\x2E\x4E\x4D\x01\x00\x16\x00\x04\x16", 19);
  const std::string tags[] = {
      Tag(3, Frame23("TIT2", BigEndian(11) + zipped, 0x0080) + Frame23("TPE1", Latin("A")), 100),
      Tag(4, Frame24("TIT2", Syncsafe(11) + zipped, 0x0009) + Frame24("TPE1", Latin("A")), 100),
  };
  for (const std::string& tag : tags) {
    MemoryFile file(tag + Audio(1000));
    EXPECT_EQ(ReadBack(file).Title, "Compressed");
    ASSERT_EQ(WriteTags(file, TitleEdit("New"), kGbk), WriteStatus::Done);
    EXPECT_EQ(Count(file.Bytes(), "TIT2"), 1u);
    EXPECT_NE(file.Bytes().find(Frame23("TIT2", Latin("New"))), std::string::npos);
    TagRecord back = ReadBack(file);
    EXPECT_EQ(back.Title, "New");
    EXPECT_EQ(back.Artist, "A");
  }
}

// An encrypted frame shows nothing; its field cannot be changed (what it holds is
// unknown), and any other edit keeps it byte for byte.
TEST(TagWriteTest, EncryptedFramesAreKeptAndNotEdited) {
  const std::string secret = Frame23("TIT2", Bytes({0x80}) + "secret bytes", 0x0040);
  const std::string bytes = Tag(3, secret + Frame23("TPE1", Latin("A")), 100) + Audio(1000);
  MemoryFile file(bytes);
  EXPECT_EQ(ReadBack(file).Title, "");
  EXPECT_EQ(WriteTags(file, TitleEdit("New"), kGbk), WriteStatus::EncryptedFrame);
  EXPECT_EQ(file.Bytes(), bytes);
  TagEdit artist;
  artist.V2 = TagEdit::Action::Write;
  artist.V2Record.Artist = "B";
  artist.V2Changed.Add(TagField::Artist);
  ASSERT_EQ(WriteTags(file, artist, kGbk), WriteStatus::Done);
  EXPECT_NE(file.Bytes().find(secret), std::string::npos);
  EXPECT_EQ(ReadBack(file).Artist, "B");
}

// Both versions change or neither: whichever write fails, the bytes already written
// are put back, and the reason comes back.
TEST(TagWriteTest, BothVersionsOrNeither) {
  const std::string fits = Tag(3, Frame23("TIT2", Latin("Old")), 500);
  const std::string full = Tag(3, Frame23("TIT2", Latin("Old")), 0);
  const std::string audio = Audio(5000);
  const std::string v1 = Id3v1("v1 title");
  struct Case {
    const char* Name;
    std::string Bytes;
    TagEdit::Action V1;
    int FailOneAfter;  // -1: none
    int FailAllAfter;  // -1: none
    std::int64_t Limit;
    WriteStatus Status;
  };
  using A = TagEdit::Action;
  const Case cases[] = {
      // In place: the ID3v2 write went through, the ID3v1 overwrite fails.
      {"v1 overwrite fails", fits + audio + v1, A::Write, 1, -1, INT64_MAX, WriteStatus::Failed},
      // The ID3v2 write fails first: nothing is written after it.
      {"v2 write fails", fits + audio + v1, A::Write, 0, -1, INT64_MAX, WriteStatus::Failed},
      // The ID3v1 block has no room to be appended: refused before any write.
      {"v1 append too large", fits + audio, A::Write, -1, -1,
       static_cast<std::int64_t>(fits.size() + audio.size()) + 100, WriteStatus::TooLarge},
      // A new file is needed: one replacement, which fails as a whole.
      {"new file fails", full + audio + v1, A::Remove, -1, 0, INT64_MAX, WriteStatus::Failed},
      {"new file too large", full + audio + v1, A::Write, -1, -1,
       static_cast<std::int64_t>(full.size() + audio.size() + v1.size()), WriteStatus::TooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MemoryFile file(c.Bytes);
    if (c.FailOneAfter >= 0) file.FailOneWriteAfter(c.FailOneAfter);
    if (c.FailAllAfter >= 0) file.FailWritesAfter(c.FailAllAfter);
    file.SetSizeLimit(c.Limit);
    TagEdit edit = TitleEdit(text::Literal("新标题，比旧的长一些"));
    edit.V1 = c.V1;
    edit.V1Block = MakeId3v1Block("new v1", "", "", "", "", "", -1, kGbk);
    EXPECT_EQ(WriteTags(file, edit, kGbk), c.Status);
    EXPECT_EQ(file.Bytes(), c.Bytes);
  }
}

// When both succeed: in place, or in one new file with the ID3v1 block as it is to be.
TEST(TagWriteTest, BothVersionsTogether) {
  const std::string audio = Audio(5000);
  using A = TagEdit::Action;
  for (std::size_t padding : {std::size_t{500}, std::size_t{0}}) {
    for (A v1 : {A::Write, A::Remove}) {
      SCOPED_TRACE(padding + (v1 == A::Write ? 1 : 0));
      MemoryFile file(Tag(3, Frame23("TIT2", Latin("Old")), padding) + audio + Id3v1("old v1"));
      TagEdit edit = TitleEdit(text::Literal("新标题，比旧的长一些"));
      edit.V1 = v1;
      edit.V1Block = MakeId3v1Block("new v1", "", "", "", "", "", -1, kGbk);
      ASSERT_EQ(WriteTags(file, edit, kGbk), WriteStatus::Done);
      EXPECT_EQ(ReadBack(file).Title, edit.V2Record.Title);
      TagRecord r;
      EXPECT_EQ(ReadId3v1(file, r, kGbk), v1 == A::Write);
      if (v1 == A::Write) {
        EXPECT_EQ(r.Title, "new v1");
      }
      const std::string& bytes = file.Bytes();
      const std::size_t tail = v1 == A::Write ? 128 : 0;
      EXPECT_EQ(bytes.substr(bytes.size() - tail - audio.size(), audio.size()), audio);
    }
  }
}

TEST(TagWriteTest, ErrorsGiveTheirReasons) {
  const std::pair<int, WriteStatus> cases[] = {
      {EFBIG, WriteStatus::TooLarge},     {ENOSPC, WriteStatus::NoSpace},
      {EDQUOT, WriteStatus::NoSpace},     {EACCES, WriteStatus::NoPermission},
      {EROFS, WriteStatus::NoPermission}, {ENOENT, WriteStatus::NotFound},
      {EIO, WriteStatus::Failed},         {0, WriteStatus::Failed},
  };
  for (const auto& [error, status] : cases) EXPECT_EQ(StatusOfError(error), status) << error;
}

}  // namespace
