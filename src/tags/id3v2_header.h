// The ID3v2 tag header and the sizes in it: syncsafe integers, big-endian numbers,
// unsynchronisation.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tags {

inline constexpr int kId3v2HeaderSize = 10;
// Enough for the header and the frames of a tag without pictures: readers take this
// much of the start of a file in one read.
inline constexpr std::int64_t kId3v2PrefixSize = 8192;
// A syncsafe size holds 28 bits.
inline constexpr std::int64_t kMaxSyncsafe = (std::int64_t{1} << 28) - 1;

struct Id3v2Header {
  int Version = 0;  // major version: 2, 3 and 4 have frames we can walk
  int Revision = 0;
  std::uint8_t Flags = 0;
  std::int64_t Size = 0;  // the syncsafe size: the bytes after the header, footer excluded

  bool Unsynchronised() const { return (Flags & 0x80) != 0; }
  bool HasExtendedHeader() const { return Version >= 3 && (Flags & 0x40) != 0; }
  bool HasFooter() const { return Version == 4 && (Flags & 0x10) != 0; }
  // Header and everything the size covers (frames, padding).
  std::int64_t Length() const { return Size + kId3v2HeaderSize; }
};

// The header in the first 10 bytes: "ID3", version, revision and flags each below
// 0xFF, four size bytes each below 0x80. Nothing when they do not form one.
std::optional<Id3v2Header> ParseId3v2Header(std::string_view bytes);

// (b0 & 0x7F) * 2^21 + (b1 & 0x7F) * 2^14 + (b2 & 0x7F) * 2^7 + (b3 & 0x7F): the
// number in four syncsafe bytes.
std::uint32_t DecodeSyncsafe(const unsigned char bytes[4]);
// The 28-bit syncsafe form of n, most significant group first.
std::array<unsigned char, 4> EncodeSyncsafe(std::uint32_t n);

std::uint32_t ReadBigEndian(const char* bytes, int count);
void PutBigEndian32(char* out, std::uint32_t n);

// Undoes unsynchronisation: every FF 00 becomes FF.
std::string RemoveUnsynchronisation(std::string_view bytes);

}  // namespace tags
