/*
 * Builds a dialog that lists the journal's runs, one row per run in the order given, with the
 * run's time, its first directory plus a count of the others, and its number of moves. Because
 * rows are added in the same order as runs, a row's index is also the run's index in runs.
 * Pressing the undo button or double-clicking a row stores that index in chosen_ and accepts; the
 * caller reads it through Chosen() once the dialog closes, and cancelling leaves it at -1.
 */
#include "ui/undo_history_window.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/language.h"
#include "ui/qt_text.h"

UndoHistoryWindow::UndoHistoryWindow(const std::vector<core::Journal>& runs, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("撤消历史窗口"));
  setWindowTitle(Tr("撤消历史"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(
      Tr("选择一次更名并撤消它：仍在该次更名留下的位置的文件恢复原名，其余文件不动。"), this));
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("撤消历史列表"));
  list_->setRootIsDecorated(false);
  list_->setHeaderLabels({Tr("时间"), Tr("目录"), Tr("文件数")});
  // Rows must be added exactly in runs order, since chosen_ is taken as a row index and used as an
  // index into runs.
  for (const core::Journal& run : runs) {
    QString when =
        QDateTime::fromSecsSinceEpoch(run.Time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QString where = run.Directories.empty() ? QString() : ToQString(run.Directories.front());
    // For example, a run with three directories shows the first path followed by " (+2)".
    if (run.Directories.size() > 1)
      where += QStringLiteral(" (+%1)").arg(run.Directories.size() - 1);
    list_->addTopLevelItem(new QTreeWidgetItem({when, where, QString::number(run.Moves.size())}));
  }
  list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  list_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  list_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  // Selecting the first row means the undo button has a current item to act on without the user
  // having to click first.
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
  layout->addWidget(list_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* undo = buttons->addButton(Tr("撤消"), QDialogButtonBox::AcceptRole);
  undo->setObjectName(QStringLiteral("撤消历史按钮"));
  // With no runs there is nothing to choose, so the button stays disabled and chosen_ remains -1.
  undo->setEnabled(!runs.empty());
  buttons->addButton(Tr("取消"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    chosen_ = list_->indexOfTopLevelItem(list_->currentItem());
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    chosen_ = list_->indexOfTopLevelItem(item);
    accept();
  });
  layout->addWidget(buttons);
  resize(620, 320);
}
