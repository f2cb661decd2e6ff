// The start-up window and the About window.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "fake_dialogs.h"
#include "ui/about_window.h"
#include "ui/splash_window.h"

class SmallWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void EnterRunsOnceAndClosesTheSplash() {
    FakeDialogs dialogs;
    int entered = 0;
    auto* splash = new SplashWindow(dialogs, [&] { ++entered; });
    QPointer<SplashWindow> alive(splash);
    splash->show();
    QCOMPARE(splash->windowTitle(), QStringLiteral("Corvane批量修改文件名工具"));
    // The checkbox exists on the splash but stays hidden once the window is shown.
    QVERIFY(!splash->findChild<QCheckBox*>(QStringLiteral("选择框1"))->isVisible());
    auto* enter = splash->findChild<QPushButton*>(QStringLiteral("btn_confirm"));
    QCOMPARE(enter->text(), QStringLiteral("进入软件"));
    // Calling EnterProgram twice checks its guard: only the first call reaches the callback, which
    // counts by reference through entered.
    splash->EnterProgram();
    splash->EnterProgram();
    QCOMPARE(entered, 1);
    // After entering, the enter button is left disabled.
    QVERIFY(!enter->isEnabled());
    // QTRY_VERIFY spins the event loop until the deferred deletion nulls the QPointer, or it times
    // out; a parentless splash that never deleted itself would fail here.
    QTRY_VERIFY(alive.isNull());  // closed and deleted
  }

  void EnterKey_data() {
    // An empty focus name leaves the key with whatever widget holds focus when the window opens.
    // The site-button row expects Return to open exactly one URL and not enter.
    QTest::addColumn<QString>("focus");  // empty: the focus the window opens with
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("enters");
    QTest::newRow("at start") << QString() << int(Qt::Key_Return) << true;
    QTest::newRow("in the description") << QStringLiteral("编辑框1") << int(Qt::Key_Enter) << true;
    QTest::newRow("on the site button")
        << QStringLiteral("btn_confirm1") << int(Qt::Key_Return) << false;
  }

  void EnterKey() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, enters);
    FakeDialogs dialogs;
    int entered = 0;
    auto* splash = new SplashWindow(dialogs, [&] { ++entered; });
    QPointer<SplashWindow> alive(splash);
    splash->show();
    splash->activateWindow();
    // Key clicks go to QApplication::focusWidget, which is only set once the window is active, so
    // the test waits for activation first.
    QVERIFY(QTest::qWaitForWindowActive(splash));
    if (!focus.isEmpty()) splash->findChild<QWidget*>(focus)->setFocus();
    QVERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(entered, enters ? 1 : 0);
    QCOMPARE(dialogs.Urls.size(), enters ? 0 : 1);
    // The splash is closed only if entering did not already delete it; the raw pointer is unusable
    // once the QPointer is null.
    if (alive) splash->close();
  }

  void SiteButtonOpensTheStartPageAndStays() {
    FakeDialogs dialogs;
    int entered = 0;
    SplashWindow* splash = new SplashWindow(dialogs, [&] { ++entered; });
    splash->show();
    splash->findChild<QPushButton*>(QStringLiteral("btn_confirm1"))->click();
    QCOMPARE(dialogs.Urls.size(), 1);
    // Only the path of the opened URL is compared, not its scheme or host.
    QCOMPARE(dialogs.Urls[0].path(), QStringLiteral("/post/10.html"));
    QVERIFY(splash->isVisible());
    // Closing by the close box never enters.
    splash->close();
    QCOMPARE(entered, 0);
  }

  void AboutClosesOnALeftClickAnywhere() {
    AboutWindow about;
    about.show();
    QCOMPARE(about.windowTitle(), QStringLiteral("关于Corvane批量修改文件名工具"));
    QCOMPARE(about.findChild<QLabel*>(QStringLiteral("版本标签"))->text(), QStringLiteral("1.0"));
    QCOMPARE(about.findChild<QLabel*>(QStringLiteral("软件名标签"))->text(),
             QStringLiteral("Corvane批量修改文件名工具"));
    // A right click at (200, 200) must leave the window open.
    QTest::mouseClick(&about, Qt::RightButton, {}, QPoint(200, 200));
    QVERIFY(about.isVisible());
    // A click on a label reaches the window too.
    QWidget* label = about.findChild<QLabel*>(QStringLiteral("标签7"));
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(!about.isVisible());
    // A left click accepts the dialog, while the Esc case below is only checked for hiding.
    QCOMPARE(about.result(), int(QDialog::Accepted));
    // Esc closes it too.
    AboutWindow again;
    again.show();
    QTest::keyClick(&again, Qt::Key_Escape);
    QVERIFY(!again.isVisible());
  }
};

QTEST_MAIN(SmallWindowsTest)
#include "small_windows_test.moc"
