// The text encodings of ID3v2 frame contents: the encoding byte, strings and their
// terminators, decoding to internal text and encoding from it. The conversions
// themselves are text/'s; text marked ISO-8859-1 goes through its legacy judgement.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "text/encoding.h"

namespace tags {

// The encoding byte. ISO-8859-1 is what the standard says; in truth it is whatever
// code page its writer used, which text::JudgeLegacyText tells.
enum class TextEncoding : std::uint8_t { Latin1 = 0, Utf16 = 1, Utf16Be = 2, Utf8 = 3 };

// The encoding a frame's data names in its first byte; any unknown value, and an
// empty frame, are taken as Latin1.
TextEncoding EncodingOf(std::string_view data);
inline char EncodingByte(TextEncoding encoding) {
  return static_cast<char>(encoding);
}

// Length of one string's terminator in the encoding: 2 for UTF-16, else 1.
std::size_t TerminatorSize(TextEncoding encoding);
// Splits off the first string: its bytes (without terminator) and what follows the
// terminator (empty when there is none).
std::string_view SplitString(TextEncoding encoding, std::string_view bytes, std::string_view* rest);
// Whether bytes start with a UTF-16 byte-order mark.
bool StartsWithBom(std::string_view bytes);

// One encoded string to internal text, never failing: broken sequences become
// U+FFFD. Latin1 is read as text::ReadLegacyText judges it.
std::string DecodeString(TextEncoding encoding, std::string_view bytes,
                         text::LegacyCodePage legacy);
// Every string of bytes, trailing empty ones dropped.
std::vector<std::string> DecodeStringList(TextEncoding encoding, std::string_view bytes,
                                          text::LegacyCodePage legacy);
// Texts joined with "/", the way several values of one frame are shown.
std::string JoinTexts(const std::vector<std::string>& parts);
// DecodeStringList joined with "/".
std::string DecodeStrings(TextEncoding encoding, std::string_view bytes,
                          text::LegacyCodePage legacy);

// The encoding to write texts (internal text) in: Latin1 when they are all ASCII,
// which every reader takes the same, else UTF-16 with a byte-order mark. A text that
// is not valid internal text keeps Latin1 and goes in byte for byte.
TextEncoding EncodingFor(std::initializer_list<std::string_view> texts);
// One text without a terminator. UTF-16 is little-endian and always starts with its
// byte-order mark, an empty text too: readers such as ffmpeg drop a frame whose
// UTF-16 string lacks one.
std::string EncodeString(TextEncoding encoding, std::string_view text);

}  // namespace tags
