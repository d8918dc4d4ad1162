#pragma once
// Reading the mounted volumes into a DriveTable, with libmount.

#include <string>

#include "core/volumes/DriveTable.h"

namespace quillet {

// Where the volumes are read from. The defaults read this machine; tests point each
// of them at fixtures.
struct VolumeSources {
    std::string MountTable = "/proc/self/mountinfo";  // any file in mountinfo format
    std::string SysRoot = "/sys";                      // for the removable flag of disks
    std::string LabelFolder = "/dev/disk/by-label";    // udev's links named by label
    std::string HomeFolder;                            // empty: $HOME, else the passwd entry
};

// Opens root and reads its first entry: msReadable, msEmpty, msNotReady (missing, not a
// folder, no medium, device or server gone) or msFailed.
MediaStatusCode DriveMediaStatus(const std::string &root);

// Replaces table by the browsable volumes: the home folder ("~"), the root file system
// ("/"), then every other mounted block-device or network file system in mount-table
// order. Pseudo and RAM file systems, mount points that are not folders and volumes
// whose root cannot be read are left out; so are mounts hidden under a later mount at
// the same place.
void FillDriveTable(DriveTable &table, const VolumeSources &sources = {});

// Re-reads the volumes into table and returns every drive that appeared or vanished.
DriveChanges DetectDriveChange(DriveTable &table, const VolumeSources &sources = {});

}  // namespace quillet
