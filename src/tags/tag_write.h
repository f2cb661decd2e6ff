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
#include "tags/file_tags.h"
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
  // (BuildId3v2Body), or a new one.
  TagRecord V2Record;
  TagFieldSet V2Changed;
  // For Write, instead: a body already built from the file's tag as it stands.
  std::optional<TagBody> V2Body;
};

// Text marked ISO-8859-1 in the old tag is read in the legacy code page as judged.
// read is what the caller has just read of this open file (ReadFileTags), taken as
// the file's tags instead of reading them again; when it is missing, or the file's
// size is no longer the one read, the tags are read here.
WriteStatus WriteTags(platform::ByteStream& file, const TagEdit& edit, text::LegacyCodePage legacy,
                      const FileTags* read = nullptr);

}  // namespace tags
