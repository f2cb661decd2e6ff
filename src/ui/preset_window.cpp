/*
 * Lists the presets the store holds and acts on the chosen one. The listing kept in listed_ runs
 * parallel to the list widget's rows, so a row number indexes listed_. Save, rename, delete and
 * import go through the store and then call Fill, which rereads the store and selects the preset
 * just touched. Load and export read the chosen preset's file afresh. Load hands the preset to the
 * load callback and closes the dialog. Every failure is told as a warning through Dialogs.
 */
#include "ui/preset_window.h"

#include <QDir>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "ui/dialogs.h"
#include "ui/language.h"
#include "ui/qt_text.h"
#include "words/words.h"

namespace {

QString Title() {
  return Tr("预设");
}

QString FileFilter() {
  return Tr("预设文件 (*.preset)");
}

// Converts the UTF-8 text the words table gives into a QString.
QString Word(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

}  // namespace

PresetWindow::PresetWindow(core::PresetStore& store, Dialogs& dialogs, core::RuleChain current,
                           std::function<void(const core::Preset&)> load, QWidget* parent)
    : QDialog(parent),
      store_(store),
      dialogs_(dialogs),
      current_(std::move(current)),
      load_(std::move(load)) {
  setObjectName(QStringLiteral("预设窗口"));
  setWindowTitle(QStringLiteral("预设"));
  auto* row = new QHBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("预设列表框"));
  row->addWidget(list_, 1);
  auto* column = new QVBoxLayout;
  // Each button goes into the right-hand column with auto-default off, so Enter in the dialog does
  // not press it.
  auto add = [this, column](const QString& name, const QString& caption,
                            void (PresetWindow::*on)()) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    column->addWidget(button);
    connect(button, &QPushButton::clicked, this, on);
    return button;
  };
  add(QStringLiteral("保存预设按钮"), QStringLiteral("保存当前规则..."), &PresetWindow::Save);
  // Only the buttons that need a chosen preset are kept, so that ShowButtonStates can switch them
  // on and off.
  loadButton_ = add(QStringLiteral("载入预设按钮"), QStringLiteral("载入"), &PresetWindow::Load);
  rename_ =
      add(QStringLiteral("重命名预设按钮"), QStringLiteral("重命名..."), &PresetWindow::Rename);
  delete_ = add(QStringLiteral("删除预设按钮"), QStringLiteral("删除"), &PresetWindow::Delete);
  column->addSpacing(8);
  export_ = add(QStringLiteral("导出预设按钮"), QStringLiteral("导出..."), &PresetWindow::Export);
  add(QStringLiteral("导入预设按钮"), QStringLiteral("导入..."), &PresetWindow::Import);
  column->addStretch();
  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  close->setObjectName(QStringLiteral("关闭按钮"));
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  column->addWidget(close);
  row->addLayout(column);
  connect(list_, &QListWidget::currentRowChanged, this, &PresetWindow::ShowButtonStates);
  connect(list_, &QListWidget::itemDoubleClicked, this, &PresetWindow::Load);
  TranslateTexts(this);
  resize(420, 280);
  // No name to select, so the first row is chosen, or none when the store lists no presets.
  Fill({});
}

// Rows are added in listed_'s order, keeping row i tied to listed_[i]. The row named select is
// chosen, else row 0, else -1. For example, with three presets and select naming the second one,
// row 1 ends up current.
void PresetWindow::Fill(const std::string& select) {
  listed_ = store_.List();
  list_->clear();
  int current = listed_.empty() ? -1 : 0;
  for (std::size_t i = 0; i < listed_.size(); ++i) {
    const core::PresetStore::Listed& item = listed_[i];
    // A broken file stays listed, so that it can be deleted or mended by hand.
    list_->addItem(item.Error ? ToQString(item.Name) + Tr("（文件有误）") : ToQString(item.Name));
    if (item.Error) {
      list_->item(list_->count() - 1)->setToolTip(Word(words::PresetErrorText(*item.Error)));
    }
    if (item.Name == select) current = static_cast<int>(i);
  }
  list_->setCurrentRow(current);
  ShowButtonStates();
}

// Points into listed_, so the pointer is only good until the next Fill replaces the listing.
const core::PresetStore::Listed* PresetWindow::Selected() const {
  const int row = list_->currentRow();
  if (row < 0 || row >= static_cast<int>(listed_.size())) return nullptr;
  return &listed_[row];
}

void PresetWindow::ShowButtonStates() {
  const bool chosen = Selected() != nullptr;
  for (QPushButton* button : {loadButton_, rename_, delete_, export_}) button->setEnabled(chosen);
}

void PresetWindow::Tell(const QString& text) {
  dialogs_.Message(this, text, Title(), QMessageBox::Warning);
}

// Reads the file from disk on each call, not from the listing. A file that fails to read is
// reported with its path and gives nullopt.
std::optional<core::Preset> PresetWindow::ReadSelected() {
  const core::PresetStore::Listed* item = Selected();
  if (!item) return std::nullopt;
  std::variant<core::Preset, core::PresetError> read = core::ReadPresetFile(item->Path);
  if (const core::PresetError* error = std::get_if<core::PresetError>(&read)) {
    Tell(Word(words::PresetErrorText(*error)) + QStringLiteral("\n") + ToQString(item->Path));
    return std::nullopt;
  }
  return std::get<core::Preset>(std::move(read));
}

// Text that is only spaces counts as cancelled; otherwise the trimmed text is returned.
std::optional<std::string> PresetWindow::AskName(const QString& title, const std::string& initial) {
  std::optional<QString> typed =
      dialogs_.AskText(this, Tr("预设名称："), title, ToQString(initial));
  if (!typed || typed->trimmed().isEmpty()) return std::nullopt;
  return FromQString(typed->trimmed());
}

// The store's Save is called for a new name, and for a taken name only once replacing is
// confirmed.
bool PresetWindow::SaveAsked(const core::Preset& preset) {
  if (store_.Contains(preset.Name) &&
      !dialogs_.Ask(this, Tr("已有名为“%1”的预设，要替换它吗？").arg(ToQString(preset.Name)),
                    Title(), QMessageBox::Question)) {
    return false;
  }
  if (!store_.Save(preset)) {
    Tell(Tr("无法保存预设“%1”。").arg(ToQString(preset.Name)));
    return false;
  }
  return true;
}

void PresetWindow::Save() {
  std::optional<std::string> name = AskName(Tr("保存预设"), {});
  if (!name) return;
  // current_ was fixed when the window was made, so every save in this window keeps that same rule
  // or chain.
  core::Preset preset{*name, current_};
  if (SaveAsked(preset)) Fill(preset.Name);
}

void PresetWindow::Load() {
  std::optional<core::Preset> preset = ReadSelected();
  if (!preset) return;
  load_(*preset);
  accept();
}

void PresetWindow::Rename() {
  const core::PresetStore::Listed* item = Selected();
  if (!item) return;
  // Held by value rather than through the pointer into listed_.
  const std::string old = item->Name;
  std::optional<std::string> name = AskName(Tr("重命名预设"), old);
  // An unchanged name needs no work. A name that another preset already holds is refused, not
  // replaced as a save would do.
  if (!name || *name == old) return;
  if (store_.Contains(*name)) {
    Tell(Tr("已有名为“%1”的预设。").arg(ToQString(*name)));
    return;
  }
  if (!store_.Rename(old, *name)) {
    Tell(Tr("无法重命名预设“%1”。").arg(ToQString(old)));
    return;
  }
  Fill(*name);
}

void PresetWindow::Delete() {
  const core::PresetStore::Listed* item = Selected();
  if (!item) return;
  const std::string name = item->Name;
  if (!dialogs_.Ask(this, Tr("要删除预设“%1”吗？").arg(ToQString(name)), Title(),
                    QMessageBox::Question)) {
    return;
  }
  if (!store_.Remove(name)) Tell(Tr("无法删除预设“%1”。").arg(ToQString(name)));
  // The list is refilled after a failure too, so the first row becomes current either way.
  Fill({});
}

void PresetWindow::Export() {
  std::optional<core::Preset> preset = ReadSelected();
  if (!preset) return;
  // The name as a file name: a slash would name a directory.
  QString suggested = ToQString(preset->Name);
  // For example, "a/b" is suggested as a_b.preset in the home directory.
  suggested.replace(QLatin1Char('/'), QLatin1Char('_'));
  QString path = dialogs_.SaveFile(
      this, Tr("导出预设"), FileFilter(),
      QDir::homePath() + QLatin1Char('/') + suggested + QStringLiteral(".preset"));
  if (path.isEmpty()) return;
  // The test is case-sensitive: "x" becomes x.preset, and "x.PRESET" becomes x.PRESET.preset.
  if (!path.endsWith(QStringLiteral(".preset"))) path += QStringLiteral(".preset");
  if (!core::WritePresetFile(FromQString(path), *preset)) {
    Tell(Tr("无法写入文件 %1。").arg(path));
  }
}

void PresetWindow::Import() {
  const QStringList paths = dialogs_.OpenFiles(
      this, Tr("导入预设"), FileFilter() + QStringLiteral(";;") + Tr("所有文件 (*)"),
      QDir::homePath());
  // Holds the name of the last preset actually saved. Files that cannot be read are reported and
  // skipped. When the dialog is cancelled, or nothing is saved, Fill just refreshes and selects
  // the first row.
  std::string last;
  for (const QString& path : paths) {
    std::variant<core::Preset, core::PresetError> read = core::ReadPresetFile(FromQString(path));
    if (const core::PresetError* error = std::get_if<core::PresetError>(&read)) {
      Tell(Word(words::PresetErrorText(*error)) + QStringLiteral("\n") + path);
      continue;
    }
    const core::Preset& preset = std::get<core::Preset>(read);
    if (SaveAsked(preset)) last = preset.Name;
  }
  Fill(last);
}
