#include "ui/language.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTabWidget>
#include <QTranslator>
#include <QWidget>

#include "words/words.h"

namespace {

constexpr const char* kContext = "Corvane";

template <typename Load>
void InstallTranslator(QCoreApplication& app, Load load) {
  auto* translator = new QTranslator(&app);
  if (load(*translator)) {
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

// The text of a control in the language in use: the catalogue's entry for this
// control (its object name as the disambiguation) where a caption needs words of its
// own to fit its place, else the entry for the text. An empty text stays empty.
QString Translated(const QString& text, const QObject* control) {
  if (text.isEmpty()) return text;
  return QCoreApplication::translate(kContext, text.toUtf8().constData(),
                                     control->objectName().toUtf8().constData());
}

}  // namespace

void UseLanguage(QCoreApplication& app, text::Language language) {
  words::SetLanguage(language);
  if (language == text::Language::English) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Compiled into the program from the translation file.
    InstallTranslator(app, [](QTranslator& translator) {
      return translator.load(QStringLiteral(":/i18n/corvane_en.qm"));
    });
    return;
  }
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  // Numbers and dates that Qt formats with the default locale.
  QLocale::setDefault(chinese);
  // Qt's own captions and buttons (打开, 取消, 是, 否 ...).
  InstallTranslator(app, [&chinese](QTranslator& translator) {
    return translator.load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  });
}

QString Tr(const char* chinese) {
  return QCoreApplication::translate(kContext, chinese);
}

QString Tr(const QString& chinese) {
  return Tr(chinese.toUtf8().constData());
}

namespace {

// The items; an editable box's text follows its item, but a typed text is the user's
// and stays.
void TranslateItems(QComboBox* combo) {
  const int current = combo->currentIndex();
  const bool followsItem =
      !combo->isEditable() || (current >= 0 && combo->currentText() == combo->itemText(current));
  const QString typed = combo->currentText();
  for (int i = 0; i < combo->count(); ++i) {
    combo->setItemText(i, Translated(combo->itemText(i), combo));
  }
  if (combo->isEditable()) combo->setEditText(followsItem ? combo->itemText(current) : typed);
}

// The text a widget of its kind shows: a caption, a title, tab texts, items or a
// placeholder.
void TranslateShownText(QWidget* widget) {
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(Translated(label->text(), label));
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(Translated(button->text(), button));
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    group->setTitle(Translated(group->title(), group));
  } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
    for (int i = 0; i < tabs->count(); ++i) tabs->setTabText(i, Translated(tabs->tabText(i), tabs));
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    TranslateItems(combo);
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setPlaceholderText(Translated(edit->placeholderText(), edit));
  } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
    menu->setTitle(Translated(menu->title(), menu));
  }
}

void TranslateActions(const QWidget* widget) {
  for (QAction* action : widget->actions()) {
    // A tooltip of its own is translated; one made from the text follows the text.
    const QString tip = action->toolTip();
    const QString translatedTip = Translated(tip, action);
    action->setText(Translated(action->text(), action));
    if (translatedTip != tip) action->setToolTip(translatedTip);
  }
}

}  // namespace

void TranslateTexts(QWidget* root) {
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* widget : widgets) {
    if (widget->isWindow()) widget->setWindowTitle(Translated(widget->windowTitle(), widget));
    if (!widget->toolTip().isEmpty()) widget->setToolTip(Translated(widget->toolTip(), widget));
    TranslateShownText(widget);
    TranslateActions(widget);
  }
}
