/*
 * Keeps each directory's names, looked up by number, in one string with a start and end offset per
 * name, and answers which asked-for names are present. Add only stores a name. The first Contain
 * after that indexes every stored name in one pass. Contain reads the directory again when nothing
 * is kept for it, or when its stamp or folding no longer matches what was kept, and Start then
 * replaces the whole record.
 */
#include "core/directory_names.h"

#include "platform/volume.h"

namespace core {

void DirectoryNames::Remembered::Add(std::string_view name) {
  Names.Starts.push_back(static_cast<std::uint32_t>(Names.Bytes.size()));
  // Folding when stored lets Contain compare folded queries against folded bytes.
  if (Fold) {
    Names.Bytes += platform::FoldCase(name);
  } else {
    Names.Bytes += name;
  }
  Names.Ends.push_back(static_cast<std::uint32_t>(Names.Bytes.size()));
}

void DirectoryNames::Remembered::IndexAll() {
  // Indexed marks how far insertion has reached, so only names added since the last call are
  // inserted.
  for (; Indexed < Names.Starts.size(); ++Indexed) Index.Insert(static_cast<int>(Indexed));
}

DirectoryNames::Remembered& DirectoryNames::Start(std::uint32_t directory,
                                                  const platform::DirectoryStamp& stamp,
                                                  std::size_t room, bool fold) {
  // operator[] creates the slot if it is missing, and the assignment drops the old record and its
  // index.
  std::unique_ptr<Remembered>& slot = remembered_[directory];
  slot = std::make_unique<Remembered>(stamp, room, fold);
  return *slot;
}

void DirectoryNames::RememberBesideEntries(std::uint32_t directory,
                                           const platform::DirectoryStamp& stamp,
                                           const std::vector<std::string>& others, bool fold) {
  Remembered& known = Start(directory, stamp, others.size(), fold);
  for (const std::string& name : others) known.Add(name);
}

void DirectoryNames::EntryRemoved(std::uint32_t directory, std::string_view name) {
  auto known = remembered_.find(directory);
  // A directory with no record is skipped; its next Contain reads it from disk.
  if (known != remembered_.end()) known->second->Add(name);
}

std::vector<bool> DirectoryNames::Contain(
    std::uint32_t directory, const std::string& path, std::size_t count,
    const std::function<std::string_view(std::size_t)>& nameOf, bool fold) {
  std::vector<bool> found(count);
  std::optional<platform::DirectoryStamp> stamp = platform::StampOf(path);
  if (!stamp) return found;
  auto known = remembered_.find(directory);
  if (known == remembered_.end() || !(known->second->Names.Stamp == *stamp) ||
      known->second->Fold != fold) {
    // Changed since (a run, another program): every name it holds now.
    std::optional<platform::DirectoryListing> listing = platform::ListFiles(path);
    if (!listing) return found;
    Remembered& now =
        Start(directory, listing->Stamp, listing->Names.size() + listing->Others.size(), fold);
    for (std::string_view name : listing->Names) now.Add(name);
    for (const std::string& name : listing->Others) now.Add(name);
    // known may have been end(), so it is found again to reach the record Start put in.
    known = remembered_.find(directory);
  }
  Remembered& now = *known->second;
  now.IndexAll();
  for (std::size_t k = 0; k < count; ++k) {
    std::string_view name = nameOf(k);
    // 0 matches the first key part that KeyOf gives every name.
    found[k] = now.Index.Find(0, fold ? std::string_view(platform::FoldCase(name)) : name) >= 0;
  }
  return found;
}

}  // namespace core
