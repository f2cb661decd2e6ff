#include "media/mp4_date.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace media {

namespace {

// Seconds from 1904-01-01, the movie epoch, to 1970-01-01.
constexpr std::int64_t kMovieEpochOffset = 2082844800;
// Bounds on the walk, so a file of a million empty boxes cannot keep us busy; real
// files have a handful of boxes at each level before the movie header.
constexpr int kMaxBoxesPerLevel = 1024;

std::uint32_t Be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

std::uint64_t Be64(const unsigned char* p) {
  return (std::uint64_t{Be32(p)} << 32) | Be32(p + 4);
}

struct Box {
  std::int64_t Start = 0;    // where its header begins
  std::int64_t Content = 0;  // where its content begins
  std::int64_t End = 0;      // one past its last byte
  char Type[4] = {};
};

// The box whose header starts at offset, inside a parent ending at end. nullopt
// when the header is cut short or the box would reach beyond its parent.
std::optional<Box> ReadBox(platform::ByteStream& file, std::int64_t offset, std::int64_t end) {
  if (end - offset < 8) return std::nullopt;
  std::array<unsigned char, 16> header{};
  if (!file.ReadExactly(offset, reinterpret_cast<char*>(header.data()), 8)) return std::nullopt;
  Box box;
  box.Start = offset;
  std::memcpy(box.Type, header.data() + 4, 4);
  std::uint64_t size = Be32(header.data());
  box.Content = offset + 8;
  if (size == 1) {
    // A 64-bit size follows the type.
    if (end - offset < 16 ||
        !file.ReadExactly(offset + 8, reinterpret_cast<char*>(header.data() + 8), 8)) {
      return std::nullopt;
    }
    size = Be64(header.data() + 8);
    box.Content = offset + 16;
  } else if (size == 0) {
    // The last box, reaching to the end of its parent.
    size = static_cast<std::uint64_t>(end - offset);
  }
  if (size < static_cast<std::uint64_t>(box.Content - offset) ||
      size > static_cast<std::uint64_t>(end - offset)) {
    return std::nullopt;
  }
  box.End = offset + static_cast<std::int64_t>(size);
  return box;
}

// The first box of the given type among the boxes in [begin, end).
std::optional<Box> FindBox(platform::ByteStream& file, std::int64_t begin, std::int64_t end,
                           const char (&type)[5]) {
  std::int64_t offset = begin;
  for (int count = 0; count < kMaxBoxesPerLevel && offset < end; ++count) {
    std::optional<Box> box = ReadBox(file, offset, end);
    if (!box) return std::nullopt;
    if (std::memcmp(box->Type, type, 4) == 0) return box;
    offset = box->End;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> Mp4CreationTime(platform::ByteStream& file) {
  const std::int64_t size = file.Size();
  if (size < 8) return std::nullopt;
  std::optional<Box> moov = FindBox(file, 0, size, "moov");
  if (!moov) return std::nullopt;
  std::optional<Box> mvhd = FindBox(file, moov->Content, moov->End, "mvhd");
  if (!mvhd) return std::nullopt;
  // Version and flags, then the creation time: 32 bits in version 0, 64 in version 1.
  std::array<unsigned char, 12> fields{};
  const std::int64_t length = mvhd->End - mvhd->Content;
  if (length < 8 ||
      !file.ReadExactly(mvhd->Content, reinterpret_cast<char*>(fields.data()),
                        static_cast<std::size_t>(std::min<std::int64_t>(length, 12)))) {
    return std::nullopt;
  }
  std::uint64_t created;
  if (fields[0] == 1) {
    if (length < 12) return std::nullopt;
    created = Be64(fields.data() + 4);
  } else if (fields[0] == 0) {
    created = Be32(fields.data() + 4);
  } else {
    return std::nullopt;
  }
  // An unset time, or one no clock could have written (beyond the year 9999).
  if (created == 0 || created > 253402300799ULL + kMovieEpochOffset) return std::nullopt;
  return static_cast<std::int64_t>(created) - kMovieEpochOffset;
}

}  // namespace media
