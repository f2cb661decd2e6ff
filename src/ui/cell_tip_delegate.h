// The list's cell drawing, plus a tooltip with the whole text of a cell that is cut
// short with "…" at its column's width.
#pragma once

#include <QStyledItemDelegate>

class CellTipDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

  // Whether the cell's text is drawn whole in the place the option gives it in view.
  bool TextFits(const QStyleOptionViewItem& option, const QModelIndex& index,
                const QWidget* view) const;
};
