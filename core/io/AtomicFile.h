#pragma once
// Replacing a file whole or not at all. The new contents go to a temporary file beside
// the target; every write is checked, the file is flushed to the disk (fsync) and closed,
// and only then renamed over the target, after which the folder is flushed too. Any
// failure removes the temporary file and leaves the old file as it was. (QSaveFile is not
// enough: it renames even when flushing its buffer failed, so a full disk turned a small
// save into an empty file reported as a success.)

#include <string>
#include <string_view>

namespace quillet {

struct AtomicWriteResult {
    int Error = 0;            // errno of the step that failed; 0 on success
    bool NotRegular = false;  // refused: the target is not a regular file
    bool ok() const { return Error == 0 && !NotRegular; }
    // Why it failed, in words ("No space left on device", "not a regular file").
    std::string Message() const;
};

// Writes bytes to path as above. (A failure to flush the folder after the rename is
// reported as well, though the new file then stands.) The target may be missing (it is created with
// newFileMode narrowed by the umask), a regular file (its permission bits, and as root
// its owner, are kept) or a symbolic link to a regular file (the file it leads to is
// replaced and the link stays). Anything else is refused and left alone: a folder, a
// FIFO, a device, a socket, or a link to one of them or to nothing.
AtomicWriteResult WriteFileAtomically(const std::string &path, std::string_view bytes,
                                      unsigned newFileMode = 0666);

// Creates a new empty file in the open folder dirFd under a name nobody else holds
// (prefix, then 16 random hexadecimal digits), opened for writing, never through a link;
// name receives it. Returns the descriptor, or -1 with errno.
int CreateTemporaryFile(int dirFd, unsigned mode, const char *prefix, std::string &name);

// Removes a temporary file named in an open folder when it goes out of scope, unless
// Keep() said that it now stands under its final name: whatever ends the work early
// takes the temporary file with it.
class TemporaryFileRemover {
public:
    TemporaryFileRemover(int dirFd, const std::string &name) : dirFd_(dirFd), name_(name) {}
    ~TemporaryFileRemover();
    TemporaryFileRemover(const TemporaryFileRemover &) = delete;
    TemporaryFileRemover &operator=(const TemporaryFileRemover &) = delete;

    void Keep() { kept_ = true; }
    bool Kept() const { return kept_; }

private:
    int dirFd_;
    const std::string &name_;
    bool kept_ = false;
};

// Appends bytes to the end of path (created with the umask's permission bits when
// missing) with one checked write that is flushed to the disk; never follows a link
// to, nor writes into, anything but a regular file. For logs, whose earlier lines must
// stay. Returns 0 or the errno of the step that failed (EINVAL for a target that is not
// a regular file).
int AppendToFile(const std::string &path, std::string_view bytes);

}  // namespace quillet
