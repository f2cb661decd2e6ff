// ID3v2 reading: the tag at the start of an MP3 file into a TagRecord. Frames are
// found by walking the frame list (ID3v2.2, 2.3 and 2.4); text encodings are decoded
// to internal text. The caller opens and closes the file.
#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"
#include "tags/id3v2_fields.h"
#include "tags/id3v2_header.h"
#include "tags/tag_record.h"
#include "text/encoding.h"

namespace tags {

// True when the file starts with a valid ID3v2 header; then all twelve fields are
// overwritten, each with the empty text when no frame shows it (see ClaimOf). The
// year falls back to the first four characters of TDRC when there is no TYER; the
// genre goes through ResolveGenreText. Text marked ISO-8859-1 is read as
// text::ReadLegacyText judges it. False leaves the record untouched. Reads the
// file's first 8 KB, and further bytes of the tag only as far as the frames it needs.
bool ReadId3v2(platform::ByteStream& file, TagRecord& record, text::LegacyCodePage legacy);
// The same on a tag already in memory (FileTags::Id3v2: header included, as much of
// the tag as the file holds).
bool ReadId3v2Tag(std::string_view tag, TagRecord& record, text::LegacyCodePage legacy);

}  // namespace tags
