// The main window on a long list, timed as a user meets it (offscreen platform):
// adding a directory until the list can be used, a key typed into a rule's box with
// the automatic preview on (until the shown rows are new, and until every name has
// been weighed for conflicts), deleting a selection, previewing every entry and
// scrolling to the end.
#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "settings/settings.h"
#include "ui/app_state.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

namespace {

// Seconds since the timer started, after the events the last step posted are handled.
double Settled(QElapsedTimer& timer) {
  QCoreApplication::processEvents();
  return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// Waits for the window to finish what it weighs in the background; the seconds it took.
double UntilWeighed(MainWindow& window, QElapsedTimer& timer) {
  while (window.Weighing()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  }
  return Settled(timer);
}

struct KeyFigures {
  double Shown = 0;    // the shown rows carry the new names
  double Weighed = 0;  // every name weighed, the conflict count true
};

// Types text into a rule's box one key at a time; the slowest key's figures.
KeyFigures TypeKeys(MainWindow& window, QLineEdit* box, const QString& text) {
  KeyFigures worst;
  for (QChar c : text) {
    QElapsedTimer timer;
    timer.start();
    QTest::keyClicks(box, QString(c));
    double shown = Settled(timer);
    double weighed = UntilWeighed(window, timer);
    worst.Shown = std::max(worst.Shown, shown);
    worst.Weighed = std::max(worst.Weighed, weighed);
  }
  return worst;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Freed memory kept for reuse, as the program's own main keeps it.
  platform::KeepFreedMemoryForReuse();
  QApplication app(argc, argv);
  int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("corvane-window-bench-" + std::to_string(getpid()));
  // The settings beside the files' directory, not among the files.
  std::filesystem::path dir = base / "files";
  std::filesystem::create_directories(dir);
  for (int i = 0; i < count; ++i) std::ofstream(dir / ("文件_" + std::to_string(i) + ".txt"));
  sync();

  AppState state;
  state.ConfigPath = (base / "config.ini").string();
  settings::Settings s;
  settings::SetDefaultSettings(s);
  s.AutoPreview = true;
  settings::SaveSettings(s, state.ConfigPath);
  QtDialogs dialogs;
  MainWindow window(state, dialogs);
  window.show();
  QCoreApplication::processEvents();
  auto* list = window.findChild<QTableView*>(QStringLiteral("显示超级列表框"));
  auto* prefix = window.findChild<QLineEdit*>(QStringLiteral("文件名前缀编辑框"));

  QElapsedTimer timer;
  timer.start();
  window.AddDirectory(QString::fromStdString((dir / "").string()));
  double added = Settled(timer);
  double addedWeighed = UntilWeighed(window, timer);

  KeyFigures key = TypeKeys(window, prefix, QStringLiteral("ab_"));

  // A thousand rows picked one by one and a quarter of the list in one sweep, then
  // everything.
  QItemSelection some;
  for (int row = 0; row < std::min(2000, count); row += 2) {
    some.select(list->model()->index(row, 0), list->model()->index(row, 0));
  }
  some.select(list->model()->index(count / 2, 0), list->model()->index(count * 3 / 4 - 1, 0));
  list->selectionModel()->select(some, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  int picked = 0;
  for (const QItemSelectionRange& range : list->selectionModel()->selection()) {
    picked += range.height();
  }
  timer.restart();
  QTest::keyClick(list, Qt::Key_Delete);
  double deletedSome = Settled(timer);
  int left = list->model()->rowCount();

  timer.restart();
  window.Preview();
  double previewed = Settled(timer);
  list->scrollToBottom();
  double scrolled = Settled(timer);

  list->selectAll();
  timer.restart();
  QTest::keyClick(list, Qt::Key_Delete);
  double deletedAll = Settled(timer);

  std::printf(
      "window, %d entries: list usable after adding %.3f s (weighed %.3f s); slowest key: "
      "rows shown %.3f s, weighed %.3f s; delete %d rows %.3f s, delete all %.3f s; "
      "preview all %.3f s, scroll to end %.3f s\n",
      count, added, addedWeighed, key.Shown, key.Weighed, count - left, deletedSome, deletedAll,
      previewed, scrolled - previewed);
  // For the benchmark's goals, one figure a line.
  std::printf("figure added %.6f\nfigure key %.6f\nfigure delete %.6f\n", added, key.Shown,
              std::max(deletedSome, deletedAll));
  std::filesystem::remove_all(base);
  bool ok = left == count - picked && list->model()->rowCount() == 0;
  if (!ok) std::fprintf(stderr, "wrong rows: %d left of %d, %d picked\n", left, count, picked);
  return ok ? 0 : 1;
}
