#pragma once
// The applications installed for a file's type, and starting one of them (or a command
// the user typed) on the file, with an argument list and never through a shell.

#include <string>
#include <vector>

#include <QString>

#include "core/desktopentry/ApplicationCatalogue.h"

namespace quillet {

// The data folders and mimeapps.list files of this session, from XDG_DATA_HOME,
// XDG_DATA_DIRS, XDG_CONFIG_HOME, XDG_CONFIG_DIRS and XDG_CURRENT_DESKTOP (with the
// freedesktop.org base-directory defaults for unset variables).
ApplicationFolders SessionApplicationFolders();

// The MIME type of a file: by its name, else by its first bytes.
QString MimeTypeOfFile(const std::string &path);

// The applications for the file's type, the default first.
std::vector<ApplicationChoice> ApplicationsForFile(const std::string &path,
                                                   const ApplicationFolders &folders = SessionApplicationFolders());

// The argument list that opening path with entry starts; empty when its Exec line is
// malformed. languageName picks the name given for %c ("en", "ru").
std::vector<std::string> OpenWithArguments(const DesktopEntry &entry, const std::string &path,
                                           const QString &languageName = QStringLiteral("en"));

// Starts entry on path. False when the program is missing or could not start.
bool StartApplication(const DesktopEntry &entry, const std::string &path);

// Starts a typed command on path: "gimp", "display -resize 50%", "viewer %f --flag".
bool StartCustomCommand(const QString &command, const std::string &path);

}  // namespace quillet
