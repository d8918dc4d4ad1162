/*
 * Builds the drive list from the mount table. libmount's entries are reduced to MountRecord,
 * labels come from the device links in the label folder, and each mount's type is judged from its
 * file system and from the disk's sysfs folder. FillDriveTable offers the home folder first, then
 * "/", then the other non-pseudo mounts in table order, keeping only listed types whose folder is
 * readable or empty. DetectDriveChange rebuilds a table, compares it with the old one and then
 * replaces the old one.
 */
#include "platform/volumes/Volumes.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <libmount/libmount.h>

#include "core/io/RegularFile.h"

namespace quillet {

namespace {

// One line of the mount table, as far as the drive list cares.
struct MountRecord {
    std::string Target;
    std::string Type;
    std::string Source;
    dev_t Device = 0;
    bool Pseudo = false;   // kernel interfaces, RAM and image file systems
    bool Network = false;  // network and FUSE file systems
};

std::string Text(const char *s)
{
    return s ? std::string(s) : std::string();
}

bool IsNetworkType(libmnt_fs *fs, const std::string &type)
{
    // FUSE file systems that libmount does not call pseudo are nearly all remote
    // (sshfs, rclone, s3fs, ...); fuseblk (ntfs-3g and the like) is a local disk.
    return mnt_fs_is_netfs(fs) || type.starts_with("fuse.") || type == "sshfs" || type == "ceph";
}

// The mounts in table order; a mount hidden by a later one at the same place is dropped.
std::vector<MountRecord> ReadMountTable(const std::string &path)
{
    std::vector<MountRecord> records;
    // A table file that cannot be read gives an empty list.
    libmnt_table *table = mnt_new_table_from_file(path.c_str());
    if (!table)
        return records;
    libmnt_iter *iter = mnt_new_iter(MNT_ITER_FORWARD);
    libmnt_fs *fs = nullptr;
    while (iter && mnt_table_next_fs(table, iter, &fs) == 0) {
        MountRecord record;
        record.Target = Text(mnt_fs_get_target(fs));
        // Entries without a mount point are skipped.
        if (record.Target.empty())
            continue;
        record.Type = Text(mnt_fs_get_fstype(fs));
        record.Source = Text(mnt_fs_get_source(fs));
        // The device number as the table states it; SysfsDiskFolder prefers the source node's own
        // number when the source is a block device.
        record.Device = mnt_fs_get_devno(fs);
        // squashfs holds read-only images (snaps, live media), not user volumes.
        record.Pseudo = mnt_fs_is_pseudofs(fs) || record.Type == "squashfs";
        // A pseudo mount is never counted as network.
        record.Network = !record.Pseudo && IsNetworkType(fs, record.Type);
        // An earlier record at the same mount point is removed and the new one appended, so a
        // stacked mount appears once, in the place of its last mount.
        std::erase_if(records, [&](const MountRecord &r) { return r.Target == record.Target; });
        records.push_back(std::move(record));
    }
    mnt_free_iter(iter);
    mnt_unref_table(table);
    return records;
}

bool IsFolder(const std::string &path)
{
    // stat follows links, so a link to a folder counts as a folder.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string &path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

std::string RealPath(const std::string &path)
{
    // realpath allocates the result, which the unique_ptr frees; a path that does not resolve
    // gives empty.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

std::string BaseName(const std::string &path)
{
    // A name without "/" is returned whole; "/dev/sda1" gives "sda1".
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ReadFirstLine(const std::string &path)
{
    std::string text;
    const FileDescriptor file = OpenRegularFile(path);
    if (!file.valid())
        return text;
    // Only the first 64 bytes are read; the text up to the first newline is returned, or all of it
    // when there is none.
    char buffer[64];
    const ssize_t n = ReadFully(file.get(), buffer, sizeof buffer);
    if (n > 0)
        text.assign(buffer, std::size_t(n));
    return text.substr(0, text.find('\n'));
}

// udev writes unsafe bytes of a label as \xHH in the link name.
std::string UnescapeUdevName(const std::string &name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // \xHH is decoded only when two hex digits follow: "My\x20Disk" becomes "My Disk", and a
        // lone or malformed backslash is copied as it is.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x'
            && std::isxdigit(static_cast<unsigned char>(name[i + 2]))
            && std::isxdigit(static_cast<unsigned char>(name[i + 3]))) {
            out += char(std::stoi(name.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

// Resolved device path -> label, from the links in folder.
std::map<std::string, std::string> ReadLabels(const std::string &folder)
{
    std::map<std::string, std::string> labels;
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return labels;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // The key is the resolved device node, so a link to ../../sda1 is stored under /dev/sda1;
        // links that do not resolve are dropped, and two links to one device leave whichever
        // readdir gave last.
        const std::string device = RealPath(folder + "/" + name);
        if (!device.empty())
            labels[device] = UnescapeUdevName(name);
    }
    ::closedir(dir);
    return labels;
}

std::string VolumeLabel(const MountRecord &record, const std::map<std::string, std::string> &labels)
{
    // A source that is not a path is shown as it is, or the file-system type when the source is
    // empty.
    if (!record.Source.starts_with('/'))
        return record.Source.empty() ? record.Type : record.Source;  // "server:/export", "overlay"
    // The device path is resolved before the lookup so that an alias finds the label; with no
    // label the base name of the node is used, such as "sda1".
    const std::string device = RealPath(record.Source);
    if (const auto found = labels.find(device); found != labels.end() && !found->second.empty())
        return found->second;
    return BaseName(device.empty() ? record.Source : device);
}

// The disk's folder in sysfs (the whole disk for a partition), or "".
std::string SysfsDiskFolder(const MountRecord &record, const std::string &sysRoot)
{
    dev_t device = record.Device;
    struct stat st;
    if (record.Source.starts_with('/') && ::stat(record.Source.c_str(), &st) == 0 && S_ISBLK(st.st_mode))
        device = st.st_rdev;  // btrfs and others report an anonymous number in the table
    // Major number 0 marks an unnamed device, which has no block folder in sysfs.
    if (major(device) == 0)
        return {};
    std::string folder = RealPath(sysRoot + "/dev/block/" + std::to_string(major(device)) + ":"
                                  + std::to_string(minor(device)));
    // /sys/dev/block/8:1 resolves to .../block/sda/sda1, which has a "partition" file; its parent,
    // .../block/sda, is the whole disk.
    if (!folder.empty() && FileExists(folder + "/partition"))
        folder = folder.substr(0, folder.find_last_of('/'));
    return folder;
}

DriveTypeCode DriveTypeOf(const MountRecord &record, const std::string &sysRoot)
{
    // The order of checks matters: an optical file system wins over everything, network over
    // pseudo, and only the remaining mounts reach sysfs.
    if (record.Type == "iso9660" || record.Type == "udf")
        return dtOptical;
    if (record.Network)
        return dtRemote;
    if (record.Pseudo)
        return dtRamDisk;
    const std::string disk = SysfsDiskFolder(record, sysRoot);
    if (disk.empty())
        return dtFixed;
    // Names such as sr0 are optical drives.
    if (BaseName(disk).starts_with("sr"))
        return dtOptical;
    // Many USB disks do not set the removable flag, yet the user unplugs them all the same.
    if (ReadFirstLine(disk + "/removable") == "1" || disk.find("/usb") != std::string::npos)
        return dtRemovable;
    return dtFixed;
}

std::string HomeFolderOf(const VolumeSources &sources)
{
    // The configured folder comes first, then $HOME, then the password database; trailing slashes
    // are cut but "/" stays, so "/home/u//" gives "/home/u".
    std::string home = sources.HomeFolder;
    if (home.empty()) {
        if (const char *env = std::getenv("HOME"); env && *env)
            home = env;
        else if (const passwd *user = ::getpwuid(::getuid()); user && user->pw_dir)
            home = user->pw_dir;
    }
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return home;
}

// The mount holding path: the one with the longest mount point above it.
const MountRecord *VolumeHolding(const std::vector<MountRecord> &records, const std::string &path)
{
    const MountRecord *best = nullptr;
    for (const MountRecord &record : records) {
        const std::string &t = record.Target;
        // The "/" test after starts_with keeps /home from holding /homework, and path is then
        // longer than t, so the index is in range; with mounts "/" and "/home", the path "/home/u"
        // picks "/home".
        const bool holds = t == "/" || path == t || (path.starts_with(t) && path[t.size()] == '/');
        if (holds && (!best || t.size() >= best->Target.size()))
            best = &record;
    }
    return best;
}

bool IsBrowsable(MediaStatusCode status)
{
    return status == msReadable || status == msEmpty;
}

}  // namespace

MediaStatusCode DriveMediaStatus(const std::string &root)
{
    // The listed errors mean there is no medium or no folder to reach (not ready); any other
    // failure, such as EACCES, counts as failed.
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        switch (errno) {
        case ENOENT: case ENOTDIR: case ENOMEDIUM: case ENODEV: case ENXIO: case ENOTCONN: case ESTALE:
            return msNotReady;
        default:
            return msFailed;
        }
    }
    DIR *dir = ::fdopendir(fd);
    // On success fdopendir takes over fd and closedir below closes it; only on failure is it
    // closed by hand.
    if (!dir) {
        ::close(fd);
        return msFailed;
    }
    MediaStatusCode status = msEmpty;
    // errno is cleared so that a readdir that returns null on an error can be told from the end of
    // the folder.
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            status = msReadable;
            break;
        }
    }
    // A read error before any entry is seen makes the status failed rather than empty.
    if (status == msEmpty && errno != 0)
        status = msFailed;
    ::closedir(dir);
    return status;
}

void FillDriveTable(DriveTable &table, const VolumeSources &sources)
{
    // The table is cleared first, so each call rebuilds every entry.
    table.clear();
    const std::vector<MountRecord> records = ReadMountTable(sources.MountTable);
    const std::map<std::string, std::string> labels = ReadLabels(sources.LabelFolder);

    auto add = [&](const std::string &mark, const std::string &folder, const MountRecord *volume) {
        tWindowDriveParameter drive;
        drive.Mark = mark;
        // Root paths end in "/": "/media/usb" becomes "/media/usb/", while "/" stays as it is.
        drive.RootPath = folder == "/" ? folder : folder + "/";
        if (volume) {
            drive.Label = VolumeLabel(*volume, labels);
            drive.Source = volume->Source;
            drive.FileSystemType = volume->Type;
            drive.DeviceId = volume->Device;
            drive.DriveType = DriveTypeOf(*volume, sources.SysRoot);
        }
        // Home and "/" are always offered, whatever holds them (an overlay, a tmpfs).
        if ((mark == HomeMark || mark == RootMark) && !IsListedDriveType(drive.DriveType))
            drive.DriveType = dtFixed;
        // Unlisted types and folders that are neither readable nor empty are left out; DriveNumber
        // is the position in the table, so the numbers have no gaps.
        if (!IsListedDriveType(drive.DriveType))
            return;
        drive.MediaStatus = DriveMediaStatus(folder);
        if (!IsBrowsable(drive.MediaStatus))
            return;
        drive.Caption = DriveCaption(drive.Mark, drive.Label);
        drive.DriveNumber = int(table.size());
        table.push_back(std::move(drive));
    };

    const std::string home = HomeFolderOf(sources);
    // Home is offered only when it is an existing folder, and first, with the data of the mount
    // that holds it.
    if (!home.empty() && IsFolder(home))
        add(HomeMark, home, VolumeHolding(records, home));
    const MountRecord *root = nullptr;
    // After ReadMountTable there is at most one record at "/"; "/" is added even without one, and
    // then it has no volume data.
    for (const MountRecord &record : records) {
        if (record.Target == "/")
            root = &record;
    }
    add(RootMark, "/", root);
    for (const MountRecord &record : records) {
        // Other mounts follow in table order, skipping pseudo mounts and mount points that are not
        // folders.
        if (record.Target != "/" && !record.Pseudo && IsFolder(record.Target))
            add(record.Target, record.Target, &record);
    }
}

DriveChanges DetectDriveChange(DriveTable &table, const VolumeSources &sources)
{
    DriveTable fresh;
    // The fresh table is compared with the old one before it replaces it, so the caller's table
    // ends equal to the fresh one.
    FillDriveTable(fresh, sources);
    DriveChanges changes = CompareDriveTables(table, fresh);
    table = std::move(fresh);
    return changes;
}

}  // namespace quillet
