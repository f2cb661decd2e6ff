/*
 * Drops the title-bar buttons and ignores close events; Esc and own buttons still close it.
 */
#include "ui/button_closed_dialog.h"

#include <QCloseEvent>

ButtonClosedDialog::ButtonClosedDialog(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void ButtonClosedDialog::closeEvent(QCloseEvent* event) {
  event->ignore();
}
