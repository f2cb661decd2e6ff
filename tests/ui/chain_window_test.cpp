// The rule chain and the presets in the main window: steps added from the pages,
// switched off and moved, saved as a preset and loaded back, renaming as the command
// line's chain does.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <functional>
#include <memory>

#include "fake_dialogs.h"
#include "support/temp_dir.h"
#include "toolbar_button.h"
#include "ui/main_window.h"
#include "ui/preset_window.h"

// Every slot starts with Open(), so each test gets fresh temporary directories, a fresh settings
// file and a new window; the helpers find controls by object name and assume the three files are
// already listed.
class ChainWindowTest : public QObject {
  Q_OBJECT

 private:
  // Holds the state directory, the config file, the last-directory file and the presets folder, so
  // nothing from one test reaches the next.
  std::unique_ptr<TempDir> home_;
  // Holds the three files the tests rename on disk.
  std::unique_ptr<TempDir> files_;
  std::unique_ptr<AppState> state_;
  FakeDialogs dialogs_;
  // Declared last, so it is destroyed before the state and the dialogs it was built from; Open
  // also resets it before replacing them.
  std::unique_ptr<MainWindow> window_;

  // The old window is dropped first because it was built from the state that is about to be
  // replaced; the settings are written with AutoPreview on before the new window reads them, and
  // the tests read new names straight after each change.
  void Open() {
    window_.reset();
    home_ = std::make_unique<TempDir>();
    files_ = std::make_unique<TempDir>();
    // XDG_STATE_HOME is pointed inside the temporary home, so anything written there stays out of
    // the real user directory.
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(home_->Path() + "state"));
    state_ = std::make_unique<AppState>();
    state_->ConfigPath = home_->Path() + "config.ini";
    state_->LastDirPath = home_->Path() + "dir.txt";
    state_->PresetDirectory = home_->Path() + "presets/";
    settings::Settings s;
    settings::SetDefaultSettings(s);
    s.AutoPreview = true;
    QVERIFY(settings::SaveSettings(s, state_->ConfigPath));
    // Clears the answers and records left by an earlier test.
    dialogs_ = FakeDialogs();
    window_ = std::make_unique<MainWindow>(*state_, dialogs_);
    window_->show();
    QStringList paths;
    // Mixed case, spaces, Hangul, CJK and an emoji, with odd-cased extensions; each file's content
    // is its own name.
    for (const char* name : {"My Song.MP3", "한국 노래.TXT", "中文 文件 😀.Jpg"}) {
      files_->Write(name, name);
      paths << QString::fromStdString(files_->Path()) + QString::fromUtf8(name);
    }
    // The fake open dialog returns these three paths when AddFiles asks for files.
    dialogs_.NextFiles = paths;
    window_->AddFiles();
  }

  // qFatal stops the whole run rather than failing one check, because every later step would use
  // the missing control.
  template <typename T>
  T* Find(const char* name) {
    T* widget = window_->findChild<T*>(QString::fromUtf8(name));
    if (!widget) qFatal("no control %s", name);
    return widget;
  }
  QStringList NewNames() {
    // Column 1 holds the new name; rows are read in table order, so the result lines up with
    // kChained.
    QAbstractItemModel* model = Find<QTableView>("显示超级列表框")->model();
    QStringList names;
    for (int r = 0; r < model->rowCount(); ++r) names << model->index(r, 1).data().toString();
    return names;
  }
  QListWidget* Steps() { return Find<QListWidget>("规则链列表框"); }

  // The two steps: spaces to underscores, then lower case names and extensions.
  void AddTwoSteps() {
    // Tab 1 holds the find and replace fields, tab 3 the case radio buttons; each click on
    // "加入规则链按钮" appends the current page as one step.
    Find<QTabWidget>("选择夹")->setCurrentIndex(1);
    Find<QLineEdit>("查找内容编辑框")->setText(QStringLiteral(" "));
    Find<QLineEdit>("替换为编辑框")->setText(QStringLiteral("_"));
    Find<QPushButton>("加入规则链按钮")->click();
    Find<QTabWidget>("选择夹")->setCurrentIndex(3);
    Find<QRadioButton>("文件名全部小写单选框")->click();
    Find<QRadioButton>("扩展名全部小写单选框")->click();
    Find<QPushButton>("加入规则链按钮")->click();
  }

  // Opens 预设… and works in it while it is open.
  void InPresets(const std::function<void(PresetWindow&)>& work) {
    // The zero timer fires from the event loop that runs while "预设菜单" has the presets window open;
    // reached shows that it ran before trigger returned.
    bool reached = false;
    QTimer::singleShot(0, window_.get(), [&] {
      auto* presets = window_->findChild<PresetWindow*>();
      // A failing QVERIFY here returns only from the lambda, leaving reached false, which the
      // check after trigger reports.
      QVERIFY(presets);
      reached = true;
      work(*presets);
      // Closes the window if the work left it open, so trigger can return.
      if (presets->isVisible()) presets->reject();
    });
    window_->MenuAction(QStringLiteral("预设菜单"))->trigger();
    QVERIFY(reached);
  }

  // "中文 文件 😀.Jpg" becomes "中文_文件_😀.jpg": the spaces turn into underscores, the extension goes to
  // lower case, and the CJK has no case to change.
  const QStringList kChained = {QStringLiteral("my_song.mp3"), QStringLiteral("한국_노래.txt"),
                                QStringLiteral("中文_文件_😀.jpg")};

 private slots:
  void StepsNameInOrderAndTheChainStandsInForThePage() {
    Open();
    // The chain box stays hidden until the chain has a step.
    QVERIFY(Find<QGroupBox>("规则链分组框")->isHidden());
    AddTwoSteps();
    QVERIFY(!Find<QGroupBox>("规则链分组框")->isHidden());
    QCOMPARE(Steps()->count(), 2);
    QCOMPARE(NewNames(), kChained);
    // While the chain is in use, the page's own controls name nothing.
    Find<QRadioButton>("文件名全部大写单选框")->click();
    QCOMPARE(NewNames(), kChained);
    // A step switched off is left out.
    Steps()->item(0)->setCheckState(Qt::Unchecked);
    QCOMPARE(NewNames(),
             (QStringList{QStringLiteral("my song.mp3"), QStringLiteral("한국 노래.txt"),
                          QStringLiteral("中文 文件 😀.jpg")}));
    Steps()->item(0)->setCheckState(Qt::Checked);
    // Moved below the case step, the underscores still come; the order is shown.
    Steps()->setCurrentRow(0);
    Find<QPushButton>("规则链下移按钮")->click();
    QVERIFY(Steps()->item(0)->text().startsWith(QStringLiteral("1. 大小写")));
    QCOMPARE(Steps()->currentRow(), 1);
    QCOMPARE(NewNames(), kChained);
    // With no step left, the page names again.
    Find<QPushButton>("规则链删除按钮")->click();
    Find<QPushButton>("规则链删除按钮")->click();
    QVERIFY(Find<QGroupBox>("规则链分组框")->isHidden());
    QCOMPARE(NewNames(),
             (QStringList{QStringLiteral("MY SONG.mp3"), QStringLiteral("한국 노래.txt"),
                          QStringLiteral("中文 文件 😀.jpg")}));
  }

  void ASavedPresetLoadsBackAndRenamesAsTheChain() {
    Open();
    AddTwoSteps();
    // Save asks for a name through AskText, which takes this answer; the file is then
    // "<name>.preset" in the presets folder.
    dialogs_.NextText = QStringLiteral("下划线 🎵");
    InPresets([](PresetWindow& presets) { presets.Save(); });
    QVERIFY(QFile::exists(QString::fromStdString(home_->Path()) +
                          QStringLiteral("presets/下划线 🎵.preset")));
    Find<QPushButton>("规则链清空按钮")->click();
    // Clearing the chain is shown to change the names, so the load that follows is what restores
    // them.
    QVERIFY(NewNames() != kChained);
    InPresets([](PresetWindow& presets) {
      auto* list = presets.findChild<QListWidget*>(QStringLiteral("预设列表框"));
      QCOMPARE(list->count(), 1);
      QCOMPARE(list->item(0)->text(), QStringLiteral("下划线 🎵"));
      list->setCurrentRow(0);
      presets.Load();
    });
    QCOMPARE(Steps()->count(), 2);
    QCOMPARE(NewNames(), kChained);
    // The rename is done on disk; directory listing order is unrelated to table order, hence the
    // sort on both sides.
    ToolbarButton(*window_, MainWindow::kRenameButton)->trigger();
    QStringList onDisk = QDir(QString::fromStdString(files_->Path())).entryList(QDir::Files);
    QStringList expected = kChained;
    onDisk.sort();
    expected.sort();
    QCOMPARE(onDisk, expected);
  }

  void PresetsAreRenamedDeletedExportedAndImported() {
    Open();
    AddTwoSteps();
    const QString presets = QString::fromStdString(home_->Path()) + QStringLiteral("presets/");
    const QString exported = QString::fromStdString(files_->Path()) + QStringLiteral("导出 😀");
    InPresets([&](PresetWindow& window) {
      auto* list = window.findChild<QListWidget*>(QStringLiteral("预设列表框"));
      // The fake text dialog answers Save with "a/b" and then Rename with the new name. The rename
      // prompt starts from the stored name "a/b", and afterwards no "a%2Fb.preset" remains.
      dialogs_.NextText = QStringLiteral("a/b");
      window.Save();
      dialogs_.NextText = QStringLiteral("한글 🎵");
      list->setCurrentRow(0);
      window.Rename();
      QCOMPARE(dialogs_.LastTextShown, QStringLiteral("a/b"));
      QCOMPARE(list->count(), 1);
      QCOMPARE(list->item(0)->text(), QStringLiteral("한글 🎵"));
      QVERIFY(!QFile::exists(presets + QStringLiteral("a%2Fb.preset")));
      // Exported without the extension typed: the file gets it.
      dialogs_.NextSavePath = exported;
      window.Export();
      QVERIFY(QFile::exists(exported + QStringLiteral(".preset")));
      // Confirms the delete question.
      dialogs_.NextAnswer = true;
      window.Delete();
      QCOMPARE(list->count(), 0);
      QVERIFY(!QFile::exists(presets + QStringLiteral("한글 🎵.preset")));
      // The file was exported as "导出 😀.preset", yet the list shows "한글 🎵", so the imported name
      // comes from inside the file.
      dialogs_.NextFiles = {exported + QStringLiteral(".preset")};
      window.Import();
      QCOMPARE(list->count(), 1);
      QCOMPARE(list->item(0)->text(), QStringLiteral("한글 🎵"));
      QCOMPARE(list->currentRow(), 0);
    });
    // No message box was raised by any of the preset steps above.
    QVERIFY(dialogs_.Messages.isEmpty());
    Find<QPushButton>("规则链清空按钮")->click();
    InPresets([](PresetWindow& window) { window.Load(); });
    QCOMPARE(NewNames(), kChained);
  }

  void ABrokenPresetSaysWhereAndChangesNothing() {
    Open();
    // Open does not create the presets folder, so it is made here before the file is written.
    QDir().mkpath(QString::fromStdString(home_->Path() + "presets"));
    std::ofstream(home_->Path() + "presets/坏.preset")
        << "[preset]\nname = \"坏\"\n[step]\nrule = case\nname = loud\n";
    InPresets([](PresetWindow& presets) {
      auto* list = presets.findChild<QListWidget*>(QStringLiteral("预设列表框"));
      QCOMPARE(list->count(), 1);
      QCOMPARE(list->item(0)->text(), QStringLiteral("坏（文件有误）"));
      list->setCurrentRow(0);
      presets.Load();
    });
    QCOMPARE(dialogs_.Messages.size(), 1);
    QVERIFY(dialogs_.Messages[0].Text.startsWith(QStringLiteral("预设文件第 5 行：name 的值无效")));
    QCOMPARE(Steps()->count(), 0);
  }
};

// Because the Q_OBJECT class is in this .cpp, the moc output is included at the end.
QTEST_MAIN(ChainWindowTest)
#include "chain_window_test.moc"
