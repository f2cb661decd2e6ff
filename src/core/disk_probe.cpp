#include "core/disk_probe.h"

#include <map>
#include <optional>
#include <unordered_map>

#include "platform/files.h"
#include "text/encoding.h"

namespace core {

namespace {

// Below this many names a directory is asked name by name.
constexpr std::size_t kListingThreshold = 32;

}  // namespace

std::vector<bool> FileSystemProbe::Taken(const std::vector<Query>& queries) {
  std::vector<bool> taken(queries.size());
  std::map<std::uint32_t, std::vector<std::size_t>> byDirectory;
  for (std::size_t q = 0; q < queries.size(); ++q) byDirectory[queries[q].first].push_back(q);
  for (const auto& [directory, asked] : byDirectory) {
    const std::string& path = entries_.DirectoryAt(directory);
    if (asked.size() < kListingThreshold) {
      platform::Directory dir(path);
      for (std::size_t q : asked) taken[q] = dir.Contains(queries[q].second);
      continue;
    }
    std::unordered_map<std::string, std::vector<std::size_t>> wanted;
    for (std::size_t q : asked) {
      // A name with no form on disk cannot be taken there.
      if (std::optional<std::string> utf8 = text::ToUtf8(queries[q].second)) {
        wanted[std::move(*utf8)].push_back(q);
      }
    }
    std::string key;
    platform::VisitNames(path, [&](std::string_view name) {
      key.assign(name);
      auto found = wanted.find(key);
      if (found == wanted.end()) return;
      for (std::size_t q : found->second) taken[q] = true;
    });
  }
  return taken;
}

}  // namespace core
