// The page of the names-list rule on the rule panel: the list's file and its form
// (one new name a line, or CSV pairs of old and new names), how many names it holds
// and what of it the files do not take. It reads the file when it is chosen, so the
// rule works on the list as it was then until the user reads it again.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "core/entry_table.h"
#include "core/rule_inputs.h"

class Dialogs;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class ListPage : public QWidget {
  Q_OBJECT
 public:
  ListPage(Dialogs& dialogs, QWidget* parent = nullptr);

  core::ListRuleInput Input() const;
  // Reads the list from path in the form chosen on the page; a file that cannot be
  // used is said in a message and leaves the page without a list.
  void Load(const QString& path);
  // Says how the list fits the entries: the names past the last entry, old names no
  // entry has, and the rows reading left out.
  void ShowFit(const core::EntryTable& entries);

 signals:
  void Changed();

 private:
  void OnChooseClicked();
  void OnFormClicked();
  void OnReloadClicked();

  Dialogs& dialogs_;
  QString path_;
  std::shared_ptr<const core::NameList> list_;
  QLineEdit* pathBox_ = nullptr;
  QPushButton* reload_ = nullptr;
  QRadioButton* lines_ = nullptr;
  QRadioButton* pairs_ = nullptr;
  QLabel* summary_ = nullptr;
  QLabel* report_ = nullptr;
};
