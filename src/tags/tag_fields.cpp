/*
 * Holds the field table and the lookups over it: by command-line name, by frame identifier for a
 * tag version, and a field-by-field comparison of two records. Each lookup is a linear scan in
 * table order, so the first matching row wins.
 */
#include "tags/tag_fields.h"

namespace tags {

// Rows must stay in TagField order, because InfoOf indexes this array by the enum value.
const std::array<TagFieldInfo, kTagFieldCount> TagFields = {{
    {TagField::Title, &TagRecord::Title, "TIT2", "TT2", "title", true},
    {TagField::Artist, &TagRecord::Artist, "TPE1", "TP1", "artist", true},
    {TagField::Album, &TagRecord::Album, "TALB", "TAL", "album", true},
    {TagField::Year, &TagRecord::Year, "TYER", "TYE", "year", true},
    {TagField::Track, &TagRecord::Track, "TRCK", "TRK", "track", true},
    {TagField::Genre, &TagRecord::Genre, "TCON", "TCO", "genre", true},
    {TagField::Comment, &TagRecord::Comment, "COMM", "COM", "comment", true},
    {TagField::Composer, &TagRecord::Composer, "TCOM", "TCM", "composer", false},
    {TagField::OriginalArtist, &TagRecord::OriginalArtist, "TOPE", "TOA", "original_artist", false},
    {TagField::Rights, &TagRecord::Rights, "TCOP", "TCR", "rights", false},
    {TagField::Url, &TagRecord::Url, "WXXX", "WXX", "url", false},
    {TagField::Encoder, &TagRecord::Encoder, "TENC", "TEN", "encoder", false},
}};

const TagFieldInfo* FindTagField(std::string_view name) {
  for (const TagFieldInfo& info : TagFields) {
    if (info.Name == name) return &info;
  }
  return nullptr;
}

const TagFieldInfo* FieldOfFrame(std::string_view id, int version) {
  for (const TagFieldInfo& info : TagFields) {
    // Any version other than 2 is matched against the ID3v2.3 identifier, so version 4 finds Title
    // by TIT2.
    if (id == (version == 2 ? info.FrameIdV22 : info.FrameId)) return &info;
  }
  return nullptr;
}

TagFieldSet ChangedFields(const TagRecord& before, const TagRecord& after) {
  TagFieldSet changed;
  for (const TagFieldInfo& info : TagFields) {
    // Compares through the member pointer, so each of the twelve members is checked and an emptied
    // value counts as a change.
    if (before.*info.Member != after.*info.Member) changed.Add(info.Field);
  }
  return changed;
}

}  // namespace tags
