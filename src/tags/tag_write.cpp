#include "tags/tag_write.h"

#include <errno.h>

#include <algorithm>
#include <vector>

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

}  // namespace

WriteStatus WriteTags(platform::ByteStream& file, const TagEdit& edit,
                      text::LegacyCodePage legacy) {
  using Action = TagEdit::Action;
  const std::int64_t size = file.Size();
  if (size < 0) {
    // A file that is not open has no tag: removing one takes nothing away.
    bool writes = edit.V1 == Action::Write || edit.V2 == Action::Write;
    return writes ? WriteStatus::Failed : WriteStatus::Done;
  }

  std::string oldTag;
  std::optional<TagBody> body;
  if (edit.V2 != Action::Keep) {
    if (Id3v2TagExtent(file) < 0) return WriteStatus::DamagedTag;
    std::optional<std::string> read = ReadOldTag(file);
    if (!read) return WriteStatus::Failed;
    oldTag = std::move(*read);
    if (edit.V2 == Action::Write) {
      if (edit.V2Body) {
        body = *edit.V2Body;
      } else {
        BuiltBody built = BuildId3v2Body(edit.V2Record, edit.V2Changed, oldTag, legacy);
        if (built.Status != WriteStatus::Done) return built.Status;
        body = std::move(built.Body);
      }
    }
  }
  const auto extent = static_cast<std::int64_t>(oldTag.size());

  Id3v1Block oldBlock;
  const bool hadV1 = edit.V1 != Action::Keep && LoadId3v1Block(file, oldBlock);
  const std::string newBlock(edit.V1Block.data(), edit.V1Block.size());

  const std::int64_t needed = body ? kId3v2HeaderSize + body->Size() : 0;
  const bool v2InPlace = edit.V2 == Action::Keep || (edit.V2 == Action::Remove && extent == 0) ||
                         (edit.V2 == Action::Write && extent > 0 && needed <= extent);

  if (v2InPlace) {
    std::vector<InPlaceWrite> writes;
    if (body) {
      if (auto range = ChangedRange(WholeTag(*body, extent), oldTag)) writes.push_back(*range);
    }
    std::string appended;
    std::int64_t cutTo = -1;
    if (edit.V1 == Action::Write) {
      if (hadV1) {
        writes.push_back({size - kId3v1Size, newBlock, std::string(oldBlock.data(), kId3v1Size)});
      } else {
        appended = newBlock;
      }
    } else if (edit.V1 == Action::Remove && hadV1) {
      cutTo = size - kId3v1Size;
    }
    if (writes.empty() && appended.empty() && cutTo < 0) return WriteStatus::Done;
    return RunInPlace(file, writes, size, appended, cutTo);
  }

  // The whole file anew: the new tag, the audio, and the ID3v1 block as it is to be.
  std::string tag;
  if (body) {
    std::int64_t length = std::min(needed + kNewTagPadding, kMaxSyncsafe + kId3v2HeaderSize);
    if (needed > length) return WriteStatus::TooLarge;
    tag = WholeTag(*body, length);
  }
  const std::int64_t audioEnd = hadV1 ? size - kId3v1Size : size;
  std::vector<platform::FilePiece> pieces;
  if (!tag.empty()) pieces.push_back(platform::FilePiece::Of(tag));
  pieces.push_back(platform::FilePiece::Range(extent, audioEnd - extent));
  if (edit.V1 == Action::Write) pieces.push_back(platform::FilePiece::Of(newBlock));
  if (platform::PiecesLength(pieces, size) > platform::FileSizeLimit()) {
    return WriteStatus::TooLarge;
  }
  errno = 0;
  if (!file.ReplaceContent(pieces)) return StatusOfError(errno);
  return WriteStatus::Done;
}

bool WriteId3v1(platform::ByteStream& file, std::string_view title, std::string_view artist,
                std::string_view album, std::string_view year, std::string_view comment,
                std::string_view track, int genre, text::LegacyCodePage legacy) {
  TagEdit edit;
  edit.V1 = TagEdit::Action::Write;
  edit.V1Block = MakeId3v1Block(title, artist, album, year, comment, track, genre, legacy);
  return WriteTags(file, edit, legacy) == WriteStatus::Done;
}

bool RemoveId3v1(platform::ByteStream& file) {
  TagEdit edit;
  edit.V1 = TagEdit::Action::Remove;
  return WriteTags(file, edit, text::LegacyCodePage::Gbk) == WriteStatus::Done;
}

bool WriteId3v2(platform::ByteStream& file, const TagRecord& record, TagFieldSet changed,
                text::LegacyCodePage legacy) {
  TagEdit edit;
  edit.V2 = TagEdit::Action::Write;
  edit.V2Record = record;
  edit.V2Changed = changed;
  return WriteTags(file, edit, legacy) == WriteStatus::Done;
}

bool RemoveId3v2(platform::ByteStream& file) {
  TagEdit edit;
  edit.V2 = TagEdit::Action::Remove;
  return WriteTags(file, edit, text::LegacyCodePage::Gbk) == WriteStatus::Done;
}

}  // namespace tags
