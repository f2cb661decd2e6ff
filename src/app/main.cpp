// corvane: the window program.
#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/file_manager_actions.h"
#include "platform/file.h"
#include "platform/process.h"
#include "settings/last_directory.h"
#include "settings/settings.h"
#include "settings/settings_location.h"
#include "ui/app_state.h"
#include "ui/dialogs.h"
#include "ui/language.h"
#include "ui/main_window.h"
#include "ui/splash_window.h"
#include "ui/window_helpers.h"

namespace {

// The paths given on the command line (a file manager's "open with" passes them this
// way). They go on as given: the system resolves relative ones and links, as it does
// for a drop.
QStringList StartPaths() {
  QStringList paths;
  for (const QString& arg : QApplication::arguments().mid(1)) {
    if (!arg.isEmpty()) paths << arg;
  }
  return paths;
}

// corvane --install-file-manager-actions: Thunar's and Nautilus' actions in the user's
// home, one line per file manager. Needs no window system.
int InstallActions() {
  bool failed = false;
  for (const app::ActionReport& report : app::InstallFileManagerActions()) {
    const char* outcome = report.Outcome == app::ActionOutcome::Written        ? "written"
                          : report.Outcome == app::ActionOutcome::AlreadyThere ? "already there"
                                                                               : "failed";
    failed = failed || report.Outcome == app::ActionOutcome::Failed;
    std::printf("%s: %s: %s\n", report.FileManager,
                report.Path.empty() ? "(no home directory)" : report.Path.c_str(), outcome);
  }
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--install-file-manager-actions") == 0) {
    return InstallActions();
  }
  platform::IgnoreFileSizeLimitSignal();
  platform::KeepFreedMemoryForReuse();
  // The icon lives in the static ui library, whose resources the linker would drop.
  Q_INIT_RESOURCE(corvane_icon);
  QApplication app(argc, argv);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/corvane.svg")));
  // Lets the desktop match the windows to the desktop entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.corvane.Corvane"));
  UseProgramFont();

  // InitGlobals: the program's state lives until main returns (FreeGlobals).
  auto state = std::make_unique<AppState>();
  state->ConfigPath = settings::ConfigPath();
  state->LastDirPath = settings::LastDirPath();
  state->PresetDirectory = settings::SettingsFilePath("presets/");
  // Every window, Qt's own dialogs included, in the language config.ini names.
  UseLanguage(app, settings::LoadLanguage(state->ConfigPath));
  QtDialogs dialogs;
  std::unique_ptr<MainWindow> mainWindow;
  const QStringList startPaths = StartPaths();

  auto* splash = new SplashWindow(dialogs, [&] {
    mainWindow = std::make_unique<MainWindow>(*state, dialogs);
    mainWindow->show();
    // Once the start-up window has gone (a message must not hold it open): a run
    // that a crash cut short is dealt with before anything else, then the paths
    // given are taken in as a drop onto the new window would take them.
    QTimer::singleShot(0, mainWindow.get(), [&mainWindow, &startPaths] {
      mainWindow->RecoverUnfinishedRuns();
      mainWindow->AddDroppedFiles(startPaths);
    });
  });
  splash->show();
  int status = app.exec();
  mainWindow.reset();  // saves the settings
  return status;
}
