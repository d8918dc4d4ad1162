#pragma once
// Starting programs and opening files with the desktop's default application.

#include <QString>

namespace quillet {

// How a started program should show itself. Desktops decide this themselves; the value
// is kept for callers and passed on where a launcher can honour it.
enum RunShowMode : int { rsNormal = 0, rsMinimizedNoActivate = 1, rsMaximized = 2, rsHidden = 3 };

// Starts `file` with `parameters` in `folder` (empty texts mean none) when it is an
// executable file; otherwise opens it with the desktop's default application. The
// parameters are split into an argument list like a command line (quotes group words)
// and never pass through a shell. Returns whether the start was handed over; callers
// that must report a failure check the file first.
bool RunProgram(const QString &file, const QString &parameters = QString(),
                const QString &folder = QString(), RunShowMode showMode = rsNormal);

}  // namespace quillet
