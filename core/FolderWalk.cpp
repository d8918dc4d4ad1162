/*
 * Walks a folder tree depth first in one loop over a stack of levels, reporting each folder and
 * each file entry to a visitor. Run opens the start, then repeatedly takes the innermost level's
 * next entry, either from its directory stream or, once parked, from its saved entry list. A
 * folder entry goes to Descend, which pushes a level; an exhausted level goes to Climb, which pops
 * it. To keep at most limit_ folders open, ParkOutermost reads the outermost open level to its end
 * and closes it, and Climb later reopens such a parent; open_ must follow every open and close.
 */
#include "core/FolderWalk.h"

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "core/text/AsciiCase.h"

namespace quillet {

namespace {

constexpr int FolderOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK;

// True only for "." and ".."; names such as ".x" or "..x" give false.
bool IsSelfOrParent(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

DIR *AsDir(void *stream) { return static_cast<DIR *>(stream); }

// EMFILE is the process's descriptor limit and ENFILE the system's; both mean the open failed for
// want of a descriptor, not because of the path.
bool OutOfDescriptors(int error) { return error == EMFILE || error == ENFILE; }

}  // namespace

bool IsPseudoFileSystemType(long type)
{
    // Casting a negative long to unsigned long sign-extends it; the mask keeps the low 32 bits, so
    // a value such as 0xcafe4a11 read as a negative number still matches its case.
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

// Splits at each ";". A segment where semi is 0 is empty and dropped, and the last segment has no
// ";", so substr(0, npos) takes the rest: "ico;;bmp" gives ICO and BMP.
ExtensionMasks::ExtensionMasks(std::string_view masks)
{
    while (!masks.empty()) {
        const size_t semi = masks.find(';');
        if (semi != 0)
            entries_.push_back(AsciiUpperCopy(masks.substr(0, semi)));
        if (semi == std::string_view::npos)
            break;
        masks.remove_prefix(semi + 1);
    }
}

bool ExtensionMasks::Match(std::string_view name) const
{
    const size_t dot = name.rfind('.');
    // A name with no dot, or ending in one ("a."), matches nothing; "x.tar.ico" is tested by "ico"
    // only.
    if (dot == std::string_view::npos || dot + 1 == name.size())
        return false;
    const std::string_view ext = name.substr(dot + 1);
    for (const std::string &entry : entries_) {
        if (EqualsIgnoringAsciiCase(ext, entry))
            return true;
    }
    return false;
}

FolderWalk::FolderWalk(FolderWalkRules rules, std::string_view masks) : rules_(rules), masks_(masks) {}

FolderWalk::~FolderWalk() { CloseAll(); }

// closedir also closes the descriptor that fdopendir took over; a level with only a descriptor (a
// parent reopened by Climb) needs close.
void FolderWalk::CloseAll()
{
    for (Level &level : levels_) {
        if (level.Stream)
            ::closedir(AsDir(level.Stream));
        else if (level.Fd >= 0)
            ::close(level.Fd);
    }
    levels_.clear();
    open_ = 0;
}

std::string FolderWalk::RelativeFolder() const
{
    std::string path;
    // Level 0 has an empty Name and is skipped: the levels start, A, B give "A/B/".
    for (std::size_t i = 1; i < levels_.size(); ++i)
        path.append(levels_[i].Name).push_back('/');
    return path;
}

// Opening "/" yields the lowest free number, for example 7; with a soft limit of 1024 that gives
// 1017. A failed open gives 0, and an unknown or unlimited limit gives SIZE_MAX.
std::size_t SpareDescriptors()
{
    struct rlimit limit;
    // The kernel hands out the lowest free number.
    const int lowestFree = ::open("/", O_PATH | O_CLOEXEC);
    if (lowestFree < 0)
        return 0;
    ::close(lowestFree);
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::size_t(-1);
    return limit.rlim_cur > rlim_t(lowestFree) ? std::size_t(limit.rlim_cur - rlim_t(lowestFree)) : 0;
}

// How many folders a walk may keep open: half of the spare descriptors, at most
// MaxOpenFolders, at least one.
static std::size_t FolderLimit(std::size_t most)
{
    // With 1017 spare, 508 is capped to most (16); with 5 spare it is 2; with 0 or 1 spare it
    // stays 1.
    return std::max<std::size_t>(1, std::min<std::size_t>(most, SpareDescriptors() / 2));
}

bool FolderWalk::Run(const std::string &folder, FolderVisitor &visitor)
{
    // This makes a FolderWalk reusable for another Run.
    CloseAll();
    start_ = folder;
    limit_ = FolderLimit(MaxOpenFolders);
    // The root level is pushed before the open, so Depth and RelativeFolder can answer during
    // Folder even when the start fails.
    levels_.emplace_back();
    Level &root = levels_.back();
    // There is no O_NOFOLLOW here, so a link given as the starting folder is followed.
    const int fd = ::open(folder.c_str(), FolderOpenFlags);
    struct stat st;
    DIR *dir = nullptr;
    if (fd >= 0 && ::fstat(fd, &st) == 0)
        dir = ::fdopendir(fd);
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        visitor.Folder(*this, false);
        CloseAll();
        // An unreadable start still reports Folder(false) and returns true, because the visitor
        // did not stop it.
        return true;
    }
    root.Stream = dir;
    root.Fd = fd;
    root.Device = st.st_dev;
    root.Inode = st.st_ino;
    open_ = 1;
    visitor.Folder(*this, true);

    bool stopped = false;
    while (!levels_.empty()) {
        if (visitor.Stopped()) {
            stopped = true;
            break;
        }
        // This is taken anew each turn because Descend and Climb push and pop levels_, which can
        // move its elements.
        Level &level = levels_.back();
        const char *name;
        unsigned char type;
        if (!NextEntry(level, name, type)) {
            Climb();
            continue;
        }
        // This is -1 when this level was parked and Climb could not reopen it: then fstatat and
        // Descend's openat fail, and files go out with FolderFd -1.
        const int dirFd = level.Fd;
        struct stat status;
        const struct stat *known = nullptr;
        if (type == DT_UNKNOWN) {
            // Some file systems leave the type out; ask without following a link.
            if (::fstatat(dirFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            // Sockets, devices and FIFOs all become DT_FIFO: neither folder nor regular, so they
            // are reported but never marked for opening.
            type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISLNK(status.st_mode) ? DT_LNK
                                                   : S_ISREG(status.st_mode) ? DT_REG
                                                                             : DT_FIFO;
            if (type == DT_REG)
                known = &status;
        }
        if (type == DT_DIR) {
            // A non-recursive walk skips folders without any Folder call.
            if (rules_.Recurse && (name[0] != '.' || rules_.EnterHiddenFolders))
                Descend(name, visitor);
            continue;
        }
        // Non-folder entries beginning with "." are dropped without a File call.
        if (name[0] == '.')
            continue;
        bool regular = type == DT_REG;
        if (type == DT_LNK) {
            // A link to a folder is a folder, never followed; a link to a regular file is
            // that file; anything else behind a link is never opened.
            const bool resolved = ::fstatat(dirFd, name, &status, 0) == 0;
            // Following the link: a link to a folder is skipped entirely, and a dangling link
            // fails to resolve and is reported as not regular.
            if (resolved && S_ISDIR(status.st_mode))
                continue;
            regular = resolved && S_ISREG(status.st_mode);
            if (regular)
                known = &status;
        }
        WalkedFile file;
        file.FolderFd = dirFd;
        file.Name = name;
        file.Regular = regular;
        file.Matches = masks_.Match(name);
        // This points at the local status, so it is valid only during the File call.
        file.Stat = known;
        visitor.File(*this, file);
    }
    CloseAll();
    return !stopped;
}

// For a parked level, entries "ab" then "c" are stored as [t1 a b 0 t2 c 0], and RestAt moves 0,
// 4, 7, where 7 is the end.
bool FolderWalk::NextEntry(Level &level, const char *&name, unsigned char &type)
{
    if (level.Parked) {
        if (level.RestAt >= level.Rest.size())
            return false;
        type = static_cast<unsigned char>(level.Rest[level.RestAt]);
        name = level.Rest.c_str() + level.RestAt + 1;
        level.RestAt += 1 + std::char_traits<char>::length(name) + 1;
        return true;
    }
    if (!level.Stream)
        return false;
    while (const dirent *entry = ::readdir(AsDir(level.Stream))) {
        if (IsSelfOrParent(entry->d_name))
            continue;
        // This points into the stream's buffer until the next readdir; ParkOutermost never parks
        // the innermost level, so it stays valid through the entry's handling.
        name = entry->d_name;
        type = entry->d_type;
        return true;
    }
    return false;
}

// First, outer levels are parked until fewer than limit_ are open, so opening the child keeps
// open_ at most limit_.
void FolderWalk::Descend(const char *name, FolderVisitor &visitor)
{
    // The parent stays open (it is the innermost level); room is made further out.
    while (open_ >= limit_ && ParkOutermost()) {
    }
    const Level &parent = levels_.back();
    // The parent's fields are copied out because push_back below can move levels_.
    const int parentFd = parent.Fd;
    const dev_t parentDevice = parent.Device;
    // O_NOFOLLOW makes the open fail if the name is now a link, so a link is never followed into a
    // folder.
    int fd = ::openat(parentFd, name, FolderOpenFlags | O_NOFOLLOW);
    if (fd < 0 && OutOfDescriptors(errno)) {
        // Fewer descriptors than thought: keep two spare from now on, one for a file's
        // probe, one for a climb.
        limit_ = std::max<std::size_t>(1, open_ > 2 ? open_ - 2 : 1);
        // Each park frees one descriptor, so the open is retried until it succeeds, fails for
        // another reason, or nothing more can be parked.
        while (fd < 0 && OutOfDescriptors(errno) && ParkOutermost())
            fd = ::openat(parentFd, name, FolderOpenFlags | O_NOFOLLOW);
        while (open_ >= limit_ && ParkOutermost()) {
        }
    }
    struct stat st;
    DIR *dir = nullptr;
    if (fd >= 0) {
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            fd = -1;
        } else if (st.st_dev != parentDevice) {
            // Another file system below the walk: entered unless it is a kernel pseudo one.
            struct statfs fs;
            // statfs is needed only where a mount is crossed; a pseudo file system is skipped with
            // no Folder call.
            if (::fstatfs(fd, &fs) == 0 && IsPseudoFileSystemType(long(fs.f_type))) {
                ::close(fd);
                return;
            }
        }
    }
    if (fd >= 0) {
        dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            fd = -1;
        }
    }
    // The level is pushed even when unreadable, so RelativeFolder names it during Folder(false).
    Level child;
    child.Name = name;
    if (dir) {
        child.Stream = dir;
        child.Fd = fd;
        child.Device = st.st_dev;
        child.Inode = st.st_ino;
    }
    levels_.push_back(std::move(child));
    if (!dir) {
        // Counted as a folder, with nothing in it; the parent goes on.
        visitor.Folder(*this, false);
        levels_.pop_back();
        return;
    }
    ++open_;
    visitor.Folder(*this, true);
}

bool FolderWalk::ParkOutermost()
{
    if (open_ <= 1)
        return false;
    // The open levels are the innermost open_ ones: with 5 levels and 3 open, the outermost open
    // one is index 2.
    Level &level = levels_[levels_.size() - open_];
    // A parent reopened by Climb already has its entries and RestAt in Rest, so only its
    // descriptor is closed.
    if (level.Parked) {
        // Reopened on the way back up: its entries are still in Rest.
        ::close(level.Fd);
    } else {
        DIR *dir = AsDir(level.Stream);
        while (const dirent *entry = ::readdir(dir)) {
            const char *name = entry->d_name;
            if (IsSelfOrParent(name))
                continue;
            // The rest of the stream is stored in the form NextEntry reads, so the stream itself
            // is no longer needed.
            level.Rest.push_back(char(entry->d_type));
            level.Rest.append(name).push_back('\0');
        }
        ::closedir(dir);
        level.Stream = nullptr;
        level.Parked = true;
        level.RestAt = 0;
    }
    // Fd -1 tells Climb that this parent must be reopened.
    level.Fd = -1;
    --open_;
    return true;
}

void FolderWalk::Climb()
{
    Level &done = levels_.back();
    // The parent is closed when it was parked, or when an earlier reopen failed.
    const bool reopenParent = levels_.size() > 1 && levels_[levels_.size() - 2].Fd < 0;
    int parentFd = -1;
    // Reopening through ".." needs the finished folder still open; a match of device and inode
    // with the parent's stored ones proves it is the same folder.
    if (reopenParent && done.Fd >= 0) {
        // The parent was parked on the way down: reopen it through "..", which is its
        // own unless someone moved this folder meanwhile.
        const Level &parent = levels_[levels_.size() - 2];
        parentFd = ::openat(done.Fd, "..", FolderOpenFlags);
        struct stat st;
        if (parentFd >= 0 &&
            (::fstat(parentFd, &st) != 0 || st.st_dev != parent.Device || st.st_ino != parent.Inode)) {
            ::close(parentFd);
            parentFd = -1;
        }
    }
    if (done.Stream)
        ::closedir(AsDir(done.Stream));
    else if (done.Fd >= 0)
        ::close(done.Fd);
    // Only a level holding a descriptor was counted in open_.
    if (done.Fd >= 0)
        --open_;
    levels_.pop_back();
    if (reopenParent) {
        // Otherwise by its chain of names from the starting folder.
        if (parentFd < 0)
            parentFd = ReopenByChain(levels_.size() - 1);
        // If both ways fail, the parent keeps Fd -1 and its entries still come from Rest.
        if (parentFd >= 0) {
            levels_.back().Fd = parentFd;
            ++open_;
        }
    }
}

// Opens the start, then each deeper level's Name with O_NOFOLLOW, checking device and inode at
// every step; index 2 passes through levels 0, 1 and 2. Any mismatch or failed open gives -1.
int FolderWalk::ReopenByChain(std::size_t index) const
{
    int fd = ::open(start_.c_str(), FolderOpenFlags);
    for (std::size_t i = 0; fd >= 0; ++i) {
        struct stat st;
        if (::fstat(fd, &st) != 0 || st.st_dev != levels_[i].Device || st.st_ino != levels_[i].Inode) {
            ::close(fd);
            return -1;
        }
        if (i == index)
            return fd;
        const int next = ::openat(fd, levels_[i + 1].Name.c_str(), FolderOpenFlags | O_NOFOLLOW);
        ::close(fd);
        fd = next;
    }
    return -1;
}

}  // namespace quillet
