// ID3v1 / ID3v1.1: the fixed 128-byte block at the end of an MP3 file. Its texts are
// in a legacy code page, which the caller names, or in Latin-1: text::JudgeLegacyText
// tells. The caller opens and closes the file; writing and removing the block are
// tag_write.h's.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "tags/tag_record.h"
#include "text/encoding.h"

namespace tags {

inline constexpr int kId3v1Size = 128;
using Id3v1Block = std::array<char, kId3v1Size>;

// Loads the last 128 bytes into block (untouched when the file is shorter) and tells
// whether they begin with "TAG" (upper case). One read of 128 bytes.
bool LoadId3v1Block(platform::ByteStream& file, Id3v1Block& block);

// True when the file has an ID3v1 block; then fills Title, Artist, Album, Year,
// Comment, Track and Genre (the genre number in decimal digits), the texts read as
// text::ReadLegacyText judges them. False leaves the record untouched.
bool ReadId3v1(platform::ByteStream& file, TagRecord& record, text::LegacyCodePage legacy);
// The same on a block already loaded (and known to begin with "TAG").
void ReadId3v1Block(const Id3v1Block& block, TagRecord& record, text::LegacyCodePage legacy);

// One stored text (its bytes up to the first zero byte) to internal text; filled
// tells that it fills its whole field, so its last character may be cut short.
// nullopt refuses it.
using Id3v1Decoder = std::function<std::optional<std::string>(std::string_view bytes, bool filled)>;
// The fields of a loaded block as ReadId3v1 fills them, each text through decode.
// False as soon as decode refuses a text; the record is then partly filled.
bool ParseId3v1Block(const Id3v1Block& block, TagRecord& record, const Id3v1Decoder& decode);

// The block for these texts. Each text is encoded in the legacy code page
// (text::ToLegacy: a character it lacks becomes "?") and cut to its field between
// characters; with a track number (low 8 bits non-zero) the comment gets 28 bytes and
// the block is ID3v1.1, without one it may use all 30. genre is the genre number, -1
// for none (stored as 255).
Id3v1Block MakeId3v1Block(std::string_view title, std::string_view artist, std::string_view album,
                          std::string_view year, std::string_view comment, std::string_view track,
                          int genre, text::LegacyCodePage legacy);

}  // namespace tags
