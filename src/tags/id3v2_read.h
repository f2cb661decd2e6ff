// ID3v2 reading: the tag at the start of an MP3 file into a TagRecord. Frames are
// found by walking the frame list (ID3v2.2, 2.3 and 2.4); text encodings are decoded
// to internal text. The caller opens and closes the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "tags/id3v2_layout.h"
#include "tags/tag_fields.h"
#include "tags/tag_record.h"

namespace tags {

// The file's ID3v2 header, when it starts with a valid one.
std::optional<Id3v2Header> ReadId3v2Header(platform::ByteStream& file);
bool HasId3v2Header(platform::ByteStream& file);

// True when the file starts with a valid ID3v2 header; then all twelve fields are
// overwritten, each with the empty text when no frame shows it (see ClaimOf). The
// year falls back to the first four characters of TDRC when there is no TYER; the
// genre goes through ResolveGenreText. Text marked ISO-8859-1 is read in the legacy
// code page. False leaves the record untouched. Reads the file's first 8 KB, and
// further bytes of the tag only as far as the frames it needs.
bool ReadId3v2(platform::ByteStream& file, TagRecord& record, text::LegacyCodePage legacy);

// The text of the first readable frame with identifier id in tag (the whole tag,
// header included), decoded as a text frame (T...), a comment (COMM, COM), a user URL
// (WXXX, WXX) or a URL (other W...); empty when there is none.
std::string ReadFrameText(std::string_view tag, std::string_view id, text::LegacyCodePage legacy);

// Which field a frame shows, and how strongly it claims it: of the frames that claim
// a field, the one of the lowest rank shows it, the first in the tag among equals.
// Text frames and WXXX claim their field with rank 0. A COMM frame is the comment
// only with an empty description (others hold machine data such as iTunes'
// iTunNORM, or notes of their own): rank 0 with a language code, 1 with "XXX" or
// none. TDRC is the year with rank 2, behind TYER.
struct FrameClaim {
  const TagFieldInfo* Field = nullptr;
  int Rank = 0;
};
// id is an ID3v2.3 or 2.4 identifier, data the frame's data (ReadFrameData).
FrameClaim ClaimOf(std::string_view id, std::string_view data);
// The text a frame that claims field shows for it.
std::string ShownText(const TagFieldInfo& field, std::string_view id, std::string_view data,
                      text::LegacyCodePage legacy);

// The text of one frame's data (as ReadFrameData gives it), by the frame's identifier.
std::string DecodeFrameText(std::string_view id, std::string_view data,
                            text::LegacyCodePage legacy);

// One TCON text to what it shows. Only genre references at the start are resolved:
// "(17)" gives Rock, "(RX)" Remix and "(CR)" Cover, several in a row give their names
// joined with "/", and a text after them (a refinement) follows unless it repeats a
// name: "(17)Rock" gives Rock, "(4)Eurodisco" Disco/Eurodisco. A bare number is a
// reference too ("17" gives Rock). Any other text is kept as it is ("Pop (live)");
// "((" at the start of a refinement stands for "(". Numbers outside 0 to 125 are
// kept as text.
std::string ResolveGenreText(std::string_view text);

}  // namespace tags
