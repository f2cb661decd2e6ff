/*
 * Decides where the settings files go. CurrentPlaces gathers the program directory, two
 * environment variables and the install directories, and PickSettingsDirectory turns them into one
 * directory ending in '/'. The program directory counts as portable only when it neither ends in
 * "/bin/" nor matches an install directory, and the user may write it; otherwise UserBaseDirectory
 * applies the XDG rules to pick the user's base. SettingsFilePath appends a file name to that
 * choice, and CreateDirectoryOf makes the directory on the first write.
 */
#include "settings/settings_location.h"

#include <stdlib.h>

#include <algorithm>
#include <optional>

#include "platform/files.h"
#include "platform/program_dir.h"
#include "text/encoding.h"

namespace settings {

namespace {

// An unset variable, or one whose bytes are not valid UTF-8, gives the empty text, which every
// caller treats as unknown.
std::string Environment(const char* name) {
  const char* value = getenv(name);
  if (!value) return std::string();
  std::optional<std::string> internal = text::FromUtf8(value);
  return internal ? *internal : std::string();
}

bool IsAbsolute(const std::string& path) {
  return !path.empty() && path.front() == '/';
}

bool IsPortableDirectory(const SettingsPlaces& places) {
  if (places.ProgramDirectory.empty()) return false;
  // The directory in the same form as the install list's entries, built the same way as
  // installBinDir, so that the exact comparison below can match.
  std::string program = platform::JoinPath(places.ProgramDirectory, "");
  // "/opt/corvane/bin/", "~/.local/bin/", "~/bin/": whatever the prefix, its programs
  // sit in a directory of this name.
  constexpr std::string_view kProgramsName = "/bin/";
  bool installed = program.ends_with(kProgramsName) ||
                   std::find(places.InstallDirectories.begin(), places.InstallDirectories.end(),
                             program) != places.InstallDirectories.end();
  return !installed && platform::IsWritableDirectory(program);
}

}  // namespace

SettingsPlaces CurrentPlaces() {
  // The directory the build installs the programs into, as a directory text.
  const std::string installBinDir = platform::JoinPath(CORVANE_INSTALL_BINDIR, "");
  return {platform::ProgramDirectory(),
          Environment("XDG_CONFIG_HOME"),
          Environment("HOME"),
          {"/usr/games/", "/usr/local/games/", "/usr/sbin/", "/sbin/", installBinDir}};
}

std::string PickSettingsDirectory(const SettingsPlaces& places) {
  if (IsPortableDirectory(places)) return platform::JoinPath(places.ProgramDirectory, "");
  std::string base = UserBaseDirectory(places.XdgConfigHome, places.Home, ".config");
  if (base.empty()) return std::string();
  return platform::JoinPath(platform::JoinPath(base, "corvane"), "");
}

std::string UserBaseDirectory(const std::string& value, const std::string& home,
                              std::string_view underHome) {
  // A relative value is invalid and ignored, as the base directory rules say.
  if (IsAbsolute(value)) return value;
  if (IsAbsolute(home)) return platform::JoinPath(home, underHome);
  return std::string();
}

std::string CurrentUserBaseDirectory(const char* variable, std::string_view underHome) {
  return UserBaseDirectory(Environment(variable), Environment("HOME"), underHome);
}

std::string SettingsFilePath(std::string_view name) {
  std::string dir = PickSettingsDirectory(CurrentPlaces());
  return dir.empty() ? std::string() : dir + std::string(name);
}

bool CreateDirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  // A path with no '/', or with only the root's, leaves no directory to make; for
  // "/a/b/config.ini" the directory "/a/b/" is created.
  if (slash == std::string::npos || slash == 0) return true;
  return platform::CreateDirectories(path.substr(0, slash + 1));
}

}  // namespace settings
