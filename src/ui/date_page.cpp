/*
 * Builds the date rule's page: a naming pattern with a preset list, four date sources tried in
 * their order on screen, and an optional counter with its digit count, its daily restart and
 * pairing of files that share a base name. Every user edit emits Changed, and Input() reads the
 * widgets' current state into a core::DateRuleInput. The pattern and digit count start from a
 * default-constructed DateRuleInput, while the check boxes start as set here: all sources on, the
 * counter, daily restart and pairing off.
 */
#include "ui/date_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/number_box.h"
#include "ui/qt_text.h"

namespace {

// The label is created without a parent and takes the page as parent once its row is installed in
// the page's layout.
QLabel* AddLabel(QHBoxLayout* row, const QString& name, const QString& caption) {
  auto* label = new QLabel(caption);
  label->setObjectName(name);
  row->addWidget(label);
  return label;
}

QCheckBox* AddCheck(QHBoxLayout* row, const QString& name, const QString& caption, bool checked) {
  auto* check = new QCheckBox(caption);
  check->setObjectName(name);
  check->setChecked(checked);
  row->addWidget(check);
  return check;
}

}  // namespace

DatePage::DatePage(QWidget* parent) : QWidget(parent) {
  // Supplies the starting pattern and digit text, so a fresh page shows the rule's defaults.
  const core::DateRuleInput defaults;
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(10, 4, 10, 2);
  rows->setSpacing(3);

  auto* patternRow = new QHBoxLayout;
  AddLabel(patternRow, QStringLiteral("日期格式标签"), QStringLiteral("命名格式："));
  pattern_ = new QLineEdit(ToQString(defaults.Pattern));
  pattern_->setObjectName(QStringLiteral("日期格式编辑框"));
  patternRow->addWidget(pattern_, 1);
  AddLabel(patternRow, QStringLiteral("日期预设标签"), QStringLiteral("预设："));
  presets_ = new QComboBox;
  presets_->setObjectName(QStringLiteral("日期预设组合框"));
  presets_->addItems({QStringLiteral("yyyy-MM-dd_HHmmss"), QStringLiteral("yyyy年MM月dd日_HHmmss"),
                      QStringLiteral("IMG_yyyyMMdd_HHmmss"), QStringLiteral("yyyyMMdd_HHmmss"),
                      QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy年M月d日")});
  // No preset is shown as chosen, so the box reads blank until one is picked.
  presets_->setCurrentIndex(-1);
  patternRow->addWidget(presets_);
  rows->addLayout(patternRow);

  auto* sourceRow = new QHBoxLayout;
  AddLabel(sourceRow, QStringLiteral("日期来源标签"), QStringLiteral("日期来源："));
  const std::array<QString, 4> sourceNames = {
      QStringLiteral("EXIF来源选择框"), QStringLiteral("视频来源选择框"),
      QStringLiteral("文件名来源选择框"), QStringLiteral("修改时间来源选择框")};
  const std::array<QString, 4> sourceCaptions = {QStringLiteral("EXIF"), QStringLiteral("视频"),
                                                 QStringLiteral("文件名"),
                                                 QStringLiteral("修改时间")};
  // The check boxes are kept in this order, which Input() copies into Sources index by index.
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    sources_[i] = AddCheck(sourceRow, sourceNames[i], sourceCaptions[i], true);
    // clicked fires only on user clicks, so the setChecked in AddCheck emits nothing.
    connect(sources_[i], &QCheckBox::clicked, this, &DatePage::Changed);
  }
  AddLabel(sourceRow, QStringLiteral("日期来源说明标签"),
           QStringLiteral("（按此顺序取第一个有日期的来源）"));
  sourceRow->addStretch(1);
  rows->addLayout(sourceRow);

  auto* counterRow = new QHBoxLayout;
  counter_ =
      AddCheck(counterRow, QStringLiteral("日期序号选择框"), QStringLiteral("加序号"), false);
  AddLabel(counterRow, QStringLiteral("日期序号位数标签"), QStringLiteral("位数"));
  digits_ = new NumberBox(NumberBox::Input::Digits, 3, 1, 255);
  digits_->setObjectName(QStringLiteral("日期序号位数编辑框"));
  digits_->setText(ToQString(defaults.CounterDigits));
  digits_->SetNormalRange(static_cast<int>(core::kDigitsRange.Min),
                          static_cast<int>(core::kDigitsRange.Max));
  digits_->setFixedWidth(56);
  counterRow->addWidget(digits_);
  perDay_ =
      AddCheck(counterRow, QStringLiteral("按天计数选择框"), QStringLiteral("每天从1开始"), false);
  pair_ =
      AddCheck(counterRow, QStringLiteral("RAW配对选择框"), QStringLiteral("RAW与JPEG同名"), false);
  pair_->setToolTip(
      QStringLiteral("同一文件夹中主文件名相同的文件（如 RAW 与 JPEG）取同一个新文件名"));
  counterRow->addStretch(1);
  rows->addLayout(counterRow);

  auto* hint = new QLabel(
      QStringLiteral("yyyy年 MM月 dd日 HH时 mm分 ss秒，yy M d 不补零；同一时刻的文件加 _1、_2"));
  hint->setObjectName(QStringLiteral("日期格式说明标签"));
  // Disabled, the label draws its text greyed, as a hint rather than a control.
  hint->setEnabled(false);
  rows->addWidget(hint);
  rows->addStretch(1);

  connect(pattern_, &QLineEdit::textChanged, this, &DatePage::Changed);
  // activated fires only on a user's choice, so resetting the index in OnPresetChosen does not
  // call it again.
  connect(presets_, &QComboBox::activated, this, &DatePage::OnPresetChosen);
  connect(counter_, &QCheckBox::clicked, this, &DatePage::OnCounterClicked);
  connect(digits_, &QLineEdit::textChanged, this, &DatePage::Changed);
  connect(perDay_, &QCheckBox::clicked, this, &DatePage::Changed);
  connect(pair_, &QCheckBox::clicked, this, &DatePage::Changed);
  // Sets the starting enabled state of the digits and daily restart; the Changed it emits has no
  // receiver yet during construction.
  OnCounterClicked();
}

core::DateRuleInput DatePage::Input() const {
  core::DateRuleInput input;
  input.Pattern = FromQString(pattern_->text());
  input.Sources = {sources_[0]->isChecked(), sources_[1]->isChecked(), sources_[2]->isChecked(),
                   sources_[3]->isChecked()};
  input.Counter = counter_->isChecked();
  // The digit count is passed on as text, as typed.
  input.CounterDigits = FromQString(digits_->text());
  input.PerDay = perDay_->isChecked();
  input.Pair = pair_->isChecked();
  return input;
}

void DatePage::OnPresetChosen(int index) {
  // An index of -1 means no item and is ignored.
  if (index < 0) return;
  // The text change asks for the preview.
  pattern_->setText(presets_->itemText(index));
  // Nothing stays chosen, so the same preset can be chosen again after an edit.
  presets_->setCurrentIndex(-1);
  // Focus goes to the pattern so the chosen preset can be edited at once.
  pattern_->setFocus();
}

void DatePage::OnCounterClicked() {
  // The digits and the daily restart mean something only with a counter.
  digits_->setEnabled(counter_->isChecked());
  perDay_->setEnabled(counter_->isChecked());
  // Switching the counter changes the names produced, so the preview is asked for again.
  emit Changed();
}
