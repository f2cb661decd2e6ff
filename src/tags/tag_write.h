// One write of a file's tags, all or nothing: the ID3v2 tag at the start and the
// ID3v1 block at the end change together or not at all, and a failed write leaves
// every byte of the file as it was, with the reason.
//
// An ID3v2 tag that fits in the old one's space (its padding included) is written
// over it, and an ID3v1 block over the old one or after the audio: before such
// in-place writes the file-size limit is checked, and a write that fails all the same
// puts the old bytes back. A tag that does not fit, or a removal of the ID3v2 tag,
// writes the whole file anew beside the old one and renames it over it
// (ByteStream::ReplaceContent), ID3v1 change included.
#pragma once

#include <optional>
#include <string>

#include "platform/file.h"
#include "tags/id3v1.h"
#include "tags/id3v2_write.h"
#include "tags/tag_fields.h"
#include "tags/tag_record.h"
#include "tags/write_status.h"
#include "text/encoding.h"

namespace tags {

struct TagEdit {
  enum class Action { Keep, Write, Remove };
  Action V1 = Action::Keep;
  Id3v1Block V1Block{};  // for Write (MakeId3v1Block)
  Action V2 = Action::Keep;
  // For Write: the fields in V2Changed of V2Record go into the file's tag
  // (BuildId3v2Frames), or a new one.
  TagRecord V2Record;
  TagFieldSet V2Changed;
  // For Write, instead: a body already built from the file's tag as it stands.
  std::optional<TagBody> V2Body;
};

// Text marked ISO-8859-1 in the old tag is read in the legacy code page as judged.
WriteStatus WriteTags(platform::ByteStream& file, const TagEdit& edit, text::LegacyCodePage legacy);

// One version alone, through WriteTags; true when done.
bool WriteId3v1(platform::ByteStream& file, std::string_view title, std::string_view artist,
                std::string_view album, std::string_view year, std::string_view comment,
                std::string_view track, int genre, text::LegacyCodePage legacy);
// True when there was no block or it has been cut off.
bool RemoveId3v1(platform::ByteStream& file);
bool WriteId3v2(platform::ByteStream& file, const TagRecord& record, TagFieldSet changed,
                text::LegacyCodePage legacy);
// True when there was no tag or it has been deleted; false, with the file unchanged,
// when the tag is damaged or the deletion failed.
bool RemoveId3v2(platform::ByteStream& file);

}  // namespace tags
