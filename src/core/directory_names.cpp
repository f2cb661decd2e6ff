#include "core/directory_names.h"

namespace core {

namespace {

void Append(const std::vector<std::string>& names, std::string& bytes,
            std::vector<std::uint32_t>& starts) {
  for (const std::string& name : names) {
    starts.push_back(static_cast<std::uint32_t>(bytes.size()));
    bytes += name;
  }
}

}  // namespace

void DirectoryNames::Remember(std::uint32_t directory, const platform::DirectoryStamp& stamp,
                              const std::vector<std::string>& files,
                              const std::vector<std::string>& others) {
  Listing listing;
  listing.Stamp = stamp;
  listing.Starts.reserve(files.size() + others.size() + 1);
  Append(files, listing.Bytes, listing.Starts);
  Append(others, listing.Bytes, listing.Starts);
  listing.Starts.push_back(static_cast<std::uint32_t>(listing.Bytes.size()));
  remembered_[directory] = std::make_unique<Remembered>(std::move(listing));
}

std::vector<bool> DirectoryNames::Contain(std::uint32_t directory, const std::string& path,
                                          const std::vector<std::string_view>& names) {
  std::vector<bool> found(names.size());
  std::optional<platform::DirectoryStamp> stamp = platform::StampOf(path);
  if (!stamp) return found;
  auto known = remembered_.find(directory);
  if (known == remembered_.end() || !(known->second->Names.Stamp == *stamp)) {
    std::optional<platform::DirectoryListing> listing = platform::ListFiles(path);
    if (!listing) return found;
    // Names that are no text cannot be any name asked about.
    Remember(directory, listing->Stamp, listing->Names, listing->Others);
    known = remembered_.find(directory);
  }
  const Remembered& now = *known->second;
  for (std::size_t k = 0; k < names.size(); ++k) found[k] = now.Index.Find(0, names[k]) >= 0;
  return found;
}

}  // namespace core
