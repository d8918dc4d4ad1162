#pragma once
// Opening files that may be anything: only a regular file is ever read. The open does
// not block (a FIFO would wait for a writer for ever, a tape or terminal might hang), and
// fstat then refuses whatever is not a regular file. Reads are bounded by the caller.

#include <cstdint>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

#include <QByteArray>

namespace quillet {

// A descriptor that closes itself.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor &&other) noexcept : fd_(other.release()) {}
    FileDescriptor &operator=(FileDescriptor &&other) noexcept
    {
        if (this != &other) {
            reset();
            fd_ = other.release();
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset();

private:
    int fd_;
};

// Opens path (relative to dirFd, or AT_FDCWD) for reading, non-blocking, and checks with
// fstat that it is a regular file; a link is followed only to a regular file, and what
// it leads to is checked before anything is opened. On failure the descriptor is
// invalid and errno tells why: the open's own error, or EISDIR for a folder and EINVAL
// for anything else that is not a regular file (FIFO, device, socket). info, when given,
// receives the file's fstat.
FileDescriptor OpenRegularFile(int dirFd, const char *path, struct stat *info = nullptr);
inline FileDescriptor OpenRegularFile(const std::string &path, struct stat *info = nullptr)
{
    return OpenRegularFile(-100 /* AT_FDCWD */, path.c_str(), info);
}

// The same for a name that the folder's listing has just reported as a regular file (or
// a link), for positional reads only: the open is not checked again with fstat, which
// spares a system call per file of a listing. The entry could only have changed type
// since in a race, and then the open was as non-blocking as a checked one, and pread
// refuses a FIFO, a socket or a terminal (ESPIPE) and a folder (EISDIR). A device node
// cannot be put there by another user: creating one takes root, and removable and
// network volumes are mounted with nodev. A link is still resolved and checked first.
FileDescriptor OpenListedFile(int dirFd, const char *name);

// read() that retries on EINTR and fills count bytes unless the file ends first.
// Returns the bytes read, or -1 with errno.
ssize_t ReadFully(int fd, void *buffer, std::size_t count);

// How a positional read takes a piece shorter than it asked for.
enum class ShortRead : std::uint8_t {
    ReadOn,  // asks again: only a read of nothing is the end of the file
    IsEnd,   // the end of the file, as a regular file's short read is: spares the call
             // that would confirm it, a round trip on a network volume for every small
             // file of a listing (the header probe)
};

// The same at an offset (pread), without moving the file's position. An offset that no
// file can reach (past the largest off_t) reads nothing. Returns the bytes read, or -1
// with errno.
ssize_t ReadFullyAt(int fd, void *buffer, std::size_t count, std::uint64_t offset,
                    ShortRead shortRead = ShortRead::ReadOn);

// write() that retries on EINTR and goes on until count bytes are written. False with
// errno on a failure (EIO for a write that takes nothing, which would otherwise spin).
bool WriteFully(int fd, const void *buffer, std::size_t count);

struct BoundedRead {
    enum Status : std::uint8_t {
        Read,        // Bytes holds the whole file
        Missing,     // nothing by that name (or a link that leads nowhere)
        NotRegular,  // a folder, FIFO, device or socket: never opened for reading
        TooLarge,    // larger than the limit: not read at all
        Failed,      // could not be opened or read (Error tells why)
    };
    Status Outcome = Failed;
    int Error = 0;  // errno for Failed
    QByteArray Bytes;
};

// The whole of a regular file of at most limit bytes. A file that grows past the limit
// while it is read counts as too large, so no more than limit + 1 bytes are ever read.
BoundedRead ReadRegularFile(const std::string &path, std::int64_t limit);

}  // namespace quillet
