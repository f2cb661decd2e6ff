// Which of the twelve fields an ID3v2 frame shows, and the text it shows for it: the
// bridge between the frame list and the field table (tag_fields.h), shared by the
// reader and the writer so that the field edited is the field shown.
#pragma once

#include <string>
#include <string_view>

#include "tags/tag_fields.h"
#include "text/encoding.h"

namespace tags {

// Which field a frame shows, and how strongly it claims it: of the frames that claim
// a field, the one of the lowest rank shows it, the first in the tag among equals.
// Text frames and WXXX claim their field with rank 0. A comment (COMM) without a
// description claims it with rank 0 with a language code, 1 with "XXX" or none;
// one with a description with rank 2, unless the description marks a player's
// private data (iTunNORM, iTunSMPB, iTunPGAP, ...), which shows nothing. TDRC is
// the year with rank 3, behind TYER.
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
