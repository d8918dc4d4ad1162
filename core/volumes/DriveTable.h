#pragma once
// The drive list without its widget: one entry per browsable volume, the comparison of
// two readings of the mount table, and which drive stays shown when the table changes.
// A "drive" is a volume: the user's home folder first (mark "~"), then the root file
// system "/", then the other mounted block-device and network file systems.

#include <cstdint>
#include <string>
#include <vector>

#include <QMetaType>
#include <QString>

namespace quillet {

// The drive type codes of old, given Linux meanings (see DriveTypeOf in the platform
// layer): removable = the kernel flags the disk removable or it hangs on USB, remote =
// a network or FUSE file system, optical = iso9660/udf or an sr device.
enum DriveTypeCode : std::uint8_t {
    dtUnknown = 0,
    dtNoRootDir = 1,
    dtRemovable = 2,
    dtFixed = 3,
    dtRemote = 4,
    dtOptical = 5,
    dtRamDisk = 6,
};

// The drive types the list shows.
inline constexpr DriveTypeCode ListedDriveTypes[] = {dtRemovable, dtFixed, dtRemote, dtOptical};
bool IsListedDriveType(DriveTypeCode type);

// What opening a drive's root folder gave.
enum MediaStatusCode : std::uint8_t {
    msReadable = 0,   // at least one entry
    msEmpty = 1,      // readable, no entry at all
    msNotReady = 2,   // missing, not a folder, no medium, device or server gone
    msFailed = 4,     // any other failure (no permission, I/O error, ...)
};

inline constexpr char HomeMark[] = "~";
inline constexpr char RootMark[] = "/";

// One entry of the drive list.
struct tWindowDriveParameter {
    QString Caption;             // "[" + Mark + "]  " + Label
    std::string RootPath;        // the folder the tree starts at, with a trailing "/"
    std::string Mark;            // "~", "/" or the mount point
    std::string Label;           // file-system label, else the device's name
    std::string Source;          // the mounted device or network source
    std::string FileSystemType;  // "ext4", "nfs4", "fuse.sshfs", ...
    std::uint64_t DeviceId = 0;  // st_dev of the volume, from the mount table
    DriveTypeCode DriveType = dtUnknown;
    MediaStatusCode MediaStatus = msNotReady;
    int DriveNumber = -1;        // the entry's index in its DriveTable

    // Same volume at the same place: what survives a re-read of the mount table.
    bool SameDrive(const tWindowDriveParameter &other) const;
};

// Index = DriveNumber; home first, then "/", then the other mounts in table order.
using DriveTable = std::vector<tWindowDriveParameter>;

// "[" + mark + "]  " + label; both may hold any bytes and are shown as file names.
QString DriveCaption(const std::string &mark, const std::string &label);

// The drive to start on: the home entry, else "/", else the first entry; -1 when the
// table is empty.
int HomeDrive(const DriveTable &table);

// The index of the entry for the same drive as drive, or -1.
int FindDrive(const DriveTable &table, const tWindowDriveParameter &drive);

// A freedesktop icon name for the entry's kind ("user-home", "drive-harddisk", ...).
const char *DriveIconName(const tWindowDriveParameter &drive);

// What one change of the mount table did. Every volume that came or went is listed,
// however many changed at once.
struct DriveChanges {
    DriveTable Arrived;  // entries of the new table (DriveNumber = their new index)
    DriveTable Removed;  // entries of the old table (DriveNumber = their old index)
    bool IsEmpty() const { return Arrived.empty() && Removed.empty(); }
};

DriveChanges CompareDriveTables(const DriveTable &previous, const DriveTable &current);

// The drive whose folder tree is shown, followed across refills of the table in which
// item indexes shift. The drive box and the folder chooser each keep one.
class DriveListSelection {
public:
    // At start: shows the home drive. Returns ShownDriveIndex().
    int Start(const DriveTable &table);

    // The user chose the item at index. False when that drive is already shown (or the
    // index is out of range): nothing to rebuild.
    bool Choose(const DriveTable &table, int index);

    // The table was refilled. Keeps the shown drive at its new index; when it vanished
    // (or none was shown), shows the home drive and returns true: its tree must be built.
    bool Refill(const DriveTable &table);

    int ShownDriveIndex() const { return shownIndex_; }  // -1 when nothing is shown

private:
    int shownIndex_ = -1;
    tWindowDriveParameter shown_;
};

}  // namespace quillet

Q_DECLARE_METATYPE(quillet::DriveChanges)
