/*
 * Reads a file's ID3v1 block and ID3v2 tag in up to three reads, and measures how far the tag
 * reaches.
 */
#include "tags/file_tags.h"

#include <algorithm>
#include <cstring>

#include "tags/id3v2_header.h"

namespace tags {

std::optional<FileTags> ReadFileTags(platform::ByteStream& file) {
  FileTags bytes;
  bytes.FileSize = file.Size();
  if (bytes.FileSize < 0) return std::nullopt;
  const std::int64_t size = bytes.FileSize;
  if (size >= kId3v1Size) {
    if (!file.ReadExactly(size - kId3v1Size, bytes.V1Block.data(), bytes.V1Block.size())) {
      return std::nullopt;
    }
    bytes.HasV1 = std::memcmp(bytes.V1Block.data(), "TAG", 3) == 0;
  }
  // First reads at most kId3v2PrefixSize bytes, enough for ParseId3v2Header; a shorter file reads
  // only what it has.
  std::string start(static_cast<std::size_t>(std::min(size, kId3v2PrefixSize)), '\0');
  if (!file.ReadExactly(0, start.data(), start.size())) return std::nullopt;
  const std::optional<Id3v2Header> header = ParseId3v2Header(start);
  if (!header) return bytes;
  // The tag and the footer it may have, as far as the file goes.
  const std::int64_t footerEnd = header->Length() + (header->HasFooter() ? 10 : 0);
  const std::int64_t held = std::min(footerEnd, size);
  const std::size_t have = start.size();
  if (held > static_cast<std::int64_t>(have)) {
    start.resize(static_cast<std::size_t>(held));
    if (!file.ReadExactly(static_cast<std::int64_t>(have), start.data() + have,
                          start.size() - have)) {
      return std::nullopt;
    }
  }
  // The footer counts only when its "3DI" mark is really there; a claimed footer without it leaves
  // the extent at the header's length.
  std::int64_t extent = header->Length();
  if (header->HasFooter() && held >= extent + 3 &&
      std::memcmp(start.data() + extent, "3DI", 3) == 0) {
    extent = footerEnd;
  }
  // A tag that reaches past the end of the file, or into an ID3v1 block, is marked -1; its bytes
  // are still kept up to what was read.
  const bool damaged = extent > size || (extent > size - kId3v1Size && bytes.HasV1);
  bytes.Extent = damaged ? -1 : extent;
  start.resize(static_cast<std::size_t>(std::min(extent, held)));
  bytes.Id3v2 = std::move(start);
  return bytes;
}

}  // namespace tags
