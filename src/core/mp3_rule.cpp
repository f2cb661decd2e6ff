#include "core/mp3_rule.h"

#include "platform/file.h"
#include "tags/id3v1.h"
#include "tags/id3v2_read.h"
#include "text/text.h"

namespace core {

namespace {

const std::string& FieldFor(const tags::TagRecord& tag, std::uint8_t code) {
  switch (code) {
    case 1:
      return tag.Artist;
    case 2:
      return tag.Title;
    case 3:
      return tag.Album;
    case 4:
      return tag.Track;
    case 5:
      return tag.Year;
    default:
      return tag.Genre;
  }
}

// A tag value as part of a file name: "/" (which would name a directory) becomes the
// full-width solidus "／", which GBK holds, and control characters are left out, so
// "AC/DC" or a track "3/12" still gives a name.
void AppendAsName(std::string& name, std::string_view value) {
  static const std::string kFullWidthSolidus = "\xA3\xAF";
  for (std::size_t i = 0; i < value.size();) {
    std::size_t length = text::CharLength(value, i);
    auto byte = static_cast<unsigned char>(value[i]);
    if (length == 1 && byte == '/') {
      name += kFullWidthSolidus;
    } else if (length > 1 || (byte >= 0x20 && byte != 0x7F)) {
      name.append(value, i, length);
    }
    i += length;
  }
}

}  // namespace

std::optional<Mp3Pattern> ParseMp3Pattern(const std::string& pattern) {
  if (pattern.empty()) return std::nullopt;
  Mp3Pattern parsed;
  std::size_t start = 0;
  bool armed = false;
  for (std::size_t pos = 0; pos < pattern.size(); ++pos) {
    char c = pattern[pos];
    if (c == '#') {
      armed = true;
    } else if (armed && c >= '1' && c <= '6') {
      // The literal ends before the "#" that armed the flag; after a code the flag
      // stays armed, so "#12" reads as two codes.
      std::size_t literalEnd = pattern[pos - 1] == '#' ? pos - 1 : pos;
      parsed.Literals.push_back(pattern.substr(start, literalEnd - start));
      parsed.Codes.push_back(static_cast<std::uint8_t>(c - '0'));
      start = pos + 1;
    } else {
      armed = false;
    }
  }
  parsed.Literals.push_back(start < pattern.size() ? pattern.substr(start) : std::string());
  parsed.Codes.push_back(0);
  return parsed;
}

TagReader::Found FileTagReader::Read(const std::string& path, bool preferV1, tags::TagRecord& tag) {
  platform::DiskFile file(path, platform::OpenMode::Read);
  if (!file.IsOpen()) return Found::Unreadable;
  bool found = preferV1
                   ? tags::ReadId3v1(file, tag, legacy_) || tags::ReadId3v2(file, tag, legacy_)
                   : tags::ReadId3v2(file, tag, legacy_) || tags::ReadId3v1(file, tag, legacy_);
  return found ? Found::Tag : Found::NoTag;
}

namespace {

// The name one file's tag gives it, into name; kind says when there is none.
void NameFile(const Mp3Entry& entry, const Mp3Pattern& pattern, TagReader& reader, bool preferV1,
              std::string& path, std::string& name, NameKind& kind) {
  if (entry.Folder || !text::ExtensionMatches(entry.Name, "MP3")) {
    kind = NameKind::NotMp3;
    return;
  }
  path.assign(entry.Directory);
  path += entry.Name;
  tags::TagRecord tag;
  switch (reader.Read(path, preferV1, tag)) {
    case TagReader::Found::Unreadable:
      kind = NameKind::Unreadable;
      return;
    case TagReader::Found::NoTag:
      kind = NameKind::NoTag;
      return;
    case TagReader::Found::Tag:
      break;
  }
  for (std::size_t k = 0; k < pattern.Codes.size(); ++k) {
    name += pattern.Literals[k];
    if (pattern.Codes[k] == 0) break;
    AppendAsName(name, FieldFor(tag, pattern.Codes[k]));
  }
  if (!name.empty()) name += ".mp3";
}

}  // namespace

NewNames ApplyMp3Rule(const Mp3RuleInput& input, const std::vector<Mp3Entry>& entries,
                      TagReader& reader) {
  NewNames result;
  result.Names.reserve(entries.size());
  std::optional<Mp3Pattern> pattern = ParseMp3Pattern(input.Pattern);
  if (!pattern) {
    for (std::size_t i = 0; i < entries.size(); ++i) result.Names.push_back({});
    return result;
  }
  result.Kinds.assign(entries.size(), NameKind::Named);
  std::string path;
  std::string name;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    name.clear();
    NameFile(entries[i], *pattern, reader, input.PreferV1, path, name, result.Kinds[i]);
    result.Names.push_back(name);
  }
  return result;
}

}  // namespace core
