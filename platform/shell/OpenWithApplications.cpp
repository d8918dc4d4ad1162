#include "platform/shell/OpenWithApplications.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QStandardPaths>

#include <unistd.h>

#include "core/io/RegularFile.h"
#include "platform/shell/LaunchDetached.h"
#include "platform/shell/ShellOpen.h"

namespace quillet {

namespace {

QString Variable(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

QStringList Folders(const char *name, const QString &fallback)
{
    return Variable(name, fallback).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QString FolderName(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return QFile::decodeName(QByteArray::fromStdString(slash == std::string::npos ? path : path.substr(slash + 1)));
}

ExecContext ContextFor(const DesktopEntry &entry, const std::string &path, const QString &languageName)
{
    ExecContext context;
    context.FilePath = path;
    context.FileUrl = FileUrlOfPath(path).toEncoded().toStdString();
    context.Icon = entry.Icon;
    context.Name = entry.NameIn(languageName);
    context.DesktopFile = entry.FilePath;
    return context;
}

}  // namespace

ApplicationFolders SessionApplicationFolders()
{
    const QString home = QDir::homePath();
    ApplicationFolders folders;
    folders.DataFolders << Variable("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    folders.DataFolders << Folders("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));

    // Desktop-specific lists come before the general one in each folder.
    QStringList desktops;
    for (const QString &desktop : Folders("XDG_CURRENT_DESKTOP", QString()))
        desktops << desktop.toLower() + QStringLiteral("-mimeapps.list");
    desktops << QStringLiteral("mimeapps.list");
    QStringList configFolders{Variable("XDG_CONFIG_HOME", home + QStringLiteral("/.config"))};
    configFolders << Folders("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    for (const QString &folder : configFolders) {
        for (const QString &name : desktops)
            folders.MimeAppsFiles << QDir(folder).filePath(name);
    }
    for (const QString &folder : folders.DataFolders) {
        for (const QString &name : desktops)
            folders.MimeAppsFiles << QDir(folder).filePath(QStringLiteral("applications/") + name);
    }
    return folders;
}

QString MimeTypeOfFile(const std::string &path)
{
    const QMimeDatabase database;
    const QMimeType byName = database.mimeTypeForFile(FolderName(path), QMimeDatabase::MatchExtension);
    if (!byName.isDefault())
        return byName.name();
    // The bytes of the path open the file whatever its name is; only a regular file
    // (a FIFO in its place would wait for a writer).
    QByteArray head(4096, '\0');
    const FileDescriptor file = OpenRegularFile(path);
    if (!file.valid())
        return byName.name();
    const ssize_t got = ReadFully(file.get(), head.data(), std::size_t(head.size()));
    head.resize(got > 0 ? got : 0);
    return database.mimeTypeForData(head).name();
}

std::vector<ApplicationChoice> ApplicationsForFile(const std::string &path, const ApplicationFolders &folders)
{
    return ApplicationsForMimeType(MimeTypeOfFile(path), folders, [](const QString &program) {
        return !FindProgram(QFile::encodeName(program).toStdString()).empty();
    });
}

std::vector<std::string> OpenWithArguments(const DesktopEntry &entry, const std::string &path,
                                           const QString &languageName)
{
    return ExpandExecLine(entry.Exec, ContextFor(entry, path, languageName)).value_or(std::vector<std::string>{});
}

bool StartApplication(const DesktopEntry &entry, const std::string &path)
{
    const std::vector<std::string> arguments = OpenWithArguments(entry, path);
    return !arguments.empty() && StartDetached(arguments);
}

bool StartCustomCommand(const QString &command, const std::string &path)
{
    DesktopEntry typed;
    typed.Name = command;
    const std::optional<std::vector<std::string>> arguments = ExpandCustomCommand(command, ContextFor(typed, path, {}));
    return arguments && StartDetached(*arguments);
}

}  // namespace quillet
