#include "tags/unicode_conversion.h"

#include <optional>
#include <string>

#include "tags/genres.h"
#include "tags/id3v1.h"
#include "tags/id3v2_layout.h"
#include "tags/id3v2_read.h"
#include "tags/id3v2_write.h"
#include "tags/tag_fields.h"
#include "text/number.h"

namespace tags {

namespace {

bool ShowsAnId3v1Field(const TagRecord& record) {
  for (const TagFieldInfo& field : TagFields) {
    if (field.InId3v1 && !(record.*field.Member).empty()) return true;
  }
  return false;
}

bool HoldsMoreThanAscii(const TagRecord& record) {
  for (const TagFieldInfo& field : TagFields) {
    if (!IsAscii(record.*field.Member)) return true;
  }
  return false;
}

enum class Id3v1Fields { None, Found, NotText };

// The ID3v1 fields as ID3v2 values: texts decoded strictly, the genre byte as
// "(n)Name" (nothing for 255 or a number without a name).
Id3v1Fields ReadId3v1Fields(platform::ByteStream& file, text::LegacyCodePage legacy,
                            TagRecord& record) {
  Id3v1Block block;
  if (!LoadId3v1Block(file, block)) return Id3v1Fields::None;
  if (!ParseId3v1Block(block, record, [legacy](std::string_view bytes) {
        return text::FromLegacy(bytes, legacy);
      })) {
    return Id3v1Fields::NotText;
  }
  int genre = static_cast<int>(text::TextToNumber(record.Genre));
  record.Genre = GenreName(genre).empty() ? std::string() : GenreReference(genre);
  return Id3v1Fields::Found;
}

}  // namespace

UnicodeConversion ConvertTagsToUnicode(platform::ByteStream& file, text::LegacyCodePage legacy) {
  if (file.Size() < 0) return UnicodeConversion::Failed;
  if (Id3v2TagExtent(file) < 0) return UnicodeConversion::DamagedTag;
  std::optional<std::string> oldTag = ReadOldTag(file);
  if (!oldTag) return UnicodeConversion::Failed;

  // ID3v1 matters only where ID3v2 shows none of its fields: players fall back to it
  // there, and show its old code page as garbage.
  TagRecord shown;
  ReadId3v2(file, shown, legacy);
  std::optional<TagRecord> fromV1;
  if (!ShowsAnId3v1Field(shown)) {
    TagRecord v1;
    switch (ReadId3v1Fields(file, legacy, v1)) {
      case Id3v1Fields::NotText:
        return UnicodeConversion::NotText;
      case Id3v1Fields::Found:
        // Pure ASCII reads the same in every player: not worth rewriting the file for.
        if (HoldsMoreThanAscii(v1)) fromV1 = std::move(v1);
        break;
      case Id3v1Fields::None:
        break;
    }
  }

  std::string frames;
  switch (ConvertFramesToUnicode(*oldTag, fromV1 ? &*fromV1 : nullptr, legacy, frames)) {
    case FrameConversion::Unneeded:
      return UnicodeConversion::Unneeded;
    case FrameConversion::NotText:
      return UnicodeConversion::NotText;
    case FrameConversion::Converted:
      break;
  }
  return WriteId3v2Frames(file, frames, *oldTag) ? UnicodeConversion::Converted
                                                 : UnicodeConversion::Failed;
}

}  // namespace tags
