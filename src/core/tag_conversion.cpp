#include "core/tag_conversion.h"

#include "core/progress.h"
#include "core/session.h"
#include "platform/file.h"
#include "tags/unicode_conversion.h"
#include "text/text.h"

namespace core {

Conversion ConvertFileToUnicode(std::string_view path, text::LegacyCodePage legacy,
                                tags::LegacyChoice choice, std::string* undecided) {
  // Another file's bytes could end in "TAG" by chance; only MP3 files are touched.
  std::size_t slash = path.rfind('/');
  if (!text::ExtensionMatches(path.substr(slash == path.npos ? 0 : slash + 1), "MP3")) {
    return Conversion::NotMp3;
  }
  platform::DiskFile file;
  // A file that cannot be written may still need nothing: it is read and told so.
  if (!file.Open(path, platform::OpenMode::ReadWrite) &&
      !file.Open(path, platform::OpenMode::Read)) {
    return Conversion::CannotOpen;
  }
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
      break;
  }
  return Conversion::WriteFailed;
}

ConversionResult Session::ConvertTagsToUnicode(const std::vector<bool>& selected,
                                               text::LegacyCodePage legacy,
                                               const ProgressFn& progress) {
  std::vector<int> files;
  for (int i = 0; i < entries_.Count() && i < static_cast<int>(selected.size()); ++i) {
    if (selected[i] && text::ExtensionMatches(entries_.OldName(i), "MP3")) files.push_back(i);
  }
  // The status column tells what this command did, and only that.
  entries_.ClearStatuses();
  ConversionResult result;
  result.Total = static_cast<int>(files.size());
  Progress bar(progress, result.Total);
  for (int i : files) {
    Outcome outcome = Outcome::ConvertFailed;
    std::string undecided;
    switch (ConvertFileToUnicode(entries_.FullPath(i), legacy, tags::LegacyChoice::Judged,
                                 &undecided)) {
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
        result.UndecidedEntries.push_back({i, std::move(undecided)});
        break;
      default:
        break;
    }
    entries_.SetStatus(i, outcome);
    bar.Add(1);
  }
  return result;
}

Outcome Session::ConvertTagsAsLegacy(int entry, text::LegacyCodePage legacy) {
  if (entry < 0 || entry >= entries_.Count()) return Outcome::None;
  Outcome outcome = ConvertFileToUnicode(entries_.FullPath(entry), legacy,
                                         tags::LegacyChoice::Legacy) == Conversion::Converted
                        ? Outcome::Converted
                        : Outcome::ConvertFailed;
  entries_.SetStatus(entry, outcome);
  return outcome;
}

}  // namespace core
