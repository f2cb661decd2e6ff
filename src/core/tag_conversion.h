// Converting the old tags of MP3 files to Unicode (see tags/unicode_conversion.h):
// one file, as the command line does it, or the selected entries of the list, as
// Session::ConvertTagsToUnicode does it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tags/id3v2_convert.h"
#include "text/encoding.h"

namespace core {

enum class Conversion : std::uint8_t {
  Converted,
  Unneeded,      // the tags hold nothing to convert; the file was not written
  NotMp3,        // the name does not end in .mp3: its bytes are left alone
  CannotOpen,    // the file cannot be opened
  NotText,       // a text is not valid in the legacy code page
  DamagedTag,    // the ID3v2 tag is too damaged to keep whole
  WriteFailed,   // reading or writing failed (a read-only file among them)
  NeedsConfirm,  // a text could be legacy or Western text; the file was not written
};

// Converts the file at path (internal text). A failure leaves the file unchanged.
// With LegacyChoice::Legacy, text that could be either is taken as legacy text. For
// NeedsConfirm, undecided (when given) gets the first such text as stored.
Conversion ConvertFileToUnicode(std::string_view path, text::LegacyCodePage legacy,
                                tags::LegacyChoice choice = tags::LegacyChoice::Judged,
                                std::string* undecided = nullptr);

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
