// Reading a session's entries in tests.
#pragma once

#include <string>
#include <vector>

#include "core/session.h"

namespace coretest {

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
