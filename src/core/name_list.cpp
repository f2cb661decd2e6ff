#include "core/name_list.h"

#include <unordered_set>

#include "platform/files.h"
#include "text/encoding.h"

namespace core {

NameList NameList::FromLines(std::string_view text) {
  NameList list(ListForm::Lines);
  std::uint32_t line = 1;
  // No trail byte of a double-byte character is a line feed or a carriage return,
  // so the bytes can be cut without stepping over characters.
  for (std::size_t start = 0; start < text.size(); ++line) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view name = text.substr(start, end - start);
    if (!name.empty() && name.back() == '\r') name.remove_suffix(1);
    list.names_.push_back({std::string(name), line});
    start = end + 1;
  }
  while (!list.names_.empty() && list.names_.back().Name.empty()) list.names_.pop_back();
  return list;
}

namespace {

// One row of a CSV text from pos on; pos ends after the row's line feed, and line
// counts the line feeds passed, quoted ones included.
struct CsvRow {
  std::vector<std::string> Fields;
  bool Bad = false;  // a quote left open, or text after a closing quote
};

// Whether the byte at i ends the line: a line feed, the end, or a CR before either.
bool AtLineEnd(std::string_view text, std::size_t i) {
  const std::size_t n = text.size();
  return i == n || text[i] == '\n' || (text[i] == '\r' && (i + 1 == n || text[i + 1] == '\n'));
}

// A quoted field from its opening quote at pos on, its doubled quotes made single;
// pos ends at the comma or line feed after it. False when the quote is left open
// or text other than the line's end follows the closing quote.
bool ReadQuotedField(std::string_view text, std::size_t& pos, std::uint32_t& line,
                     std::string& field) {
  const std::size_t n = text.size();
  ++pos;
  bool closed = false;
  while (pos < n && !closed) {
    char c = text[pos++];
    if (c != '"') {
      if (c == '\n') ++line;
      field += c;
    } else if (pos < n && text[pos] == '"') {
      field += '"';
      ++pos;
    } else {
      closed = true;
    }
  }
  bool good = closed;
  // Only a comma or the line's end may follow the closing quote.
  for (; pos < n && text[pos] != ',' && text[pos] != '\n'; ++pos) {
    if (!AtLineEnd(text, pos)) good = false;
  }
  return good;
}

// A bare field from pos to the next comma or line feed, without a CR that ends the line.
void ReadBareField(std::string_view text, std::size_t& pos, std::string& field) {
  const std::size_t n = text.size();
  std::size_t end = pos;
  while (end < n && text[end] != ',' && text[end] != '\n') ++end;
  std::size_t stop = end;
  if (stop > pos && text[stop - 1] == '\r' && AtLineEnd(text, stop - 1)) --stop;
  field.assign(text.substr(pos, stop - pos));
  pos = end;
}

CsvRow ReadCsvRow(std::string_view text, std::size_t& pos, std::uint32_t& line) {
  CsvRow row;
  const std::size_t n = text.size();
  for (;;) {
    std::string& field = row.Fields.emplace_back();
    if (pos < n && text[pos] == '"') {
      if (!ReadQuotedField(text, pos, line, field)) row.Bad = true;
    } else {
      ReadBareField(text, pos, field);
    }
    if (pos == n || text[pos] != ',') break;
    ++pos;
  }
  if (pos < n && text[pos] == '\n') {
    ++pos;
    ++line;
  }
  return row;
}

}  // namespace

NameList NameList::FromPairs(std::string_view text) {
  NameList list(ListForm::Pairs);
  std::vector<NamePair> rows;
  std::uint32_t line = 1;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::uint32_t rowLine = line;
    CsvRow row = ReadCsvRow(text, pos, line);
    if (!row.Bad && row.Fields.size() == 1 && row.Fields[0].empty()) continue;
    if (row.Bad || row.Fields.size() != 2) {
      list.badRows_.push_back(rowLine);
      continue;
    }
    rows.push_back({std::move(row.Fields[0]), std::move(row.Fields[1]), rowLine});
  }
  // The index holds views of the pairs' old names: the pairs never move once in.
  list.pairs_.reserve(rows.size());
  list.byOld_.reserve(rows.size());
  for (NamePair& pair : rows) {
    if (list.byOld_.count(pair.Old)) {
      list.repeated_.push_back({std::move(pair.Old), pair.Line});
      continue;
    }
    list.pairs_.push_back(std::move(pair));
    list.byOld_.emplace(list.pairs_.back().Old, static_cast<std::uint32_t>(list.pairs_.size() - 1));
  }
  return list;
}

const NamePair* NameList::Find(std::string_view oldName) const {
  auto found = byOld_.find(oldName);
  return found == byOld_.end() ? nullptr : &pairs_[found->second];
}

ListLoad ParseNameList(std::string_view bytes, ListForm form) {
  std::optional<std::string> text = text::FromTextFile(bytes);
  if (!text) return {nullptr, ListLoadError::NotText};
  return {std::make_shared<const NameList>(form == ListForm::Lines ? NameList::FromLines(*text)
                                                                   : NameList::FromPairs(*text)),
          ListLoadError::None};
}

ListLoad LoadNameList(const std::string& path, ListForm form) {
  std::optional<std::string> bytes = platform::ReadWholeFile(path);
  if (!bytes) return {nullptr, ListLoadError::Unreadable};
  return ParseNameList(*bytes, form);
}

NewNames ApplyListRule(const ListRuleInput& input, const OldNames& oldNames) {
  const std::size_t count = oldNames.size();
  NewNames result;
  result.Names.reserve(count);
  result.Kinds.assign(count, NameKind::Named);
  const NameList* list = input.List.get();
  for (std::size_t i = 0; i < count; ++i) {
    const std::string* name = nullptr;
    if (list && list->Form() == ListForm::Lines) {
      if (i < list->Names().size()) name = &list->Names()[i].Name;
    } else if (list) {
      if (const NamePair* pair = list->Find(oldNames[i])) name = &pair->New;
    }
    if (name) {
      result.Names.push_back(*name);
    } else {
      result.Names.push_back({});
      result.Kinds[i] = NameKind::NotListed;
    }
  }
  return result;
}

ListReport CheckNameList(const NameList& list, const EntryTable& entries) {
  ListReport report;
  report.Names = list.Size();
  report.Repeated = list.Repeated();
  report.BadRows = list.BadRows();
  const std::size_t count = static_cast<std::size_t>(entries.Count());
  if (list.Form() == ListForm::Lines) {
    const std::vector<ListedName>& names = list.Names();
    if (names.size() > count) report.Unused.assign(names.begin() + count, names.end());
    report.Unnamed = static_cast<int>(count - std::min(count, names.size()));
    return report;
  }
  std::unordered_set<std::string_view> oldNames;
  oldNames.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string_view name = entries.OldName(static_cast<int>(i));
    oldNames.insert(name);
    if (!list.Find(name)) ++report.Unnamed;
  }
  for (const NamePair& pair : list.Pairs()) {
    if (!oldNames.count(pair.Old)) report.Unused.push_back({pair.Old, pair.Line});
  }
  return report;
}

}  // namespace core
