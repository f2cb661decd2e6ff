// Carrying the frames of an existing tag into the ID3v2.3 framing that the writer
// writes: ID3v2.2 identifiers and picture formats, ID3v2.4 flags, sizes, recording
// times and people lists, and text encodings ID3v2.3 lacks; and re-encoding a
// frame's strings as UTF-16.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tags/id3v2_frames.h"
#include "text/encoding.h"

namespace tags {

// A frame of the tag being built.
struct OutFrame {
  std::string Id;     // ID3v2.3 identifier (or the invalid one it came with)
  std::string Bytes;  // the whole frame in ID3v2.3 framing
  // The frame's data, so that it can show a field: inflated when compressed; nothing
  // for an encrypted frame, which shows none and cannot be edited.
  std::optional<std::string> Data;
  bool Encrypted = false;
  std::optional<char> Group;      // the group identifier its flags announce
  std::uint16_t StatusFlags = 0;  // the first flag byte, in ID3v2.3 bit positions
  // The field whose old value the frame was made from (TDAT from TDRC, say): it goes
  // when that field gets a new value.
  int DerivedFrom = -1;
};

// One ID3v2.3 frame: header (identifier, size, flags) and content.
std::string V23Frame(std::string_view id, std::uint16_t flags, std::string_view content);
// A frame of the given data, without flags.
OutFrame PlainFrame(std::string_view id, std::string data, int derivedFrom = -1);
// Gives a readable frame new data, keeping its identifier, its status flags and its
// group; a frame that was compressed is stored plain.
void ReplaceData(OutFrame& frame, std::string data);

// The frames of a tag as the writer carries them, and the bytes after the frame
// list that form no frame (kept as they are; padding is not kept).
struct CarriedTag {
  std::vector<OutFrame> Frames;
  std::string Rest;
};
// Every frame of oldTag (the whole tag, header included; empty for none) in order,
// in ID3v2.3 framing. Nothing when a frame cannot be carried whole (an ID3v2.2
// frame without an ID3v2.3 counterpart, an ID3v2.4 frame whose extra bytes are
// broken): a write would lose it.
std::optional<CarriedTag> CarryFrames(std::string_view oldTag, text::LegacyCodePage legacy);

// Where the encoded strings of a frame with this identifier lie, one letter per part
// of the content after the encoding byte: 'e' an encoded string and its terminator,
// 'l' a Latin-1 string and its terminator, a digit that many fixed bytes, 'r' the
// rest as it is, 's' the rest as encoded strings. Empty for a frame without them.
std::string_view StringLayout(std::string_view id);

// How strings marked ISO-8859-1 are taken when a frame is re-encoded.
enum class LegacyChoice {
  Judged,  // as text::JudgeLegacyText judges each
  Legacy,  // undecided ones in the legacy code page too
};
struct Reencoding {
  std::string Data;            // the frame's data with every string as UTF-16 with a BOM
  bool HeldLegacy = false;     // a string was read in the legacy code page
  bool Undecided = false;      // a string could not be judged (only with Judged)
  std::string UndecidedBytes;  // the first such string, as stored
  bool NotText = false;        // a string is not valid in its encoding; Data is unset
};
Reencoding ReencodeAsUtf16(std::string_view data, std::string_view layout,
                           text::LegacyCodePage legacy, LegacyChoice choice);

}  // namespace tags
