/*
 * Implements the ID3v2 layout that reading and writing share: header parsing and size codecs,
 * TagSource for random access to a tag's bytes, the frame walk, removal of a frame's flag bytes,
 * and conversion of frame strings between their encodings and internal text. OpenTagSource or
 * MemoryTagSource builds a TagSource and first undoes whole-tag unsynchronisation, so frame
 * offsets refer to the decoded bytes. WalkFrames then finds where the frames begin and hands each
 * FrameInfo to a visitor. ReadRawContent and ReadFrameData fetch a frame's bytes through that same
 * TagSource.
 */
#include "tags/id3v2_layout.h"

#include <algorithm>
#include <cstring>

#include "text/encoding.h"

namespace tags {

namespace {

// Each refill of the window reads this much. A larger read goes straight into the caller's buffer.
constexpr std::size_t kWindowSize = 8192;

unsigned char Byte(std::string_view s, std::size_t i) {
  return static_cast<unsigned char>(s[i]);
}

// Checked at every identifier position; IsFrameId also requires a leading letter.
bool IsIdChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

// ---- Header and sizes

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
  // The top bit of each byte is masked off, so the result stays below 2^28.
  return (std::uint32_t{b[0] & 0x7Fu} << 21) | (std::uint32_t{b[1] & 0x7Fu} << 14) |
         (std::uint32_t{b[2] & 0x7Fu} << 7) | (b[3] & 0x7Fu);
}

// This is the tag length including the 10-byte header: size bytes 00 00 02 01 give 257 + 10 = 267.
std::int64_t DecodeTagSize(const unsigned char size[4]) {
  return std::int64_t{DecodeSyncsafe(size)} + kId3v2HeaderSize;
}

// Only the low 28 bits of n survive the masks; 257 becomes 00 00 02 01.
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

// Writes out[0..3] with the most significant byte first, the inverse of ReadBigEndian(out, 4).
void PutBigEndian32(char* out, std::uint32_t n) {
  for (int i = 3; i >= 0; --i, n >>= 8) out[i] = static_cast<char>(n & 0xFF);
}

std::string RemoveUnsynchronisation(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out += bytes[i];
    // A lone FF at the end is kept, and FF 00 00 yields FF 00.
    if (Byte(bytes, i) == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == '\0') ++i;
  }
  return out;
}

// ---- TagSource

TagSource::TagSource(std::string bytes)
    : length_(static_cast<std::int64_t>(bytes.size())), window_(std::move(bytes)) {}

// The prefix was read from offset 0 and becomes the first window, with windowAt_ left at 0. It is
// trimmed so it never reaches past length.
TagSource::TagSource(platform::ByteStream& file, std::int64_t length, std::string prefix)
    : file_(&file), length_(length), window_(std::move(prefix)) {
  if (static_cast<std::int64_t>(window_.size()) > length_) {
    window_.resize(static_cast<std::size_t>(length_));
  }
}

bool TagSource::Read(std::int64_t offset, std::size_t count, std::string& out) {
  // The subtraction form keeps offset + count from overflowing while requiring the range to lie
  // inside [0, length_).
  if (offset < 0 || offset > length_ || static_cast<std::int64_t>(count) > length_ - offset) {
    return false;
  }
  // windowAt_ is the tag offset of window_[0].
  auto inWindow = [&] {
    return offset >= windowAt_ && offset - windowAt_ + static_cast<std::int64_t>(count) <=
                                      static_cast<std::int64_t>(window_.size());
  };
  if (!inWindow()) {
    // For an in-memory source the window is the whole tag, so any range that passed the bounds
    // check is already in it; only a file-backed source refills.
    if (!file_) return false;
    // A large read, a picture say, bypasses the window and leaves it as it was, so later small
    // reads near the frame list still hit it.
    if (count > kWindowSize) {
      out.resize(count);
      return file_->ReadExactly(offset, out.data(), count);
    }
    // Because count <= kWindowSize and count <= length_ - offset, the new window always covers the
    // request, even when it is shorter near the end of the tag.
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
  // Version 4 is left out because its flag is applied frame by frame in ReadFrameData.
  return header.Version <= 3 && header.Unsynchronised();
}

TagSource UndoWholeTagUnsync(std::string bytes, const Id3v2Header& header) {
  if (!WholeTagUnsynchronised(header) || bytes.size() <= kId3v2HeaderSize) {
    return TagSource(std::move(bytes));
  }
  // The header is kept verbatim and only the rest is decoded. Once FF 00 pairs collapse, the
  // source can be shorter than the stored tag.
  std::string out = bytes.substr(0, kId3v2HeaderSize);
  out += RemoveUnsynchronisation(std::string_view(bytes).substr(kId3v2HeaderSize));
  return TagSource(std::move(out));
}

}  // namespace

std::optional<TagSource> OpenTagSource(platform::ByteStream& file, const Id3v2Header& header,
                                       std::string prefix, bool wholeTag) {
  std::int64_t size = file.Size();
  if (size < 0) return std::nullopt;
  std::int64_t length = std::min(header.Length(), size);
  // Reading on demand needs stored offsets to equal decoded ones. Whole-tag unsynchronisation
  // shifts them, so such a tag is always read in full and decoded in memory.
  if (!wholeTag && !WholeTagUnsynchronised(header)) {
    return TagSource(file, length, std::move(prefix));
  }
  std::string bytes = std::move(prefix);
  // A prefix read as a fixed block may hold more than the tag; the excess is cut off.
  if (static_cast<std::int64_t>(bytes.size()) >= length) {
    bytes.resize(static_cast<std::size_t>(length));
  } else {
    std::size_t have = bytes.size();
    bytes.resize(static_cast<std::size_t>(length));
    // A short read leaves a shorter source. Only a negative result fails.
    std::int64_t got =
        file.ReadAt(static_cast<std::int64_t>(have), bytes.data() + have, bytes.size() - have);
    if (got < 0) return std::nullopt;
    bytes.resize(have + static_cast<std::size_t>(got));
  }
  return UndoWholeTagUnsync(std::move(bytes), header);
}

TagSource MemoryTagSource(std::string_view tag, const Id3v2Header& header) {
  // Clipped to the bytes given, the way OpenTagSource clips to the file size.
  std::size_t length = static_cast<std::size_t>(
      std::min<std::int64_t>(header.Length(), static_cast<std::int64_t>(tag.size())));
  return UndoWholeTagUnsync(std::string(tag.substr(0, length)), header);
}

// ---- The frame walk

namespace {

struct WalkResult {
  bool Clean = true;  // ended at padding or at the end, not at an invalid header
};

// With visit null it only probes whether the list parses under this size reading. Clean is false
// after an unreadable header, a bad identifier or a size past the end. It is true at padding, at a
// tail shorter than a frame header, after kMaxFrames, or when the visitor stops.
WalkResult Walk(TagSource& tag, const Id3v2Header& header, std::int64_t start, bool syncsafeSizes,
                const std::function<bool(const FrameInfo&)>* visit) {
  // An ID3v2.2 frame header is a 3-byte id plus a 3-byte size. Later versions use a 4-byte id, a
  // 4-byte size and 2 flag bytes.
  const int headerSize = header.Version == 2 ? 6 : 10;
  const int idLength = header.Version == 2 ? 3 : 4;
  const std::int64_t end = tag.Length();
  std::int64_t pos = start;
  std::string bytes;
  for (int count = 0; count < kMaxFrames && end - pos >= headerSize; ++count) {
    if (!tag.Read(pos, static_cast<std::size_t>(headerSize), bytes)) return {false};
    if (bytes[0] == '\0') return {true};  // padding
    // Any position may be a digit here, so an identifier starting with a digit passes, unlike with
    // IsFrameId.
    if (!std::all_of(bytes.begin(), bytes.begin() + idLength, IsIdChar)) return {false};
    std::int64_t size;
    std::uint16_t flags = 0;
    if (header.Version == 2) {
      size = ReadBigEndian(bytes.data() + 3, 3);
    } else {
      const char* s = bytes.data() + 4;
      // No syncsafe byte has its top bit set, so such a size is read plain even in syncsafe mode:
      // 00 00 00 80 gives 128.
      bool highBits = std::any_of(s, s + 4, [](char c) { return (c & 0x80) != 0; });
      // Example: bytes 00 00 01 00 are 128 read as syncsafe and 256 read plain.
      size = syncsafeSizes && !highBits ? DecodeSyncsafe(reinterpret_cast<const unsigned char*>(s))
                                        : ReadBigEndian(s, 4);
      flags = static_cast<std::uint16_t>(ReadBigEndian(bytes.data() + 8, 2));
    }
    // The size must fit in what follows the frame header. This keeps pos at or before end, so
    // later reads stay in range.
    if (size > end - pos - headerSize) return {false};
    if (visit) {
      FrameInfo frame{bytes.substr(0, static_cast<std::size_t>(idLength)), flags, pos,
                      pos + headerSize, size};
      if (!(*visit)(frame)) return {true};
    }
    pos += headerSize + size;
  }
  return {true};
}

// Where the frames start: after the header and an extended header. Some writers set
// the extended-header flag without writing one; when the bytes there name a frame or
// do not form an extended header, the flag is ignored (as other readers do).
std::int64_t FramesStart(TagSource& tag, const Id3v2Header& header) {
  std::int64_t pos = kId3v2HeaderSize;
  std::string bytes;
  if (!header.HasExtendedHeader() || !tag.Read(pos, 4, bytes)) return pos;
  if (IsFrameId(bytes)) return pos;
  // ID3v2.3 stores the size without its own 4 bytes, hence the added 4; ID3v2.4 stores the whole
  // size as syncsafe.
  std::int64_t extSize =
      header.Version == 3
          ? 4 + std::int64_t{ReadBigEndian(bytes.data(), 4)}
          : std::int64_t{DecodeSyncsafe(reinterpret_cast<const unsigned char*>(bytes.data()))};
  bool valid = header.Version == 3 ? extSize == 10 || extSize == 14 : extSize >= 6;
  // Sizes other than 10 or 14 (version 3) or below 6 (version 4) are ignored, and so is one that
  // runs past the tag. In each case the frames start at 10.
  if (!valid || extSize > tag.Length() - pos) return pos;
  return pos + extSize;
}

}  // namespace

// Exactly 4 characters are required, so a 3-character ID3v2.2 identifier never passes.
bool IsFrameId(std::string_view id) {
  return id.size() == 4 && id[0] >= 'A' && id[0] <= 'Z' &&
         std::all_of(id.begin(), id.end(), IsIdChar);
}

void WalkFramesFrom(TagSource& tag, const Id3v2Header& header, std::int64_t start,
                    const std::function<bool(const FrameInfo&)>& visit) {
  bool syncsafe = header.Version == 4;
  if (syncsafe) {
    // Some writers put plain sizes into ID3v2.4 tags; take them when the syncsafe
    // reading runs into garbage and the plain one does not.
    if (!Walk(tag, header, start, true, nullptr).Clean &&
        Walk(tag, header, start, false, nullptr).Clean) {
      syncsafe = false;
    }
  }
  Walk(tag, header, start, syncsafe, &visit);
}

void WalkFrames(TagSource& tag, const Id3v2Header& header,
                const std::function<bool(const FrameInfo&)>& visit) {
  if (header.Version < 2 || header.Version > 4) return;
  // For ID3v2.2 this bit marks a compressed tag, whose frames are not walked.
  if (header.Version == 2 && (header.Flags & 0x40) != 0) return;  // compressed 2.2 tag
  WalkFramesFrom(tag, header, FramesStart(tag, header), visit);
}

std::optional<std::string> ReadRawContent(TagSource& tag, const FrameInfo& frame) {
  std::string content;
  if (!tag.Read(frame.ContentOffset, static_cast<std::size_t>(frame.ContentSize), content)) {
    return std::nullopt;
  }
  return content;
}

std::optional<std::string> ReadFrameData(TagSource& tag, const Id3v2Header& header,
                                         const FrameInfo& frame) {
  auto raw = ReadRawContent(tag, frame);
  if (!raw) return std::nullopt;
  // The format flags are the low byte of the frame flags, and their bits mean different things in
  // 2.3 and 2.4.
  const unsigned format = frame.Flags & 0xFF;
  // A frame too short for the extra bytes its flags announce is broken: unreadable.
  if (header.Version == 3) {
    if ((format & 0xC0) != 0) return std::nullopt;  // compressed or encrypted
    if ((format & 0x20) != 0) {                     // group identifier
      if (raw->empty()) return std::nullopt;
      raw->erase(0, 1);
    }
    return raw;
  }
  if (header.Version == 4) {
    if ((format & 0x0C) != 0) return std::nullopt;  // compressed or encrypted
    // The group byte comes first, then a 4-byte data length indicator. With both flags set, 5
    // bytes are dropped.
    std::size_t skip = ((format & 0x40) != 0 ? 1 : 0) + ((format & 0x01) != 0 ? 4 : 0);
    if (raw->size() < skip) return std::nullopt;
    raw->erase(0, skip);
    // Unsynchronisation is undone after the flag bytes are dropped. Either the frame's flag or the
    // tag's flag triggers it.
    if ((format & 0x02) != 0 || header.Unsynchronised()) return RemoveUnsynchronisation(*raw);
    return raw;
  }
  // ID3v2.2 frames have no flags, so their content comes back as stored.
  return raw;
}

// ---- Text encodings

namespace {

// Decodes UTF-8 leniently: every invalid sequence becomes U+FFFD. valid tells
// whether there was none.
std::u16string Utf8ToUtf16(std::string_view s, bool* valid) {
  std::u16string out;
  out.reserve(s.size());
  bool ok = true;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = Byte(s, i);
    char32_t cp;
    std::size_t len;
    char32_t min;
    // The lead byte gives the payload bits, the sequence length and the smallest code point for
    // that length; that minimum is what rejects overlong forms.
    if (c < 0x80) {
      cp = c, len = 1, min = 0;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F, len = 2, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F, len = 3, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07, len = 4, min = 0x10000;
    } else {
      cp = 0xFFFD, len = 0, min = 0;
    }
    bool good = len > 0 && i + len <= s.size();
    for (std::size_t k = 1; good && k < len; ++k) {
      unsigned char t = Byte(s, i + k);
      if ((t & 0xC0) != 0x80) good = false;
      cp = (cp << 6) | (t & 0x3F);
    }
    // Example: C3 A9 gives (0x03 << 6) | 0x29 = U+00E9. C0 80 decodes to 0, below its minimum
    // 0x80, so it is rejected.
    if (good && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) good = false;
    if (!good) {
      ok = false;
      out += u'\uFFFD';
      // Only one byte is consumed on an error, so the following bytes are retried on their own; C0
      // 80 yields two U+FFFD.
      ++i;
      continue;
    }
    // Above the BMP a surrogate pair is written: U+1F600 gives D83D DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += len;
  }
  if (valid) *valid = ok;
  return out;
}

// Code units from bytes; a byte-order mark at the start decides the order and is
// dropped, otherwise bigEndian does. An odd last byte is dropped.
std::u16string Utf16Units(std::string_view s, bool bigEndian) {
  if (s.size() >= 2 && Byte(s, 0) == 0xFF && Byte(s, 1) == 0xFE) {
    bigEndian = false, s.remove_prefix(2);
  } else if (s.size() >= 2 && Byte(s, 0) == 0xFE && Byte(s, 1) == 0xFF) {
    bigEndian = true, s.remove_prefix(2);
  }
  std::u16string out(s.size() / 2, u'\0');
  for (std::size_t i = 0; i < out.size(); ++i) {
    // For little-endian the byte positions swap: 41 00 gives u'A'.
    unsigned hi = Byte(s, 2 * i + (bigEndian ? 0 : 1));
    unsigned lo = Byte(s, 2 * i + (bigEndian ? 1 : 0));
    out[i] = static_cast<char16_t>((hi << 8) | lo);
  }
  return out;
}

// Unpaired surrogates become U+FFFD, so that the conversion cannot fail on them.
void RepairSurrogates(std::u16string& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    char16_t c = s[i];
    // A high surrogate followed by a low one is skipped as a pair. Any other surrogate, alone or
    // out of order, is replaced.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
        s[i + 1] <= 0xDFFF) {
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      s[i] = u'\uFFFD';
    }
  }
}

std::string Utf16ToInternal(std::u16string units) {
  RepairSurrogates(units);
  if (auto converted = text::FromUtf16(units)) return *converted;
  std::string out;  // not expected: GB18030 holds every character
  for (char16_t c : units) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

std::string_view DropUtf8Bom(std::string_view s) {
  if (s.size() >= 3 && s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
  return s;
}

std::string Utf16LeWithBom(const std::u16string& units) {
  std::string out = "\xFF\xFE";
  for (char16_t c : units) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

}  // namespace

// Every value other than 1 and 2, invalid ones included, uses a single zero byte.
int TerminatorSize(int encoding) {
  return encoding == 1 || encoding == 2 ? 2 : 1;
}

std::string_view SplitString(int encoding, std::string_view bytes, std::string_view* rest) {
  std::size_t end = std::string_view::npos;
  if (TerminatorSize(encoding) == 1) {
    end = bytes.find('\0');
  } else {
    // Only even offsets are tested. In 41 00 00 41 00 00 the zero pair at offsets 1-2 is ignored
    // and the string ends at offset 4.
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
  if (rest) *rest = bytes.substr(end + static_cast<std::size_t>(TerminatorSize(encoding)));
  return bytes.substr(0, end);
}

// Without a byte-order mark, encoding 1 is read little-endian. A mark overrides either default.
std::string DecodeString(int encoding, std::string_view bytes, text::LegacyCodePage legacy) {
  switch (encoding) {
    case 1:
      return Utf16ToInternal(Utf16Units(bytes, false));
    case 2:
      return Utf16ToInternal(Utf16Units(bytes, true));
    case 3:
      return Utf16ToInternal(Utf8ToUtf16(DropUtf8Bom(bytes), nullptr));
    default:
      return text::FromLegacyLossy(bytes, legacy);
  }
}

std::vector<std::string> DecodeStringList(int encoding, std::string_view bytes,
                                          text::LegacyCodePage legacy) {
  std::vector<std::string> parts;
  while (true) {
    std::string_view rest;
    std::string_view one = SplitString(encoding, bytes, &rest);
    parts.push_back(DecodeString(encoding, one, legacy));
    // The loop stops when a string had no terminator or nothing follows it, so a terminator at the
    // very end adds no extra string.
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

std::string DecodeStrings(int encoding, std::string_view bytes, text::LegacyCodePage legacy) {
  return JoinTexts(DecodeStringList(encoding, bytes, legacy));
}

// Encodings 1 and 2 never fail here, even with unpaired surrogates. Encoding 3 fails on any
// invalid UTF-8 sequence, and other values go through the strict legacy conversion.
std::optional<std::string> ToUtf16WithBom(int encoding, std::string_view bytes,
                                          text::LegacyCodePage legacy) {
  switch (encoding) {
    case 1:
      return Utf16LeWithBom(Utf16Units(bytes, false));
    case 2:
      return Utf16LeWithBom(Utf16Units(bytes, true));
    case 3: {
      bool valid = true;
      std::u16string units = Utf8ToUtf16(DropUtf8Bom(bytes), &valid);
      if (!valid) return std::nullopt;
      return Utf16LeWithBom(units);
    }
    default: {
      auto internal = text::FromLegacy(bytes, legacy);
      auto units = internal ? text::ToUtf16(*internal) : std::nullopt;
      if (!units) return std::nullopt;
      return Utf16LeWithBom(*units);
    }
  }
}

bool IsAscii(std::string_view s) {
  // An empty string counts as ASCII.
  return std::all_of(s.begin(), s.end(), [](char c) { return (c & 0x80) == 0; });
}

int EncodingFor(std::initializer_list<std::string_view> texts) {
  bool ascii = true;
  for (std::string_view t : texts) {
    if (IsAscii(t)) continue;
    ascii = false;
    // One such text makes the whole frame use encoding 0, even when other texts would need UTF-16.
    if (!text::ToUtf16(t)) return 0;  // not valid text: its bytes go in as they are
  }
  return ascii ? 0 : 1;
}

std::string EncodeString(int encoding, std::string_view text) {
  if (encoding == 1) {
    // A text that does not convert is returned byte for byte, as is any text for any other
    // encoding value.
    if (auto units = text::ToUtf16(text)) return Utf16LeWithBom(*units);
  }
  return std::string(text);
}

}  // namespace tags
