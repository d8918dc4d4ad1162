#pragma once
// The author's links: the homepage in the desktop's browser, a new e-mail in its mail
// program.

#include <QString>

namespace quillet {

// Opens a web address with the desktop's default application.
bool OpenUrl(const QString &url);

// Starts a new e-mail to `address` with the subject "Quillet".
bool SendMail(const QString &address);

}  // namespace quillet
