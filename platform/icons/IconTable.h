#pragma once
// One icon table for the whole program: the tree, the lists and the drive box hold
// indexes into it. File icons come from the desktop theme by MIME type, decided by the
// extension alone and cached per extension, never per file.

#include <string_view>

#include <QHash>
#include <QIcon>
#include <QVector>

namespace quillet {

enum class DriveIconKind { Home, Fixed, Removable, Remote, Optical };

class IconTable {
public:
    static IconTable &Instance();

    QIcon Icon(int index) const;
    int Count() const { return int(icons_.size()); }

    // The icon of a file by its name's extension ("open" has no meaning for files here
    // and gives the same icon).
    int FileIconIndex(std::string_view path, bool large = false, bool open = false);
    // The closed and the open folder icons.
    void FolderIconIndexes(int &closedIndex, int &openIndex);
    int DriveIconIndex(DriveIconKind kind);
    // The drive icon of a freedesktop icon name as DriveIconName gives it ("user-home",
    // "drive-removable-media", "folder-remote", "drive-optical"; others: a fixed disk).
    int DriveIconIndexByName(std::string_view iconName);

private:
    IconTable();
    int Add(const QIcon &icon);
    int ThemedIndex(const QString &key, const QStringList &themeNames, const QIcon &fallback);

    QVector<QIcon> icons_;
    QHash<QString, int> byKey_;
};

// Shorthands for the table's instance.
int FileIconIndex(std::string_view path, bool large = false, bool open = false);
void FolderIconIndexes(int &closedIndex, int &openIndex);

}  // namespace quillet
