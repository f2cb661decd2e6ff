// The presets kept in the settings directory, one readable file each, and the files
// they are exported to and imported from. Every write goes to a temporary file that
// replaces the old one, so a failure never loses a preset.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/preset.h"

namespace core {

std::variant<Preset, PresetError> ReadPresetFile(const std::string& path);
// False when the file cannot be written or a text of the preset has no UTF-8 form.
bool WritePresetFile(const std::string& path, const Preset& preset);

class PresetStore {
 public:
  // directory: internal text ending with '/', made by the first save; empty when
  // there is no place for presets (every save fails, the list is empty).
  explicit PresetStore(std::string directory) : directory_(std::move(directory)) {}
  const std::string& Directory() const { return directory_; }

  struct Listed {
    std::string Name;  // the preset's own name; for a broken file, its file name
    std::string Path;
    std::optional<PresetError> Error;
  };
  // Every preset file of the directory, in natural order of the names.
  std::vector<Listed> List() const;
  std::variant<Preset, PresetError> Load(std::string_view name) const;
  bool Contains(std::string_view name) const;
  // Saves under preset.Name, over a preset of that name.
  bool Save(const Preset& preset);
  bool Remove(std::string_view name);
  // Fails, changing nothing, when a preset is called newName already or the old one
  // cannot be read.
  bool Rename(std::string_view name, const std::string& newName);

 private:
  // The file of a name: the name itself where it can be one, '/', '%', control
  // characters and a leading '.' written as %XX.
  std::string PathFor(std::string_view name) const;
  // The listed file of a name, if there is one.
  std::optional<Listed> Find(std::string_view name) const;

  std::string directory_;
};

}  // namespace core
