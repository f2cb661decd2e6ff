// The MP3 tag rule: new names built from each MP3 file's tag through a short
// pattern in which #1 to #6 stand for tag fields. Tags come through TagReader, so
// the rule itself never opens a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/entry_table.h"
#include "core/rule_inputs.h"
#include "tags/tag_record.h"
#include "text/encoding.h"
#include "text/text_list.h"

namespace core {

// A parsed pattern: Literals[k] stands before Codes[k]; the slot after the last
// code holds the trailing text and code 0.
struct Mp3Pattern {
  std::vector<std::uint8_t> Codes;
  std::vector<std::string> Literals;
};

// nullopt for an empty pattern.
std::optional<Mp3Pattern> ParseMp3Pattern(const std::string& pattern);

// Reads one file's tag for the rule.
class TagReader {
 public:
  enum class Found { Unreadable, NoTag, Tag };
  virtual ~TagReader() = default;
  // The preferred version first, the other one only when the file has no tag of the
  // preferred version. Fills tag when a tag was found.
  virtual Found Read(const std::string& path, bool preferV1, tags::TagRecord& tag) = 0;
};

// The reader over real files, reading legacy text in the code page it is given.
class FileTagReader final : public TagReader {
 public:
  explicit FileTagReader(text::LegacyCodePage legacy = text::LegacyCodePage::Gbk)
      : legacy_(legacy) {}
  void SetLegacyCodePage(text::LegacyCodePage legacy) { legacy_ = legacy; }
  Found Read(const std::string& path, bool preferV1, tags::TagRecord& tag) override;

 private:
  text::LegacyCodePage legacy_;
};

struct Mp3Entry {
  std::string_view Name;
  std::string_view Directory;  // ends with '/'
  bool Folder = false;         // a folder: no extension, no tags or photo data
};

// What a rule made of each entry: its new name, and for the MP3 rule why it has none.
enum class NameKind : std::uint8_t {
  Named,       // the name is the new name (empty when the fields were empty)
  NotMp3,      // not an MP3 name: no new name
  NoTag,       // no tag of either version: no new name
  Unreadable,  // cannot be read now: the entry keeps what it showed
  NoDate,      // the date rule found no date in the sources it may use: no new name
  NotListed,   // the names list has no name for it: no new name
};
struct NewNames {
  text::TextList Names;
  std::vector<NameKind> Kinds;  // empty when every entry is Named
  // The date rule: where each entry's date came from (empty for the other rules).
  std::vector<DateSource> Sources;

  NameKind KindOf(int i) const { return Kinds.empty() ? NameKind::Named : Kinds[i]; }
};

// One name per entry. An empty pattern names every entry with the empty text.
NewNames ApplyMp3Rule(const Mp3RuleInput& input, const std::vector<Mp3Entry>& entries,
                      TagReader& reader);

}  // namespace core
