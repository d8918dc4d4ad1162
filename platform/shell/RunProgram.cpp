/*
 * Starts a file as a program when it resolves to an executable, and otherwise hands it to the
 * desktop to open. A text with a scheme of two or more letters is opened as a URL, and anything
 * else as an absolute local path.
 */
#include "platform/shell/RunProgram.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace quillet {

namespace {

// A bare name such as "hardinfo" is looked up on the PATH, as the shell would.
QString ExecutableOf(const QString &file)
{
    const QFileInfo info(file);
    // A name with a slash is taken as a path and used only when it is an executable regular file;
    // otherwise the empty result sends it to the desktop.
    if (file.contains(QLatin1Char('/')))
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    if (info.exists())
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    // A bare name that is not in the current folder is searched on the PATH; not found gives
    // empty.
    return QStandardPaths::findExecutable(file);
}

QUrl UrlOf(const QString &file)
{
    const QUrl url(file);
    // A one-letter scheme is not taken as a scheme, so such a text is opened as a local path made
    // absolute against the current folder.
    if (!url.scheme().isEmpty() && url.scheme().size() > 1)  // http:, mailto:, file: ...
        return url;
    return QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
}

}  // namespace

bool RunProgram(const QString &file, const QString &parameters, const QString &folder)
{
    if (file.isEmpty())
        return false;
    const QString program = ExecutableOf(file);
    if (program.isEmpty())
        return QDesktopServices::openUrl(UrlOf(file));
    return QProcess::startDetached(program, QProcess::splitCommand(parameters), folder);
}

}  // namespace quillet
