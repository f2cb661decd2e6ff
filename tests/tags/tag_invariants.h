// What must hold for any file bytes, however broken: the readers return; an ID3v2
// update that changes no value keeps every field as it was read, one that changes all
// of them reads back what it wrote, both keep everything after the old tag and are
// stable when repeated; removal gives back the rest of the file; a tag whose size
// runs past the end is never written or removed; ID3v1 fields round-trip. Shared by
// the seeded random test and the fuzz targets; returns the first violation, or "".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "support/memory_file.h"
#include "tags/file_tags.h"
#include "tags/genres.h"
#include "tags/id3v1.h"
#include "tags/id3v2_frames.h"
#include "tags/id3v2_read.h"
#include "tags/id3v2_write.h"
#include "tags/tag_bytes.h"
#include "tags/tag_edits.h"
#include "tags/tag_write.h"
#include "tags/unicode_conversion.h"
#include "text/encoding.h"

namespace tagtest {

// New values for every field: ASCII, Chinese, Hangul and an emoji (a four-byte
// character in internal text), as internal text.
inline tags::TagRecord FreshRecord() {
  tags::TagRecord r;
  r.Title = text::Literal("Title 中文");
  r.Artist = text::Literal("가수 한국어");
  r.Album = text::Literal("Album 😀");
  r.Year = "2024";
  r.Track = "1/12";
  r.Genre = "(17)Rock";
  r.Comment = text::Literal("Comment 注释 😀");
  r.Composer = "Composer";
  r.OriginalArtist = text::Literal("原创者");
  r.Rights = "(C)";
  r.Url = "http://example.com/";
  r.Encoder = "Encoder";
  return r;
}

// Writes record (every field offered) to bytes: the file afterwards, or why it failed.
// A write may be refused for a tag it cannot keep whole, or a field in an encrypted
// frame, but then the file must be exactly as it was.
inline std::string CheckWrite(const std::string& bytes, const std::string& rest,
                              const tags::TagRecord& record, const tags::TagRecord& expected,
                              std::string* after) {
  using namespace tags;
  MemoryFile written(bytes);
  TagEdit edit;
  edit.V2 = TagEdit::Action::Write;
  edit.V2Record = record;
  edit.V2Changed = TagFieldSet::All();
  WriteStatus status = WriteTags(written, edit, kGbk);
  if (status == WriteStatus::DamagedTag || status == WriteStatus::EncryptedFrame) {
    if (written.Bytes() != bytes) return "a refused write changed the file";
    *after = bytes;
    return "";
  }
  if (status != WriteStatus::Done) return "WriteId3v2 failed";
  const std::string once = written.Bytes();
  auto header = ParseId3v2Header(once);
  if (!header || header->Version != 3) return "written tag has no ID3v2.3 header";
  if (header->Length() > static_cast<std::int64_t>(once.size())) return "written tag too long";
  if (once.substr(static_cast<std::size_t>(header->Length())) != rest) {
    return "bytes after the tag changed";
  }
  // No frame is lost: with the values unchanged, every frame of an ID3v2.3 tag stands
  // in the new one byte for byte (unsynchronisation aside, which is undone).
  auto old = ParseId3v2Header(bytes);
  if (old && old->Version == 3 && !old->Unsynchronised() && record == expected) {
    TagSource source = MemoryTagSource(bytes, *old);
    std::string lost;
    WalkFrames(source, *old, [&](const FrameInfo& frame) {
      std::string whole;
      source.Read(frame.Offset, static_cast<std::size_t>(10 + frame.ContentSize), whole);
      if (once.find(whole) == std::string::npos) lost = frame.Id;
      return lost.empty();
    });
    if (!lost.empty()) return "frame " + lost + " lost";
  }
  TagRecord back;
  if (!ReadId3v2(written, back, kGbk)) return "written tag not read";
  if (!(back == expected)) return "written tag reads back differently";
  if (!WriteId3v2(written, record, TagFieldSet::All(), kGbk)) return "second WriteId3v2 failed";
  if (written.Bytes() != once) return "writing twice changed the file";
  *after = once;
  return "";
}

// A conversion to Unicode in every code page: one that does nothing or fails leaves
// the file as it was; one that converts keeps every byte after the old tag (extent
// bytes long), and a second one finds nothing left to do.
inline std::string CheckConversion(const std::string& bytes, std::int64_t extent) {
  using namespace tags;
  for (auto page : {text::LegacyCodePage::Gbk, text::LegacyCodePage::Big5,
                    text::LegacyCodePage::ShiftJis, text::LegacyCodePage::Western}) {
    MemoryFile file(bytes);
    if (ConvertTagsToUnicode(file, page) != UnicodeConversion::Converted) {
      if (file.Bytes() != bytes) return "a conversion that did not convert changed the file";
      continue;
    }
    const std::string once = file.Bytes();
    auto header = ParseId3v2Header(once);
    if (!header || extent < 0) return "converted file has no tag";
    if (once.substr(static_cast<std::size_t>(header->Length())) !=
        bytes.substr(static_cast<std::size_t>(extent))) {
      return "conversion changed bytes after the tag";
    }
    if (ConvertTagsToUnicode(file, page) != UnicodeConversion::Unneeded || file.Bytes() != once) {
      return "second conversion changed the file";
    }
  }
  return "";
}

inline std::string CheckTagInvariants(const std::string& bytes) {
  using namespace tags;
  MemoryFile file(bytes);
  TagRecord v1, v2;
  bool hasV1 = ReadId3v1(file, v1, kGbk);
  bool hasV2 = ReadId3v2(file, v2, kGbk);
  // The tags read in one pass, as an edit reads them, show what the readers show.
  std::optional<FileTags> read = ReadFileTags(file);
  if (!read) return "ReadFileTags failed";
  if (read->HasV1 != hasV1) return "ReadFileTags disagrees with ReadId3v1";
  TagRecord v1Again, v2Again;
  if (read->HasV1) ReadId3v1Block(read->V1Block, v1Again, kGbk);
  if (read->HasV1 && !(v1Again == v1)) return "ID3v1 fields differ when read from the block";
  if (ReadId3v2Tag(read->Id3v2, v2Again, kGbk) != hasV2) {
    return "ReadId3v2Tag disagrees with ReadId3v2";
  }
  if (hasV2 && !(v2Again == v2)) return "ID3v2 fields differ when read from memory";
  for (const char* id : {"TIT2", "COMM", "WXXX", "TCON", "APIC", "TT2"})
    ReadFrameText(bytes, id, kGbk);
  ResolveGenreText(bytes.substr(0, 40));

  std::int64_t extent = read->Extent;
  if (extent > static_cast<std::int64_t>(bytes.size())) return "extent out of range";
  if (extent > 0 && !hasV2) return "extent without a header";
  if (extent < 0) {
    // A size past the end: writing or removing would cut what follows.
    MemoryFile damaged(bytes);
    if (WriteId3v2(damaged, FreshRecord(), TagFieldSet::All(), kGbk)) return "damaged tag written";
    if (RemoveId3v2(damaged)) return "damaged tag removed";
    if (damaged.Bytes() != bytes) return "damaged tag's file changed";
  } else {
    std::string rest = bytes.substr(static_cast<std::size_t>(extent));
    std::string same, fresh;
    std::string problem = CheckWrite(bytes, rest, v2, v2, &same);
    if (!problem.empty()) return "unchanged values: " + problem;
    TagRecord expected = FreshRecord();
    expected.Genre = "Rock";
    problem = CheckWrite(bytes, rest, FreshRecord(), expected, &fresh);
    if (!problem.empty()) return "new values: " + problem;
    MemoryFile removed(fresh);
    if (!RemoveId3v2(removed)) return "RemoveId3v2 failed";
    if (removed.Bytes() != rest) return "removal left other bytes";
  }
  if (std::string problem = CheckConversion(bytes, extent); !problem.empty()) return problem;

  if (hasV1) {
    MemoryFile again(bytes);
    int genre = static_cast<unsigned char>(bytes[bytes.size() - 1]);
    if (!WriteId3v1(again, v1.Title, v1.Artist, v1.Album, v1.Year, v1.Comment, v1.Track, genre,
                    kGbk)) {
      return "WriteId3v1 failed";
    }
    if (again.Bytes().size() != bytes.size()) return "ID3v1 rewrite changed the length";
    TagRecord v1back;
    if (!ReadId3v1(again, v1back, kGbk) || !(v1back == v1)) return "ID3v1 fields do not round-trip";
  }
  return "";
}

// Valid tags of every kind the readers know, as starting points for mutation.
inline std::vector<std::string> SeedFiles() {
  std::string audio = Audio(300, 5);
  std::string v1 = Id3v1("Title", "Artist", "Album", "1999", "Comment", 0, 3, 17);
  std::string apic = Bytes({0}) + "image/png" + Bytes({0, 3}) + "d" + Bytes({0}) + Audio(200, 6);
  std::vector<std::string> seeds;
  seeds.push_back(Tag(3,
                      Frame23("TIT2", Latin("Title")) +
                          Frame23("TPE1", Bytes({1, 0xFF, 0xFE, 'A', 0})) +
                          Frame23("TALB", Latin("Album")) + Frame23("TYER", Latin("1999")) +
                          Frame23("TRCK", Latin("1/2")) + Frame23("TCON", Latin("(17)Rock")) +
                          Frame23("COMM", Bytes({0}) + "eng" + Bytes({0}) + "c") +
                          Frame23("TOPE", Latin("o")) + Frame23("TCOP", Latin("r")) +
                          Frame23("TCOM", Latin("m")) + Frame23("WXXX", Bytes({0, 0}) + "u") +
                          Frame23("TENC", Latin("e")) + Frame23("APIC", apic),
                      40) +
                  audio + v1);
  seeds.push_back(Tag(4,
                      Syncsafe(6) + Bytes({1, 0}) + Frame24("TIT2", Bytes({3}) + "\xE6\xAD\x8C") +
                          Frame24("TDRC", Latin("2004-05-06T01:02")) +
                          Frame24("TPE1", Bytes({0, 'a', 0xFF, 0, 'b'}), 0x0002) +
                          Frame24("TALB", Bytes({9}) + Syncsafe(2) + Latin("x"), 0x0041) +
                          Frame24("APIC", apic, 0x6000) +
                          Frame24("TXXX", Bytes({2, 0, 'k', 0, 0, 0, 'v'})),
                      20, 0x40) +
                  audio);
  seeds.push_back(Tag(2,
                      Frame22("TT2", Latin("t")) + Frame22("TP1", Latin("a")) +
                          Frame22("COM", Bytes({0}) + "eng" + Bytes({0}) + "c") +
                          Frame22("PIC", Bytes({0}) + "JPG" + Bytes({3, 0}) + "img") +
                          Frame22("TCO", Latin("(13)")),
                      10) +
                  audio + v1);
  seeds.push_back(Tag(3,
                      BigEndian(6) + Bytes({0, 0}) + BigEndian(0) +
                          Frame23("TIT2", Bytes({1, 0xFF, 0xFE, 0xFF, 0, 0, 0x4E})) +
                          Frame23("TPE1", BigEndian(10) + "zz", 0x0080),
                      30, 0xC0) +
                  audio);
  MemoryFile own(audio + v1);
  WriteId3v2(own, FreshRecord(), tags::TagFieldSet::All(), kGbk);
  seeds.push_back(own.Bytes());
  seeds.push_back(
      Tag(4, Frame23("TIT2", Latin(std::string(300, 't'))) + Frame23("TPE1", Latin("a"))) + audio);
  std::string footer = Tag(4, Frame24("TIT2", Latin("f")), 0, 0x10);
  seeds.push_back(footer + "3DI" + footer.substr(3, 7) + audio);
  seeds.push_back(audio + v1);
  // Old programs' GBK in both tags, and in ID3v1 alone.
  const std::string gbkV1 =
      Id3v1("\xC7\xE7\xCC\xEC", "\xD6\xDC\xBD\xDC\xC2\xD7", "", "2003", "", 0, 3, 13);
  seeds.push_back(Tag(3,
                      Frame23("TIT2", Latin("\xC7\xE7\xCC\xEC")) +
                          Frame23("COMM", Latin("chi" + Bytes({0}) + "\xD6\xDC")) +
                          Frame23("TXXX", Latin("k" + Bytes({0}) + "\xBD\xDC")) +
                          Frame23("APIC", Bytes({0}) + "image/png" + Bytes({0, 3}) + "\xC2\xD7" +
                                              Bytes({0}) + Audio(50, 7)),
                      20) +
                  audio + gbkV1);
  seeds.push_back(audio + gbkV1);
  return seeds;
}

// A seed changed by the bytes of a random or fuzzer input: a cut, then byte writes.
inline std::string MutateSeed(const std::vector<std::string>& seeds, const std::uint8_t* data,
                              std::size_t size) {
  if (size < 3) return {};
  std::string s = seeds[data[0] % seeds.size()];
  std::size_t cut = (static_cast<std::size_t>(data[1]) << 8 | data[2]) % (s.size() + 200);
  if (cut < s.size() && (data[1] & 0x80)) s.resize(cut);
  for (std::size_t i = 3; i + 2 < size; i += 3) {
    if (s.empty()) break;
    std::size_t pos = (static_cast<std::size_t>(data[i]) << 8 | data[i + 1]) % s.size();
    s[pos] = static_cast<char>(data[i + 2]);
  }
  return s;
}

}  // namespace tagtest
