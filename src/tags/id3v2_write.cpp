#include "tags/id3v2_write.h"

#include <climits>

#include "tags/id3v2_fields.h"
#include "tags/id3v2_frames.h"
#include "tags/id3v2_header.h"
#include "tags/id3v2_text.h"
#include "text/encoding.h"

namespace tags {

namespace {

// A URL in ISO-8859-1, as WXXX has it: characters beyond ASCII as %-escaped UTF-8,
// the form every program reads as the same address.
std::string UrlBytes(std::string_view url) {
  if (text::IsAscii(url)) return std::string(url);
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

// The description of a comment or a user URL: the first string after the fixed bytes.
std::string OldDescription(const OutFrame* old, std::size_t fixed, text::LegacyCodePage legacy) {
  if (!old || !old->Data || old->Data->size() < fixed) return {};
  std::string_view data = *old->Data;
  TextEncoding encoding = EncodingOf(data);
  return DecodeString(encoding, SplitString(encoding, data.substr(fixed), nullptr), legacy);
}

// The frame that stores value for field, made after old, the frame that showed the
// field's old value (nullptr for none).
OutFrame FieldFrame(const TagFieldInfo& field, const std::string& value, const OutFrame* old,
                    text::LegacyCodePage legacy) {
  const std::string_view id = field.FrameId;
  if (field.Field == TagField::Comment) {
    std::string language = old && old->Data && old->Data->size() >= 4
                               ? old->Data->substr(1, 3)
                               : std::string(kNewCommentLanguage);
    std::string description = OldDescription(old, 4, legacy);
    TextEncoding encoding = EncodingFor({description, value});
    std::string data(1, EncodingByte(encoding));
    data += language;
    data += EncodeString(encoding, description);
    data.append(TerminatorSize(encoding), '\0');
    data += EncodeString(encoding, value);
    return PlainFrame(id, std::move(data));
  }
  if (field.Field == TagField::Url) {
    std::string description = OldDescription(old, 1, legacy);
    TextEncoding encoding = EncodingFor({description});
    std::string data(1, EncodingByte(encoding));
    data += EncodeString(encoding, description);
    data.append(TerminatorSize(encoding), '\0');
    return PlainFrame(id, data + UrlBytes(value));
  }
  TextEncoding encoding = EncodingFor({value});
  return PlainFrame(id, EncodingByte(encoding) + EncodeString(encoding, value));
}

// Whether an encrypted frame may hold the field: one of the identifiers that claim it.
bool MayHold(const OutFrame& frame, const TagFieldInfo& field) {
  return frame.Id == field.FrameId || (field.Field == TagField::Year && frame.Id == "TDRC");
}

// The frames that claim a field, and the one among them that shows it (the best
// rank, the first of those): frames.size() when none does.
struct Claims {
  std::vector<std::size_t> Claimants;
  std::size_t Shown = 0;
  bool Encrypted = false;  // an encrypted frame may hold the field too
};

Claims ClaimsOn(const std::vector<OutFrame>& frames, const TagFieldInfo& field) {
  Claims claims;
  claims.Shown = frames.size();
  int bestRank = INT_MAX;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].Encrypted && MayHold(frames[i], field)) claims.Encrypted = true;
    if (!frames[i].Data) continue;
    FrameClaim claim = ClaimOf(frames[i].Id, *frames[i].Data);
    if (claim.Field != &field) continue;
    claims.Claimants.push_back(i);
    if (claim.Rank < bestRank) bestRank = claim.Rank, claims.Shown = i;
  }
  return claims;
}

// A genre is the same when it shows the same: "(17)Rock" for "(17)" (but a value that
// is the shown text itself, "(3)" shown for "((3)", is the same too).
bool ShowsSame(const TagFieldInfo& field, const std::string& value, const std::string& oldText) {
  return value == oldText ||
         (field.Field == TagField::Genre && !value.empty() && ResolveGenreText(value) == oldText);
}

void RemoveDropped(std::vector<OutFrame>& frames, const std::vector<bool>& drop) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (drop[i]) continue;
    if (kept != i) frames[kept] = std::move(frames[i]);
    ++kept;
  }
  frames.resize(kept);
}

}  // namespace

WriteStatus ApplyField(std::vector<OutFrame>& frames, const TagFieldInfo& field,
                       const std::string& value, text::LegacyCodePage legacy) {
  const Claims claims = ClaimsOn(frames, field);
  const std::size_t shown = claims.Shown;
  const bool hasShown = shown < frames.size();
  std::string oldText =
      hasShown ? ShownText(field, frames[shown].Id, *frames[shown].Data, legacy) : "";
  if (ShowsSame(field, value, oldText)) return WriteStatus::Done;
  if (claims.Encrypted) return WriteStatus::EncryptedFrame;

  std::vector<bool> drop(frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    drop[i] = frames[i].DerivedFrom == static_cast<int>(field.Field);
  }
  if (value.empty()) {
    for (std::size_t i : claims.Claimants) drop[i] = true;
  } else {
    OutFrame frame = FieldFrame(field, value, hasShown ? &frames[shown] : nullptr, legacy);
    // Another frame kind for the same value (TDRC beside TYER) would contradict it.
    for (std::size_t i : claims.Claimants) drop[i] = drop[i] || frames[i].Id != frame.Id;
    if (hasShown) {
      frames[shown] = std::move(frame);
      drop[shown] = false;
    } else {
      frames.push_back(std::move(frame));
      drop.push_back(false);
    }
  }
  RemoveDropped(frames, drop);
  return WriteStatus::Done;
}

TagBody BodyOf(const CarriedTag& tag) {
  TagBody body;
  // Frames with an invalid identifier go behind the others: some readers (TagLib,
  // eyeD3) stop at the first one, and would miss every frame after it.
  for (bool valid : {true, false}) {
    for (const OutFrame& frame : tag.Frames) {
      if (IsFrameId(frame.Id) == valid) body.Frames += frame.Bytes;
    }
  }
  body.Rest = tag.Rest;
  return body;
}

BuiltBody BuildId3v2Body(const TagRecord& record, TagFieldSet changed, std::string_view oldTag,
                         text::LegacyCodePage legacy) {
  std::optional<CarriedTag> carried = CarryFrames(oldTag, legacy);
  if (!carried) return {WriteStatus::DamagedTag, {}};
  for (const TagFieldInfo& field : TagFields) {
    if (!changed.Has(field.Field)) continue;
    WriteStatus status = ApplyField(carried->Frames, field, record.*field.Member, legacy);
    if (status != WriteStatus::Done) return {status, {}};
  }
  return {WriteStatus::Done, BodyOf(*carried)};
}

std::string WholeTag(const TagBody& body, std::int64_t length) {
  std::string tag = "ID3";
  tag += std::string("\x03\x00\x00", 3);
  auto size = EncodeSyncsafe(static_cast<std::uint32_t>(length - kId3v2HeaderSize));
  tag.append(reinterpret_cast<const char*>(size.data()), size.size());
  tag += body.Frames;
  tag.resize(static_cast<std::size_t>(length) - body.Rest.size(), '\0');
  tag += body.Rest;
  return tag;
}

}  // namespace tags
