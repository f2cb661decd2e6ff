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
                       const std::string& raw) {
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

// Carries the frames of one tag into ID3v2.3 framing, one frame at a time.
class V23Carrier {
 public:
  V23Carrier(TagSource& source, const Id3v2Header& header, text::LegacyCodePage legacy,
             std::vector<OutFrame>& frames)
      : source_(source), header_(header), legacy_(legacy), frames_(frames) {
    Survey();
  }

  // False when the frame cannot be carried whole.
  bool Carry(const FrameInfo& frame) {
    auto raw = ReadRawContent(source_, frame);
    if (!raw) return false;
    if (header_.Version == 3) {
      frames_.push_back(CarryV23Frame(source_, header_, frame, *raw));
      return true;
    }
    if (header_.Version == 2) return CarryV22(frame, std::move(*raw));
    return CarryV24(frame);
  }

 private:
  std::string_view Id23Of(const FrameInfo& frame) const {
    return header_.Version == 2 ? V23IdOf(frame.Id) : std::string_view(frame.Id);
  }

  // Which frames the tag holds, and the people that ID3v2.4 lists in TIPL
  // (involved people) and TMCL (musicians), who become one IPLS.
  void Survey() {
    WalkFrames(source_, header_, [&](const FrameInfo& frame) {
      present_.insert(std::string(Id23Of(frame)));
      if (header_.Version == 4 && (frame.Id == "TIPL" || frame.Id == "TMCL")) {
        if (auto data = ReadFrameData(source_, header_, frame); data && !data->empty()) {
          auto list = DecodeStringList(EncodingOf(*data), data->substr(1), legacy_);
          people_.insert(people_.end(), list.begin(), list.end());
        }
      }
      return true;
    });
    peopleDone_ = Has("IPLS") || people_.empty();
  }

  bool Has(const char* id) const { return present_.count(id) > 0; }

  bool CarryV22(const FrameInfo& frame, std::string raw) {
    std::string_view id = Id23Of(frame);
    if (id.empty()) return false;
    std::string data = id == "APIC" ? PicToApic(raw) : std::move(raw);
    frames_.push_back(PlainFrame(id, ReencodeForV23(id, std::move(data), legacy_)));
    return true;
  }

  // The recording time, the original release year and the people go into the frames
  // ID3v2.3 has for them; every other frame is converted as it stands.
  bool CarryV24(const FrameInfo& frame) {
    auto converted = CarryV24Frame(source_, header_, frame, 0, legacy_);
    if (!converted) return false;
    const std::string& id = frame.Id;
    std::optional<std::string> text;
    if (converted->Data && !converted->Data->empty() &&
        (id == "TDRC" || id == "TDOR" || id == "TIPL" || id == "TMCL")) {
      text = DecodeFrameText(id, *converted->Data, legacy_);
    }
    if (id == "TDRC" && text) {
      AddRecordingTime(*converted->Data, present_, frames_, legacy_);
    } else if (id == "TDOR" && text && !Has("TORY") && text->size() >= 4 &&
               IsDigits(text->substr(0, 4))) {
      frames_.push_back(PlainFrame("TORY", TextData({text->substr(0, 4)}, false)));
    } else if ((id == "TIPL" || id == "TMCL") && text && !Has("IPLS")) {
      if (!peopleDone_) frames_.push_back(PlainFrame("IPLS", TextData(people_, true)));
      peopleDone_ = true;
    } else {
      frames_.push_back(std::move(*converted));  // ID3v2.4-only frames without a match stay
    }
    return true;
  }

  TagSource& source_;
  const Id3v2Header& header_;
  const text::LegacyCodePage legacy_;
  std::vector<OutFrame>& frames_;
  std::set<std::string> present_;
  std::vector<std::string> people_;
  bool peopleDone_ = true;
};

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
  V23Carrier carrier(source, *header, legacy, carried.Frames);
  bool whole = true;
  std::int64_t end = WalkFrames(source, *header, [&](const FrameInfo& frame) {
    whole = carrier.Carry(frame);
    return whole;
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

namespace {

// Writes the strings of one frame's data again as UTF-16, part by part of the
// frame's layout, and copies the bytes between them.
class Utf16Reencoder {
 public:
  Utf16Reencoder(std::string_view data, text::LegacyCodePage legacy, LegacyChoice choice,
                 Reencoding& result)
      : encoding_(EncodingOf(data)),
        legacy_(legacy),
        choice_(choice),
        result_(result),
        out_(1, EncodingByte(TextEncoding::Utf16)),
        rest_(data.substr(1)) {}

  // False when a string of the part is not valid in its encoding.
  bool Part(char part) {
    if (part == 'e') return rest_.empty() || String();
    if (part == 's') {
      while (!rest_.empty()) {
        if (!String()) return false;
      }
      return true;
    }
    if (part == 'l') {
      std::size_t end = rest_.find('\0');
      Copy(end == std::string_view::npos ? rest_.size() : end + 1);
    } else if (part >= '0' && part <= '9') {
      Copy(static_cast<std::size_t>(part - '0'));
    } else {  // 'r'
      Copy(rest_.size());
    }
    return true;
  }

  std::string Take() { return std::move(out_); }

 private:
  void Copy(std::size_t n) {
    n = std::min(n, rest_.size());
    out_.append(rest_.substr(0, n));
    rest_.remove_prefix(n);
  }

  // One string and its terminator; false when it is not valid in its encoding.
  bool String() {
    std::string_view after;
    std::string_view one = SplitString(encoding_, rest_, &after);
    bool terminated = one.size() != rest_.size();
    std::optional<std::string> internal = Internal(one);
    if (!internal) return false;
    out_ += EncodeString(TextEncoding::Utf16, *internal);
    if (terminated) out_.append(2, '\0');
    rest_ = terminated ? after : std::string_view();
    return true;
  }

  // A string as internal text, bytes marked ISO-8859-1 read as the judgement or the
  // choice says.
  std::optional<std::string> Internal(std::string_view one) {
    if (encoding_ != TextEncoding::Latin1 || text::IsAscii(one)) {
      return DecodeString(encoding_, one, legacy_);
    }
    text::LegacyJudgement judged = text::JudgeLegacyText(one, legacy_);
    if (judged == text::LegacyJudgement::Undecided && choice_ == LegacyChoice::Judged) {
      if (!result_.Undecided) result_.UndecidedBytes = std::string(one);
      result_.Undecided = true;
      return text::FromLatin1(one);
    }
    if (judged == text::LegacyJudgement::Latin1) return text::FromLatin1(one);
    // A character cut short at the end is no reason to drop a byte: it fails.
    std::optional<std::string> decoded = text::FromLegacy(one, legacy_, false);
    if (decoded) result_.HeldLegacy = true;
    return decoded;
  }

  const TextEncoding encoding_;
  const text::LegacyCodePage legacy_;
  const LegacyChoice choice_;
  Reencoding& result_;
  std::string out_;
  std::string_view rest_;
};

}  // namespace

Reencoding ReencodeAsUtf16(std::string_view data, std::string_view layout,
                           text::LegacyCodePage legacy, LegacyChoice choice) {
  Reencoding result;
  if (data.empty()) return result;
  Utf16Reencoder reencoder(data, legacy, choice, result);
  for (char part : layout) {
    if (!reencoder.Part(part)) {
      result.NotText = true;
      return result;
    }
  }
  result.Data = reencoder.Take();
  return result;
}

}  // namespace tags
