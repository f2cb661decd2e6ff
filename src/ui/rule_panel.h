// The tabbed rule panel of the main window: one page of controls per naming rule.
// It reads its controls into the rules' input records and asks for a preview
// whenever something a rule reads changes; it never runs a rule itself.
#pragma once

#include <QRect>
#include <QString>
#include <QTabWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/entry_table.h"
#include "core/rule_inputs.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class DatePage;
class Dialogs;
class ListPage;
class NumberBox;

class RulePanel : public QTabWidget {
  Q_OBJECT
 public:
  // dialogs: where the names-list page asks for its file (nullptr: Qt's own dialogs).
  explicit RulePanel(QWidget* parent = nullptr, Dialogs* dialogs = nullptr);
  ~RulePanel() override;

  // Tab is the current page; every rule's input is read from its controls.
  core::RuleInputs ReadInputs() const;
  // The names-list page says how its list fits these entries.
  void ShowListFit(const core::EntryTable& entries);

 signals:
  void PreviewRequested();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  struct Placement {
    QWidget* widget;
    QRect rect;
    bool fitText;  // a label, radio or check box that grows to show its text
  };

  void BuildGeneralPage();
  void BuildReplacePage();
  void BuildInsertPage();
  void BuildCasePage();
  void BuildMp3Page();
  void BuildChinesePage();
  QWidget* AddPage(const QString& caption);

  // Where a control goes: x,y w×h of the layout in its parent; OnPage means y
  // counts from the tab control's top, tabs included.
  struct Spot {
    QWidget* Parent;
    QRect Rect;
    bool OnPage = false;
  };
  // What a number box takes: its starting text, its byte limit, whether it takes
  // only digits, the range of its arrows and the range it settles into on leaving.
  struct NumberBoxOptions {
    QString Initial;
    int MaxBytes = 3;
    bool DigitsOnly = false;
    int SpinMin = 0;
    int SpinMax = 255;
    std::optional<core::NumberRange> Normal;
  };

  using Handler = void (RulePanel::*)();

  void Place(QWidget* widget, QRect rect, bool onPage);
  QLabel* AddLabel(const Spot& spot, const QString& name, const QString& caption);
  // Radio buttons and edit boxes ask for a preview when clicked or typed into,
  // unless they are given a handler of their own (nullptr: none).
  QRadioButton* AddRadio(const Spot& spot, const QString& name, const QString& caption,
                         Handler onClick = &RulePanel::RequestPreview);
  QLineEdit* AddEdit(const Spot& spot, const QString& name,
                     Handler onText = &RulePanel::RequestPreview);
  NumberBox* AddNumberBox(const Spot& spot, const QString& name, const NumberBoxOptions& options);
  void ApplyGeometry();

  void RequestPreview();
  void SetNameGroupActive(bool active);
  void SetExtensionGroupActive(bool active);

  // Handlers.
  void OnScopeClicked();
  void OnClearClicked();
  void OnInsertNameTextChanged();
  void OnKeepSameClicked();
  void OnInsertWhereClicked();
  void OnMp3RuleChanged();
  void OnSchemeChosen(int index);
  void OnCodeButtonClicked(int code);
  void OnChineseKindClicked();

  std::vector<Placement> placements_;
  bool muted_ = false;

  // Page 0.
  QRadioButton* generalName_ = nullptr;
  QRadioButton* generalExt_ = nullptr;
  QRadioButton* generalBoth_ = nullptr;
  NumberBox* start_ = nullptr;
  NumberBox* step_ = nullptr;
  QGroupBox* nameGroup_ = nullptr;
  QGroupBox* extGroup_ = nullptr;
  std::array<QLabel*, 4> nameLabels_{};
  std::array<QLabel*, 4> extLabels_{};
  // Prefix, main text, digits, suffix.
  std::array<QLineEdit*, 4> nameEdits_{};
  std::array<QLineEdit*, 4> extEdits_{};

  // Page 1.
  QLineEdit* findText_ = nullptr;
  QLineEdit* replaceText_ = nullptr;
  QCheckBox* caseSensitive_ = nullptr;
  QCheckBox* regex_ = nullptr;
  QRadioButton* replaceName_ = nullptr;
  QRadioButton* replaceExt_ = nullptr;
  QRadioButton* replaceBoth_ = nullptr;

  // Page 2.
  QLineEdit* nameInsert_ = nullptr;
  QLineEdit* extInsert_ = nullptr;
  QLabel* extInsertLabel_ = nullptr;
  QCheckBox* keepSame_ = nullptr;
  QRadioButton* nameAtPosition_ = nullptr;
  QRadioButton* nameAtEnd_ = nullptr;
  NumberBox* namePosition_ = nullptr;
  QRadioButton* extAtPosition_ = nullptr;
  QRadioButton* extAtEnd_ = nullptr;
  NumberBox* extPosition_ = nullptr;

  // Page 3: all upper, all lower, first upper, first lower.
  std::array<QRadioButton*, 4> nameCase_{};
  std::array<QRadioButton*, 4> extCase_{};

  // Page 4.
  QComboBox* scheme_ = nullptr;
  QRadioButton* v1First_ = nullptr;
  QRadioButton* v2First_ = nullptr;
  QLineEdit* mp3Rule_ = nullptr;
  QLineEdit* reference_ = nullptr;

  // Pages 6 and 7, widgets of their own.
  DatePage* datePage_ = nullptr;
  std::unique_ptr<Dialogs> ownDialogs_;
  ListPage* listPage_ = nullptr;
  // Page 5.
  QRadioButton* chineseName_ = nullptr;
  QRadioButton* chineseExt_ = nullptr;
  QRadioButton* chineseBoth_ = nullptr;
  QRadioButton* scriptKind_ = nullptr;
  QRadioButton* pinyinKind_ = nullptr;
  QComboBox* conversion_ = nullptr;
  QComboBox* pinyinStyle_ = nullptr;
  QLabel* separatorLabel_ = nullptr;
  QLineEdit* separator_ = nullptr;
  QCheckBox* wordsOnly_ = nullptr;
  QLabel* pinyinCaseLabel_ = nullptr;
  QComboBox* pinyinCase_ = nullptr;
};
