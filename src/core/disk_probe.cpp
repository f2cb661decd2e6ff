#include "core/disk_probe.h"

#include <algorithm>
#include <functional>

#include "platform/files.h"

namespace core {

namespace {

// Below this many names a directory is asked name by name.
constexpr std::size_t kListingThreshold = 32;

}  // namespace

std::vector<bool> FileSystemProbe::Taken(const PlanNames& entries, const std::vector<int>& asked) {
  std::vector<bool> taken(asked.size());
  // The questions of each directory together, in the order asked; mostly there is
  // only one directory.
  std::vector<std::uint32_t> directories(asked.size());
  for (std::size_t q = 0; q < asked.size(); ++q) directories[q] = entries.At(asked[q]).Directory;
  auto directoryOf = [&](std::uint32_t q) { return directories[q]; };
  std::vector<std::uint32_t> byDirectory(asked.size());
  for (std::uint32_t q = 0; q < asked.size(); ++q) byDirectory[q] = q;
  if (std::adjacent_find(directories.begin(), directories.end(), std::not_equal_to<>()) !=
      directories.end()) {
    std::stable_sort(byDirectory.begin(), byDirectory.end(), [&](std::uint32_t a, std::uint32_t b) {
      return directoryOf(a) < directoryOf(b);
    });
  }
  for (std::size_t begin = 0; begin < byDirectory.size();) {
    std::uint32_t directory = directoryOf(byDirectory[begin]);
    std::size_t end = begin;
    while (end < byDirectory.size() && directoryOf(byDirectory[end]) == directory) ++end;
    auto nameOf = [&](std::size_t k) { return entries.At(asked[byDirectory[begin + k]]).Target; };
    const std::string& path = entries_.DirectoryAt(directory);
    // A volume with Windows' rules is always read whole, so that its names are
    // compared folded whatever the number asked.
    bool fold = entries_.VolumeAt(directory).WindowsNames;
    if (end - begin < kListingThreshold && !fold) {
      platform::Directory dir(path);
      for (std::size_t k = 0; k < end - begin; ++k)
        taken[byDirectory[begin + k]] = dir.Contains(nameOf(k));
    } else {
      std::vector<bool> found = known_.Contain(directory, path, end - begin, nameOf, fold);
      for (std::size_t k = 0; k < end - begin; ++k) taken[byDirectory[begin + k]] = found[k];
    }
    begin = end;
  }
  return taken;
}

}  // namespace core
