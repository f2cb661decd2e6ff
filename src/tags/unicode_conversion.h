// Converting a file's old tags to Unicode: text that older programs wrote in a legacy
// code page, which every player outside that code page's locale shows as garbage,
// rewritten as UTF-16 so that every player reads it.
#pragma once

#include "platform/file.h"
#include "text/encoding.h"

namespace tags {

enum class UnicodeConversion {
  Converted,
  Unneeded,    // nothing to convert; the file was not written
  NotText,     // a text is not valid in the legacy code page; the file is unchanged
  DamagedTag,  // the ID3v2 tag's size runs past the audio; the file is unchanged
  Failed,      // reading or writing failed; the file is unchanged
};

// Converts the ID3v2 frames marked ISO-8859-1 that hold more than ASCII to UTF-16
// (ConvertFramesToUnicode), keeping every other frame as BuildId3v2Frames does and
// the audio byte for byte. When the ID3v2 tag shows none of the ID3v1 fields (or
// there is none) and the ID3v1 tag holds more than ASCII, its fields go into the
// ID3v2 tag, which is created when missing; the ID3v1 tag is kept as it is. A file
// converted once needs nothing the second time. The file must be open for reading
// and writing when anything is to be written.
UnicodeConversion ConvertTagsToUnicode(platform::ByteStream& file, text::LegacyCodePage legacy);

}  // namespace tags
