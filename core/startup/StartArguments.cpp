/*
 * Reads the program's arguments into one action and at most one path. ResolveStartPlace can then
 * turn that path into an absolute folder and a file name to select. The file also builds the help
 * and version texts, and the test for a graphical session with its two error lines. Errors come
 * back as text in the result rather than as a failed call.
 */
#include "core/startup/StartArguments.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <QStringList>
#include <QUrl>

#include <sys/stat.h>

namespace quillet {

namespace {

// Path bytes are decoded as the local 8-bit encoding only for messages, so a name that is not
// valid UTF-8 can still be shown.
QString Shown(const std::string &bytes) { return QString::fromLocal8Bit(bytes.data(), qsizetype(bytes.size())); }

// The Path of a BadUsage result stays empty; only Error carries the message.
StartArguments Bad(const QString &error)
{
    StartArguments result;
    result.What = StartArguments::BadUsage;
    result.Error = error;
    return result;
}

// A file URL as a desktop may hand it over; any other text is a path already.
std::string PathOfArgument(const std::string &argument)
{
    if (argument.rfind("file://", 0) != 0)
        return argument;
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(argument));
    if (!url.isLocalFile())
        return argument;
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

}  // namespace

StartArguments ParseStartArguments(const std::vector<std::string> &arguments)
{
    StartArguments result;
    std::vector<std::string> paths;
    bool optionsEnd = false;
    // Only the first of -h, -v and --self-check counts, since each is set only while What is still
    // Run ("-v -h" shows the version). An unknown option still fails even after one of them.
    for (const std::string &argument : arguments) {
        if (!optionsEnd && argument == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && (argument == "-h" || argument == "--help")) {
            if (result.What == StartArguments::Run)
                result.What = StartArguments::ShowHelp;
        } else if (!optionsEnd && (argument == "-v" || argument == "--version")) {
            if (result.What == StartArguments::Run)
                result.What = StartArguments::ShowVersion;
        } else if (!optionsEnd && argument == "--self-check") {
            if (result.What == StartArguments::Run)
                result.What = StartArguments::SelfCheck;
        } else if (!optionsEnd && argument.size() > 1 && argument[0] == '-') {
            return Bad(QStringLiteral("unknown option “%1”").arg(Shown(argument)));
        } else {
            paths.push_back(PathOfArgument(argument));
        }
    }
    // Help, version and the self check ignore the paths, so "-h a b" shows the help rather than
    // the count error.
    if (result.What != StartArguments::Run)
        return result;
    if (paths.size() > 1)
        return Bad(QStringLiteral("one folder or file at most, %1 given").arg(paths.size()));
    // This catches an empty argument, and any file URL whose path decodes to nothing.
    if (paths.size() == 1 && paths.front().empty())
        return Bad(QStringLiteral("an empty path"));
    if (!paths.empty())
        result.Path = paths.front();
    return result;
}

StartPlace ResolveStartPlace(const std::string &path, const std::string &workingFolder)
{
    StartPlace place;
    std::string absolute = path;
    // An empty path becomes the working folder itself.
    if (absolute.empty() || absolute.front() != '/')
        absolute = workingFolder + "/" + path;
    // Trailing slashes are dropped so that the last component is the name: "/img/" becomes "/img",
    // and "/" stays as it is.
    while (absolute.size() > 1 && absolute.back() == '/')
        absolute.pop_back();

    struct stat status {};
    // stat follows links, so a link to a folder is treated as a folder.
    if (::stat(absolute.c_str(), &status) != 0) {
        place.Error = QStringLiteral("no such file or folder: %1").arg(Shown(path));
        return place;
    }
    std::string folder = absolute;
    if (!S_ISDIR(status.st_mode)) {
        // The file keeps its own name even when it is a link; its folder is resolved.
        const std::size_t slash = absolute.rfind('/');
        place.FileName = absolute.substr(slash + 1);
        folder = slash == 0 ? std::string("/") : absolute.substr(0, slash);
    }
    char resolved[PATH_MAX];
    if (!::realpath(folder.c_str(), resolved)) {
        place.Error = QStringLiteral("cannot open the folder of %1").arg(Shown(path));
        // A failed place carries only its Error, so no file name is left to select.
        place.FileName.clear();
        return place;
    }
    place.Folder = resolved;
    // realpath returns "/" with its slash already, so the slash is added only when it is missing.
    if (place.Folder.back() != '/')
        place.Folder += '/';
    return place;
}

QString StartUsage()
{
    return QStringLiteral(
        "Usage: quillet [FOLDER | FILE]\n"
        "Lists the image files of FOLDER, or of the folder holding FILE with FILE selected,\n"
        "with their width and height.\n"
        "\n"
        "  -h, --help     show this help and exit\n"
        "  -v, --version  show the version and exit\n"
        "  --self-check   check that the program file is the one that was built, print the\n"
        "                 result and exit (0 when it is, 1 when it is not)\n"
        "\n"
        "With \"Run only one application\" on, a folder given while Quillet runs opens in the\n"
        "running window. quillet-scan gives the same lists on the command line.\n");
}

// QStringLiteral needs a string literal, so the build must define QUILLET_VERSION as one.
QString ProgramVersion() { return QStringLiteral(QUILLET_VERSION); }

QString StartVersion() { return QStringLiteral("quillet ") + ProgramVersion() + u'\n'; }

bool HasGraphicalSession(const QString &display, const QString &waylandDisplay, const QString &platform)
{
    // Either variable being non-empty is enough, even if no server answers there.
    if (!display.isEmpty() || !waylandDisplay.isEmpty())
        return true;
    // "xcb;wayland", "wayland-egl", "xcb:dpi=96": each platform may carry options.
    for (const QString &entry : platform.split(u';', Qt::SkipEmptyParts)) {
        // Only the name before any ":" counts. "xcb;offscreen" gives true because of offscreen,
        // while "wayland-egl" alone gives false.
        const QString name = entry.section(u':', 0, 0).trimmed();
        if (!name.isEmpty() && name != QLatin1String("xcb") && !name.startsWith(QLatin1String("wayland")))
            return true;
    }
    return false;
}

bool HasGraphicalSession()
{
    return HasGraphicalSession(qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("WAYLAND_DISPLAY"),
                               qEnvironmentVariable("QT_QPA_PLATFORM"));
}

QString NoGraphicalSessionMessage()
{
    return QStringLiteral("quillet: Quillet needs a graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                          "quillet-scan lists the images of a folder without one.");
}

QString UnreachableDisplayMessage(const QString &display, const QString &waylandDisplay)
{
    QStringList where;
    if (!display.isEmpty())
        where << QStringLiteral("DISPLAY=%1").arg(display);
    if (!waylandDisplay.isEmpty())
        where << QStringLiteral("WAYLAND_DISPLAY=%1").arg(waylandDisplay);
    // With DISPLAY=":87" and no WAYLAND_DISPLAY this yields " (DISPLAY=:87)". With both empty
    // there are no parentheses at all.
    const QString named = where.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(where.join(QStringLiteral(", ")));
    return QStringLiteral("quillet: no display server answers at the graphical session's display%1; "
                          "quillet-scan lists the images of a folder without one.")
        .arg(named);
}

}  // namespace quillet
