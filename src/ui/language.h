// The language the windows speak. Their texts are written in Chinese; another
// language comes through Qt's translator from the program's translation file (the
// context "Corvane"), and the words of the session through words/.
#pragma once

#include <QString>

#include "text/language.h"

class QCoreApplication;
class QWidget;

// Call once, after the application object exists and before any window opens: Qt's
// own dialogs, buttons, dates and sizes, the program's texts and its words, all in
// language, whatever the environment's.
void UseLanguage(QCoreApplication& app, text::Language language);

// A Chinese text of the windows in the language in use.
QString Tr(const char* chinese);
QString Tr(const QString& chinese);

// Every text a window shows once built (captions, labels, buttons, group and tab
// titles, menus, actions, tooltips, list items) in the language in use. Windows call
// it at the end of building; texts they set later go through Tr.
void TranslateTexts(QWidget* root);
