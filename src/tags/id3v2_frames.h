// The walk over an ID3v2 tag's frame list (ID3v2.2, 2.3 and 2.4) and the data of one
// frame: its format flags, per-frame unsynchronisation, compression.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "tags/id3v2_header.h"

namespace tags {

// The walk gives up after this many frames: no real tag comes near it, and it bounds
// the work a hostile tag can cause.
inline constexpr int kMaxFrames = 65536;

// Random access to the bytes of one tag (header included), either all in memory or
// read from the file on demand through a small window, so that a reader never loads
// a picture it does not need.
class TagSource {
 public:
  explicit TagSource(std::string bytes);
  TagSource(platform::ByteStream& file, std::int64_t length, std::string prefix);

  std::int64_t Length() const { return length_; }
  // Bytes [offset, offset + count); false when they reach past the tag or a read fails.
  bool Read(std::int64_t offset, std::size_t count, std::string& out);

 private:
  platform::ByteStream* file_ = nullptr;
  std::int64_t length_ = 0;
  std::string window_;
  std::int64_t windowAt_ = 0;
};

// Loads the tag of a file whose header is known: everything up to the tag length or
// the end of the file, unsynchronisation undone for ID3v2.2 and 2.3 tags.
// With wholeTag false only a prefix is read and the rest on demand.
std::optional<TagSource> OpenTagSource(platform::ByteStream& file, const Id3v2Header& header,
                                       std::string prefix, bool wholeTag);
// The same over tag bytes already in memory (header included).
TagSource MemoryTagSource(std::string_view tag, const Id3v2Header& header);

struct FrameInfo {
  std::string Id;  // four characters, three in an ID3v2.2 tag; not always a valid one
  std::uint16_t Flags = 0;
  std::int64_t Offset = 0;  // of the frame header in the tag
  std::int64_t ContentOffset = 0;
  std::int64_t ContentSize = 0;  // as stored (before per-frame unsynchronisation is undone)
};

// Visits the frames in list order, and returns the offset where the frame list ends:
// at padding (a zero byte where a frame would start), at the end of the tag, or at
// bytes that form no frame (a size past the end), which the writer keeps as they
// are. A frame with an invalid identifier is visited and walked past, as other
// readers do, when its size fits. Skips an extended header; stops after kMaxFrames,
// or when visit returns false. Versions other than 2, 3 and 4 have no frames.
std::int64_t WalkFrames(TagSource& tag, const Id3v2Header& header,
                        const std::function<bool(const FrameInfo&)>& visit);
// The same walk over frames that start at offset start of tag, framed as the
// header's version frames them (the frames inside a chapter frame, say).
std::int64_t WalkFramesFrom(TagSource& tag, const Id3v2Header& header, std::int64_t start,
                            const std::function<bool(const FrameInfo&)>& visit);

// Four characters A-Z and 0-9, the first a letter (three in an ID3v2.2 tag).
bool IsFrameId(std::string_view id);

// The frame's content as stored.
std::optional<std::string> ReadRawContent(TagSource& tag, const FrameInfo& frame);

// What a frame's format flags announce, in the version's own bit positions.
struct FrameFormat {
  bool Grouped = false;
  bool Compressed = false;
  bool Encrypted = false;
  bool Unsynchronised = false;  // ID3v2.4 only: the frame's own flag or the tag's
  bool HasDataLength = false;   // ID3v2.4: a data length indicator comes first
};
FrameFormat FormatOf(const Id3v2Header& header, const FrameInfo& frame);

// A frame's content taken apart: the extra bytes its flags announce and the body
// after them, per-frame unsynchronisation undone (still compressed or encrypted).
struct FrameParts {
  FrameFormat Format;
  char Group = 0;
  char Method = 0;               // encryption method
  std::uint32_t DataLength = 0;  // the inflated size, for a compressed frame
  std::string Body;
};
// Nothing when the content is too short for the extra bytes, or (ID3v2.4) a
// compressed frame lacks the data length it needs.
std::optional<FrameParts> SplitFrameContent(const Id3v2Header& header, const FrameInfo& frame,
                                            std::string_view content);

// The frame's data: the extra bytes of the flags (group, encryption method, sizes)
// dropped, per-frame unsynchronisation undone and compressed data inflated. Nothing
// for an encrypted frame or one whose extra bytes or compressed data are broken.
std::optional<std::string> ReadFrameData(TagSource& tag, const Id3v2Header& header,
                                         const FrameInfo& frame);

// zlib data inflated; nothing when it is broken or inflates beyond maxSize.
std::optional<std::string> Inflate(std::string_view compressed, std::size_t maxSize);

}  // namespace tags
