#pragma once
// Opening files, web addresses and new e-mails with the desktop's programs.

#include <string>

#include <QString>
#include <QUrl>

namespace quillet {

// The file URL of a byte path. Every byte of the name is kept (percent-encoded), so a
// name that is not valid UTF-8 still reaches the program that opens it.
QUrl FileUrlOfPath(const std::string &path);

// Opens the file with the desktop's default application for its type. Returns whether
// the desktop took the request; what the application then does is not known here.
bool ShellOpen(const std::string &path);

// Opens a web address with the desktop's default application.
bool OpenUrl(const QString &url);

// Starts a new e-mail to address with the subject "Quillet" in the desktop's mail program.
bool SendMail(const QString &address);

}  // namespace quillet
