#include "core/disk_probe.h"

#include <map>

#include "platform/files.h"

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
    // A volume with Windows' rules is always read whole, so that its names are
    // compared folded whatever the number asked.
    bool fold = entries_.VolumeAt(directory).WindowsNames;
    if (asked.size() < kListingThreshold && !fold) {
      platform::Directory dir(path);
      for (std::size_t q : asked) taken[q] = dir.Contains(queries[q].second);
      continue;
    }
    std::vector<std::string_view> names;
    names.reserve(asked.size());
    for (std::size_t q : asked) names.push_back(queries[q].second);
    std::vector<bool> found = known_.Contain(directory, path, names, fold);
    for (std::size_t k = 0; k < asked.size(); ++k) taken[asked[k]] = found[k];
  }
  return taken;
}

}  // namespace core
