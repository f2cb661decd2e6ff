// dir.txt in the settings directory: one GBK line, the directory files were last added
// from, so that the open dialog starts there again after a restart.
#pragma once

#include <string>

namespace settings {

// dir.txt in the settings directory; empty when there is none.
std::string LastDirPath();

// The remembered directory (internal text): the file's first line without its line
// end. Empty when the file is missing, empty or unreadable.
std::string ReadLastDirectory(const std::string& path = LastDirPath());

// Replaces the file with dir followed by CR LF, safely, creating the file's directory
// when it is missing. A directory that cannot be written as one line (it holds CR,
// LF or NUL) is not remembered: false, and the file stays as it was.
bool WriteLastDirectory(const std::string& path, const std::string& dir);

}  // namespace settings
