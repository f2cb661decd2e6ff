// The settings window driven through its controls, with scripted font and colour
// dialogs, and opened from the main window's menu.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "fake_dialogs.h"
#include "support/temp_dir.h"
#include "ui/main_window.h"
#include "ui/number_box.h"
#include "ui/qt_text.h"
#include "ui/settings_window.h"

namespace {

// Builds a record filled only by SetDefaultSettings; RestoreDefaults expects OK after 恢复默认 to
// leave the stored record equal to exactly this value.
settings::Settings Defaults() {
  settings::Settings s;
  settings::SetDefaultSettings(s);
  return s;
}

// A record unlike the defaults in every field.
settings::Settings Custom() {
  settings::Settings s;
  s.AutoPreview = true;
  s.PreviewAll = false;
  s.PreviewCount = 37;
  // Colours are stored as integers whose low byte is red, so 0x102030 is drawn as red 0x30, green
  // 0x20 and blue 0x10, as Colours checks on the swatch.
  s.TextColor = 0x102030;
  s.BackColor = 0x405060;
  // The face name goes through FromQString, the same conversion the Font test uses to build the
  // name it expects back.
  s.FontName = FromQString(QStringLiteral("黑体"));
  s.FontSize = 14;
  s.FontBold = true;
  s.FontItalic = false;
  s.LegacyCodePage = text::LegacyCodePage::Big5;
  return s;
}

// Renders the picker's icon at its own icon size and reads the centre pixel, so the check looks at
// the swatch fill rather than at any edge the icon may draw.
QColor SwatchCentre(const QAbstractButton* picker) {
  QImage swatch = picker->icon().pixmap(picker->iconSize()).toImage();
  return swatch.pixelColor(swatch.rect().center());
}

}  // namespace

// Each test opens a fresh SettingsWindow over its own settings record and fake dialogs. It drives
// the controls by object name, then checks the record, the apply counter and the state of the
// controls.
class SettingsWindowTest : public QObject {
  Q_OBJECT

 private:
  // The window is built over this member and writes into it, which is how tests see what OK, 应用
  // and the font dialog store.
  settings::Settings settings_;
  FakeDialogs dialogs_;
  // Counts calls of the apply callback: 0 is expected when nothing changed or the window was
  // cancelled, and 1 after a single apply.
  int applied_ = 0;
  // Records whether an override wait cursor was active at the moment the callback ran.
  bool waitCursorDuringApply_ = false;
  std::unique_ptr<SettingsWindow> window_;

  // Destroys any previous window before the record and fake dialogs it was given are overwritten,
  // then zeroes the counters so each case starts clean.
  void Open(const settings::Settings& s) {
    window_.reset();
    settings_ = s;
    dialogs_ = FakeDialogs();
    applied_ = 0;
    waitCursorDuringApply_ = false;
    // The cursor is read inside the callback because ApplyThenOkAppliesOnce expects a wait cursor
    // during apply and no override cursor once apply returns.
    window_ = std::make_unique<SettingsWindow>(settings_, dialogs_, [this] {
      ++applied_;
      const QCursor* cursor = QApplication::overrideCursor();
      waitCursorDuringApply_ = cursor && cursor->shape() == Qt::WaitCursor;
    });
    window_->show();
  }

  // Searches every descendant of the window by object name and stops the run with qFatal if none
  // matches, so a renamed control fails loudly instead of being dereferenced as null.
  template <class T>
  T* Find(const QString& name) {
    T* widget = window_->findChild<T*>(name);
    if (!widget) qFatal("no control %s", qPrintable(name));
    return widget;
  }
  QAbstractButton* Button(const char* name) {
    return Find<QAbstractButton>(QString::fromUtf8(name));
  }
  void Click(const char* name) { Button(name)->click(); }
  // The enabled state of 应用 is how the tests tell whether the window holds unsaved edits.
  bool ApplyEnabled() { return Button("应用按钮")->isEnabled(); }
  NumberBox* CountBox() { return Find<NumberBox>(QStringLiteral("预览数量编辑框")); }
  ColorPicker* Picker(const QString& name) { return Find<ColorPicker>(name); }
  QComboBox* LegacyBox() { return Find<QComboBox>(QStringLiteral("旧标签编码组合框")); }

 private slots:
  // Sets one known face at a 12-pixel size for the whole application, so the fixed frame size and
  // the text-fit checks are measured against the same font.
  void initTestCase() {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(12);
    QApplication::setFont(font);
  }

  // Runs after each test function and each data row, so no window outlives its case.
  void cleanup() { window_.reset(); }

  // The window has no close button, is modal and has equal minimum and maximum sizes, so its 411
  // by 236 frame cannot be resized.
  void WindowFrame() {
    Open(Custom());
    QCOMPARE(window_->objectName(), QStringLiteral("SettingsWindow"));
    QCOMPARE(window_->windowTitle(), QStringLiteral("设置"));
    QVERIFY(!(window_->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(window_->windowFlags() & Qt::CustomizeWindowHint);
    QVERIFY(window_->isModal());
    QCOMPARE(window_->frameGeometry().size(), QSize(411, 236));
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
  }

  // Each row pairs a control's object name with the caption Captions expects it to show when the
  // window is opened over the defaults.
  void Captions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("auto") << QStringLiteral("自动预览选择框") << QStringLiteral("自动预览");
    QTest::newRow("count") << QStringLiteral("预览指定数量单选框")
                           << QStringLiteral("预览的项目数：");
    QTest::newRow("all") << QStringLiteral("预览全部单选框") << QStringLiteral("预览全部");
    QTest::newRow("font") << QStringLiteral("字体按钮") << QStringLiteral("字体...");
    QTest::newRow("defaults") << QStringLiteral("默认按钮") << QStringLiteral("恢复默认");
    QTest::newRow("ok") << QStringLiteral("确定按钮") << QStringLiteral("确定");
    QTest::newRow("cancel") << QStringLiteral("取消按钮") << QStringLiteral("取消");
    QTest::newRow("apply") << QStringLiteral("应用按钮") << QStringLiteral("应用");
  }
  void Captions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    Open(Defaults());
    QCOMPARE(Find<QAbstractButton>(name)->text(), caption);
  }

  // Every text is shown whole, inside the window, and no two controls overlap.
  void ControlsFitTheWindow() {
    Open(Custom());
    // A long 72-point bold italic face is chosen first, so the font info label holds a long text
    // while the layout is measured.
    dialogs_.NextFont =
        FontChoice{QStringLiteral("Noto Sans CJK SC Extra Long Face Name Here"), 72, true, true};
    Click("字体按钮");
    QStringList labels;
    for (QLabel* label : window_->findChildren<QLabel*>()) labels << label->text();
    for (const char* text :
         {"预览框背景的颜色", "预览框字体的颜色", "预览框字体的大小", "旧标签编码"}) {
      QVERIFY2(labels.contains(QString::fromUtf8(text)), text);
    }
    QList<QWidget*> controls;
    // Only labels, buttons, line edits, group boxes and combo boxes visible to the window are
    // checked; tool buttons are skipped, which leaves out the count box's up and down arrows.
    for (QWidget* w : window_->findChildren<QWidget*>()) {
      if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
          qobject_cast<QLineEdit*>(w) || qobject_cast<QGroupBox*>(w) ||
          qobject_cast<QComboBox*>(w)) {
        if (w->isVisibleTo(window_.get()) && !qobject_cast<QToolButton*>(w)) controls << w;
      }
    }
    const QRect inside = window_->rect();
    for (QWidget* w : controls) {
      // mapTo gives the control's origin in window coordinates, so controls nested in group boxes
      // are tested against the window's own rect.
      QRect place(w->mapTo(window_.get(), QPoint(0, 0)), w->size());
      QVERIFY2(inside.contains(place), qPrintable(w->objectName()));
      if (auto* label = qobject_cast<QLabel*>(w)) {
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(label->text()));
        QVERIFY2(label->fontMetrics().height() <= label->height(), qPrintable(label->text()));
      } else if (auto* box = qobject_cast<QComboBox*>(w)) {
        QVERIFY2(box->sizeHint().width() <= box->width(), qPrintable(box->currentText()));
      } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(button->text()));
        QVERIFY2(button->minimumSizeHint().height() <= button->height(),
                 qPrintable(button->text()));
      }
    }
    for (QWidget* a : controls) {
      for (QWidget* b : controls) {
        // Only siblings are compared because geometry() is relative to the parent, so controls
        // under different parents do not share coordinates.
        if (a == b || a->parentWidget() != b->parentWidget()) continue;
        QVERIFY2(!a->geometry().intersects(b->geometry()),
                 qPrintable(a->objectName() + QLatin1Char('/') + b->objectName()));
      }
    }
    // The long face name is cut to fit and shown whole in the tooltip.
    auto* info = Find<QLabel>(QStringLiteral("FontInfo"));
    // Only the start of the name and the size and style ending are checked, so the test does not
    // depend on where the label text is cut.
    QVERIFY(info->toolTip().startsWith(QStringLiteral("Noto Sans CJK SC Extra Long Face Name")));
    QVERIFY(info->toolTip().endsWith(QStringLiteral(" 72 粗斜体")));
  }

  // Pressing 确定 with no edits closes the window as Accepted, leaves the record equal to Custom()
  // and never calls apply.
  void OkAtOnceChangesNothing() {
    Open(Custom());
    QVERIFY(!ApplyEnabled());
    QCOMPARE(CountBox()->text(), QStringLiteral("37"));
    Click("确定按钮");
    QCOMPARE(settings_, Custom());
    QCOMPARE(applied_, 0);
    QVERIFY(!window_->isVisible());
    QCOMPARE(window_->result(), int(QDialog::Accepted));
  }

  // confirm says whether NextFont is set; when it is left unset the font button changes nothing,
  // as the rows with confirm false expect.
  void Font_data() {
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("closeWith");
    QTest::newRow("chosen, cancel") << true << QStringLiteral("取消按钮");
    QTest::newRow("chosen, ok") << true << QStringLiteral("确定按钮");
    QTest::newRow("dialog cancelled, ok") << false << QStringLiteral("确定按钮");
  }
  void Font() {
    QFETCH(bool, confirm);
    QFETCH(QString, closeWith);
    Open(Custom());
    if (confirm) dialogs_.NextFont = FontChoice{QStringLiteral("楷体"), 16, false, true};
    Click("字体按钮");
    // The font dialog is seeded from the stored record: face 黑体, size 14, bold and not italic.
    QCOMPARE(dialogs_.LastFontShown.Family, QStringLiteral("黑体"));
    QCOMPARE(dialogs_.LastFontShown.PointSize, 14);
    QVERIFY(dialogs_.LastFontShown.Bold);
    QVERIFY(!dialogs_.LastFontShown.Italic);
    QCOMPARE(ApplyEnabled(), confirm);

    settings::Settings expected = Custom();
    // The face name is stored the moment the dialog is confirmed.
    if (confirm) expected.FontName = FromQString(QStringLiteral("楷体"));
    QCOMPARE(settings_, expected);
    // The label lists face, size and a style word only when bold or italic is set, e.g. 楷体 16 斜体
    // here and plain 宋体 10 for the defaults.
    QCOMPARE(Find<QLabel>(QStringLiteral("FontInfo"))->text(),
             confirm ? QStringLiteral("楷体 16 斜体") : QStringLiteral("黑体 14 粗体"));

    Find<QAbstractButton>(closeWith)->click();
    // Size and style are written only when the dialog was confirmed and the window closed with 确定;
    // after 取消 the face name stays written, the 16, bold and italic choices are dropped, and apply
    // is not called.
    const bool collected = confirm && closeWith == QStringLiteral("确定按钮");
    if (collected) {
      expected.FontSize = 16;
      expected.FontBold = false;
      expected.FontItalic = true;
    }
    QCOMPARE(settings_, expected);
    QCOMPARE(applied_, collected ? 1 : 0);
  }

  // The next opening shows the face name a cancelled window left stored.
  void FontNameOutlivesCancel() {
    Open(Custom());
    dialogs_.NextFont = FontChoice{QStringLiteral("楷体"), 16, false, false};
    Click("字体按钮");
    Click("取消按钮");
    settings::Settings left = settings_;
    Open(left);
    Click("字体按钮");
    QCOMPARE(dialogs_.LastFontShown.Family, QStringLiteral("楷体"));
    // The size is still 14 because cancelling dropped the chosen 16, while the face name had
    // already been written at confirmation.
    QCOMPARE(dialogs_.LastFontShown.PointSize, 14);
  }

  void RestoreDefaults_data() {
    QTest::addColumn<QString>("closeWith");
    QTest::newRow("cancel") << QStringLiteral("取消按钮");
    QTest::newRow("ok") << QStringLiteral("确定按钮");
  }
  void RestoreDefaults() {
    QFETCH(QString, closeWith);
    settings::Settings stored = Custom();
    // PreviewAll is turned on so that restoring the defaults also changes which radio button is
    // checked.
    stored.PreviewAll = true;
    Open(stored);
    // 恢复默认 only resets the controls and enables 应用; the record stays equal to stored until the
    // window is closed.
    Click("默认按钮");
    QVERIFY(ApplyEnabled());
    QCOMPARE(settings_, stored);
    QVERIFY(!Button("自动预览选择框")->isChecked());
    QVERIFY(Button("预览指定数量单选框")->isChecked());
    QVERIFY(!Button("预览全部单选框")->isChecked());
    // With automatic preview off after the reset, both radio buttons and the count box are
    // disabled even though the count radio is checked.
    QVERIFY(!Button("预览全部单选框")->isEnabled());
    QVERIFY(!CountBox()->isEnabled());
    QCOMPARE(CountBox()->text(), QStringLiteral("10"));
    QCOMPARE(Picker(QStringLiteral("超级列表框背景颜色选择器"))->ColorRef(), 8429696);
    QCOMPARE(Picker(QStringLiteral("超级列表框字体颜色选择器"))->ColorRef(), 8388608);
    QCOMPARE(Find<QLabel>(QStringLiteral("FontInfo"))->text(), QStringLiteral("宋体 10"));
    QCOMPARE(LegacyBox()->currentText(), QStringLiteral("GBK（简体中文）"));

    Find<QAbstractButton>(closeWith)->click();
    const bool ok = closeWith == QStringLiteral("确定按钮");
    QCOMPARE(settings_, ok ? Defaults() : stored);
    QCOMPARE(applied_, ok ? 1 : 0);
  }

  // Custom() starts with automatic preview on, so a single click on the check box stores false
  // once 应用 is pressed.
  void ApplyThenOkAppliesOnce() {
    Open(Custom());
    Click("自动预览选择框");
    QVERIFY(ApplyEnabled());
    Click("应用按钮");
    QCOMPARE(applied_, 1);
    QVERIFY(waitCursorDuringApply_);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!settings_.AutoPreview);
    // 应用 disables itself after applying and the window stays open; the following OK with no new
    // edits does not call apply a second time.
    QVERIFY(!ApplyEnabled());
    QVERIFY(window_->isVisible());
    Click("确定按钮");
    QCOMPARE(applied_, 1);
    QVERIFY(!window_->isVisible());
  }

  void OpeningStates_data() {
    QTest::addColumn<bool>("autoPreview");
    QTest::addColumn<bool>("previewAll");
    QTest::addColumn<bool>("radiosEnabled");
    QTest::addColumn<bool>("boxEnabled");
    QTest::addColumn<bool>("allChosen");
    QTest::newRow("off, count") << false << false << false << false << false;
    QTest::newRow("off, all") << false << true << false << false << true;
    QTest::newRow("on, count") << true << false << true << true << false;
    QTest::newRow("on, all") << true << true << true << false << true;
  }
  // Rows check that the radio buttons are enabled only when automatic preview is on, and the count
  // box only when it is on and PreviewAll is off; opening never enables 应用.
  void OpeningStates() {
    QFETCH(bool, autoPreview);
    QFETCH(bool, previewAll);
    QFETCH(bool, radiosEnabled);
    QFETCH(bool, boxEnabled);
    QFETCH(bool, allChosen);
    settings::Settings s = Custom();
    s.AutoPreview = autoPreview;
    s.PreviewAll = previewAll;
    Open(s);
    QCOMPARE(Button("自动预览选择框")->isChecked(), autoPreview);
    QCOMPARE(Button("预览指定数量单选框")->isEnabled(), radiosEnabled);
    QCOMPARE(Button("预览全部单选框")->isEnabled(), radiosEnabled);
    QCOMPARE(CountBox()->isEnabled(), boxEnabled);
    QCOMPARE(Button("预览全部单选框")->isChecked(), allChosen);
    QCOMPARE(Button("预览指定数量单选框")->isChecked(), !allChosen);
    QVERIFY(!ApplyEnabled());
  }

  // The count box follows the stored choice when automatic preview is switched back on.
  void PreviewControlsFollowStoredChoice() {
    Open(Custom());  // automatic preview on, PreviewAll off
    Click("预览全部单选框");
    QVERIFY(ApplyEnabled());
    QVERIFY(!CountBox()->isEnabled());
    Click("自动预览选择框");
    QVERIFY(!Button("预览全部单选框")->isEnabled());
    QVERIFY(!Button("预览指定数量单选框")->isEnabled());
    QVERIFY(!CountBox()->isEnabled());
    Click("自动预览选择框");
    // The box is enabled although 预览全部 is checked, because the record still holds PreviewAll false
    // from Custom().
    QVERIFY(CountBox()->isEnabled());
    QVERIFY(Button("预览全部单选框")->isChecked());
    Click("预览指定数量单选框");
    QVERIFY(CountBox()->isEnabled());
    Click("预览全部单选框");
    // The window is closed with 预览全部 checked and automatic preview back on, so OK stores both as
    // true.
    Click("确定按钮");
    QVERIFY(settings_.PreviewAll);
    QVERIFY(settings_.AutoPreview);
  }

  // Rows show the box keeps at most three characters, drops letters and accepts a minus anywhere;
  // an empty box is stored as 0 and 5- is stored as 5.
  void TypedCount_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("stored");
    QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("0") << 0;
    QTest::newRow("negative") << QStringLiteral("-5") << QStringLiteral("-5") << -5;
    QTest::newRow("empty") << QString() << QString() << 0;
    QTest::newRow("past the arrows' range")
        << QStringLiteral("999") << QStringLiteral("999") << 999;
    QTest::newRow("three characters at most")
        << QStringLiteral("1234") << QStringLiteral("123") << 123;
    QTest::newRow("letters refused") << QStringLiteral("4a2") << QStringLiteral("42") << 42;
    QTest::newRow("minus inside") << QStringLiteral("5-") << QStringLiteral("5-") << 5;
  }
  void TypedCount() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    Open(Custom());
    NumberBox* box = CountBox();
    box->setFocus();
    box->selectAll();
    // Selecting all and pressing Backspace empties the box through key events, so the typed text
    // takes the same path as a user's input rather than setText.
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), shown);
    QVERIFY(ApplyEnabled());
    Click("确定按钮");
    QCOMPARE(settings_.PreviewCount, stored);
    QCOMPARE(applied_, 1);
  }

  // The arrows step by one within 1 to 200; from outside that range a click clamps, so 999 down
  // gives 200 and -5 up gives 1, while a click at either end changes nothing and leaves 应用
  // disabled.
  void Arrows_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("changed");
    QTest::newRow("up") << 10 << QStringLiteral("up") << QStringLiteral("11") << true;
    QTest::newRow("down") << 10 << QStringLiteral("down") << QStringLiteral("9") << true;
    QTest::newRow("up at the top") << 200 << QStringLiteral("up") << QStringLiteral("200") << false;
    QTest::newRow("down at the bottom")
        << 1 << QStringLiteral("down") << QStringLiteral("1") << false;
    QTest::newRow("down from above the range")
        << 999 << QStringLiteral("down") << QStringLiteral("200") << true;
    QTest::newRow("up from below the range")
        << -5 << QStringLiteral("up") << QStringLiteral("1") << true;
  }
  void Arrows() {
    QFETCH(int, count);
    QFETCH(QString, arrow);
    QFETCH(QString, shown);
    QFETCH(bool, changed);
    settings::Settings s = Custom();
    s.PreviewCount = count;
    Open(s);
    CountBox()->findChild<QToolButton*>(arrow)->click();
    QCOMPARE(CountBox()->text(), shown);
    QCOMPARE(ApplyEnabled(), changed);
  }

  // A stored count longer than the box takes is shown whole and kept.
  void LongStoredCountKept() {
    // Each value is longer than three characters; the check box click makes the window dirty so
    // that OK writes the record, and the count must come back unchanged, including the largest
    // int.
    for (int count : {1000, -100, 2147483647}) {
      settings::Settings s = Custom();
      s.PreviewCount = count;
      Open(s);
      QCOMPARE(CountBox()->text(), QString::number(count));
      Click("自动预览选择框");
      Click("确定按钮");
      QCOMPARE(settings_.PreviewCount, count);
    }
  }

  // Expected colours use the low-byte-red layout, so choosing QColor(1, 2, 3) stores 0x030201; the
  // same colour row picks the colour the text already has, so nothing changes.
  void Colours_data() {
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QColor>("chosen");  // invalid: the colour dialog is cancelled
    QTest::addColumn<int>("back");
    QTest::addColumn<int>("text");
    const QString back = QStringLiteral("超级列表框背景颜色选择器");
    const QString text = QStringLiteral("超级列表框字体颜色选择器");
    QTest::newRow("background") << back << QColor(1, 2, 3) << 0x030201 << 0x102030;
    QTest::newRow("text") << text << QColor(255, 0, 0) << 0x405060 << 0x0000FF;
    QTest::newRow("cancelled") << back << QColor() << 0x405060 << 0x102030;
    QTest::newRow("same colour") << text << QColor(0x30, 0x20, 0x10) << 0x405060 << 0x102030;
  }
  void Colours() {
    QFETCH(QString, picker);
    QFETCH(QColor, chosen);
    QFETCH(int, back);
    QFETCH(int, text);
    Open(Custom());
    // COLORREF keeps red in the low byte.
    QCOMPARE(SwatchCentre(Picker(QStringLiteral("超级列表框背景颜色选择器"))),
             QColor(0x60, 0x50, 0x40));
    QCOMPARE(SwatchCentre(Picker(QStringLiteral("超级列表框字体颜色选择器"))),
             QColor(0x30, 0x20, 0x10));
    if (chosen.isValid()) dialogs_.NextColor = chosen;
    Picker(picker)->click();
    // changed is derived from the expected values, so the cancelled and same colour rows expect 应用
    // to stay disabled and apply not to be called.
    const bool changed = back != Custom().BackColor || text != Custom().TextColor;
    QCOMPARE(ApplyEnabled(), changed);
    if (changed) QCOMPARE(SwatchCentre(Picker(picker)), chosen);
    // Choosing a colour only updates the picker; the record keeps Custom()'s colours until OK.
    QCOMPARE(settings_, Custom());
    Click("确定按钮");
    QCOMPARE(settings_.BackColor, back);
    QCOMPARE(settings_.TextColor, text);
    QCOMPARE(applied_, changed ? 1 : 0);
  }

  // A stored colour's unused top byte survives a window that changed something else.
  void ColourTopByteKept() {
    settings::Settings s = Custom();
    // The top byte 0x7F does not show in the swatch, which still reads red 0x60, green 0x50, blue
    // 0x40, yet OK after an unrelated edit must write all four bytes back.
    s.BackColor = 0x7F405060;
    Open(s);
    QCOMPARE(SwatchCentre(Picker(QStringLiteral("超级列表框背景颜色选择器"))),
             QColor(0x60, 0x50, 0x40));
    Click("自动预览选择框");
    Click("确定按钮");
    QCOMPARE(settings_.BackColor, 0x7F405060);
  }

  // The box shows the stored code page; a choice is stored by OK, not by cancel.
  void LegacyCodePageBox_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("page");
    QTest::newRow("GBK") << 0 << QStringLiteral("GBK（简体中文）")
                         << int(text::LegacyCodePage::Gbk);
    QTest::newRow("Shift_JIS") << 2 << QStringLiteral("Shift_JIS（日文）")
                               << int(text::LegacyCodePage::ShiftJis);
    QTest::newRow("Western") << 3 << QStringLiteral("Windows-1252（西欧）")
                             << int(text::LegacyCodePage::Western);
  }
  void LegacyCodePageBox() {
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(int, page);
    Open(Custom());
    QCOMPARE(LegacyBox()->currentText(), QStringLiteral("Big5（繁体中文）"));
    QCOMPARE(LegacyBox()->count(), 4);
    // setCurrentIndex counts as a user choice, enabling 应用, while 取消 then leaves the record
    // untouched.
    LegacyBox()->setCurrentIndex(index);
    QCOMPARE(LegacyBox()->currentText(), text);
    QVERIFY(ApplyEnabled());
    Click("取消按钮");
    QCOMPARE(settings_, Custom());
    // A second fresh window checks that OK stores the code page matching the chosen index and
    // applies once.
    Open(Custom());
    LegacyBox()->setCurrentIndex(index);
    Click("确定按钮");
    QCOMPARE(int(settings_.LegacyCodePage), page);
    QCOMPARE(applied_, 1);
  }

  // Esc cancels as 取消 does, wherever the focus is: nothing is collected or applied.
  void EscCancelsAsTheCancelButtonDoes() {
    for (bool inCountBox : {false, true}) {
      Open(Custom());
      window_->activateWindow();
      // The window must be active before keys are sent, so the typed digit and Esc reach the
      // focused count box or the window.
      QVERIFY(QTest::qWaitForWindowActive(window_.get()));
      CountBox()->setFocus();
      QTest::keyClicks(CountBox(), QStringLiteral("5"));
      QVERIFY(ApplyEnabled());
      // Esc is sent either to the count box or to the window itself; both rows expect a Rejected
      // close with nothing stored or applied.
      QTest::keyClick(inCountBox ? static_cast<QWidget*>(CountBox()) : window_.get(),
                      Qt::Key_Escape);
      QVERIFY(!window_->isVisible());
      QCOMPARE(window_->result(), int(QDialog::Rejected));
      QCOMPARE(settings_, Custom());
      QCOMPARE(applied_, 0);
    }
  }

  void WindowSystemCloseRequestsAreIgnored() {
    Open(Custom());
    // close() returns false, meaning the close request was refused and the window stays visible;
    // only 取消 then closes it as Rejected.
    QVERIFY(!window_->close());
    QVERIFY(window_->isVisible());
    Click("取消按钮");
    QVERIFY(!window_->isVisible());
    QCOMPARE(window_->result(), int(QDialog::Rejected));
    QCOMPARE(applied_, 0);
  }

  // The menu item opens the window over the main window; OK runs the window's ApplySettings.
  void OpenedFromMainWindow() {
    // The main window's config and last-directory paths point into a fresh temporary directory.
    TempDir home;
    AppState state;
    state.ConfigPath = home.Path() + "config.ini";
    state.LastDirPath = home.Path() + "dir.txt";
    FakeDialogs dialogs;
    MainWindow main(state, dialogs);
    main.show();
    QAction* action = main.MenuAction(QStringLiteral("设置菜单"));
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    auto* pane = main.findChild<QLabel*>(QStringLiteral("状态条窗格2"));
    QVERIFY(pane);
    QCOMPARE(pane->text(), QStringLiteral("自动预览－关"));

    QString seen;
    QWidget* seenParent = nullptr;
    QPoint offCentre;
    // The assertions after trigger() rely on this zero-delay timer having run during trigger(),
    // inside the window's modal loop; it records the modal's name, parent and offset from the main
    // window's centre, then ticks the check box and presses OK, or rejects at once if a control is
    // missing so the test fails rather than waits.
    QTimer::singleShot(0, this, [&] {
      auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!modal) return;
      seen = modal->objectName();
      seenParent = modal->parentWidget();
      offCentre = modal->frameGeometry().center() - main.frameGeometry().center();
      auto* check = modal->findChild<QAbstractButton*>(QStringLiteral("自动预览选择框"));
      auto* ok = modal->findChild<QAbstractButton*>(QStringLiteral("确定按钮"));
      if (!check || !ok) return modal->done(QDialog::Rejected);
      check->click();
      ok->click();
    });
    action->trigger();
    QCOMPARE(seen, QStringLiteral("SettingsWindow"));
    QCOMPARE(seenParent, &main);
    // A frame centre within 2 pixels, measured as Manhattan length, of the main window's centre
    // counts as centred.
    QVERIFY2(offCentre.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    // The status pane switching from 关 to 开 shows the main window reacted to the settings applied
    // by OK.
    QVERIFY(state.Settings.AutoPreview);
    QCOMPARE(pane->text(), QStringLiteral("自动预览－开"));
  }
};

// QTEST_MAIN creates the QApplication and runs every private slot; the moc include supplies the
// Q_OBJECT code for a class declared in a .cpp file.
QTEST_MAIN(SettingsWindowTest)
#include "settings_window_test.moc"
