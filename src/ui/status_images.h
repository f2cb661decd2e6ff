// The 16×15 marks of the naming-status column.
#pragma once

#include <QPixmap>

// A run's outcome, or the warning of a rename the preview found would fail.
enum class StatusMark { Success, Failure, Conflict };

QPixmap StatusImage(StatusMark mark);
