// 撤消历史: the runs kept in the journal, newest first, to undo one of them after a
// restart.
#pragma once

#include <QDialog>
#include <vector>

#include "core/journal.h"

class QTreeWidget;

class UndoHistoryWindow : public QDialog {
 public:
  UndoHistoryWindow(const std::vector<core::Journal>& runs, QWidget* parent);
  // The index of the chosen run in runs; -1 when none was chosen.
  int Chosen() const { return chosen_; }

 private:
  QTreeWidget* list_ = nullptr;
  int chosen_ = -1;
};
