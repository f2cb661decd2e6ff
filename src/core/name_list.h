// The names-list rule: new names read from a text file, either one a line and given
// to the entries in list order, or old,new pairs (CSV) given to the entries by their
// old names. What the list gives no name is marked, what the list holds beyond the
// entries is reported.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/entry_table.h"
#include "core/mp3_rule.h"
#include "core/rule_frame.h"
#include "core/rule_inputs.h"

namespace core {

// A name of the list and the line of the file it stands on (from 1).
struct ListedName {
  std::string Name;
  std::uint32_t Line = 0;
  bool operator==(const ListedName&) const = default;
};

struct NamePair {
  std::string Old;
  std::string New;
  std::uint32_t Line = 0;
};

// A list as read: internal text, never changed afterwards (rules share it).
class NameList {
 public:
  // Names one a line. A CR before the LF belongs to the line end; empty lines at
  // the end of the file are the editor's, not names. An empty line between names
  // is an empty name: the entry at its place cannot be named.
  static NameList FromLines(std::string_view text);
  // Rows of old,new (RFC 4180: a field in double quotes may hold commas, line
  // breaks and "" for a quote). Empty rows are skipped; a row that is not two
  // fields is a bad row. The first pair of an old name counts, later ones are
  // reported as repeated.
  static NameList FromPairs(std::string_view text);

  NameList(NameList&&) = default;
  NameList& operator=(NameList&&) = default;
  // The index points into the pairs: a copy would point into the original.
  NameList(const NameList&) = delete;
  NameList& operator=(const NameList&) = delete;

  ListForm Form() const { return form_; }
  // How many names (one a line) or pairs (the first of each old name) it holds.
  std::size_t Size() const { return form_ == ListForm::Lines ? names_.size() : pairs_.size(); }
  const std::vector<ListedName>& Names() const { return names_; }
  const std::vector<NamePair>& Pairs() const { return pairs_; }
  // Pairs whose old name an earlier pair has: the old name and the line.
  const std::vector<ListedName>& Repeated() const { return repeated_; }
  // Lines where a row starts that is not one old,new pair.
  const std::vector<std::uint32_t>& BadRows() const { return badRows_; }
  // The pair of an old name; nullptr when the list has none.
  const NamePair* Find(std::string_view oldName) const;

 private:
  explicit NameList(ListForm form) : form_(form) {}

  ListForm form_;
  std::vector<ListedName> names_;
  std::vector<NamePair> pairs_;
  std::vector<ListedName> repeated_;
  std::vector<std::uint32_t> badRows_;
  std::unordered_map<std::string_view, std::uint32_t> byOld_;
};

enum class ListLoadError : std::uint8_t {
  None,
  Unreadable,  // missing, not a regular file, no permission, or too large
  NotText,     // neither UTF-8 (with or without a byte-order mark), UTF-16 with one, nor GBK
};
struct ListLoad {
  std::shared_ptr<const NameList> List;  // nullptr on an error
  ListLoadError Error = ListLoadError::None;
};

// A list from a file's bytes, in the form asked for.
ListLoad ParseNameList(std::string_view bytes, ListForm form);
// A list from a file; path in internal text.
ListLoad LoadNameList(const std::string& path, ListForm form);

// One name per old name: the list's name at the entry's place or of its old name.
// An entry the list has no name for is NotListed (and so is every entry without a list).
NewNames ApplyListRule(const ListRuleInput& input, const OldNames& oldNames);

// What the list holds that the entries do not take, beside what reading it found.
struct ListReport {
  std::size_t Names = 0;  // as NameList::Size
  // One a line: the names past the last entry. Pairs: those whose old name no
  // entry has (the old name and its line).
  std::vector<ListedName> Unused;
  std::vector<ListedName> Repeated;
  std::vector<std::uint32_t> BadRows;
  // Entries the list gives no name.
  int Unnamed = 0;
};
ListReport CheckNameList(const NameList& list, const EntryTable& entries);

}  // namespace core
