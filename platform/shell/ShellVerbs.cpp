#include "platform/shell/ShellVerbs.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/shell/FileManagerBus.h"
#include "platform/shell/LaunchDetached.h"
#include "platform/shell/ShellOpen.h"

namespace quillet {

namespace {

// "https://...", "mailto:..." but not a path.
bool IsAddress(const std::string &target)
{
    const std::size_t colon = target.find(':');
    if (colon == std::string::npos || colon < 2 || target.front() == '/')
        return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = target[i];
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'))
            return false;
    }
    return true;
}

}  // namespace

bool OpenFolder(const std::string &folder, RunShowMode)
{
    if (folder.empty())
        return false;
    if (ShowFolderOverBus(folder))
        return true;
    return QDesktopServices::openUrl(FileUrlOfPath(folder));
}

int ShellVerb(const std::string &file, const QString &parameters, RunShowMode showMode, const QString &verb,
              const std::string &directory)
{
    const QString action = verb.toLower();
    if (file.empty())
        return srFileNotFound;
    if (IsAddress(file) && (action.isEmpty() || action == QLatin1String("open")))
        return OpenUrl(QString::fromStdString(file)) ? srOk : srFailed;

    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return srFileNotFound;
    if (action.isEmpty() || action == QLatin1String("open")) {
        if (!parameters.isEmpty() && S_ISREG(info.st_mode) && ::access(file.c_str(), X_OK) == 0) {
            std::vector<std::string> arguments{file};
            for (const QString &argument : QProcess::splitCommand(parameters))
                arguments.push_back(argument.toStdString());
            return StartDetached(arguments, directory) ? srOk : srFailed;
        }
        return ShellOpen(file) ? srOk : srFailed;
    }
    if (action == QLatin1String("explore"))
        return S_ISDIR(info.st_mode) && OpenFolder(file, showMode) ? srOk : srFailed;
    if (action == QLatin1String("properties"))
        return ShowItemPropertiesOverBus(file) ? srOk : srNoAssociation;
    return srNoAssociation;
}

}  // namespace quillet
