// A file's tags as bytes, taken in one pass: the ID3v2 tag at the start and the
// ID3v1 block at the end. The readers parse them in memory, and a write through the
// same open file starts from them instead of reading the file a second time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file.h"
#include "tags/id3v1.h"

namespace tags {

struct FileTags {
  std::int64_t FileSize = 0;  // when the bytes were read
  // How many bytes at the start the ID3v2 tag takes: header, size, and an ID3v2.4
  // footer when there is one. 0 when the file has no valid header; -1 when the size
  // runs past the end of the file or into its ID3v1 block (a damaged tag, which no
  // write or removal touches: it would cut the audio).
  std::int64_t Extent = 0;
  // The ID3v2 tag, header included: Extent bytes, or of a damaged tag as much as
  // the file holds; empty when there is none.
  std::string Id3v2;
  // Whether the last 128 bytes begin with "TAG" (upper case), and those bytes.
  bool HasV1 = false;
  Id3v1Block V1Block{};
};

// The tags of the file in at most three reads (the ID3v1 block, the start of the
// file, the rest of a long tag); nothing when the file is not open or a read fails.
std::optional<FileTags> ReadFileTags(platform::ByteStream& file);

}  // namespace tags
