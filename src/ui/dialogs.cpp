#include "ui/dialogs.h"
#include "ui/language.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLocale>
#include <QPushButton>

namespace {

// Qt's file dialog writes sizes and dates in the environment's language, whatever
// the program's, and Qt's translations miss the type of a folder; these columns are
// written again in the program's own language.
class LocaleColumnsProxy : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (role == Qt::DisplayRole && files) {
      const QModelIndex source = mapToSource(index);
      if (index.column() == kSizeColumn && !files->isDir(source)) {
        return QLocale().formattedDataSize(files->size(source));
      }
      if (index.column() == kTypeColumn && files->isDir(source)) {
        return Tr("文件夹");
      }
      if (index.column() == kDateColumn) {
        return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
      }
    }
    return QIdentityProxyModel::data(index, role);
  }

 private:
  // The columns of QFileSystemModel: name, size, type, date modified.
  static constexpr int kSizeColumn = 1;
  static constexpr int kTypeColumn = 2;
  static constexpr int kDateColumn = 3;
};

// The program's dialogs speak its language: a desktop's own dialog would speak the
// desktop's, so Qt's is used everywhere.
void UseProgramLocale(QFileDialog& dialog) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setProxyModel(new LocaleColumnsProxy(&dialog));
}

// The window manager's buttons and icon beside the caption.
constexpr int kTitleButtonsWidth = 110;

// A message box sizes itself to its text; a short text under the long program
// caption would leave the window manager to cut the caption off. The box is made
// wide enough for the caption and the title bar's buttons.
void WidenForCaption(QMessageBox& box) {
  QFont bold = box.font();
  bold.setBold(true);
  int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + kTitleButtonsWidth;
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

QStringList QtDialogs::OpenFiles(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& directory) {
  QFileDialog dialog(parent, title, directory, filter);
  UseProgramLocale(dialog);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  // The filter names already show their patterns.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

QString QtDialogs::ExistingDirectory(QWidget* parent, const QString& title,
                                     DirectoryOptions& options) {
  QFileDialog dialog(parent, title);
  UseProgramLocale(dialog);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  // Qt's own dialog lays itself out in a grid: the choices go in a row below it.
  auto* subfolders = new QCheckBox(Tr("包含子目录"), &dialog);
  subfolders->setObjectName(QStringLiteral("包含子目录复选框"));
  subfolders->setChecked(options.Subfolders);
  auto* folders = new QCheckBox(Tr("包含文件夹"), &dialog);
  folders->setObjectName(QStringLiteral("包含文件夹复选框"));
  folders->setChecked(options.Folders);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    auto* row = new QHBoxLayout;
    row->addWidget(subfolders);
    row->addWidget(folders);
    row->addStretch();
    grid->addLayout(row, grid->rowCount(), 0, 1, grid->columnCount());
  }
  if (dialog.exec() != QDialog::Accepted) return {};
  options.Subfolders = subfolders->isChecked();
  options.Folders = folders->isChecked();
  return dialog.selectedFiles().value(0);
}

QString QtDialogs::SaveFile(QWidget* parent, const QString& title, const QString& filter,
                            const QString& path) {
  QFileDialog dialog(parent, title, path, filter);
  UseProgramLocale(dialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}

std::optional<QString> QtDialogs::AskText(QWidget* parent, const QString& text,
                                          const QString& title, const QString& initial) {
  QInputDialog dialog(parent);
  dialog.setWindowTitle(title);
  dialog.setLabelText(text);
  dialog.setTextValue(initial);
  dialog.setOkButtonText(Tr("确定"));
  dialog.setCancelButtonText(Tr("取消"));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

void QtDialogs::Message(QWidget* parent, const QString& text, const QString& title,
                        QMessageBox::Icon icon) {
  QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
  WidenForCaption(box);
  box.exec();
}

bool QtDialogs::Ask(QWidget* parent, const QString& text, const QString& title,
                    QMessageBox::Icon icon) {
  QMessageBox box(icon, title, text, QMessageBox::Yes | QMessageBox::No, parent);
  // Esc answers No, the choice that changes nothing.
  box.setEscapeButton(QMessageBox::No);
  WidenForCaption(box);
  return box.exec() == QMessageBox::Yes;
}

int QtDialogs::Choose(QWidget* parent, const QString& text, const QString& title,
                      const QStringList& buttons) {
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
  QList<QAbstractButton*> added;
  for (const QString& caption : buttons)
    added.append(box.addButton(caption, QMessageBox::AcceptRole));
  if (!added.isEmpty()) box.setDefaultButton(static_cast<QPushButton*>(added.front()));
  // Esc and the close box answer "not now".
  QAbstractButton* later = box.addButton(QMessageBox::Cancel);
  later->hide();
  box.setEscapeButton(later);
  WidenForCaption(box);
  box.exec();
  return static_cast<int>(added.indexOf(box.clickedButton()));
}

void QtDialogs::OpenUrl(const QUrl& url) {
  QDesktopServices::openUrl(url);
}

std::optional<FontChoice> QtDialogs::ChooseFont(QWidget* parent, const FontChoice& initial) {
  QFont font(initial.Family);
  if (initial.PointSize > 0) font.setPointSize(initial.PointSize);
  font.setBold(initial.Bold);
  font.setItalic(initial.Italic);
  QFontDialog dialog(font, parent);
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  // A face that is not installed shows as the nearest one the dialog has. Confirmed
  // without picking another face, the stored name stays: the face that stood in for
  // it is this machine's, not the user's choice.
  const QString shownFamily = dialog.currentFont().family();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QFont chosen = dialog.selectedFont();
  const QString family = chosen.family() == shownFamily ? initial.Family : chosen.family();
  return FontChoice{family, chosen.pointSize(), chosen.bold(), chosen.italic()};
}

std::optional<QColor> QtDialogs::ChooseColor(QWidget* parent, const QColor& initial) {
  QColor chosen =
      QColorDialog::getColor(initial, parent, QString(), QColorDialog::DontUseNativeDialog);
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}
