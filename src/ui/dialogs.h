// Every dialog and message box the windows open, behind one interface so that tests
// can answer them; QtDialogs is the real one.
#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class QWidget;

// What the font dialog shows and returns.
struct FontChoice {
  QString Family;
  int PointSize = 10;
  bool Bold = false;
  bool Italic = false;
};

// The folder dialog's check boxes: shown as given, returned as the user left them.
struct DirectoryOptions {
  bool Subfolders = false;  // the files of its subfolders too
  bool Folders = false;     // its folders as entries
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Full paths of the chosen files, in the dialog's order; empty when cancelled.
  virtual QStringList OpenFiles(QWidget* parent, const QString& title, const QString& filter,
                                const QString& directory) = 0;
  // The chosen directory; empty when cancelled (options are then left as given).
  virtual QString ExistingDirectory(QWidget* parent, const QString& title,
                                    DirectoryOptions& options) = 0;
  // The path to write a file to, starting from path; empty when cancelled.
  virtual QString SaveFile(QWidget* parent, const QString& title, const QString& filter,
                           const QString& path) = 0;
  // One line of text typed in answer to text, starting from initial; nullopt when
  // cancelled.
  virtual std::optional<QString> AskText(QWidget* parent, const QString& text, const QString& title,
                                         const QString& initial) = 0;
  virtual void Message(QWidget* parent, const QString& text, const QString& title,
                       QMessageBox::Icon icon) = 0;
  // A Yes/No question; true for Yes.
  virtual bool Ask(QWidget* parent, const QString& text, const QString& title,
                   QMessageBox::Icon icon) = 0;
  // A question answered by one of the buttons (texts given, the first one the
  // default): its index, or -1 when the box is closed or Esc pressed.
  virtual int Choose(QWidget* parent, const QString& text, const QString& title,
                     const QStringList& buttons) = 0;
  virtual void OpenUrl(const QUrl& url) = 0;
  // nullopt when the user cancels.
  virtual std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& initial) = 0;
  virtual std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) = 0;
};

class QtDialogs : public Dialogs {
 public:
  QStringList OpenFiles(QWidget* parent, const QString& title, const QString& filter,
                        const QString& directory) override;
  QString ExistingDirectory(QWidget* parent, const QString& title,
                            DirectoryOptions& options) override;
  QString SaveFile(QWidget* parent, const QString& title, const QString& filter,
                   const QString& path) override;
  std::optional<QString> AskText(QWidget* parent, const QString& text, const QString& title,
                                 const QString& initial) override;
  int Choose(QWidget* parent, const QString& text, const QString& title,
             const QStringList& buttons) override;
  void Message(QWidget* parent, const QString& text, const QString& title,
               QMessageBox::Icon icon) override;
  bool Ask(QWidget* parent, const QString& text, const QString& title,
           QMessageBox::Icon icon) override;
  void OpenUrl(const QUrl& url) override;
  std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& initial) override;
  std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) override;
};
