// Where config.ini and dir.txt live. Beside the program only for a portable copy:
// a program whose directory the running user may write and that is no directory
// programs are installed into. Every other program, installed under any prefix,
// keeps them in the user's configuration directory, so that settings never land among
// the programs and each user keeps his own.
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
  // Directories that programs are installed into (ending with '/'), besides every
  // directory named "bin", which is where any prefix keeps its programs.
  std::vector<std::string> InstallDirectories;
};

// The running program's directory and the environment's values. A variable that is
// not valid UTF-8 counts as unset.
SettingsPlaces CurrentPlaces();

// The directory for the settings files, ending with '/': the program's directory for
// a portable copy (writable by the running user, not named "bin" and none of the
// install directories), else $XDG_CONFIG_HOME/corvane/ (only an absolute value
// counts), else $HOME/.config/corvane/. Empty when none of these is known, so that
// nothing is read from or written to some other place.
std::string PickSettingsDirectory(const SettingsPlaces& places);

// A base directory of the user's, as the XDG base directory rules give it: value (the
// variable's, such as $XDG_DATA_HOME) when it is absolute, else home followed by
// underHome (such as ".local/share"); empty when neither is known. No '/' at the end.
std::string UserBaseDirectory(const std::string& value, const std::string& home,
                              std::string_view underHome);

// The same for the running process: the variable's value and $HOME, read as in
// CurrentPlaces.
std::string CurrentUserBaseDirectory(const char* variable, std::string_view underHome);

// A settings file of the running program; empty when there is no directory for it.
std::string SettingsFilePath(std::string_view name);

// Creates the directory that holds the file at path when it is missing: the user's
// configuration directory is made by the first write, not before. True when there
// is nothing to make or the directory now exists.
bool CreateDirectoryOf(const std::string& path);

}  // namespace settings
