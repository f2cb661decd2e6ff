#include "settings/settings_location.h"

#include <stdlib.h>

#include <algorithm>
#include <optional>

#include "platform/files.h"
#include "platform/program_dir.h"
#include "text/encoding.h"

namespace settings {

namespace {

std::string Environment(const char* name) {
  const char* value = getenv(name);
  if (!value) return std::string();
  std::optional<std::string> internal = text::FromUtf8(value);
  return internal ? *internal : std::string();
}

bool IsAbsolute(const std::string& path) {
  return !path.empty() && path.front() == '/';
}

}  // namespace

SettingsPlaces CurrentPlaces() {
  return {platform::ProgramDirectory(),
          Environment("XDG_CONFIG_HOME"),
          Environment("HOME"),
          {"/usr/bin/", "/usr/local/bin/", "/bin/", CORVANE_INSTALL_BINDIR "/"}};
}

std::string PickSettingsDirectory(const SettingsPlaces& places) {
  if (!places.ProgramDirectory.empty()) {
    std::string program = platform::JoinPath(places.ProgramDirectory, "");
    bool installed = std::find(places.InstallDirectories.begin(), places.InstallDirectories.end(),
                               program) != places.InstallDirectories.end();
    if (platform::PathExists(program + "config.ini") ||
        (!installed && platform::IsWritableDirectory(program))) {
      return program;
    }
  }
  // A relative $XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
  std::string base;
  if (IsAbsolute(places.XdgConfigHome)) {
    base = places.XdgConfigHome;
  } else if (IsAbsolute(places.Home)) {
    base = platform::JoinPath(places.Home, ".config");
  } else {
    return std::string();
  }
  return platform::JoinPath(platform::JoinPath(base, "corvane"), "");
}

std::string SettingsFilePath(std::string_view name) {
  std::string dir = PickSettingsDirectory(CurrentPlaces());
  return dir.empty() ? std::string() : dir + std::string(name);
}

bool CreateDirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return true;
  return platform::CreateDirectories(path.substr(0, slash + 1));
}

}  // namespace settings
