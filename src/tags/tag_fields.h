// The one table of the twelve tag fields: the TagRecord member, the ID3v2 frame that
// stores it, the field's name on the command line, and whether ID3v1 has it. The
// readers, the writer, the command line and the editor all go by it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tags/tag_record.h"

namespace tags {

// In table order; the value is the field's index in TagFields.
enum class TagField {
  Title,
  Artist,
  Album,
  Year,
  Track,
  Genre,
  Comment,
  Composer,
  OriginalArtist,
  Rights,
  Url,
  Encoder,
};
inline constexpr int kTagFieldCount = 12;

struct TagFieldInfo {
  TagField Field;
  std::string TagRecord::*Member;
  std::string_view FrameId;     // ID3v2.3 (and 2.4)
  std::string_view FrameIdV22;  // ID3v2.2
  std::string_view Name;        // on the command line
  bool InId3v1;
};

extern const std::array<TagFieldInfo, kTagFieldCount> TagFields;

inline const TagFieldInfo& InfoOf(TagField field) {
  return TagFields[static_cast<std::size_t>(field)];
}
// The field with this command-line name, or nullptr.
const TagFieldInfo* FindTagField(std::string_view name);
// The field an ID3v2 frame of this identifier stores (ID3v2.2 identifiers when
// version is 2), or nullptr.
const TagFieldInfo* FieldOfFrame(std::string_view id, int version);

// A set of fields: which ones a write changes.
class TagFieldSet {
 public:
  static TagFieldSet All() { return TagFieldSet((1u << kTagFieldCount) - 1); }
  TagFieldSet() = default;

  TagFieldSet& Add(TagField field) {
    bits_ |= Bit(field);
    return *this;
  }
  bool Has(TagField field) const { return (bits_ & Bit(field)) != 0; }
  bool Empty() const { return bits_ == 0; }
  bool operator==(const TagFieldSet&) const = default;

 private:
  explicit TagFieldSet(std::uint32_t bits) : bits_(bits) {}
  static std::uint32_t Bit(TagField field) { return 1u << static_cast<int>(field); }
  std::uint32_t bits_ = 0;
};

// The fields whose values differ between two records.
TagFieldSet ChangedFields(const TagRecord& before, const TagRecord& after);

}  // namespace tags
