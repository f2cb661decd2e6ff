#include "tags/id3v2_read.h"

#include <algorithm>
#include <array>
#include <climits>

#include "tags/genres.h"
#include "text/number.h"
#include "text/text.h"

namespace tags {

namespace {

// Enough for the header and the frames of a tag without pictures, in one read.
constexpr std::int64_t kPrefixSize = 8192;
constexpr int kYearFromRecordingTime = 2;

// The first `count` characters of s, double-byte characters counted as one.
std::string FirstChars(std::string_view s, int count) {
  std::size_t end = 0;
  for (int i = 0; i < count && end < s.size(); ++i) end += text::CharLength(s, end);
  return std::string(s.substr(0, end));
}

int EncodingOf(std::string_view data) {
  return data.empty() ? 0 : static_cast<unsigned char>(data[0]);
}

// A URL: Latin-1 bytes up to the first zero byte, kept as they are. Some writers put
// a UTF-16 URL into a UTF-16 frame; a byte-order mark gives them away.
std::string DecodeUrl(int encoding, std::string_view bytes, text::LegacyCodePage legacy) {
  if (TerminatorSize(encoding) == 2 && bytes.size() >= 2 &&
      ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
    return DecodeString(encoding, SplitString(encoding, bytes, nullptr), legacy);
  }
  return std::string(SplitString(0, bytes, nullptr));
}

// "XXX" (and anything not three letters) is the mark of an unknown language.
bool IsLanguageCode(std::string_view language) {
  return language.size() == 3 &&
         std::all_of(language.begin(), language.end(), text::IsAsciiLetter) &&
         !text::EqualsIgnoringAsciiCase(language, "XXX");
}

// The name of a genre reference's inside: a number from 0 to 125, RX or CR; empty
// for anything else.
std::string ReferenceName(std::string_view ref) {
  if (ref == "RX") return "Remix";
  if (ref == "CR") return "Cover";
  if (ref.empty() || ref.size() > 3 ||
      !std::all_of(ref.begin(), ref.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return {};
  }
  return std::string(GenreName(text::TextToNumber(ref)));
}

std::string GenreText(std::string_view data, text::LegacyCodePage legacy) {
  std::vector<std::string> shown;
  for (const std::string& part : DecodeStringList(EncodingOf(data), data.substr(1), legacy)) {
    if (!part.empty()) shown.push_back(ResolveGenreText(part));
  }
  return JoinTexts(shown);
}

}  // namespace

std::optional<Id3v2Header> ReadId3v2Header(platform::ByteStream& file) {
  char bytes[kId3v2HeaderSize];
  if (!file.ReadExactly(0, bytes, sizeof bytes)) return std::nullopt;
  return ParseId3v2Header(std::string_view(bytes, sizeof bytes));
}

bool HasId3v2Header(platform::ByteStream& file) {
  return ReadId3v2Header(file).has_value();
}

std::string DecodeFrameText(std::string_view id, std::string_view data,
                            text::LegacyCodePage legacy) {
  if (data.empty() || id.empty()) return {};
  int encoding = EncodingOf(data);
  if (id == "COMM" || id == "COM") {
    if (data.size() < 4) return {};
    std::string_view rest;
    std::string_view body = data.substr(4);
    std::string_view description = SplitString(encoding, body, &rest);
    // A description without its terminator is taken for the comment itself.
    return DecodeStrings(encoding, description.size() == body.size() ? body : rest, legacy);
  }
  if (id == "WXXX" || id == "WXX") {
    std::string_view rest;
    std::string_view body = data.substr(1);
    std::string_view description = SplitString(encoding, body, &rest);
    return DecodeUrl(encoding, description.size() == body.size() ? body : rest, legacy);
  }
  if (id[0] == 'T') return DecodeStrings(encoding, data.substr(1), legacy);
  if (id[0] == 'W') return DecodeUrl(0, data, legacy);
  return {};
}

FrameClaim ClaimOf(std::string_view id, std::string_view data) {
  if (id == "TDRC") return {&InfoOf(TagField::Year), kYearFromRecordingTime};
  const TagFieldInfo* field = FieldOfFrame(id, 3);
  if (!field) return {};
  if (field->Field != TagField::Comment) return {field, 0};
  if (data.size() < 4) return {};
  std::string_view body = data.substr(4);
  std::string_view description = SplitString(EncodingOf(data), body, nullptr);
  // Without a terminator the one string is the comment itself (see DecodeFrameText);
  // an empty UTF-16 description may still carry its byte-order mark. Whether it is
  // empty does not depend on the legacy code page.
  if (description.size() != body.size() &&
      !DecodeString(EncodingOf(data), description, text::LegacyCodePage::Gbk).empty()) {
    return {};
  }
  return {field, IsLanguageCode(data.substr(1, 3)) ? 0 : 1};
}

std::string ShownText(const TagFieldInfo& field, std::string_view id, std::string_view data,
                      text::LegacyCodePage legacy) {
  if (id == "TDRC") return FirstChars(DecodeFrameText(id, data, legacy), 4);
  if (field.Field == TagField::Genre) return data.empty() ? std::string() : GenreText(data, legacy);
  return DecodeFrameText(id, data, legacy);
}

bool ReadId3v2(platform::ByteStream& file, TagRecord& record, text::LegacyCodePage legacy) {
  std::int64_t size = file.Size();
  if (size < kId3v2HeaderSize) return false;
  std::string prefix(static_cast<std::size_t>(std::min<std::int64_t>(size, kPrefixSize)), '\0');
  std::int64_t got = file.ReadAt(0, prefix.data(), prefix.size());
  if (got < kId3v2HeaderSize) return false;
  prefix.resize(static_cast<std::size_t>(got));
  auto header = ParseId3v2Header(prefix);
  if (!header) return false;

  std::array<std::string, kTagFieldCount> values;
  std::array<int, kTagFieldCount> ranks;
  ranks.fill(INT_MAX);
  int settled = 0;  // fields shown by a frame of rank 0, which nothing can beat
  if (auto source = OpenTagSource(file, *header, std::move(prefix), false)) {
    WalkFrames(*source, *header, [&](const FrameInfo& frame) {
      std::string_view id = frame.Id;
      if (header->Version == 2) {
        const TagFieldInfo* field = FieldOfFrame(id, 2);
        if (!field) return true;
        id = field->FrameId;
      } else if (!FieldOfFrame(id, 3) && id != "TDRC") {
        return true;
      }
      auto data = ReadFrameData(*source, *header, frame);
      if (!data) return true;  // compressed or encrypted: not readable, not counted
      FrameClaim claim = ClaimOf(id, *data);
      if (!claim.Field) return true;
      auto i = static_cast<std::size_t>(claim.Field->Field);
      if (claim.Rank >= ranks[i]) return true;
      values[i] = ShownText(*claim.Field, id, *data, legacy);
      ranks[i] = claim.Rank;
      if (claim.Rank == 0) ++settled;
      return settled < kTagFieldCount;
    });
  }
  for (const TagFieldInfo& field : TagFields) {
    record.*field.Member = std::move(values[static_cast<std::size_t>(field.Field)]);
  }
  return true;
}

std::string ReadFrameText(std::string_view tag, std::string_view id, text::LegacyCodePage legacy) {
  auto header = ParseId3v2Header(tag);
  if (!header) return {};
  TagSource source = MemoryTagSource(tag, *header);
  std::string result;
  WalkFrames(source, *header, [&](const FrameInfo& frame) {
    if (frame.Id != id) return true;
    auto data = ReadFrameData(source, *header, frame);
    if (!data) return true;
    result = DecodeFrameText(frame.Id, *data, legacy);
    return false;
  });
  return result;
}

std::string ResolveGenreText(std::string_view genre) {
  std::vector<std::string> names;
  auto add = [&](std::string name) {
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
      names.push_back(std::move(name));
    }
  };
  std::string_view rest = genre;
  if (std::string bare = ReferenceName(rest); !bare.empty()) return bare;
  // References: "(" at a character start, and ")" can be no trail byte, so plain
  // byte searches are safe here.
  while (rest.size() >= 2 && rest[0] == '(' && rest[1] != '(') {
    std::size_t close = rest.find(')');
    if (close == std::string_view::npos) break;
    std::string name = ReferenceName(rest.substr(1, close - 1));
    if (name.empty()) break;
    add(std::move(name));
    rest.remove_prefix(close + 1);
  }
  if (rest.substr(0, 2) == "((") rest.remove_prefix(1);
  add(std::string(rest));
  return JoinTexts(names);
}

}  // namespace tags
