// A modal window without title-bar buttons that closes through its own buttons and
// through Esc, which cancels as its cancel button does (reject); close requests from
// the window system are ignored.
#pragma once

#include <QDialog>

class ButtonClosedDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ButtonClosedDialog(QWidget* parent = nullptr);

 protected:
  void closeEvent(QCloseEvent* event) override;
};
