/*
 * Builds the list view's cells by reading the session's entry table each time the view asks, so
 * the model keeps no copy of the entries. It holds only two things: the row count the view has
 * been told of (shownRows_) and the two user colours. After a command changes the session, Sync
 * reads the session's pending changes and turns them into one notification: a reset, a span of
 * changed cells, or an insertion of new rows. Until Sync runs, the view keeps the old row count,
 * and data answers empty for rows the table no longer has.
 */
#include "ui/file_list_model.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

#include "ui/language.h"
#include "ui/qt_text.h"
#include "ui/status_images.h"
#include "words/words.h"

namespace {

// The length is passed explicitly, so the word's bytes need not end in a null.
QString Word(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

FileListModel::FileListModel(core::Session& session, QObject* parent)
    : QAbstractTableModel(parent), session_(session) {
  // Rows already in the session are shown at once, without waiting for a first Sync.
  shownRows_ = session_.Count();
}

int FileListModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: only the invisible root has rows.
  return parent.isValid() ? 0 : shownRows_;
}

int FileListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

namespace {

// The text of a cell.
QVariant CellText(const core::EntryTable& entries, int row, int column) {
  switch (column) {
    case FileListModel::kOldNameColumn:
      return ToQString(entries.OldName(row));
    case FileListModel::kNewNameColumn:
      return ToQString(entries.NewName(row));
    case FileListModel::kPathColumn:
      return ToQString(entries.Directory(row));
    case FileListModel::kStatusColumn:
      // A run's outcome, else the preview's warning.
      return entries.Status(row) != core::Outcome::None
                 ? Word(words::OutcomeText(entries.Status(row)))
                 : Word(words::ConflictText(entries.Mark(row)));
    case FileListModel::kTagStatusColumn:
      return Word(words::TagStateText(entries.Tag(row)));
    case FileListModel::kDateSourceColumn:
      return Word(words::DateSourceText(entries.DateFrom(row)));
    default:
      return {};
  }
}

// The image of the status cell: how the run went, or that the preview warns.
QVariant StatusDecoration(const core::EntryTable& entries, int row) {
  // Successful outcomes share one image and failed ones another. NotRun gets no image. With no
  // outcome yet, the preview's conflict mark decides.
  switch (entries.Status(row)) {
    case core::Outcome::Renamed:
    case core::Outcome::Restored:
    case core::Outcome::Converted:
    case core::Outcome::AlreadyUnicode:
      return StatusImage(StatusMark::Success);
    case core::Outcome::RenameFailed:
    case core::Outcome::RestoreFailed:
    case core::Outcome::ConvertFailed:
      return StatusImage(StatusMark::Failure);
    case core::Outcome::NotRun:
      break;
    case core::Outcome::NeedsConfirm:
      return StatusImage(StatusMark::Conflict);
    case core::Outcome::None:
      if (entries.Mark(row) != core::Conflict::None) return StatusImage(StatusMark::Conflict);
      break;
  }
  return {};
}

QVariant CellDecoration(const core::EntryTable& entries, int row, int column) {
  if (column == FileListModel::kOldNameColumn && entries.IsFolder(row)) {
    // A folder and a file without extension read alike; the icon tells them apart.
    static const QIcon folder = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    return folder;
  }
  if (column == FileListModel::kStatusColumn) return StatusDecoration(entries, row);
  return {};
}

}  // namespace

QVariant FileListModel::data(const QModelIndex& index, int role) const {
  const core::EntryTable& entries = session_.Entries();
  // shownRows_ can exceed the entry count between a command and Sync, for example when the list
  // shrank. Those rows answer empty instead of reading past the table.
  if (!index.isValid() || index.row() >= entries.Count()) return {};
  const int row = index.row();
  switch (role) {
    case Qt::DisplayRole:
      return CellText(entries, row, index.column());
    case Qt::DecorationRole:
      return CellDecoration(entries, row, index.column());
    case Qt::ForegroundRole:
      // A name that would fail stands out beside its warning.
      if (entries.Status(row) == core::Outcome::None && entries.Mark(row) != core::Conflict::None &&
          (index.column() == kNewNameColumn || index.column() == kStatusColumn)) {
        // This colour applies only before any run and only in the new-name and status columns.
        // Every other cell falls through to the user's text colour.
        return QColor(0xb0, 0x40, 0x00);
      }
      // An invalid colour returns an empty QVariant, which leaves the view's palette in charge.
      return text_.isValid() ? QVariant(text_) : QVariant();
    case Qt::BackgroundRole:
      return background_.isValid() ? QVariant(background_) : QVariant();
    default:
      return {};
  }
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // The captions are the Chinese source texts. They pass through Tr on every call, so the header
  // follows the language in use.
  static const char* const captions[kColumnCount] = {"旧文件名", "新文件名",    "路径",
                                                     "命名状态", "MP3标签状态", "日期来源"};
  return section >= 0 && section < kColumnCount ? Tr(captions[section]) : QVariant();
}

void FileListModel::Sync() {
  core::ViewChanges changes = session_.TakeChanges();
  int rows = session_.Count();
  // The model knows only counts, not which rows left, so a shrink is announced as a reset. For
  // example, 10 shown rows and 7 in the session reset the view to 7.
  if (changes.Reshaped || rows < shownRows_) {
    beginResetModel();
    shownRows_ = rows;
    endResetModel();
    return;
  }
  if (changes.FirstDirty >= 0 && changes.FirstDirty < shownRows_) {
    // The changed span is clipped to the rows the view knows. Rows beyond it are announced below
    // as inserts. For example, with 5 shown, dirty rows 3 to 8 and 9 rows in total, cells 3 to 4
    // change and rows 5 to 8 are inserted.
    int last = std::min(changes.LastDirty, shownRows_ - 1);
    emit dataChanged(index(changes.FirstDirty, 0), index(last, kColumnCount - 1));
  }
  if (rows > shownRows_) {
    // shownRows_ changes only between begin and end, so rowCount gives the old count until the
    // view is told.
    beginInsertRows({}, shownRows_, rows - 1);
    shownRows_ = rows;
    endInsertRows();
  }
}

void FileListModel::SetColors(const QColor& text, const QColor& background) {
  text_ = text;
  background_ = background;
  // Every cell is repainted with the new colours. With no rows there is no valid index, so nothing
  // is emitted.
  if (shownRows_ > 0) emit dataChanged(index(0, 0), index(shownRows_ - 1, kColumnCount - 1));
}
