#include "ui/cell_tip_delegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

bool CellTipDelegate::TextFits(const QStyleOptionViewItem& option, const QModelIndex& index,
                               const QWidget* view) const {
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  if (cell.text.isEmpty()) return true;
  QStyle* style = view->style();
  // The style draws the text inside its text rectangle less a margin on each side,
  // and elides what is wider than that.
  const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, view);
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
  return cell.fontMetrics.horizontalAdvance(cell.text) <= textRect.width() - 2 * margin;
}

bool CellTipDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip || !index.isValid()) {
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  }
  // Long names and paths are the ones that get cut; a cell shown whole needs no tip.
  if (TextFits(option, index, view)) {
    QToolTip::hideText();
    event->ignore();
    return false;
  }
  QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view->viewport(),
                     view->visualRect(index));
  return true;
}
