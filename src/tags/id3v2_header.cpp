/*
 * Parses the ten-byte ID3v2 tag header and supplies the byte-level helpers the tag code builds on:
 * syncsafe sizes, plain big-endian numbers and removal of unsynchronisation. Each is a pure
 * function of the bytes it gets; ParseId3v2Header checks that the size bytes are syncsafe before
 * DecodeSyncsafe reads them.
 */
#include "tags/id3v2_header.h"

namespace tags {

namespace {

unsigned char Byte(std::string_view s, std::size_t i) {
  return static_cast<unsigned char>(s[i]);
}

}  // namespace

std::optional<Id3v2Header> ParseId3v2Header(std::string_view bytes) {
  if (bytes.size() < kId3v2HeaderSize || bytes.substr(0, 3) != "ID3") return std::nullopt;
  for (std::size_t i = 3; i < 6; ++i) {
    if (Byte(bytes, i) == 0xFF) return std::nullopt;
  }
  for (std::size_t i = 6; i < 10; ++i) {
    if (Byte(bytes, i) >= 0x80) return std::nullopt;
  }
  Id3v2Header header;
  header.Version = Byte(bytes, 3);
  header.Revision = Byte(bytes, 4);
  header.Flags = Byte(bytes, 5);
  header.Size = DecodeSyncsafe(reinterpret_cast<const unsigned char*>(bytes.data() + 6));
  return header;
}

std::uint32_t DecodeSyncsafe(const unsigned char b[4]) {
  // Each byte contributes its low 7 bits, so 00 00 02 01 gives 2 * 128 + 1 = 257.
  return (std::uint32_t{b[0] & 0x7Fu} << 21) | (std::uint32_t{b[1] & 0x7Fu} << 14) |
         (std::uint32_t{b[2] & 0x7Fu} << 7) | (b[3] & 0x7Fu);
}

std::array<unsigned char, 4> EncodeSyncsafe(std::uint32_t n) {
  return {static_cast<unsigned char>((n >> 21) & 0x7F),
          static_cast<unsigned char>((n >> 14) & 0x7F), static_cast<unsigned char>((n >> 7) & 0x7F),
          static_cast<unsigned char>(n & 0x7F)};
}

std::uint32_t ReadBigEndian(const char* bytes, int count) {
  std::uint32_t n = 0;
  for (int i = 0; i < count; ++i) n = (n << 8) | static_cast<unsigned char>(bytes[i]);
  return n;
}

void PutBigEndian32(char* out, std::uint32_t n) {
  for (int i = 3; i >= 0; --i, n >>= 8) out[i] = static_cast<char>(n & 0xFF);
}

std::string RemoveUnsynchronisation(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out += bytes[i];
    // Only a 00 right after FF is dropped: FF 00 00 becomes FF 00, and FF FF 00 becomes FF FF.
    if (Byte(bytes, i) == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == '\0') ++i;
  }
  return out;
}

}  // namespace tags
