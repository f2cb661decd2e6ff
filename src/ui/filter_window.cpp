/*
 * Builds a fixed-size filter dialog out of absolutely placed, named children, written with Chinese
 * texts that TranslateTexts then replaces. The two radio buttons switch which of the extension box
 * and the content field is enabled. OK reads every control into a FilterInput and hands it to the
 * filter callback. A refusal is shown in a warning box and leaves the window open. Success closes
 * the window only when the close-after box is checked.
 */
#include "ui/filter_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/dialogs.h"
#include "ui/language.h"
#include "ui/qt_text.h"

namespace {

// Each child is owned by its parent. Its object name serves as the disambiguation when its texts
// are translated.
template <typename Widget>
Widget* Make(QWidget* parent, const char* name, const QRect& place) {
  auto* widget = new Widget(parent);
  widget->setObjectName(QString::fromUtf8(name));
  widget->setGeometry(place);
  return widget;
}

// None maps to an empty text, but Accept only shows the text for a real refusal.
QString RefusalText(core::FilterRefusal refusal) {
  switch (refusal) {
    case core::FilterRefusal::NoOperation:
      return Tr("请选择操作方式！");
    case core::FilterRefusal::EmptyExtension:
      return Tr("扩展名不能空！");
    case core::FilterRefusal::EmptyContent:
      return Tr("'包含内容'不能空！");
    case core::FilterRefusal::None:
      break;
  }
  return {};
}

}  // namespace

FilterWindow::FilterWindow(Dialogs& dialogs, FilterFn filter, QWidget* parent)
    : ButtonClosedDialog(parent), dialogs_(dialogs), filter_(std::move(filter)) {
  setObjectName(QStringLiteral("FilterWindow"));
  setWindowTitle(QStringLiteral("过滤设置"));
  // The size is fixed because every child sits at an absolute position.
  setFixedSize(348, 189);

  Make<QLabel>(this, "标签1", {27, 13, 90, 18})->setText(QStringLiteral("操作方式："));
  operation_ = Make<QComboBox>(this, "操作方式组合框", {128, 10, 80, 24});
  operation_->setEditable(true);
  // Typed text never becomes an item: Enter would otherwise add it to the list and
  // choose it, and only the two items name an operation.
  operation_->setInsertPolicy(QComboBox::NoInsert);
  operation_->addItems({QStringLiteral("删除"), QStringLiteral("保留")});
  // The window opens with the first item, delete, chosen.
  operation_->setCurrentIndex(0);

  byExtension_ = Make<QRadioButton>(this, "扩展名单选框", {27, 41, 90, 20});
  byExtension_->setText(QStringLiteral("扩展名"));
  byExtension_->setChecked(true);
  extension_ = Make<QComboBox>(this, "扩展名组合框", {128, 39, 80, 24});
  extension_->setEditable(true);
  extension_->setInsertPolicy(QComboBox::NoInsert);
  extension_->addItems({"txt", "mp3", "jpg", "bmp", "gif", "jpeg", "wav", "wma", "fla", "swf", "rm",
                        "avi", "htm", "html", "doc", "ppt"});
  // With no item chosen and an empty edit text, the extension reads as empty until the user picks
  // or types one. The filter can then refuse with EmptyExtension.
  extension_->setCurrentIndex(-1);
  extension_->setEditText(QString());

  byContent_ = Make<QRadioButton>(this, "包含内容单选框", {27, 68, 90, 20});
  byContent_->setText(QStringLiteral("包含内容"));
  content_ = Make<QLineEdit>(this, "包含内容编辑框", {128, 67, 192, 22});

  closeAfter_ = Make<QCheckBox>(this, "过滤完成后关闭对话框选择框", {27, 97, 200, 20});
  closeAfter_->setText(QStringLiteral("过滤完成后关闭对话框"));
  closeAfter_->setChecked(true);

  auto* ok = Make<QPushButton>(this, "确定按钮", {152, 140, 76, 26});
  ok->setText(QStringLiteral("确定"));
  ok->setDefault(true);
  auto* cancel = Make<QPushButton>(this, "取消按钮", {256, 140, 76, 26});
  cancel->setText(QStringLiteral("取消"));

  connect(byExtension_, &QRadioButton::clicked, this, [this] {
    content_->setEnabled(false);
    extension_->setEnabled(true);
  });
  connect(byContent_, &QRadioButton::clicked, this, [this] {
    extension_->setEnabled(false);
    content_->setEnabled(true);
  });
  connect(ok, &QPushButton::clicked, this, &FilterWindow::Accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // This runs last, because the translation walks only the children that exist when it is called.
  TranslateTexts(this);
}

core::FilterInput FilterWindow::ReadInput() const {
  core::FilterInput input;
  // Only a chosen item names an operation; a typed or cleared text names none.
  int index = operation_->currentIndex();
  // The item text and the shown text must match. For example, after choosing 保留 and then editing
  // the text to 保, the index is still 1 but the texts differ, so the operation reads as None.
  bool chosen = index >= 0 && operation_->currentText() == operation_->itemText(index);
  input.Operation = !chosen      ? core::FilterOperation::None
                    : index == 0 ? core::FilterOperation::Delete
                    : index == 1 ? core::FilterOperation::Keep
                                 : core::FilterOperation::None;
  // Both radio states are passed on as they are; the filter decides what they mean.
  input.ByExtension = byExtension_->isChecked();
  input.ByContent = byContent_->isChecked();
  // This is the edit text, so a typed extension counts the same as a chosen item.
  input.Extension = FromQString(extension_->currentText());
  input.Content = FromQString(content_->text());
  input.CloseAfter = closeAfter_->isChecked();
  return input;
}

void FilterWindow::Accept() {
  core::FilterInput input = ReadInput();
  // The callback runs the filter itself; this window only reports what it refuses.
  core::FilterRefusal refusal = filter_(input);
  if (refusal != core::FilterRefusal::None) {
    dialogs_.Message(this, RefusalText(refusal), Tr("过滤设置"), QMessageBox::Warning);
    return;
  }
  // With the box unchecked, the window stays open after a successful filter, so another filter can
  // follow.
  if (input.CloseAfter) accept();
}
