// The list view's model: a thin table over the entries the session owns. It only
// turns what the session holds into cells, words and images.
#pragma once

#include <QAbstractTableModel>
#include <QColor>

#include "core/session.h"

class FileListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column {
    kOldNameColumn = 0,
    kNewNameColumn,
    kPathColumn,
    kStatusColumn,
    kTagStatusColumn,
    kDateSourceColumn,
  };
  static constexpr int kColumnCount = 6;

  explicit FileListModel(core::Session& session, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Tells the view, in one notification, what the last command changed.
  void Sync();
  void SetColors(const QColor& text, const QColor& background);

 private:
  core::Session& session_;
  int shownRows_ = 0;  // the rows the view knows of
  QColor text_;
  QColor background_;
};
