// The filter window over a real main window.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "fake_dialogs.h"
#include "support/temp_dir.h"
#include "ui/filter_window.h"
#include "ui/main_window.h"

class FilterWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TempDir> home_;
  std::unique_ptr<TempDir> files_;
  std::unique_ptr<AppState> state_;
  FakeDialogs dialogs_;
  std::unique_ptr<MainWindow> window_;
  // Parented to window_, so it must be reset before window_; otherwise the main window would
  // delete it as a Qt child and this pointer would delete it again.
  std::unique_ptr<FilterWindow> filter_;

  // A main window listing the names, and its filter window.
  void Open(const std::vector<std::string>& names) {
    // Each call starts from fresh state: home_, state_ and window_ from an earlier call are
    // replaced, so no settings or list carry over.
    home_ = std::make_unique<TempDir>();
    state_ = std::make_unique<AppState>();
    // Both files live in the temporary home, so the window never reads or writes the real
    // configuration.
    state_->ConfigPath = home_->Path() + "config.ini";
    state_->LastDirPath = home_->Path() + "dir.txt";
    // Built on a reference to *state_; state_ is declared before window_, so it is destroyed after
    // it.
    window_ = std::make_unique<MainWindow>(*state_, dialogs_);
    files_ = std::make_unique<TempDir>();
    // Drops any paths left from an earlier call, so AddFiles lists exactly these names, in this
    // order.
    dialogs_.NextFiles.clear();
    for (const auto& name : names) {
      files_->Write(name);
      dialogs_.NextFiles << QString::fromStdString(files_->Path() + name);
    }
    // Takes its files from the dialog answer queued above; the list order is the order of names,
    // which Names later compares against.
    window_->AddFiles();
    // The callback reads state_ through this at call time, so the window filters the Session of
    // the current Open; the window only gathers input and shows refusals.
    filter_ = std::make_unique<FilterWindow>(
        dialogs_, [this](const core::FilterInput& input) { return state_->Session.Filter(input); },
        window_.get());
    // Shown but not run modally, so tests drive Accept directly and read isVisible afterwards.
    filter_->show();
  }
  template <typename T>
  T* Find(const char* name) {
    // Looks the control up by its object name; a wrong name gives null.
    return filter_->findChild<T*>(QString::fromUtf8(name));
  }

 private slots:
  void cleanup() {
    // Filter before window, since window_ owns filter_ as a Qt child.
    filter_.reset();
    window_.reset();
    // Clears queued files and recorded messages, so the next test counts only its own.
    dialogs_ = FakeDialogs();
  }

  // Old names of the session's entries in list order, the form the tests compare filter results
  // in.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < state_->Session.Count(); ++i) {
      names.emplace_back(state_->Session.Entries().OldName(i));
    }
    return names;
  }

  // At start both the extension box and the content edit are enabled; only after a radio button is
  // clicked does the control not chosen go grey, as the two clicks below check.
  void StartState() {
    Open({"a.txt"});
    QCOMPARE(filter_->windowTitle(), QStringLiteral("过滤设置"));
    QCOMPARE(Find<QComboBox>("操作方式组合框")->currentText(), QStringLiteral("删除"));
    QVERIFY(Find<QRadioButton>("扩展名单选框")->isChecked());
    QVERIFY(Find<QComboBox>("扩展名组合框")->isEnabled());
    QVERIFY(Find<QLineEdit>("包含内容编辑框")->isEnabled());
    QVERIFY(Find<QCheckBox>("过滤完成后关闭对话框选择框")->isChecked());
    QCOMPARE(Find<QComboBox>("扩展名组合框")->count(), 16);
    Find<QRadioButton>("包含内容单选框")->click();
    QVERIFY(!Find<QComboBox>("扩展名组合框")->isEnabled());
    Find<QRadioButton>("扩展名单选框")->click();
    QVERIFY(!Find<QLineEdit>("包含内容编辑框")->isEnabled());
  }

  // Index 1 is the keep item, the one the typed-operation rows accept. Keeping mp3 from a.MP3,
  // b.mp3, c.txt and d leaves a.MP3 and b.mp3: the match ignores case, and a name with no
  // extension is dropped. The window closes because its close-after box starts checked.
  void KeepByExtensionAndClose() {
    Open({"a.MP3", "b.mp3", "c.txt", "d"});
    Find<QComboBox>("操作方式组合框")->setCurrentIndex(1);
    Find<QComboBox>("扩展名组合框")->setCurrentText(QStringLiteral("mp3"));
    filter_->Accept();
    QCOMPARE(Names(), (std::vector<std::string>{"a.MP3", "b.mp3"}));
    QVERIFY(!filter_->isVisible());
    QVERIFY(dialogs_.Messages.isEmpty());
  }

  // Esc cancels as 取消 does, even with a filter typed in: the list stays whole.
  void EscCancels() {
    Open({"a.txt", "b.doc"});
    Find<QComboBox>("扩展名组合框")->setCurrentText(QStringLiteral("txt"));
    // Esc goes to the combo box, not the dialog, yet still rejects the dialog.
    QTest::keyClick(Find<QComboBox>("扩展名组合框"), Qt::Key_Escape);
    QVERIFY(!filter_->isVisible());
    QCOMPARE(filter_->result(), int(QDialog::Rejected));
    QCOMPARE(Names(), (std::vector<std::string>{"a.txt", "b.doc"}));
  }

  // With the close-after box unchecked the window stays up, and each Accept filters what the last
  // one left. The operation stays the default delete: content A removes a.txt (3 entries to 2, so
  // case is ignored), then content doc removes c.doc, leaving b.txt.
  void StaysOpenWhenAskedAndFiltersAgain() {
    Open({"a.txt", "b.txt", "c.doc"});
    Find<QCheckBox>("过滤完成后关闭对话框选择框")->setChecked(false);
    Find<QRadioButton>("包含内容单选框")->click();
    Find<QLineEdit>("包含内容编辑框")->setText(QStringLiteral("A"));
    filter_->Accept();
    QVERIFY(filter_->isVisible());
    QCOMPARE(state_->Session.Count(), 2);
    Find<QLineEdit>("包含内容编辑框")->setText(QStringLiteral("doc"));
    filter_->Accept();
    QCOMPARE(Names(), (std::vector<std::string>{"b.txt"}));
  }

  void RefusalsSayWhyAndStayOpen() {
    Open({"a.txt"});
    // Text that is no item of the operation box is refused with a warning titled as the window.
    Find<QComboBox>("操作方式组合框")->setEditText(QStringLiteral("随便"));
    filter_->Accept();
    QCOMPARE(dialogs_.Messages.size(), 1);
    QCOMPARE(dialogs_.Messages[0].Text, QStringLiteral("请选择操作方式！"));
    QCOMPARE(dialogs_.Messages[0].Title, QStringLiteral("过滤设置"));
    QCOMPARE(dialogs_.Messages[0].Icon, QMessageBox::Warning);
    // Index 0 is a real operation, but the extension box starts empty, so the refusal moves on to
    // the extension.
    Find<QComboBox>("操作方式组合框")->setCurrentIndex(0);
    filter_->Accept();
    QCOMPARE(dialogs_.Messages.last().Text, QStringLiteral("扩展名不能空！"));
    QVERIFY(filter_->isVisible());
    // Neither refusal touched the list.
    QCOMPARE(state_->Session.Count(), 1);
  }

  // Types into the operation box as a user would: text through the input method,
  // then the keys.
  void TypedOperation_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("filters");
    QTest::newRow("latin text") << QStringLiteral("xyz") << false;
    // The trailing space is not trimmed, so this is no item.
    QTest::newRow("item with a space") << QStringLiteral("保留 ") << false;
    // Hangul and a character outside the basic plane, entered as a surrogate pair.
    QTest::newRow("four-byte text") << QStringLiteral("한😀") << false;
    QTest::newRow("nothing") << QString() << false;
    // The only row that names an item exactly; keeping mp3 drops b.txt.
    QTest::newRow("exactly an item") << QStringLiteral("保留") << true;
  }

  void TypedOperation() {
    QFETCH(QString, typed);
    QFETCH(bool, filters);
    Open({"a.mp3", "b.txt", "c.mp3"});
    // Key clicks and input-method events reach the focused control only once the window is active.
    filter_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(filter_.get()));
    QLineEdit* extension = Find<QComboBox>("扩展名组合框")->lineEdit();
    extension->setFocus();
    QTest::keyClicks(extension, QStringLiteral("mp3"));
    auto* operation = Find<QComboBox>("操作方式组合框");
    operation->lineEdit()->setFocus();
    // Ctrl+A then Delete empties the operation box's editor before the new text goes in.
    QTest::keyClick(operation->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(operation->lineEdit(), Qt::Key_Delete);
    QInputMethodEvent input;
    // An input-method commit inserts text that key clicks cannot produce, such as Hangul or emoji.
    input.setCommitString(typed);
    QApplication::sendEvent(operation->lineEdit(), &input);
    QCOMPARE(operation->currentText(), typed);
    // Enter in the box also presses 确定.
    QTest::keyClick(operation->lineEdit(), Qt::Key_Return);
    // Return did not add the typed text as a third item of the editable box.
    QCOMPARE(operation->count(), 2);
    if (filters) {
      QCOMPARE(Names(), (std::vector<std::string>{"a.mp3", "c.mp3"}));
      QVERIFY(dialogs_.Messages.isEmpty());
      QVERIFY(!filter_->isVisible());
    } else {
      QCOMPARE(Names(), (std::vector<std::string>{"a.mp3", "b.txt", "c.mp3"}));
      QCOMPARE(dialogs_.Messages.size(), 1);
      QCOMPARE(dialogs_.Messages[0].Text, QStringLiteral("请选择操作方式！"));
      QVERIFY(filter_->isVisible());
    }
  }

  void FilteringEverythingAwayKeepsUndo() {
    Open({"a.txt"});
    // Run acts on the one listed file, leaving an undo step.
    state_->Session.Run();
    QVERIFY(state_->Session.Commands().Undo);
    Find<QComboBox>("扩展名组合框")->setCurrentText(QStringLiteral("txt"));
    filter_->Accept();
    QCOMPARE(state_->Session.Count(), 0);
    // Filtering the last entry away keeps the earlier run's undo step but leaves nothing to
    // rename.
    QVERIFY(state_->Session.Commands().Undo);
    QVERIFY(!state_->Session.Commands().Rename);
  }

  void MenuItemOpensTheFilter() {
    Open({"a.txt"});
    // Drops the fixture's filter, so the only FilterWindow is the one the menu opens.
    filter_.reset();
    // Triggering the menu opens the filter modally and blocks; this zero-delay timer fires inside
    // that modal loop, fills in txt and accepts.
    QTimer::singleShot(0, this, [] {
      auto* open = qobject_cast<FilterWindow*>(QApplication::activeModalWidget());
      QVERIFY(open);
      open->findChild<QComboBox*>(QStringLiteral("扩展名组合框"))
          ->setCurrentText(QStringLiteral("txt"));
      open->Accept();
    });
    // Computes the menu's action states, which the enabled check reads.
    window_->PrepareListMenu();
    QVERIFY(window_->MenuAction(QStringLiteral("过滤菜单"))->isEnabled());
    window_->MenuAction(QStringLiteral("过滤菜单"))->trigger();
    // Deleting the one txt file empties both the session and the table that shows it.
    QCOMPARE(state_->Session.Count(), 0);
    QCOMPARE(window_->findChild<QTableView*>(QStringLiteral("显示超级列表框"))->model()->rowCount(),
             0);
  }
};

QTEST_MAIN(FilterWindowTest)
#include "filter_window_test.moc"
