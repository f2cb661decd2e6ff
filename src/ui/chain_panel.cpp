/*
 * The chain panel keeps its steps in steps_, which is what counts; the list widget is only a view
 * that Fill rebuilds from steps_ after each change. Each call that alters the steps (add, set,
 * move, remove, clear, a check toggled) emits Changed afterwards. While Fill rebuilds, a signal
 * blocker and the filling_ flag keep the rebuild from being read back as user edits. Button states
 * are worked out again after each rebuild and after each change of the current row.
 */
#include "ui/chain_panel.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <utility>

#include "ui/language.h"
#include "ui/qt_text.h"

namespace {

QPushButton* AddButton(QWidget* parent, QVBoxLayout* column, const QString& name,
                       const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  column->addWidget(button);
  return button;
}

QString Quoted(const std::string& internal) {
  return QStringLiteral("“") + ToQString(internal) + QStringLiteral("”");
}

// An unlisted case value gives an empty caption.
QString CaseCaption(core::LetterCase letterCase) {
  switch (letterCase) {
    case core::LetterCase::AllUpper:
      return Tr("全部大写");
    case core::LetterCase::AllLower:
      return Tr("全部小写");
    case core::LetterCase::FirstUpper:
      return Tr("首字母大写");
    case core::LetterCase::FirstLower:
      return Tr("首字母小写");
  }
  return {};
}

}  // namespace

// ruleCaptions is indexed by the numeric value of core::RuleTab.
ChainPanel::ChainPanel(QStringList ruleCaptions, QWidget* parent)
    : QGroupBox(QStringLiteral("规则链"), parent), ruleCaptions_(std::move(ruleCaptions)) {
  setObjectName(QStringLiteral("规则链分组框"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 2, 4, 4);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("规则链列表框"));
  row->addWidget(list_, 1);
  auto* column = new QVBoxLayout;
  column->setSpacing(2);
  up_ = AddButton(this, column, QStringLiteral("规则链上移按钮"), QStringLiteral("上移"));
  down_ = AddButton(this, column, QStringLiteral("规则链下移按钮"), QStringLiteral("下移"));
  remove_ = AddButton(this, column, QStringLiteral("规则链删除按钮"), QStringLiteral("删除"));
  clear_ = AddButton(this, column, QStringLiteral("规则链清空按钮"), QStringLiteral("清空"));
  column->addStretch();
  row->addLayout(column);
  connect(up_, &QPushButton::clicked, this, [this] { Move(-1); });
  connect(down_, &QPushButton::clicked, this, [this] { Move(1); });
  connect(remove_, &QPushButton::clicked, this, &ChainPanel::RemoveCurrent);
  connect(clear_, &QPushButton::clicked, this, &ChainPanel::Clear);
  connect(list_, &QListWidget::itemChanged, this, &ChainPanel::OnItemChanged);
  connect(list_, &QListWidget::currentRowChanged, this, &ChainPanel::ShowButtonStates);
  // The chain starts empty, so this hides the panel and disables every button.
  Fill(-1);
}

void ChainPanel::AddStep(const core::RuleInputs& rule) {
  // A new step starts switched on and becomes the current row.
  steps_.push_back({rule, true});
  Fill(static_cast<int>(steps_.size()) - 1);
  emit Changed();
}

void ChainPanel::SetChain(const core::RuleChain& chain) {
  steps_ = chain;
  // The first step becomes current, or none when the chain is empty.
  Fill(steps_.empty() ? -1 : 0);
  emit Changed();
}

QString ChainPanel::Describe(const core::RuleInputs& rule) const {
  // value() gives an empty caption for a tab beyond the list instead of failing.
  const QString caption = ruleCaptions_.value(static_cast<int>(rule.Tab));
  QString detail;
  switch (rule.Tab) {
    case core::RuleTab::General:
      detail = Quoted(rule.General.NamePrefix + rule.General.NameText + rule.General.NameSuffix);
      break;
    case core::RuleTab::Replace:
      detail =
          Quoted(rule.Replace.FindText) + QStringLiteral(" → ") + Quoted(rule.Replace.ReplaceText);
      break;
    case core::RuleTab::Insert:
      detail = Quoted(rule.Insert.NameInsertText);
      if (!rule.Insert.ExtInsertText.empty()) {
        detail += QStringLiteral(" ") + Quoted(rule.Insert.ExtInsertText);
      }
      break;
    case core::RuleTab::Case:
      detail =
          CaseCaption(rule.Case.NameCase) + QStringLiteral(" / ") + CaseCaption(rule.Case.ExtCase);
      break;
    case core::RuleTab::Mp3:
      detail = Quoted(rule.Mp3.Pattern);
      break;
    case core::RuleTab::Date:
      detail = Quoted(rule.Date.Pattern);
      break;
    case core::RuleTab::List:
      // The list's file by its name; the folder makes the line too long to read.
      detail = Quoted(rule.List.Path.substr(rule.List.Path.rfind('/') + 1));
      break;
    case core::RuleTab::Chinese:
      break;
  }
  // Quoted always yields at least the quote marks, so the caption stands alone only for the
  // Chinese rule.
  return detail.isEmpty() ? caption : caption + QStringLiteral("：") + detail;
}

void ChainPanel::Fill(int current) {
  // The blocker silences itemChanged and currentRowChanged; filling_ also guards OnItemChanged
  // against item changes made during the rebuild.
  filling_ = true;
  {
    const QSignalBlocker blocker(list_);
    list_->clear();
    for (std::size_t i = 0; i < steps_.size(); ++i) {
      // Lines are numbered from 1, as in "1. caption：detail".
      auto* item = new QListWidgetItem(
          QString::number(i + 1) + QStringLiteral(". ") + Describe(steps_[i].Rule), list_);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      item->setCheckState(steps_[i].On ? Qt::Checked : Qt::Unchecked);
    }
    list_->setCurrentRow(current);
  }
  filling_ = false;
  // The panel shows only while it holds a step.
  setVisible(!steps_.empty());
  // Called by hand because the blocked currentRowChanged did not reach it.
  ShowButtonStates();
}

void ChainPanel::OnItemChanged(QListWidgetItem* item) {
  if (filling_) return;
  const int row = list_->row(item);
  // itemChanged fires for any change to an item's data, so only a real change of a step's check
  // state counts as a change.
  if (row < 0 || row >= static_cast<int>(steps_.size())) return;
  const bool on = item->checkState() == Qt::Checked;
  if (steps_[row].On == on) return;
  steps_[row].On = on;
  emit Changed();
}

void ChainPanel::Move(int by) {
  const int row = list_->currentRow();
  const int to = row + by;
  // Does nothing without a current row or when the step would leave the list, e.g. row 0 moved by
  // -1.
  if (row < 0 || to < 0 || to >= static_cast<int>(steps_.size())) return;
  std::swap(steps_[row], steps_[to]);
  // The current row follows the moved step, so repeated clicks keep moving it.
  Fill(to);
  emit Changed();
}

void ChainPanel::RemoveCurrent() {
  const int row = list_->currentRow();
  if (row < 0 || row >= static_cast<int>(steps_.size())) return;
  steps_.erase(steps_.begin() + row);
  // The same row stays current, which now holds the next step; removing the last step selects the
  // new last one, and removing the only step leaves -1.
  Fill(std::min(row, static_cast<int>(steps_.size()) - 1));
  emit Changed();
}

void ChainPanel::Clear() {
  // Through SetChain, so the panel hides and Changed is emitted.
  SetChain({});
}

void ChainPanel::ShowButtonStates() {
  const int row = list_->currentRow();
  const int count = static_cast<int>(steps_.size());
  // With 3 steps and row 2 current, up is on and down is off; with no current row, only clear can
  // be on.
  up_->setEnabled(row > 0);
  down_->setEnabled(row >= 0 && row + 1 < count);
  remove_->setEnabled(row >= 0);
  clear_->setEnabled(count > 0);
}
