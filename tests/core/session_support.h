// Reading a session's entries in tests.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/session.h"

namespace coretest {

// Tags for the MP3 rule without files: a table by path.
class TableReader : public core::TagReader {
 public:
  std::map<std::string, tags::TagRecord> Tags;
  std::set<std::string> Unreadable;
  Found Read(const std::string& path, bool, tags::TagRecord& tag) override {
    if (Unreadable.count(path)) return Found::Unreadable;
    auto found = Tags.find(path);
    if (found == Tags.end()) return Found::NoTag;
    tag = found->second;
    return Found::Tag;
  }
};

inline std::vector<std::string> OldNamesOf(const core::Session& session) {
  std::vector<std::string> names;
  for (int i = 0; i < session.Count(); ++i) names.push_back(session.Entries().OldName(i));
  return names;
}

inline std::vector<std::string> NewNamesOf(const core::Session& session) {
  std::vector<std::string> names;
  for (int i = 0; i < session.Count(); ++i) names.push_back(session.Entries().NewName(i));
  return names;
}

inline std::vector<std::string> Numbered(int count, const std::string& suffix = "") {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(std::to_string(i) + suffix);
  return names;
}

// Automatic preview on, of count entries or of all.
inline core::PreviewOptions AutoPreview(int count = 10, bool all = false) {
  return {true, all, count};
}

}  // namespace coretest
