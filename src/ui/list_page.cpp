/*
 * Lets the user pick a names-list file and its form, then reports how many names it holds and how
 * it fits the entries. Choosing a file, switching the form, and Reload all go through Load. Load
 * reads the file in whichever form is checked at that moment, keeps the result in list_, and emits
 * Changed so the window previews again. ShowFit is called later with the entries; it replaces the
 * plain count with the fit and fills the report label and tooltip. Input hands path_ and list_ to
 * the rule, and list_ is null before any load and after a failed one.
 */
#include "ui/list_page.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/name_list.h"
#include "ui/dialogs.h"
#include "ui/language.h"
#include "ui/qt_text.h"
#include "words/words.h"

namespace {

// A report names the user's files: the label shows the first lines, the tooltip more.
constexpr int kTipLines = 30;

// The words module returns UTF-8, and fromStdString decodes it as UTF-8.
QString FromWords(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

}  // namespace

ListPage::ListPage(Dialogs& dialogs, QWidget* parent) : QWidget(parent), dialogs_(dialogs) {
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(10, 4, 10, 2);
  rows->setSpacing(3);

  auto* fileRow = new QHBoxLayout;
  auto* fileLabel = new QLabel(QStringLiteral("列表文件："));
  fileLabel->setObjectName(QStringLiteral("名称列表文件标签"));
  fileRow->addWidget(fileLabel);
  pathBox_ = new QLineEdit;
  pathBox_->setObjectName(QStringLiteral("名称列表路径编辑框"));
  pathBox_->setReadOnly(true);
  fileRow->addWidget(pathBox_, 1);
  auto* choose = new QPushButton(QStringLiteral("选择..."));
  choose->setObjectName(QStringLiteral("名称列表选择按钮"));
  fileRow->addWidget(choose);
  reload_ = new QPushButton(QStringLiteral("重新读取"));
  reload_->setObjectName(QStringLiteral("名称列表重读按钮"));
  // Load enables it, and path_ is never cleared afterwards, so once a file has been chosen it
  // stays enabled.
  reload_->setEnabled(false);
  fileRow->addWidget(reload_);
  rows->addLayout(fileRow);

  auto* formRow = new QHBoxLayout;
  auto* formLabel = new QLabel(QStringLiteral("格式："));
  formLabel->setObjectName(QStringLiteral("名称列表格式标签"));
  formRow->addWidget(formLabel);
  lines_ = new QRadioButton(QStringLiteral("每行一个新名称，按列表顺序"));
  lines_->setObjectName(QStringLiteral("每行一个名称单选框"));
  // The two radio buttons share a parent, so Qt keeps exactly one of them checked.
  lines_->setChecked(true);
  formRow->addWidget(lines_);
  pairs_ = new QRadioButton(QStringLiteral("CSV：原名称,新名称"));
  pairs_->setObjectName(QStringLiteral("CSV名称对单选框"));
  formRow->addWidget(pairs_);
  formRow->addStretch(1);
  rows->addLayout(formRow);

  summary_ = new QLabel(QStringLiteral("尚未选择名称列表"));
  summary_->setObjectName(QStringLiteral("名称列表统计标签"));
  rows->addWidget(summary_);
  report_ = new QLabel(QStringLiteral("新名称含扩展名；文件可为 UTF-8（可带 BOM）或 GBK 编码"));
  report_->setObjectName(QStringLiteral("名称列表报告标签"));
  report_->setEnabled(false);
  // File names may be long: the label never widens the panel, the tooltip shows more.
  report_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  rows->addWidget(report_);
  rows->addStretch(1);

  connect(choose, &QPushButton::clicked, this, &ListPage::OnChooseClicked);
  connect(reload_, &QPushButton::clicked, this, &ListPage::OnReloadClicked);
  connect(lines_, &QRadioButton::clicked, this, &ListPage::OnFormClicked);
  connect(pairs_, &QRadioButton::clicked, this, &ListPage::OnFormClicked);
}

core::ListRuleInput ListPage::Input() const {
  return {FromQString(path_), list_};
}

void ListPage::OnChooseClicked() {
  // With no file chosen yet, an empty start leaves the starting directory to the dialog.
  const QString start = path_.isEmpty() ? QString() : QFileInfo(path_).absolutePath();
  const QStringList paths =
      dialogs_.OpenFiles(this, Tr("请选择名称列表文件"),
                         Tr("名称列表(*.txt;*.csv) (*.txt *.csv);;所有文件(*.*) (*)"), start);
  // A cancelled dialog keeps the current file and list.
  if (paths.isEmpty()) return;
  // A spreadsheet's export is pairs; anything else is taken as one name a line until
  // the user says otherwise.
  const bool csv = paths.first().endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
  (csv ? pairs_ : lines_)->setChecked(true);
  Load(paths.first());
}

// The form decides how the file is parsed, so a loaded file is read again in the new form.
void ListPage::OnFormClicked() {
  if (!path_.isEmpty()) {
    Load(path_);
  } else {
    emit Changed();
  }
}

void ListPage::OnReloadClicked() {
  if (!path_.isEmpty()) Load(path_);
}

void ListPage::Load(const QString& path) {
  path_ = path;
  pathBox_->setText(QDir::toNativeSeparators(path));
  pathBox_->setCursorPosition(0);
  reload_->setEnabled(true);
  // The form is taken at load time, so later clicks only take effect through OnFormClicked.
  const core::ListForm form = pairs_->isChecked() ? core::ListForm::Pairs : core::ListForm::Lines;
  core::ListLoad load = core::LoadNameList(FromQString(path), form);
  // On failure this leaves list_ empty, so Input carries no list and the report below stays
  // cleared.
  list_ = std::move(load.List);
  report_->clear();
  report_->setToolTip({});
  if (list_) {
    // The fit to the entries follows when the window shows the preview.
    summary_->setText(FromWords(words::ListSummary({list_->Size()}, form)));
    emit Changed();
    return;
  }
  const QString error =
      FromWords(words::ListLoadErrorText(load.Error, QFile::encodeName(path).toStdString()));
  summary_->setText(error);
  // The names of the list before leave the preview before the message is read.
  emit Changed();
  dialogs_.Message(this, error, Tr("Corvane批量修改文件名工具"), QMessageBox::Warning);
}

void ListPage::ShowFit(const core::EntryTable& entries) {
  // Without a list, the summary keeps the load error or the initial hint.
  if (!list_) return;
  const core::ListReport report = core::CheckNameList(*list_, entries);
  summary_->setText(FromWords(words::ListSummary(report, list_->Form())));
  const std::vector<std::string> lines = words::ListReportLines(report, list_->Form());
  if (lines.empty()) {
    report_->clear();
    report_->setToolTip({});
    return;
  }
  QStringList shown;
  // The tooltip holds at most kTipLines lines. For example, 45 report lines give 30 lines plus "另有
  // 15 条".
  for (std::size_t i = 0; i < lines.size() && i < kTipLines; ++i) {
    shown << FromWords(lines[i]);
  }
  if (lines.size() > kTipLines) {
    shown << Tr("另有 %1 条").arg(static_cast<qulonglong>(lines.size() - kTipLines));
  }
  report_->setEnabled(true);
  const QString first =
      shown.first() + (lines.size() > 1 ? Tr("（共 %1 条）").arg(lines.size()) : QString());
  report_->setText(
      report_->fontMetrics().elidedText(first, Qt::ElideMiddle, std::max(report_->width(), 200)));
  report_->setToolTip(shown.join(QLatin1Char('\n')));
}
