// Where config.ini and dir.txt live. Beside the program, as a portable copy keeps
// them, when the program's directory can be written or already holds config.ini;
// otherwise in the user's configuration directory, so that an installed program,
// whose directory only root may write, still keeps its settings. A program in a
// directory that programs are installed into counts as installed even for root,
// who could write there: settings do not belong among the system's programs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace settings {

// What the choice depends on, as internal text; an empty text is unknown or unset.
struct SettingsPlaces {
  std::string ProgramDirectory;
  std::string XdgConfigHome;  // $XDG_CONFIG_HOME
  std::string Home;           // $HOME
  // Directories that programs are installed into (ending with '/').
  std::vector<std::string> InstallDirectories;
};

// The running program's directory and the environment's values. A variable that is
// not valid UTF-8 counts as unset.
SettingsPlaces CurrentPlaces();

// The directory for the settings files, ending with '/': the program's directory
// when it holds config.ini, or when it is writable and no install directory, else
// $XDG_CONFIG_HOME/corvane/ (only an absolute $XDG_CONFIG_HOME counts), else
// $HOME/.config/corvane/. Empty when none of these is known, so that nothing is read from or
// written to some other place.
std::string PickSettingsDirectory(const SettingsPlaces& places);

// A settings file of the running program; empty when there is no directory for it.
std::string SettingsFilePath(std::string_view name);

// Creates the directory that holds the file at path when it is missing: the user's
// configuration directory is made by the first write, not before. True when there
// is nothing to make or the directory now exists.
bool CreateDirectoryOf(const std::string& path);

}  // namespace settings
