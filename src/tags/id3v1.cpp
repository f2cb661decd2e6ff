#include "tags/id3v1.h"

#include <algorithm>
#include <cstring>

#include "text/legacy_text.h"
#include "text/number.h"
#include "text/text.h"

namespace tags {

namespace {

constexpr std::size_t kTitleAt = 3, kArtistAt = 33, kAlbumAt = 63, kYearAt = 93, kCommentAt = 97,
                      kZeroByteAt = 125, kTrackAt = 126, kGenreAt = 127;

// A field's text: its bytes up to the first zero byte, or all of them.
std::string FieldText(const Id3v1Block& block, std::size_t at, std::size_t length) {
  const char* start = block.data() + at;
  const char* end = std::find(start, start + length, '\0');
  return std::string(start, end);
}

bool IsSpaceAt(std::string_view s, std::size_t i, std::size_t len) {
  if (len == 1) return s[i] == ' ';
  return len == 2 && s[i] == '\xA1' && s[i + 1] == '\xA1';  // full-width space
}

// Removes spaces and full-width spaces from both ends, stepping over whole characters.
std::string TrimSpaces(std::string_view s) {
  std::size_t first = s.size(), last = 0;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t len = text::CharLength(s, i);
    if (!IsSpaceAt(s, i, len)) {
      if (first == s.size()) first = i;
      last = i + len;
    }
    i += len;
  }
  if (first == s.size()) return {};
  return std::string(s.substr(first, last - first));
}

// Text that Latin-1 holds and that reads back as Latin-1 goes in as Latin-1, the way
// Western players read it ("Beyoncé" stays Western); anything else in the legacy code
// page.
void PutField(Id3v1Block& block, std::size_t at, std::size_t length, std::string_view value,
              text::LegacyCodePage legacy) {
  std::optional<std::string> latin1 = text::ToLatin1(value);
  if (latin1) latin1->resize(std::min(latin1->size(), length));
  std::string bytes = latin1 && text::JudgeLegacyText(*latin1, legacy, latin1->size() == length) !=
                                    text::LegacyJudgement::Legacy
                          ? *latin1
                          : text::ToLegacy(value, legacy, length);
  std::memcpy(block.data() + at, bytes.data(), bytes.size());
}

}  // namespace

bool LoadId3v1Block(platform::ByteStream& file, Id3v1Block& block) {
  std::int64_t size = file.Size();
  if (size < kId3v1Size) return false;
  Id3v1Block loaded;
  if (!file.ReadExactly(size - kId3v1Size, loaded.data(), loaded.size())) return false;
  block = loaded;
  return std::memcmp(block.data(), "TAG", 3) == 0;
}

bool ParseId3v1Block(const Id3v1Block& block, TagRecord& record, const Id3v1Decoder& decode) {
  auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(block[i]); };
  // ID3v1.1 when byte 125 is zero: a 28-byte comment and the track in byte 126.
  const bool v11 = byteAt(kZeroByteAt) == 0;
  struct Text {
    std::string TagRecord::*Member;
    std::size_t At, Length;
    bool Trimmed;
  };
  const Text texts[] = {{&TagRecord::Title, kTitleAt, 30, true},
                        {&TagRecord::Artist, kArtistAt, 30, true},
                        {&TagRecord::Album, kAlbumAt, 30, true},
                        {&TagRecord::Year, kYearAt, 4, false},
                        {&TagRecord::Comment, kCommentAt, v11 ? 28u : 30u, false}};
  for (const Text& t : texts) {
    std::string stored = FieldText(block, t.At, t.Length);
    std::optional<std::string> decoded = decode(stored, stored.size() == t.Length);
    if (!decoded) return false;
    // Spaces are trimmed as characters of the internal text: a full-width space is
    // other bytes in every code page.
    record.*t.Member = t.Trimmed ? TrimSpaces(*decoded) : std::move(*decoded);
  }
  record.Track = v11 && byteAt(kTrackAt) != 0 ? text::DecimalText(byteAt(kTrackAt)) : std::string();
  record.Genre = text::DecimalText(byteAt(kGenreAt));
  return true;
}

bool ReadId3v1(platform::ByteStream& file, TagRecord& record, text::LegacyCodePage legacy) {
  Id3v1Block block;
  if (!LoadId3v1Block(file, block)) return false;
  ReadId3v1Block(block, record, legacy);
  return true;
}

void ReadId3v1Block(const Id3v1Block& block, TagRecord& record, text::LegacyCodePage legacy) {
  // Every text is taken, so the parse never stops part-way.
  ParseId3v1Block(block, record, [legacy](std::string_view bytes, bool filled) {
    return std::optional<std::string>(text::ReadLegacyText(bytes, legacy, filled));
  });
}

Id3v1Block MakeId3v1Block(std::string_view title, std::string_view artist, std::string_view album,
                          std::string_view year, std::string_view comment, std::string_view track,
                          int genre, text::LegacyCodePage legacy) {
  Id3v1Block block{};
  std::memcpy(block.data(), "TAG", 3);
  PutField(block, kTitleAt, 30, title, legacy);
  PutField(block, kArtistAt, 30, artist, legacy);
  PutField(block, kAlbumAt, 30, album, legacy);
  PutField(block, kYearAt, 4, year, legacy);
  auto trackByte = static_cast<unsigned char>(text::TextToNumber(track) & 0xFF);
  if (trackByte != 0) {
    // ID3v1.1: the comment stops at 28 bytes so that byte 125 stays zero.
    PutField(block, kCommentAt, 28, comment, legacy);
    block[kTrackAt] = static_cast<char>(trackByte);
  } else {
    PutField(block, kCommentAt, 30, comment, legacy);
  }
  block[kGenreAt] = static_cast<char>(static_cast<unsigned>(genre) & 0xFF);
  return block;
}

}  // namespace tags
