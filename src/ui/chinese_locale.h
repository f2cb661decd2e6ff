// The program speaks Chinese whatever the environment's language: Qt's own dialogs,
// buttons, dates and sizes included.
#pragma once

class QCoreApplication;

// Call once, after the application object exists and before any window opens.
void UseChineseLocale(QCoreApplication& app);
