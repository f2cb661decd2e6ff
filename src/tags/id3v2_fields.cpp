#include "tags/id3v2_fields.h"

#include <algorithm>

#include "tags/genres.h"
#include "tags/id3v2_text.h"
#include "text/number.h"
#include "text/text.h"

namespace tags {

namespace {

constexpr int kCommentWithDescription = 2;
constexpr int kYearFromRecordingTime = 3;

// The first `count` characters of s, double-byte characters counted as one.
std::string FirstChars(std::string_view s, int count) {
  std::size_t end = 0;
  for (int i = 0; i < count && end < s.size(); ++i) end += text::CharLength(s, end);
  return std::string(s.substr(0, end));
}

// A URL: Latin-1 bytes up to the first zero byte, kept as they are. Some writers put
// a UTF-16 URL into a UTF-16 frame; a byte-order mark gives them away.
std::string DecodeUrl(TextEncoding encoding, std::string_view bytes, text::LegacyCodePage legacy) {
  if (TerminatorSize(encoding) == 2 && StartsWithBom(bytes)) {
    return DecodeString(encoding, SplitString(encoding, bytes, nullptr), legacy);
  }
  return std::string(SplitString(TextEncoding::Latin1, bytes, nullptr));
}

// "XXX" (and anything not three letters) is the mark of an unknown language.
bool IsLanguageCode(std::string_view language) {
  return language.size() == 3 &&
         std::all_of(language.begin(), language.end(), text::IsAsciiLetter) &&
         !text::EqualsIgnoringAsciiCase(language, "XXX");
}

// Comments that players keep for themselves: iTunes' normalisation, gapless data
// and CD identifiers all start with "iTun".
bool IsPrivateComment(std::string_view description) {
  return description.substr(0, 4) == "iTun";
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

std::string DecodeFrameText(std::string_view id, std::string_view data,
                            text::LegacyCodePage legacy) {
  if (data.empty() || id.empty()) return {};
  TextEncoding encoding = EncodingOf(data);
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
  if (id[0] == 'W') return DecodeUrl(TextEncoding::Latin1, data, legacy);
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
  // empty or private does not depend on the legacy code page.
  if (description.size() != body.size()) {
    std::string shown = DecodeString(EncodingOf(data), description, text::LegacyCodePage::Gbk);
    if (IsPrivateComment(shown)) return {};
    if (!shown.empty()) return {field, kCommentWithDescription};
  }
  return {field, IsLanguageCode(data.substr(1, 3)) ? 0 : 1};
}

std::string ShownText(const TagFieldInfo& field, std::string_view id, std::string_view data,
                      text::LegacyCodePage legacy) {
  if (id == "TDRC") return FirstChars(DecodeFrameText(id, data, legacy), 4);
  if (field.Field == TagField::Genre) return data.empty() ? std::string() : GenreText(data, legacy);
  return DecodeFrameText(id, data, legacy);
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
