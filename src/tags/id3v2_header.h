// The ID3v2 tag header and the sizes in it: syncsafe integers, the tag's extent in
// the file, unsynchronisation.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace tags {

inline constexpr int kId3v2HeaderSize = 10;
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
// The file's ID3v2 header, when it starts with a valid one.
std::optional<Id3v2Header> ReadId3v2Header(platform::ByteStream& file);
bool HasId3v2Header(platform::ByteStream& file);

// (b0 & 0x7F) * 2^21 + (b1 & 0x7F) * 2^14 + (b2 & 0x7F) * 2^7 + (b3 & 0x7F) + 10:
// the tag length from the header's size bytes.
std::int64_t DecodeTagSize(const unsigned char size[4]);
std::uint32_t DecodeSyncsafe(const unsigned char bytes[4]);
// The 28-bit syncsafe form of n, most significant group first.
std::array<unsigned char, 4> EncodeSyncsafe(std::uint32_t n);

std::uint32_t ReadBigEndian(const char* bytes, int count);
void PutBigEndian32(char* out, std::uint32_t n);

// Undoes unsynchronisation: every FF 00 becomes FF.
std::string RemoveUnsynchronisation(std::string_view bytes);

// How many bytes at the start of the file the ID3v2 tag takes: header, size, and an
// ID3v2.4 footer when there is one. 0 when the file has no valid header; -1 when the
// size runs past the end of the file or into its ID3v1 block (a damaged tag, which
// no write or removal touches: it would cut the audio).
std::int64_t Id3v2TagExtent(platform::ByteStream& file);

// The file's ID3v2 tag as Id3v2TagExtent counts it (empty for none); nothing when
// the tag is damaged or cannot be read.
std::optional<std::string> ReadOldTag(platform::ByteStream& file);

}  // namespace tags
