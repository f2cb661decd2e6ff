/*
 * Checks the field table against the code that uses it: lookup by exact name and by frame
 * identifier for each ID3v2 version, the InId3v1 flags against what ReadId3v1 fills, and
 * ChangedFields with TagFieldSet.
 */
#include "tags/tag_fields.h"

#include <gtest/gtest.h>

#include "platform/file.h"
#include "support/memory_file.h"
#include "tags/id3v1.h"
#include "tags/tag_bytes.h"
#include "tags/tag_write.h"

namespace {

using namespace tags;

TEST(TagFieldsTest, LookUpByNameAndByFrame) {
  ASSERT_NE(FindTagField("original_artist"), nullptr);
  EXPECT_EQ(FindTagField("original_artist")->Member, &TagRecord::OriginalArtist);
  EXPECT_EQ(FindTagField("Title"), nullptr);  // names are exact
  EXPECT_EQ(FindTagField(""), nullptr);
  EXPECT_EQ(FieldOfFrame("TT2", 2), &InfoOf(TagField::Title));
  // Three-letter identifiers belong to ID3v2.2 only, so TT2 maps to no field in an ID3v2.3 tag.
  EXPECT_EQ(FieldOfFrame("TT2", 3), nullptr);
  EXPECT_EQ(FieldOfFrame("WXXX", 4), &InfoOf(TagField::Url));
  EXPECT_EQ(FieldOfFrame("TDRC", 4), nullptr);
  // InfoOf must give back the table entry itself, not an equal copy.
  for (const TagFieldInfo& info : TagFields) EXPECT_EQ(&InfoOf(info.Field), &info);
}

TEST(TagFieldsTest, Id3v1FlagsAreTheFieldsTheId3v1ReaderFills) {
  TagRecord record;
  // Every field starts as "untouched", so any field the reader writes, even to an empty value,
  // counts as filled.
  for (const TagFieldInfo& info : TagFields) record.*info.Member = "untouched";
  MemoryFile file(tagtest::Id3v1("t", "a", "b", "1999", "c", 0, 3, 17));
  ASSERT_TRUE(ReadId3v1(file, record, tagtest::kGbk));
  for (const TagFieldInfo& info : TagFields) {
    EXPECT_EQ(record.*info.Member != "untouched", info.InId3v1) << info.Name;
  }
}

TEST(TagFieldsTest, ChangedFieldsAndSets) {
  TagRecord before, after;
  after.Title = "\xD6\xD0";
  after.Url = "http://u/";
  TagFieldSet changed = ChangedFields(before, after);
  EXPECT_EQ(changed, TagFieldSet().Add(TagField::Title).Add(TagField::Url));
  EXPECT_TRUE(ChangedFields(after, after).Empty());
  for (const TagFieldInfo& info : TagFields) EXPECT_TRUE(TagFieldSet::All().Has(info.Field));
}

}  // namespace
