// What the list's directories hold, as last read from the disk, so that the marks
// of a preview ask each directory again only when it has changed since: the
// directory's change stamp is asked each time, its names only when that moved.
#pragma once

#include <cstdint>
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
  // Remembers what a directory held when it was read (internal text; the names may
  // be moved away afterwards, they are copied).
  void Remember(std::uint32_t directory, const platform::DirectoryStamp& stamp,
                const std::vector<std::string>& files, const std::vector<std::string>& others);

  // Whether every name is in the directory: from what was remembered when the
  // directory has not changed since, else from reading it again. False for every
  // name of a directory that cannot be read.
  std::vector<bool> Contain(std::uint32_t directory, const std::string& path,
                            const std::vector<std::string_view>& names);

 private:
  struct Listing {
    platform::DirectoryStamp Stamp;
    std::string Bytes;                  // the names one after another
    std::vector<std::uint32_t> Starts;  // where each begins, and the end
    std::string_view Name(int k) const {
      return std::string_view(Bytes).substr(Starts[k], Starts[k + 1] - Starts[k]);
    }
  };
  struct KeyOf {
    const Listing* Of;
    std::pair<std::uint32_t, std::string_view> operator()(int k) const { return {0, Of->Name(k)}; }
  };
  struct Remembered {
    Listing Names;
    NameIndex<KeyOf> Index;
    explicit Remembered(Listing names)
        : Names(std::move(names)), Index(Names.Starts.size() - 1, KeyOf{&Names}) {
      for (std::size_t k = 0; k + 1 < Names.Starts.size(); ++k) Index.Insert(static_cast<int>(k));
    }
  };

  std::map<std::uint32_t, std::unique_ptr<Remembered>> remembered_;
};

}  // namespace core
