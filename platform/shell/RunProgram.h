#pragma once
// Starting programs and opening files with the desktop's default application.

#include <QString>

namespace quillet {

// Starts `file` with `parameters` in `folder` (empty texts mean none) when it is an
// executable file; otherwise opens it with the desktop's default application. The
// parameters are split into an argument list like a command line (quotes group words)
// and never pass through a shell. Returns whether the start was handed over; callers
// that must report a failure check the file first.
bool RunProgram(const QString &file, const QString &parameters = QString(),
                const QString &folder = QString());

}  // namespace quillet
