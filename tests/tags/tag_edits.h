// One version's tag written or removed alone, and the text of one frame, for tests
// that make or look into tagged files: each edit is one tags::WriteTags, as the
// editor's update makes it.
#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"
#include "tags/id3v1.h"
#include "tags/id3v2_fields.h"
#include "tags/id3v2_frames.h"
#include "tags/id3v2_header.h"
#include "tags/tag_fields.h"
#include "tags/tag_record.h"
#include "tags/tag_write.h"
#include "text/encoding.h"

namespace tagtest {

// True when done.
inline bool WriteId3v1(platform::ByteStream& file, std::string_view title, std::string_view artist,
                       std::string_view album, std::string_view year, std::string_view comment,
                       std::string_view track, int genre, text::LegacyCodePage legacy) {
  tags::TagEdit edit;
  edit.V1 = tags::TagEdit::Action::Write;
  edit.V1Block = tags::MakeId3v1Block(title, artist, album, year, comment, track, genre, legacy);
  return tags::WriteTags(file, edit, legacy) == tags::WriteStatus::Done;
}

// True when there was no block or it has been cut off.
inline bool RemoveId3v1(platform::ByteStream& file) {
  tags::TagEdit edit;
  edit.V1 = tags::TagEdit::Action::Remove;
  return tags::WriteTags(file, edit, text::LegacyCodePage::Gbk) == tags::WriteStatus::Done;
}

// The fields in changed of record into the file's ID3v2 tag, or a new one.
inline bool WriteId3v2(platform::ByteStream& file, const tags::TagRecord& record,
                       tags::TagFieldSet changed, text::LegacyCodePage legacy) {
  tags::TagEdit edit;
  edit.V2 = tags::TagEdit::Action::Write;
  edit.V2Record = record;
  edit.V2Changed = changed;
  return tags::WriteTags(file, edit, legacy) == tags::WriteStatus::Done;
}

// True when there was no tag or it has been deleted; false, with the file unchanged,
// when the tag is damaged or the deletion failed.
inline bool RemoveId3v2(platform::ByteStream& file) {
  tags::TagEdit edit;
  edit.V2 = tags::TagEdit::Action::Remove;
  return tags::WriteTags(file, edit, text::LegacyCodePage::Gbk) == tags::WriteStatus::Done;
}

// The text of the first readable frame with identifier id in tag (the whole tag,
// header included), decoded as tags::DecodeFrameText decodes it; empty when there is
// none.
inline std::string ReadFrameText(std::string_view tag, std::string_view id,
                                 text::LegacyCodePage legacy) {
  auto header = tags::ParseId3v2Header(tag);
  if (!header) return {};
  tags::TagSource source = tags::MemoryTagSource(tag, *header);
  std::string result;
  tags::WalkFrames(source, *header, [&](const tags::FrameInfo& frame) {
    if (frame.Id != id) return true;
    auto data = tags::ReadFrameData(source, *header, frame);
    if (!data) return true;
    result = tags::DecodeFrameText(frame.Id, *data, legacy);
    return false;
  });
  return result;
}

}  // namespace tagtest
