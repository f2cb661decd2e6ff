#include "tags/id3v2_read.h"

#include <algorithm>
#include <array>
#include <climits>

#include "tags/id3v2_frames.h"

namespace tags {

namespace {

// The identifier under which a frame may show a field (an ID3v2.2 frame's is its
// ID3v2.3 counterpart); empty for a frame that shows none.
std::string_view FieldFrameId(std::string_view id, int version) {
  if (version == 2) {
    const TagFieldInfo* field = FieldOfFrame(id, 2);
    return field ? field->FrameId : std::string_view();
  }
  if (!FieldOfFrame(id, 3) && id != "TDRC") return {};
  return id;
}

// Every field from the frames of the tag; see ReadId3v2.
void FillFields(TagSource& source, const Id3v2Header& header, TagRecord& record,
                text::LegacyCodePage legacy) {
  std::array<std::string, kTagFieldCount> values;
  std::array<int, kTagFieldCount> ranks;
  ranks.fill(INT_MAX);
  int settled = 0;  // fields shown by a frame of rank 0, which nothing can beat
  WalkFrames(source, header, [&](const FrameInfo& frame) {
    const std::string_view id = FieldFrameId(frame.Id, header.Version);
    if (id.empty()) return true;
    auto data = ReadFrameData(source, header, frame);
    if (!data) return true;  // encrypted or broken: not readable, not counted
    FrameClaim claim = ClaimOf(id, *data);
    if (!claim.Field) return true;
    auto i = static_cast<std::size_t>(claim.Field->Field);
    if (claim.Rank >= ranks[i]) return true;
    values[i] = ShownText(*claim.Field, id, *data, legacy);
    ranks[i] = claim.Rank;
    if (claim.Rank == 0) ++settled;
    return settled < kTagFieldCount;
  });
  for (const TagFieldInfo& field : TagFields) {
    record.*field.Member = std::move(values[static_cast<std::size_t>(field.Field)]);
  }
}

}  // namespace

bool ReadId3v2(platform::ByteStream& file, TagRecord& record, text::LegacyCodePage legacy) {
  std::int64_t size = file.Size();
  if (size < kId3v2HeaderSize) return false;
  std::string prefix(static_cast<std::size_t>(std::min<std::int64_t>(size, kId3v2PrefixSize)),
                     '\0');
  std::int64_t got = file.ReadAt(0, prefix.data(), prefix.size());
  if (got < kId3v2HeaderSize) return false;
  prefix.resize(static_cast<std::size_t>(got));
  auto header = ParseId3v2Header(prefix);
  if (!header) return false;
  std::optional<TagSource> source = OpenTagSource(file, *header, std::move(prefix), false);
  // A tag that cannot be read shows no field.
  TagSource none{std::string()};
  FillFields(source ? *source : none, *header, record, legacy);
  return true;
}

bool ReadId3v2Tag(std::string_view tag, TagRecord& record, text::LegacyCodePage legacy) {
  auto header = ParseId3v2Header(tag);
  if (!header) return false;
  TagSource source = MemoryTagSource(tag, *header);
  FillFields(source, *header, record, legacy);
  return true;
}

}  // namespace tags
