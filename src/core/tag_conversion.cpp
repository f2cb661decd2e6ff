/*
 * Converts the tags of MP3 files, either one file at a time or across the selected entries of the
 * list. ConvertFileChinese reads both tags into a TagEditorModel, runs each text field through a
 * shared ScriptConverter and writes only through UpdateTags. ConvertFileToUnicode hands the open
 * file to tags::ConvertTagsToUnicode and maps its result. ConvertFiles runs either of them through
 * a FileConversion callback over one shared ReplaceBatch, so that whole-file rewrites commit
 * together at the end. The Session methods choose the selected MP3 entries, run ConvertFiles, then
 * set each entry's status and the counts.
 */
#include "core/tag_conversion.h"

#include <cstdint>

#include "core/progress.h"
#include "core/session.h"
#include "core/tag_editor_model.h"
#include "platform/file.h"
#include "platform/safe_write.h"
#include "tags/id3v2_write.h"
#include "tags/tag_fields.h"
#include "tags/unicode_conversion.h"
#include "text/text.h"

namespace core {

namespace {

// Only the name after the last '/' is checked, so a directory such as "x.mp3/" does not make its
// files count as MP3. With no slash, the whole path is checked.
bool IsMp3Path(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return text::ExtensionMatches(path.substr(slash == path.npos ? 0 : slash + 1), "MP3");
}

// A file that cannot be written may still need nothing: it is read and told so.
bool OpenForConversion(std::string_view path, platform::DiskFile& file) {
  return file.Open(path, platform::OpenMode::ReadWrite) ||
         file.Open(path, platform::OpenMode::Read);
}

// Each text of record that the conversion changes; false when none changes.
bool ConvertFields(const ScriptConverter& converter, tags::TagRecord& record, bool v1) {
  bool changed = false;
  std::string converted;
  for (const tags::TagFieldInfo& field : tags::TagFields) {
    // ID3v1 keeps its genre as a number.
    if (v1 && (!field.InId3v1 || field.Field == tags::TagField::Genre)) continue;
    // Field.Member is a pointer to member, so value refers to the record's own string. The
    // converted buffer is reused for every field.
    std::string& value = record.*field.Member;
    converter.ConvertInto(value, converted);
    if (converted != value) {
      // The swap moves the converted text into the record without copying it.
      value.swap(converted);
      changed = true;
    }
  }
  return changed;
}

// Whether ID3v1 can hold the texts in the legacy code page as they are.
bool FitsCodePage(const tags::TagRecord& record, text::LegacyCodePage legacy) {
  for (const tags::TagFieldInfo& field : tags::TagFields) {
    if (!field.InId3v1 || field.Field == tags::TagField::Genre) continue;
    const std::string& value = record.*field.Member;
    // The text is first cut as ID3v1 would hold it. It is then encoded in the legacy code page and
    // decoded back: a failed decode, or one that differs, means some character has no legacy form.
    std::string fitted = value.substr(0, text::FitLength(value, kV1TextLength));
    std::optional<std::string> back =
        text::FromLegacy(text::ToLegacy(fitted, legacy, kV1TextLength), legacy);
    if (!back || *back != fitted) return false;
  }
  return true;
}

}  // namespace

Conversion ConvertFileChinese(std::string_view path, ScriptConversion conversion,
                              text::LegacyCodePage legacy, platform::ReplaceBatch* batch) {
  // The cheap checks come first, and nothing is written before UpdateTags.
  if (!IsMp3Path(path)) return Conversion::NotMp3;
  const ScriptConverter* converter = ScriptConverter::Shared(conversion);
  if (!converter) return Conversion::NoConverter;
  platform::DiskFile file;
  if (!OpenForConversion(path, file)) return Conversion::CannotOpen;
  file.DeferReplacements(batch);
  if (file.Size() < 0) return Conversion::WriteFailed;
  // A negative extent means the ID3v2 tag is damaged, so the file is refused before any field is
  // read or converted.
  if (tags::Id3v2TagExtent(file) < 0) return Conversion::DamagedTag;
  TagEditorModel model;
  ReadTagsInto(file, legacy, model);
  model.FilePath = std::string(path);
  // The && keeps a version the file lacks unconverted. Its Changed flag stays false, so UpdateTags
  // leaves that version alone.
  model.ChangedV1 = model.FoundV1 && ConvertFields(*converter, model.V1, true);
  model.ChangedV2 = model.FoundV2 && ConvertFields(*converter, model.V2, false);
  // This is reached before any write, so a file opened read-only that needs nothing still reports
  // Unneeded.
  if (!model.ChangedV1 && !model.ChangedV2) return Conversion::Unneeded;
  // Checked before UpdateTags, so an ID3v1 text the code page cannot hold fails the file with
  // nothing written.
  if (model.ChangedV1 && !FitsCodePage(model.V1, legacy)) return Conversion::NotInCodePage;
  UpdateResult result = UpdateTags(file, model);
  // FillModel sets each On flag to its Found flag, so this update only writes versions and never
  // removes one. Only WriteFailed can therefore report a failure.
  if (result.V1 == TagUpdate::WriteFailed || result.V2 == TagUpdate::WriteFailed) {
    return Conversion::WriteFailed;
  }
  return Conversion::Converted;
}

Conversion ConvertFileToUnicode(std::string_view path, text::LegacyCodePage legacy,
                                tags::LegacyChoice choice, std::string* undecided,
                                platform::ReplaceBatch* batch) {
  // Another file's bytes could end in "TAG" by chance; only MP3 files are touched.
  if (!IsMp3Path(path)) return Conversion::NotMp3;
  platform::DiskFile file;
  if (!OpenForConversion(path, file)) return Conversion::CannotOpen;
  file.DeferReplacements(batch);
  switch (tags::ConvertTagsToUnicode(file, legacy, choice, undecided)) {
    case tags::UnicodeConversion::Converted:
      return Conversion::Converted;
    case tags::UnicodeConversion::Unneeded:
      return Conversion::Unneeded;
    case tags::UnicodeConversion::NeedsConfirm:
      return Conversion::NeedsConfirm;
    case tags::UnicodeConversion::NotText:
      return Conversion::NotText;
    case tags::UnicodeConversion::DamagedTag:
      return Conversion::DamagedTag;
    case tags::UnicodeConversion::Failed:
      // Failed, and any value not listed above, falls out of the switch to WriteFailed.
      break;
  }
  return Conversion::WriteFailed;
}

std::vector<Conversion> ConvertFiles(const std::vector<std::string>& paths,
                                     const FileConversion& convert,
                                     std::vector<std::string>& undecided,
                                     const std::function<void(std::size_t)>& done) {
  // Undecided gets one empty string per path, so that convert can fill undecided[k] in place.
  std::vector<Conversion> conversions(paths.size(), Conversion::WriteFailed);
  undecided.assign(paths.size(), {});
  platform::ReplaceBatch batch;
  // Which replacement of the batch is each file's, for those rewritten whole.
  std::vector<std::size_t> tickets(paths.size(), SIZE_MAX);
  for (std::size_t k = 0; k < paths.size(); ++k) {
    std::size_t before = batch.Size();
    conversions[k] = convert(paths[k], &undecided[k], &batch);
    // The index the file's replacement takes in the batch. For example, if the batch already held
    // 3 replacements and this file added one, its ticket is 3.
    if (batch.Size() > before) tickets[k] = before;
    if (done) done(k);
  }
  // Commit runs once, after done has been called for every file, so a file reported as done can
  // still turn into WriteFailed below.
  batch.Commit();
  for (std::size_t k = 0; k < paths.size(); ++k) {
    // A file whose replacement did not land counts as WriteFailed, even when convert returned
    // Converted.
    if (tickets[k] != SIZE_MAX && !batch.Replaced(tickets[k])) {
      conversions[k] = Conversion::WriteFailed;
    }
  }
  return conversions;
}

ConversionResult Session::ConvertTagsToUnicode(const std::vector<bool>& selected,
                                               text::LegacyCodePage legacy,
                                               const ProgressFn& progress) {
  return ConvertSelectedTags(
      selected,
      [legacy](std::string_view path, std::string* undecided, platform::ReplaceBatch* batch) {
        // With Judged, text that could be either reading comes back as NeedsConfirm, together with
        // its bytes, instead of being converted.
        return ConvertFileToUnicode(path, legacy, tags::LegacyChoice::Judged, undecided, batch);
      },
      progress);
}

ConversionResult Session::ConvertTagsChinese(const std::vector<bool>& selected,
                                             ScriptConversion conversion,
                                             text::LegacyCodePage legacy,
                                             const ProgressFn& progress) {
  return ConvertSelectedTags(
      selected,
      [conversion, legacy](std::string_view path, std::string*, platform::ReplaceBatch* batch) {
        return ConvertFileChinese(path, conversion, legacy, batch);
      },
      progress);
}

ConversionResult Session::ConvertSelectedTags(const std::vector<bool>& selected,
                                              const FileConversion& convert,
                                              const ProgressFn& progress) {
  StopWeighing();
  std::vector<int> files;
  std::vector<std::string> paths;
  // Entries past the end of selected count as unselected. Files[k] and paths[k] stay parallel, so
  // conversions[k] matches files[k].
  for (int i = 0; i < entries_.Count() && i < static_cast<int>(selected.size()); ++i) {
    if (selected[i] && !entries_.IsFolder(i) &&
        text::ExtensionMatches(entries_.OldName(i), "MP3")) {
      files.push_back(i);
      paths.push_back(entries_.FullPath(i));
    }
  }
  // The status column tells what this command did, and only that.
  entries_.ClearStatuses();
  ConversionResult result;
  result.Total = static_cast<int>(files.size());
  Progress bar(progress, result.Total);
  std::vector<std::string> undecided;
  std::vector<Conversion> conversions =
      ConvertFiles(paths, convert, undecided, [&bar](std::size_t) { bar.Add(1); });
  for (std::size_t k = 0; k < files.size(); ++k) {
    // Every other result (NotMp3, CannotOpen, NotText, DamagedTag, WriteFailed, NoConverter,
    // NotInCodePage) is shown as ConvertFailed.
    Outcome outcome = Outcome::ConvertFailed;
    switch (conversions[k]) {
      case Conversion::Converted:
        outcome = Outcome::Converted;
        ++result.Converted;
        break;
      case Conversion::Unneeded:
        outcome = Outcome::AlreadyUnicode;
        ++result.Unneeded;
        break;
      case Conversion::NeedsConfirm:
        outcome = Outcome::NeedsConfirm;
        ++result.NeedsConfirm;
        // The text is moved out of undecided[k], which is not read again.
        result.UndecidedEntries.push_back({files[k], std::move(undecided[k])});
        break;
      default:
        break;
    }
    entries_.SetStatus(files[k], outcome);
  }
  return result;
}

Outcome Session::ConvertTagsAsLegacy(int entry, text::LegacyCodePage legacy) {
  StopWeighing();
  // An out-of-range entry returns None and leaves every status as it was.
  if (entry < 0 || entry >= entries_.Count()) return Outcome::None;
  // Legacy takes ambiguous text as legacy, so NeedsConfirm cannot arise here. No batch is given,
  // so a rewrite lands at once. Any result but Converted, Unneeded included, shows as
  // ConvertFailed.
  Outcome outcome = ConvertFileToUnicode(entries_.FullPath(entry), legacy,
                                         tags::LegacyChoice::Legacy) == Conversion::Converted
                        ? Outcome::Converted
                        : Outcome::ConvertFailed;
  entries_.SetStatus(entry, outcome);
  return outcome;
}

}  // namespace core
