#include "core/io/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/io/RegularFile.h"

namespace quillet {

namespace {

constexpr char TemporaryPrefix[] = ".quillet-save-";

// The file that a save to path replaces: path itself, or for a symbolic link the file
// it finally leads to. Sets exists and info for an existing target.
struct Target {
    std::string Path;
    bool Exists = false;
    struct stat Info {};
};

AtomicWriteResult ResolveTarget(const std::string &path, Target &target)
{
    AtomicWriteResult result;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            target.Path = path;
            return result;
        }
        result.Error = errno;
        return result;
    }
    target.Path = path;
    if (S_ISLNK(st.st_mode)) {
        const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
        if (!resolved || ::stat(resolved.get(), &st) != 0) {
            // A link to nothing (or into a loop): where it leads is no file of ours to make.
            result.NotRegular = true;
            return result;
        }
        target.Path = resolved.get();
    }
    if (!S_ISREG(st.st_mode)) {
        result.NotRegular = true;
        return result;
    }
    target.Exists = true;
    target.Info = st;
    return result;
}

std::string FolderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int CreateTemporaryFile(int dirFd, unsigned mode, const char *prefix, std::string &name)
{
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
        name = std::string(prefix) + suffix;
        const int fd = ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode_t(mode));
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

TemporaryFileRemover::~TemporaryFileRemover()
{
    if (!kept_)
        ::unlinkat(dirFd_, name_.c_str(), 0);
}

std::string AtomicWriteResult::Message() const
{
    if (NotRegular)
        return "not a regular file";
    return Error == 0 ? std::string() : std::string(std::strerror(Error));
}

AtomicWriteResult WriteFileAtomically(const std::string &path, std::string_view bytes, unsigned newFileMode)
{
    Target target;
    AtomicWriteResult result = ResolveTarget(path, target);
    if (!result.ok())
        return result;
    const auto failed = [&result] {
        result.Error = errno != 0 ? errno : EIO;
        return result;
    };

    const FileDescriptor folder(::open(FolderOf(target.Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return failed();
    std::string temporary;
    FileDescriptor out(CreateTemporaryFile(folder.get(), newFileMode & 0777, TemporaryPrefix, temporary));
    if (!out.valid())
        return failed();
    TemporaryFileRemover removeTemporary(folder.get(), temporary);

    if (target.Exists) {
        // The replacement looks like what it replaces: the same permission bits (never
        // set-user-ID and the like) and, when root saves a user's file, the same owner.
        // Best effort: file systems without owners or modes (FAT) refuse, and the
        // contents matter more.
        if (::geteuid() == 0 && (target.Info.st_uid != 0 || target.Info.st_gid != 0))
            (void)::fchown(out.get(), target.Info.st_uid, target.Info.st_gid);
        (void)::fchmod(out.get(), target.Info.st_mode & 0777);
    }
    if (!WriteFully(out.get(), bytes.data(), bytes.size()))
        return failed();
    if (::fsync(out.get()) != 0)
        return failed();
    if (::close(out.release()) != 0)
        return failed();
    if (::renameat(folder.get(), temporary.c_str(), folder.get(), NameOf(target.Path).c_str()) != 0)
        return failed();
    removeTemporary.Keep();
    // The rename itself reaches the disk only with the folder; file systems that cannot
    // flush a folder say EINVAL, which leaves nothing to do.
    if (::fsync(folder.get()) != 0 && errno != EINVAL)
        return failed();
    return result;
}

int AppendToFile(const std::string &path, std::string_view bytes)
{
    // Non-blocking, so that a FIFO in the log's place cannot hold the program up; what
    // is not a regular file is never written.
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (!file.valid())
        return errno;
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return errno;
    if (!S_ISREG(info.st_mode))
        return EINVAL;
    if (!WriteFully(file.get(), bytes.data(), bytes.size())) {
        const int error = errno != 0 ? errno : EIO;
        (void)::ftruncate(file.get(), info.st_size);  // no half line left behind
        return error;
    }
    if (::fsync(file.get()) != 0)
        return errno;
    if (::close(file.release()) != 0)
        return errno;
    return 0;
}

}  // namespace quillet
