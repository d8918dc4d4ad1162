#pragma once
// Helpers shared by the bad-input tests: running quillet-scan in-process
// (tests/support/ScanRun.h), checking that files kept their bytes, running what might
// block or eat memory in a child process, small file systems that fill up.

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QByteArray>

#include "tests/support/ScanRun.h"

namespace quillet::test {

// Read by its bytes: a name that is not UTF-8 would not survive a QString.
inline QByteArray FileBytes(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<missing>";
    QByteArray bytes;
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    ::close(fd);
    return bytes;
}

// The exit status of a child that cannot do what its test needs (no mount namespace).
inline constexpr int ChildSkipped = 77;

struct ChildRun {
    enum Ending { Finished, Skipped, TimedOut, Crashed };
    Ending How = Crashed;
    QByteArray Text;  // what the body returned
};

// Runs body in a forked child and returns the text it returns. A child that has not
// ended after `seconds` is killed and counts as TimedOut, so that an open or read that
// blocks for ever fails its test instead of hanging the suite. The body must not use
// the QTest macros; it ends with _exit(ChildSkipped) to skip.
inline ChildRun RunInChild(const std::function<QByteArray()> &body, int seconds = 30)
{
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return {};
    const pid_t child = ::fork();
    if (child < 0)
        return {};
    if (child == 0) {
        ::close(channel[0]);
        const QByteArray text = body();
        qsizetype done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(channel[1], text.constData() + done, std::size_t(text.size() - done));
            if (n <= 0)
                ::_exit(3);
            done += n;
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    ChildRun run;
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    bool timedOut = false;
    for (;;) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const long left = seconds * 1000L - ((now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1000000);
        pollfd waiting{channel[0], POLLIN, 0};
        if (left <= 0 || ::poll(&waiting, 1, int(left)) == 0) {
            timedOut = true;
            break;
        }
        char buffer[4096];
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        run.Text.append(buffer, n);
    }
    ::close(channel[0]);
    if (timedOut)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut)
        run.How = ChildRun::TimedOut;
    else if (WIFEXITED(status) && WEXITSTATUS(status) == ChildSkipped)
        run.How = ChildRun::Skipped;
    else if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        run.How = ChildRun::Finished;
    return run;
}

inline const char *Ending(ChildRun::Ending how)
{
    switch (how) {
    case ChildRun::Finished: return "finished";
    case ChildRun::Skipped: return "skipped";
    case ChildRun::TimedOut: return "did not end (blocked?)";
    case ChildRun::Crashed: break;
    }
    return "crashed (out of memory?)";
}

// In a child only: a private mount namespace with a tmpfs of the given size ("256k") on
// folder. False where namespaces are not permitted (needs CAP_SYS_ADMIN).
inline bool MountSmallTmpfs(const std::string &folder, const char *size)
{
    const std::string options = std::string("size=") + size;
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
           && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// Fills the file system of folder to the last byte with a file named filler.
inline void FillFileSystem(const std::string &folder)
{
    const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    static const char block[4096] = {};
    while (::write(fd, block, sizeof block) > 0) {
    }
    while (::write(fd, block, 1) > 0) {
    }
    ::close(fd);
}

// In a child only: an address-space bound, so that a reader without a bound fails fast
// instead of taking the machine's memory. AddressSanitizer's shadow memory needs the
// whole address space, so there the bound is left out.
inline void LimitAddressSpace(rlim_t bytes)
{
#if defined(__SANITIZE_ADDRESS__)
    (void)bytes;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    (void)bytes;
#else
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_AS, &limit);
#endif
#else
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_AS, &limit);
#endif
}

}  // namespace quillet::test
