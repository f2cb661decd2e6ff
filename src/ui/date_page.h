// The page of the shooting-date rule on the rule panel: the name pattern, the
// sources a date may come from, and the counter. It reads itself into the rule's
// input record and says when something the rule reads has changed.
#pragma once

#include <QWidget>
#include <array>

#include "core/rule_inputs.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class NumberBox;

class DatePage : public QWidget {
  Q_OBJECT
 public:
  explicit DatePage(QWidget* parent = nullptr);

  core::DateRuleInput Input() const;

 signals:
  void Changed();

 private:
  void OnPresetChosen(int index);
  void OnCounterClicked();

  QLineEdit* pattern_ = nullptr;
  QComboBox* presets_ = nullptr;
  // EXIF, video, file name, modification time.
  std::array<QCheckBox*, 4> sources_{};
  QCheckBox* counter_ = nullptr;
  NumberBox* digits_ = nullptr;
  QCheckBox* perDay_ = nullptr;
  QCheckBox* pair_ = nullptr;
};
