#pragma once
// Opening a file with the program the desktop associates with it.

#include <string>

#include <QUrl>

namespace quillet {

// The file URL of a byte path. Every byte of the name is kept (percent-encoded), so a
// name that is not valid UTF-8 still reaches the program that opens it.
QUrl FileUrlOfPath(const std::string &path);

// Opens the file with the desktop's default application for its type. Returns whether
// the desktop took the request; what the application then does is not known here.
bool ShellOpen(const std::string &path);

}  // namespace quillet
