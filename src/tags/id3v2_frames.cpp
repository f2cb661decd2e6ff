/*
 * Reads an ID3v2 tag's frames from a file or from memory and gives each frame's data in readable
 * form. A TagSource serves byte ranges of the tag, either from a sliding window over the file or
 * from a buffer that holds the whole tag, with whole-tag unsynchronisation already removed.
 * WalkFrames finds where the frames start, works out which size form an ID3v2.4 tag uses, and
 * hands each FrameInfo to a visitor. ReadFrameData then cuts off the extra bytes the format flags
 * announce, removes per-frame unsynchronisation and inflates compressed content.
 */
#include "tags/id3v2_frames.h"

#include <zlib.h>

#include <algorithm>

namespace tags {

namespace {

// Reads of at most this many bytes refill the window at the requested offset, so walking small
// consecutive headers costs one file read per window.
constexpr std::size_t kWindowSize = 8192;
// No frame the program reads inflates beyond this; a larger claim is a hostile one.
constexpr std::size_t kMaxInflated = 64u << 20;

bool IsIdChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

// ---- TagSource

TagSource::TagSource(std::string bytes)
    : length_(static_cast<std::int64_t>(bytes.size())), window_(std::move(bytes)) {}

// The prefix holds bytes already read from the start of the tag. It is cut to length so the window
// never serves bytes past the tag.
TagSource::TagSource(platform::ByteStream& file, std::int64_t length, std::string prefix)
    : file_(&file), length_(length), window_(std::move(prefix)) {
  if (static_cast<std::int64_t>(window_.size()) > length_) {
    window_.resize(static_cast<std::size_t>(length_));
  }
}

bool TagSource::Read(std::int64_t offset, std::size_t count, std::string& out) {
  // Rejects any range that does not fit inside the tag, for example length 100, offset 95, count
  // 10. A memory source has no file_, so its window must already hold everything.
  if (offset < 0 || offset > length_ || static_cast<std::int64_t>(count) > length_ - offset) {
    return false;
  }
  auto inWindow = [&] {
    return offset >= windowAt_ && offset - windowAt_ + static_cast<std::int64_t>(count) <=
                                      static_cast<std::int64_t>(window_.size());
  };
  if (!inWindow()) {
    if (!file_) return false;
    // A large read goes straight into out and leaves the window as it was.
    if (count > kWindowSize) {
      out.resize(count);
      return file_->ReadExactly(offset, out.data(), count);
    }
    // The new window starts at offset and is clamped to the tag's end: with length 10000 and
    // offset 9000, n is 1000.
    std::size_t n = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(kWindowSize), length_ - offset));
    std::string next(n, '\0');
    if (!file_->ReadExactly(offset, next.data(), n)) return false;
    window_ = std::move(next);
    windowAt_ = offset;
  }
  out.assign(window_, static_cast<std::size_t>(offset - windowAt_), count);
  return true;
}

namespace {

// ID3v2.2 and 2.3 unsynchronise the whole tag after the header; 2.4 does it per frame.
bool WholeTagUnsynchronised(const Id3v2Header& header) {
  return header.Version <= 3 && header.Unsynchronised();
}

TagSource UndoWholeTagUnsync(std::string bytes, const Id3v2Header& header) {
  // A tag with nothing after its header has nothing to resynchronise.
  if (!WholeTagUnsynchronised(header) || bytes.size() <= kId3v2HeaderSize) {
    return TagSource(std::move(bytes));
  }
  std::string out = bytes.substr(0, kId3v2HeaderSize);
  out += RemoveUnsynchronisation(std::string_view(bytes).substr(kId3v2HeaderSize));
  return TagSource(std::move(out));
}

}  // namespace

std::optional<TagSource> OpenTagSource(platform::ByteStream& file, const Id3v2Header& header,
                                       std::string prefix, bool wholeTag) {
  std::int64_t size = file.Size();
  if (size < 0) return std::nullopt;
  // A header that claims more than the file holds is cut to the file's size.
  std::int64_t length = std::min(header.Length(), size);
  // Removing unsynchronisation shifts every later offset, so a tag that needs it, or a caller
  // asking for the whole tag, is read into memory. Only the plain case reads lazily from the file.
  if (!wholeTag && !WholeTagUnsynchronised(header)) {
    return TagSource(file, length, std::move(prefix));
  }
  std::string bytes = std::move(prefix);
  if (static_cast<std::int64_t>(bytes.size()) >= length) {
    bytes.resize(static_cast<std::size_t>(length));
  } else {
    std::size_t have = bytes.size();
    bytes.resize(static_cast<std::size_t>(length));
    // A short read shortens the tag to what was actually read, and the walk then ends early.
    std::int64_t got =
        file.ReadAt(static_cast<std::int64_t>(have), bytes.data() + have, bytes.size() - have);
    if (got < 0) return std::nullopt;
    bytes.resize(have + static_cast<std::size_t>(got));
  }
  return UndoWholeTagUnsync(std::move(bytes), header);
}

TagSource MemoryTagSource(std::string_view tag, const Id3v2Header& header) {
  std::size_t length = static_cast<std::size_t>(
      std::min<std::int64_t>(header.Length(), static_cast<std::int64_t>(tag.size())));
  return UndoWholeTagUnsync(std::string(tag.substr(0, length)), header);
}

// ---- The frame walk

namespace {

struct WalkResult {
  std::int64_t End = 0;
  // No invalid identifier and no size past the end: how ID3v2.4 size forms are told.
  bool Clean = true;
};

WalkResult Walk(TagSource& tag, const Id3v2Header& header, std::int64_t start, bool syncsafeSizes,
                const std::function<bool(const FrameInfo&)>* visit) {
  // An ID3v2.2 header is a 3-byte id and a 3-byte size with no flags. Later versions use a 4-byte
  // id, a 4-byte size and 2 flag bytes.
  const int headerSize = header.Version == 2 ? 6 : 10;
  const int idLength = header.Version == 2 ? 3 : 4;
  const std::int64_t end = tag.Length();
  WalkResult result;
  std::int64_t pos = start;
  std::string bytes;
  for (int count = 0; count < kMaxFrames && end - pos >= headerSize; ++count) {
    if (!tag.Read(pos, static_cast<std::size_t>(headerSize), bytes)) break;
    if (bytes[0] == '\0') break;  // padding
    std::int64_t size;
    std::uint16_t flags = 0;
    if (header.Version == 2) {
      size = ReadBigEndian(bytes.data() + 3, 3);
    } else {
      const char* s = bytes.data() + 4;
      // A size byte with its high bit set cannot be syncsafe, so the size is read plain. For bytes
      // 00 00 01 00, syncsafe gives 128 and plain gives 256.
      bool highBits = std::any_of(s, s + 4, [](char c) { return (c & 0x80) != 0; });
      size = syncsafeSizes && !highBits ? DecodeSyncsafe(reinterpret_cast<const unsigned char*>(s))
                                        : ReadBigEndian(s, 4);
      flags = static_cast<std::uint16_t>(ReadBigEndian(bytes.data() + 8, 2));
    }
    // A frame running past the end stops the walk and leaves pos at that frame's header, so End
    // points there.
    if (size > end - pos - headerSize) {
      result.Clean = false;
      break;
    }
    FrameInfo frame{bytes.substr(0, static_cast<std::size_t>(idLength)), flags, pos,
                    pos + headerSize, size};
    // An invalid identifier only marks the walk as not clean; the frame is still visited and
    // skipped.
    if (!IsFrameId(frame.Id)) result.Clean = false;
    pos += headerSize + size;
    // pos has already moved past this frame, so a visitor that stops the walk leaves End after the
    // frame it stopped on.
    if (visit && !(*visit)(frame)) break;
  }
  result.End = pos;
  return result;
}

// Where the frames start: after the header and an extended header. Some writers set
// the extended-header flag without writing one; when the bytes there name a frame or
// do not form an extended header, the flag is ignored (as other readers do).
std::int64_t FramesStart(TagSource& tag, const Id3v2Header& header) {
  std::int64_t pos = kId3v2HeaderSize;
  std::string bytes;
  if (!header.HasExtendedHeader() || !tag.Read(pos, 4, bytes)) return pos;
  if (IsFrameId(bytes)) return pos;
  // The ID3v2.3 size excludes its own 4 bytes, so valid sizes 6 or 10 (with CRC) become 10 or 14.
  // The ID3v2.4 syncsafe size includes itself, so it is at least 6.
  std::int64_t extSize =
      header.Version == 3
          ? 4 + std::int64_t{ReadBigEndian(bytes.data(), 4)}
          : std::int64_t{DecodeSyncsafe(reinterpret_cast<const unsigned char*>(bytes.data()))};
  bool valid = header.Version == 3 ? extSize == 10 || extSize == 14 : extSize >= 6;
  // An extended header longer than the rest of the tag is ignored like an invalid one.
  if (!valid || extSize > tag.Length() - pos) return pos;
  return pos + extSize;
}

}  // namespace

bool IsFrameId(std::string_view id) {
  return (id.size() == 4 || id.size() == 3) && id[0] >= 'A' && id[0] <= 'Z' &&
         std::all_of(id.begin(), id.end(), IsIdChar);
}

std::int64_t WalkFramesFrom(TagSource& tag, const Id3v2Header& header, std::int64_t start,
                            const std::function<bool(const FrameInfo&)>& visit) {
  // The syncsafe form is kept unless it gives an unclean walk while the plain form gives a clean
  // one. Deciding this takes two extra walks without a visitor before the real one.
  bool syncsafe = header.Version == 4;
  if (syncsafe) {
    // Some writers put plain sizes into ID3v2.4 tags; take them when the syncsafe
    // reading runs into garbage and the plain one does not.
    if (!Walk(tag, header, start, true, nullptr).Clean &&
        Walk(tag, header, start, false, nullptr).Clean) {
      syncsafe = false;
    }
  }
  return Walk(tag, header, start, syncsafe, &visit).End;
}

std::int64_t WalkFrames(TagSource& tag, const Id3v2Header& header,
                        const std::function<bool(const FrameInfo&)>& visit) {
  // Unknown versions and compressed ID3v2.2 tags visit no frames, and the whole tag counts as
  // walked.
  if (header.Version < 2 || header.Version > 4) return tag.Length();
  // A compressed ID3v2.2 tag: nothing in it can be read.
  if (header.Version == 2 && (header.Flags & 0x40) != 0) return tag.Length();
  return WalkFramesFrom(tag, header, FramesStart(tag, header), visit);
}

std::optional<std::string> ReadRawContent(TagSource& tag, const FrameInfo& frame) {
  std::string content;
  if (!tag.Read(frame.ContentOffset, static_cast<std::size_t>(frame.ContentSize), content)) {
    return std::nullopt;
  }
  return content;
}

FrameFormat FormatOf(const Id3v2Header& header, const FrameInfo& frame) {
  // Only the low byte holds format flags; the high byte holds status flags.
  const unsigned format = frame.Flags & 0xFF;
  FrameFormat f;
  if (header.Version == 3) {
    f.Compressed = format & 0x80, f.Encrypted = format & 0x40, f.Grouped = format & 0x20;
  } else if (header.Version == 4) {
    f.Grouped = format & 0x40, f.Compressed = format & 0x08, f.Encrypted = format & 0x04;
    // In ID3v2.4 the tag-level unsynchronisation flag applies to every frame.
    f.Unsynchronised = (format & 0x02) != 0 || header.Unsynchronised();
    f.HasDataLength = format & 0x01;
  }
  return f;
}

std::optional<FrameParts> SplitFrameContent(const Id3v2Header& header, const FrameInfo& frame,
                                            std::string_view content) {
  FrameParts parts;
  parts.Format = FormatOf(header, frame);
  const FrameFormat& f = parts.Format;
  // Each extra byte or size its flag announces, cut from the front; false when the
  // content is too short for it.
  auto takeByte = [&](bool present, char& out) {
    if (!present) return true;
    if (content.empty()) return false;
    out = content[0];
    content.remove_prefix(1);
    return true;
  };
  auto takeSize = [&](bool present, bool syncsafe) {
    if (!present) return true;
    if (content.size() < 4) return false;
    parts.DataLength = syncsafe
                           ? DecodeSyncsafe(reinterpret_cast<const unsigned char*>(content.data()))
                           : ReadBigEndian(content.data(), 4);
    content.remove_prefix(4);
    return true;
  };
  // ID3v2.3: inflated size, encryption method, group; ID3v2.4: group, method, length.
  bool whole = header.Version == 3
                   ? takeSize(f.Compressed, false) && takeByte(f.Encrypted, parts.Method) &&
                         takeByte(f.Grouped, parts.Group)
                   : takeByte(f.Grouped, parts.Group) && takeByte(f.Encrypted, parts.Method) &&
                         takeSize(f.HasDataLength, true);
  // Compressed ID3v2.4 content is refused unless a data length indicator comes with it.
  if (!whole || (f.Compressed && header.Version == 4 && !f.HasDataLength)) return std::nullopt;
  parts.Body = f.Unsynchronised ? RemoveUnsynchronisation(content) : std::string(content);
  return parts;
}

std::optional<std::string> ReadFrameData(TagSource& tag, const Id3v2Header& header,
                                         const FrameInfo& frame) {
  auto raw = ReadRawContent(tag, frame);
  if (!raw) return std::nullopt;
  auto parts = SplitFrameContent(header, frame, *raw);
  // An encrypted frame, or one whose extra bytes are cut short, yields no data.
  if (!parts || parts->Format.Encrypted) return std::nullopt;
  if (!parts->Format.Compressed) return std::move(parts->Body);
  return Inflate(parts->Body, kMaxInflated);
}

std::optional<std::string> Inflate(std::string_view compressed, std::size_t maxSize) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return std::nullopt;
  std::string out;
  // zlib's input pointer is not const, but inflate only reads through it.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  int status = Z_OK;
  char chunk[16384];
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    out.append(chunk, sizeof chunk - stream.avail_out);
    // Output is checked after each chunk, so a stream that would exceed the cap stops after at
    // most one more chunk.
    if (out.size() > maxSize) break;
    // All input consumed with output space left over means the stream ends before its end marker.
    // Breaking here leaves status short of Z_STREAM_END, so nothing is returned.
    if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) break;  // cut short
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END || out.size() > maxSize) return std::nullopt;
  return out;
}

}  // namespace tags
