// Dialogs that answer from a script and remember what they were shown.
#pragma once

#include <QList>
#include <QStringList>

#include "ui/dialogs.h"

class FakeDialogs : public Dialogs {
 public:
  struct Shown {
    QString Text, Title;
    QMessageBox::Icon Icon;
  };

  QStringList NextFiles;
  QString NextDirectory;
  // The folder dialog's check boxes as the user leaves them (nullopt: untouched), and
  // as they were shown last.
  std::optional<DirectoryOptions> NextDirectoryOptions;
  DirectoryOptions LastDirectoryOptions;
  QString NextSavePath;             // empty: the user cancels
  std::optional<QString> NextText;  // nullopt: the user cancels
  QString LastTextShown;
  bool NextAnswer = true;
  int NextChoice = -1;
  QStringList LastChoices;  // the buttons of the last choice offered
  QString LastStartDirectory;
  int OpenFilesCalls = 0;
  QList<Shown> Messages;
  QList<Shown> Questions;
  QList<QUrl> Urls;
  std::optional<FontChoice> NextFont;  // nullopt: the user cancels
  std::optional<QColor> NextColor;
  FontChoice LastFontShown;

  QStringList OpenFiles(QWidget*, const QString&, const QString&,
                        const QString& directory) override {
    LastStartDirectory = directory;
    ++OpenFilesCalls;
    return NextFiles;
  }
  QString ExistingDirectory(QWidget*, const QString&, DirectoryOptions& options) override {
    LastDirectoryOptions = options;
    if (NextDirectoryOptions) options = *NextDirectoryOptions;
    return NextDirectory;
  }
  QString SaveFile(QWidget*, const QString&, const QString&, const QString&) override {
    return NextSavePath;
  }
  std::optional<QString> AskText(QWidget*, const QString& text, const QString& title,
                                 const QString& initial) override {
    Questions.append({text, title, QMessageBox::Question});
    LastTextShown = initial;
    return NextText;
  }
  void Message(QWidget*, const QString& text, const QString& title,
               QMessageBox::Icon icon) override {
    Messages.append({text, title, icon});
  }
  bool Ask(QWidget*, const QString& text, const QString& title, QMessageBox::Icon icon) override {
    Questions.append({text, title, icon});
    return NextAnswer;
  }
  int Choose(QWidget*, const QString& text, const QString& title,
             const QStringList& buttons) override {
    Questions.append({text, title, QMessageBox::Question});
    LastChoices = buttons;
    return NextChoice;
  }
  void OpenUrl(const QUrl& url) override { Urls.append(url); }
  std::optional<FontChoice> ChooseFont(QWidget*, const FontChoice& initial) override {
    LastFontShown = initial;
    return NextFont;
  }
  std::optional<QColor> ChooseColor(QWidget*, const QColor&) override { return NextColor; }
};
