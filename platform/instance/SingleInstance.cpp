/*
 * Decides whether this is the only running copy by taking a non-blocking exclusive flock on a lock
 * file named after the instance; the open descriptor is what keeps the claim.
 */
#include "platform/instance/SingleInstance.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace quillet {

QString SingleInstanceLockFile(const QString &name)
{
    QString fileName = name.trimmed();
    // " my/app " becomes "my_app", so the file is <folder>/my_app.lock and never lands in a
    // subfolder.
    fileName.replace(QLatin1Char('/'), QLatin1Char('_'));
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QLatin1Char('/') + fileName + QStringLiteral(".lock");
}

bool ClaimSingleInstance(const QString &name, std::size_t size)
{
    if (name.trimmed().isEmpty() || size == 0)
        throw SingleInstanceError("Incorrect parameter");

    const QByteArray path = QFile::encodeName(SingleInstanceLockFile(name));
    // O_CLOEXEC keeps child processes from inheriting the descriptor, and with it the lock.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw SingleInstanceError("Invalid memory allocate.");
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(fd);
        // EWOULDBLOCK is the one failure that means another copy holds the lock; an interrupted
        // call was already retried above.
        if (error == EWOULDBLOCK)
            return false;
        throw SingleInstanceError("Invalid memory allocate.");
    }
    // The descriptor stays open on purpose: the lock lives as long as this copy.
    return true;
}

}  // namespace quillet
