#include "core/io/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

static_assert(AT_FDCWD == -100, "the header's default folder descriptor");

void FileDescriptor::reset()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

namespace {

// Fails the descriptor with errno kept from the failing call (or the given error).
FileDescriptor Failed(FileDescriptor &file, int error)
{
    file.reset();
    errno = error;
    return std::move(file);
}

}  // namespace

namespace {

constexpr int ReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// path is a link (its open with O_NOFOLLOW said ELOOP). What it leads to is resolved
// with O_PATH, which opens nothing, and only a regular file is then opened, through
// /proc/self/fd, which names that very inode; without /proc, by its name again, and it
// must be the same inode. st receives the file's status.
FileDescriptor OpenThroughLink(int dirFd, const char *path, struct stat &st)
{
    FileDescriptor target(::openat(dirFd, path, O_PATH | O_CLOEXEC));
    if (!target.valid())
        return target;
    struct stat checked {};
    if (::fstat(target.get(), &checked) != 0)
        return Failed(target, errno);
    if (!S_ISREG(checked.st_mode))
        return Failed(target, S_ISDIR(checked.st_mode) ? EISDIR : EINVAL);
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", target.get());
    FileDescriptor file(::open(self, ReadFlags));
    if (!file.valid() && errno == ENOENT)
        file = FileDescriptor(::openat(dirFd, path, ReadFlags));
    if (!file.valid())
        return file;
    if (::fstat(file.get(), &st) != 0)
        return Failed(file, errno);
    if (st.st_dev != checked.st_dev || st.st_ino != checked.st_ino)
        return Failed(file, EINVAL);
    return file;
}

}  // namespace

FileDescriptor OpenRegularFile(int dirFd, const char *path, struct stat *info)
{
    // A non-blocking open alone would still open a FIFO, and so release a writer waiting
    // on it. So the final name is opened without following a link, and a link is
    // resolved before anything is opened.
    FileDescriptor file(::openat(dirFd, path, ReadFlags | O_NOFOLLOW));
    struct stat st {};
    if (!file.valid() && errno == ELOOP) {
        file = OpenThroughLink(dirFd, path, st);
        if (!file.valid())
            return file;
    } else if (!file.valid()) {
        return file;
    } else if (::fstat(file.get(), &st) != 0) {
        return Failed(file, errno);
    }
    if (!S_ISREG(st.st_mode))
        return Failed(file, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    if (info)
        *info = st;
    return file;
}

FileDescriptor OpenListedFile(int dirFd, const char *name)
{
    FileDescriptor file(::openat(dirFd, name, ReadFlags | O_NOFOLLOW));
    if (!file.valid() && errno == ELOOP) {
        struct stat st;
        return OpenThroughLink(dirFd, name, st);
    }
    return file;
}

ssize_t ReadFully(int fd, void *buffer, std::size_t count)
{
    auto *bytes = static_cast<char *>(buffer);
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got = ::read(fd, bytes + filled, count - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        filled += std::size_t(got);
    }
    return ssize_t(filled);
}

ssize_t ReadFullyAt(int fd, void *buffer, std::size_t count, std::uint64_t offset, ShortRead shortRead)
{
    constexpr std::uint64_t largestOffset = std::uint64_t(std::numeric_limits<off_t>::max());
    if (offset > largestOffset || count > largestOffset - offset)
        return 0;
    auto *bytes = static_cast<char *>(buffer);
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got = ::pread(fd, bytes + filled, count - filled, off_t(offset + filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        filled += std::size_t(got);
        if (got == 0 || (shortRead == ShortRead::IsEnd && filled < count))
            break;
    }
    return ssize_t(filled);
}

bool WriteFully(int fd, const void *buffer, std::size_t count)
{
    const auto *bytes = static_cast<const char *>(buffer);
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {  // never for a regular file
            errno = EIO;
            return false;
        }
        bytes += written;
        count -= std::size_t(written);
    }
    return true;
}

BoundedRead ReadRegularFile(const std::string &path, std::int64_t limit)
{
    BoundedRead result;
    struct stat info {};
    const FileDescriptor file = OpenRegularFile(path, &info);
    if (!file.valid()) {
        result.Error = errno;
        switch (errno) {
        case ENOENT:
        case ENOTDIR:
            result.Outcome = BoundedRead::Missing;
            break;
        case EISDIR:
        case EINVAL:
        case ENXIO:  // a socket, or a device without its driver
            result.Outcome = BoundedRead::NotRegular;
            break;
        default:
            result.Outcome = BoundedRead::Failed;
            break;
        }
        return result;
    }
    if (info.st_size > limit) {
        result.Outcome = BoundedRead::TooLarge;
        return result;
    }
    // The size is a hint only (files of /proc say 0, others grow): read in blocks up to
    // one byte past the limit.
    QByteArray bytes;
    bytes.reserve(qsizetype(info.st_size));
    char block[65536];
    for (;;) {
        const auto want = std::size_t(std::min<std::int64_t>(limit + 1 - bytes.size(), sizeof block));
        const ssize_t got = ReadFully(file.get(), block, want);
        if (got < 0) {
            result.Error = errno;
            result.Outcome = BoundedRead::Failed;
            return result;
        }
        bytes.append(block, got);
        if (bytes.size() > limit) {
            result.Outcome = BoundedRead::TooLarge;
            return result;
        }
        if (std::size_t(got) < want)
            break;
    }
    result.Outcome = BoundedRead::Read;
    result.Bytes = std::move(bytes);
    return result;
}

}  // namespace quillet
