#pragma once
// Opening folders in the file manager, and running a verb on a file the way the
// desktop does it.

#include <string>

#include <QString>

#include "platform/shell/RunProgram.h"

namespace quillet {

// Opens folder in the desktop's file manager: over D-Bus when one answers, else as a
// file URL with the default application for folders. showMode is kept for callers; the
// desktop decides how the window shows.
bool OpenFolder(const std::string &folder, RunShowMode showMode = rsNormal);

enum ShellResult : int {
    srOk = 0,
    srFailed = 1,         // the desktop refused or the program could not start
    srFileNotFound = 2,
    srNoAssociation = 31, // no program for this verb on this target
};

// Runs a verb on a file or address:
//   "open" (or empty)  an address (http:, mailto:, ...) or a file with its default
//                      application; an executable file given parameters is started
//                      with them as its arguments (split like a command line, no shell);
//   "explore"          the folder in the file manager;
//   "properties"       the file manager's properties of the file or folder.
// directory is the working folder of a started program.
int ShellVerb(const std::string &file, const QString &parameters, RunShowMode showMode, const QString &verb,
              const std::string &directory = {});

}  // namespace quillet
