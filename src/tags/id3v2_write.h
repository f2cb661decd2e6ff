// ID3v2 writing and removal. A written tag is ID3v2.3: the old tag's frames in their
// order, in ID3v2.3 framing (ID3v2.2 and 2.4 frames converted), with the frames of
// the changed fields replaced, added or removed. A field that did not change keeps
// its frame byte for byte. The caller opens the file for reading and writing.
//
// A new tag that fits in the old one's space (its padding included) is written over
// it and nothing else in the file moves. A tag that does not fit gets kNewTagPadding
// bytes of padding, and the whole file is written anew beside the old one and
// renamed over it (ByteStream::ReplaceContent), so a failure leaves the file as it
// was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "tags/id3v2_layout.h"
#include "tags/tag_fields.h"
#include "tags/tag_record.h"
#include "text/encoding.h"

namespace tags {

// Room left in a tag that has to be written anew, so later edits fit in place: 2 KB
// hold all twelve fields rewritten with 40 Chinese characters each in UTF-16, and cost
// well under a thousandth of a typical MP3.
inline constexpr int kNewTagPadding = 2048;

// The frames (no header, no padding) of the tag that WriteId3v2 writes for record
// when the file's old tag is oldTag (the whole old tag, header included; empty for
// none). Only the fields in changed are written, and of those only the ones whose
// value differs from what the old tag shows (a genre compared by what it shows):
// - a new value replaces the frame that showed the old one, in its place, keeping a
//   comment's language and a URL's description; a field without a frame gets one at
//   the end. Text that is pure ASCII is written with encoding 0, anything else as
//   UTF-16 with a byte-order mark. A URL is ISO-8859-1 by definition: characters
//   beyond ASCII go in as %-escaped UTF-8;
// - an empty value removes every frame that could show the field (the empty-
//   description comments for the comment), so that none takes its place.
// Other frames are kept: pictures, frames of the same identifier, comments with a
// description. Old text marked ISO-8859-1 is read in the legacy code page.
std::string BuildId3v2Frames(const TagRecord& record, TagFieldSet changed, std::string_view oldTag,
                             text::LegacyCodePage legacy);

enum class FrameConversion { Unneeded, Converted, NotText };
// The frames of oldTag, carried as BuildId3v2Frames carries them, with every frame
// whose strings are marked ISO-8859-1 and hold more than ASCII rewritten as UTF-16
// with a byte-order mark, decoded from the legacy code page (text frames, comments,
// lyrics, terms of use, people, a user URL's description, a picture's or an object's
// description); then each non-empty field of added, when given, written as
// BuildId3v2Frames writes a changed field. NotText when a string is not valid in the
// code page; Unneeded when nothing changed. frames is set only for Converted.
FrameConversion ConvertFramesToUnicode(std::string_view oldTag, const TagRecord* added,
                                       text::LegacyCodePage legacy, std::string& frames);

// How many bytes at the start of the file the ID3v2 tag takes: header, size, and an
// ID3v2.4 footer when there is one. 0 when the file has no valid header; -1 when the
// size runs past the end of the file or into its ID3v1 block (a damaged tag, which
// no write or removal touches: it would cut the audio).
std::int64_t Id3v2TagExtent(platform::ByteStream& file);

// The file's ID3v2 tag as Id3v2TagExtent counts it (empty for none); nothing when
// the tag is damaged or cannot be read.
std::optional<std::string> ReadOldTag(platform::ByteStream& file);

// Writes the fields in changed (see BuildId3v2Frames) into the file's ID3v2 tag, or
// a new tag. False when the file is not open, its tag is damaged, or the write
// failed; the file is then unchanged.
bool WriteId3v2(platform::ByteStream& file, const TagRecord& record, TagFieldSet changed,
                text::LegacyCodePage legacy);

// Puts frames in place of oldTag, the file's tag as ReadOldTag gave it: over it when
// they fit, else through a new file. False, with the file unchanged, on failure.
bool WriteId3v2Frames(platform::ByteStream& file, std::string_view frames, std::string_view oldTag);

// Deletes the ID3v2 tag, through a new file like a write that moves the audio. True
// when there was none or it has been deleted; false, with the file unchanged, when
// the tag is damaged or the deletion failed.
bool RemoveId3v2(platform::ByteStream& file);

}  // namespace tags
