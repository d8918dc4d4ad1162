#pragma once
// The command line of `quillet [FOLDER | FILE]`, read before Qt starts: Qt never sees
// the arguments, so none of its own options can take a folder name away from us.

#include <string>
#include <vector>

#include <QString>

namespace quillet {

struct StartArguments {
    enum Action { Run, ShowHelp, ShowVersion, SelfCheck, BadUsage };
    Action What = Run;
    // Run: the path given (as typed, or the path of a file:// URL), empty when none.
    std::string Path;
    // BadUsage: the message for stderr, without the program name.
    QString Error;
};

// The arguments after the program's name: "-h"/"--help", "-v"/"--version",
// "--self-check", "--" (what follows is a path even when it begins with "-"), and at
// most one FOLDER or FILE.
StartArguments ParseStartArguments(const std::vector<std::string> &arguments);

// Where the start shows the list: an absolute folder (ending in "/", links resolved)
// and, when a file was named, its name in that folder to select.
struct StartPlace {
    std::string Folder;
    std::string FileName;
    QString Error;  // "no such file or folder: X" when the path leads nowhere
};

// The place of path, relative paths taken from workingFolder.
StartPlace ResolveStartPlace(const std::string &path, const std::string &workingFolder);

// The text of --help and of --version ("quillet 3.1").
QString StartUsage();
QString StartVersion();
// The program's version alone ("3.1"), the project's version in the build.
QString ProgramVersion();

// False when Qt would find no screen: no DISPLAY, no WAYLAND_DISPLAY, and
// QT_QPA_PLATFORM asks for nothing but X11 or Wayland (offscreen, vnc, eglfs... need
// no session).
bool HasGraphicalSession(const QString &display, const QString &waylandDisplay, const QString &platform);
bool HasGraphicalSession();  // from this process's environment

// The one line shown when there is no graphical session.
QString NoGraphicalSessionMessage();
// The one line shown when the session's variables are set but no display server answers
// there (DISPLAY=:87 with no X server): the variables that are set, named with their values.
QString UnreachableDisplayMessage(const QString &display, const QString &waylandDisplay);

}  // namespace quillet
