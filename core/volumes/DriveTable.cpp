/*
 * Finds, compares and follows drive entries by identity (mark, root path and device id) rather
 * than by index, since indexes shift when the mount table is re-read. CompareDriveTables and
 * DriveListSelection::Refill both rest on FindDrive. DriveListSelection keeps a copy of the shown
 * entry beside its index so that it can find the entry again after a refill. Refill without an
 * earlier Start simply starts on the home drive.
 */
#include "core/volumes/DriveTable.h"
#include "core/DisplayText.h"

#include <algorithm>

#include <QFile>

namespace quillet {

bool IsListedDriveType(DriveTypeCode type)
{
    return std::find(std::begin(ListedDriveTypes), std::end(ListedDriveTypes), type)
           != std::end(ListedDriveTypes);
}

bool tWindowDriveParameter::SameDrive(const tWindowDriveParameter &other) const
{
    // The device number tells a stick unplugged and another mounted at the same place.
    return Mark == other.Mark && RootPath == other.RootPath && DeviceId == other.DeviceId;
}

QString DriveCaption(const std::string &mark, const std::string &label)
{
    // Mark and label may hold any bytes, so both go through DisplayText before being joined as
    // "[mark]  label".
    return QLatin1Char('[') + DisplayText(mark)
           + QLatin1String("]  ") + DisplayText(label);
}

int HomeDrive(const DriveTable &table)
{
    // Searches the whole table for "~" before looking for "/", so the home entry wins wherever it
    // stands.
    for (const char *mark : {HomeMark, RootMark}) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (table[i].Mark == mark)
                return int(i);
        }
    }
    // With neither mark present, the first entry is chosen; an empty table gives -1.
    return table.empty() ? -1 : 0;
}

int FindDrive(const DriveTable &table, const tWindowDriveParameter &drive)
{
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].SameDrive(drive))
            return int(i);
    }
    return -1;
}

const char *DriveIconName(const tWindowDriveParameter &drive)
{
    // Home is checked before the drive type, so a home folder on a removable disk still gets
    // "user-home".
    if (drive.Mark == HomeMark)
        return "user-home";
    switch (drive.DriveType) {
    case dtRemovable: return "drive-removable-media";
    case dtRemote: return "folder-remote";
    case dtOptical: return "drive-optical";
    default: return "drive-harddisk";
    }
}

DriveChanges CompareDriveTables(const DriveTable &previous, const DriveTable &current)
{
    DriveChanges changes;
    // SameDrive ignores the label, so an entry whose label alone changed is neither removed nor
    // arrived. Removed entries keep their old DriveNumber.
    for (const tWindowDriveParameter &drive : previous) {
        if (FindDrive(current, drive) < 0)
            changes.Removed.push_back(drive);
    }
    for (const tWindowDriveParameter &drive : current) {
        if (FindDrive(previous, drive) < 0)
            changes.Arrived.push_back(drive);
    }
    return changes;
}

int DriveListSelection::Start(const DriveTable &table)
{
    shownIndex_ = HomeDrive(table);
    // On an empty table the index is -1 and the kept entry is a default one.
    shown_ = shownIndex_ >= 0 ? table[std::size_t(shownIndex_)] : tWindowDriveParameter{};
    return shownIndex_;
}

bool DriveListSelection::Choose(const DriveTable &table, int index)
{
    // Choosing the drive already shown, or an index outside the table, changes nothing and returns
    // false.
    if (index < 0 || std::size_t(index) >= table.size() || index == shownIndex_)
        return false;
    shownIndex_ = index;
    shown_ = table[std::size_t(index)];
    return true;
}

bool DriveListSelection::Refill(const DriveTable &table)
{
    // Finds the shown drive by identity in the new table. When nothing was shown, it goes straight
    // to Start.
    const int kept = shownIndex_ >= 0 ? FindDrive(table, shown_) : -1;
    if (kept >= 0) {
        shownIndex_ = kept;
        shown_ = table[std::size_t(kept)];  // the label may have changed
        return false;
    }
    // True only when a home drive was found; an empty table gives false and leaves the index at
    // -1.
    return Start(table) >= 0;
}

}  // namespace quillet
