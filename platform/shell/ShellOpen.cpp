/*
 * Turns byte paths into file URLs and hands files, web addresses and mail requests to
 * QDesktopServices.
 */
#include "platform/shell/ShellOpen.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QDir>
#include <QFile>

namespace quillet {

QUrl FileUrlOfPath(const std::string &path)
{
    QByteArray absolute(path.data(), qsizetype(path.size()));
    if (!absolute.startsWith('/'))
        absolute = QFile::encodeName(QDir::currentPath()) + '/' + absolute;
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + absolute.toPercentEncoding("/"), QUrl::StrictMode);
}

bool ShellOpen(const std::string &path)
{
    if (path.empty())
        return false;
    return QDesktopServices::openUrl(FileUrlOfPath(path));
}

bool OpenUrl(const QString &url) { return QDesktopServices::openUrl(QUrl(url)); }

bool SendMail(const QString &address)
{
    return OpenUrl(QStringLiteral("mailto:") + address + QStringLiteral("?subject=Quillet"));
}

}  // namespace quillet
