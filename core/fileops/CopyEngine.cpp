#include "core/fileops/CopyEngine.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/io/AtomicFile.h"
#include "core/io/RegularFile.h"

namespace quillet {

namespace {

constexpr char TemporaryPrefix[] = ".quillet-copy-";
constexpr std::size_t BlockSize = 1 << 20;

std::string BaseName(const std::string &path)
{
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const std::size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

// 0 when the name is free, EEXIST when it is taken, another errno when it cannot be told.
int NameState(int dirFd, const std::string &name)
{
    struct stat info {};
    if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return errno == ENOENT ? 0 : errno;
}

// Gives the temporary file the final name unless that name exists, atomically:
// renameat2 with RENAME_NOREPLACE, or where a file system lacks it, a hard link (which
// fails on an existing name too) followed by removing the temporary name.
int RenameNoReplace(int dirFd, const std::string &from, const std::string &to)
{
    if (::renameat2(dirFd, from.c_str(), dirFd, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    if (::linkat(dirFd, from.c_str(), dirFd, to.c_str(), 0) != 0)
        return errno;
    ::unlinkat(dirFd, from.c_str(), 0);
    return 0;
}

enum class FileResult { Copied, SourceFailed, TargetFailed, Stopped };

}  // namespace

std::string CopyNameCandidate(const std::string &name, int n)
{
    if (n <= 1)
        return name;
    const std::size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    return stem + " (" + std::to_string(n) + ")" + extension;
}

CopyOutcome CopyFilesInto(const std::vector<std::string> &sources, const std::string &targetFolder,
                          bool freeNames, const CopyObserver &observer)
{
    CopyOutcome outcome;
    const auto stopNow = [&] { return observer.StopNow && observer.StopNow(); };
    const auto fileDone = [&] {
        if (observer.FileDone)
            observer.FileDone();
    };

    const FileDescriptor dir(::open(targetFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) {
        const int error = errno;
        for (const std::string &source : sources)
            outcome.Failures.push_back({source, CopyStage::OpenTarget, error});
        return outcome;
    }
    std::string folder = targetFolder;
    if (folder.back() != '/')
        folder.push_back('/');

    std::vector<char> buffer(BlockSize);
    for (const std::string &source : sources) {
        if (stopNow()) {
            outcome.Stopped = true;
            break;
        }
        const auto fail = [&](CopyStage stage, int error) {
            outcome.Failures.push_back({source, stage, error});
        };

        // A listed file may have become a FIFO since: it is never opened for reading, which
        // would wait for a writer beyond the reach of Stop.
        struct stat info {};
        const FileDescriptor in = OpenRegularFile(source, &info);
        if (!in.valid()) {
            fail(CopyStage::OpenSource, errno);
            fileDone();
            continue;
        }

        // The permission bits as a plain cp gives them: the source's read, write and
        // execute bits narrowed by the umask (the creation mode), never set-user-ID,
        // set-group-ID or sticky, which would hand a stranger's program our rights.
        std::string temporary;
        FileDescriptor out(CreateTemporaryFile(dir.get(), info.st_mode & 0777, TemporaryPrefix, temporary));
        if (!out.valid()) {
            fail(CopyStage::CreateTarget, errno);
            break;
        }
        TemporaryFileRemover removeTemporary(dir.get(), temporary);

        FileResult result = FileResult::Copied;
        for (;;) {
            const ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                fail(CopyStage::Write, errno);
                result = FileResult::SourceFailed;
                break;
            }
            if (got == 0)
                break;
            if (!WriteFully(out.get(), buffer.data(), std::size_t(got))) {
                fail(CopyStage::Write, errno);
                result = FileResult::TargetFailed;
                break;
            }
            if (stopNow()) {
                result = FileResult::Stopped;
                break;
            }
        }
        if (result == FileResult::Copied) {
            const struct timespec times[2] = {info.st_atim, info.st_mtim};
            ::futimens(out.get(), times);
            if (::close(out.release()) != 0) {
                fail(CopyStage::Write, errno);
                result = FileResult::TargetFailed;
            }
        }
        if (result == FileResult::Copied) {
            const std::string name = BaseName(source);
            int error = EEXIST;
            for (int n = 1; error == EEXIST; ++n) {
                const std::string candidate = CopyNameCandidate(name, n);
                error = NameState(dir.get(), candidate);
                if (error == EEXIST && freeNames)
                    continue;
                if (error != 0)
                    break;
                // Taken meanwhile by someone else: try the next free name.
                error = RenameNoReplace(dir.get(), temporary, candidate);
                if (error == 0) {
                    removeTemporary.Keep();
                    outcome.Copied.push_back(folder + candidate);
                } else if (!freeNames && error == EEXIST) {
                    break;
                }
            }
            if (!removeTemporary.Kept()) {
                fail(error == EEXIST ? CopyStage::NameExists : CopyStage::Rename, error);
                result = error == EEXIST ? FileResult::SourceFailed : FileResult::TargetFailed;
            }
        }
        fileDone();
        if (result == FileResult::Stopped) {
            outcome.Stopped = true;
            break;
        }
        if (result == FileResult::TargetFailed)
            break;
    }
    return outcome;
}

}  // namespace quillet
