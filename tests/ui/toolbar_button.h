// The main window's toolbar buttons as a user finds them, by the name each button
// carries (toolbar<index>).
#pragma once

#include <QAction>
#include <QString>

#include "ui/main_window.h"

inline QAction* ToolbarButton(const MainWindow& window, int index) {
  return window.findChild<QAction*>(QStringLiteral("toolbar%1").arg(index));
}
