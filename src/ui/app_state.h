// The program's own state for one run: the rename session and the settings.
// main() creates it before any window and drops it as it returns.
#pragma once

#include <string>

#include "core/session.h"
#include "settings/settings.h"

struct AppState {
  // Where the MP3 tag rule reads tags; the window keeps its code page with the
  // settings.
  core::FileTagReader TagReader;
  core::Session Session{&TagReader};
  settings::Settings Settings;
  // Files beside the program; tests point them into a temporary directory.
  std::string ConfigPath;
  std::string LastDirPath;
  // Where presets are kept (ending with '/'); empty: none can be saved.
  std::string PresetDirectory;
};
