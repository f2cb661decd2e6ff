/*
 * Keeps presets in one directory, one file each, and finds a preset by the name written inside its
 * file rather than by the file name. List reads every file ending in the extension, and Find,
 * Load, Contains, Save, Remove and Rename all go through it, so each of them reads the whole
 * directory. A file that cannot be read is still listed, under its file name without the extension
 * and with its error. Save and Rename build the file name with PathFor and check its UTF-8 length
 * before anything is written.
 */
#include "core/preset_store.h"

#include <algorithm>
#include <cstdio>

#include "platform/files.h"
#include "platform/journal_file.h"
#include "text/encoding.h"
#include "text/text.h"

namespace core {

namespace {

constexpr std::string_view kExtension = ".preset";
// Room under the usual limit of 255 bytes for a file name, once it is UTF-8.
constexpr std::size_t kMaxFileName = 240;

}  // namespace

std::variant<Preset, PresetError> ReadPresetFile(const std::string& path) {
  std::optional<std::string> bytes = platform::ReadWholeFile(path, 1 << 20);
  if (!bytes) {
    // A failed read of a path that exists is reported as NotText; only a path that does not exist
    // is Unreadable.
    return PresetError{
        platform::PathExists(path) ? PresetFault::NotText : PresetFault::Unreadable, 0, {}};
  }
  return ReadPreset(*bytes);
}

bool WritePresetFile(const std::string& path, const Preset& preset) {
  std::optional<std::string> text = PresetText(preset);
  // PresetText runs first, so a preset with no UTF-8 form fails before the file is touched.
  return text && platform::WriteFileReplacing(path, *text);
}

std::string PresetStore::PathFor(std::string_view name) const {
  std::string file;
  for (std::size_t i = 0; i < name.size(); ++i) {
    auto byte = static_cast<unsigned char>(name[i]);
    // None of these bytes is ever part of a multi-byte character.
    if (byte < 0x20 || byte == 0x7F || byte == '/' || byte == '%' || (i == 0 && byte == '.')) {
      char escaped[4];
      // Four bytes hold '%', two hex digits and the terminating NUL, and any byte fits in two
      // digits.
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      file += escaped;
    } else {
      file += static_cast<char>(byte);
    }
  }
  return directory_ + file + std::string(kExtension);
}

std::vector<PresetStore::Listed> PresetStore::List() const {
  std::vector<Listed> listed;
  if (directory_.empty()) return listed;
  for (const std::string& file : platform::NamesIn(directory_)) {
    if (!file.ends_with(kExtension)) continue;
    Listed item;
    item.Path = directory_ + file;
    std::variant<Preset, PresetError> read = ReadPresetFile(item.Path);
    if (Preset* preset = std::get_if<Preset>(&read)) {
      item.Name = std::move(preset->Name);
    } else {
      // The %XX escapes are not undone here, so "%2Ea.preset" is listed as "%2Ea".
      item.Name = file.substr(0, file.size() - kExtension.size());
      item.Error = std::get<PresetError>(read);
    }
    listed.push_back(std::move(item));
  }
  std::sort(listed.begin(), listed.end(),
            [](const Listed& a, const Listed& b) { return text::NaturalLess(a.Name, b.Name); });
  return listed;
}

std::optional<PresetStore::Listed> PresetStore::Find(std::string_view name) const {
  for (Listed& item : List()) {
    // The comparison is exact, byte for byte. Two files with the same inner name are both listed,
    // and this returns whichever one the sort put first.
    if (item.Name == name) return std::move(item);
  }
  return std::nullopt;
}

std::variant<Preset, PresetError> PresetStore::Load(std::string_view name) const {
  std::optional<Listed> found = Find(name);
  if (!found) return PresetError{PresetFault::Unreadable, 0, {}};
  // The file is read a second time, because List kept only the name and path.
  return ReadPresetFile(found->Path);
}

bool PresetStore::Contains(std::string_view name) const {
  return Find(name).has_value();
}

bool PresetStore::Save(const Preset& preset) {
  if (directory_.empty() || preset.Name.empty()) return false;
  std::optional<Listed> old = Find(preset.Name);
  // A file renamed by hand keeps its place; others are called after their preset.
  const std::string path = old ? old->Path : PathFor(preset.Name);
  // Only the file name is measured, not the directory, and a name with no UTF-8 form fails.
  std::optional<std::string> systemName = text::ToUtf8(path.substr(directory_.size()));
  if (!systemName || systemName->size() > kMaxFileName) return false;
  if (!platform::CreateDirectories(directory_)) return false;
  return WritePresetFile(path, preset);
}

bool PresetStore::Remove(std::string_view name) {
  std::optional<Listed> found = Find(name);
  return found && platform::RemoveFile(found->Path);
}

bool PresetStore::Rename(std::string_view name, const std::string& newName) {
  // Renaming a preset to its own name writes nothing and succeeds only if the preset exists.
  if (name == newName) return Contains(name);
  std::optional<Listed> found = Find(name);
  if (!found || newName.empty() || Contains(newName)) return false;
  std::variant<Preset, PresetError> read = ReadPresetFile(found->Path);
  Preset* preset = std::get_if<Preset>(&read);
  if (!preset) return false;
  preset->Name = newName;
  // The new file first: until it stands, the old one is untouched.
  const std::string path = PathFor(newName);
  std::optional<std::string> systemName = text::ToUtf8(path.substr(directory_.size()));
  if (!systemName || systemName->size() > kMaxFileName) return false;
  // If the old file already has the new name's path (a hand-named "b.preset" holding preset "a",
  // renamed to "b"), it is rewritten in place.
  if (path == found->Path) return WritePresetFile(path, *preset);
  // An existing file at the new path is never overwritten, even one whose inner name differs.
  if (platform::PathExists(path) || !WritePresetFile(path, *preset)) return false;
  return platform::RemoveFile(found->Path);
}

}  // namespace core
