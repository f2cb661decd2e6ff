// The tag editor's state as a plain record, and the one path that edits tags:
// filling the record from a file, copying between the versions, changing fields as
// the command line names them, and updating the file. The window and corvane-cli
// both go through it.
#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"
#include "tags/file_tags.h"
#include "tags/tag_fields.h"
#include "tags/tag_record.h"
#include "tags/write_status.h"
#include "text/encoding.h"

namespace core {

// Longest text of an ID3v1 title, artist, album or comment.
inline constexpr std::size_t kV1TextLength = 30;

enum class TagVersion { V1, V2 };

struct TagEditorModel {
  std::string FilePath;
  // The code page the file's ID3v1 and ISO-8859-1 texts were read in; an update
  // writes ID3v1 back in it.
  text::LegacyCodePage Legacy = text::LegacyCodePage::Gbk;
  // Which versions the file had when it was opened, and its ID3v2 values then.
  bool FoundV1 = false;
  bool FoundV2 = false;
  tags::TagRecord OpenedV2;
  // The check boxes: keep (or create) the version, or remove it.
  bool V1On = false;
  bool V2On = false;
  // ID3v1 values: Title, Artist, Album, Year, Track and Comment.
  tags::TagRecord V1;
  // The ID3v1 genre byte, -1 for none. A byte the genre list has no name for
  // (another program's later genres) is kept as it is.
  int V1Genre = -1;
  // ID3v2 values: all twelve, Genre being the text of the genre box.
  tags::TagRecord V2;
  // Whether a field of the version was edited since the file was opened. Filling
  // the record from the file is no edit.
  bool ChangedV1 = false;
  bool ChangedV2 = false;
};

// The TCON text for a genre text: a genre's name (ASCII case ignored) becomes
// "(n)Name", the way a picked genre is stored; any other text is kept as it is.
std::string V2GenreText(std::string_view genre);

// Fills the model from the file, legacy text read in the code page given; a version
// without a tag keeps the values the model came with (the boxes' starting texts).
// False when the file cannot be read.
bool OpenTagEditor(std::string_view path, text::LegacyCodePage legacy, TagEditorModel& model);
// The same from the tags the caller has read (tags::ReadFileTags), all of the ID3v2
// tag in memory.
void ReadTagsInto(const tags::FileTags& read, text::LegacyCodePage legacy, TagEditorModel& model);

// Ticks the target version and copies the shared fields into it; both are edits
// of the target. ID3v2 to ID3v1 cuts title, artist, album and comment to 30 bytes
// between whole characters; track and year go whole.
void CopyV1ToV2(TagEditorModel& model);
void CopyV2ToV1(TagEditorModel& model);

// Sets one field of a version as the command line gives it, ticking the version.
// A genre is a name or a number (ID3v1: 0 to 255, or empty for none). False, and
// nothing changed, for an ID3v1 genre that names none or a field ID3v1 lacks.
bool SetTagField(TagEditorModel& model, TagVersion version, const tags::TagFieldInfo& field,
                 const std::string& value);
// Unticks a version, so that the update removes it.
void RemoveTagVersion(TagEditorModel& model, TagVersion version);

// Whether the update writes or removes the version: a field was edited, or a tag the
// file had is unticked. Ticking a version alone writes nothing.
bool UpdatesV1(const TagEditorModel& model);
bool UpdatesV2(const TagEditorModel& model);

// The record the ID3v2 update writes: the twelve ID3v2 values with the genre text
// through V2GenreText.
tags::TagRecord CollectV2Input(const TagEditorModel& model);

enum class TagUpdate { Untouched, Written, WriteFailed, Removed, RemoveFailed };

struct UpdateResult {
  bool OpenFailed = false;  // then each changed version carries its failure
  TagUpdate V1 = TagUpdate::Untouched;
  TagUpdate V2 = TagUpdate::Untouched;
  tags::WriteStatus Reason = tags::WriteStatus::Done;  // why it failed
};

// Writes or removes each version the update touches, both in one write
// (tags::WriteTags): they succeed or fail together, and a failure leaves the file as
// it was. The ID3v2 write rewrites only the fields whose values differ from the
// file's, so every other frame stays byte for byte. Opens the file only when there
// is work to do.
UpdateResult UpdateTags(const TagEditorModel& model);
// The same through a file the caller has open; read, when given, is what was just
// read of it for ReadTagsInto, so that the write does not read the tags again
// (tags::WriteTags).
UpdateResult UpdateTags(platform::ByteStream& file, const TagEditorModel& model,
                        const tags::FileTags* read = nullptr);

}  // namespace core
