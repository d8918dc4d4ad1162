/*
 * Keeps one process-wide list of icons that callers hold by index. Each request becomes a key that
 * is checked in byKey_ before any theme or MIME lookup runs. On a miss, ThemedIndex tries the
 * theme names in order, falls back to a style icon, appends the result and caches its index. The
 * first Instance() call picks the icon theme that every later lookup uses.
 */
#include "platform/icons/IconTable.h"

#include <QApplication>
#include <QMimeDatabase>
#include <QStyle>

namespace quillet {

namespace {

// Without an application there is no style to ask, so a null icon comes back and is cached as the
// fallback.
QIcon StandardIcon(QStyle::StandardPixmap which)
{
    return qApp ? QApplication::style()->standardIcon(which) : QIcon();
}

// Outside a desktop session Qt may know no theme; the freedesktop default then stands.
void ChooseThemeOnce()
{
    static bool chosen = false;
    if (chosen)
        return;
    chosen = true;
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) {
        // The first theme that has a "folder" icon is kept; if none has one, hicolor is set back.
        for (const QString &name : {QStringLiteral("Adwaita"), QStringLiteral("breeze"), QStringLiteral("gnome")}) {
            QIcon::setThemeName(name);
            if (QIcon::hasThemeIcon(QStringLiteral("folder")))
                return;
        }
        QIcon::setThemeName(QStringLiteral("hicolor"));
    }
}

}  // namespace

IconTable &IconTable::Instance()
{
    static IconTable table;
    return table;
}

IconTable::IconTable()
{
    ChooseThemeOnce();
}

QIcon IconTable::Icon(int index) const
{
    // Any index outside the table, negative ones included, gives a null icon.
    return index >= 0 && index < icons_.size() ? icons_[index] : QIcon();
}

int IconTable::Add(const QIcon &icon)
{
    icons_.push_back(icon);
    // Icons are only appended, so a returned index keeps naming the same icon.
    return int(icons_.size()) - 1;
}

int IconTable::ThemedIndex(const QString &key, const QStringList &themeNames, const QIcon &fallback)
{
    auto found = byKey_.constFind(key);
    if (found != byKey_.constEnd())
        return *found;
    QIcon icon;
    for (const QString &name : themeNames) {
        if (QIcon::hasThemeIcon(name)) {
            icon = QIcon::fromTheme(name);
            break;
        }
    }
    // The fallback is cached under the key too, so each key is searched in the theme only once.
    int index = Add(icon.isNull() ? fallback : icon);
    byKey_.insert(key, index);
    return index;
}

int IconTable::FileIconIndex(std::string_view path, bool, bool)
{
    // Without a '/', rfind gives npos and npos + 1 wraps to 0, so the whole path is the name. The
    // extension follows the last dot and is lowercased: "/pics/Trip.tar.JPG" gives the key
    // "file:jpg", and every name with no dot shares the key "file:".
    std::string_view name = path.substr(path.rfind('/') + 1);
    size_t dot = name.rfind('.');
    QString ext = dot == std::string_view::npos ? QString()
                                                : QString::fromUtf8(name.data() + dot + 1, qsizetype(name.size() - dot - 1)).toLower();
    const QString key = QStringLiteral("file:") + ext;
    if (auto found = byKey_.constFind(key); found != byKey_.constEnd())
        return *found;
    // The database is built once and asked about the made-up name "x.<ext>" by extension only, so
    // the file itself is never opened.
    static QMimeDatabase mimeDatabase;
    QMimeType type = mimeDatabase.mimeTypeForFile(QStringLiteral("x.") + ext, QMimeDatabase::MatchExtension);
    return ThemedIndex(key, {type.iconName(), type.genericIconName(), QStringLiteral("image-x-generic"),
                             QStringLiteral("text-x-generic")},
                       StandardIcon(QStyle::SP_FileIcon));
}

void IconTable::FolderIconIndexes(int &closedIndex, int &openIndex)
{
    closedIndex = ThemedIndex(QStringLiteral("folder"), {QStringLiteral("folder")}, StandardIcon(QStyle::SP_DirClosedIcon));
    // When the theme lacks "folder-open", the closed folder's theme icon stands in.
    openIndex = ThemedIndex(QStringLiteral("folder-open"), {QStringLiteral("folder-open"), QStringLiteral("folder")},
                            StandardIcon(QStyle::SP_DirOpenIcon));
}

int IconTable::DriveIconIndex(DriveIconKind kind)
{
    switch (kind) {
    case DriveIconKind::Home:
        return ThemedIndex(QStringLiteral("drive:home"), {QStringLiteral("user-home"), QStringLiteral("folder")},
                           StandardIcon(QStyle::SP_DirHomeIcon));
    case DriveIconKind::Removable:
        return ThemedIndex(QStringLiteral("drive:removable"),
                           {QStringLiteral("drive-removable-media"), QStringLiteral("drive-harddisk")},
                           StandardIcon(QStyle::SP_DriveFDIcon));
    case DriveIconKind::Remote:
        return ThemedIndex(QStringLiteral("drive:remote"), {QStringLiteral("folder-remote"), QStringLiteral("network-server")},
                           StandardIcon(QStyle::SP_DriveNetIcon));
    case DriveIconKind::Optical:
        return ThemedIndex(QStringLiteral("drive:optical"), {QStringLiteral("drive-optical"), QStringLiteral("media-optical")},
                           StandardIcon(QStyle::SP_DriveCDIcon));
    case DriveIconKind::Fixed:
        // Fixed, and any value outside the enum, falls through to the hard-disk icon below.
        break;
    }
    return ThemedIndex(QStringLiteral("drive:fixed"), {QStringLiteral("drive-harddisk")}, StandardIcon(QStyle::SP_DriveHDIcon));
}

int IconTable::DriveIconIndexByName(std::string_view iconName)
{
    if (iconName == "user-home")
        return DriveIconIndex(DriveIconKind::Home);
    if (iconName == "drive-removable-media")
        return DriveIconIndex(DriveIconKind::Removable);
    if (iconName == "folder-remote")
        return DriveIconIndex(DriveIconKind::Remote);
    if (iconName == "drive-optical")
        return DriveIconIndex(DriveIconKind::Optical);
    // Any other name, "drive-harddisk" included, gives the fixed-disk icon.
    return DriveIconIndex(DriveIconKind::Fixed);
}

int FileIconIndex(std::string_view path, bool large, bool open)
{
    return IconTable::Instance().FileIconIndex(path, large, open);
}

void FolderIconIndexes(int &closedIndex, int &openIndex)
{
    IconTable::Instance().FolderIconIndexes(closedIndex, openIndex);
}

}  // namespace quillet
