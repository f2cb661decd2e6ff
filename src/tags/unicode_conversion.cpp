#include "tags/unicode_conversion.h"

#include <optional>

#include "tags/file_tags.h"
#include "tags/genres.h"
#include "tags/id3v1.h"
#include "tags/id3v2_read.h"
#include "tags/id3v2_text.h"
#include "tags/id3v2_write.h"
#include "tags/tag_fields.h"
#include "tags/tag_write.h"
#include "text/legacy_text.h"
#include "text/number.h"

namespace tags {

namespace {

bool ShowsAnId3v1Field(const TagRecord& record) {
  for (const TagFieldInfo& field : TagFields) {
    if (field.InId3v1 && !(record.*field.Member).empty()) return true;
  }
  return false;
}

// The ID3v1 fields as ID3v2 values, each text as judged, the genre byte as "(n)Name"
// (nothing for 255 or a number without a name), and what the judgement found.
struct Id3v1Fields {
  bool Found = false;
  bool HeldLegacy = false;
  bool Undecided = false;
  bool NotText = false;
  std::string UndecidedBytes;
  TagRecord Record;
};

Id3v1Fields ReadId3v1Fields(const FileTags& read, text::LegacyCodePage legacy,
                            LegacyChoice choice) {
  Id3v1Fields result;
  if (!read.HasV1) return result;
  const Id3v1Block& block = read.V1Block;
  result.Found = true;
  ParseId3v1Block(block, result.Record,
                  [&](std::string_view bytes, bool filled) -> std::optional<std::string> {
                    switch (text::JudgeLegacyText(bytes, legacy, filled)) {
                      case text::LegacyJudgement::Latin1:
                        return text::FromLatin1(bytes);
                      case text::LegacyJudgement::Undecided:
                        if (choice == LegacyChoice::Judged) {
                          if (!result.Undecided) result.UndecidedBytes = std::string(bytes);
                          result.Undecided = true;
                          return text::FromLatin1(bytes);
                        }
                        break;
                      case text::LegacyJudgement::Legacy:
                        break;
                    }
                    auto decoded = text::FromLegacy(bytes, legacy, filled);
                    if (!decoded) {
                      result.NotText = true;
                      return std::nullopt;
                    }
                    result.HeldLegacy = true;
                    return decoded;
                  });
  int genre = static_cast<int>(text::TextToNumber(result.Record.Genre));
  result.Record.Genre = GenreName(genre).empty() ? std::string() : GenreReference(genre);
  return result;
}

}  // namespace

UnicodeConversion ConvertFramesToUnicode(std::string_view oldTag, const TagRecord* added,
                                         text::LegacyCodePage legacy, LegacyChoice choice,
                                         TagBody& body, std::string* undecided) {
  std::optional<CarriedTag> carried = CarryFrames(oldTag, legacy);
  if (!carried) return UnicodeConversion::DamagedTag;
  bool changed = false, anyUndecided = false;
  for (OutFrame& frame : carried->Frames) {
    // Encrypted frames show nothing and stay as they are.
    if (!frame.Data || EncodingOf(*frame.Data) != TextEncoding::Latin1 || frame.Data->empty()) {
      continue;
    }
    std::string_view layout = StringLayout(frame.Id);
    if (layout.empty()) continue;
    Reencoding converted = ReencodeAsUtf16(*frame.Data, layout, legacy, choice);
    if (converted.NotText) return UnicodeConversion::NotText;
    if (converted.Undecided && !anyUndecided && undecided) *undecided = converted.UndecidedBytes;
    anyUndecided = anyUndecided || converted.Undecided;
    if (!converted.HeldLegacy) continue;  // ASCII and Western text read the same everywhere
    ReplaceData(frame, std::move(converted.Data));
    changed = true;
  }
  if (anyUndecided) return UnicodeConversion::NeedsConfirm;
  if (added) {
    for (const TagFieldInfo& field : TagFields) {
      const std::string& value = (*added).*field.Member;
      if (value.empty()) continue;
      // Fields shown by no frame, so no encrypted frame stands in the way.
      ApplyField(carried->Frames, field, value, legacy);
      changed = true;
    }
  }
  if (!changed) return UnicodeConversion::Unneeded;
  body = BodyOf(*carried);
  return UnicodeConversion::Converted;
}

UnicodeConversion ConvertTagsToUnicode(platform::ByteStream& file, text::LegacyCodePage legacy,
                                       LegacyChoice choice, std::string* undecided) {
  // One read serves the judgement and the write.
  const std::optional<FileTags> read = ReadFileTags(file);
  if (!read) return UnicodeConversion::Failed;
  if (read->Extent < 0) return UnicodeConversion::DamagedTag;

  // ID3v1 matters only where ID3v2 shows none of its fields: players fall back to it
  // there, and show its old code page as garbage.
  TagRecord shown;
  ReadId3v2Tag(read->Id3v2, shown, legacy);
  std::optional<TagRecord> fromV1;
  if (!ShowsAnId3v1Field(shown)) {
    Id3v1Fields v1 = ReadId3v1Fields(*read, legacy, choice);
    if (v1.NotText) return UnicodeConversion::NotText;
    if (v1.Undecided) {
      if (undecided) *undecided = v1.UndecidedBytes;
      return UnicodeConversion::NeedsConfirm;
    }
    // ASCII and Western text read the same in every player: not worth a rewrite.
    if (v1.HeldLegacy) fromV1 = std::move(v1.Record);
  }

  TagEdit edit;
  edit.V2 = TagEdit::Action::Write;
  TagBody body;
  UnicodeConversion conversion = ConvertFramesToUnicode(read->Id3v2, fromV1 ? &*fromV1 : nullptr,
                                                        legacy, choice, body, undecided);
  if (conversion != UnicodeConversion::Converted) return conversion;
  edit.V2Body = std::move(body);
  switch (WriteTags(file, edit, legacy, &*read)) {
    case WriteStatus::Done:
      return UnicodeConversion::Converted;
    case WriteStatus::DamagedTag:
      return UnicodeConversion::DamagedTag;
    default:
      return UnicodeConversion::Failed;
  }
}

}  // namespace tags
