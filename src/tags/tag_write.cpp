#include "tags/tag_write.h"

#include <errno.h>

#include <algorithm>
#include <vector>

#include "tags/file_tags.h"
#include "tags/id3v2_header.h"
#include "tags/id3v2_write.h"

namespace tags {

WriteStatus StatusOfError(int error) {
  switch (error) {
    case EFBIG:
      return WriteStatus::TooLarge;
    case ENOSPC:
    case EDQUOT:
      return WriteStatus::NoSpace;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return WriteStatus::NoPermission;
    case ENOENT:
      return WriteStatus::NotFound;
    default:
      return WriteStatus::Failed;
  }
}

namespace {

// One write over bytes the file has, with the bytes it replaces.
struct InPlaceWrite {
  std::int64_t Offset = 0;
  std::string New;
  std::string Old;
};

// The part of tag that differs from oldTag, both as long: frames before the first
// change stay untouched.
std::optional<InPlaceWrite> ChangedRange(const std::string& tag, std::string_view oldTag) {
  auto first = std::mismatch(tag.begin(), tag.end(), oldTag.begin()).first;
  if (first == tag.end()) return std::nullopt;
  auto last = std::mismatch(tag.rbegin(), tag.rend(), oldTag.rbegin()).first.base();
  auto offset = static_cast<std::size_t>(first - tag.begin());
  auto count = static_cast<std::size_t>(last - first);
  return InPlaceWrite{static_cast<std::int64_t>(offset), tag.substr(offset, count),
                      std::string(oldTag.substr(offset, count))};
}

// Runs the writes, an append of appended bytes at size and a cut to cutTo (-1: none),
// in that order; a failure takes back what was done.
WriteStatus RunInPlace(platform::ByteStream& file, const std::vector<InPlaceWrite>& writes,
                       std::int64_t size, std::string_view appended, std::int64_t cutTo) {
  // A write that reaches past the file-size limit fails part-way: never start one.
  const std::int64_t limit = platform::FileSizeLimit();
  for (const InPlaceWrite& w : writes) {
    if (w.Offset + static_cast<std::int64_t>(w.New.size()) > limit) return WriteStatus::TooLarge;
  }
  if (!appended.empty() && size + static_cast<std::int64_t>(appended.size()) > limit) {
    return WriteStatus::TooLarge;
  }
  // Room first, so that a full disk shows before anything is touched.
  errno = 0;
  if (!appended.empty() && !file.Extend(size + static_cast<std::int64_t>(appended.size()))) {
    return StatusOfError(errno);
  }
  std::size_t done = 0;
  bool ok = true;
  for (; done < writes.size() && ok; ++done) {
    ok = file.WriteAt(writes[done].Offset, writes[done].New.data(), writes[done].New.size());
  }
  ok = ok && (appended.empty() || file.WriteAt(size, appended.data(), appended.size()));
  ok = ok && (cutTo < 0 || file.Truncate(cutTo));
  if (ok) return WriteStatus::Done;
  int error = errno;
  // The write that failed may have written part of its bytes: it is taken back too.
  while (done > 0) {
    --done;
    file.WriteAt(writes[done].Offset, writes[done].Old.data(), writes[done].Old.size());
  }
  if (!appended.empty()) file.Truncate(size);
  return StatusOfError(error);
}

// What a tag edit starts from and what it is to write.
struct TagPlan {
  std::int64_t Size = 0;
  std::string_view OldTag;      // the file's ID3v2 tag (in FileTags), empty for none or when kept
  std::optional<TagBody> Body;  // the ID3v2 body to write, if one is
  bool HadV1 = false;           // whether the file ends in an ID3v1 block that is edited
  Id3v1Block OldBlock{};
  std::string NewBlock;

  std::int64_t Extent() const { return static_cast<std::int64_t>(OldTag.size()); }
  std::int64_t Needed() const { return Body ? kId3v2HeaderSize + Body->Size() : 0; }
};

// The ID3v2 tag the edit replaces or removes, and the new body.
WriteStatus PlanId3v2(const FileTags& read, const TagEdit& edit, text::LegacyCodePage legacy,
                      TagPlan& plan) {
  using Action = TagEdit::Action;
  if (edit.V2 == Action::Keep) return WriteStatus::Done;
  if (read.Extent < 0) return WriteStatus::DamagedTag;
  plan.OldTag = read.Id3v2;
  if (edit.V2 != Action::Write) return WriteStatus::Done;
  if (edit.V2Body) {
    plan.Body = *edit.V2Body;
    return WriteStatus::Done;
  }
  BuiltBody built = BuildId3v2Body(edit.V2Record, edit.V2Changed, plan.OldTag, legacy);
  if (built.Status == WriteStatus::Done) plan.Body = std::move(built.Body);
  return built.Status;
}

// Whether the ID3v2 side of the edit leaves the audio where it is.
bool FitsInPlace(const TagEdit& edit, const TagPlan& plan) {
  using Action = TagEdit::Action;
  switch (edit.V2) {
    case Action::Keep:
      return true;
    case Action::Remove:
      return plan.Extent() == 0;
    case Action::Write:
      return plan.Extent() > 0 && plan.Needed() <= plan.Extent();
  }
  return false;
}

// Only the bytes that change, over the old ones: the tag region and the ID3v1 block.
WriteStatus WriteInPlace(platform::ByteStream& file, const TagEdit& edit, const TagPlan& plan) {
  using Action = TagEdit::Action;
  std::vector<InPlaceWrite> writes;
  if (plan.Body) {
    if (auto range = ChangedRange(WholeTag(*plan.Body, plan.Extent()), plan.OldTag)) {
      writes.push_back(*range);
    }
  }
  std::string appended;
  std::int64_t cutTo = -1;
  if (edit.V1 == Action::Write && plan.HadV1) {
    writes.push_back(
        {plan.Size - kId3v1Size, plan.NewBlock, std::string(plan.OldBlock.data(), kId3v1Size)});
  } else if (edit.V1 == Action::Write) {
    appended = plan.NewBlock;
  } else if (edit.V1 == Action::Remove && plan.HadV1) {
    cutTo = plan.Size - kId3v1Size;
  }
  if (writes.empty() && appended.empty() && cutTo < 0) return WriteStatus::Done;
  return RunInPlace(file, writes, plan.Size, appended, cutTo);
}

// The whole file anew: the new tag, the audio, and the ID3v1 block as it is to be.
WriteStatus WriteWhole(platform::ByteStream& file, const TagEdit& edit, const TagPlan& plan) {
  std::string tag;
  if (plan.Body) {
    const std::int64_t needed = plan.Needed();
    std::int64_t length = std::min(needed + kNewTagPadding, kMaxSyncsafe + kId3v2HeaderSize);
    if (needed > length) return WriteStatus::TooLarge;
    tag = WholeTag(*plan.Body, length);
  }
  const std::int64_t extent = plan.Extent();
  const std::int64_t audioEnd = plan.HadV1 ? plan.Size - kId3v1Size : plan.Size;
  std::vector<platform::FilePiece> pieces;
  if (!tag.empty()) pieces.push_back(platform::FilePiece::Of(tag));
  pieces.push_back(platform::FilePiece::Range(extent, audioEnd - extent));
  if (edit.V1 == TagEdit::Action::Write) pieces.push_back(platform::FilePiece::Of(plan.NewBlock));
  if (platform::PiecesLength(pieces, plan.Size) > platform::FileSizeLimit()) {
    return WriteStatus::TooLarge;
  }
  errno = 0;
  if (!file.ReplaceContent(pieces)) return StatusOfError(errno);
  return WriteStatus::Done;
}

}  // namespace

WriteStatus WriteTags(platform::ByteStream& file, const TagEdit& edit, text::LegacyCodePage legacy,
                      const FileTags* read) {
  using Action = TagEdit::Action;
  TagPlan plan;
  plan.Size = file.Size();
  if (plan.Size < 0) {
    // A file that is not open has no tag: removing one takes nothing away.
    bool writes = edit.V1 == Action::Write || edit.V2 == Action::Write;
    return writes ? WriteStatus::Failed : WriteStatus::Done;
  }
  std::optional<FileTags> fresh;
  if (!read || read->FileSize != plan.Size) {
    // Nothing read, or a file that has changed since: what is there now counts. An
    // edit that keeps the ID3v2 tag needs only the ID3v1 block, however long the tag.
    if (edit.V2 == Action::Keep) {
      fresh.emplace();
      fresh->FileSize = plan.Size;
      fresh->HasV1 = LoadId3v1Block(file, fresh->V1Block);
    } else {
      fresh = ReadFileTags(file);
      if (!fresh) return WriteStatus::Failed;
    }
    read = &*fresh;
  }
  if (WriteStatus status = PlanId3v2(*read, edit, legacy, plan); status != WriteStatus::Done) {
    return status;
  }
  plan.HadV1 = edit.V1 != Action::Keep && read->HasV1;
  plan.OldBlock = read->V1Block;
  plan.NewBlock.assign(edit.V1Block.data(), edit.V1Block.size());
  return FitsInPlace(edit, plan) ? WriteInPlace(file, edit, plan) : WriteWhole(file, edit, plan);
}

}  // namespace tags
