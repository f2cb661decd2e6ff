// What the list's directories hold, as last read from the disk, so that the marks
// of a preview ask each directory again only when it has changed since: the
// directory's change stamp is asked each time, its names only when that moved.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/name_index.h"
#include "platform/files.h"

namespace core {

class DirectoryNames {
 public:
  // A directory just read whose files all became entries of the list: the entries
  // stand for its files while it does not change, so only the names that are no
  // entry (its subdirectories) are kept.
  // fold: the volume ignores letter case, so names are kept and compared folded.
  void RememberBesideEntries(std::uint32_t directory, const platform::DirectoryStamp& stamp,
                             const std::vector<std::string>& others, bool fold = false);
  // An entry left the list; its file is still in its directory.
  void EntryRemoved(std::uint32_t directory, std::string_view name);

  // Whether each name, one no entry of the list holds, is in the directory: from what
  // was kept when the directory has not changed since, else from reading it again.
  // False for every name of a directory that cannot be read.
  // nameOf(k) gives name k of count.
  std::vector<bool> Contain(std::uint32_t directory, const std::string& path, std::size_t count,
                            const std::function<std::string_view(std::size_t)>& nameOf,
                            bool fold = false);

 private:
  struct Known {
    platform::DirectoryStamp Stamp;
    std::string Bytes;                  // the names one after another
    std::vector<std::uint32_t> Starts;  // where each begins
    std::vector<std::uint32_t> Ends;
    std::string_view Name(int k) const {
      return std::string_view(Bytes).substr(Starts[k], Ends[k] - Starts[k]);
    }
  };
  struct KeyOf {
    const Known* Of;
    std::pair<std::uint32_t, std::string_view> operator()(int k) const { return {0, Of->Name(k)}; }
  };
  struct Remembered {
    Known Names;
    NameIndex<KeyOf> Index;
    bool Fold = false;
    Remembered(const platform::DirectoryStamp& stamp, std::size_t room, bool fold)
        : Names{stamp, {}, {}, {}}, Index(room, KeyOf{&Names}), Fold(fold) {}
    // Names are only kept when added: deleting a million entries from the list must
    // not wait for them to be indexed. They are indexed when next asked about.
    void Add(std::string_view name);
    void IndexAll();
    std::size_t Indexed = 0;
  };

  Remembered& Start(std::uint32_t directory, const platform::DirectoryStamp& stamp,
                    std::size_t room, bool fold);

  std::map<std::uint32_t, std::unique_ptr<Remembered>> remembered_;
};

}  // namespace core
