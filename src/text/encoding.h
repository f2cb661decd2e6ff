// Conversions between the internal text (GB18030 bytes) and the encodings at the
// program's edges: UTF-8 (file names on disk, the command line), UTF-16 (Qt) and the
// legacy code pages of old tags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// Fails (nullopt) on bytes that are not a valid character of the source encoding.
std::optional<std::string> ToUtf8(std::string_view internal);
std::optional<std::string> FromUtf8(std::string_view utf8);
std::optional<std::u16string> ToUtf16(std::string_view internal);
std::optional<std::string> FromUtf16(std::u16string_view utf16);

// For display only: invalid bytes become U+FFFD instead of failing.
std::string ToUtf8Lossy(std::string_view internal);
// Text read from files that may be broken: an invalid sequence (an unpaired
// surrogate in UTF-16) becomes U+FFFD instead of failing.
std::string FromUtf8Lossy(std::string_view utf8);
std::string FromUtf16Lossy(std::u16string_view utf16);

// The same conversions into out, whose room is reused, for loops over many names;
// false (out undefined) where the optional forms give nothing.
bool ToUtf8Into(std::string_view internal, std::string& out);
bool FromUtf8Into(std::string_view utf8, std::string& out);
void ToUtf8LossyInto(std::string_view internal, std::string& out);

// The UTF-8 sequence at pos: its length, with its code point in codePoint; 0 when
// the bytes there are not one.
std::size_t DecodeUtf8(std::string_view s, std::size_t pos, char32_t& codePoint);
// Appends the UTF-8 form of a code point.
void AppendUtf8(char32_t codePoint, std::string& out);

// Whether every byte is ASCII: such text is the same in every encoding here.
bool IsAscii(std::string_view s);

// Whether the text has a UTF-8 form of at most maxBytes bytes. Asked of every new
// name of a preview, so it reads the GB18030 structure and converts only when the
// length is close to the limit.
bool FitsUtf8(std::string_view internal, std::size_t maxBytes);

// The code page of text that older programs wrote without saying which: ID3v1 and
// ID3v2 frames marked ISO-8859-1. GBK stands for GB18030, the internal text itself,
// which holds every GBK character in the same bytes and every other character too.
// Big5 and Shift_JIS are their Windows forms (code pages 950 and 932, whose ASCII
// half is plain ASCII); Western is Windows-1252.
enum class LegacyCodePage : std::uint8_t { Gbk, Big5, ShiftJis, Western };

// Legacy bytes to internal text; nullopt when some bytes are no character of the
// code page. With mayBeCut a character cut short at the very end is dropped, since
// old programs cut fixed-size fields anywhere; without it, it fails the conversion.
std::optional<std::string> FromLegacy(std::string_view bytes, LegacyCodePage page,
                                      bool mayBeCut = true);
// For showing, never fails: GBK bytes come through as they are (so that a tag reads
// and writes back byte for byte, whatever it holds); in the other code pages a byte
// that is no character becomes U+FFFD.
std::string FromLegacyLossy(std::string_view bytes, LegacyCodePage page);
// Internal text in the code page, at most maxBytes bytes, cut between characters.
// A character the code page lacks becomes "?"; invalid internal bytes do too. GBK
// takes the internal bytes as they are, but for the four-byte forms: GBK lacks them.
std::string ToLegacy(std::string_view internal, LegacyCodePage page, std::size_t maxBytes);

// The text of a file an editor wrote: UTF-8 with or without a byte-order mark, UTF-16
// with one, otherwise GBK (that is, GB18030); nullopt when it is none of these. Text
// that is valid UTF-8 is taken as UTF-8: Chinese GBK text almost never is.
std::optional<std::string> FromTextFile(std::string_view bytes);

// A fixed text of the program, written in UTF-8 in the source, as internal text.
std::string Literal(std::string_view utf8);

}  // namespace text
