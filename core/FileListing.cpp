#include "core/FileListing.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "core/FolderWalk.h"
#include "core/NameOrder.h"

namespace quillet {

namespace {

struct DirCloser {
    void operator()(DIR *dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// Opens a folder (or the folder a link leads to) for enumeration.
DirHandle OpenFolder(const char *path)
{
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    DIR *dir = ::fdopendir(fd);
    if (!dir)
        ::close(fd);
    return DirHandle(dir);
}

// The attribute bits of one entry that the caller may exclude; computed only as far as
// the exclude mask asks, since each costs a system call.
std::uint32_t EntryAttributes(int dirFd, const char *name, const struct stat &st, std::uint32_t wanted)
{
    std::uint32_t attributes = 0;
    if (name[0] == '.')
        attributes |= faHidden;
    if (S_ISDIR(st.st_mode))
        attributes |= faDirectory;
    else if (!S_ISREG(st.st_mode))
        attributes |= faSysFile;
    if ((wanted & faReadOnly) && ::faccessat(dirFd, name, W_OK, AT_EACCESS) != 0)
        attributes |= faReadOnly;
    return attributes;
}

class ListingVisitor : public FolderVisitor {
public:
    ListingVisitor(const std::string &folder, FileList &list, ListedValue value, std::uint32_t exclude,
                   ListFilesCounters &counters)
        : folder_(folder), list_(list), value_(value), exclude_(exclude), counters_(counters)
    {
    }

    void Folder(const FolderWalk &walk, bool) override
    {
        ++counters_.FoldersVisited;  // also one that cannot be enumerated
        folderOfDepth_.resize(walk.Depth() + 1);
        folderOfDepth_.back() = NoFolder;
    }

    void File(const FolderWalk &walk, const WalkedFile &file) override
    {
        ++counters_.FilesSeen;
        if (!file.Matches || !file.Regular)
            return;
        struct stat st;
        const struct stat *status = file.Stat;
        if (!status && (exclude_ || value_ != ListedValue::Nothing)) {
            if (::fstatat(file.FolderFd, file.Name, &st, 0) != 0 || !S_ISREG(st.st_mode))
                return;
            status = &st;
        }
        if (exclude_ && (EntryAttributes(file.FolderFd, file.Name, *status, exclude_) & exclude_ & 0xFF))
            return;
        std::uint64_t stored = 0;
        if (value_ != ListedValue::Nothing) {
            counters_.TotalSize += std::uint64_t(status->st_size);
            stored = value_ == ListedValue::Size ? std::uint64_t(status->st_size) : DosDateTime(status->st_mtim.tv_sec);
        }
        std::uint32_t &folder = folderOfDepth_[walk.Depth()];
        if (folder == NoFolder) {
            folder = std::uint32_t(list_.Folders.size());
            list_.Folders.push_back(folder_ + walk.RelativeFolder());
        }
        list_.Files.push_back(ListedFile{file.Name, folder, stored});
    }

private:
    static constexpr std::uint32_t NoFolder = ~std::uint32_t(0);

    const std::string &folder_;
    FileList &list_;
    ListedValue value_;
    std::uint32_t exclude_;
    ListFilesCounters &counters_;
    std::vector<std::uint32_t> folderOfDepth_;  // index into list_.Folders, per open level
};

bool IsFolderEntry(int dirFd, const dirent &entry)
{
    if (entry.d_type == DT_DIR)
        return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat st;
    return ::fstatat(dirFd, entry.d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool IsPseudoFileSystemType(long type)
{
    switch (static_cast<unsigned long>(type) & 0xFFFFFFFFul) {
    case 0x9fa0:      // proc
    case 0x62656572:  // sysfs
    case 0x1cd1:      // devpts
    case 0x27e0eb:    // cgroup
    case 0x63677270:  // cgroup2
    case 0x64626720:  // debugfs
    case 0x74726163:  // tracefs
    case 0x73636673:  // securityfs
    case 0x6165676c:  // pstore
    case 0xcafe4a11:  // bpf
    case 0x62656570:  // configfs
    case 0x65735543:  // fusectl
    case 0x19800202:  // mqueue
    case 0x958458f6:  // hugetlbfs
    case 0x0187:      // autofs
    case 0x42494e4d:  // binfmt_misc
    case 0xde5e81e4:  // efivarfs
    case 0xf97cff8c:  // selinuxfs
    case 0x6e736673:  // nsfs
        return true;
    default:
        return false;
    }
}

std::string WithTrailingSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    return folder;
}

std::uint64_t ListFiles(const std::string &folder, FileList &list, std::string_view masks, bool recurse,
                        bool storeSize, std::uint32_t excludeAttributes, ListFilesCounters &counters)
{
    return ListFiles(folder, list, masks, recurse, storeSize ? ListedValue::Size : ListedValue::DosDateTime,
                     excludeAttributes, counters);
}

std::uint64_t ListFiles(const std::string &folder, FileList &list, std::string_view masks, bool recurse,
                        ListedValue value, std::uint32_t excludeAttributes, ListFilesCounters &counters)
{
    counters = ListFilesCounters{};
    list.clear();
    const std::string prefix = WithTrailingSlash(folder);
    ListingVisitor visitor(prefix, list, value, excludeAttributes, counters);
    FolderWalk(FolderWalkRules{recurse, false}, masks).Run(prefix, visitor);
    return counters.TotalSize;
}

bool IsListableFolder(int dirFd, const dirent &entry, std::uint32_t excludeAttributes)
{
    const char *name = entry.d_name;
    if (name[0] == '.' || name[0] == '?')
        return false;
    if (!IsFolderEntry(dirFd, entry))
        return false;
    if (excludeAttributes & faReadOnly)
        return ::faccessat(dirFd, name, W_OK, AT_EACCESS) == 0;
    return true;
}

bool HasSubfolders(const std::string &folder, std::uint32_t excludeAttributes)
{
    DirHandle dir = OpenFolder(folder.c_str());
    if (!dir)
        return false;
    int fd = ::dirfd(dir.get());
    while (dirent *entry = ::readdir(dir.get())) {
        if (IsListableFolder(fd, *entry, excludeAttributes))
            return true;
    }
    return false;
}

void ListSubfolders(const std::string &folder, SubfolderList &list, std::uint32_t excludeAttributes,
                    bool withFlags, const std::function<bool()> &stop)
{
    list.clear();
    std::string prefix = WithTrailingSlash(folder);
    DirHandle dir = OpenFolder(prefix.c_str());
    if (!dir)
        return;
    int fd = ::dirfd(dir.get());
    SubfolderList found;
    // Asked every few entries: a check costs more than reading an entry from the cache.
    constexpr unsigned StopEvery = 64;
    unsigned seen = 0;
    auto stopped = [&] { return stop && ++seen % StopEvery == 0 && stop(); };
    while (dirent *entry = ::readdir(dir.get())) {
        if (stopped())
            return;
        if (IsListableFolder(fd, *entry, excludeAttributes))
            found.push_back(Subfolder{entry->d_name, false});
    }
    dir.reset();
    if (withFlags) {
        for (Subfolder &sub : found) {
            if (stop && stop())
                return;
            sub.HasSubfolders = HasSubfolders(prefix + sub.Name, excludeAttributes);
        }
    }

    SortByName(found, [](const Subfolder &sub) -> const std::string & { return sub.Name; });
    list = std::move(found);
}

namespace {

// The file name's stem and, from its last ".", its extension with the dot (empty when it
// has none). memrchr, since the sort splits every row of a listing.
NameExtView SplitWithDot(std::string_view path)
{
    const char *data = path.data();
    const void *slash = path.empty() ? nullptr : ::memrchr(data, '/', path.size());
    const std::size_t begin = slash ? std::size_t(static_cast<const char *>(slash) - data) + 1 : 0;
    const void *dot = begin == path.size() ? nullptr : ::memrchr(data + begin, '.', path.size() - begin);
    if (!dot)
        return {path.substr(begin), {}};
    const std::size_t at = std::size_t(static_cast<const char *>(dot) - data);
    return {path.substr(begin, at - begin), path.substr(at)};
}

}  // namespace

void SplitNameExt(std::string_view path, bool keepDot, tNameExt &result)
{
    NameExtView parts = SplitWithDot(path);
    if (!keepDot && !parts.Ext.empty())
        parts.Ext.remove_prefix(1);
    result.Name = std::string(parts.Name);
    result.Ext = std::string(parts.Ext);
}

NameExtView SplitNameExtView(std::string_view path)
{
    NameExtView parts = SplitWithDot(path);
    if (!parts.Ext.empty())
        parts.Ext.remove_prefix(1);
    return parts;
}

std::string SpecialFolder(int kind, bool trailingSlash)
{
    std::string path;
    switch (kind) {
    case 0: {
        char buffer[4096];
        if (::getcwd(buffer, sizeof buffer))
            path = buffer;
        break;
    }
    case 1:
    case 5:
        path = "/";
        break;
    case 2:
        path = QFile::encodeName(QDir::tempPath()).toStdString();
        break;
    case 3:
        path = "/usr/lib";
        break;
    case 4:
        path = "/usr/bin";
        break;
    default:
        break;
    }
    return trailingSlash ? WithTrailingSlash(path) : path;
}

bool CanWriteFile(const std::string &path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT)
        return true;
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

std::uint32_t DosDateTime(std::int64_t unixSeconds)
{
    std::time_t t = std::time_t(unixSeconds);
    std::tm local{};
    if (!::localtime_r(&t, &local) || local.tm_year < 80)
        return (1u << 5 | 1u) << 16;  // 1980-01-01 00:00, the earliest the format holds
    int year = std::min(local.tm_year - 80, 127);
    std::uint32_t date = std::uint32_t(year << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    std::uint32_t time = std::uint32_t(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    return date << 16 | time;
}

}  // namespace quillet
