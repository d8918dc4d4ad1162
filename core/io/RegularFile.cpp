#include "core/io/RegularFile.h"

#include <algorithm>
#include <cerrno>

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

FileDescriptor OpenRegularFile(int dirFd, const char *path, struct stat *info)
{
    FileDescriptor file(::openat(dirFd, path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid())
        return file;
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) {
        const int error = errno;
        file.reset();
        errno = error;
        return file;
    }
    if (!S_ISREG(st.st_mode)) {
        file.reset();
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return file;
    }
    if (info)
        *info = st;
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
