#include "core/stats/FolderScan.h"

#include <algorithm>
#include <memory>
#include <numeric>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <QElapsedTimer>

#include "core/FileListing.h"
#include "core/ImageProbe.h"
#include "core/NameOrder.h"

namespace quillet {

namespace {

struct DirCloser {
    void operator()(DIR *dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// Opens a folder relative to an open parent without following a link.
DirHandle OpenChild(int parentFd, const char *name)
{
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return nullptr;
    DIR *dir = ::fdopendir(fd);
    if (!dir)
        ::close(fd);
    return DirHandle(dir);
}

bool IsSelfOrParent(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

std::vector<std::string> UpperMasks(std::string_view masks)
{
    std::vector<std::string> result;
    while (!masks.empty()) {
        const size_t semi = masks.find(';');
        std::string entry(masks.substr(0, semi));
        for (char &c : entry) {
            if (c >= 'a' && c <= 'z')
                c = char(c - ('a' - 'A'));
        }
        if (!entry.empty())
            result.push_back(std::move(entry));
        if (semi == std::string_view::npos)
            break;
        masks.remove_prefix(semi + 1);
    }
    return result;
}

bool ExtensionMatches(std::string_view name, const std::vector<std::string> &masks)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == name.size())
        return false;
    const std::string_view ext = name.substr(dot + 1);
    for (const std::string &mask : masks) {
        if (mask.size() != ext.size())
            continue;
        bool equal = true;
        for (size_t i = 0; i < ext.size() && equal; ++i) {
            char c = ext[i];
            if (c >= 'a' && c <= 'z')
                c = char(c - ('a' - 'A'));
            equal = c == mask[i];
        }
        if (equal)
            return true;
    }
    return false;
}

class TreeScan {
public:
    TreeScan(std::string_view masks, ScanResults &results, ScanStep &step)
        : masks_(UpperMasks(masks)), results_(results), step_(step)
    {
    }

    // relative: the folder's path below the scanned folder, with trailing "/" (empty for
    // the scanned folder itself).
    void Scan(DIR *dir, const std::string &relative)
    {
        ++results_.ScanFolders;
        // Each folder is entered once (no links are followed), so its row is its own.
        const size_t rowIndex = results_.FolderRows.size();
        results_.FolderRows.push_back(FolderRow{relative.empty() ? std::string("..") : "../" + relative});
        if (!dir)
            return;
        const int dirFd = ::dirfd(dir);
        struct stat self;
        const dev_t device = ::fstat(dirFd, &self) == 0 ? self.st_dev : 0;
        while (!step_.Stopped()) {
            const dirent *entry = ::readdir(dir);
            if (!entry)
                break;
            const char *name = entry->d_name;
            if (IsSelfOrParent(name))
                continue;
            unsigned char type = entry->d_type;
            if (type == DT_UNKNOWN) {
                // Some file systems leave the type out; ask without following a link.
                struct stat st;
                if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : S_ISREG(st.st_mode) ? DT_REG : DT_FIFO;
            }
            if (type == DT_DIR) {
                step_.Folder();
                Descend(dirFd, name, relative, device);
                continue;
            }
            if (type == DT_LNK) {
                // A link to a folder is a folder that the scan does not follow.
                struct stat st;
                if (::fstatat(dirFd, name, &st, 0) == 0 && S_ISDIR(st.st_mode))
                    continue;
            }
            if (name[0] == '.')
                continue;
            ++results_.ScanFiles;
            step_.File();
            if (type != DT_REG && type != DT_LNK)
                continue;  // FIFOs, sockets, devices: files, but never opened
            if (!ExtensionMatches(name, masks_))
                continue;
            ImageSize size;
            const ImageKind kind = ProbeImageSizeAt(dirFd, name, size);
            const ImageGroup group = KindToGroup(kind);
            const SizeClass sizeClass = SizeToClass(size);
            ++results_.ScanSizeClassCounts[sizeClass];
            ++results_.ScanGroupCounts[group];
            if (size.Unreadable)
                ++results_.ReadErrors;
            if (group != igNone) {
                ++results_.ScanFound;
                step_.Found();
                FolderRow &row = results_.FolderRows[rowIndex];
                row.Groups |= std::uint16_t(1u << group);
                ++row.Images;
            }
        }
    }

private:
    void Descend(int parentFd, const char *name, const std::string &relative, dev_t parentDevice)
    {
        DirHandle child = OpenChild(parentFd, name);
        if (child && !MayEnter(::dirfd(child.get()), parentDevice))
            return;
        Scan(child.get(), relative + name + '/');
    }

    // A folder on another device is entered unless it is a kernel pseudo file system.
    static bool MayEnter(int fd, dev_t parentDevice)
    {
        struct stat st;
        if (::fstat(fd, &st) != 0)
            return false;
        if (st.st_dev == parentDevice)
            return true;
        struct statfs fs;
        return ::fstatfs(fd, &fs) != 0 || !IsPseudoFileSystemType(long(fs.f_type));
    }

    std::vector<std::string> masks_;
    ScanResults &results_;
    ScanStep &step_;
};

}  // namespace

std::uint64_t ScanResults::Images() const
{
    return std::accumulate(ScanGroupCounts.begin() + 1, ScanGroupCounts.end(), std::uint64_t(0));
}

void ScanFolder(const std::string &folder, std::string_view masks, ScanResults &results, ScanStep *step)
{
    results = ScanResults{};
    results.ScannedFolder = WithTrailingSlash(folder);
    ScanStep noStep;
    ScanStep &steps = step ? *step : noStep;
    QElapsedTimer clock;
    clock.start();
    {
        const int fd = ::open(results.ScannedFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
        DIR *dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
        if (fd >= 0 && !dir)
            ::close(fd);
        DirHandle handle(dir);
        TreeScan(masks, results, steps).Scan(dir, std::string());
    }
    results.ScanTime = std::uint64_t(clock.elapsed());
    results.Stopped = steps.Stopped();
    SortFolderRows(results.FolderRows);
}

void SortFolderRows(FolderRowList &rows)
{
    SortByName(rows, [](const FolderRow &row) -> const std::string & { return row.Key; });
}

std::string TargetFolder(const std::string &scannedFolder, const std::string &key)
{
    std::string target = WithTrailingSlash(scannedFolder);
    if (key.size() > 3 && key.compare(0, 3, "../") == 0)
        target.append(key, 3);
    return target;
}

}  // namespace quillet
