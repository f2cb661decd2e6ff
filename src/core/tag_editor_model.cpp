#include "core/tag_editor_model.h"

#include <errno.h>

#include "tags/file_tags.h"
#include "tags/genres.h"
#include "tags/id3v1.h"
#include "tags/id3v2_read.h"
#include "tags/tag_write.h"
#include "text/number.h"
#include "text/text.h"

namespace core {

namespace {

std::string FitV1(const std::string& s) {
  return s.substr(0, text::FitLength(s, kV1TextLength));
}

bool IsDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// An ID3v1 genre byte from a name or a number; -1 for the empty text (no genre);
// nullopt when the text names no genre.
std::optional<int> V1GenreOf(const std::string& value) {
  if (value.empty()) return -1;
  if (IsDigits(value)) {
    if (value.size() > 3 || text::TextToNumber(value) > 255) return std::nullopt;
    return text::TextToNumber(value);
  }
  int number = tags::GenreNumberOf(value);
  if (number < 0) return std::nullopt;
  return number;
}

}  // namespace

std::string V2GenreText(std::string_view genre) {
  int number = tags::GenreNumberOf(genre);
  if (number < 0) return std::string(genre);
  return tags::GenreReference(number);
}

namespace {

// The model as a file with these tags opens; hasV1 and hasV2 tell which it has.
void FillModel(TagEditorModel& model, text::LegacyCodePage legacy, bool hasV1,
               const tags::TagRecord& v1, bool hasV2) {
  model.Legacy = legacy;
  model.FoundV1 = model.V1On = hasV1;
  if (hasV1) {
    model.V1 = v1;
    // The reader gives the genre byte in decimal digits.
    model.V1Genre = text::TextToNumber(v1.Genre);
  }
  model.FoundV2 = model.V2On = hasV2;
  if (hasV2) model.OpenedV2 = model.V2;
  model.ChangedV1 = model.ChangedV2 = false;
}

}  // namespace

void ReadTagsInto(const tags::FileTags& read, text::LegacyCodePage legacy, TagEditorModel& model) {
  tags::TagRecord v1;
  if (read.HasV1) tags::ReadId3v1Block(read.V1Block, v1, legacy);
  const bool hasV2 = tags::ReadId3v2Tag(read.Id3v2, model.V2, legacy);
  FillModel(model, legacy, read.HasV1, v1, hasV2);
}

bool OpenTagEditor(std::string_view path, text::LegacyCodePage legacy, TagEditorModel& model) {
  model.FilePath = std::string(path);
  model.Legacy = legacy;
  model.ChangedV1 = model.ChangedV2 = false;
  platform::DiskFile file;
  if (!file.Open(path, platform::OpenMode::Read)) return false;
  // Only as much of the ID3v2 tag as its fields take: a picture is never loaded.
  tags::TagRecord v1;
  const bool hasV1 = tags::ReadId3v1(file, v1, legacy);
  const bool hasV2 = tags::ReadId3v2(file, model.V2, legacy);
  FillModel(model, legacy, hasV1, v1, hasV2);
  return true;
}

void CopyV1ToV2(TagEditorModel& model) {
  model.V2On = true;
  model.V2.Track = model.V1.Track;
  model.V2.Title = model.V1.Title;
  model.V2.Artist = model.V1.Artist;
  model.V2.Album = model.V1.Album;
  model.V2.Year = model.V1.Year;
  model.V2.Genre = std::string(tags::GenreName(model.V1Genre));
  model.V2.Comment = model.V1.Comment;
  model.ChangedV2 = true;
}

void CopyV2ToV1(TagEditorModel& model) {
  model.V1On = true;
  model.V1.Track = model.V2.Track;
  model.V1.Title = FitV1(model.V2.Title);
  model.V1.Artist = FitV1(model.V2.Artist);
  model.V1.Album = FitV1(model.V2.Album);
  model.V1.Year = model.V2.Year;
  // The ID3v2 genre may be the file's own text rather than a picked item; a genre
  // named there (or given as "(n)") still finds its ID3v1 number.
  model.V1Genre = tags::GenreNumberOf(tags::ResolveGenreText(model.V2.Genre));
  model.V1.Comment = FitV1(model.V2.Comment);
  model.ChangedV1 = true;
}

bool SetTagField(TagEditorModel& model, TagVersion version, const tags::TagFieldInfo& field,
                 const std::string& value) {
  if (version == TagVersion::V1) {
    if (!field.InId3v1) return false;
    if (field.Field == tags::TagField::Genre) {
      std::optional<int> genre = V1GenreOf(value);
      if (!genre) return false;
      model.V1Genre = *genre;
    } else {
      model.V1.*field.Member = value;
    }
    model.V1On = model.ChangedV1 = true;
    return true;
  }
  std::string stored = value;
  if (field.Field == tags::TagField::Genre) {
    // A genre number names its genre, as picking it from the list would.
    int number = IsDigits(value) && value.size() <= 3 ? text::TextToNumber(value) : -1;
    stored =
        number >= 0 && number < tags::kGenreCount ? std::string(tags::GenreName(number)) : value;
  }
  model.V2.*field.Member = std::move(stored);
  model.V2On = model.ChangedV2 = true;
  return true;
}

void RemoveTagVersion(TagEditorModel& model, TagVersion version) {
  if (version == TagVersion::V1) {
    model.V1On = false;
    model.ChangedV1 = true;
  } else {
    model.V2On = false;
    model.ChangedV2 = true;
  }
}

bool UpdatesV1(const TagEditorModel& model) {
  return model.ChangedV1 || (model.FoundV1 && !model.V1On);
}

bool UpdatesV2(const TagEditorModel& model) {
  return model.ChangedV2 || (model.FoundV2 && !model.V2On);
}

tags::TagRecord CollectV2Input(const TagEditorModel& model) {
  tags::TagRecord record = model.V2;
  record.Genre = V2GenreText(model.V2.Genre);
  return record;
}

UpdateResult UpdateTags(platform::ByteStream& file, const TagEditorModel& model,
                        const tags::FileTags* read) {
  using Action = tags::TagEdit::Action;
  tags::TagEdit edit;
  const bool v1 = UpdatesV1(model), v2 = UpdatesV2(model);
  if (v1) {
    edit.V1 = model.V1On ? Action::Write : Action::Remove;
    const tags::TagRecord& r = model.V1;
    edit.V1Block = tags::MakeId3v1Block(r.Title, r.Artist, r.Album, r.Year, r.Comment, r.Track,
                                        model.V1Genre, model.Legacy);
  }
  if (v2) {
    edit.V2 = model.V2On ? Action::Write : Action::Remove;
    // Only what differs from the file's own values is rewritten. Against a file
    // without an ID3v2 tag that is every field that is not empty.
    tags::TagRecord opened;
    if (model.FoundV2) {
      TagEditorModel asOpened;
      asOpened.V2 = model.OpenedV2;
      opened = CollectV2Input(asOpened);
    }
    edit.V2Record = CollectV2Input(model);
    edit.V2Changed = tags::ChangedFields(opened, edit.V2Record);
  }
  UpdateResult result;
  if (!v1 && !v2) return result;
  result.Reason = tags::WriteTags(file, edit, model.Legacy, read);
  const bool done = result.Reason == tags::WriteStatus::Done;
  auto outcome = [done](bool on) {
    if (on) return done ? TagUpdate::Written : TagUpdate::WriteFailed;
    return done ? TagUpdate::Removed : TagUpdate::RemoveFailed;
  };
  if (v1) result.V1 = outcome(model.V1On);
  if (v2) result.V2 = outcome(model.V2On);
  return result;
}

UpdateResult UpdateTags(const TagEditorModel& model) {
  UpdateResult result;
  if (!UpdatesV1(model) && !UpdatesV2(model)) return result;
  platform::DiskFile file;
  errno = 0;
  if (!file.Open(model.FilePath, platform::OpenMode::ReadWrite)) {
    // Without an open file nothing was written or removed; every change failed.
    result.OpenFailed = true;
    result.Reason = tags::StatusOfError(errno);
    auto failure = [](bool on) { return on ? TagUpdate::WriteFailed : TagUpdate::RemoveFailed; };
    if (UpdatesV1(model)) result.V1 = failure(model.V1On);
    if (UpdatesV2(model)) result.V2 = failure(model.V2On);
    return result;
  }
  return UpdateTags(file, model);
}

}  // namespace core
