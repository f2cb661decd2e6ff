/*
 * Adds a "Rename with Corvane" menu action for Thunar and Nautilus in the running user's own
 * directories, each starting this program by its absolute path with the selected items.
 * InstallFileManagerActions works out that path once and hands it to InstallThunar and
 * InstallNautilus, which each return an ActionReport. Thunar's action is merged into uca.xml
 * through WithThunarAction, while Nautilus gets a script. Both compare the new text with what is
 * on disk before writing, so a repeated run writes nothing and reports AlreadyThere.
 */
#include "app/file_manager_actions.h"

#include "platform/files.h"
#include "platform/program_dir.h"
#include "settings/settings_location.h"
#include "text/encoding.h"

namespace app {

namespace {

// Marks our action in uca.xml, so that a second install finds it.
constexpr std::string_view kThunarId = "corvane-rename-with-corvane";
constexpr std::string_view kActionName = "Rename with Corvane";

// One word for the shell (Thunar parses its command as the shell would).
std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  // Each single quote closes the quoting, adds an escaped quote and reopens it, so "it's" becomes
  // 'it'\''s'.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Quotes pass through unchanged, since the result only goes into element content.
std::string XmlEscaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string ThunarAction(const std::string& program) {
  std::string action = "<action>\n";
  action += "\t<icon>corvane</icon>\n";
  action += "\t<name>" + std::string(kActionName) + "</name>\n";
  action += "\t<submenu></submenu>\n";
  action += "\t<unique-id>" + std::string(kThunarId) + "</unique-id>\n";
  // The shell quoting comes first, then the XML escaping, so after parsing uca.xml Thunar sees the
  // quoted word; Thunar replaces %F with the selected paths.
  action += "\t<command>" + XmlEscaped(ShellQuoted(program)) + " %F</command>\n";
  action += "\t<description>Open the selected files and folders in Corvane</description>\n";
  action += "\t<range></range>\n";
  action += "\t<patterns>*</patterns>\n";
  // These empty elements let the action appear for every kind of selected item.
  for (const char* kind :
       {"directories", "audio-files", "image-files", "other-files", "text-files", "video-files"}) {
    action += "\t<" + std::string(kind) + "/>\n";
  }
  action += "</action>\n";
  return action;
}

ActionReport Report(const char* fileManager, const std::string& path, ActionOutcome outcome) {
  return {fileManager, text::ToUtf8Lossy(path), outcome};
}

ActionReport InstallThunar(const std::string& program) {
  std::string dir = settings::CurrentUserBaseDirectory("XDG_CONFIG_HOME", ".config");
  // An empty path here is what makes the report read as having no home directory.
  if (dir.empty()) return Report("Thunar", "", ActionOutcome::Failed);
  std::string path = platform::JoinPath(platform::JoinPath(dir, "Thunar"), "uca.xml");
  std::string old;
  // A missing file leaves old empty, so a complete new uca.xml is built; an existing file that
  // cannot be read fails rather than being overwritten.
  if (platform::PathExists(path)) {
    std::optional<std::string> bytes = platform::ReadWholeFile(path);
    if (!bytes) return Report("Thunar", path, ActionOutcome::Failed);
    old = *bytes;
  }
  std::optional<std::string> updated = WithThunarAction(old, program);
  if (!updated) return Report("Thunar", path, ActionOutcome::Failed);
  // Equal text means our unique-id was already in the file.
  if (*updated == old) return Report("Thunar", path, ActionOutcome::AlreadyThere);
  bool written = settings::CreateDirectoryOf(path) && platform::WriteFileReplacing(path, *updated);
  return Report("Thunar", path, written ? ActionOutcome::Written : ActionOutcome::Failed);
}

ActionReport InstallNautilus(const std::string& program) {
  std::string dir = settings::CurrentUserBaseDirectory("XDG_DATA_HOME", ".local/share");
  if (dir.empty()) return Report("Nautilus", "", ActionOutcome::Failed);
  // The script's name is the menu item's text.
  std::string path = platform::JoinPath(dir, "nautilus/scripts/" + std::string(kActionName));
  // Nautilus starts a script in the shown folder with the selected names as arguments.
  std::string script = "#!/bin/sh\n# Opens the selected files and folders in Corvane.\nexec " +
                       ShellQuoted(program) + " \"$@\"\n";
  // A missing or unreadable script gives nullopt, which never equals script, so it is written.
  std::optional<std::string> old = platform::ReadWholeFile(path);
  if (old == script) return Report("Nautilus", path, ActionOutcome::AlreadyThere);
  // The script is made executable only after it was written.
  bool written = settings::CreateDirectoryOf(path) && platform::WriteFileReplacing(path, script) &&
                 platform::MakeExecutable(path);
  return Report("Nautilus", path, written ? ActionOutcome::Written : ActionOutcome::Failed);
}

}  // namespace

std::optional<std::string> WithThunarAction(const std::string& ucaXml, const std::string& program) {
  if (ucaXml.empty()) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n" + ThunarAction(program) +
           "</actions>\n";
  }
  // This is a plain substring search, not an XML parse: a file that holds our id is returned
  // unchanged even if its command points elsewhere.
  if (ucaXml.find("<unique-id>" + std::string(kThunarId) + "</unique-id>") != std::string::npos) {
    return ucaXml;
  }
  // Thunar writes an empty list as <actions/>; a list with actions ends with </actions>.
  std::size_t end = ucaXml.rfind("</actions>");
  if (end != std::string::npos) {
    // Our action goes just before the last closing tag, after any existing actions.
    return ucaXml.substr(0, end) + ThunarAction(program) + ucaXml.substr(end);
  }
  std::size_t empty = ucaXml.rfind("<actions/>");
  if (empty != std::string::npos) {
    // The self-closing tag becomes an opening and closing pair around our action; the 10 skips the
    // characters of "<actions/>".
    return ucaXml.substr(0, empty) + "<actions>\n" + ThunarAction(program) + "</actions>" +
           ucaXml.substr(empty + 10);
  }
  // InstallThunar reports this as Failed and leaves the file untouched.
  return std::nullopt;
}

std::vector<ActionReport> InstallFileManagerActions() {
  std::optional<std::string> program = text::ToUtf8(platform::ProgramDirectory() + "corvane");
  // An empty program directory would leave a bare relative name, so both file managers are
  // reported as failed with no path.
  if (!program || platform::ProgramDirectory().empty()) {
    return {{"Thunar", "", ActionOutcome::Failed}, {"Nautilus", "", ActionOutcome::Failed}};
  }
  return {InstallThunar(*program), InstallNautilus(*program)};
}

}  // namespace app
