// Converting a file's old tags to Unicode: text that older programs wrote in a legacy
// code page, which every player outside that code page's locale shows as garbage,
// rewritten as UTF-16 so that every player reads it. Which text is legacy text is
// judged (text::JudgeLegacyText): plain Western text stays as it is.
#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"
#include "tags/id3v2_convert.h"
#include "tags/id3v2_write.h"
#include "tags/tag_record.h"
#include "text/encoding.h"

namespace tags {

enum class UnicodeConversion {
  Converted,
  Unneeded,      // nothing to convert; the file was not written
  NeedsConfirm,  // a text could be legacy or Western text; the file is unchanged
  NotText,       // a legacy text is not valid in the code page; the file is unchanged
  DamagedTag,    // the ID3v2 tag is too damaged to keep whole; the file is unchanged
  Failed,        // reading or writing failed; the file is unchanged
};

// The frames of oldTag, carried as the writer carries them, with every frame that
// holds legacy text marked ISO-8859-1 rewritten as UTF-16 with a byte-order mark
// (text frames, comments, lyrics, terms of use, people, a user URL's description, a
// picture's or an object's description); then each non-empty field of added, when
// given, written as a changed field. body is set only for Converted; undecided, when
// given, gets the first text that could be either for NeedsConfirm, as stored.
UnicodeConversion ConvertFramesToUnicode(std::string_view oldTag, const TagRecord* added,
                                         text::LegacyCodePage legacy, LegacyChoice choice,
                                         TagBody& body, std::string* undecided = nullptr);

// Converts the file's ID3v2 frames (ConvertFramesToUnicode), keeping every other frame
// and the audio byte for byte. When the ID3v2 tag shows none of the ID3v1 fields (or
// there is none) and the ID3v1 tag holds legacy text, its fields go into the ID3v2
// tag, which is created when missing; the ID3v1 tag is kept as it is. A file
// converted once needs nothing the second time. The file must be open for reading
// and writing when anything is to be written.
// For NeedsConfirm, undecided (when given) gets the first text that could be either,
// as stored, so that both readings can be shown.
UnicodeConversion ConvertTagsToUnicode(platform::ByteStream& file, text::LegacyCodePage legacy,
                                       LegacyChoice choice = LegacyChoice::Judged,
                                       std::string* undecided = nullptr);

}  // namespace tags
