/*
 * Turns the bytes of ID3v2 frame contents into internal text and back. Reading starts with
 * EncodingOf on the frame's first byte. SplitString then cuts strings at a one- or two-byte
 * terminator, and DecodeString converts each one. DecodeStringList with JoinTexts gives all of a
 * frame's strings as one "/"-joined text. Writing picks an encoding with EncodingFor and makes the
 * bytes with EncodeString, which writes UTF-16 little-endian after an FF FE mark.
 */
#include "tags/id3v2_text.h"

#include "text/legacy_text.h"

namespace tags {

namespace {

unsigned char Byte(std::string_view s, std::size_t i) {
  return static_cast<unsigned char>(s[i]);
}

// Code units from bytes; a byte-order mark at the start decides the order and is
// dropped, otherwise bigEndian does. An odd last byte is dropped.
std::u16string Utf16Units(std::string_view s, bool bigEndian) {
  // A mark overrides the caller's order: Utf16Be data that starts with FF FE is still read
  // little-endian.
  if (s.size() >= 2 && Byte(s, 0) == 0xFF && Byte(s, 1) == 0xFE) {
    bigEndian = false, s.remove_prefix(2);
  } else if (s.size() >= 2 && Byte(s, 0) == 0xFE && Byte(s, 1) == 0xFF) {
    bigEndian = true, s.remove_prefix(2);
  }
  // Halving rounds down, so 5 bytes after the mark give 2 units and the fifth byte is never read.
  std::u16string out(s.size() / 2, u'\0');
  for (std::size_t i = 0; i < out.size(); ++i) {
    unsigned hi = Byte(s, 2 * i + (bigEndian ? 0 : 1));
    unsigned lo = Byte(s, 2 * i + (bigEndian ? 1 : 0));
    out[i] = static_cast<char16_t>((hi << 8) | lo);
  }
  return out;
}

std::string_view DropUtf8Bom(std::string_view s) {
  if (s.size() >= 3 && s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
  return s;
}

}  // namespace

TextEncoding EncodingOf(std::string_view data) {
  unsigned char b = data.empty() ? 0 : Byte(data, 0);
  // Values 0 to 3 map straight onto the enum; a byte of 4 or more gives Latin1, and an empty frame
  // reads as 0.
  return b <= 3 ? static_cast<TextEncoding>(b) : TextEncoding::Latin1;
}

std::size_t TerminatorSize(TextEncoding encoding) {
  return encoding == TextEncoding::Utf16 || encoding == TextEncoding::Utf16Be ? 2 : 1;
}

bool StartsWithBom(std::string_view bytes) {
  return bytes.size() >= 2 && ((Byte(bytes, 0) == 0xFF && Byte(bytes, 1) == 0xFE) ||
                               (Byte(bytes, 0) == 0xFE && Byte(bytes, 1) == 0xFF));
}

std::string_view SplitString(TextEncoding encoding, std::string_view bytes,
                             std::string_view* rest) {
  std::size_t end = std::string_view::npos;
  if (TerminatorSize(encoding) == 1) {
    end = bytes.find('\0');
  } else {
    // Terminators are looked for only at even offsets, so a zero high byte next to a zero low byte
    // of the following unit is not taken for one.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      if (bytes[i] == '\0' && bytes[i + 1] == '\0') {
        end = i;
        break;
      }
    }
  }
  if (end == std::string_view::npos) {
    if (rest) *rest = {};
    return bytes;
  }
  if (rest) *rest = bytes.substr(end + TerminatorSize(encoding));
  return bytes.substr(0, end);
}

std::string DecodeString(TextEncoding encoding, std::string_view bytes,
                         text::LegacyCodePage legacy) {
  switch (encoding) {
    case TextEncoding::Utf16:
      return text::FromUtf16Lossy(Utf16Units(bytes, false));
    case TextEncoding::Utf16Be:
      return text::FromUtf16Lossy(Utf16Units(bytes, true));
    case TextEncoding::Utf8:
      return text::FromUtf8Lossy(DropUtf8Bom(bytes));
    case TextEncoding::Latin1:
      break;
  }
  return text::ReadLegacyText(bytes, legacy);
}

std::vector<std::string> DecodeStringList(TextEncoding encoding, std::string_view bytes,
                                          text::LegacyCodePage legacy) {
  std::vector<std::string> parts;
  while (true) {
    std::string_view rest;
    std::string_view one = SplitString(encoding, bytes, &rest);
    parts.push_back(DecodeString(encoding, one, legacy));
    // Stops when no terminator was found or nothing follows it: Latin1 "a\0b\0" yields "a", then
    // "b" with an empty rest, which ends the loop.
    if (one.size() == bytes.size() || rest.empty()) break;
    bytes = rest;
  }
  while (!parts.empty() && parts.back().empty()) parts.pop_back();
  return parts;
}

std::string JoinTexts(const std::vector<std::string>& parts) {
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += '/';
    joined += parts[i];
  }
  return joined;
}

std::string DecodeStrings(TextEncoding encoding, std::string_view bytes,
                          text::LegacyCodePage legacy) {
  return JoinTexts(DecodeStringList(encoding, bytes, legacy));
}

TextEncoding EncodingFor(std::initializer_list<std::string_view> texts) {
  bool ascii = true;
  for (std::string_view t : texts) {
    if (text::IsAscii(t)) continue;
    ascii = false;
    // The first non-ASCII text that fails conversion returns Latin1 at once, without checking the
    // texts after it.
    if (!text::ToUtf16(t))
      return TextEncoding::Latin1;  // not valid text: its bytes go in as they are
  }
  return ascii ? TextEncoding::Latin1 : TextEncoding::Utf16;
}

std::string EncodeString(TextEncoding encoding, std::string_view text) {
  if (encoding != TextEncoding::Utf16) return std::string(text);
  std::string out = "\xFF\xFE";
  // Each unit goes low byte first to match the FF FE mark; a text ToUtf16 rejects comes out as the
  // mark alone.
  for (char16_t c : text::ToUtf16(text).value_or(std::u16string())) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

}  // namespace tags
