#include "tags/id3v2_convert.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "tags/id3v2_fields.h"
#include "tags/id3v2_text.h"
#include "tags/tag_fields.h"
#include "text/legacy_text.h"
#include "text/text.h"

namespace tags {

namespace {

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

// A text frame's data: the texts, separated by terminators, in the encoding they need.
std::string TextData(const std::vector<std::string>& texts, bool terminateLast) {
  TextEncoding encoding = TextEncoding::Latin1;
  for (const std::string& t : texts) {
    if (EncodingFor({t}) == TextEncoding::Utf16) encoding = TextEncoding::Utf16;
  }
  std::string data(1, EncodingByte(encoding));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    data += EncodeString(encoding, texts[i]);
    if (terminateLast || i + 1 < texts.size()) data.append(TerminatorSize(encoding), '\0');
  }
  return data;
}

// UTF-16 big-endian and UTF-8, which ID3v2.3 lacks, as UTF-16 with a byte-order mark.
std::string ReencodeForV23(std::string_view id, std::string data, text::LegacyCodePage legacy) {
  if (data.empty()) return data;
  TextEncoding encoding = EncodingOf(data);
  std::string_view layout = StringLayout(id);
  if ((encoding != TextEncoding::Utf16Be && encoding != TextEncoding::Utf8) || layout.empty()) {
    return data;
  }
  return ReencodeAsUtf16(data, layout, legacy, LegacyChoice::Judged).Data;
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
  std::int64_t end =
      WalkFramesFrom(embedded, inner, static_cast<std::int64_t>(fixed), [&](const FrameInfo& sub) {
        auto converted = CarryV24Frame(embedded, inner, sub, depth + 1, legacy);
        if (!converted) {
          whole = false;
          return false;
        }
        out += converted->Bytes;
        return true;
      });
  // Bytes after the last frame (padding, or bytes that form no frame) stay.
  if (!whole) return data;
  out.append(data, static_cast<std::size_t>(end), std::string::npos);
  return out;
}

// One ID3v2.4 frame in ID3v2.3 framing, or nothing when it cannot be carried. The
// extra bytes come in another order, sizes are syncsafe, unsynchronisation is per
// frame, and the status flags mean other things; only the format survives. A frame
// whose identifier is invalid goes as it is, without flags: nothing in them can be
// trusted, and readers skip it.
std::optional<OutFrame> CarryV24Frame(TagSource& source, const Id3v2Header& header,
                                      const FrameInfo& frame, int depth,
                                      text::LegacyCodePage legacy) {
  auto raw = ReadRawContent(source, frame);
  if (!raw) return std::nullopt;
  if (!IsFrameId(frame.Id)) return OutFrame{frame.Id, V23Frame(frame.Id, 0, *raw), std::nullopt};
  auto parts = SplitFrameContent(header, frame, *raw);
  if (!parts) return std::nullopt;
  const FrameFormat& f = parts->Format;
  std::string data = std::move(parts->Body);
  OutFrame out{frame.Id, {}, std::nullopt};
  out.Encrypted = f.Encrypted;
  if (f.Grouped) out.Group = parts->Group;
  if (!f.Compressed && !f.Encrypted) {
    data = ReencodeForV23(frame.Id, std::move(data), legacy);
    if ((frame.Id == "CHAP" || frame.Id == "CTOC") && depth < kMaxChapterDepth) {
      data = ConvertChapter(frame.Id, std::move(data), header, depth, legacy);
    }
    out.Data = data;
  } else if (!f.Encrypted) {
    out.Data = ReadFrameData(source, header, frame);
  }
  std::uint16_t flags = 0;
  std::string content;
  if (f.Compressed) {
    flags |= 0x80;
    content.resize(4);
    PutBigEndian32(content.data(), parts->DataLength);
  }
  if (f.Encrypted) flags |= 0x40, content += parts->Method;
  if (f.Grouped) flags |= 0x20, content += parts->Group;
  content += data;
  out.Bytes = V23Frame(frame.Id, flags, content);
  return out;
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

// An ID3v2.3 frame as it stands, its data read for the fields it may show.
OutFrame CarryV23Frame(TagSource& source, const Id3v2Header& header, const FrameInfo& frame,
                       std::string raw) {
  OutFrame out{frame.Id, V23Frame(frame.Id, frame.Flags, raw), std::nullopt};
  if (!IsFrameId(frame.Id)) return out;
  if (auto parts = SplitFrameContent(header, frame, raw)) {
    out.Encrypted = parts->Format.Encrypted;
    if (parts->Format.Grouped) out.Group = parts->Group;
  }
  out.StatusFlags = frame.Flags & 0xFF00;
  out.Data = ReadFrameData(source, header, frame);
  return out;
}

bool AllZero(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '\0'; });
}

}  // namespace

std::string V23Frame(std::string_view id, std::uint16_t flags, std::string_view content) {
  std::string frame(10, '\0');
  std::memcpy(frame.data(), id.data(), std::min<std::size_t>(id.size(), 4));
  PutBigEndian32(frame.data() + 4, static_cast<std::uint32_t>(content.size()));
  frame[8] = static_cast<char>(flags >> 8);
  frame[9] = static_cast<char>(flags & 0xFF);
  frame.append(content);
  return frame;
}

OutFrame PlainFrame(std::string_view id, std::string data, int derivedFrom) {
  std::string bytes = V23Frame(id, 0, data);
  OutFrame frame{std::string(id), std::move(bytes), std::move(data)};
  frame.DerivedFrom = derivedFrom;
  return frame;
}

void ReplaceData(OutFrame& frame, std::string data) {
  std::uint16_t flags = frame.StatusFlags & 0xFF00;
  std::string content;
  if (frame.Group) flags |= 0x20, content += *frame.Group;
  content += data;
  frame.Bytes = V23Frame(frame.Id, flags, content);
  frame.Data = std::move(data);
}

std::optional<CarriedTag> CarryFrames(std::string_view oldTag, text::LegacyCodePage legacy) {
  CarriedTag carried;
  auto header = ParseId3v2Header(oldTag);
  if (!header) return carried;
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
        auto list = DecodeStringList(EncodingOf(*data), data->substr(1), legacy);
        people.insert(people.end(), list.begin(), list.end());
      }
    }
    return true;
  });
  bool peopleDone = present.count("IPLS") > 0 || people.empty();

  std::vector<OutFrame>& frames = carried.Frames;
  bool whole = true;
  std::int64_t end = WalkFrames(source, *header, [&](const FrameInfo& frame) {
    auto raw = ReadRawContent(source, frame);
    if (!raw) {
      whole = false;
      return false;
    }
    if (version == 3) {
      frames.push_back(CarryV23Frame(source, *header, frame, std::move(*raw)));
      return true;
    }
    if (version == 2) {
      std::string_view id = id23Of(frame);
      if (id.empty()) {
        whole = false;
        return false;
      }
      std::string data = id == "APIC" ? PicToApic(*raw) : std::move(*raw);
      frames.push_back(PlainFrame(id, ReencodeForV23(id, std::move(data), legacy)));
      return true;
    }
    auto converted = CarryV24Frame(source, *header, frame, 0, legacy);
    if (!converted) {
      whole = false;
      return false;
    }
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
  if (!whole) return std::nullopt;
  std::string rest;
  if (end < source.Length() &&
      source.Read(end, static_cast<std::size_t>(source.Length() - end), rest) && !AllZero(rest)) {
    carried.Rest = std::move(rest);
  }
  return carried;
}

std::string_view StringLayout(std::string_view id) {
  if (id.empty()) return {};
  if (id[0] == 'T' || id == "IPLS") return "s";
  if (id == "COMM" || id == "USLT") return "3es";
  if (id == "USER") return "3s";
  if (id == "WXXX") return "er";
  if (id == "APIC") return "l1er";
  if (id == "GEOB") return "leer";
  return {};
}

Reencoding ReencodeAsUtf16(std::string_view data, std::string_view layout,
                           text::LegacyCodePage legacy, LegacyChoice choice) {
  Reencoding result;
  if (data.empty()) return result;
  const TextEncoding encoding = EncodingOf(data);
  std::string out(1, EncodingByte(TextEncoding::Utf16));
  std::string_view rest = data.substr(1);
  // One string and its terminator; false when it is not valid in its encoding.
  auto encodedString = [&]() -> bool {
    std::string_view after;
    std::string_view one = SplitString(encoding, rest, &after);
    bool terminated = one.size() != rest.size();
    std::string internal;
    if (encoding != TextEncoding::Latin1 || text::IsAscii(one)) {
      internal = DecodeString(encoding, one, legacy);
    } else {
      text::LegacyJudgement judged = text::JudgeLegacyText(one, legacy);
      if (judged == text::LegacyJudgement::Undecided && choice == LegacyChoice::Judged) {
        if (!result.Undecided) result.UndecidedBytes = std::string(one);
        result.Undecided = true;
        internal = text::FromLatin1(one);
      } else if (judged == text::LegacyJudgement::Latin1) {
        internal = text::FromLatin1(one);
      } else {
        // A character cut short at the end is no reason to drop a byte: it fails.
        auto decoded = text::FromLegacy(one, legacy, false);
        if (!decoded) return false;
        internal = std::move(*decoded);
        result.HeldLegacy = true;
      }
    }
    out += EncodeString(TextEncoding::Utf16, internal);
    if (terminated) out.append(2, '\0');
    rest = terminated ? after : std::string_view();
    return true;
  };
  for (char part : layout) {
    if (part == 'e') {
      if (!rest.empty() && !encodedString()) {
        result.NotText = true;
        return result;
      }
    } else if (part == 's') {
      while (!rest.empty()) {
        if (!encodedString()) {
          result.NotText = true;
          return result;
        }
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
  result.Data = std::move(out);
  return result;
}

}  // namespace tags
