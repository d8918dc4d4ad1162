#include "core/settings/ProgramFiles.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace quillet {

QString ExecutablePath() { return QFile::symLinkTarget(QStringLiteral("/proc/self/exe")); }

QString ChangeFileExtension(const QString &path, const QString &extension)
{
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot that opens the name (".quillet") does not start an extension.
    if (dot > nameStart)
        return path.left(dot) + extension;
    return path + extension;
}

QString BesideExecutableOr(const QString &extension, const QString &fallback)
{
    const QString executable = ExecutablePath();
    if (executable.isEmpty())
        return fallback;
    const QString folder = QFileInfo(executable).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return fallback;
    return ChangeFileExtension(executable, extension);
}

}  // namespace quillet
