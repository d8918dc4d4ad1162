#pragma once
// The installed applications that open a MIME type, as the freedesktop.org menu and
// MIME-application rules find them: .desktop files under each data folder's
// applications/, ordered by mimeapps.list (the default first).

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/desktopentry/DesktopEntry.h"

namespace quillet {

struct ApplicationFolders {
    // Data folders in precedence order: XDG_DATA_HOME, then each of XDG_DATA_DIRS.
    QStringList DataFolders;
    // mimeapps.list files in precedence order (the user's first).
    QStringList MimeAppsFiles;
};

struct ApplicationChoice {
    DesktopEntry Entry;
    bool IsDefault = false;  // named by [Default Applications]
};

// Reads every application entry of the folders; of entries with the same desktop file
// id, the one of the earlier folder wins (a Hidden one hides the others).
QList<DesktopEntry> ReadApplicationEntries(const QStringList &dataFolders);

// The applications for mimeType: the default application first, then the added
// associations, then every other entry that declares the type, by name. Removed
// associations, hidden entries and entries whose TryExec program is missing (as
// programExists tells; null accepts all) are left out.
std::vector<ApplicationChoice> ApplicationsForMimeType(const QString &mimeType, const ApplicationFolders &folders,
                                                       const std::function<bool(const QString &)> &programExists = {});

}  // namespace quillet
