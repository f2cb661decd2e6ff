// The main window driven as a user would, on real files in a temporary directory.
#include <sys/stat.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QtTest>
#include <fstream>
#include <map>
#include <memory>

#include "core/journal.h"
#include "fake_dialogs.h"
#include "settings/last_directory.h"
#include "support/temp_dir.h"
#include "tags/tag_bytes.h"
#include "toolbar_button.h"
#include "ui/main_window.h"
#include "ui/number_box.h"
#include "ui/qt_text.h"

// Creates the directory and any missing parents, and succeeds if it already exists. QVERIFY
// returns from the enclosing function on failure, so the macro can only be used inside void test
// slots.
#define ASSERT_DIR(path) QVERIFY(QDir().mkpath(QString::fromStdString(path)))

namespace {

// The title that the window and its message boxes are compared against.
const QString kCaption = QStringLiteral("Corvane批量修改文件名工具");

}  // namespace

// Each slot drives one real MainWindow. It starts from Open, which builds fresh directories, a
// config.ini with the chosen settings, and FakeDialogs primed by the slot. After each action the
// slot reads the list model, the status panes, the files on disk, and the dialogs FakeDialogs
// recorded.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TempDir> home_;   // beside the program: config.ini and dir.txt
  std::unique_ptr<TempDir> files_;  // the user's files
  // Handed to MainWindow by reference, so it must outlive window_. Open and cleanup destroy the
  // window before they replace or drop the state.
  std::unique_ptr<AppState> state_;
  // Also handed by reference. A slot sets its Next* answers before an action and afterwards reads
  // what was asked and shown (Messages, Questions, Urls, OpenFilesCalls, LastStartDirectory,
  // LastDirectoryOptions).
  FakeDialogs dialogs_;
  // Destroying it saves the window's settings into the state's config path, as ExitSavesSettings
  // shows. That is why each reset comes first wherever the state or config.ini is about to change.
  std::unique_ptr<MainWindow> window_;

  // Settings go into config.ini before the window is built, and the window starts from that file.
  // So autoPreview, previewCount and legacy are in effect from the first file added. The defaults
  // (auto preview off, count 10, GBK) are what most slots use.
  void Open(bool autoPreview, int previewCount = 10,
            text::LegacyCodePage legacy = text::LegacyCodePage::Gbk) {
    // The old window saves its settings as it goes, through the state it was given.
    window_.reset();
    // New directories on each call. A slot that calls Open twice, such as AddingADirectory, starts
    // its second window on an empty home and an empty file directory.
    home_ = std::make_unique<TempDir>();
    files_ = std::make_unique<TempDir>();
    // Each window keeps the journals of its runs to itself.
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(home_->Path() + "state"));
    state_ = std::make_unique<AppState>();
    state_->ConfigPath = home_->Path() + "config.ini";
    state_->LastDirPath = home_->Path() + "dir.txt";
    settings::Settings s;
    settings::SetDefaultSettings(s);
    s.AutoPreview = autoPreview;
    s.PreviewCount = previewCount;
    s.LegacyCodePage = legacy;
    QVERIFY(settings::SaveSettings(s, state_->ConfigPath));
    // Resetting the fakes drops the messages and questions recorded for the previous window and
    // any answers left unused.
    dialogs_ = FakeDialogs();
    // The window reads config.ini and, on its first add, writes dir.txt at the paths set on the
    // state above.
    window_ = std::make_unique<MainWindow>(*state_, dialogs_);
    // The window must be shown for the focus, tooltip, drag and geometry checks to work.
    window_->show();
  }

  // Adds files of the given bytes through the answered open dialog.
  void AddFilesWith(const std::vector<std::pair<QString, std::string>>& files) {
    QStringList paths;
    for (const auto& [name, bytes] : files) {
      // files_->Path() ends with a separator, so name is appended directly both for writing and
      // for the path the dialog returns.
      files_->Write(name.toStdString(), bytes);
      paths << QString::fromStdString(files_->Path()) + name;
    }
    // The faked open dialog returns these paths the next time the window asks, so AddFiles takes
    // them as a user's choice.
    dialogs_.NextFiles = paths;
    window_->AddFiles();
  }

  // Adds files through the answered open dialog.
  void AddFiles(const QStringList& names) {
    QStringList paths;
    for (const QString& name : names) {
      // Each file holds "data " plus its own name. After a run or an undo, reading a file shows
      // which original it was: for example, "x0.txt" holding "data a.txt".
      files_->Write(name.toStdString(), "data " + name.toStdString());
      paths << QString::fromStdString(files_->Path()) + name;
    }
    dialogs_.NextFiles = paths;
    window_->AddFiles();
  }

  // The list is looked up by object name on every call, so the helpers still work after Open
  // replaces the window.
  QTableView* List() { return window_->findChild<QTableView*>(QStringLiteral("显示超级列表框")); }
  // Columns as the slots use them: 0 is the current name, 1 the new name, 2 the directory (ending
  // in a separator), 3 the mark or outcome.
  QString Cell(int row, int column) {
    return List()->model()->index(row, column).data().toString();
  }
  // Pane 0 counts the files, pane 1 shows progress or a notice, pane 2 shows the auto preview
  // state, and pane 3 counts conflicts.
  QString Pane(int i) {
    return window_->findChild<QLabel*>(QStringLiteral("状态条窗格%1").arg(i))->text();
  }
  QLineEdit* Edit(const char* name) {
    return window_->findChild<QLineEdit*>(QString::fromUtf8(name));
  }
  // Counts the rows whose new-name cell is not empty. This is how the slots tell how many rows a
  // preview filled: for example, 3 of 25 when PreviewCount is 3.
  int FilledNewNames() {
    int filled = 0;
    for (int r = 0; r < List()->model()->rowCount(); ++r) filled += !Cell(r, 1).isEmpty();
    return filled;
  }

  // Shows the window and puts the keyboard focus on widget, as a click would.
  void FocusOn(QWidget* widget) {
    // A widget only reports focus while its window is active, so the window is activated and
    // awaited before focus is set. QTRY_VERIFY then polls until the focus has arrived.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    widget->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(widget->hasFocus());
  }

  // Drag events as the system delivers them to the widget under the mouse.
  struct Drag {
    // True only if both the enter and the move events were accepted. A refused drag is one the
    // widget would never let drop.
    bool Entered;
    // The action the enter handler chose from those offered. It is read back as Qt::IgnoreAction
    // when nothing was taken.
    Qt::DropAction Action;
  };
  // Sends the enter, move and drop events in order, synchronously, to the centre of target. All
  // three share the same mime data and offered actions, so each handler sees what a real drag
  // would bring.
  Drag DragAndDrop(QWidget* target, const QMimeData& mime, Qt::DropActions offered) {
    const QPointF at = QPointF(target->rect().center());
    QDragEnterEvent enter(at.toPoint(), offered, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at.toPoint(), offered, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, offered, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return {enter.isAccepted() && move.isAccepted(), enter.dropAction()};
  }

 private slots:
  void cleanup() {
    // The window goes first because it holds a reference to the state, and its destruction saves
    // settings through it.
    window_.reset();
    state_.reset();
  }

  void StateAfterCreation() {
    Open(false);
    QCOMPARE(window_->windowTitle(), kCaption);
    for (int button :
         {MainWindow::kUndoButton, MainWindow::kPreviewButton, MainWindow::kRenameButton}) {
      // With an empty list, undo, preview and rename start disabled, while adding files is
      // possible at once.
      QVERIFY(!ToolbarButton(*window_, button)->isEnabled());
    }
    QVERIFY(ToolbarButton(*window_, MainWindow::kAddFilesButton)->isEnabled());
    QCOMPARE(ToolbarButton(*window_, MainWindow::kRenameButton)->toolTip(),
             QStringLiteral("开始命名 (Ctrl+R)"));
    QCOMPARE(ToolbarButton(*window_, MainWindow::kUndoButton)->toolTip(),
             QStringLiteral("撤消 (Ctrl+Z)"));
    QCOMPARE(ToolbarButton(*window_, MainWindow::kPreviewButton)->toolTip(),
             QStringLiteral("预览"));
    QCOMPARE(window_->findChild<QTabWidget*>(QStringLiteral("选择夹"))->currentIndex(), 0);
    // The new-extension box starts disabled, while the prefix box is ready for typing.
    QVERIFY(!Edit("新扩展名编辑框")->isEnabled());
    QVERIFY(Edit("文件名前缀编辑框")->isEnabled());
    QCOMPARE(Pane(0), QStringLiteral("0个文件"));
    QCOMPARE(Pane(1), QStringLiteral("进度"));
    QCOMPARE(Pane(2), QStringLiteral("自动预览－关"));
    QCOMPARE(List()->model()->headerData(4, Qt::Horizontal).toString(),
             QStringLiteral("MP3标签状态"));
    QCOMPARE(List()->columnWidth(2), 200);
  }

  void AddingFilesWritesDirTxtAndEnablesCommands() {
    Open(false);
    QVERIFY(!home_->Exists("dir.txt"));
    // The tester is parented to the window and dies with it. Until then it checks every signal and
    // change the list model makes during this slot, and reports breaches as test failures.
    new QAbstractItemModelTester(
        List()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest, window_.get());
    // A name with a semicolon and non-ASCII characters must come through as one entry, unsplit.
    AddFiles({QStringLiteral("a.txt"), QStringLiteral("中文;名.txt")});
    QCOMPARE(List()->model()->rowCount(), 2);
    QCOMPARE(Cell(1, 0), QStringLiteral("中文;名.txt"));
    QCOMPARE(Cell(1, 2), QString::fromStdString(files_->Path()));
    QCOMPARE(Pane(0), QStringLiteral("2个文件"));
    QVERIFY(ToolbarButton(*window_, MainWindow::kPreviewButton)->isEnabled());
    QVERIFY(ToolbarButton(*window_, MainWindow::kRenameButton)->isEnabled());
    // dir.txt is only written by the first add. It then holds the chosen files' directory followed
    // by CRLF.
    QCOMPARE(home_->Read("dir.txt"), files_->Path() + "\r\n");
    // The next dialog starts there; a cancelled one changes nothing.
    dialogs_.NextFiles.clear();
    window_->AddFiles();
    QCOMPARE(dialogs_.LastStartDirectory, QString::fromStdString(files_->Path()));
    QCOMPARE(List()->model()->rowCount(), 2);
  }

  void TypingAPrefixPreviewsWhenAutomatic() {
    Open(true);
    AddFiles({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
    // With automatic preview on, the default rule numbers from 0 and keeps the extension: "a.jpg"
    // becomes "0.jpg" before anything is typed.
    QCOMPARE(Cell(0, 1), QStringLiteral("0.jpg"));
    // keyClicks sends one key at a time, and each edit previews again. After "IMG_", row 1 shows
    // "IMG_1.jpg".
    QTest::keyClicks(Edit("文件名前缀编辑框"), QStringLiteral("IMG_"));
    QCOMPARE(Cell(0, 1), QStringLiteral("IMG_0.jpg"));
    QCOMPARE(Cell(1, 1), QStringLiteral("IMG_1.jpg"));
    QCOMPARE(Pane(2), QStringLiteral("自动预览－开"));
  }

  void PreviewButtonShowsNamesWhenAutomaticPreviewIsOff() {
    Open(false);
    AddFiles({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
    QTest::keyClicks(Edit("文件名前缀编辑框"), QStringLiteral("x"));
    // With automatic preview off, typing leaves the new-name column empty.
    QCOMPARE(Cell(0, 1), QString());
    window_->DispatchToolbar(MainWindow::kPreviewButton);
    QCOMPARE(Cell(0, 1), QStringLiteral("x0.jpg"));
    QCOMPARE(Cell(1, 1), QStringLiteral("x1.jpg"));
    // The list menu's preview action shows the same names as the toolbar button. The menu is
    // prepared first because its actions are only enabled or disabled then.
    window_->PrepareListMenu();
    window_->MenuAction(QStringLiteral("预览菜单"))->trigger();
    QCOMPARE(Cell(1, 1), QStringLiteral("x1.jpg"));
  }

  void ConflictsAreMarkedBeforeTheRun() {
    Open(true);
    AddFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("한😀.txt")});
    // "x0.txt" is created after the files were added, so the conflict comes from the disk and not
    // from the list.
    files_->Write("x0.txt", "in the way");
    QTest::keyClicks(Edit("文件名前缀编辑框"), QStringLiteral("x"));
    // Row 0 would become "x0.txt", which exists, so it gets the "文件已存在" mark with an icon. Row 1's
    // "x1.txt" is free, and pane 3 counts 1.
    QCOMPARE(Cell(0, 3), QStringLiteral("文件已存在"));
    QVERIFY(!List()->model()->index(0, 3).data(Qt::DecorationRole).isNull());
    QCOMPARE(Cell(1, 3), QString());
    QCOMPARE(Pane(3), QStringLiteral("1个冲突"));
    // Every entry the same name: the first keeps it, the others are duplicates.
    Edit("文件名位数调节编辑框")->setText(QStringLiteral("0"));
    Edit("增量编辑框")->setText(QStringLiteral("0"));
    Edit("文件名前缀编辑框")->setText(QStringLiteral("同"));
    QCOMPARE(Cell(0, 1), QStringLiteral("同0.txt"));
    QCOMPARE(Cell(0, 3), QString());
    // Row 0 keeps "同0.txt". Rows 1 and 2 are marked "重名", which makes 2 conflicts in pane 3.
    QCOMPARE(Cell(1, 3), QStringLiteral("重名"));
    QCOMPARE(Cell(2, 3), QStringLiteral("重名"));
    QCOMPARE(Pane(3), QStringLiteral("2个冲突"));
    // A prefix holding a separator gives a name that cannot exist in one directory, so row 2 is
    // marked "名称无效".
    Edit("文件名前缀编辑框")->setText(QStringLiteral("a/"));
    QCOMPARE(Cell(2, 3), QStringLiteral("名称无效"));
    // The run clears the marks and shows its outcomes.
    Edit("文件名前缀编辑框")->setText(QStringLiteral("y"));
    // With an increment of 1 and prefix "y", the names become y0, y1 and y2. None exists on disk,
    // so the run succeeds for every row.
    Edit("增量编辑框")->setText(QStringLiteral("1"));
    ToolbarButton(*window_, MainWindow::kRenameButton)->trigger();
    QCOMPARE(Cell(2, 3), QStringLiteral("更名成功"));
    QCOMPARE(Cell(2, 1), QStringLiteral("y2.txt"));
    // After the run, pane 3's conflict count is cleared.
    QCOMPARE(Pane(3), QString());
  }

  // With automatic preview off, the names and marks the preview button showed go as
  // soon as the list changes: a run gives the names the list shows, or it shows none.
  void NoStalePreviewAfterRemovingARow() {
    Open(false);
    AddFiles({QStringLiteral("1.txt"), QStringLiteral("2.txt"), QStringLiteral("3.txt"),
              QStringLiteral("4.txt"), QStringLiteral("5.txt")});
    files_->Write("14.txt", "in the way");
    // The start number box is focused and its contents selected, so "10" replaces the current
    // value instead of being appended to it.
    NumberBox* start = window_->findChild<NumberBox*>(QStringLiteral("起始量编辑框"));
    FocusOn(start);
    start->selectAll();
    QTest::keyClicks(start, QStringLiteral("10"));
    window_->DispatchToolbar(MainWindow::kPreviewButton);
    // The 5 files get 10 to 14. The fifth file's "14.txt" is the one that exists on disk, so that
    // row alone is marked.
    QCOMPARE(Cell(4, 1), QStringLiteral("14.txt"));
    QCOMPARE(Cell(4, 3), QStringLiteral("文件已存在"));
    QCOMPARE(Pane(3), QStringLiteral("1个冲突"));

    FocusOn(List());
    List()->selectRow(0);
    // Removing row 0 changes the list. Every preview name and mark goes, so a run now would not
    // use names computed for the old row order.
    QTest::keyClick(List(), Qt::Key_Delete);
    QCOMPARE(List()->model()->rowCount(), 4);
    QCOMPARE(FilledNewNames(), 0);
    for (int row = 0; row < 4; ++row) QCOMPARE(Cell(row, 3), QString());
    QCOMPARE(Pane(3), QString());

    window_->DispatchToolbar(MainWindow::kPreviewButton);
    QCOMPARE(Cell(3, 0), QStringLiteral("5.txt"));
    // After the new preview, the 4 remaining rows are numbered 10 to 13. "5.txt" now gets
    // "13.txt", which is free, so it carries no mark.
    QCOMPARE(Cell(3, 1), QStringLiteral("13.txt"));
    QCOMPARE(Cell(3, 3), QString());
    FocusOn(List());
    // Ctrl+R in the list runs the rename. "14.txt" still holds its own contents, proving that the
    // run used the fresh names shown in the list.
    QTest::keyClick(List(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(files_->Read("13.txt"), std::string("data 5.txt"));
    QCOMPARE(files_->Read("14.txt"), std::string("in the way"));
    QCOMPARE(Cell(3, 0), QStringLiteral("13.txt"));
  }

  // Adding files changes the list too.
  void NoStalePreviewAfterAddingOrARuleChange() {
    Open(false);
    AddFiles({QStringLiteral("a.txt"), QStringLiteral("中文.mp3"), QStringLiteral("한😀.txt")});
    window_->DispatchToolbar(MainWindow::kPreviewButton);
    QCOMPARE(FilledNewNames(), 3);
    // Adding "b.txt" empties the 3 names filled by the preview.
    AddFiles({QStringLiteral("b.txt")});
    QCOMPARE(FilledNewNames(), 0);
    window_->DispatchToolbar(MainWindow::kPreviewButton);
    QCOMPARE(FilledNewNames(), 4);
    // A change of the rule too: the names shown were the old rule's.
    QTest::keyClicks(Edit("文件名前缀编辑框"), QStringLiteral("x"));
    QCOMPARE(FilledNewNames(), 0);
  }

  // Paths that could not be added are said in one message for all of them.
  void LeftOutPathsInOneMessage() {
    Open(false);
    files_->Write("a.txt");
    // The byte in this file name is not valid UTF-8, so this is the entry that is rejected for its
    // name.
    files_->Write("bad\xFF.txt");
    const QString base = QString::fromStdString(files_->Path());
    // The directory itself brings in "a.txt", and the file with the invalid name is left out. The
    // two missing paths are also left out. That leaves 1 row.
    window_->AddDroppedFiles(
        {base, base + QStringLiteral("没有.txt"), base + QStringLiteral("gone")});
    QCOMPARE(List()->model()->rowCount(), 1);
    QCOMPARE(dialogs_.Messages.size(), 1);
    const QStringList lines = dialogs_.Messages[0].Text.split(QLatin1Char('\n'));
    // One line per left-out path. The missing paths come first, in drop order, and the name that
    // is not UTF-8 comes last, shown with its byte escaped.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0],
             QStringLiteral("未加入列表：") + base + QStringLiteral("没有.txt（不存在）"));
    QCOMPARE(lines[1], QStringLiteral("未加入列表：") + base + QStringLiteral("gone（不存在）"));
    QCOMPARE(lines[2], QStringLiteral("未加入列表：") + base +
                           QStringLiteral("bad\\xFF.txt（名称不是有效的 UTF-8 文本）"));
    QCOMPARE(dialogs_.Messages[0].Title, kCaption);
    QCOMPARE(dialogs_.Messages[0].Icon, QMessageBox::Warning);
    // Everything taken: nothing to say.
    window_->AddDroppedFiles({base + QStringLiteral("a.txt")});
    QCOMPARE(dialogs_.Messages.size(), 1);
  }

  void PreviewButtonFillsEveryRowThenCountAgain() {
    Open(true, 3);
    QStringList names;
    for (int i = 0; i < 25; ++i) names << QStringLiteral("f%1.txt").arg(i);
    AddFiles(names);
    // PreviewCount 3 limits the automatic preview to the first 3 of the 25 rows.
    QCOMPARE(FilledNewNames(), 3);
    ToolbarButton(*window_, MainWindow::kPreviewButton)->trigger();
    // The preview button fills every row, whatever the count, and afterwards leaves pane 1 empty.
    QCOMPARE(FilledNewNames(), 25);
    QCOMPARE(Pane(1), QString());
    QTest::keyClicks(Edit("文件名编辑框"), QStringLiteral("n"));
    // An edit returns to the automatic preview, which fills 3 rows again.
    QCOMPARE(FilledNewNames(), 3);
  }

  void RenameRunAndUndoOnDisk() {
    Open(true);
    AddFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")});
    // This makes "b.txt"'s new name "x1.txt" taken, so of the 3 files, a and c are renamed and b
    // fails.
    files_->Write("x1.txt", "in the way");
    QTest::keyClicks(Edit("文件名前缀编辑框"), QStringLiteral("x"));
    ToolbarButton(*window_, MainWindow::kRenameButton)->trigger();
    QCOMPARE(dialogs_.Messages.size(), 1);
    QCOMPARE(dialogs_.Messages[0].Text,
             QStringLiteral("文件总数：3 个文件\r\n\r\n2 个文件更名成功！\r\n1 个文件更名失败！"));
    QCOMPARE(dialogs_.Messages[0].Title, kCaption);
    QCOMPARE(dialogs_.Messages[0].Icon, QMessageBox::Warning);
    QVERIFY(files_->Exists("x0.txt"));
    QCOMPARE(files_->Read("x1.txt"), std::string("in the way"));
    QCOMPARE(Cell(0, 0), QStringLiteral("x0.txt"));
    // Row 0 now shows its new name. The failed row is marked "更名失败", while row 0's success carries
    // an icon.
    QCOMPARE(Cell(1, 3), QStringLiteral("更名失败"));
    QVERIFY(!List()->model()->index(0, 3).data(Qt::DecorationRole).isNull());
    QCOMPARE(Pane(1), QString());
    QVERIFY(ToolbarButton(*window_, MainWindow::kUndoButton)->isEnabled());

    // Declining the undo changes nothing and shows nothing more.
    dialogs_.NextAnswer = false;
    ToolbarButton(*window_, MainWindow::kUndoButton)->trigger();
    QCOMPARE(dialogs_.Questions.size(), 1);
    QCOMPARE(dialogs_.Questions[0].Text, QStringLiteral("是否真的撤消上一次操作？"));
    QCOMPARE(dialogs_.Questions[0].Title, QStringLiteral("询问："));
    QCOMPARE(dialogs_.Messages.size(), 1);
    QVERIFY(files_->Exists("x0.txt"));

    dialogs_.NextAnswer = true;
    ToolbarButton(*window_, MainWindow::kUndoButton)->trigger();
    QCOMPARE(dialogs_.Messages.size(), 2);
    // Every file the run moved came back; the one it never moved is no failure.
    QCOMPARE(dialogs_.Messages[1].Text, QStringLiteral("上一次的操作已经成功撤消！"));
    QCOMPARE(dialogs_.Messages[1].Icon, QMessageBox::Information);
    // "b.txt" was never moved, so the undo gives it no mark and does not count it as a failure.
    // Rows 0 and 2 come back and are marked "撤消成功".
    QCOMPARE(Cell(1, 3), QString());
    QCOMPARE(files_->Read("a.txt"), std::string("data a.txt"));
    QCOMPARE(files_->Read("c.txt"), std::string("data c.txt"));
    QCOMPARE(Cell(2, 3), QStringLiteral("撤消成功"));
    // After one undo, the button is disabled until the next run.
    QVERIFY(!ToolbarButton(*window_, MainWindow::kUndoButton)->isEnabled());
  }

  void AllRenamedGivesTheShortMessage() {
    Open(false);
    AddFiles({QStringLiteral("a.txt")});
    // A run with no failures, even with automatic preview off, gives the short message with the
    // Information icon. The default rule renames "a.txt" to "0.txt".
    window_->DispatchToolbar(MainWindow::kRenameButton);
    QCOMPARE(dialogs_.Messages.size(), 1);
    QCOMPARE(dialogs_.Messages[0].Text, QStringLiteral("文件更名完毕！"));
    QCOMPARE(dialogs_.Messages[0].Icon, QMessageBox::Information);
    QVERIFY(files_->Exists("0.txt"));
  }

  void ContextMenuStates() {
    Open(false);
    // The menu's actions are enabled or disabled only when PrepareListMenu runs. Each check below
    // follows a fresh call after the list or selection has changed.
    QMenu* menu = window_->PrepareListMenu();
    auto enabled = [&](const char* name) {
      return window_->MenuAction(QString::fromUtf8(name))->isEnabled();
    };
    QVERIFY(enabled("添加整个目录菜单"));
    QVERIFY(enabled("加入文件菜单"));
    for (const char* name : {"预览菜单", "删除选择的项目菜单", "清空列表菜单", "全选菜单"}) {
      // With an empty list, only the two ways of adding are enabled. The name is passed to the
      // check so that a failure says which action was wrong.
      QVERIFY2(!enabled(name), name);
    }
    AddFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    List()->clearSelection();
    window_->PrepareListMenu();
    QVERIFY(enabled("预览菜单"));
    QVERIFY(enabled("清空列表菜单"));
    // Rows exist but none is selected, so preview and clear are enabled, but the delete actions
    // are not.
    QVERIFY(!enabled("删除选择的项目菜单"));
    QVERIFY(!enabled("删除无MP3标签项目菜单"));
    List()->selectRow(1);
    window_->PrepareListMenu();
    QVERIFY(enabled("删除选择的项目菜单"));
    QVERIFY(menu->actions().size() > 10);
  }

  void DeleteKeyAndClear() {
    Open(false);
    AddFiles({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    List()->setFocus();
    List()->selectRow(1);
    // Shift+Delete also removes the selected entry from the list. Row 1 held "c" before, and now
    // "c" moves up.
    QTest::keyClick(List(), Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(List()->model()->rowCount(), 2);
    QCOMPARE(Cell(1, 0), QStringLiteral("c"));
    QCOMPARE(Pane(0), QStringLiteral("2个文件"));
    QVERIFY2(files_->Exists("b"), "removing an entry leaves its file alone");
    // Clearing the list is triggered without preparing the menu. Afterwards rename is disabled
    // again, as it was after creation.
    window_->MenuAction(QStringLiteral("清空列表菜单"))->trigger();
    QCOMPARE(List()->model()->rowCount(), 0);
    QVERIFY(!ToolbarButton(*window_, MainWindow::kRenameButton)->isEnabled());
  }

  void AddingADirectory() {
    Open(false);
    files_->Write(".hidden");
    files_->Write("b.txt");
    dialogs_.NextDirectory = QString::fromStdString(files_->Path());
    window_->DispatchToolbar(MainWindow::kAddDirectoryButton);
    // Both files are listed, so a name starting with a dot is not skipped.
    QCOMPARE(List()->model()->rowCount(), 2);
    // An empty directory still enables preview and rename.
    TempDir empty;
    Open(false);
    dialogs_.NextDirectory = QString::fromStdString(empty.Path());
    window_->DispatchToolbar(MainWindow::kAddDirectoryButton);
    QCOMPARE(List()->model()->rowCount(), 0);
    // Adding a directory enables rename even when the directory adds no rows.
    QVERIFY(ToolbarButton(*window_, MainWindow::kRenameButton)->isEnabled());
  }

  // The folder dialog's check boxes: subfolders' files and the folders themselves
  // come into the list, one run renames them all, the undo brings the tree back, and
  // the choices are shown again next time and kept in config.ini.
  void AddingADirectoryWithSubfoldersAndFolders() {
    Open(false);
    files_->MakeFolder("相册");
    files_->MakeFolder("한");
    files_->Write("a.txt", "a");
    files_->Write("相册/1.jpg", "1");
    files_->Write("한/😀.txt", "😀");
    const std::map<std::string, std::string> before = files_->Tree();
    const QString base = QString::fromStdString(files_->Path());
    dialogs_.NextDirectory = base;
    // The faked folder dialog answers with both check boxes on: subfolders and the folders
    // themselves.
    dialogs_.NextDirectoryOptions = DirectoryOptions{true, true};
    window_->DispatchToolbar(MainWindow::kAddDirectoryButton);
    // The dialog was offered both choices off, which is what the default settings from Open give.
    QVERIFY(!dialogs_.LastDirectoryOptions.Subfolders && !dialogs_.LastDirectoryOptions.Folders);
    QCOMPARE(List()->model()->rowCount(), 5);
    // The expected order is top-level files, then the folders, then the subfolders' files. Each
    // row's directory column shows where the entry lives.
    const QStringList names = {"a.txt", "한", "相册", "😀.txt", "1.jpg"};
    const QStringList paths = {base, base, base, base + "한/", base + "相册/"};
    for (int row = 0; row < 5; ++row) {
      QCOMPARE(Cell(row, 0), names[row]);
      QCOMPARE(Cell(row, 2), paths[row]);
      // Folders carry an icon beside their names, files none.
      const bool folder = row == 1 || row == 2;
      QCOMPARE(List()->model()->index(row, 0).data(Qt::DecorationRole).isNull(), !folder);
    }

    // Numbered from 0: a folder's name has no extension to keep.
    ToolbarButton(*window_, MainWindow::kRenameButton)->trigger();
    QCOMPARE(dialogs_.Messages.size(), 1);
    QCOMPARE(dialogs_.Messages[0].Text, QStringLiteral("文件更名完毕！"));
    // Numbered in list order from 0: a.txt becomes 0.txt, 한 becomes 1, 相册 becomes 2, and the files
    // inside them become 3.txt and 4.jpg. Tree marks folders with "/" as their contents.
    QCOMPARE(files_->Tree(),
             (std::map<std::string, std::string>{
                 {"0.txt", "a"}, {"1", "/"}, {"1/3.txt", "😀"}, {"2", "/"}, {"2/4.jpg", "1"}}));
    // Renaming a folder also moves the rows inside it: row 3's directory follows "한" to "1/".
    QCOMPARE(Cell(3, 2), base + "1/");
    QCOMPARE(Cell(4, 0), QStringLiteral("4.jpg"));
    dialogs_.NextAnswer = true;
    ToolbarButton(*window_, MainWindow::kUndoButton)->trigger();
    QCOMPARE(dialogs_.Messages.size(), 2);
    QCOMPARE(dialogs_.Messages[1].Text, QStringLiteral("上一次的操作已经成功撤消！"));
    // The undo restores every name, folders included. Row 4's directory goes back to the old
    // folder name.
    QCOMPARE(files_->Tree(), before);
    QCOMPARE(Cell(4, 2), base + "相册/");

    // With no options answer set, the dialog is offered the choices from the last time: both on.
    dialogs_.NextDirectoryOptions.reset();
    window_->DispatchToolbar(MainWindow::kAddDirectoryButton);
    QVERIFY(dialogs_.LastDirectoryOptions.Subfolders && dialogs_.LastDirectoryOptions.Folders);
    // close saves the settings, so the check-box choices are read back from config.ini.
    QVERIFY(window_->close());
    settings::Settings s;
    settings::LoadSettings(s, state_->ConfigPath);
    QVERIFY(s.IncludeSubfolders);
    QVERIFY(s.IncludeFolders);
  }

  void DroppedFilesThenDirectories() {
    Open(false);
    files_->Write("c.mp3");
    ASSERT_DIR(files_->Path() + "live");
    files_->Write("live/x.mp3");
    files_->Write("live/y.mp3");
    ASSERT_DIR(files_->Path() + "live/deeper");
    files_->Write("live/deeper/z.mp3");
    TempDir elsewhere;
    elsewhere.Write("d.mp3");
    const QString base = QString::fromStdString(files_->Path());
    // The dropped order is a directory, a file, a file from elsewhere and a missing path.
    window_->AddDroppedFiles({base + "live", base + "c.mp3",
                              QString::fromStdString(elsewhere.Path()) + "d.mp3",
                              base + "missing.mp3"});
    // Four rows: the files come first in drop order, then the contents of "live". "deeper/z.mp3"
    // stays out, because the default settings include no subfolders, and the missing path is left
    // out.
    QCOMPARE(List()->model()->rowCount(), 4);
    QCOMPARE(Cell(0, 0), QStringLiteral("c.mp3"));
    QCOMPARE(Cell(0, 2), base);
    // A file from another directory keeps its own directory.
    QCOMPARE(Cell(1, 0), QStringLiteral("d.mp3"));
    QCOMPARE(Cell(1, 2), QString::fromStdString(elsewhere.Path()));
    QCOMPARE(Cell(2, 2), base + "live/");
    // Files within a directory come in no fixed order, so they are sorted before comparing.
    QStringList inLive = {Cell(2, 0), Cell(3, 0)};
    inLive.sort();
    QCOMPARE(inLive, QStringList({"x.mp3", "y.mp3"}));

    // The same files again, by their directory, a path with "..", and a link to the
    // directory: one file is one entry, and the status bar says how many were listed.
    QFile::link(base + "live", base + "link");
    window_->AddDroppedFiles({base + "live/../c.mp3", base + "link", base + "live/x.mp3"});
    // c.mp3 by its ".." path, x and y through the link, and x by its own path are all already
    // listed, so the count stays at 4.
    QCOMPARE(List()->model()->rowCount(), 4);
    auto* pane = window_->findChild<QLabel*>(QStringLiteral("状态条窗格1"));
    QVERIFY(pane);
    // Each path that is already present counts once: 1 for c, 2 through the link and 1 for x gives
    // 4, even though x is counted twice.
    QCOMPARE(pane->text(), QStringLiteral("4个文件已在列表中"));
  }

  void HundredThousandRows() {
    // How long this takes is measured in bench/; here only what it shows.
    Open(true);
    constexpr int kCount = 100000;
    for (int i = 0; i < kCount; ++i) {
      // Each temporary ofstream creates an empty file and closes it at the end of its own
      // statement.
      std::ofstream(files_->Path() + "f" + std::to_string(i) + ".txt");
    }
    dialogs_.NextDirectory = QString::fromStdString(files_->Path());
    window_->DispatchToolbar(MainWindow::kAddDirectoryButton);
    // Automatic preview is on, but only the button fills every row, as
    // PreviewButtonFillsEveryRowThenCountAgain shows.
    window_->DispatchToolbar(MainWindow::kPreviewButton);
    List()->scrollToBottom();
    // Scrolling to the bottom and processing events makes the view lay out and ask for the last
    // rows.
    QCoreApplication::processEvents();
    QCOMPARE(List()->model()->rowCount(), kCount);
    QVERIFY(!Cell(kCount - 1, 1).isEmpty());
    QCOMPARE(Pane(0), QStringLiteral("100000个文件"));
    // A long count is shown whole, not cut off by the pane.
    auto* pane = window_->findChild<QLabel*>(QStringLiteral("状态条窗格0"));
    // The pane must be wide enough for the whole text, measured in the pane's own font.
    QVERIFY(pane->fontMetrics().horizontalAdvance(pane->text()) <= pane->contentsRect().width());
  }

  void LayoutFillsTheClientArea() {
    Open(false);
    auto* panel = window_->findChild<QTabWidget*>(QStringLiteral("选择夹"));
    QWidget* client = window_->centralWidget();
    auto fills = [&] {
      // The tab panel is 130 pixels tall at the top. The list starts one pixel below it, at 131,
      // and takes the rest of the client area's width and height.
      return panel->geometry() == QRect(0, 0, client->width(), 130) &&
             List()->geometry() == QRect(0, 131, client->width(), client->height() - 131);
    };
    QVERIFY(fills());
    window_->resize(800, 500);
    // The resize may take effect asynchronously, so QTRY_COMPARE waits for it.
    QTRY_COMPARE(window_->width(), 800);
    QVERIFY(fills());
    QCOMPARE(panel->width(), 800);
    // Too small in one direction: only that one is corrected.
    window_->resize(700, 200);
    QTRY_COMPARE(window_->width(), 700);
    // A width of 700 is accepted, but a height of 200 is raised to 378.
    QCOMPARE(window_->height(), 378);
    QVERIFY(fills());
    window_->resize(300, 200);
    // Both directions are too small, so the window takes its minimum of 598 by 378, the same size
    // it opens at.
    QTRY_COMPARE(window_->size(), QSize(598, 378));
    QVERIFY(fills());
  }

  void ShortcutsReachCommandsFromEditBoxes() {
    Open(false);
    // Ctrl+F below opens the file dialog, which then answers as cancelled, so no files are added.
    dialogs_.NextFiles.clear();
    QLineEdit* prefix = Edit("文件名前缀编辑框");
    FocusOn(prefix);
    QTest::keyClick(prefix, Qt::Key_F1);
    // F1 goes to the dialogs fake as a URL to open, even while an edit box holds the focus.
    QCOMPARE(dialogs_.Urls.size(), 1);
    QVERIFY(dialogs_.Urls[0].path() == QStringLiteral("/post/11.html"));
    QTest::keyClick(prefix, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(dialogs_.OpenFilesCalls, 1);
    // Ctrl+X cuts the selected text of an edit box.
    prefix->setText(QStringLiteral("ab中😀"));
    QTest::keyClick(prefix, Qt::Key_End);
    // End and then two Shift+Left presses select the last two characters, "中😀". "😀" takes two
    // UTF-16 units but is passed by a single keypress.
    QTest::keyClick(prefix, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(prefix, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(prefix, Qt::Key_X, Qt::ControlModifier);
    QVERIFY(window_->isVisible());
    QCOMPARE(prefix->text(), QStringLiteral("ab"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("中😀"));
    // With nothing selected it is the exit key, in the box as anywhere.
    QTest::keyClick(prefix, Qt::Key_X, Qt::ControlModifier);
    QVERIFY(!window_->isVisible());
  }

  void CtrlXOverAReadOnlySelectionKeepsTheWindow() {
    Open(false);
    // Page 4 holds the MP3 rule. Typing "#1-#2" fills the read-only reference box with the example
    // name checked at the end.
    window_->findChild<QTabWidget*>(QStringLiteral("选择夹"))->setCurrentIndex(4);
    QTest::keyClicks(Edit("MP3命名规则编辑框"), QStringLiteral("#1-#2"));
    QLineEdit* reference = Edit("参照编辑框");
    FocusOn(reference);
    QTest::keyClick(reference, Qt::Key_Home);
    QTest::keyClick(reference, Qt::Key_End, Qt::ShiftModifier);
    QVERIFY(reference->hasSelectedText());
    // The reference box cannot be cut, and the selection keeps Ctrl+X from acting as the exit key.
    QTest::keyClick(reference, Qt::Key_X, Qt::ControlModifier);
    QVERIFY(window_->isVisible());
    QCOMPARE(reference->text(), QStringLiteral("艺术家-歌曲名"));
  }

  void TabLeavesTheListInOneStep() {
    Open(false);
    AddFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")});
    FocusOn(List());
    List()->selectRow(1);
    // A single Tab press moves the focus out of the list, and the selection stays on row 1 alone.
    QTest::keyClick(List(), Qt::Key_Tab);
    QVERIFY(!List()->hasFocus());
    const QModelIndexList rows = List()->selectionModel()->selectedRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].row(), 1);
  }

  void RenameAndUndoKeysFollowTheButtons() {
    Open(true);
    FocusOn(List());
    // Disabled buttons: the keys do nothing.
    QTest::keyClick(List(), Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(List(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(dialogs_.Messages.isEmpty());
    QVERIFY(dialogs_.Questions.isEmpty());

    AddFiles({QStringLiteral("a.txt"), QStringLiteral("한😀.txt")});
    QTest::keyClick(List(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(dialogs_.Messages.size(), 1);
    QCOMPARE(dialogs_.Messages[0].Text, QStringLiteral("文件更名完毕！"));
    // With automatic preview on, "a.txt" becomes "0.txt" and "한😀.txt" becomes "1.txt".
    QVERIFY(files_->Exists("1.txt"));

    // In an edit box Ctrl+Z undoes the typing, not the run.
    QLineEdit* suffix = Edit("文件名后缀编辑框");
    FocusOn(suffix);
    QTest::keyClicks(suffix, QStringLiteral("x"));
    // The edit box takes Ctrl+Z as its own undo, removing the typed "x". No undo question is
    // asked.
    QTest::keyClick(suffix, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(suffix->text(), QString());
    QVERIFY(dialogs_.Questions.isEmpty());
    QVERIFY(files_->Exists("1.txt"));

    FocusOn(List());
    // In the list, Ctrl+Z asks the undo question, and "한😀.txt" comes back. The answer used is the
    // one FakeDialogs holds after Open reset it.
    QTest::keyClick(List(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(dialogs_.Questions.size(), 1);
    QVERIFY(files_->Exists("한😀.txt"));
    QVERIFY(!ToolbarButton(*window_, MainWindow::kUndoButton)->isEnabled());
    // The undo button is disabled now, so the key asks nothing more.
    QTest::keyClick(List(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(dialogs_.Questions.size(), 1);
  }

  void DropsOnEditBoxesAddFiles_data() {
    QTest::addColumn<QString>("target");
    // The offered and taken actions are stored as ints, so they can be carried as test data
    // columns.
    QTest::addColumn<int>("offered");
    QTest::addColumn<int>("taken");
    const int copyOrMove = Qt::CopyAction | Qt::MoveAction;
    // An empty target means the list's viewport, the widget that receives drops over the rows.
    QTest::newRow("list") << QString() << copyOrMove << int(Qt::CopyAction);
    QTest::newRow("edit box") << QStringLiteral("文件名前缀编辑框") << copyOrMove
                              << int(Qt::CopyAction);
    QTest::newRow("number box") << QStringLiteral("起始量编辑框") << copyOrMove
                                << int(Qt::CopyAction);
    // A link-only offer is taken as a link and still adds the files.
    QTest::newRow("link only") << QStringLiteral("文件名编辑框") << int(Qt::LinkAction)
                               << int(Qt::LinkAction);
    // An offer that allows only moving is refused at enter, so no files are added.
    QTest::newRow("move only: refused")
        << QStringLiteral("文件名后缀编辑框") << int(Qt::MoveAction) << int(Qt::IgnoreAction);
  }

  void DropsOnEditBoxesAddFiles() {
    QFETCH(QString, target);
    QFETCH(int, offered);
    QFETCH(int, taken);
    Open(false);
    const QStringList names = {QStringLiteral("a.txt"), QStringLiteral("中文 名.txt"),
                               QStringLiteral("한😀.txt")};
    QList<QUrl> urls;
    for (const QString& name : names) {
      files_->Write(name.toStdString());
      urls << QUrl::fromLocalFile(QString::fromStdString(files_->Path()) + name);
    }
    // File managers offer the addresses as text as well.
    QMimeData mime;
    mime.setUrls(urls);
    QVERIFY(mime.hasText());
    // The object name goes back to UTF-8 for Edit, which decodes it with QString::fromUtf8.
    QWidget* widget = target.isEmpty() ? List()->viewport() : Edit(target.toUtf8().constData());
    auto* edit = qobject_cast<QLineEdit*>(widget);
    const QString textBefore = edit ? edit->text() : QString();

    Drag drag = DragAndDrop(widget, mime, Qt::DropActions(offered));
    if (taken == Qt::IgnoreAction) {
      QVERIFY(!drag.Entered);
      QCOMPARE(List()->model()->rowCount(), 0);
    } else {
      QVERIFY(drag.Entered);
      QCOMPARE(int(drag.Action), taken);
      QCOMPARE(List()->model()->rowCount(), 3);
      for (int row = 0; row < 3; ++row) QCOMPARE(Cell(row, 0), names[row]);
      QVERIFY(ToolbarButton(*window_, MainWindow::kRenameButton)->isEnabled());
    }
    // A drop that adds files leaves the box's own text as it was.
    if (edit) QCOMPARE(edit->text(), textBefore);
  }

  void TextDroppedOnAnEditBoxStaysText() {
    Open(false);
    QMimeData mime;
    mime.setText(QStringLiteral("前缀"));
    QLineEdit* prefix = Edit("文件名前缀编辑框");
    // Plain text without URLs is still accepted by the edit box and inserted into it, the normal
    // behaviour of a line edit.
    Drag drag = DragAndDrop(prefix, mime, Qt::CopyAction);
    QVERIFY(drag.Entered);
    QCOMPARE(prefix->text(), QStringLiteral("前缀"));
  }

  void CutNamesShowWholeInATooltip() {
    Open(false);
    const QString longName =
        QStringLiteral("很长的文件名-long-한국어-😀-") + QString(60, 'x') + QStringLiteral(".txt");
    AddFiles({QStringLiteral("a.txt"), longName});
    QCoreApplication::processEvents();
    auto tipAt = [&](int row, int column) -> QString {
      // Any earlier tooltip is hidden first, and the test waits until it is gone. "stuck" makes
      // the following comparison fail instead of reading a stale tip.
      QToolTip::hideText();
      if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return QStringLiteral("stuck");
      const QRect cell = List()->visualRect(List()->model()->index(row, column));
      // A tooltip help event at the cell's centre, with the global position the viewport maps that
      // point to, as a real mouse hover would send.
      QHelpEvent help(QEvent::ToolTip, cell.center(),
                      List()->viewport()->mapToGlobal(cell.center()));
      QApplication::sendEvent(List()->viewport(), &help);
      return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // Short names show no tooltip. The long name is cut by the column, so its full text appears as
    // the tip.
    QCOMPARE(tipAt(0, 0), QString());
    QCOMPARE(tipAt(1, 0), longName);
    // The path column is as wide as the list lets it be; a long path is cut too.
    const QString path = QString::fromStdString(files_->Path());
    // At half the path's width the directory cell is cut, so the tip shows the whole path. At its
    // width plus 40 nothing is cut and no tip appears.
    List()->setColumnWidth(2, List()->fontMetrics().horizontalAdvance(path) / 2);
    QCOMPARE(tipAt(0, 2), path);
    List()->setColumnWidth(2, List()->fontMetrics().horizontalAdvance(path) + 40);
    QCOMPARE(tipAt(0, 2), QString());
  }

  // The MP3 rule reads old tags in the settings' code page.
  void Mp3RuleReadsTheSettingsCodePage() {
    Open(true, 10, text::LegacyCodePage::Big5);
    const std::string big5 = "\xB4\xB8\xA4\xD1";  // 晴天
    // "a.mp3" carries the title in an ID3v1 tag at its end. "b.mp3" carries the same bytes in an
    // ID3v2.3 TIT2 frame marked as Latin-1 text.
    AddFilesWith(
        {{QStringLiteral("a.mp3"), tagtest::Audio(300) + tagtest::Id3v1(big5)},
         {QStringLiteral("b.mp3"),
          tagtest::Tag(3, tagtest::Frame23("TIT2", tagtest::Latin(big5))) + tagtest::Audio(300)}});
    window_->findChild<QTabWidget*>(QStringLiteral("选择夹"))->setCurrentIndex(4);
    QTest::keyClicks(Edit("MP3命名规则编辑框"), QStringLiteral("#2"));
    // Both tags are read in Big5, the code page given to Open, so "#2" gives the same title for
    // both files.
    QCOMPARE(Cell(0, 1), QStringLiteral("晴天.mp3"));
    QCOMPARE(Cell(1, 1), QStringLiteral("晴天.mp3"));
  }

  // "标签转为Unicode" converts the selected MP3 files, marks each row, sums up, and
  // leaves everything else alone; a second time there is nothing to do.
  void ConvertTagsToUnicodeFromTheListMenu() {
    using namespace tagtest;
    Open(false);
    const std::string audio = Audio(3000);
    // The legacy bytes are stored as Latin-1 text and followed by an ID3v1 tag. "note.txt" gets
    // the same bytes, but it is not an MP3 file.
    const std::string gbk = Tag(3, Frame23("TIT2", Latin("\xC7\xE7\xCC\xEC"))) + audio + Id3v1("x");
    const std::string unicode = Tag(3, Frame23("TIT2", Utf16Text(u"한😀 晴天"))) + audio;
    // A tag cut off after its first 300 bytes, so the conversion of this file fails.
    const std::string damaged = Tag(3, Frame23("TIT2", Latin("\xC7\xE7")), 9000).substr(0, 300);
    AddFilesWith({{QStringLiteral("晴天.mp3"), gbk},
                  {QStringLiteral("b.mp3"), unicode},
                  {QStringLiteral("note.txt"), gbk},
                  {QStringLiteral("bad.mp3"), damaged}});
    QAction* convert = window_->MenuAction(QStringLiteral("标签转为Unicode菜单"));
    QVERIFY(convert);
    QCOMPARE(convert->text(), QStringLiteral("标签转为Unicode"));
    List()->clearSelection();
    window_->PrepareListMenu();
    // The action stays disabled with nothing selected and with only the non-MP3 row selected. It
    // is enabled as soon as the selection holds MP3 files.
    QVERIFY(!convert->isEnabled());
    List()->selectRow(2);  // not an MP3 file
    window_->PrepareListMenu();
    QVERIFY(!convert->isEnabled());
    List()->selectAll();
    window_->PrepareListMenu();
    QVERIFY(convert->isEnabled());

    convert->trigger();
    QCOMPARE(Cell(0, 3), QStringLiteral("已转换"));
    QCOMPARE(Cell(1, 3), QStringLiteral("无需转换"));
    // "note.txt" gets no mark and is left out of the total of 3.
    QCOMPARE(Cell(2, 3), QString());
    QCOMPARE(Cell(3, 3), QStringLiteral("转换失败"));
    QVERIFY(!List()->model()->index(0, 3).data(Qt::DecorationRole).isNull());
    QCOMPARE(dialogs_.Messages.size(), 1);
    QCOMPARE(dialogs_.Messages[0].Text,
             QStringLiteral("文件总数：3 个文件\r\n\r\n1 个文件已转换！\r\n1 个文件无需转换！\r\n"
                            "1 个文件转换失败！"));
    // Warning, because one file failed.
    QCOMPARE(dialogs_.Messages[0].Icon, QMessageBox::Warning);
    QCOMPARE(Pane(1), QString());
    const std::string converted = files_->Read("晴天.mp3");
    QVERIFY(converted != gbk);
    // Only the first file changed. Its TIT2 frame is now UTF-16 text. The already-Unicode, non-MP3
    // and damaged files keep their bytes.
    QVERIFY(converted.find(Frame23("TIT2", Utf16Text(u"晴天"))) != std::string::npos);
    QCOMPARE(files_->Read("b.mp3"), unicode);
    QCOMPARE(files_->Read("note.txt"), gbk);
    QCOMPARE(files_->Read("bad.mp3"), damaged);

    List()->selectRow(0);
    window_->PrepareListMenu();
    convert->trigger();
    QCOMPARE(Cell(0, 3), QStringLiteral("无需转换"));
    // The second run only touches row 0, which no longer needs converting. Row 1's mark from the
    // first run is cleared.
    QCOMPARE(Cell(1, 3), QString());  // not selected this time
    // With nothing converted and nothing failed, the summary uses the Information icon.
    QCOMPARE(dialogs_.Messages[1].Icon, QMessageBox::Information);
    QCOMPARE(files_->Read("晴天.mp3"), converted);
  }

  // A run cut short (here: a chain of two whose first move was made before the crash)
  // is taken back or finished as the user answers the question at start.
  void UnfinishedRunIsRecoveredAtStart() {
    // The same crash is played out twice, each time on a fresh window: choice 0 first, then choice
    // 1.
    for (int choice : {0, 1}) {
      Open(false);
      files_->Write("1", "one");
      files_->Write("2", "two");
      core::Journal journal;
      journal.Directories = {files_->Path()};
      struct stat one, two;
      // The journal identifies each file by device and inode, so both are read before any file
      // moves.
      QCOMPARE(stat((files_->Path() + "1").c_str(), &one), 0);
      QCOMPARE(stat((files_->Path() + "2").c_str(), &two), 0);
      journal.AddGroup(false, "");
      // The chain is recorded in the order it must run: "2" leaves for "3" before "1" can take the
      // name "2".
      journal.AddMove({0, static_cast<std::uint64_t>(two.st_dev), two.st_ino}, "2", "3");
      journal.AddMove({0, static_cast<std::uint64_t>(one.st_dev), one.st_ino}, "1", "2");
      // Begin records the run as started. Any failure here ends this pass of the loop.
      QVERIFY(state_->Session.Journals().Begin(journal));
      // Only the first move of the chain is made by hand, as if the run had stopped right after
      // it.
      QCOMPARE(rename((files_->Path() + "2").c_str(), (files_->Path() + "3").c_str()), 0);

      dialogs_.NextChoice = choice;
      window_->RecoverUnfinishedRuns();
      QCOMPARE(dialogs_.Questions.size(), 1);
      QVERIFY(dialogs_.Questions[0].Text.contains(QStringLiteral("没有完成")));
      if (choice == 0) {
        // Choice 0 finishes the chain: "one" ends up at "2" and "two" at "3".
        QCOMPARE(files_->Read("2"), std::string("one"));
        QCOMPARE(files_->Read("3"), std::string("two"));
        QVERIFY(!files_->Exists("1"));
      } else {
        // Choice 1 takes the finished move back: both files return to their first names.
        QCOMPARE(files_->Read("1"), std::string("one"));
        QCOMPARE(files_->Read("2"), std::string("two"));
        QVERIFY(!files_->Exists("3"));
      }
      QCOMPARE(dialogs_.Messages.size(), 1);
      QCOMPARE(dialogs_.Messages[0].Icon, QMessageBox::Information);
      // Recovered, it is asked about no more.
      window_->RecoverUnfinishedRuns();
      QCOMPARE(dialogs_.Questions.size(), 1);
    }
  }

  // An undo from the history is not stopped by the cancel of an earlier command.
  void UndoFromHistoryAfterACancelledCommand() {
    Open(true);
    AddFiles({QStringLiteral("a.txt"), QStringLiteral("한국.txt"), QStringLiteral("😀.txt")});
    QTest::keyClicks(Edit("文件名前缀编辑框"), QStringLiteral("x"));
    ToolbarButton(*window_, MainWindow::kRenameButton)->trigger();
    QVERIFY(files_->Exists("x0.txt"));
    // As a cancel during a command leaves the session: the button, hidden since.
    auto* cancel = window_->findChild<QPushButton*>(QStringLiteral("取消按钮"));
    QVERIFY(cancel && cancel->isHidden());
    cancel->click();
    // The single shot runs inside the event loop of the modal history dialog that UndoFromHistory
    // opens. It clicks the dialog's undo button, so UndoFromHistory returns only after the undo is
    // done.
    QTimer::singleShot(0, [] {
      auto* history = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(history);
      QCOMPARE(history->objectName(), QStringLiteral("撤消历史窗口"));
      history->findChild<QPushButton*>(QStringLiteral("撤消历史按钮"))->click();
    });
    window_->UndoFromHistory();
    QCOMPARE(files_->Read("a.txt"), std::string("data a.txt"));
    QCOMPARE(files_->Read("한국.txt"), std::string("data 한국.txt"));
    QCOMPARE(files_->Read("😀.txt"), std::string("data 😀.txt"));
    QVERIFY(!files_->Exists("x0.txt"));
    // The last message is the undo's own message, with the Information icon, even though the
    // earlier cancel was left behind.
    QCOMPARE(dialogs_.Messages.last().Icon, QMessageBox::Information);
  }

  // The 中文 page previews as the command line names: Simplified to Traditional by
  // phrase, pinyin by word.
  void ChineseRulePreviews() {
    Open(true);
    // The files are empty, so only their names feed the rule.
    AddFilesWith({{QStringLiteral("后来的头发.mp3"), std::string()},
                  {QStringLiteral("重庆银行.txt"), std::string()}});
    window_->findChild<QTabWidget*>(QStringLiteral("选择夹"))->setCurrentIndex(5);
    // Page 5 previews as soon as it is shown. The phrase "头发" becomes "頭髮", not the
    // character-by-character reading "發".
    QCOMPARE(Cell(0, 1), QStringLiteral("後來的頭髮.mp3"));
    QCOMPARE(Cell(1, 1), QStringLiteral("重慶銀行.txt"));
    window_->findChild<QAbstractButton*>(QStringLiteral("拼音单选框"))->click();
    // "重庆" is read as one word, giving "chong" instead of another reading of "重".
    QCOMPARE(Cell(1, 1), QStringLiteral("chongqingyinhang.txt"));
    window_->findChild<QComboBox*>(QStringLiteral("拼音大小写组合框"))->setCurrentIndex(1);
    // Combo index 1 capitalises each word: "Chongqing" and "Yinhang".
    QCOMPARE(Cell(1, 1), QStringLiteral("ChongqingYinhang.txt"));
  }

  // 名称列表: the list chosen on its page names the files in list order; a file past
  // the list is marked, and the run leaves its name as it is.
  void NamesListNamesTheFilesInOrder() {
    Open(true);
    AddFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")});
    window_->findChild<QTabWidget*>(QStringLiteral("选择夹"))->setCurrentIndex(7);
    // No list yet: no file has a name, and the run waits for one.
    QCOMPARE(Cell(0, 3), QStringLiteral("不在列表中"));
    ToolbarButton(*window_, MainWindow::kRenameButton)->trigger();
    QCOMPARE(dialogs_.Messages.size(), 1);
    QCOMPARE(dialogs_.Messages[0].Text, QStringLiteral("请先选择名称列表文件。"));
    QVERIFY(files_->Exists("a.txt"));

    // The names file starts with a byte order mark and uses CRLF line ends. Neither ends up in the
    // names.
    home_->Write("names.txt", "\xEF\xBB\xBF一.txt\r\n둘 😀.txt\r\n");
    dialogs_.NextFiles = {QString::fromStdString(home_->Path() + "names.txt")};
    // The choose button opens the faked file dialog, which returns this file.
    window_->findChild<QAbstractButton*>(QStringLiteral("名称列表选择按钮"))->click();
    QCOMPARE(Cell(0, 1), QStringLiteral("一.txt"));
    QCOMPARE(Cell(1, 1), QStringLiteral("둘 😀.txt"));
    // Two names for three files: row 2 gets no name, is marked, and counts as pane 3's only
    // conflict.
    QCOMPARE(Cell(2, 1), QString());
    QCOMPARE(Cell(2, 3), QStringLiteral("不在列表中"));
    QCOMPARE(Pane(3), QStringLiteral("1个冲突"));
    QCOMPARE(window_->findChild<QLabel*>(QStringLiteral("名称列表统计标签"))->text(),
             QStringLiteral("共 2 个名称，1 个文件没有新名称"));

    ToolbarButton(*window_, MainWindow::kRenameButton)->trigger();
    QCOMPARE(dialogs_.Messages.size(), 2);
    QCOMPARE(dialogs_.Messages[1].Text,
             QStringLiteral("文件总数：3 个文件\r\n\r\n2 个文件更名成功！\r\n1 个文件更名失败！"));
    QCOMPARE(files_->Read("一.txt"), std::string("data a.txt"));
    QCOMPARE(files_->Read("둘 😀.txt"), std::string("data b.txt"));
    // The row without a name fails, and its file keeps its name and contents.
    QCOMPARE(files_->Read("c.txt"), std::string("data c.txt"));
  }

  // "标签简繁转换" goes the way of "标签转为Unicode": the selected MP3 files, a mark
  // on each row, a summary; the changed fields are written as Unicode.
  void ConvertTagsChineseFromTheListMenu() {
    using namespace tagtest;
    Open(false);
    const std::string audio = Audio(3000);
    // The artist (TPE1) is in Traditional characters and UTF-16. "note.txt" gets the same bytes
    // but is not an MP3 file.
    const std::string traditional = Tag(3, Frame23("TPE1", Utf16Text(u"周杰倫"))) + audio;
    const std::string ascii = Tag(3, Frame23("TPE1", Latin("Jay"))) + audio;
    AddFilesWith({{QStringLiteral("a.mp3"), traditional},
                  {QStringLiteral("b.mp3"), ascii},
                  {QStringLiteral("note.txt"), traditional}});
    QAction* menu = window_->MenuAction(QStringLiteral("标签简繁转换菜单"));
    QVERIFY(menu);
    QCOMPARE(menu->text(), QStringLiteral("标签简繁转换"));
    List()->selectRow(2);  // not an MP3 file
    window_->PrepareListMenu();
    QVERIFY(!menu->isEnabled());
    List()->selectAll();
    window_->PrepareListMenu();
    QVERIFY(menu->isEnabled());
    // The direction is a separate action under the menu, found by the menu's name followed by
    // "_t2s".
    QAction* t2s = window_->MenuAction(QStringLiteral("标签简繁转换菜单_t2s"));
    QVERIFY(t2s);
    QCOMPARE(t2s->text(), QStringLiteral("繁体 → 简体"));
    t2s->trigger();
    QCOMPARE(Cell(0, 3), QStringLiteral("已转换"));
    QCOMPARE(Cell(1, 3), QStringLiteral("无需转换"));
    QCOMPARE(Cell(2, 3), QString());
    QCOMPARE(dialogs_.Messages.size(), 1);
    QCOMPARE(dialogs_.Messages[0].Text,
             QStringLiteral("文件总数：2 个文件\r\n\r\n1 个文件已转换！\r\n1 个文件无需转换！\r\n"
                            "0 个文件转换失败！"));
    // No failures, so the Information icon is used. "note.txt" is not counted in the total of 2.
    QCOMPARE(dialogs_.Messages[0].Icon, QMessageBox::Information);
    const std::string converted = files_->Read("a.mp3");
    QVERIFY(converted.find(Frame23("TPE1", Utf16Text(u"周杰伦"))) != std::string::npos);
    // The audio after the tag is kept byte for byte. Only the TPE1 frame is written anew, as
    // Unicode.
    QCOMPARE(converted.substr(converted.size() - audio.size()), audio);
    QCOMPARE(files_->Read("b.mp3"), ascii);
    QCOMPARE(files_->Read("note.txt"), traditional);
  }

  // A file whose text reads as Western text and as the legacy code page alike is
  // marked 需确认; the window shows both readings and converts it when the user says so.
  void ConvertTagsToUnicodeAsksAboutUndecidedFiles() {
    using namespace tagtest;
    Open(false);
    const std::string audio = Audio(3000);
    // "either.mp3" and "kept.mp3" hold the same bytes, which give an acceptable reading both as
    // Western text and in the legacy code page. "western.mp3" reads only as Western text.
    const std::string either = Tag(3, Frame23("TIT2", Latin("a\xE7\xE3o"))) + audio;
    const std::string western = Tag(3, Frame23("TIT2", Latin("Sigur R\xF3s"))) + audio;
    AddFilesWith({{QStringLiteral("either.mp3"), either},
                  {QStringLiteral("kept.mp3"), either},
                  {QStringLiteral("western.mp3"), western}});
    QAction* convert = window_->MenuAction(QStringLiteral("标签转为Unicode菜单"));
    List()->selectAll();
    window_->PrepareListMenu();
    // One "yes" answer covers both undecided files, so both are converted under the legacy code
    // page.
    dialogs_.NextAnswer = true;
    convert->trigger();
    // The summary first, then one question per undecided file.
    QCOMPARE(dialogs_.Messages.size(), 1);
    QVERIFY(dialogs_.Messages[0].Text.contains(QStringLiteral("2 个文件需确认！")));
    QCOMPARE(dialogs_.Questions.size(), 2);
    // The question shows the file name, both readings, and then what is asked, separated by CRLF
    // pairs.
    QCOMPARE(dialogs_.Questions[0].Text,
             QStringLiteral("文件：either.mp3\r\n\r\n西文读法：ação\r\n旧标签编码读法：a玢o"
                            "\r\n\r\n按旧标签编码转换这个文件吗？"));
    QCOMPARE(dialogs_.Questions[0].Icon, QMessageBox::Question);
    QCOMPARE(Cell(0, 3), QStringLiteral("已转换"));
    QCOMPARE(Cell(1, 3), QStringLiteral("已转换"));
    QCOMPARE(Cell(2, 3), QStringLiteral("无需转换"));
    QVERIFY(files_->Read("either.mp3").find(Frame23("TIT2", Utf16Text(u"a玢o"))) !=
            std::string::npos);
    // "western.mp3" reads only as Western text, so it is left as it is and marked "无需转换".
    QCOMPARE(files_->Read("western.mp3"), western);

    // Declined: the file stays as it was, still marked.
    const std::string again = Tag(3, Frame23("TALB", Latin("a\xE7\xE3o"))) + audio;
    files_->Write("kept.mp3", again);
    List()->selectRow(1);
    window_->PrepareListMenu();
    dialogs_.NextAnswer = false;
    convert->trigger();
    // One more question, for the only selected row. After "no", the row stays marked "需确认" and the
    // file is not touched.
    QCOMPARE(dialogs_.Questions.size(), 3);
    QCOMPARE(Cell(1, 3), QStringLiteral("需确认"));
    QCOMPARE(files_->Read("kept.mp3"), again);
  }

  // The size and place go into config.ini at exit and come back at the next start;
  // with none stored the window opens at its default size.
  void WindowPlaceIsRemembered() {
    Open(false);
    // Nothing was stored yet, so the window opens at 598 by 378.
    QCOMPARE(window_->size(), QSize(598, 378));
    // The window is allowed to be placed on screen before it is moved, so the move is not
    // overridden afterwards.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->resize(720, 450);
    window_->move(30, 40);
    QTRY_COMPARE(window_->size(), QSize(720, 450));
    // The place is read back from the window, not taken as (30, 40), since the window system may
    // adjust a move.
    const QPoint place = window_->pos();
    QVERIFY(window_->close());
    settings::Settings s;
    settings::LoadSettings(s, state_->ConfigPath);
    QCOMPARE(s.WindowWidth, 720);
    QCOMPARE(s.WindowHeight, 450);
    QCOMPARE(QPoint(s.WindowX, s.WindowY), place);
    QVERIFY(!s.WindowMaximized);

    window_.reset();
    // Clearing the in-memory settings means the new window must take its size and place from
    // config.ini.
    state_->Settings = {};
    window_ = std::make_unique<MainWindow>(*state_, dialogs_);
    QCOMPARE(window_->size(), QSize(720, 450));
    QCOMPARE(window_->pos(), place);
    // A stored size below the window's minimum gives the minimum.
    window_.reset();
    s.WindowWidth = 100;
    s.WindowHeight = 50;
    QVERIFY(settings::SaveSettings(s, state_->ConfigPath));
    window_ = std::make_unique<MainWindow>(*state_, dialogs_);
    // A stored 100 by 50 is raised to the 598 by 378 minimum.
    QCOMPARE(window_->size(), QSize(598, 378));
  }

  void ExitSavesSettings() {
    Open(true, 7);
    // Destroying the window, without closing it first, is enough to write its settings to
    // config.ini.
    window_.reset();
    settings::Settings s;
    settings::LoadSettings(s, state_->ConfigPath);
    QVERIFY(s.AutoPreview);
    QCOMPARE(s.PreviewCount, 7);
  }
};

// Creates the application object that the window needs and runs each private slot in turn, with
// cleanup after each one. The moc include below is needed because a Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
