// The main window on a long list: adding a directory, previewing every entry and
// scrolling to the end, timed as a user meets them (offscreen platform).
#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings/settings.h"
#include "ui/app_state.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("corvane-window-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (int i = 0; i < count; ++i) std::ofstream(dir / ("文件_" + std::to_string(i) + ".txt"));

  AppState state;
  state.ConfigPath = (dir / "config.ini").string();
  settings::Settings s;
  settings::SetDefaultSettings(s);
  s.AutoPreview = true;
  settings::SaveSettings(s, state.ConfigPath);
  QtDialogs dialogs;
  MainWindow window(state, dialogs);
  window.show();
  QCoreApplication::processEvents();

  QElapsedTimer timer;
  timer.start();
  window.AddDirectory(QString::fromStdString((dir / "").string()));
  qint64 added = timer.elapsed();
  window.Preview();
  qint64 previewed = timer.elapsed();
  auto* list = window.findChild<QTableView*>(QStringLiteral("显示超级列表框"));
  list->scrollToBottom();
  QCoreApplication::processEvents();
  qint64 scrolled = timer.elapsed();
  std::printf("window, %d entries: add %.3f s, preview all %.3f s, scroll to end %.3f s\n", count,
              added / 1000.0, (previewed - added) / 1000.0, (scrolled - previewed) / 1000.0);
  int rows = list->model()->rowCount();
  std::filesystem::remove_all(dir);
  return rows == count ? 0 : 1;
}
