// "Rename with Corvane" for the file managers that read their actions from the user's
// home only: Thunar (a custom action in uca.xml) and Nautilus (a script). The package
// installs Dolphin's and Nemo's system-wide; these two are written on request, into
// the running user's own directories and nowhere else.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

enum class ActionOutcome { Written, AlreadyThere, Failed };

struct ActionReport {
  const char* FileManager;  // "Thunar", "Nautilus"
  std::string Path;         // UTF-8; empty when the user's directory is unknown
  ActionOutcome Outcome = ActionOutcome::Failed;
};

// Writes both actions for the running user, each starting this program (the running
// one, by its absolute path) with the selected files and folders.
std::vector<ActionReport> InstallFileManagerActions();

// The text of uca.xml with our action added (ucaXml empty: a new file), the same
// text when our action is there already, nullopt when the text is no list of actions.
// program is the program's absolute path in UTF-8.
std::optional<std::string> WithThunarAction(const std::string& ucaXml, const std::string& program);

}  // namespace app
