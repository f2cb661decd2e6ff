// The rule panel on its own: start state, what reaches the rules' input records,
// the numeric and length limits of its boxes, and which events ask for a preview.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <array>
#include <memory>
#include <string>

#include "core/rule_inputs.h"
#include "ui/qt_text.h"
#include "ui/rule_panel.h"

namespace {

// Expected text colour of a label or group box whose controls are switched off; the tests compare
// it with the exact RGB value, so a different grey fails.
const QColor kGrey(128, 128, 128);
// Expected text colour of a label or group box whose controls are active.
const QColor kBlack(0, 0, 0);

// Reads the WindowText role of the widget's own palette, so it shows whatever colour the panel set
// on that widget to mark it active or idle.
QColor TextColour(const QWidget* widget) {
  return widget->palette().color(QPalette::WindowText);
}

// Types each character as a key press carrying it; QTest::keyClicks takes ASCII only.
void Type(QWidget* widget, const QString& typed) {
  // Walks code points rather than UTF-16 units, so a character outside the BMP such as U+1F600
  // arrives as one key event carrying both surrogates instead of two broken halves.
  for (char32_t c : typed.toUcs4()) {
    const QString character = QString::fromUcs4(&c, 1);
    // Key_unknown with the character as the event's text makes a QLineEdit insert that text, which
    // is how non-ASCII input reaches the boxes' character and length filters.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
    QCoreApplication::sendEvent(widget, &press);
    // A release follows each press so the widget sees a full keystroke.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
    QCoreApplication::sendEvent(widget, &release);
  }
}

}  // namespace

// One panel is built, shown and made active before each test function and each data row, and
// destroyed after it, so no test sees another's edits.
class RulePanelTest : public QObject {
  Q_OBJECT

 private:
  // Owned here and reset in cleanup, so each run of init starts from the panel's constructor
  // state.
  std::unique_ptr<RulePanel> panel_;

  // Looks a control up by object name anywhere under the panel; the default type lets colour and
  // enabled checks use any widget.
  template <typename T = QWidget>
  T* Find(const QString& name) {
    T* widget = panel_->findChild<T*>(name);
    // Logs the missing name before returning null, so a renamed control shows up by name in the
    // test log and not only as a failed check.
    if (!widget) qWarning("no control %s", qPrintable(name));
    return widget;
  }

  // Focus into the box and away again.
  void FocusInAndOut(QLineEdit* box) {
    // setFocus only takes effect when the window is active and the box is on the visible page;
    // init and ShowPageOf provide both.
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    // Moving focus to the tab bar is what takes it out of the box; the focus-out handling under
    // test runs on that change.
    panel_->tabBar()->setFocus();
    // Focus changes are delivered through events, so the check polls until the box has really lost
    // focus.
    QTRY_VERIFY(!box->hasFocus());
  }

  // Shows the page that holds the widget, so that it can take the focus.
  void ShowPageOf(QWidget* widget) {
    // Each page is tested against the widget; only the page that contains it becomes current, and
    // a widget that is on no page leaves the current page unchanged.
    for (int i = 0; i < panel_->count(); ++i) {
      if (panel_->widget(i)->isAncestorOf(widget)) panel_->setCurrentIndex(i);
    }
  }

 private slots:
  void initTestCase() {
    // The font and pixel size fix the text metrics that layoutFitsTheTab measures against, and the
    // same font is used for the Chinese captions.
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(12);
    QApplication::setFont(font);
  }

  void init() {
    // As the main window makes it: no set-up beyond the constructor.
    panel_ = std::make_unique<RulePanel>();
    // The same 590 by 130 size is set again in layoutFitsTheTab; the layout checks only mean
    // something at this size.
    panel_->resize(590, 130);
    panel_->show();
    // Waiting for exposure and then activation is needed because focus, mouse clicks and key
    // events sent later only behave as for a user in a shown, active window.
    QVERIFY(QTest::qWaitForWindowExposed(panel_.get()));
    panel_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(panel_.get()));
  }

  void cleanup() { panel_.reset(); }

  void startState() {
    // The panel is found by this object name; a change here changes how other code can look it up.
    QCOMPARE(panel_->objectName(), QStringLiteral("选择夹"));
    const QStringList captions = {QStringLiteral("常规"),     QStringLiteral("替换/删除"),
                                  QStringLiteral("插入"),     QStringLiteral("大小写"),
                                  QStringLiteral("MP3标签"),  QStringLiteral("中文"),
                                  QStringLiteral("拍摄日期"), QStringLiteral("名称列表")};
    // Eight pages in this order; the page index is compared with core::RuleTab values elsewhere in
    // this file, so reordering tabs affects those tests too.
    QCOMPARE(panel_->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i) QCOMPARE(panel_->tabText(i), captions[i]);
    QCOMPARE(panel_->currentIndex(), 0);
    // At start the scope is the base name, so the extension side must look idle and the name side
    // active.
    QVERIFY(Find<QRadioButton>(QStringLiteral("常规文件名单选框"))->isChecked());

    QCOMPARE(TextColour(Find(QStringLiteral("扩展名分组框"))), kGrey);
    // Each label next to an extension box is expected grey while the name-only scope is chosen.
    for (const QString& label : {QStringLiteral("前缀2标签"), QStringLiteral("新扩展名标签"),
                                 QStringLiteral("扩展名位数标签"), QStringLiteral("后缀2标签")}) {
      QCOMPARE(TextColour(Find(label)), kGrey);
    }
    for (const QString& box :
         {QStringLiteral("扩展名前缀编辑框"), QStringLiteral("新扩展名编辑框"),
          QStringLiteral("扩展名位数调节编辑框"), QStringLiteral("扩展名后缀编辑框")}) {
      QVERIFY(!Find(box)->isEnabled());
    }
    for (const QString& box :
         {QStringLiteral("文件名前缀编辑框"), QStringLiteral("文件名编辑框"),
          QStringLiteral("文件名位数调节编辑框"), QStringLiteral("文件名后缀编辑框")}) {
      QVERIFY(Find(box)->isEnabled());
    }
    QCOMPARE(TextColour(Find(QStringLiteral("文件名标签"))), kBlack);

    // What the controls hold at start is what the rules take as their defaults.
    const core::RuleInputs read = panel_->ReadInputs();
    const core::RuleInputs defaults;
    QVERIFY(read.Tab == defaults.Tab);
    const core::GeneralRuleInput& g = read.General;
    const core::GeneralRuleInput& dg = defaults.General;
    QVERIFY(g.Scope == dg.Scope);
    // Text and number fields are collected as pairs of strings and compared one by one, so a
    // failure reports the differing values.
    for (const auto& [got, want] : {std::pair{g.NamePrefix, dg.NamePrefix},
                                    {g.NameText, dg.NameText},
                                    {g.NameDigits, dg.NameDigits},
                                    {g.NameSuffix, dg.NameSuffix},
                                    {g.ExtPrefix, dg.ExtPrefix},
                                    {g.ExtText, dg.ExtText},
                                    {g.ExtDigits, dg.ExtDigits},
                                    {g.ExtSuffix, dg.ExtSuffix},
                                    {g.Start, dg.Start},
                                    {g.Step, dg.Step},
                                    {read.Replace.FindText, defaults.Replace.FindText},
                                    {read.Replace.ReplaceText, defaults.Replace.ReplaceText},
                                    {read.Insert.NameInsertText, defaults.Insert.NameInsertText},
                                    {read.Insert.ExtInsertText, defaults.Insert.ExtInsertText},
                                    {read.Insert.NamePosition, defaults.Insert.NamePosition},
                                    {read.Insert.ExtPosition, defaults.Insert.ExtPosition}}) {
      QCOMPARE(got, want);
    }
    // Enum fields cannot go through QCOMPARE's output as easily, so they are checked with QVERIFY
    // one at a time.
    QCOMPARE(read.Replace.CaseSensitive, defaults.Replace.CaseSensitive);
    QVERIFY(read.Replace.Scope == defaults.Replace.Scope);
    QVERIFY(read.Insert.NameWhere == defaults.Insert.NameWhere);
    QVERIFY(read.Insert.ExtWhere == defaults.Insert.ExtWhere);
    QVERIFY(read.Case.NameCase == defaults.Case.NameCase);
    QVERIFY(read.Case.ExtCase == defaults.Case.ExtCase);

    // The MP3 pattern starts empty and V2 is preferred unless the V1 radio is chosen.
    QVERIFY(ToQString(panel_->ReadInputs().Mp3.Pattern).isEmpty());
    QVERIFY(!panel_->ReadInputs().Mp3.PreferV1);
    // An index of -1 means no scheme is shown as chosen, so picking any scheme later is a real
    // change.
    QCOMPARE(Find<QComboBox>(QStringLiteral("预定义方案组合框"))->currentIndex(), -1);
    // The reference box only shows the pattern spelled out; it is not meant for typing.
    QVERIFY(Find<QLineEdit>(QStringLiteral("参照编辑框"))->isReadOnly());
  }

  // One row per general scope radio, with whether the name side and the extension side should be
  // active after it.
  void scopeRadios_data() {
    QTest::addColumn<QString>("radio");
    QTest::addColumn<bool>("nameActive");
    QTest::addColumn<bool>("extActive");
    QTest::newRow("extension") << QStringLiteral("常规扩展名单选框") << false << true;
    QTest::newRow("both") << QStringLiteral("常规全部单选框") << true << true;
    QTest::newRow("name") << QStringLiteral("常规文件名单选框") << true << false;
  }

  void scopeRadios() {
    QFETCH(QString, radio);
    QFETCH(bool, nameActive);
    QFETCH(bool, extActive);
    // Start from the other end, so that every row changes something.
    Find<QAbstractButton>(radio == QStringLiteral("常规扩展名单选框")
                              ? QStringLiteral("常规文件名单选框")
                              : QStringLiteral("常规扩展名单选框"))
        ->click();
    QSignalSpy preview(panel_.get(), &RulePanel::PreviewRequested);
    // Clicking at x = 6, halfway down, hits the left part of the button, where the indicator sits,
    // rather than relying on where the caption ends.
    QTest::mouseClick(Find(radio), Qt::LeftButton, {}, QPoint(6, Find(radio)->height() / 2));
    // Exactly one request per click: a second would mean a duplicate connection.
    QCOMPARE(preview.count(), 1);

    // Both the group box and the labels inside it change colour with the scope, and the boxes are
    // enabled or disabled with them.
    QCOMPARE(TextColour(Find(QStringLiteral("文件名分组框"))), nameActive ? kBlack : kGrey);
    QCOMPARE(TextColour(Find(QStringLiteral("后缀1标签"))), nameActive ? kBlack : kGrey);
    QCOMPARE(Find(QStringLiteral("文件名编辑框"))->isEnabled(), nameActive);
    QCOMPARE(Find(QStringLiteral("文件名位数调节编辑框"))->isEnabled(), nameActive);
    QCOMPARE(TextColour(Find(QStringLiteral("扩展名分组框"))), extActive ? kBlack : kGrey);
    QCOMPARE(TextColour(Find(QStringLiteral("新扩展名标签"))), extActive ? kBlack : kGrey);
    QCOMPARE(Find(QStringLiteral("新扩展名编辑框"))->isEnabled(), extActive);
    QCOMPARE(Find(QStringLiteral("扩展名后缀编辑框"))->isEnabled(), extActive);
  }

  // Lists every box that must ask for a preview on each change, across the general, replace,
  // insert and MP3 pages.
  void typingRequestsPreview_data() {
    QTest::addColumn<QString>("box");
    for (const QString& name :
         {QStringLiteral("文件名前缀编辑框"), QStringLiteral("起始量编辑框"),
          QStringLiteral("文件名编辑框"), QStringLiteral("文件名位数调节编辑框"),
          QStringLiteral("文件名后缀编辑框"), QStringLiteral("扩展名前缀编辑框"),
          QStringLiteral("新扩展名编辑框"), QStringLiteral("扩展名位数调节编辑框"),
          QStringLiteral("扩展名后缀编辑框"), QStringLiteral("增量编辑框"),
          QStringLiteral("查找内容编辑框"), QStringLiteral("替换为编辑框"),
          QStringLiteral("插入到文件名的字符编辑框"), QStringLiteral("插入到扩展名的字符编辑框"),
          QStringLiteral("插入文件名位置编辑框"), QStringLiteral("插入扩展名位置编辑框"),
          QStringLiteral("MP3命名规则编辑框")}) {
      // The object name is the row name, so a failing row names its box.
      QTest::newRow(qPrintable(name)) << name;
    }
  }

  void typingRequestsPreview() {
    QFETCH(QString, box);
    // The scope covering both sides enables the extension boxes, which are disabled at start and
    // would ignore typed keys.
    Find<QAbstractButton>(QStringLiteral("常规全部单选框"))->click();
    auto* edit = Find<QLineEdit>(box);
    ShowPageOf(edit);
    QSignalSpy preview(panel_.get(), &RulePanel::PreviewRequested);
    // "7" is accepted by text boxes as well as by signed and byte number boxes, so one row shape
    // fits every box.
    Type(edit, QStringLiteral("7"));
    // endsWith rather than an exact match, because a box may already hold start text.
    QVERIFY(edit->text().endsWith(QLatin1Char('7')));
    QCOMPARE(preview.count(), 1);
    // Deleting a character is a change as well and must also ask exactly once.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(preview.count(), 2);
  }

  void eachControlAsksOnce() {
    // Every control is connected where it is built: one keystroke, one request.
    QSignalSpy preview(panel_.get(), &RulePanel::PreviewRequested);
    // A single typed character must give exactly one request, which catches a control connected
    // twice.
    Type(Find(QStringLiteral("文件名编辑框")), QStringLiteral("x"));
    QCOMPARE(preview.count(), 1);
    // Code buttons work without showing the MP3 page; each click appends a code, with "-" between
    // codes after the first: genre gives "#6", then artist gives "#6-#1".
    Find<QAbstractButton>(QStringLiteral("流派超级按钮"))->click();
    QCOMPARE(ToQString(panel_->ReadInputs().Mp3.Pattern), QStringLiteral("#6"));
    Find<QAbstractButton>(QStringLiteral("艺术家超级按钮"))->click();
    QCOMPARE(ToQString(panel_->ReadInputs().Mp3.Pattern), QStringLiteral("#6-#1"));
  }

  // Check boxes and radio buttons from the replace, insert, case and MP3 pages that must each ask
  // for a preview on a click.
  void clicksRequestPreview_data() {
    QTest::addColumn<QString>("control");
    for (const QString& name :
         {QStringLiteral("区分大小写选择框"), QStringLiteral("仅文件名单选框"),
          QStringLiteral("仅扩展名单选框"), QStringLiteral("替换删除全部单选框"),
          QStringLiteral("插入文件名位置单选框"), QStringLiteral("插入文件名尾单选框"),
          QStringLiteral("插入扩展名位置单选框"), QStringLiteral("插入扩展名尾单选框"),
          QStringLiteral("文件名全部大写单选框"), QStringLiteral("文件名全部小写单选框"),
          QStringLiteral("文件名首字母大写单选框"), QStringLiteral("文件名首字母小写单选框"),
          QStringLiteral("扩展名全部大写单选框"), QStringLiteral("扩展名全部小写单选框"),
          QStringLiteral("扩展名首字母大写单选框"), QStringLiteral("扩展名首字母小写单选框"),
          QStringLiteral("V1优先单选框"), QStringLiteral("V2优先单选框")}) {
      QTest::newRow(qPrintable(name)) << name;
    }
  }

  void clicksRequestPreview() {
    QFETCH(QString, control);
    auto* button = Find<QAbstractButton>(control);
    ShowPageOf(button);
    QSignalSpy preview(panel_.get(), &RulePanel::PreviewRequested);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    // Each listed button starts unchecked or is a radio, so after one click it is checked.
    QVERIFY(button->isChecked());
    QCOMPARE(preview.count(), 1);
    // A click on a radio button that is already chosen still counts.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    QCOMPARE(preview.count(), 2);
  }

  void pageChangeRequestsPreview() {
    QSignalSpy preview(panel_.get(), &RulePanel::PreviewRequested);
    // Pages 1 to 5 are visited in order from page 0; each switch is one request, and the tab read
    // back equals the page index, which ties RuleTab's values to tab order.
    for (int page = 1; page < 6; ++page) {
      panel_->setCurrentIndex(page);
      QCOMPARE(preview.count(), page);
      QCOMPARE(static_cast<int>(panel_->ReadInputs().Tab), page);
    }
  }

  void chinesePage() {
    // Uses the enum value as a page index, which works only while RuleTab follows the tab order
    // checked in startState.
    panel_->setCurrentIndex(static_cast<int>(core::RuleTab::Chinese));
    const QString pinyinControls[] = {
        QStringLiteral("拼音样式组合框"), QStringLiteral("拼音分隔符编辑框"),
        QStringLiteral("仅在词间选择框"), QStringLiteral("拼音大小写组合框")};
    // At start: Simplified to Traditional on the base name, the pinyin controls idle,
    // and the page holds what the rule takes as its defaults.
    QVERIFY(Find<QRadioButton>(QStringLiteral("简繁转换单选框"))->isChecked());
    QVERIFY(Find<QRadioButton>(QStringLiteral("中文文件名单选框"))->isChecked());
    for (const QString& name : pinyinControls) QVERIFY(!Find(name)->isEnabled());
    QCOMPARE(TextColour(Find(QStringLiteral("拼音分隔符标签"))), kGrey);
    const core::ChineseRuleInput start = panel_->ReadInputs().Chinese;
    const core::ChineseRuleInput defaults;
    // All of the page's start values must equal the rule's defaults, as with the general rules in
    // startState.
    QVERIFY(start.Kind == defaults.Kind && start.Conversion == defaults.Conversion &&
            start.Scope == defaults.Scope && start.Pinyin.Style == defaults.Pinyin.Style &&
            start.Pinyin.Case == defaults.Pinyin.Case &&
            start.Pinyin.Separator == defaults.Pinyin.Separator &&
            start.Pinyin.WordsOnly == defaults.Pinyin.WordsOnly);

    QSignalSpy preview(panel_.get(), &RulePanel::PreviewRequested);
    auto* conversion = Find<QComboBox>(QStringLiteral("简繁转换组合框"));
    // Eight conversion choices are expected; index 1 must read back as ScriptConversion::T2S.
    QCOMPARE(conversion->count(), 8);
    conversion->setCurrentIndex(1);
    QCOMPARE(preview.count(), 1);
    QVERIFY(panel_->ReadInputs().Chinese.Conversion == core::ScriptConversion::T2S);

    // Choosing pinyin unchecks the conversion radio, disables the conversion combo and enables
    // every pinyin control and its label, while leaving the scope radios as they were.
    Find<QAbstractButton>(QStringLiteral("拼音单选框"))->click();
    QCOMPARE(preview.count(), 2);
    QVERIFY(!Find<QRadioButton>(QStringLiteral("简繁转换单选框"))->isChecked());
    QVERIFY(Find<QRadioButton>(QStringLiteral("中文文件名单选框"))->isChecked());
    QVERIFY(!conversion->isEnabled());
    for (const QString& name : pinyinControls) QVERIFY(Find(name)->isEnabled());
    QCOMPARE(TextColour(Find(QStringLiteral("拼音分隔符标签"))), kBlack);

    // Each of the five steps from here to the scope radio must ask once, bringing the count from 2
    // to 7; a combo set to the index it already has would not change and so would not count.
    Find<QComboBox>(QStringLiteral("拼音样式组合框"))->setCurrentIndex(0);
    Find<QComboBox>(QStringLiteral("拼音大小写组合框"))->setCurrentIndex(1);
    // The separator arrives through key events, so it passes the same filters a user's typing
    // does.
    Type(Find(QStringLiteral("拼音分隔符编辑框")), QStringLiteral("_"));
    Find<QAbstractButton>(QStringLiteral("仅在词间选择框"))->click();
    Find<QAbstractButton>(QStringLiteral("中文全部单选框"))->click();
    QCOMPARE(preview.count(), 7);
    const core::RuleInputs in = panel_->ReadInputs();
    QVERIFY(in.Tab == core::RuleTab::Chinese);
    QVERIFY(in.Chinese.Kind == core::ChineseKind::Pinyin);
    QVERIFY(in.Chinese.Scope == core::Scope::Both);
    QVERIFY(in.Chinese.Pinyin.Style == core::PinyinStyle::Marks);
    QVERIFY(in.Chinese.Pinyin.Case == core::PinyinCase::Title);
    // The separator is read back as a std::string holding exactly the one typed character.
    QCOMPARE(in.Chinese.Pinyin.Separator, std::string("_"));
    QVERIFY(in.Chinese.Pinyin.WordsOnly);
    // The scope radios on this page map to Scope values just like the general ones: all to Both,
    // extension to Extension.
    Find<QAbstractButton>(QStringLiteral("中文扩展名单选框"))->click();
    QVERIFY(panel_->ReadInputs().Chinese.Scope == core::Scope::Extension);
  }

  void readInputsReadsEveryControl() {
    // 中 is D6 D0 in GBK, 文 is CE C4.
    const std::string zhong = "\xD6\xD0";
    const std::string wen = "\xCE\xC4";
    // The scope covering both sides is chosen first so the extension boxes are enabled before they
    // are filled.
    Find<QAbstractButton>(QStringLiteral("常规全部单选框"))->click();
    const std::pair<QString, QString> texts[] = {
        {QStringLiteral("文件名前缀编辑框"), QStringLiteral("中p")},
        {QStringLiteral("文件名编辑框"), QStringLiteral("中n")},
        {QStringLiteral("文件名位数调节编辑框"), QStringLiteral("3")},
        {QStringLiteral("文件名后缀编辑框"), QStringLiteral("中s")},
        {QStringLiteral("扩展名前缀编辑框"), QStringLiteral("文p")},
        {QStringLiteral("新扩展名编辑框"), QStringLiteral("文n")},
        {QStringLiteral("扩展名位数调节编辑框"), QStringLiteral("-2")},
        {QStringLiteral("扩展名后缀编辑框"), QStringLiteral("文s")},
        {QStringLiteral("起始量编辑框"), QStringLiteral("10")},
        {QStringLiteral("增量编辑框"), QStringLiteral("-1")},
        {QStringLiteral("查找内容编辑框"), QStringLiteral("中f")},
        {QStringLiteral("替换为编辑框"), QStringLiteral("中r")},
        {QStringLiteral("插入到文件名的字符编辑框"), QStringLiteral("文x")},
        {QStringLiteral("插入到扩展名的字符编辑框"), QStringLiteral("文y")},
        {QStringLiteral("插入文件名位置编辑框"), QStringLiteral("4")},
        {QStringLiteral("插入扩展名位置编辑框"), QStringLiteral("5")},
    };
    // setText fills each box directly; the numbers stay the strings given, including "-2" and
    // "-1", since the panel passes number boxes to the rules as text.
    for (const auto& [name, value] : texts) Find<QLineEdit>(name)->setText(value);
    for (const QString& name :
         {QStringLiteral("区分大小写选择框"), QStringLiteral("替换删除全部单选框"),
          QStringLiteral("插入文件名尾单选框"), QStringLiteral("插入扩展名尾单选框"),
          QStringLiteral("文件名首字母小写单选框"), QStringLiteral("扩展名全部小写单选框")}) {
      Find<QAbstractButton>(name)->click();
    }
    // Index 3 is the case page, so the tab read back must be RuleTab::Case.
    panel_->setCurrentIndex(3);

    const core::RuleInputs in = panel_->ReadInputs();
    QVERIFY(in.Tab == core::RuleTab::Case);
    QVERIFY(in.General.Scope == core::Scope::Both);
    // Chinese characters reach the rules as the GBK bytes given above, with the ASCII suffix
    // appended unchanged.
    QCOMPARE(in.General.NamePrefix, zhong + "p");
    QCOMPARE(in.General.NameText, zhong + "n");
    QCOMPARE(in.General.NameDigits, std::string("3"));
    QCOMPARE(in.General.NameSuffix, zhong + "s");
    QCOMPARE(in.General.ExtPrefix, wen + "p");
    QCOMPARE(in.General.ExtText, wen + "n");
    QCOMPARE(in.General.ExtDigits, std::string("-2"));
    QCOMPARE(in.General.ExtSuffix, wen + "s");
    QCOMPARE(in.General.Start, std::string("10"));
    QCOMPARE(in.General.Step, std::string("-1"));
    QCOMPARE(in.Replace.FindText, zhong + "f");
    QCOMPARE(in.Replace.ReplaceText, zhong + "r");
    QVERIFY(in.Replace.CaseSensitive);
    QVERIFY(in.Replace.Scope == core::Scope::Both);
    QCOMPARE(in.Insert.NameInsertText, wen + "x");
    QCOMPARE(in.Insert.ExtInsertText, wen + "y");
    // Choosing the "at end" radios gives InsertWhere::AtEnd for both the name and the extension.
    QVERIFY(in.Insert.NameWhere == core::InsertWhere::AtEnd);
    QVERIFY(in.Insert.ExtWhere == core::InsertWhere::AtEnd);
    QCOMPARE(in.Insert.NamePosition, std::string("4"));
    QCOMPARE(in.Insert.ExtPosition, std::string("5"));
    QVERIFY(in.Case.NameCase == core::LetterCase::FirstLower);
    QVERIFY(in.Case.ExtCase == core::LetterCase::AllLower);

    // The second half flips the remaining radios to their other choices so both values of each
    // scope and of the V1 preference are seen being read.
    Find<QAbstractButton>(QStringLiteral("仅扩展名单选框"))->click();
    Find<QAbstractButton>(QStringLiteral("常规扩展名单选框"))->click();
    Find<QAbstractButton>(QStringLiteral("V1优先单选框"))->click();
    QVERIFY(panel_->ReadInputs().Replace.Scope == core::Scope::Extension);
    QVERIFY(panel_->ReadInputs().General.Scope == core::Scope::Extension);
    QVERIFY(panel_->ReadInputs().Mp3.PreferV1);
  }

  // Rows give what is typed into one box and the exact text expected afterwards, showing which
  // characters each box refuses and where its length stops.
  void typedCharactersAndLengths_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Signed-integer boxes take digits and "-" only; the arrows' range does not limit typing.
    QTest::newRow("start refuses letters")
        << QStringLiteral("起始量编辑框") << QStringLiteral("1a-2.5 ") << QStringLiteral("1-25");
    // The start box stops at 8 characters, even though its arrows stop at 9999, as the arrows rows
    // show.
    QTest::newRow("start takes 8") << QStringLiteral("起始量编辑框") << QStringLiteral("1234567890")
                                   << QStringLiteral("12345678");
    // The step box stops at 6 characters, counting the minus sign: "-12345".
    QTest::newRow("step takes 6") << QStringLiteral("增量编辑框") << QStringLiteral("-12345678")
                                  << QStringLiteral("-12345");
    QTest::newRow("ext digits takes 3") << QStringLiteral("扩展名位数调节编辑框")
                                        << QStringLiteral("-1234") << QStringLiteral("-12");
    // Byte input takes digits only.
    QTest::newRow("digits refuse minus")
        << QStringLiteral("文件名位数调节编辑框") << QStringLiteral("-4x5") << QStringLiteral("45");
    // Byte boxes stop at 3 characters, which is enough for their largest value of 255.
    QTest::newRow("digits take 3") << QStringLiteral("插入扩展名位置编辑框")
                                   << QStringLiteral("98765") << QStringLiteral("987");
    // A plain text box keeps every character typed, including ".", "-", spaces and Chinese.
    QTest::newRow("text box unlimited") << QStringLiteral("文件名编辑框")
                                        << QStringLiteral("a-1.b 中") << QStringLiteral("a-1.b 中");
  }

  void typedCharactersAndLengths() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // Choosing both sides enables the extension boxes among the rows.
    Find<QAbstractButton>(QStringLiteral("常规全部单选框"))->click();
    auto* edit = Find<QLineEdit>(box);
    ShowPageOf(edit);
    // Emptied first so start text does not count against the length limits.
    edit->clear();
    Type(edit, typed);
    QCOMPARE(edit->text(), shown);
  }

  // Rows give what is typed, what the box shows after losing focus, and whether that rewrote the
  // text; for example a byte box turns "300" into "255", "007" into "7", and "0" into an empty
  // box.
  void normalisedOnFocusOut_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("rewritten");
    const QString digits = QStringLiteral("文件名位数调节编辑框");
    QTest::newRow("byte 300") << digits << QStringLiteral("300") << QStringLiteral("255") << true;
    QTest::newRow("byte 0") << digits << QStringLiteral("0") << QString() << true;
    QTest::newRow("byte 000") << digits << QStringLiteral("000") << QString() << true;
    QTest::newRow("byte 007") << digits << QStringLiteral("007") << QStringLiteral("7") << true;
    QTest::newRow("byte 42 kept") << digits << QStringLiteral("42") << QStringLiteral("42")
                                  << false;
    // An empty byte box stays empty and is not counted as a rewrite.
    QTest::newRow("byte empty kept") << digits << QString() << QString() << false;
    QTest::newRow("insert position 999") << QStringLiteral("插入文件名位置编辑框")
                                         << QStringLiteral("999") << QStringLiteral("255") << true;
    const QString step = QStringLiteral("增量编辑框");
    // "-0" and a lone "-" both mean zero, and zero is shown as an empty box, as with the byte
    // boxes.
    QTest::newRow("32-bit -0") << step << QStringLiteral("-0") << QString() << true;
    QTest::newRow("32-bit minus only") << step << QStringLiteral("-") << QString() << true;
    // The value is read only up to the first character that cannot continue a number, so "1-2"
    // becomes "1".
    QTest::newRow("32-bit 1-2") << step << QStringLiteral("1-2") << QStringLiteral("1") << true;
    QTest::newRow("32-bit -0050") << step << QStringLiteral("-0050") << QStringLiteral("-50")
                                  << true;
    // A value that is already in its plain form is left alone, so neither a text change nor a
    // preview request happens.
    QTest::newRow("32-bit -99999 kept")
        << step << QStringLiteral("-99999") << QStringLiteral("-99999") << false;
    const QString extDigits = QStringLiteral("扩展名位数调节编辑框");
    QTest::newRow("16-bit 0") << extDigits << QStringLiteral("0") << QString() << true;
    QTest::newRow("16-bit -05") << extDigits << QStringLiteral("-05") << QStringLiteral("-5")
                                << true;
    QTest::newRow("16-bit 999 kept")
        << extDigits << QStringLiteral("999") << QStringLiteral("999") << false;
    // The start box is never rewritten: its "0" stays.
    QTest::newRow("start 0 kept") << QStringLiteral("起始量编辑框") << QStringLiteral("0")
                                  << QStringLiteral("0") << false;
    QTest::newRow("start 007 kept") << QStringLiteral("起始量编辑框") << QStringLiteral("007")
                                    << QStringLiteral("007") << false;
  }

  void normalisedOnFocusOut() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, rewritten);
    Find<QAbstractButton>(QStringLiteral("常规全部单选框"))->click();
    auto* edit = Find<QLineEdit>(box);
    ShowPageOf(edit);
    edit->clear();
    Type(edit, typed);
    // The typed text must first arrive unchanged, so every row's input passes the box's character
    // filter and any later change comes from focus-out.
    QCOMPARE(edit->text(), typed);
    // Both spies start after typing, so they count only what losing focus does.
    QSignalSpy changes(edit, &QLineEdit::textChanged);
    QSignalSpy preview(panel_.get(), &RulePanel::PreviewRequested);
    FocusInAndOut(edit);
    QCOMPARE(edit->text(), shown);
    // A rewrite is one text change and one request; an unchanged box gives neither, which means
    // focus-out sets text only when it differs.
    QCOMPARE(changes.count(), rewritten ? 1 : 0);
    QCOMPARE(preview.count(), rewritten ? 1 : 0);
  }

  // Rows fill the MP3 pattern box, insert text at a cursor position and give the expected result
  // under the box's 50-byte limit, where only whole characters may enter.
  void lengthLimitKeepsWholeCharacters_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");
    const QString a48(48, QLatin1Char('a'));
    const QString a49(49, QLatin1Char('a'));
    const QString a50(50, QLatin1Char('a'));
    // 中 and 文 take two bytes each, U+1F600 takes four.
    QTest::newRow("fits exactly") << a48 << 48 << QStringLiteral("中")
                                  << a48 + QStringLiteral("中");
    // 49 plus 2 is 51 bytes; the character is refused whole rather than split, so the box is
    // unchanged.
    QTest::newRow("half would fit") << a49 << 49 << QStringLiteral("中") << a49;
    // 48 bytes plus 2 fits but a further 2 would make 52, so the insert is cut after the first
    // character.
    QTest::newRow("paste cut between characters")
        << a48 << 48 << QStringLiteral("中文") << a48 + QStringLiteral("中");
    // 47 + 1 + 2 = 50 bytes, so "b" and the first character fit and the second is dropped.
    QTest::newRow("paste cut at odd byte")
        << QString(47, QLatin1Char('a')) << 47 << QStringLiteral("b中文")
        << QString(47, QLatin1Char('a')) + QStringLiteral("b中");
    // A box already at 50 bytes refuses even one byte, wherever the cursor is.
    QTest::newRow("full box refuses in the middle") << a50 << 10 << QStringLiteral("x") << a50;
    // 2 + 46 = 48 bytes; inserting at position 1 lets the 2-byte character in for 50 and drops
    // "b", while the existing tail after the cursor is kept.
    QTest::newRow("middle insert keeps the tail")
        << QStringLiteral("中") + QString(46, QLatin1Char('a')) << 1 << QStringLiteral("文b")
        << QStringLiteral("中文") + QString(46, QLatin1Char('a'));
    // 47 plus 4 is 51 bytes, so the whole four-byte character is refused.
    QTest::newRow("four-byte character whole or not at all")
        << QString(47, QLatin1Char('a')) << 47 << QString::fromUcs4(U"\U0001F600")
        << QString(47, QLatin1Char('a'));
    // 46 plus 4 is exactly 50 bytes, so it is kept whole.
    QTest::newRow("four-byte character fits")
        << QString(46, QLatin1Char('a')) << 46 << QString::fromUcs4(U"\U0001F600")
        << QString(46, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F600");
  }

  void lengthLimitKeepsWholeCharacters() {
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    auto* rule = Find<QLineEdit>(QStringLiteral("MP3命名规则编辑框"));
    // The starting text is checked to confirm the limit does not already cut it.
    rule->setText(before);
    QCOMPARE(rule->text(), before);
    // The cursor position counts UTF-16 units, as QLineEdit does.
    rule->setCursorPosition(cursor);
    rule->insert(pasted);  // what a paste does
    QCOMPARE(rule->text(), after);
  }

  void typedDoubleByteCharacterAtTheLimit() {
    auto* rule = Find<QLineEdit>(QStringLiteral("MP3命名规则编辑框"));
    // Each typed key is checked on its own: after 49 bytes the 2-byte character would make 51 and
    // is refused, but the following "b" still fits at 50.
    Type(rule, QString(49, QLatin1Char('a')) + QStringLiteral("中b"));
    QCOMPARE(rule->text(), QString(49, QLatin1Char('a')) + QStringLiteral("b"));
  }

  // Rows set a box's text, click its "up" or "down" arrow a number of times and give the expected
  // text, showing each box's arrow range.
  void arrows_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("after");
    QTest::newRow("digits up") << QStringLiteral("文件名位数调节编辑框") << QStringLiteral("1")
                               << QStringLiteral("up") << 2 << QStringLiteral("3");
    // The name digits box stops at 1 going down: from 2, three clicks end at 1.
    QTest::newRow("digits stop at 1")
        << QStringLiteral("文件名位数调节编辑框") << QStringLiteral("2") << QStringLiteral("down")
        << 3 << QStringLiteral("1");
    // The insert position box stops at 255 going up: from 254, three clicks end at 255.
    QTest::newRow("digits stop at 255")
        << QStringLiteral("插入扩展名位置编辑框") << QStringLiteral("254") << QStringLiteral("up")
        << 3 << QStringLiteral("255");
    // An empty box counts as zero, so one click up shows "1".
    QTest::newRow("empty ext digits up") << QStringLiteral("扩展名位数调节编辑框") << QString()
                                         << QStringLiteral("up") << 1 << QStringLiteral("1");
    // This box goes down to 0 and shows it, although focus-out would turn a typed "0" into an
    // empty box.
    QTest::newRow("ext digits down to 0")
        << QStringLiteral("扩展名位数调节编辑框") << QStringLiteral("1") << QStringLiteral("down")
        << 2 << QStringLiteral("0");
    // A typed value above the arrows' range is brought back to the top of the range, 9999, by one
    // click up.
    QTest::newRow("typed past the range comes back")
        << QStringLiteral("起始量编辑框") << QStringLiteral("123456") << QStringLiteral("up") << 1
        << QStringLiteral("9999");
    // The leading digits of the text are taken as the value, so "41abc" steps up to 42.
    QTest::newRow("step from text") << QStringLiteral("增量编辑框") << QStringLiteral("41abc")
                                    << QStringLiteral("up") << 1 << QStringLiteral("42");
  }

  void arrows() {
    QFETCH(QString, box);
    QFETCH(QString, before);
    QFETCH(QString, arrow);
    QFETCH(int, clicks);
    QFETCH(QString, after);
    Find<QAbstractButton>(QStringLiteral("常规全部单选框"))->click();
    auto* edit = Find<QLineEdit>(box);
    ShowPageOf(edit);
    edit->setText(before);
    // The arrows are tool buttons named "up" and "down" inside the box itself.
    auto* button = edit->findChild<QToolButton*>(arrow);
    QVERIFY(button);
    // Hidden arrows would not take mouse clicks, so they must be visible on the shown page.
    QVERIFY(button->isVisible());
    QSignalSpy preview(panel_.get(), &RulePanel::PreviewRequested);
    for (int i = 0; i < clicks; ++i) QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(edit->text(), after);
    // At least one request, not an exact count, because clicks against a range limit may leave the
    // text unchanged.
    QVERIFY(preview.count() >= 1);
  }

  void clearButton() {
    Find<QAbstractButton>(QStringLiteral("常规全部单选框"))->click();
    // These nine boxes must be emptied by the clear button; the step box must not.
    const QStringList cleared = {
        QStringLiteral("文件名前缀编辑框"),     QStringLiteral("文件名编辑框"),
        QStringLiteral("文件名位数调节编辑框"), QStringLiteral("文件名后缀编辑框"),
        QStringLiteral("扩展名前缀编辑框"),     QStringLiteral("新扩展名编辑框"),
        QStringLiteral("扩展名位数调节编辑框"), QStringLiteral("扩展名后缀编辑框"),
        QStringLiteral("起始量编辑框")};
    for (const QString& name : cleared) Find<QLineEdit>(name)->setText(QStringLiteral("5"));
    Find<QLineEdit>(QStringLiteral("增量编辑框"))->setText(QStringLiteral("3"));
    // The extension scope is chosen last so the test can show that clearing leaves the scope and
    // the enabled state alone.
    Find<QAbstractButton>(QStringLiteral("常规扩展名单选框"))->click();

    QSignalSpy preview(panel_.get(), &RulePanel::PreviewRequested);
    QTest::mouseClick(Find(QStringLiteral("常规清空按钮")), Qt::LeftButton);
    // One request for the whole clear, even though nine boxes change text.
    QCOMPARE(preview.count(), 1);
    for (const QString& name : cleared) QCOMPARE(Find<QLineEdit>(name)->text(), QString());
    QCOMPARE(Find<QLineEdit>(QStringLiteral("增量编辑框"))->text(), QStringLiteral("3"));
    QVERIFY(Find<QRadioButton>(QStringLiteral("常规扩展名单选框"))->isChecked());
    QVERIFY(!Find(QStringLiteral("文件名编辑框"))->isEnabled());
    QVERIFY(Find(QStringLiteral("新扩展名编辑框"))->isEnabled());

    // Later edits ask for previews again.
    Type(Find(QStringLiteral("新扩展名编辑框")), QStringLiteral("x"));
    QCOMPARE(preview.count(), 2);
  }

  // Checks the option that copies the name insert text into the extension insert text and locks
  // the extension box while it is on.
  void keepSame() {
    auto* name = Find<QLineEdit>(QStringLiteral("插入到文件名的字符编辑框"));
    auto* ext = Find<QLineEdit>(QStringLiteral("插入到扩展名的字符编辑框"));
    auto* keep = Find<QCheckBox>(QStringLiteral("保持一致选择框"));
    auto* label = Find(QStringLiteral("插入扩展名标签"));
    ShowPageOf(name);
    Type(name, QStringLiteral("ab"));
    // While the option is off, typing in the name box leaves the extension box untouched.
    QCOMPARE(ext->text(), QString());

    QSignalSpy preview(panel_.get(), &RulePanel::PreviewRequested);
    QTest::mouseClick(keep, Qt::LeftButton, {}, QPoint(6, keep->height() / 2));
    QVERIFY(keep->isChecked());
    // Turning it on copies the name text at once, disables the extension box and greys its label.
    QCOMPARE(ext->text(), QStringLiteral("ab"));
    QVERIFY(!ext->isEnabled());
    QCOMPARE(TextColour(label), kGrey);
    QCOMPARE(preview.count(), 1);  // through the extension box's text change

    // While on, each later change to the name text is copied too, and ReadInputs returns the
    // copied text for the extension.
    Type(name, QStringLiteral("中"));
    QCOMPARE(ext->text(), QStringLiteral("ab中"));
    QCOMPARE(panel_->ReadInputs().Insert.ExtInsertText, std::string("ab\xD6\xD0"));

    preview.clear();
    // Turning it off re-enables the box and restores the label colour, without a request, since
    // the extension text does not change.
    QTest::mouseClick(keep, Qt::LeftButton, {}, QPoint(6, keep->height() / 2));
    QVERIFY(!keep->isChecked());
    QVERIFY(ext->isEnabled());
    QCOMPARE(TextColour(label), kBlack);
    QCOMPARE(preview.count(), 0);
    // Once off, the copy stops and the extension box keeps the last copied text.
    Type(name, QStringLiteral("z"));
    QCOMPARE(ext->text(), QStringLiteral("ab中"));
  }

  // Each row names a position radio, its "at end" partner and the position box they control, for
  // the name and for the extension.
  void insertPositionRadios_data() {
    QTest::addColumn<QString>("atPosition");
    QTest::addColumn<QString>("atEnd");
    QTest::addColumn<QString>("box");
    QTest::newRow("name") << QStringLiteral("插入文件名位置单选框")
                          << QStringLiteral("插入文件名尾单选框")
                          << QStringLiteral("插入文件名位置编辑框");
    QTest::newRow("extension") << QStringLiteral("插入扩展名位置单选框")
                               << QStringLiteral("插入扩展名尾单选框")
                               << QStringLiteral("插入扩展名位置编辑框");
  }

  void insertPositionRadios() {
    QFETCH(QString, atPosition);
    QFETCH(QString, atEnd);
    QFETCH(QString, box);
    ShowPageOf(Find(box));
    QVERIFY(Find(box)->isEnabled());
    // Choosing "at end" disables the position box, since a position has no meaning there.
    Find<QAbstractButton>(atEnd)->click();
    QVERIFY(!Find(box)->isEnabled());
    // The other group's box is not touched.
    const QString otherBox = box == QStringLiteral("插入文件名位置编辑框")
                                 ? QStringLiteral("插入扩展名位置编辑框")
                                 : QStringLiteral("插入文件名位置编辑框");
    QVERIFY(Find(otherBox)->isEnabled());
    // Choosing the position radio again re-enables the box.
    Find<QAbstractButton>(atPosition)->click();
    QVERIFY(Find(box)->isEnabled());
  }

  void codeButtons() {
    auto* rule = Find<QLineEdit>(QStringLiteral("MP3命名规则编辑框"));
    ShowPageOf(rule);
    QSignalSpy preview(panel_.get(), &RulePanel::PreviewRequested);
    // The first code goes in alone; the next is joined with "-", giving "#1-#6".
    QTest::mouseClick(Find(QStringLiteral("艺术家超级按钮")), Qt::LeftButton);
    QCOMPARE(rule->text(), QStringLiteral("#1"));
    QTest::mouseClick(Find(QStringLiteral("流派超级按钮")), Qt::LeftButton);
    QCOMPARE(rule->text(), QStringLiteral("#1-#6"));
    QCOMPARE(preview.count(), 2);
    // The reference box spells each code out as its field name, keeping the "-" separators.
    QCOMPARE(Find<QLineEdit>(QStringLiteral("参照编辑框"))->text(), QStringLiteral("艺术家-流派"));
    // Further codes are appended in click order: song title #2, album #3, track #4, year #5.
    for (const QString& name : {QStringLiteral("歌曲名超级按钮"), QStringLiteral("专辑超级按钮"),
                                QStringLiteral("音轨超级按钮"), QStringLiteral("年代超级按钮")}) {
      Find<QAbstractButton>(name)->click();
    }
    QCOMPARE(ToQString(panel_->ReadInputs().Mp3.Pattern), QStringLiteral("#1-#6-#2-#3-#4-#5"));
    QCOMPARE(Find<QLineEdit>(QStringLiteral("参照编辑框"))->text(),
             QStringLiteral("艺术家-流派-歌曲名-专辑-音轨-年代"));

    // A rule of 49 bytes keeps the first 50 bytes of the longer text.
    rule->setText(QString(49, QLatin1Char('a')));
    Find<QAbstractButton>(QStringLiteral("专辑超级按钮"))->click();
    QCOMPARE(rule->text(), QString(49, QLatin1Char('a')) + QStringLiteral("-"));
  }

  void datePage() {
    auto* pattern = Find<QLineEdit>(QStringLiteral("日期格式编辑框"));
    ShowPageOf(pattern);
    // ShowPageOf made the date page current, so the tab read back is RuleTab::Date.
    QCOMPARE(panel_->ReadInputs().Tab, core::RuleTab::Date);
    // The pattern box starts with this default.
    QCOMPARE(pattern->text(), QStringLiteral("yyyy-MM-dd_HHmmss"));
    auto* counter = Find<QCheckBox>(QStringLiteral("日期序号选择框"));
    auto* digits = Find<QLineEdit>(QStringLiteral("日期序号位数编辑框"));
    auto* perDay = Find<QCheckBox>(QStringLiteral("按天计数选择框"));
    // With the counter off, its digits box and the per-day option are disabled.
    QVERIFY(!counter->isChecked());
    QVERIFY(!digits->isEnabled());
    QVERIFY(!perDay->isEnabled());

    QSignalSpy preview(panel_.get(), &RulePanel::PreviewRequested);
    // Selecting all first makes the typed text replace the default rather than add to it.
    pattern->selectAll();
    Type(pattern, QStringLiteral("yyyy年M月d日"));
    QVERIFY(preview.count() > 0);
    QCOMPARE(ToQString(panel_->ReadInputs().Date.Pattern), QStringLiteral("yyyy年M月d日"));

    // Each control reaches the rule's input and asks for a preview.
    struct Check {
      const char* name;
      bool core::DateRuleInput::*flag;
    };
    // Order matters: the counter is clicked first, which enables the per-day box; a mouse click on
    // a disabled box would do nothing.
    for (const auto& [name, flag] : {Check{"日期序号选择框", &core::DateRuleInput::Counter},
                                     Check{"按天计数选择框", &core::DateRuleInput::PerDay},
                                     Check{"RAW配对选择框", &core::DateRuleInput::Pair}}) {
      auto* box = Find<QCheckBox>(QString::fromUtf8(name));
      const int before = preview.count();
      // Each flag is false before its click and true after, with exactly one request per click.
      QVERIFY2(!(panel_->ReadInputs().Date.*flag), name);
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
      QVERIFY2(panel_->ReadInputs().Date.*flag, name);
      QCOMPARE(preview.count(), before + 1);
    }
    // Checking the counter also enables its digits box, whose text is passed to the rule as typed.
    QVERIFY(digits->isEnabled());
    digits->setText(QStringLiteral("3"));
    QCOMPARE(ToQString(panel_->ReadInputs().Date.CounterDigits), QStringLiteral("3"));

    // Member pointers for the four date sources, in the same order as the box names below.
    const std::array<bool core::DateSources::*, 4> sources = {
        &core::DateSources::Exif, &core::DateSources::Video, &core::DateSources::FileName,
        &core::DateSources::Modified};
    const QStringList sourceBoxes = {
        QStringLiteral("EXIF来源选择框"), QStringLiteral("视频来源选择框"),
        QStringLiteral("文件名来源选择框"), QStringLiteral("修改时间来源选择框")};
    for (int i = 0; i < 4; ++i) {
      auto* box = Find<QCheckBox>(sourceBoxes[i]);
      // Every source starts on, and one click on its box turns it off.
      QVERIFY(panel_->ReadInputs().Date.Sources.*sources[i]);
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
      QVERIFY(!(panel_->ReadInputs().Date.Sources.*sources[i]));
    }

    // A preset fills the pattern and leaves nothing chosen, so it can be chosen again.
    auto* presets = Find<QComboBox>(QStringLiteral("日期预设组合框"));
    QCOMPARE(presets->currentIndex(), -1);
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand as a user's
    // choice would.
    presets->setCurrentIndex(1);
    emit presets->activated(1);
    QCOMPARE(pattern->text(), QStringLiteral("yyyy年MM月dd日_HHmmss"));
    // After filling the pattern the combo goes back to no current item, so choosing the same
    // preset again is again a change.
    QCOMPARE(presets->currentIndex(), -1);
  }

  // Rows give a pattern and its expected spelled-out form: "#" and a digit from 1 to 6 become a
  // field name, while anything else stays as written.
  void referenceText_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("reference");
    QTest::newRow("codes") << QStringLiteral("#3 - #4") << QStringLiteral("专辑 - 音轨");
    // Only one digit after "#" forms a code, so "#12" is code 1 followed by a literal "2".
    QTest::newRow("#12 shows as text") << QStringLiteral("#12") << QStringLiteral("艺术家2");
    // "#7" is not a code and stays; in "##5" the first "#" stays and "#5" becomes the year field.
    QTest::newRow("#7 stays") << QStringLiteral("#7 ##5") << QStringLiteral("#7 #年代");
    QTest::newRow("empty") << QString() << QString();
  }

  void referenceText() {
    QFETCH(QString, rule);
    QFETCH(QString, reference);
    // Setting "x" first makes every row a real text change, including the empty row, so the
    // reference box is refreshed each time.
    Find<QLineEdit>(QStringLiteral("MP3命名规则编辑框"))->setText(QStringLiteral("x"));
    Find<QLineEdit>(QStringLiteral("MP3命名规则编辑框"))->setText(rule);
    QCOMPARE(Find<QLineEdit>(QStringLiteral("参照编辑框"))->text(), reference);
  }

  // Each scheme item, by index, and the pattern it must write into the MP3 rule box.
  void schemeCombo_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("0") << 0 << QStringLiteral("#1-#2");
    QTest::newRow("1") << 1 << QStringLiteral("#1-#3-#2");
    QTest::newRow("2") << 2 << QStringLiteral("#1-#3-#5-#2");
    QTest::newRow("3") << 3 << QStringLiteral("#1-#3-#5-#2-#4");
  }

  void schemeCombo() {
    QFETCH(int, item);
    QFETCH(QString, pattern);
    auto* combo = Find<QComboBox>(QStringLiteral("预定义方案组合框"));
    auto* rule = Find<QLineEdit>(QStringLiteral("MP3命名规则编辑框"));
    ShowPageOf(combo);
    // "old" in the box shows that a scheme replaces the whole pattern rather than appending to it.
    rule->setText(QStringLiteral("old"));
    combo->setFocus();
    QSignalSpy preview(panel_.get(), &RulePanel::PreviewRequested);
    // Choose the item in the open list, as a user would.
    combo->showPopup();
    QTRY_VERIFY(combo->view()->isVisible());
    combo->view()->setCurrentIndex(combo->model()->index(item, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QCOMPARE(rule->text(), pattern);
    // After filling the rule the combo shows no choice again, so the same scheme can be picked
    // twice.
    QCOMPARE(combo->currentIndex(), -1);
    QVERIFY(preview.count() >= 1);
    // Focus moves to the rule box once the list closes, so the check polls.
    QTRY_VERIFY(rule->hasFocus());
  }

  // Same size as in init, so the check matches the window as tested elsewhere.
  void layoutFitsTheTab() {
    panel_->resize(590, 130);
    for (int i = 0; i < panel_->count(); ++i) {
      panel_->setCurrentIndex(i);
      QWidget* page = panel_->widget(i);
      // Pages are laid out when first shown, so the loop waits for each page to be visible before
      // measuring.
      QTRY_VERIFY(page->isVisible());
      for (QWidget* child : page->findChildren<QWidget*>()) {
        // Unnamed widgets are parts of a control; a popup list is a window of its own.
        if (child->objectName().isEmpty() || child->isWindow()) continue;
        // The child's rectangle in page coordinates must lie wholly inside the page, so no named
        // control is cut off by the tab's edge.
        const QRect place(child->mapTo(page, QPoint(0, 0)), child->size());
        QVERIFY2(page->rect().contains(place), qPrintable(child->objectName()));
        if (auto* label = qobject_cast<QLabel*>(child)) {
          // A label narrower than its size hint would cut off its text.
          QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(child->objectName()));
        }
        if (qobject_cast<QLabel*>(child) || qobject_cast<QRadioButton*>(child) ||
            qobject_cast<QCheckBox*>(child)) {
          // Labels, radio buttons and check boxes must be at least one line of the current font
          // tall, so their text is not clipped vertically.
          QVERIFY2(child->height() >= child->fontMetrics().height(),
                   qPrintable(child->objectName()));
        }
      }
    }
  }
};

// Creates the application object and runs every private slot of RulePanelTest, with init and
// cleanup around each test function and each data row.
QTEST_MAIN(RulePanelTest)
#include "rule_panel_test.moc"
