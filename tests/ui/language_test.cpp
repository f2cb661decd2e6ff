// Every window in both languages: in English no Chinese text is left (file names
// aside), and in either language no caption is cut off or hidden under another.
#include <sys/stat.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <functional>
#include <memory>

#include "core/journal.h"
#include "fake_dialogs.h"
#include "support/temp_dir.h"
#include "tags/tag_bytes.h"
#include "ui/about_window.h"
#include "ui/filter_window.h"
#include "ui/language.h"
#include "ui/main_window.h"
#include "ui/settings_window.h"
#include "ui/splash_window.h"
#include "ui/tag_editor_window.h"
#include "ui/undo_history_window.h"
#include "ui/window_helpers.h"
#include "words/words.h"

namespace {

// Han, kana, Hangul, and the full-width forms and punctuation that go with them.
bool IsEastAsian(QChar c) {
  // u is one UTF-16 unit. The ranges are the CJK radicals through the unified ideographs (kana
  // included), Hangul syllables, CJK compatibility ideographs, CJK compatibility forms, and the
  // half- and full-width forms. Any surrogate counts too, so every character outside the basic
  // plane, emoji included, is flagged.
  const char16_t u = c.unicode();
  return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7AF) ||
         (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) ||
         (u >= 0xFF00 && u <= 0xFFEF) || c.isSurrogate();
}

bool HasEastAsianText(const QString& text) {
  // True if any one unit is East Asian; an empty string never is.
  return std::any_of(text.begin(), text.end(), IsEastAsian);
}

// Every text a window shows of its own: captions, labels, buttons, titles, tabs,
// list items, menus, tooltips and the list's headers; never the user's data.
QStringList ShownTexts(QWidget* root) {
  // The root is prepended because findChildren returns only descendants. Tooltips are taken from
  // every widget and titles only from windows; empty strings are collected too and pass every
  // check, holding no characters.
  QStringList texts;
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* widget : widgets) {
    if (widget->isWindow()) texts << widget->windowTitle();
    texts << widget->toolTip();
    if (auto* label = qobject_cast<QLabel*>(widget)) texts << label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget)) texts << group->title();
    if (auto* menu = qobject_cast<QMenu*>(widget)) texts << menu->title();
    if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
      for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
      // The windows open with no text of the user's in these.
      if (combo->isEditable()) texts << combo->currentText();
    }
    // Only read-only text boxes, since an editable one would hold the user's text.
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget); plain && plain->isReadOnly()) {
      texts << plain->toPlainText();
    }
    // Header captions come from the model, so only a header with a model is read.
    if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->model()) {
      for (int i = 0; i < header->count(); ++i) {
        texts << header->model()->headerData(i, header->orientation()).toString();
      }
    }
    // Menu items are actions, not widgets, so their texts are read from each widget's actions.
    for (QAction* action : widget->actions()) texts << action->text() << action->toolTip();
  }
  return texts;
}

// The room a caption needs in its control.
int NeededWidth(QWidget* widget) {
  // A result of 0 means no requirement, so the cut-off check always passes for that widget.
  QStyle* style = widget->style();
  const QFontMetrics metrics = widget->fontMetrics();
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    // Wrapped or multi-line text is spread over lines, so no single-line width applies.
    if (label->wordWrap() || label->text().contains(QLatin1Char('\n'))) return 0;
    // Example: text 60 px wide in a label with margin 2 needs 60 + 4 = 64.
    return metrics.horizontalAdvance(label->text()) + 2 * label->margin();
  }
  if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
    // Indicator, the gap after it and the text, in the current style's metrics; e.g. 13 + 4 + 50 =
    // 67.
    return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, radio) +
           style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, radio) +
           metrics.horizontalAdvance(radio->text());
  }
  if (auto* check = qobject_cast<QCheckBox*>(widget)) {
    return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check) +
           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, check) +
           metrics.horizontalAdvance(check->text());
  }
  if (auto* button = qobject_cast<QPushButton*>(widget)) {
    QString text = button->text();
    // The & only marks a shortcut and is not drawn, so it takes no room.
    text.remove(QLatin1Char('&'));
    return metrics.horizontalAdvance(text) + 4;
  }
  return 0;
}

bool IsControl(QWidget* widget) {
  // Labels, every kind of button, line edits and combo boxes; other widgets are neither checked
  // nor counted as covering.
  return qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget) ||
         qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget);
}

// Where a control shows something: a caption shows only its text (its control may
// be wider, as the places of the windows are), anything else its whole rectangle.
QRect UsedRect(QWidget* widget) {
  // Only a label, radio or check box is shrunk to its text, keeping its left edge. A 200 px label
  // whose text needs 80 px uses 80 px, so a sibling starting 100 px in is not covered. Push
  // buttons, line edits and combos keep their whole rectangle.
  QRect rect = widget->geometry();
  const int needed = NeededWidth(widget);
  if (needed > 0 && !qobject_cast<QPushButton*>(widget)) {
    rect.setWidth(std::min(rect.width(), needed));
  }
  return rect;
}

// Each visible caption fits its control, each control lies inside its parent, and
// no two controls of one parent cover each other. The faults found, one a line.
QStringList CutOffControls(QWidget* root, const QString& where) {
  QStringList faults;
  for (QWidget* widget : root->findChildren<QWidget*>()) {
    // isVisible is false for a widget on a hidden tab page or under any hidden ancestor, so only
    // what is shown is checked.
    if (!widget->isVisible() || !IsControl(widget)) continue;
    // The parts of composite controls (a number box's arrows, a combo box's editor).
    QWidget* parent = widget->parentWidget();
    // A widget with no parent has nothing to lie inside, so it is skipped.
    if (!parent || qobject_cast<QLineEdit*>(parent) || qobject_cast<QComboBox*>(parent)) continue;
    // The fault line names the window, the control's object name and its own texts.
    const QString name = where + QLatin1Char('/') + widget->objectName() + QLatin1Char(' ') +
                         ShownTexts(widget).join(QLatin1Char(' ')).trimmed();
    if (NeededWidth(widget) > widget->width()) {
      faults << name + QStringLiteral(" is cut off: %1 > %2")
                           .arg(NeededWidth(widget))
                           .arg(widget->width());
    }
    // geometry is in the parent's coordinates, so it is compared with the parent's own rect.
    if (!parent->rect().contains(widget->geometry())) faults << name + " reaches out of its parent";
    // Only direct siblings are compared; a covering pair is reported once from each side.
    for (QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (other == widget || !other->isVisible() || !IsControl(other)) continue;
      if (UsedRect(widget).intersects(UsedRect(other))) {
        faults << name + " covers " + other->objectName();
      }
    }
  }
  return faults;
}

// The room a cell of the list leaves text, beside an icon or not, as the list's style
// lays the cell out and elides the text.
int TextRoom(QTableView* list, int column, bool withIcon, const QString& text) {
  // The option is filled as the view would fill it for one cell: the column's width, the default
  // row height and the list's font.
  QStyleOptionViewItem option;
  option.initFrom(list);
  option.font = list->font();
  option.fontMetrics = QFontMetrics(list->font());
  option.rect =
      QRect(0, 0, list->columnWidth(column), list->verticalHeader()->defaultSectionSize());
  option.features = QStyleOptionViewItem::HasDisplay;
  option.text = text;
  QStyle* style = list->style();
  // The icon's look does not matter; only a decoration of the right size, taking room before the
  // text, does.
  if (withIcon) {
    // A view without an icon size of its own draws them in the style's small size.
    const int small = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list);
    const QSize size = list->iconSize().isValid() ? list->iconSize() : QSize(small, small);
    QPixmap icon(size);
    icon.fill(Qt::black);
    option.features |= QStyleOptionViewItem::HasDecoration;
    option.decorationSize = size;
    option.icon = QIcon(icon);
  }
  // The style keeps the focus-frame margin plus one pixel clear on each side of item text, so both
  // are taken off the text rectangle.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
  return style->subElementRect(QStyle::SE_ItemViewItemText, &option, list).width() - 2 * margin;
}

// Audio bytes built once and put in every mp3 the tests write, so the tag editor can load them.
const std::string kAudio = tagtest::Audio(4000, 3);

}  // namespace

class LanguageTest : public QObject {
  Q_OBJECT

 private:
  // Holds the config files of the windows built here, shared by every test in the class.
  TempDir home_;
  TempDir files_;
  FakeDialogs dialogs_;

  // Every window of the program, each shown in turn to check.
  void ForEachWindow(const std::function<void(QWidget*, const QString&)>& check) {
    // A fresh AppState for each call, so the windows open with no list and no user text.
    AppState state;
    state.ConfigPath = home_.Path() + "config.ini";
    state.LastDirPath = home_.Path() + "dir.txt";
    MainWindow main(state, dialogs_);
    main.show();
    // Waits until shown, so layouts have set the geometry the checks measure; a failed QVERIFY
    // returns from this helper only.
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QWidget* panel = main.findChild<QTabWidget*>(QStringLiteral("选择夹"));
    auto* tabs = static_cast<QTabWidget*>(panel);
    // Only the current page's controls are visible, so each page is shown and checked on its own.
    for (int page = 0; page < tabs->count(); ++page) {
      tabs->setCurrentIndex(page);
      check(&main, QStringLiteral("MainWindow page %1").arg(page));
    }
    // Back to the first page before the list menu's states are computed.
    tabs->setCurrentIndex(0);
    // The context menu with its states computed.
    check(main.PrepareListMenu(), QStringLiteral("ListMenu"));

    settings::Settings s;
    // Default settings, so the settings window shows no user value.
    settings::SetDefaultSettings(s);
    SettingsWindow settingsWindow(
        s, dialogs_, [] {}, &main);
    settingsWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&settingsWindow));
    check(&settingsWindow, QStringLiteral("SettingsWindow"));
    settingsWindow.hide();

    FilterWindow filter(
        dialogs_, [](const core::FilterInput&) { return core::FilterRefusal::None; }, &main);
    filter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&filter));
    check(&filter, QStringLiteral("FilterWindow"));
    filter.hide();

    const std::string mp3 = files_.Write("歌.mp3", kAudio);
    TagEditorWindow editor(QString::fromStdString(mp3), tagtest::kGbk, dialogs_, &main);
    QVERIFY(editor.Loaded());
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    check(&editor, QStringLiteral("TagEditorWindow"));
    editor.hide();

    // One group with one move, so the history window has a run to list.
    core::Journal run;
    run.Directories = {files_.Path()};
    run.AddGroup(false, "");
    run.AddMove({0, 1, 2}, "a", "b");
    UndoHistoryWindow history({run}, &main);
    history.show();
    QVERIFY(QTest::qWaitForWindowExposed(&history));
    check(&history, QStringLiteral("UndoHistoryWindow"));
    history.hide();

    AboutWindow about(&main);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    check(&about, QStringLiteral("AboutWindow"));
    about.hide();

    // Has no parent window; it is closed once checked.
    SplashWindow* splash = new SplashWindow(dialogs_, [] {});
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    check(splash, QStringLiteral("SplashWindow"));
    splash->close();
  }

 private slots:
  // Text widths here are measured in the program's own font.
  void initTestCase() { UseProgramFont(); }

  // Chinese first: the program's own texts, before any translator is installed.
  void ChineseWindowsShowWholeCaptions() {
    // Runs before any test switches the language; QtTest runs test functions in the order
    // declared, and the later tests rely on English being set by then.
    QCOMPARE(words::CurrentLanguage(), text::Language::Chinese);
    ForEachWindow([](QWidget* window, const QString& where) {
      // A menu's items are not child controls, so in Chinese a menu has nothing to check; in
      // English only its texts are checked.
      if (qobject_cast<QMenu*>(window)) return;
      const QStringList faults = CutOffControls(window, where);
      QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    });
  }

  void EnglishWindowsShowNoChineseAndWholeCaptions() {
    // Switches the application to English for this test and every later one in the class.
    UseLanguage(*QCoreApplication::instance(), text::Language::English);
    ForEachWindow([](QWidget* window, const QString& where) {
      // Texts are checked on the menu too, before the layout check skips it.
      for (const QString& text : ShownTexts(window)) {
        QVERIFY2(!HasEastAsianText(text), qPrintable(where + ": " + text));
      }
      if (qobject_cast<QMenu*>(window)) return;
      const QStringList faults = CutOffControls(window, where);
      QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    });
  }

  // What the window says as it works: the list's columns, the status bar, messages.
  void EnglishWindowSaysItsWordsInEnglish() {
    AppState state;
    state.ConfigPath = home_.Path() + "config.ini";
    state.LastDirPath = home_.Path() + "dir.txt";
    MainWindow main(state, dialogs_);
    main.show();
    QCOMPARE(main.windowTitle(), QStringLiteral("Corvane Batch File Renamer"));
    TempDir files;
    files.Write("a.txt");
    files.Write("中文.mp3");
    // 0.txt sits where the preview puts the first row's new name, which gives the one File exists
    // conflict checked below.
    files.Write("0.txt", "in the way");
    // Cleared after the window is built, so the messages counted start from the add.
    dialogs_ = FakeDialogs();
    dialogs_.NextFiles = {QString::fromStdString(files.Path() + "a.txt"),
                          QString::fromStdString(files.Path() + "中文.mp3"),
                          QString::fromStdString(files.Path() + "gone.txt")};
    main.AddFiles();
    QCOMPARE(dialogs_.Messages.size(), 1);
    QCOMPARE(dialogs_.Messages[0].Text, QStringLiteral("Not added to the list: ") +
                                            QString::fromStdString(files.Path()) +
                                            QStringLiteral("gone.txt (does not exist)"));
    QCOMPARE(dialogs_.Messages[0].Title, QStringLiteral("Corvane Batch File Renamer"));
    main.DispatchToolbar(MainWindow::kPreviewButton);
    auto* list = main.findChild<QTableView*>(QStringLiteral("显示超级列表框"));
    QCOMPARE(list->model()->index(0, 3).data().toString(), QStringLiteral("File exists"));
    QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("New name"));
    auto pane = [&](int i) {
      return main.findChild<QLabel*>(QStringLiteral("状态条窗格%1").arg(i))->text();
    };
    QCOMPARE(pane(0), QStringLiteral("Files: 2"));
    QCOMPARE(pane(2), QStringLiteral("Auto preview: off"));
    QCOMPARE(pane(3), QStringLiteral("Conflicts: 1"));
    // Every status pane, including pane 1 whose text is not compared, must fit its label.
    for (int i = 0; i < 4; ++i) {
      auto* label = main.findChild<QLabel*>(QStringLiteral("状态条窗格%1").arg(i));
      QVERIFY2(
          label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
          qPrintable(label->text()));
    }
    // Row 0 conflicts with 0.txt and is not renamed; row 1 is, giving the counts below.
    main.DispatchToolbar(MainWindow::kRenameButton);
    QCOMPARE(dialogs_.Messages.size(), 2);
    QCOMPARE(dialogs_.Messages[1].Text,
             QStringLiteral("Files in all: 2\r\n\r\nRenamed: 1\r\nNot renamed: 1"));
    QCOMPARE(list->model()->index(1, 3).data().toString(), QStringLiteral("Renamed"));
  }

  // The messages of the filter, the tag editor and the list menu say no Chinese.
  void EnglishMessages() {
    // Relies on an earlier test having switched to English.
    QCOMPARE(words::CurrentLanguage(), text::Language::English);
    dialogs_ = FakeDialogs();
    // Each refusal makes one message, so these are messages 0 to 2; the windows have no parent.
    for (core::FilterRefusal refusal :
         {core::FilterRefusal::NoOperation, core::FilterRefusal::EmptyExtension,
          core::FilterRefusal::EmptyContent}) {
      FilterWindow filter(dialogs_, [refusal](const core::FilterInput&) { return refusal; });
      filter.Accept();
    }
    TempDir files;
    const std::string mp3 = files.Write("歌.mp3", kAudio);
    {
      TagEditorWindow editor(QString::fromStdString(mp3), tagtest::kGbk, dialogs_);
      QVERIFY(editor.Loaded());
      // Checks the ID3v1 box, fills the title and saves, which reports message 3.
      editor.findChild<QCheckBox*>(QStringLiteral("ID3v1选择框"))->click();
      editor.findChild<QLineEdit*>(QStringLiteral("歌曲名1编辑框"))
          ->setText(QStringLiteral("Song"));
      editor.UpdateTags();
    }
    // A file that does not exist makes the fifth message, its open failure.
    TagEditorWindow missing(QString::fromStdString(files.Path() + "gone.mp3"), tagtest::kGbk,
                            dialogs_);
    QCOMPARE(dialogs_.Messages.size(), 5);
    QCOMPARE(dialogs_.Messages[3].Text, QStringLiteral("ID3v1 tag updated!"));
    for (const FakeDialogs::Shown& shown : dialogs_.Messages) {
      QVERIFY2(!HasEastAsianText(shown.Title), qPrintable(shown.Title));
      // The name of the file it could not open is the user's.
      QVERIFY2(!HasEastAsianText(QString(shown.Text).remove(QStringLiteral("歌"))),
               qPrintable(shown.Text));
    }
  }

  // The questions the window asks at start and after a tag conversion: only the user's
  // names and texts stay as they are.
  void EnglishQuestions() {
    QCOMPARE(words::CurrentLanguage(), text::Language::English);
    TempDir home;
    TempDir files;
    // Points the state directory at a fresh folder before the window is built.
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(home.Path() + "state"));
    AppState state;
    state.ConfigPath = home.Path() + "config.ini";
    state.LastDirPath = home.Path() + "dir.txt";
    dialogs_ = FakeDialogs();
    MainWindow main(state, dialogs_);

    // A run cut short before its one move.
    files.Write("1", "one");
    struct stat one;
    // The move is keyed by the file's device and inode, so these come from the real file.
    QCOMPARE(stat((files.Path() + "1").c_str(), &one), 0);
    core::Journal journal;
    journal.Directories = {files.Path()};
    journal.AddGroup(false, "");
    journal.AddMove({0, static_cast<std::uint64_t>(one.st_dev), one.st_ino}, "1", "2");
    // Begins the journal and never ends it, leaving a run cut short for the window to find.
    QVERIFY(state.Session.Journals().Begin(journal));
    dialogs_.NextChoice = -1;  // not now
    // Asks once, offering the two choices checked below.
    main.RecoverUnfinishedRuns();
    QCOMPARE(dialogs_.Questions.size(), 1);
    QCOMPARE(dialogs_.Questions[0].Text,
             QStringLiteral("The last run in ") + QString::fromStdString(files.Path()) +
                 QStringLiteral(" (files: 1) was not finished.\r\n"
                                "Finish the run, or undo the part of it already done."));
    QCOMPARE(dialogs_.Questions[0].Title, QStringLiteral("Corvane Batch File Renamer"));
    QCOMPARE(dialogs_.LastChoices,
             QStringList({QStringLiteral("Finish the run"), QStringLiteral("Undo the part done")}));

    // Text that reads as Western text and as GBK alike.
    using namespace tagtest;
    // The title's bytes read one way as Western text and another in the old tag encoding, so
    // conversion does not decide on its own and asks.
    files.Write("either한😀.mp3", Tag(3, Frame23("TIT2", Latin("a\xE7\xE3o"))) + kAudio);
    dialogs_.NextFiles = {QString::fromStdString(files.Path() + "either한😀.mp3")};
    main.AddFiles();
    main.findChild<QTableView*>(QStringLiteral("显示超级列表框"))->selectAll();
    main.PrepareListMenu();
    // Declining leaves the file unconverted and marked To confirm.
    dialogs_.NextAnswer = false;
    main.MenuAction(QStringLiteral("标签转为Unicode菜单"))->trigger();
    QCOMPARE(dialogs_.Messages.size(), 1);
    QCOMPARE(dialogs_.Messages[0].Text,
             QStringLiteral("Files in all: 1\r\n\r\nConverted: 0\r\nUnchanged (already Unicode): "
                            "0\r\nTo confirm: 1\r\nNot converted: 0"));
    QCOMPARE(dialogs_.Questions.size(), 2);
    QCOMPARE(dialogs_.Questions[1].Text,
             QStringLiteral("File: either한😀.mp3\r\n\r\nRead as Western text: ação\r\n"
                            "Read in the old tag encoding: a玢o\r\n\r\n"
                            "Convert this file, reading it in the old tag encoding?"));
    auto* list = main.findChild<QTableView*>(QStringLiteral("显示超级列表框"));
    QCOMPARE(list->model()->index(0, 3).data().toString(), QStringLiteral("To confirm"));
  }

  // Every mark fits its column beside its icon, in the list's font.
  void MarksFitTheirColumns() {
    // One state for both languages; a new main window is built after each SetLanguage.
    AppState state;
    state.ConfigPath = home_.Path() + "config.ini";
    state.LastDirPath = home_.Path() + "dir.txt";
    for (text::Language language : {text::Language::Chinese, text::Language::English}) {
      words::SetLanguage(language);
      MainWindow main(state, dialogs_);
      auto* list = main.findChild<QTableView*>(QStringLiteral("显示超级列表框"));
      const QFontMetrics metrics(list->font());
      std::vector<std::string_view> marks;
      // Outcomes and conflicts both show in column 3, beside an icon.
      for (auto outcome :
           {core::Outcome::Renamed, core::Outcome::RenameFailed, core::Outcome::Restored,
            core::Outcome::RestoreFailed, core::Outcome::Converted, core::Outcome::AlreadyUnicode,
            core::Outcome::ConvertFailed, core::Outcome::NotRun, core::Outcome::NeedsConfirm}) {
        marks.push_back(words::OutcomeText(outcome));
      }
      for (auto conflict : {core::Conflict::Duplicate, core::Conflict::Exists,
                            core::Conflict::Invalid, core::Conflict::NotListed}) {
        marks.push_back(words::ConflictText(conflict));
      }
      for (std::string_view mark : marks) {
        const QString text = QString::fromUtf8(mark.data(), static_cast<qsizetype>(mark.size()));
        // A text no wider than the cell's text room is drawn whole, not elided.
        QVERIFY2(metrics.horizontalAdvance(text) <= TextRoom(list, 3, true, text),
                 qPrintable(text));
      }
      // Tag states go in column 4 and date sources in column 5, both with no icon.
      for (auto tag : {core::TagState::NotMp3, core::TagState::NoTag}) {
        const std::string_view mark = words::TagStateText(tag);
        const QString text = QString::fromUtf8(mark.data(), static_cast<qsizetype>(mark.size()));
        QVERIFY2(metrics.horizontalAdvance(text) <= TextRoom(list, 4, false, text),
                 qPrintable(text));
      }
      for (auto source :
           {core::DateSource::Exif, core::DateSource::Video, core::DateSource::FileName,
            core::DateSource::Modified, core::DateSource::Missing}) {
        const std::string_view mark = words::DateSourceText(source);
        const QString text = QString::fromUtf8(mark.data(), static_cast<qsizetype>(mark.size()));
        QVERIFY2(metrics.horizontalAdvance(text) <= TextRoom(list, 5, false, text),
                 qPrintable(text));
      }
    }
  }
};

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
