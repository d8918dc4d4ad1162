/*
 * Lists the subfolders of a folder and splits file names into stem and extension, using POSIX
 * calls. OpenFolder and IsFolderEntry feed IsListableFolder, which both HasSubfolders and
 * ListSubfolders use, so one rule decides what counts as a subfolder. ListSubfolders reads one
 * folder, optionally asks HasSubfolders of each subfolder found, then sorts the result by name.
 * SplitWithDot serves both SplitNameExt and SplitNameExtView.
 */
#include "core/FileListing.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/NameOrder.h"

namespace quillet {

namespace {

// Lets unique_ptr release a DIR through closedir, which also closes its descriptor.
struct DirCloser {
    void operator()(DIR *dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// Opens a folder (or the folder a link leads to) for enumeration.
DirHandle OpenFolder(const char *path)
{
    // O_DIRECTORY makes open fail for anything but a folder, and O_NONBLOCK keeps it from waiting
    // on a special file.
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    DIR *dir = ::fdopendir(fd);
    // On success fdopendir takes over fd and closedir closes it; only on failure must it be closed
    // here.
    if (!dir)
        ::close(fd);
    return DirHandle(dir);
}

bool IsFolderEntry(int dirFd, const dirent &entry)
{
    if (entry.d_type == DT_DIR)
        return true;
    // A link or an unknown type needs fstatat, which follows links (flags 0): a link to a folder
    // counts, a broken link does not.
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat st;
    return ::fstatat(dirFd, entry.d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string WithTrailingSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    return folder;
}

bool IsListableFolder(int dirFd, const dirent &entry)
{
    const char *name = entry.d_name;
    // Skips every name starting with '.' (so . and .. too) or with '?'.
    return name[0] != '.' && name[0] != '?' && IsFolderEntry(dirFd, entry);
}

bool HasSubfolders(const std::string &folder)
{
    DirHandle dir = OpenFolder(folder.c_str());
    if (!dir)
        return false;
    int fd = ::dirfd(dir.get());
    while (dirent *entry = ::readdir(dir.get())) {
        if (IsListableFolder(fd, *entry))
            return true;
    }
    return false;
}

void ListSubfolders(const std::string &folder, SubfolderList &list, bool withFlags,
                    const std::function<bool()> &stop)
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
    // Only every 64th entry calls stop; with no stop function nothing is checked.
    auto stopped = [&] { return stop && ++seen % StopEvery == 0 && stop(); };
    while (dirent *entry = ::readdir(dir.get())) {
        // On a stop, list stays as cleared above: empty, never partial.
        if (stopped())
            return;
        if (IsListableFolder(fd, *entry))
            found.push_back(Subfolder{entry->d_name, false});
    }
    // Closes this folder before HasSubfolders opens each subfolder in turn.
    dir.reset();
    if (withFlags) {
        for (Subfolder &sub : found) {
            if (stop && stop())
                return;
            sub.HasSubfolders = HasSubfolders(prefix + sub.Name);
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
    // A path ending in '/' has an empty file name, so no dot is searched. Example: "a/b.tar.gz"
    // gives "b.tar" and ".gz"; ".rc" gives "" and ".rc".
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

// The returned views point into path, so they are valid only while its bytes are.
NameExtView SplitNameExtView(std::string_view path)
{
    NameExtView parts = SplitWithDot(path);
    if (!parts.Ext.empty())
        parts.Ext.remove_prefix(1);
    return parts;
}

bool CanWriteFile(const std::string &path)
{
    struct stat st;
    // A path that does not exist counts as writable; any other stat failure falls through to the
    // open test.
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT)
        return true;
    // Without O_CREAT or O_TRUNC this open only tests: it neither creates nor empties the file.
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

}  // namespace quillet
