// Converting the tags of MP3 files: old tags to Unicode (see tags/unicode_conversion.h),
// or the text of every field between Simplified and Traditional Chinese. One file, as
// the command line does it, or the selected entries of the list, as
// Session::ConvertTagsToUnicode and Session::ConvertTagsChinese do it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/chinese_script.h"
#include "tags/id3v2_convert.h"
#include "text/encoding.h"

namespace platform {
class ReplaceBatch;
}

namespace core {

enum class Conversion : std::uint8_t {
  Converted,
  Unneeded,       // the tags hold nothing to convert; the file was not written
  NotMp3,         // the name does not end in .mp3: its bytes are left alone
  CannotOpen,     // the file cannot be opened
  NotText,        // a text is not valid in the legacy code page
  DamagedTag,     // the ID3v2 tag is too damaged to keep whole
  WriteFailed,    // reading or writing failed (a read-only file among them)
  NeedsConfirm,   // a text could be legacy or Western text; the file was not written
  NoConverter,    // OpenCC or its data cannot be loaded
  NotInCodePage,  // a converted ID3v1 text has characters the legacy code page lacks
};

// Converts the file at path (internal text). A failure leaves the file unchanged.
// With LegacyChoice::Legacy, text that could be either is taken as legacy text. For
// NeedsConfirm, undecided (when given) gets the first such text as stored.
// With a batch, a rewrite of the whole file waits for the batch's commit (see
// ConvertFiles).
Conversion ConvertFileToUnicode(std::string_view path, text::LegacyCodePage legacy,
                                tags::LegacyChoice choice = tags::LegacyChoice::Judged,
                                std::string* undecided = nullptr,
                                platform::ReplaceBatch* batch = nullptr);

// Converts the text fields of both tags with OpenCC's conversion, through the tag
// editor's update: a changed ID3v2 field is written as Unicode, every other frame
// stays as it was; ID3v1 is written back in the legacy code page, and a text it
// cannot hold fails the file before anything is written.
Conversion ConvertFileChinese(std::string_view path, ScriptConversion conversion,
                              text::LegacyCodePage legacy, platform::ReplaceBatch* batch = nullptr);

// One file's conversion, as one of the two above does it, with the batch to hand on.
using FileConversion = std::function<Conversion(std::string_view path, std::string* undecided,
                                                platform::ReplaceBatch* batch)>;

// Converts the files at paths (internal text) one after another, as the window and
// the command line convert a selection: the files that must be written anew are
// flushed to disk together and their directories once each at the end, instead of
// waiting for the disk at every file. Each file stays whole whatever fails; one whose
// rewrite fails at the end counts as WriteFailed. undecided[k] gets the text of a
// NeedsConfirm file; done(k) is called as the conversion of paths[k] is over (its
// outcome may still change at the end).
std::vector<Conversion> ConvertFiles(const std::vector<std::string>& paths,
                                     const FileConversion& convert,
                                     std::vector<std::string>& undecided,
                                     const std::function<void(std::size_t)>& done = {});

// What a conversion over the list did; the entries it covered that were neither
// converted, unneeded nor left for the user to decide failed.
struct ConversionResult {
  int Total = 0;
  int Converted = 0;
  int Unneeded = 0;
  int NeedsConfirm = 0;
  // The entries marked NeedsConfirm, each with its first text that could be either
  // (as stored), so that the user can see both readings and choose.
  struct Undecided {
    int Entry = 0;
    std::string Bytes;
  };
  std::vector<Undecided> UndecidedEntries;
};

}  // namespace core
