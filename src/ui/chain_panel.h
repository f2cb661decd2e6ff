// The 规则链 area below the file list: the steps of a chain of rules, each a rule
// of the panel with its settings, in the order they name; each can be switched off,
// moved or removed. It shows while it holds a step.
#pragma once

#include <QGroupBox>
#include <QStringList>

#include "core/rule_chain.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

class ChainPanel : public QGroupBox {
  Q_OBJECT
 public:
  // ruleCaptions: the caption of each rule's page, by tab.
  ChainPanel(QStringList ruleCaptions, QWidget* parent = nullptr);

  const core::RuleChain& Chain() const { return steps_; }
  // Whether the chain names the files rather than the rule panel's page.
  bool InUse() const { return core::ChainInUse(steps_); }
  void AddStep(const core::RuleInputs& rule);
  void SetChain(const core::RuleChain& chain);

 signals:
  void Changed();

 private:
  void Fill(int current);
  void OnItemChanged(QListWidgetItem* item);
  void Move(int by);
  void RemoveCurrent();
  void Clear();
  void ShowButtonStates();
  QString Describe(const core::RuleInputs& rule) const;

  QStringList ruleCaptions_;
  core::RuleChain steps_;
  QListWidget* list_ = nullptr;
  QPushButton* up_ = nullptr;
  QPushButton* down_ = nullptr;
  QPushButton* remove_ = nullptr;
  QPushButton* clear_ = nullptr;
  bool filling_ = false;
};
