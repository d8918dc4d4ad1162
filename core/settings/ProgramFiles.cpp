/*
 * Works out the paths of the program's settings file and failure log from the running executable.
 * A regular ".ini" file beside it makes the copy portable, and both files then go beside it;
 * otherwise they go under the user's XDG config and state folders.
 */
#include "core/settings/ProgramFiles.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace quillet {

QString ExecutablePath() { return QFile::symLinkTarget(QStringLiteral("/proc/self/exe")); }

QString ChangeFileExtension(const QString &path, const QString &extension)
{
    // Only a dot after the last '/' counts: "/opt/q.d/quillet" has none in its name and becomes
    // "/opt/q.d/quillet.ini".
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot that opens the name (".quillet") does not start an extension.
    if (dot > nameStart)
        return path.left(dot) + extension;
    return path + extension;
}

bool IsPortableCopy(const QString &executable)
{
    if (executable.isEmpty())
        return false;
    struct stat status {};
    const QByteArray beside = QFile::encodeName(ChangeFileExtension(executable, QStringLiteral(".ini")));
    // stat follows links, so a link to a regular file counts as one.
    return ::stat(beside.constData(), &status) == 0 && S_ISREG(status.st_mode);
}

QString UserBaseFolder(const char *variable, const QString &belowHome)
{
    const QString value = qEnvironmentVariable(variable);
    // An unset or empty variable fails isAbsolutePath too and falls back to the home folder.
    if (QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + u'/' + belowHome;
}

QString SettingsLocation(const QString &executable)
{
    if (IsPortableCopy(executable))
        return ChangeFileExtension(executable, QStringLiteral(".ini"));
    return UserBaseFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/Quillet/Quillet.ini");
}

QString FailureLogLocation(const QString &executable)
{
    if (IsPortableCopy(executable))
        return ChangeFileExtension(executable, QStringLiteral(".log"));
    return UserBaseFolder("XDG_STATE_HOME", QStringLiteral(".local/state")) + QStringLiteral("/Quillet/Quillet.log");
}

}  // namespace quillet
