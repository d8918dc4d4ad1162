/*
 * Gathers application desktop entries from the data folders and ranks those that open a MIME type.
 * ReadApplicationEntries walks each folder's applications/ tree in precedence order and keeps the
 * first file for each desktop file id. ApplicationsForMimeType reads those entries and merges
 * every mimeapps.list. It then builds its answer in three passes: the first usable default, then
 * the added associations, then every declaring entry sorted by name. A shared set of taken ids
 * keeps each application to one place in that answer.
 */
#include "core/desktopentry/ApplicationCatalogue.h"

#include <algorithm>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>

#include "core/io/RegularFile.h"

namespace quillet {

namespace {

// Entries and mimeapps.list are a few KiB; anything past 1 MiB, or not a regular file,
// reads as empty.
QByteArray ReadAll(const QString &path)
{
    BoundedRead read = ReadRegularFile(QFile::encodeName(path).toStdString(), 1 << 20);
    return read.Outcome == BoundedRead::Read ? std::move(read.Bytes) : QByteArray();
}

}  // namespace

QList<DesktopEntry> ReadApplicationEntries(const QStringList &dataFolders)
{
    QList<DesktopEntry> entries;
    QSet<QString> seen;
    for (const QString &folder : dataFolders) {
        const QString applications = QDir(folder).filePath(QStringLiteral("applications"));
        QDirIterator it(applications, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        QStringList paths;
        while (it.hasNext())
            paths << it.next();
        // Sorting fixes which of two files with the same id wins inside one folder: "a-b.desktop"
        // sorts before "a/b.desktop", because '-' is below '/'.
        paths.sort();
        for (const QString &path : paths) {
            // The id is the path below applications/ with "/" turned into "-".
            QString id = QDir(applications).relativeFilePath(path);
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id))
                continue;
            // The id is claimed before parsing, so a file that fails to parse still hides files
            // with the same id in later folders.
            seen.insert(id);
            std::optional<DesktopEntry> entry = ParseDesktopEntry(ReadAll(path));
            if (!entry)
                continue;
            entry->Id = id;
            entry->FilePath = QFile::encodeName(path).toStdString();
            entries << *entry;
        }
    }
    return entries;
}

std::vector<ApplicationChoice> ApplicationsForMimeType(const QString &mimeType, const ApplicationFolders &folders,
                                                       const std::function<bool(const QString &)> &programExists)
{
    const QList<DesktopEntry> entries = ReadApplicationEntries(folders.DataFolders);
    // TryExec is tested only when a programExists callback was given.
    const auto usable = [&](const DesktopEntry &entry) {
        return IsStartableApplication(entry) &&
               (entry.TryExec.isEmpty() || !programExists || programExists(entry.TryExec));
    };
    // Ids are unique after ReadApplicationEntries, so the first match is the only one; an unusable
    // match gives null just as a missing one does.
    const auto find = [&](const QString &id) -> const DesktopEntry * {
        for (const DesktopEntry &entry : entries) {
            if (entry.Id == id)
                return usable(entry) ? &entry : nullptr;
        }
        return nullptr;
    };

    QStringList defaults, added;
    QSet<QString> removed;
    // The lists are joined in file order, so ids from earlier files come first; the removed ids of
    // all files are pooled into one set.
    for (const QString &file : folders.MimeAppsFiles) {
        const MimeAppsList list = ParseMimeAppsList(ReadAll(file));
        defaults += list.Defaults.value(mimeType);
        added += list.Added.value(mimeType);
        for (const QString &id : list.Removed.value(mimeType))
            removed.insert(id);
    }

    std::vector<ApplicationChoice> choices;
    QSet<QString> taken;
    // The first call for an id wins, so the default is not repeated among the added or declaring
    // entries.
    const auto add = [&](const DesktopEntry &entry, bool isDefault) {
        if (taken.contains(entry.Id))
            return;
        taken.insert(entry.Id);
        choices.push_back({entry, isDefault});
    };
    // The first default that is installed is the default.
    for (const QString &id : defaults) {
        if (const DesktopEntry *entry = find(id)) {
            add(*entry, true);
            break;
        }
    }
    for (const QString &id : added) {
        if (const DesktopEntry *entry = find(id); entry && !removed.contains(id))
            add(*entry, false);
    }
    QList<DesktopEntry> declaring;
    for (const DesktopEntry &entry : entries) {
        if (entry.MimeTypes.contains(mimeType) && usable(entry) && !removed.contains(entry.Id))
            declaring << entry;
    }
    // The sort is stable, so entries with equal names keep their folder-and-path order.
    std::stable_sort(declaring.begin(), declaring.end(), [](const DesktopEntry &a, const DesktopEntry &b) {
        return QString::localeAwareCompare(a.Name, b.Name) < 0;
    });
    for (const DesktopEntry &entry : declaring)
        add(entry, false);
    return choices;
}

}  // namespace quillet
