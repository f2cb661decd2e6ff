// ID3v2 writing: the frames of a new tag from the old one and the changed fields. A
// written tag is ID3v2.3: the old tag's frames in their order, in ID3v2.3 framing
// (id3v2_convert.h), with the frames of the changed fields replaced, added or
// removed. A field that did not change keeps its frame byte for byte, and so do the
// frames the program does not understand and bytes after the frame list that form
// no frame. Putting the tag into the file is tag_write.h's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tags/id3v2_convert.h"
#include "tags/tag_fields.h"
#include "tags/tag_record.h"
#include "tags/write_status.h"
#include "text/encoding.h"

namespace tags {

// Room left in a tag that has to be written anew, so later edits fit in place: 2 KB
// hold all twelve fields rewritten with 40 Chinese characters each in UTF-16, and cost
// well under a thousandth of a typical MP3.
inline constexpr int kNewTagPadding = 2048;

// The language of a comment this program adds: ISO 639-2 for Chinese.
inline constexpr std::string_view kNewCommentLanguage = "chi";

// Puts value into frames for field, compared with what the frames show:
// - a new value replaces the frame that showed the old one (see ClaimOf), in its
//   place, keeping a comment's language and description and a URL's description;
//   a field without a frame gets one at the end. Text that is pure ASCII is
//   written with encoding 0, anything else as UTF-16 with a byte-order mark. A URL
//   is ISO-8859-1 by definition: characters beyond ASCII go in as %-escaped UTF-8;
// - an empty value removes every frame that could show the field, so that none takes
//   its place.
// EncryptedFrame, and nothing changed, when an encrypted frame of the field's kind
// would have to change: what it holds cannot be known.
WriteStatus ApplyField(std::vector<OutFrame>& frames, const TagFieldInfo& field,
                       const std::string& value, text::LegacyCodePage legacy);

// What goes into a tag besides its header and padding: the frames (those with an
// invalid identifier last), and the bytes of the old tag that formed no frame.
struct TagBody {
  std::string Frames;
  std::string Rest;
  std::int64_t Size() const { return static_cast<std::int64_t>(Frames.size() + Rest.size()); }
};
TagBody BodyOf(const CarriedTag& tag);

// The body of the tag written for record when the file's old tag is oldTag (the whole
// old tag, header included; empty for none). Only the fields in changed are applied
// (ApplyField). DamagedTag when oldTag cannot be carried whole.
struct BuiltBody {
  WriteStatus Status = WriteStatus::Done;
  TagBody Body;
};
BuiltBody BuildId3v2Body(const TagRecord& record, TagFieldSet changed, std::string_view oldTag,
                         text::LegacyCodePage legacy);

// An ID3v2.3 tag of length bytes: header, frames, zero padding and the rest at the
// very end. Behind padding the rest is never read as frames, however the tag's size
// changed; without padding it follows the frames as it followed them before.
std::string WholeTag(const TagBody& body, std::int64_t length);

}  // namespace tags
