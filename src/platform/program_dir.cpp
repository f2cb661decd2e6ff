/*
 * Finds the running program's directory from the /proc/self/exe link, cut after its last slash and
 * converted to internal text.
 */
#include "platform/program_dir.h"

#include <unistd.h>

#include <optional>

#include "text/encoding.h"

namespace platform {

std::string ProgramDirectory() {
  std::string path(256, '\0');
  while (true) {
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return std::string();
    // A result that fills the whole buffer may have been cut short, so the buffer doubles and
    // readlink runs again.
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      break;
    }
    path.resize(path.size() * 2);
  }
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  std::optional<std::string> dir = text::FromUtf8(path.substr(0, slash + 1));
  return dir ? *dir : std::string();
}

}  // namespace platform
