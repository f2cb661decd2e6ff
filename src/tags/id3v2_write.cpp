#include "tags/id3v2_write.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

#include "tags/id3v1.h"
#include "tags/id3v2_read.h"
#include "text/encoding.h"
#include "text/text.h"

namespace tags {

namespace {

// A frame of the tag being built.
struct OutFrame {
  std::string Id;     // ID3v2.3 identifier
  std::string Bytes;  // the whole frame in ID3v2.3 framing
  // The frame's data, so that it can show a field; nothing for compressed or
  // encrypted frames, which show none.
  std::optional<std::string> Data;
  // The field whose old value the frame was made from (TDAT from TDRC, say): it goes
  // when that field gets a new value.
  int DerivedFrom = -1;
};

std::string V23Frame(std::string_view id, std::uint16_t flags, std::string_view content) {
  std::string frame(10, '\0');
  std::memcpy(frame.data(), id.data(), 4);
  PutBigEndian32(frame.data() + 4, static_cast<std::uint32_t>(content.size()));
  frame[8] = static_cast<char>(flags >> 8);
  frame[9] = static_cast<char>(flags & 0xFF);
  frame.append(content);
  return frame;
}

OutFrame PlainFrame(std::string_view id, std::string data, int derivedFrom = -1) {
  std::string bytes = V23Frame(id, 0, data);
  return {std::string(id), std::move(bytes), std::move(data), derivedFrom};
}

// A text frame's data: the texts, separated by terminators, in the encoding they need.
std::string TextData(const std::vector<std::string>& texts, bool terminateLast) {
  int encoding = 0;
  for (const std::string& t : texts) encoding = std::max(encoding, EncodingFor({t}));
  std::string data(1, static_cast<char>(encoding));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    data += EncodeString(encoding, texts[i]);
    if (terminateLast || i + 1 < texts.size()) data.append(TerminatorSize(encoding), '\0');
  }
  return data;
}

// ---- Frames of an older tag, carried into the new one

// ID3v2.2 identifiers and their ID3v2.3 counterparts (beside the twelve fields', which
// TagFields gives); frames not listed are dropped.
constexpr std::pair<std::string_view, std::string_view> kV22Ids[] = {
    {"BUF", "RBUF"},
    {"CNT", "PCNT"},
    {"CRA", "AENC"},
    {"ETC", "ETCO"},
    {"EQU", "EQUA"},
    {"GEO", "GEOB"},
    {"IPL", "IPLS"},
    {"MCI", "MCDI"},
    {"MLL", "MLLT"},
    {"PIC", "APIC"},
    {"POP", "POPM"},
    {"REV", "RVRB"},
    {"RVA", "RVAD"},
    {"SLT", "SYLT"},
    {"STC", "SYTC"},
    {"TBP", "TBPM"},
    {"TDA", "TDAT"},
    {"TDY", "TDLY"},
    {"TFT", "TFLT"},
    {"TIM", "TIME"},
    {"TKE", "TKEY"},
    {"TLA", "TLAN"},
    {"TLE", "TLEN"},
    {"TMT", "TMED"},
    {"TOF", "TOFN"},
    {"TOL", "TOLY"},
    {"TOR", "TORY"},
    {"TOT", "TOAL"},
    {"TP2", "TPE2"},
    {"TP3", "TPE3"},
    {"TP4", "TPE4"},
    {"TPA", "TPOS"},
    {"TPB", "TPUB"},
    {"TRC", "TSRC"},
    {"TRD", "TRDA"},
    {"TSI", "TSIZ"},
    {"TSS", "TSSE"},
    {"TT1", "TIT1"},
    {"TT3", "TIT3"},
    {"TXT", "TEXT"},
    {"TXX", "TXXX"},
    {"UFI", "UFID"},
    {"ULT", "USLT"},
    {"WAF", "WOAF"},
    {"WAR", "WOAR"},
    {"WAS", "WOAS"},
    {"WCM", "WCOM"},
    {"WCP", "WCOP"},
    {"WPB", "WPUB"},
    // iTunes' own: compilation and the sort orders
    {"TCP", "TCMP"},
    {"TST", "TSOT"},
    {"TSA", "TSOA"},
    {"TSP", "TSOP"},
    {"TS2", "TSO2"},
    {"TSC", "TSOC"},
};

std::string_view V23IdOf(std::string_view v22) {
  if (const TagFieldInfo* field = FieldOfFrame(v22, 2)) return field->FrameId;
  for (const auto& [from, to] : kV22Ids) {
    if (from == v22) return to;
  }
  return {};
}

// Re-encodes a frame's strings as UTF-16 with a byte-order mark (1): UTF-16BE (2) and
// UTF-8 (3), which ID3v2.3 lacks, and text in the legacy code page (0). layout, one
// letter per part of the content after the encoding byte: 'e' an encoded string and
// its terminator, 'l' a Latin-1 string and its terminator, a digit that many fixed
// bytes, 'r' the rest as it is, 's' the rest as encoded strings. Nothing when the
// bytes are not valid in their encoding. legacyText, when given, tells whether a
// string in encoding 0 held anything but ASCII.
std::optional<std::string> Reencode(std::string_view data, std::string_view layout,
                                    text::LegacyCodePage legacy, bool* legacyText = nullptr) {
  int encoding = static_cast<unsigned char>(data[0]);
  std::string out(1, '\x01');
  std::string_view rest = data.substr(1);
  auto encodedString = [&]() -> bool {
    std::string_view after;
    std::string_view one = SplitString(encoding, rest, &after);
    bool terminated = one.size() != rest.size();
    if (legacyText && encoding == 0 && !IsAscii(one)) *legacyText = true;
    if (!one.empty()) {
      auto converted = ToUtf16WithBom(encoding, one, legacy);
      if (!converted) return false;
      out += *converted;
    }
    if (terminated) out.append(2, '\0');
    rest = terminated ? after : std::string_view();
    return true;
  };
  for (char part : layout) {
    if (part == 'e') {
      if (!encodedString()) return std::nullopt;
    } else if (part == 's') {
      while (!rest.empty()) {
        if (!encodedString()) return std::nullopt;
      }
    } else if (part == 'l') {
      std::size_t end = rest.find('\0');
      std::size_t n = end == std::string_view::npos ? rest.size() : end + 1;
      out.append(rest.substr(0, n));
      rest.remove_prefix(n);
    } else if (part >= '0' && part <= '9') {
      std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(part - '0'), rest.size());
      out.append(rest.substr(0, n));
      rest.remove_prefix(n);
    } else {  // 'r'
      out.append(rest);
      rest = {};
    }
  }
  return out;
}

// Where the encoded strings of a frame with this identifier lie (see Reencode); empty
// for a frame without them.
std::string_view StringLayout(std::string_view id) {
  if (id[0] == 'T' || id == "IPLS") return "s";
  if (id == "COMM" || id == "USLT") return "3es";
  if (id == "USER") return "3s";
  if (id == "WXXX") return "er";
  if (id == "APIC") return "l1er";
  if (id == "GEOB") return "leer";
  return {};
}

std::string ReencodeForV23(std::string_view id, std::string data, text::LegacyCodePage legacy) {
  if (data.empty()) return data;
  int encoding = static_cast<unsigned char>(data[0]);
  std::string_view layout = StringLayout(id);
  if ((encoding != 2 && encoding != 3) || layout.empty()) return data;
  auto converted = Reencode(data, layout, legacy);
  return converted ? *converted : data;
}

// ID3v2.2 PIC: image format (three letters) where APIC has a MIME type.
std::string PicToApic(std::string_view data) {
  if (data.size() < 4) return std::string(data);
  std::string format = text::ToUpperAscii(data.substr(1, 3));
  std::string mime = format == "JPG"   ? "image/jpeg"
                     : format == "PNG" ? "image/png"
                     : format == "-->" ? "-->"
                                       : "image/" + text::ToLowerAscii(format);
  std::string out(1, data[0]);
  out += mime;
  out += '\0';
  out.append(data.substr(4));
  return out;
}

bool IsDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

constexpr int kMaxChapterDepth = 4;

std::optional<OutFrame> CarryV24Frame(TagSource& source, const Id3v2Header& header,
                                      const FrameInfo& frame, int depth,
                                      text::LegacyCodePage legacy);

// A chapter (CHAP) or table of contents (CTOC) keeps its own fields and carries its
// embedded frames, converted like the tag's: their sizes change with their framing.
std::string ConvertChapter(std::string_view id, std::string data, const Id3v2Header& header,
                           int depth, text::LegacyCodePage legacy) {
  std::size_t fixed = data.find('\0');  // the element identifier
  if (fixed == std::string::npos) return data;
  fixed += 1;
  if (id == "CHAP") {
    fixed += 16;  // start and end times and offsets
  } else {
    if (fixed + 2 > data.size()) return data;
    int entries = static_cast<unsigned char>(data[fixed + 1]);
    fixed += 2;
    for (int i = 0; i < entries && fixed <= data.size(); ++i) {
      std::size_t end = data.find('\0', fixed);
      fixed = end == std::string::npos ? data.size() + 1 : end + 1;
    }
  }
  if (fixed > data.size()) return data;
  std::string out = data.substr(0, fixed);
  Id3v2Header inner = header;
  inner.Flags &= static_cast<std::uint8_t>(~0x80);  // the chapter's data is already restored
  TagSource embedded(data);
  bool whole = true;
  std::int64_t end = static_cast<std::int64_t>(fixed);
  WalkFramesFrom(embedded, inner, static_cast<std::int64_t>(fixed), [&](const FrameInfo& sub) {
    auto converted = CarryV24Frame(embedded, inner, sub, depth + 1, legacy);
    if (!converted) {
      whole = false;
      return false;
    }
    out += converted->Bytes;
    end = sub.ContentOffset + sub.ContentSize;
    return true;
  });
  // Bytes after the last frame (padding, or frames the walk could not take) stay.
  if (!whole) return data;
  out.append(data, static_cast<std::size_t>(end), std::string::npos);
  return out;
}

// One ID3v2.4 frame in ID3v2.3 framing, or nothing when it cannot be carried. The
// extra bytes come in another order, sizes are syncsafe, unsynchronisation is per
// frame, and the status flags mean other things; only the format survives.
std::optional<OutFrame> CarryV24Frame(TagSource& source, const Id3v2Header& header,
                                      const FrameInfo& frame, int depth,
                                      text::LegacyCodePage legacy) {
  auto raw = ReadRawContent(source, frame);
  if (!raw) return std::nullopt;
  const unsigned format = frame.Flags & 0xFF;
  const bool grouped = format & 0x40, compressed = format & 0x08, encrypted = format & 0x04,
             hasLength = format & 0x01;
  std::string_view rest = *raw;
  char group = 0, method = 0;
  std::uint32_t dataLength = 0;
  if (grouped) {
    if (rest.empty()) return std::nullopt;
    group = rest[0], rest.remove_prefix(1);
  }
  if (encrypted) {
    if (rest.empty()) return std::nullopt;
    method = rest[0], rest.remove_prefix(1);
  }
  if (hasLength) {
    if (rest.size() < 4) return std::nullopt;
    dataLength = DecodeSyncsafe(reinterpret_cast<const unsigned char*>(rest.data()));
    rest.remove_prefix(4);
  }
  if (compressed && !hasLength) return std::nullopt;  // ID3v2.3 needs the size
  std::string data((format & 0x02) != 0 || header.Unsynchronised() ? RemoveUnsynchronisation(rest)
                                                                   : std::string(rest));
  std::optional<std::string> readable;
  if (!compressed && !encrypted) {
    data = ReencodeForV23(frame.Id, std::move(data), legacy);
    if ((frame.Id == "CHAP" || frame.Id == "CTOC") && depth < kMaxChapterDepth) {
      data = ConvertChapter(frame.Id, std::move(data), header, depth, legacy);
    }
    readable = data;
  }
  std::uint16_t flags = 0;
  std::string content;
  if (compressed) {
    flags |= 0x80;
    content.resize(4);
    PutBigEndian32(content.data(), dataLength);
  }
  if (encrypted) flags |= 0x40, content += method;
  if (grouped) flags |= 0x20, content += group;
  content += data;
  return OutFrame{frame.Id, V23Frame(frame.Id, flags, content), std::move(readable)};
}

// The year, date and time of a TDRC frame's data (yyyy-MM-ddTHH:mm...) as the
// ID3v2.3 frames TYER, TDAT (DDMM) and TIME (HHMM), each only where the tag lacks it.
// All of them carry the year's old value and go when the year gets a new one.
void AddRecordingTime(std::string_view data, const std::set<std::string>& present,
                      std::vector<OutFrame>& out, text::LegacyCodePage legacy) {
  const int year = static_cast<int>(TagField::Year);
  const std::string time = DecodeFrameText("TDRC", data, legacy);
  // The year as readers show it from TDRC.
  std::string yearText = ShownText(InfoOf(TagField::Year), "TDRC", data, legacy);
  if (!present.count("TYER") && !yearText.empty()) {
    out.push_back(PlainFrame("TYER", TextData({yearText}, false), year));
  }
  if (!present.count("TDAT") && time.size() >= 10 && time[4] == '-' && time[7] == '-' &&
      IsDigits(time.substr(5, 2)) && IsDigits(time.substr(8, 2))) {
    std::string tdat(1, '\0');
    tdat.append(time.substr(8, 2)).append(time.substr(5, 2));
    out.push_back(PlainFrame("TDAT", tdat, year));
  }
  if (!present.count("TIME") && time.size() >= 16 && time[10] == 'T' && time[13] == ':' &&
      IsDigits(time.substr(11, 2)) && IsDigits(time.substr(14, 2))) {
    std::string tim(1, '\0');
    tim.append(time.substr(11, 2)).append(time.substr(14, 2));
    out.push_back(PlainFrame("TIME", tim, year));
  }
}

// Every frame of the old tag that the new one keeps, in order, in ID3v2.3 framing.
std::vector<OutFrame> OldFrames(std::string_view oldTag, text::LegacyCodePage legacy) {
  std::vector<OutFrame> frames;
  auto header = ParseId3v2Header(oldTag);
  if (!header) return frames;
  TagSource source = MemoryTagSource(oldTag, *header);
  const int version = header->Version;
  auto id23Of = [&](const FrameInfo& frame) {
    return version == 2 ? V23IdOf(frame.Id) : std::string_view(frame.Id);
  };

  // ID3v2.4's involved people (TIPL) and musicians (TMCL) become one IPLS.
  std::set<std::string> present;
  std::vector<std::string> people;
  WalkFrames(source, *header, [&](const FrameInfo& frame) {
    present.insert(std::string(id23Of(frame)));
    if (version == 4 && (frame.Id == "TIPL" || frame.Id == "TMCL")) {
      if (auto data = ReadFrameData(source, *header, frame); data && !data->empty()) {
        auto list =
            DecodeStringList(static_cast<unsigned char>((*data)[0]), data->substr(1), legacy);
        people.insert(people.end(), list.begin(), list.end());
      }
    }
    return true;
  });
  bool peopleDone = present.count("IPLS") > 0 || people.empty();

  WalkFrames(source, *header, [&](const FrameInfo& frame) {
    if (version == 3) {
      auto raw = ReadRawContent(source, frame);
      if (raw) {
        frames.push_back({frame.Id, V23Frame(frame.Id, frame.Flags, *raw),
                          ReadFrameData(source, *header, frame)});
      }
      return true;
    }
    if (version == 2) {
      std::string_view id = id23Of(frame);
      auto raw = ReadRawContent(source, frame);
      if (id.empty() || !raw) return true;
      std::string data = id == "APIC" ? PicToApic(*raw) : std::move(*raw);
      frames.push_back(PlainFrame(id, ReencodeForV23(id, std::move(data), legacy)));
      return true;
    }
    auto converted = CarryV24Frame(source, *header, frame, 0, legacy);
    if (!converted) return true;
    const std::string& id = frame.Id;
    std::optional<std::string> text;
    if (converted->Data && !converted->Data->empty() &&
        (id == "TDRC" || id == "TDOR" || id == "TIPL" || id == "TMCL")) {
      text = DecodeFrameText(id, *converted->Data, legacy);
    }
    if (id == "TDRC" && text) {
      AddRecordingTime(*converted->Data, present, frames, legacy);
    } else if (id == "TDOR" && text && !present.count("TORY") && text->size() >= 4 &&
               IsDigits(text->substr(0, 4))) {
      frames.push_back(PlainFrame("TORY", TextData({text->substr(0, 4)}, false)));
    } else if ((id == "TIPL" || id == "TMCL") && text && !present.count("IPLS")) {
      if (!peopleDone) frames.push_back(PlainFrame("IPLS", TextData(people, true)));
      peopleDone = true;
    } else {
      frames.push_back(std::move(*converted));  // ID3v2.4-only frames without a match stay
    }
    return true;
  });
  return frames;
}

// ---- The twelve fields

// A URL in ISO-8859-1, as WXXX has it: characters beyond ASCII as %-escaped UTF-8,
// the form every program reads as the same address.
std::string UrlBytes(std::string_view url) {
  if (IsAscii(url)) return std::string(url);
  auto utf8 = text::ToUtf8(url);
  if (!utf8) return std::string(url);
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : *utf8) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

// The frame that stores value for field, made after old, the frame that showed the
// field's old value (nullptr for none): a comment keeps its language, a URL its
// description.
OutFrame FieldFrame(const TagFieldInfo& field, const std::string& value, const OutFrame* old,
                    text::LegacyCodePage legacy) {
  const std::string_view id = field.FrameId;
  if (field.Field == TagField::Comment) {
    std::string language =
        old && old->Data && old->Data->size() >= 4 ? old->Data->substr(1, 3) : std::string("CHS");
    int encoding = EncodingFor({value});
    std::string data(1, static_cast<char>(encoding));
    data += language;
    data += EncodeString(encoding, "");
    data.append(TerminatorSize(encoding), '\0');
    data += EncodeString(encoding, value);
    return PlainFrame(id, std::move(data));
  }
  if (field.Field == TagField::Url) {
    std::string prefix(1, '\0');
    prefix.push_back('\0');
    if (old && old->Data && !old->Data->empty()) {
      std::string_view data = *old->Data;
      int encoding = static_cast<unsigned char>(data[0]);
      std::string_view description = SplitString(encoding, data.substr(1), nullptr);
      if (encoding != 0 && encoding != 1) {
        std::string decoded = DecodeString(encoding, description, legacy);
        encoding = EncodingFor({decoded});
        prefix = std::string(1, static_cast<char>(encoding)) + EncodeString(encoding, decoded);
      } else {
        prefix = std::string(data.substr(0, 1 + description.size()));
      }
      prefix.append(TerminatorSize(encoding), '\0');
    }
    return PlainFrame(id, prefix + UrlBytes(value));
  }
  return PlainFrame(id, TextData({value}, false));
}

// Puts value into the frames as BuildId3v2Frames describes.
void ApplyField(std::vector<OutFrame>& frames, const TagFieldInfo& field, const std::string& value,
                text::LegacyCodePage legacy) {
  std::vector<std::size_t> claimants;
  std::size_t shown = frames.size();
  int bestRank = INT_MAX;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (!frames[i].Data) continue;
    FrameClaim claim = ClaimOf(frames[i].Id, *frames[i].Data);
    if (claim.Field != &field) continue;
    claimants.push_back(i);
    if (claim.Rank < bestRank) bestRank = claim.Rank, shown = i;
  }
  std::string oldText =
      shown < frames.size() ? ShownText(field, frames[shown].Id, *frames[shown].Data, legacy) : "";
  // A genre is the same when it shows the same: "(17)Rock" for "(17)" (but a value that
  // is the shown text itself, "(3)" shown for "((3)", is the same too).
  if (value == oldText ||
      (field.Field == TagField::Genre && !value.empty() && ResolveGenreText(value) == oldText)) {
    return;
  }

  std::vector<bool> drop(frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    drop[i] = frames[i].DerivedFrom == static_cast<int>(field.Field);
  }
  if (value.empty()) {
    for (std::size_t i : claimants) drop[i] = true;
  } else {
    OutFrame frame =
        FieldFrame(field, value, shown < frames.size() ? &frames[shown] : nullptr, legacy);
    // Another frame kind for the same value (TDRC beside TYER) would contradict it.
    for (std::size_t i : claimants) drop[i] = drop[i] || frames[i].Id != frame.Id;
    if (shown < frames.size()) {
      frames[shown] = std::move(frame);
      drop[shown] = false;
    } else {
      frames.push_back(std::move(frame));
      drop.push_back(false);
    }
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (drop[i]) continue;
    if (kept != i) frames[kept] = std::move(frames[i]);
    ++kept;
  }
  frames.resize(kept);
}

std::string Joined(const std::vector<OutFrame>& frames) {
  std::string bytes;
  for (const OutFrame& frame : frames) bytes += frame.Bytes;
  return bytes;
}

// Gives a readable frame new data, keeping its identifier, its flags and the group
// byte they announce (a readable frame is neither compressed nor encrypted, so the
// group byte, if any, comes first).
void ReplaceData(OutFrame& frame, std::string data) {
  auto flags = static_cast<std::uint16_t>(ReadBigEndian(frame.Bytes.data() + 8, 2));
  std::string content = (flags & 0x20) != 0 ? frame.Bytes.substr(10, 1) : std::string();
  content += data;
  frame.Bytes = V23Frame(frame.Id, flags, content);
  frame.Data = std::move(data);
}

// Header, frames and zero padding up to length bytes.
std::string WholeTag(std::string_view frames, std::int64_t length) {
  std::string tag = "ID3";
  tag += std::string("\x03\x00\x00", 3);
  auto size = EncodeSyncsafe(static_cast<std::uint32_t>(length - kId3v2HeaderSize));
  tag.append(reinterpret_cast<const char*>(size.data()), size.size());
  tag += frames;
  tag.resize(static_cast<std::size_t>(length), '\0');
  return tag;
}

}  // namespace

std::string BuildId3v2Frames(const TagRecord& record, TagFieldSet changed, std::string_view oldTag,
                             text::LegacyCodePage legacy) {
  std::vector<OutFrame> frames = OldFrames(oldTag, legacy);
  for (const TagFieldInfo& field : TagFields) {
    if (changed.Has(field.Field)) ApplyField(frames, field, record.*field.Member, legacy);
  }
  return Joined(frames);
}

FrameConversion ConvertFramesToUnicode(std::string_view oldTag, const TagRecord* added,
                                       text::LegacyCodePage legacy, std::string& frames) {
  std::vector<OutFrame> out = OldFrames(oldTag, legacy);
  bool changed = false;
  for (OutFrame& frame : out) {
    // Compressed and encrypted frames show nothing and stay as they are.
    if (!frame.Data || frame.Data->empty() || (*frame.Data)[0] != '\0') continue;
    std::string_view layout = StringLayout(frame.Id);
    if (layout.empty()) continue;
    bool legacyText = false;
    std::optional<std::string> converted = Reencode(*frame.Data, layout, legacy, &legacyText);
    if (!legacyText) continue;  // pure ASCII reads the same everywhere
    if (!converted) return FrameConversion::NotText;
    ReplaceData(frame, std::move(*converted));
    changed = true;
  }
  if (added) {
    for (const TagFieldInfo& field : TagFields) {
      const std::string& value = (*added).*field.Member;
      if (value.empty()) continue;
      ApplyField(out, field, value, legacy);
      changed = true;
    }
  }
  if (!changed) return FrameConversion::Unneeded;
  frames = Joined(out);
  return FrameConversion::Converted;
}

std::int64_t Id3v2TagExtent(platform::ByteStream& file) {
  auto header = ReadId3v2Header(file);
  std::int64_t size = file.Size();
  if (!header || size < 0) return 0;
  std::int64_t extent = header->Length();
  char footer[3];
  if (header->HasFooter() && file.ReadExactly(extent, footer, 3) &&
      std::memcmp(footer, "3DI", 3) == 0) {
    extent += 10;
  }
  if (extent > size) return -1;
  Id3v1Block block;
  if (extent > size - kId3v1Size && LoadId3v1Block(file, block)) return -1;
  return extent;
}

std::optional<std::string> ReadOldTag(platform::ByteStream& file) {
  std::int64_t extent = Id3v2TagExtent(file);
  if (extent < 0) return std::nullopt;
  std::string oldTag(static_cast<std::size_t>(extent), '\0');
  if (extent > 0 && !file.ReadExactly(0, oldTag.data(), oldTag.size())) return std::nullopt;
  return oldTag;
}

bool WriteId3v2(platform::ByteStream& file, const TagRecord& record, TagFieldSet changed,
                text::LegacyCodePage legacy) {
  std::optional<std::string> oldTag = ReadOldTag(file);
  if (!oldTag) return false;
  return WriteId3v2Frames(file, BuildId3v2Frames(record, changed, *oldTag, legacy), *oldTag);
}

bool WriteId3v2Frames(platform::ByteStream& file, std::string_view frames,
                      std::string_view oldTag) {
  std::int64_t size = file.Size();
  if (size < 0) return false;
  const auto extent = static_cast<std::int64_t>(oldTag.size());
  std::int64_t needed = kId3v2HeaderSize + static_cast<std::int64_t>(frames.size());
  if (extent > 0 && needed <= extent) {
    // Only the bytes that differ: frames before the first change stay untouched.
    std::string tag = WholeTag(frames, extent);
    auto first = std::mismatch(tag.begin(), tag.end(), oldTag.begin()).first;
    if (first == tag.end()) return true;
    auto last = std::mismatch(tag.rbegin(), tag.rend(), oldTag.rbegin()).first.base();
    return file.WriteAt(first - tag.begin(), &*first, static_cast<std::size_t>(last - first));
  }
  std::int64_t length = std::min(needed + kNewTagPadding, kMaxSyncsafe + kId3v2HeaderSize);
  if (needed > length) return false;
  std::string tag = WholeTag(frames, length);
  return file.ReplaceContent(
      {platform::FilePiece::Of(tag), platform::FilePiece::Range(extent, size - extent)});
}

bool RemoveId3v2(platform::ByteStream& file) {
  std::int64_t extent = Id3v2TagExtent(file);
  if (extent <= 0) return extent == 0;
  return file.ReplaceContent({platform::FilePiece::Range(extent, file.Size() - extent)});
}

}  // namespace tags
